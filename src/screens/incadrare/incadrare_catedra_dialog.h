#pragma once

#include "core/incadrare/incadrare_logic.h"

#include <QDialog>
#include <QJsonObject>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace kit {
class SelectorData;
}

namespace incadrare_ui {

class CascadaCombo;
class CautaCadruField;
class SelectorCautabil;

// The completion note box; nothing for a blank text.
QWidget *_casetaNota(const QString &text, QWidget *parent);

// The chair form: holder, function, level, mode, full norm, management, decision, form
// tutor's class and remarks. "Salvează" hands the map to the caller's save with the form still
// open: a success closes it, a refusal shows inside it and keeps what was typed. Without a
// save it closes with the map.
class _DialogCatedra final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_DialogCatedra)
public:
    _DialogCatedra(std::optional<QJsonObject> catedra, QJsonObject lookups, int idAn, QWidget *parent);

    const incadrare::StareDialogCatedra &stare() const { return m_stare; }
    std::optional<QJsonObject> rezultat() const { return m_rezultat; }
    // Throws to refuse; the form shows the failure's text.
    void setSalvare(std::function<QCoro::Task<>(QJsonObject)> salveaza) { m_salvare = std::move(salveaza); }
    QString eroareSalvare() const;
    QCoro::Task<> _laSalvare();

    CautaCadruField *cautaCadru() const { return m_cautaCadru; }
    SelectorCautabil *functie() const { return m_functie; }
    SelectorCautabil *nivel() const { return m_nivel; }
    SelectorCautabil *oreNorma() const { return m_oreNorma; }
    CascadaCombo *mod() const { return m_mod; }
    QLineEdit *decizia() const { return m_decizia; }
    QLineEdit *emite() const { return m_emite; }
    kit::SelectorData *dataEm() const { return m_dataEm; }
    QPushButton *salveaza() const { return m_salveaza; }
    QString eroareDecizie() const;

private:
    void _redeseneaza();

    QJsonObject m_lookups;
    int m_idAn;
    incadrare::StareDialogCatedra m_stare;
    std::optional<QJsonObject> m_rezultat;
    CautaCadruField *m_cautaCadru;
    SelectorCautabil *m_functie;
    SelectorCautabil *m_nivel;
    CascadaCombo *m_mod;
    SelectorCautabil *m_oreNorma;
    QCheckBox *m_conducere;
    QLabel *m_etDecizia;
    QLabel *m_etData;
    QLabel *m_etEmite;
    QLineEdit *m_decizia;
    kit::SelectorData *m_dataEm;
    QLineEdit *m_emite;
    QLabel *m_erDecizia;
    QLabel *m_erData;
    QLabel *m_erEmite;
    QLineEdit *m_dirig;
    QPlainTextEdit *m_mentiuni;
    QPushButton *m_salveaza;
    QLabel *m_eroareSalvare;
    std::function<QCoro::Task<>(QJsonObject)> m_salvare;
};

} // namespace incadrare_ui
