#pragma once

#include "core/sesiune/judete.h"
#include "core/user_type.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class AuthNotifier;
class EticheteNotifier;
struct Etichete;
class RegistruSesiune;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

// What the sign-in card holds; the choice is (tipCont, mod, registru).
struct LoginState
{
    Judet judet;                       // the "bc" row at creation
    bool parolaVizibila = false;
    bool poateAratiEroarea = false;    // set by a sign-in attempt, cleared by "Renunțare"
    UserType tipCont = UserType::veridan3;
    Veridan3Mod mod = Veridan3Mod::secretar;
    bool registru = false;
    bool registruRuleaza = false;
    QString eroareRegistru;
    std::optional<std::pair<QString, QString>> credentialeMain;
    std::optional<std::pair<QString, QString>> credentialeRegistru;
    bool memoreaza = false;
    bool sterge = false;
    bool salvate = false;

    bool esteUnitate() const;
    bool esteIsj() const;
};

// The sign-in screen at "/login": account kind and mode, county, user and password,
// remembered credentials, the registry's sign-in and the forgotten-password dialogs.
class LoginScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginScreen)
public:
    struct Deps
    {
        AuthNotifier *auth = nullptr;              // authProvider() when empty
        RegistruSesiune *registru = nullptr;       // registruProvider() when empty
        std::function<void(const QString &)> navigate;     // replaces the stack; the router's go() when empty
        std::function<void(const QString &)> pentruJudet;  // asks the tenant wording for a county; etichetePod()'s when empty
        EticheteNotifier *etichete = nullptr;      // the wording shown in the title; etichetePod() when empty
    };

    explicit LoginScreen(QWidget *parent = nullptr);
    LoginScreen(Deps deps, QWidget *parent);
    ~LoginScreen() override;

    const LoginState &state() const { return m_state; }

    static constexpr int kLatimeSideBySide = 900;

    // Store keys of the remembered credentials.
    static const QString kSavedUser;
    static const QString kSavedParola;
    static const QString kSavedJudet;
    static const QString kSavedTipCont;
    static const QString kSavedRegistru;
    static const QString kSavedRegistruEmail;
    static const QString kSavedRegistruParola;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _aplicaEtichete(const Etichete &etichete);
    void _build();
    QWidget *_buildTipContSelector();
    QWidget *_buildLoginCard();
    QWidget *_buildMobileAppsSection();
    void _redraw();
    void _redrawError();

    void _alegeUnitati();
    void _alegeSubMod(Veridan3Mod mod);
    void _alegeRegistru();
    void _alegeTip(UserType tip);
    void _alegeIsj();
    void _alegeIsjMod(Veridan3Mod mod);
    void _parasesteRegistru();
    void _aplicaCredentiale();
    bool _valideaza();
    void _renunta();
    void _amUitatParola();
    void _arataSnack(const QString &text, bool verde);

    QCoro::Task<> _doLogin();
    QCoro::Task<> _pasiLogin();
    QCoro::Task<> _doLoginRegistru();
    QCoro::Task<> _incarcaCredentialeSalvate();
    QCoro::Task<> _salveazaCredentialeSecure();
    QCoro::Task<> _stergeCredentialeSecure();
    QCoro::Task<> _salveazaCredentialeRegistru(bool cuParola);
    QCoro::Task<> _stergeCredentialeRegistru();

    void _showRecuperareEmailDialog(UserType tip);
    void _showRecuperareParolaDialog();
    void _showRecuperareRegistruDialog();

    AuthNotifier &m_auth;
    RegistruSesiune &m_registru;
    Deps m_deps;
    LoginState m_state;
    // From Enter or the button until that sign-in has ended: a second press does nothing.
    bool m_loginInCurs = false;

    QBoxLayout *m_corp = nullptr;
    QRadioButton *m_rowUnitati = nullptr;
    QRadioButton *m_rowCadre = nullptr;
    QRadioButton *m_rowElev = nullptr;
    QRadioButton *m_rowIsj = nullptr;
    QWidget *m_subUnitati = nullptr;
    QWidget *m_subIsj = nullptr;
    QList<std::pair<QRadioButton *, Veridan3Mod>> m_subModuri;
    QRadioButton *m_modRegistru = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_titluApp = nullptr;
    QLabel *m_subtitluApp = nullptr;
    QLabel *m_hintRegistru = nullptr;
    QList<std::pair<QRadioButton *, Veridan3Mod>> m_isjModuri;
    QLabel *m_hintIsj = nullptr;
    QLabel *m_judetLabel = nullptr;
    QComboBox *m_judet = nullptr;
    QLabel *m_judetError = nullptr;
    QLabel *m_userLabel = nullptr;
    QLineEdit *m_user = nullptr;
    QLabel *m_userError = nullptr;
    QLineEdit *m_parola = nullptr;
    QToolButton *m_ochi = nullptr;
    QLabel *m_parolaError = nullptr;
    QCheckBox *m_memoreaza = nullptr;
    QCheckBox *m_sterge = nullptr;
    QLabel *m_sterge_nota = nullptr;
    QLabel *m_eroare = nullptr;
    QPushButton *m_login = nullptr;
    QWidget *m_indicator = nullptr;
    QLabel *m_snack = nullptr;
    QTimer *m_snackTimer = nullptr;
};
