#pragma once

#include "core/incadrare/incadrare_logic.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace incadrare_ui {

class SelectorCautabil;

// A row of a tree of lookup lists chosen level by level, one searchable selector a level;
// the owner deals only in the last level's id. With a direct-search builder it can switch
// to the owner's own field over the whole last level.
class CascadaCombo final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CascadaCombo)
public:
    using LaSchimbare = std::function<void(std::optional<int>)>;
    using CautareDirecta = std::function<QWidget *(QWidget *parent)>;

    CascadaCombo(QList<incadrare::NivelCascada> niveluri, std::optional<int> valoare, LaSchimbare laSchimbare,
                 CautareDirecta cautareDirecta = {}, QString hintUltim = {}, QWidget *parent = nullptr);

    // The owner's redraw: a new value re-deduces the levels unless it echoes the chooser's own choice.
    void setValoare(std::optional<int> valoare);
    void setEroare(const QString &eroare);

    const QList<std::optional<int>> &sel() const { return m_sel; }
    bool direct() const { return m_direct; }
    SelectorCautabil *selector(int nivel) const { return m_selectoare.value(nivel); }
    QPushButton *comutaDirect() const { return m_laDirect; }
    QPushButton *comutaTrepte() const { return m_laTrepte; }

private:
    void _deduDinValoare(std::optional<int> valoare);
    void _alege(int nivel, std::optional<int> id);
    void _deseneaza();
    incadrare::RanduriNiveluri _niveluri() const;

    QList<incadrare::NivelCascada> m_niveluri;
    std::optional<int> m_valoare;
    LaSchimbare m_laSchimbare;
    CautareDirecta m_cautareDirecta;
    QString m_hintUltim;
    QString m_eroare;
    QList<std::optional<int>> m_sel;
    bool m_direct = false;
    QList<SelectorCautabil *> m_selectoare;
    QWidget *m_trepte = nullptr;
    QWidget *m_directPanou = nullptr;
    QWidget *m_campDirect = nullptr;
    QPushButton *m_laDirect = nullptr;
    QPushButton *m_laTrepte = nullptr;
};

} // namespace incadrare_ui
