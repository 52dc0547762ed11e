/*
 * Runs a password recovery in two steps, asking for a code and then exchanging it for a new
 * password, for three kinds of account that differ in wording, checks and server call. The
 * constructor builds the widgets of both steps at once, and _redraw shows the ones that fit
 * m_state. A click on the main button starts a coroutine that checks the input, marks the dialog
 * busy, awaits the server and then moves to step 2, accepts or shows the error. Both coroutines
 * can outlive the dialog, so they look at a QPointer after the await before touching a member.
 */
#include "screens/login/recuperare_dialog.h"

#include "widgets/cerc_rotitor.h"
#include "widgets/pictograme.h"
#include "core/app_theme.h"

#include "core/api/api_conturi.h"
#include "core/api/registru_api.h"
#include "widgets/regula_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The figures are also written out in the error texts of _reseteaza and, for the registry, in the
// field's label, so a new limit has to be changed there too. A password of 5 characters passes for
// an account and is refused for the registry.
constexpr int kMinimParolaCont = 4;
constexpr int kMinimParolaRegistru = 6;

// Adds a label and its edit to the end of the layout, so the order of the calls is the order on
// screen. The parent owns both widgets; the caller keeps just the edit and reaches the label
// through the property.
QLineEdit *camp(QWidget *parent, QVBoxLayout *layout, const QString &name, const QString &label)
{
    auto *l = new QLabel(label, parent);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(label);
    layout->addWidget(l);
    layout->addWidget(edit);
    l->setBuddy(edit);
    // Stored as a plain QObject pointer because arata reads the property back with that exact
    // type; another type here would give it null and leave the label on screen.
    edit->setProperty("labelWidget", QVariant::fromValue(static_cast<QObject *>(l)));
    return edit;
}

// Shows or hides a field together with the label that camp attached to it, so that no label is
// left standing over a hidden edit.
void arata(QLineEdit *edit, bool vizibil)
{
    edit->setVisible(vizibil);
    if (auto *l = qobject_cast<QWidget *>(edit->property("labelWidget").value<QObject *>()))
        l->setVisible(vizibil);
}

// The word the server knows a mode by and its label; any other mode recovers as the secretary.
struct ModRecuperare
{
    Veridan3Mod mod;
    QStringView cuvant;
    QStringView eticheta;
};
// The secretary has no row here because it is the fallback of the lookup. A new mode without a row
// would therefore be sent and shown as the secretary.
constexpr ModRecuperare kModuriRecuperare[] = {
    {Veridan3Mod::catalog, u"catalog", u"Administrare catalog"},
    {Veridan3Mod::biblioteca, u"biblioteca", u"Bibliotecă"},
    {Veridan3Mod::cantina, u"cantina", u"Administrator cantină"},
};
constexpr ModRecuperare kModSecretarRecuperare{Veridan3Mod::secretar, u"secretar", u"Secretariat"};

// The reference stays valid for the whole run, since both the rows and the fallback are namespace
// constants.
const ModRecuperare &modRecuperare(Veridan3Mod mod)
{
    for (const ModRecuperare &m : kModuriRecuperare)
        if (m.mod == mod)
            return m;
    return kModSecretarRecuperare;
}

} // namespace

QString RecuperareDialog::modWord(Veridan3Mod mod)
{
    return modRecuperare(mod).cuvant.toString();
}

QString RecuperareDialog::modLabel(Veridan3Mod mod)
{
    return modRecuperare(mod).eticheta.toString();
}

// Every type other than the pupil gets the teacher's label.
QString RecuperareDialog::tipLabel(UserType tip)
{
    return tip == UserType::elev ? u"Elev"_s : u"Cadru didactic"_s;
}

// Takes the message of an AppError, or what() read as UTF-8 for any other exception, and cuts the
// first "Exception: " out of it. The 11 is the length of that prefix with its space: "Exception:
// Cod expirat" becomes "Cod expirat".
QString RecuperareDialog::textEroare(const std::exception &error)
{
    QString text = dynamic_cast<const AppError *>(&error) ? static_cast<const AppError &>(error).message()
                                                          : QString::fromUtf8(error.what());
    const qsizetype at = text.indexOf(u"Exception: "_s);
    if (at >= 0)
        text.remove(at, 11);
    return text;
}

// The kind of account is fixed here for the life of the dialog: it decides labels, limits and
// which widgets exist. What changes between the steps is left to _redraw.
RecuperareDialog::RecuperareDialog(Setup setup, QWidget *parent) : QDialog(parent), m_setup(std::move(setup))
{
    setObjectName(u"recuperareDialog"_s);
    setModal(true);
    setFixedWidth(m_setup.fel == Fel::Registru ? 420 : 380);
    auto *layout = new QVBoxLayout(this);
    m_titlu = new QLabel(this);
    m_titlu->setObjectName(u"titlu"_s);
    QFont f = m_titlu->font();
    f.setBold(true);
    f.setPointSize(14);
    m_titlu->setFont(f);
    layout->addWidget(m_titlu);
    m_descriere = new QLabel(this);
    m_descriere->setObjectName(u"descriere"_s);
    m_descriere->setWordWrap(true);
    layout->addWidget(m_descriere);
    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(u"info"_s);
    m_infoLabel->setWordWrap(true);
    kit::ton(m_infoLabel, kit::Ton::succes);

    const QString primul = m_setup.fel == Fel::Email       ? u"Email"_s
                           : m_setup.fel == Fel::Unitate   ? u"Utilizator"_s
                                                           : u"Emailul contului din registru"_s;
    m_primul = camp(this, layout, u"primulCamp"_s, primul);
    m_primul->setText(m_setup.utilizator);
    // The registry's notice goes below the email field, which stays visible in step 2. For the
    // others, index 2 is the place right after the title (0) and the description (1), above the
    // first field's label.
    if (m_setup.fel == Fel::Registru)
        layout->addWidget(m_infoLabel);
    else
        layout->insertWidget(2, m_infoLabel);

    const QString codLabel = m_setup.fel == Fel::Email     ? u"Cod de resetare (din email)"_s
                             : m_setup.fel == Fel::Unitate ? u"Cod (6 cifre)"_s
                                                           : u"Codul primit (6 cifre)"_s;
    m_cod = camp(this, layout, u"codCamp"_s, codLabel);
    if (m_setup.fel == Fel::Registru)
        m_cod->setMaxLength(6);
    m_noua = camp(this, layout, u"parolaNouaCamp"_s,
                  m_setup.fel == Fel::Registru ? u"Parola nouă (cel puțin 6 caractere)"_s : u"Parola nouă"_s);
    m_noua->setEchoMode(QLineEdit::Password);
    // The registry has no eye button, so m_ochi stays null there and its password fields keep the
    // hidden echo mode set here.
    if (m_setup.fel != Fel::Registru) {
        m_ochi = new QToolButton(this);
        m_ochi->setObjectName(u"ochi"_s);
        m_ochi->setIcon(kit::pictograma(u"visibility"_s, AppTheme::primary, 20));
        m_ochi->setToolTip(u"Arată parola"_s);
        m_ochi->setAccessibleName(m_ochi->toolTip());
        layout->addWidget(m_ochi, 0, Qt::AlignRight);
        connect(m_ochi, &QToolButton::clicked, this, [this] {
            m_state.parolaVizibila = !m_state.parolaVizibila;
            _redraw();
        });
    }
    m_confirmare = camp(this, layout, u"confirmareCamp"_s,
                        m_setup.fel == Fel::Registru ? u"Scrieți din nou parola nouă"_s : u"Confirmă parola nouă"_s);
    m_confirmare->setEchoMode(QLineEdit::Password);

    m_eroareLabel = new QLabel(this);
    m_eroareLabel->setObjectName(u"eroare"_s);
    m_eroareLabel->setWordWrap(true);
    kit::ton(m_eroareLabel, kit::Ton::eroare);
    layout->addWidget(m_eroareLabel);

    auto *butoane = new QHBoxLayout;
    m_amCod = new QPushButton(u"Am deja un cod"_s, this);
    m_amCod->setObjectName(u"amDejaCod"_s);
    m_inapoi = new QPushButton(m_setup.fel == Fel::Registru ? u"Cer alt cod"_s : u"Înapoi"_s, this);
    m_inapoi->setObjectName(u"inapoi"_s);
    for (QPushButton *b : {m_amCod, m_inapoi})
        b->setProperty("role", u"flat"_s);
    butoane->addWidget(m_amCod);
    butoane->addWidget(m_inapoi);
    // The steps' own moves stay at the left; the footer ends the row.
    QDialogButtonBox *subsol = kit::subsolDialog(this);
    butoane->addWidget(subsol, 1);
    m_renunta = kit::butonSubsol(subsol, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renunta"_s);
    m_principal = kit::butonSubsol(subsol, QString(), QDialogButtonBox::AcceptRole, u"principal"_s);
    m_principal->setDefault(true);
    layout->addLayout(butoane);

    // Goes to step 2 without a request. The user or email typed in step 1 is not checked on this
    // path; _reseteaza reads it as it stands.
    connect(m_amCod, &QPushButton::clicked, this, [this] { _laPas(2, true); });
    // The registry's "Cer alt cod" keeps the error on screen.
    connect(m_inapoi, &QPushButton::clicked, this, [this] { _laPas(1, m_setup.fel != Fel::Registru); });
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    // One button serves both steps, so the step is read at the click. The returned task is dropped
    // on purpose: a QCoro task starts at once and runs on without its handle.
    connect(m_principal, &QPushButton::clicked, this, [this] {
        if (m_state.pas == 1)
            _trimiteCod();
        else
            _reseteaza();
    });
    // Gives the main button its text and hides the other step's fields before the dialog is first
    // shown.
    _redraw();
}

RecuperareDialog::~RecuperareDialog() = default;

// Read from the edit, which keeps its text even while hidden in step 2, and trimmed just as
// _reseteaza sends it.
QString RecuperareDialog::utilizatorResetat() const
{
    return m_primul->text().trimmed();
}

// Not trimmed, because _reseteaza sends the password exactly as typed, spaces included.
QString RecuperareDialog::parolaResetata() const
{
    return m_noua->text();
}

// What was typed and the last notice are kept across steps, so going back and forward again loses
// nothing.
void RecuperareDialog::_laPas(int pas, bool stergeEroarea)
{
    m_state.pas = pas;
    if (stergeEroarea)
        m_state.eroare.clear();
    _redraw();
}

// Derives the whole view from m_setup and m_state, so it can be called any number of times; code
// that changes the state has to call it for the change to be seen.
void RecuperareDialog::_redraw()
{
    const bool pas1 = m_state.pas == 1;
    // Falls back to the county's code when its name is not known.
    const QString judet = m_setup.judetDenumire.isEmpty() ? m_setup.judetCod : m_setup.judetDenumire;
    switch (m_setup.fel) {
    case Fel::Email:
        m_titlu->setText(pas1 ? u"Recuperare parolă — "_s + tipLabel(m_setup.tip) : u"Introdu codul primit"_s);
        m_descriere->setText(pas1 ? u"Rol: "_s + tipLabel(m_setup.tip) + u" · Județ: "_s + judet
                                        + u". Introdu emailul contului — îți trimitem un cod de resetare pe el."_s
                                  : u"Verifică emailul și introdu codul primit + parola nouă."_s);
        kit::ton(m_descriere, pas1 ? kit::Ton::secundar : kit::Ton::succes);
        // The tone clears the sheet: the first step's line is small.
        if (pas1)
            m_descriere->setStyleSheet(u"font-size: 12px;"_s);
        break;
    case Fel::Unitate:
        m_titlu->setText(pas1 ? u"Recuperare parolă"_s : u"Introdu codul primit"_s);
        m_descriere->setText(u"Rol: "_s + modLabel(m_setup.mod) + u" · Județ: "_s + judet
                             + u". Îți trimitem un cod de resetare pe email-ul tău de recuperare (sau, dacă nu e "
                               "setat, pe email-ul oficial al unității)."_s);
        // The text promises a code, so it goes once step 2 is reached, where the server's notice
        // can take its place.
        m_descriere->setVisible(pas1);
        break;
    case Fel::Registru:
        m_titlu->setText(u"Registru — am uitat parola"_s);
        m_descriere->setVisible(false);
        break;
    }
    // The window's title is the step's, as the heading shows it.
    setWindowTitle(m_titlu->text());
    m_infoLabel->setText(m_state.info);
    // The email kind is left out because its green description already tells the user to look for
    // the code. For the others the notice is empty, and hidden, until a request has succeeded.
    m_infoLabel->setVisible(!pas1 && !m_state.info.isEmpty() && m_setup.fel != Fel::Email);
    const bool primulVizibil = m_setup.fel == Fel::Registru || pas1;
    arata(m_primul, primulVizibil);
    // In step 2 the registry's email can be seen but not edited, since the code belongs to the
    // address it was requested for. "Cer alt cod" returns to step 1 and unlocks it.
    m_primul->setReadOnly(m_setup.fel == Fel::Registru && !pas1);
    for (QLineEdit *e : {m_cod, m_noua, m_confirmare})
        arata(e, !pas1);
    // One flag drives both password fields, so they are shown or hidden together.
    if (m_ochi) {
        m_ochi->setVisible(!pas1);
        const auto mod = m_state.parolaVizibila ? QLineEdit::Normal : QLineEdit::Password;
        m_noua->setEchoMode(mod);
        m_confirmare->setEchoMode(mod);
    }
    m_eroareLabel->setText(m_state.eroare);
    m_eroareLabel->setVisible(!m_state.eroare.isEmpty());
    // Teachers, pupils and school units may already hold a code; the registry asks for one.
    m_amCod->setVisible(pas1 && m_setup.fel != Fel::Registru);
    m_inapoi->setVisible(!pas1);
    if (m_setup.fel == Fel::Registru) {
        m_principal->setText(pas1 ? u"Trimite codul"_s : u"Schimbă parola"_s);
    } else {
        // While busy a small turning circle stands in place of the text.
        m_principal->setText(m_state.ocupat ? QString() : pas1 ? u"Trimite cod"_s : u"Resetează parola"_s);
        kit::cercRotitor(m_principal, m_state.ocupat, Qt::white);
    }
    // Disabling the buttons during a request keeps a second click from starting another coroutine
    // beside the first.
    for (QPushButton *b : {m_amCod, m_inapoi, m_renunta, m_principal})
        b->setEnabled(!m_state.ocupat);
}

// Called after the input checks and before the await: it locks the buttons and removes the
// previous attempt's error.
void RecuperareDialog::_incepeCererea()
{
    m_state.ocupat = true;
    m_state.eroare.clear();
    _redraw();
}

// The step and the typed text stay as they were, so the user can correct them and try again. A
// registry failure of another type leaves the error line empty, as _incepeCererea cleared it.
void RecuperareDialog::_esuat(const std::exception &error)
{
    m_state.ocupat = false;
    // The registry shows only its own failures.
    if (m_setup.fel != Fel::Registru || dynamic_cast<const RegistruException *>(&error))
        m_state.eroare = textEroare(error);
    _redraw();
}

QCoro::Task<> RecuperareDialog::_trimiteCod()
{
    const QString primul = m_primul->text();
    // A unit signs in with a user name, so anything but blanks will do; the other two kinds need
    // an "@" in the text.
    if (m_setup.fel == Fel::Unitate ? primul.trimmed().isEmpty() : !primul.contains(u'@')) {
        m_state.eroare = m_setup.fel == Fel::Email       ? u"Introduceți emailul contului."_s
                         : m_setup.fel == Fel::Unitate   ? u"Introduceți utilizatorul."_s
                                                         : u"Scrieți adresa de email a contului din registru."_s;
        _redraw();
        co_return;
    }
    _incepeCererea();
    // Taken before the await, while the dialog surely exists; it turns null if the dialog is
    // destroyed during the wait.
    QPointer<RecuperareDialog> self(this);
    // The copy lives in the coroutine's frame, so values read from it do not depend on the dialog
    // still being there.
    const Setup setup = m_setup;
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        QString info;
        if (setup.fel == Fel::Email) {
            co_await setup.api->recoverPasswordCadreElev(setup.tip, primul.trimmed(), setup.judetCod);
        } else if (setup.fel == Fel::Unitate) {
            const QJsonObject data =
                co_await setup.api->parolaRecuperare(primul.trimmed(), setup.judetCod, modWord(setup.mod));
            // A missing or null field gives an empty string, which selects the general wording.
            // Both wordings stay conditional and do not confirm that the user exists.
            const QString mascat = data.value(u"email_mascat"_s).toVariant().toString();
            info = mascat.isEmpty() ? u"Dacă utilizatorul există și are un email asociat, ai primit un cod."_s
                                    : u"Dacă utilizatorul există, am trimis un cod la "_s + mascat + u'.';
        } else {
            co_await setup.registru->cereCodResetare(primul.trimmed());
            info = u"Dacă adresa are cont în registru, în câteva minute primiți pe email un cod de 6 cifre."_s;
        }
        if (!self)
            co_return;
        // State first, then the step: _laPas redraws, and it must find the dialog no longer busy
        // and the notice in place.
        m_state.ocupat = false;
        m_state.info = info;
        _laPas(2, false);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        _esuat(error);
    }
}

// The checks run in the order code, length, match and stop at the first that fails, so one message
// is shown at a time and nothing is sent until all three pass.
QCoro::Task<> RecuperareDialog::_reseteaza()
{
    const QString cod = m_cod->text().trimmed();
    const QString noua = m_noua->text();
    const bool registru = m_setup.fel == Fel::Registru;
    QString check;
    // The registry's code must have exactly 6 characters after trimming, while the other kinds
    // accept any code that is not blank. "12" is thus refused for the registry and sent for a
    // unit.
    if (registru ? cod.size() != 6 : cod.isEmpty())
        check = registru                          ? u"Scrieți codul de 6 cifre primit pe email."_s
                : m_setup.fel == Fel::Email       ? u"Introduceți codul primit pe email."_s
                                                  : u"Introduceți codul primit."_s;
    else if (noua.size() < (registru ? kMinimParolaRegistru : kMinimParolaCont))
        check = registru ? u"Parola nouă trebuie să aibă cel puțin 6 caractere."_s
                         : u"Parola nouă: minim 4 caractere."_s;
    else if (noua != m_confirmare->text())
        check = registru ? u"Cele două parole noi nu coincid."_s : u"Parolele nu coincid."_s;
    if (!check.isEmpty()) {
        m_state.eroare = check;
        _redraw();
        co_return;
    }
    _incepeCererea();
    QPointer<RecuperareDialog> self(this);
    const Setup setup = m_setup;
    // Read before the await, like the code and the password, because the edits may be gone
    // afterwards.
    const QString primul = m_primul->text().trimmed();
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        if (setup.fel == Fel::Email)
            co_await setup.api->resetPasswordCadreElev(setup.tip, primul, cod, noua, setup.judetCod);
        else if (setup.fel == Fel::Unitate)
            co_await setup.api->parolaResetToken(primul, setup.judetCod, cod, noua, modWord(setup.mod));
        else
            co_await setup.registru->reseteazaParola(primul, cod, noua);
        if (!self)
            co_return;
        m_state.ocupat = false;
        // Closes with the accepted result and leaves the fields filled, so the opener can still
        // read utilizatorResetat and parolaResetata while the dialog object exists.
        accept();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        _esuat(error);
    }
}
