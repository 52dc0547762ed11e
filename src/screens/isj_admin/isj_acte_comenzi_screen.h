#pragma once

#include "core/acte_comenzi/acte_comenzi_logic.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
namespace kit {
class TabelBife;
}

// The county's orders of study documents, in the administrator hub's fifth tab: filters by
// promotion, kind, state and unit, the totals per kind, the inspectorate's locks (where the
// county has them) and the two-sheet workbook.
class IsjActeComenziScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IsjActeComenziScreen)
public:
    explicit IsjActeComenziScreen(QWidget *parent = nullptr);
    ~IsjActeComenziScreen() override;

    struct Stare
    {
        std::optional<QList<QJsonObject>> comenzi;
        bool blocare = true;
        QString eroare;
        bool ocupat = false;
        acte_comenzi::Filtre filtre;
        QString mesaj;
        bool mesajSucces = true;
    };
    const Stare &stare() const { return m_stare; }
    kit::TabelBife *tabel() const { return m_tabel; }

    QList<QJsonObject> _vizibile() const;
    QCoro::Task<> _incarca();
    QCoro::Task<> _blocheaza(QList<QJsonObject> comenzi, bool valoare);
    void _arata(const QString &text, bool succes = true);
    void _excel(const QList<QJsonObject> &vizibile);

    // Below this width of the tab, the totals card and the fixed columns narrow.
    static constexpr int kLatimeTotaluriAlaturi = 1180;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _redeseneaza();
    void _umpleAlegeri();
    QWidget *_panou(QWidget *parent);
    kit::TabelBife *_tabel(QWidget *parent);
    void _umpleTabel(const QList<QJsonObject> &vizibile);
    QWidget *_panouTotaluri(const QList<QJsonObject> &vizibile, QWidget *parent);
    void _asazaTotaluri();

    Stare m_stare;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_continut;
    // The first line lives as long as the tab, so typing keeps its focus while the rest redraws.
    QPointer<QWidget> m_prima;
    QLineEdit *m_cautare = nullptr;
    QComboBox *m_promotii = nullptr;
    QComboBox *m_tipuri = nullptr;
    QComboBox *m_stari = nullptr;
    QToolButton *m_reincarca = nullptr;
    QPointer<QWidget> m_rest;
    QVBoxLayout *m_restLayout = nullptr;
    QLabel *m_faraComenzi = nullptr;
    kit::TabelBife *m_tabel = nullptr;
    QHBoxLayout *m_jos = nullptr;
    QVBoxLayout *m_totaluriLoc = nullptr;
    QList<QJsonObject> m_vizibile;
};
