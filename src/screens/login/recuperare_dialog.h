#pragma once

#include "core/user_type.h"

#include <QDialog>

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

class ApiConturi;
class RegistruApi;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The three "Am uitat parola" dialogs: a code by e-mail, then the code and a new password.
// Email: teachers and pupils; Unitate: school-unit accounts; Registru: the registry's accounts.
class RecuperareDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecuperareDialog)
public:
    enum class Fel { Email, Unitate, Registru };

    struct Setup
    {
        Fel fel = Fel::Email;
        UserType tip = UserType::cadre;          // Email
        Veridan3Mod mod = Veridan3Mod::secretar; // Unitate
        QString judetCod;
        QString judetDenumire;
        QString utilizator;                      // Unitate and Registru: the card's user field, trimmed
        ApiConturi *api = nullptr;               // Email and Unitate
        RegistruApi *registru = nullptr;         // Registru
    };

    struct State
    {
        int pas = 1;
        bool ocupat = false;
        QString eroare;
        QString info;
        bool parolaVizibila = false;
    };

    RecuperareDialog(Setup setup, QWidget *parent);
    ~RecuperareDialog() override;

    const State &state() const { return m_state; }
    const Setup &setup() const { return m_setup; }
    // The user and new password of the last successful reset.
    QString utilizatorResetat() const;
    QString parolaResetata() const;

    static QString modWord(Veridan3Mod mod);
    static QString modLabel(Veridan3Mod mod);
    static QString tipLabel(UserType tip);
    // The failure's text with its first "Exception: " removed.
    static QString textEroare(const std::exception &error);

private:
    void _redraw();
    // A request to the server starts: the buttons wait and the last error goes.
    void _incepeCererea();
    // The request failed: the buttons return and the failure shows.
    void _esuat(const std::exception &error);
    void _laPas(int pas, bool stergeEroarea);
    QCoro::Task<> _trimiteCod();
    QCoro::Task<> _reseteaza();

    Setup m_setup;
    State m_state;
    QLabel *m_titlu = nullptr;
    QLabel *m_descriere = nullptr;
    QLabel *m_infoLabel = nullptr;
    QLineEdit *m_primul = nullptr;
    QLineEdit *m_cod = nullptr;
    QLineEdit *m_noua = nullptr;
    QLineEdit *m_confirmare = nullptr;
    QToolButton *m_ochi = nullptr;
    QLabel *m_eroareLabel = nullptr;
    QPushButton *m_amCod = nullptr;
    QPushButton *m_inapoi = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_principal = nullptr;
    QList<QWidget *> m_pas2;
};
