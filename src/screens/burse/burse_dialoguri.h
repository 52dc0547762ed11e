#pragma once

#include "core/burse/burse_logica.h"
#include "core/sesiune/user_session.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QLineEdit;

// The small dialogs of the scholarships screen: one field with a check, the result of a long
// operation, and the class to move pupils into.
namespace burse_ui {

// The signed-in unit and county; nothing when signed out.
std::optional<UserSession> sesiune();
// A wrapped plain-text label, with `stil` when given.
QLabel *text(const QString &text, QWidget *parinte, const QString &stil = {});

struct CerereCamp
{
    QString nume;          // the dialog's object name
    QString titlu;
    QString antet;         // a line above the field, when given
    QString eticheta;
    QString text;          // the field's starting text
    QString nota;          // grey text under the field, when given
    QString ok;
    bool numeric = false;
    bool zecimal = false;
    // The error shown in the dialog for a text it must not close with; nothing closes it.
    std::function<std::optional<QString>(const QString &)> verifica;
};
// The accepted text; nothing when the dialog was cancelled or closed otherwise.
QCoro::Task<std::optional<QString>> cereCamp(QWidget *parinte, CerereCamp cerere);

// A flowing row puts every item at its top: a label takes the height of the row's controls
// (`inaltime`) to sit centred beside them.
QLabel *laMijlocRand(QLabel *eticheta, int inaltime);

// A green check mark and the title, the lines one under another, "Închide".
QDialog *arataRezultat(QWidget *parinte, const QString &titlu, const QStringList &linii);

// The new class of a move or a rename: number and letter, chips of the month's classes
// (moves only), the later open months' tick and the error of the last attempt.
class DialogClasa final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogClasa)
public:
    struct Date
    {
        std::optional<QString> redenumire;
        QString antet;
        burse::TabelClase clase;
        QString luniUrmatoare;   // the tick's text; empty: no later open months
    };
    DialogClasa(const Date &date, QWidget *parent);

    QString clasa() const;
    QString litera() const;
    bool urmatoare() const;
    QString eroare() const;

private:
    void _aplica();

    QLineEdit *m_clasa = nullptr;
    QLineEdit *m_litera = nullptr;
    QCheckBox *m_urmatoare = nullptr;
    QLabel *m_eroare = nullptr;
};

} // namespace burse_ui
