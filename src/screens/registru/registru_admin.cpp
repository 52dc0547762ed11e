/*
 * Shows the register's accounts as cards and lets the user activate, edit, hand over or reset one.
 * The panel keeps the loaded accounts, one card message and a focus spot, and _redraw rebuilds the
 * whole column from them. An action runs as a coroutine: it opens a dialog, calls the server
 * through the shared RegistruSesiune, reloads the list and then shows the temporary password if
 * there is one. Panel or form can be destroyed while a coroutine waits, so a QPointer taken before
 * the wait has to be tested before members are touched again.
 */
#include "screens/registru/registru_admin.h"

#include "core/app_theme.h"
#include "core/registru/registru_sesiune.h"
#include "platform/ui/clipboard.h"
#include "screens/registru/registru_comun.h"
#include "widgets/card_clic.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/zona_derulata.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using registru::_ModCont;

namespace {

const QColor kConturiAmbra(0xB2, 0x6A, 0x00);
const QColor kConturiGri(0x9E, 0x9E, 0x9E);
const QString kConturiHint = u"#616161"_s;
// Used twice in the account form, as the scroll area's minimum width and as the base of the
// dialog's own width; the two must stay equal for the column to fit without sideways scrolling.
constexpr int kLatimeFormularCont = 480;

// Builds a style sheet colour from a QColor and an opacity between 0 and 1. kConturiAmbra (0xB2,
// 0x6A, 0x00) at 0.08 gives "rgba(178,106,0,0.08)".
QString rgbaConturi(const QColor &c, double opacitate)
{
    return u"rgba(%1,%2,%3,%4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(opacitate);
}

// A small coloured label: the colour on 8 % of itself, in a border of 40 %.
QLabel *etichetaConturi(const QString &text, const QColor &culoare, QWidget *parent)
{
    auto *l = textRegistru(text, parent,
                          u"QLabel{color:%1;font-weight:600;font-size:8.6pt;background:%2;border:1px solid %3;"
                          u"border-radius:8px;padding:1px 6px;}"_s
                              .arg(culoare.name(), rgbaConturi(culoare, 0.08), rgbaConturi(culoare, 0.4)),
                          u"eticheta"_s);
    // Wrapping is turned off so that a label of two words, such as "parolă temporară", stays on
    // one line and the flow layout moves it as a whole.
    l->setWordWrap(false);
    return l;
}

} // namespace

// ---- the temporary password ----

_DialogParolaTemporara::_DialogParolaTemporara(QString parola, QString utilizator, QWidget *parent)
    : QDialog(parent), m_parola(std::move(parola))
{
    setObjectName(u"parolaTemporara"_s);
    setWindowTitle(u"Parola temporară"_s);
    setModal(true);
    setMinimumWidth(420);
    auto *l = new QVBoxLayout(this);
    l->setSpacing(10);
    // An empty user name leaves the line out instead of showing a bare "Utilizator: ".
    if (!utilizator.isEmpty())
        l->addWidget(textRegistru(u"Utilizator: "_s + utilizator, this, {}, u"utilizatorParola"_s));
    // Reads the member, because the parola parameter was moved from in the initialiser list and no
    // longer holds the text.
    auto *text = textRegistru(m_parola, this, u"font-size:24px;font-weight:bold;"_s, u"textParola"_s);
    text->setWordWrap(false);
    // The password can also be selected and copied by hand. done() compares the clipboard's text,
    // not how it got there, so a full copy made this way is cleared as well.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    l->addWidget(text);
    l->addWidget(textRegistru(u"Comunicați-o persoanei. La prima logare își va alege o parolă nouă.\n"
                             u"Parola temporară nu mai poate fi văzută după închiderea ferestrei."_s,
                             this, u"color:%1;"_s.arg(kConturiHint)));
    auto *butoane = new QHBoxLayout;
    m_copiaza = new QToolButton(this);
    m_copiaza->setObjectName(u"copiazaParola"_s);
    m_copiaza->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_copiaza->setAutoRaise(true);
    kit::varianta(m_copiaza, kit::Varianta::text);
    m_copiaza->setText(u"Copiază"_s);
    m_copiaza->setIcon(kit::pictograma(u"content_copy"_s, AppTheme::primary, 18));
    // The button's changed text and icon are the confirmation of the copy; they stay until the
    // dialog closes, and a further click copies again.
    connect(m_copiaza, &QToolButton::clicked, this, [this] {
        platform::copyTextToClipboard(m_parola);
        m_copiaza->setText(u"Copiată"_s);
        m_copiaza->setIcon(kit::pictograma(u"check"_s, AppTheme::primary, 18));
    });
    butoane->addWidget(m_copiaza);
    butoane->addStretch(1);
    auto *gata = new QPushButton(u"Am notat-o"_s, this);
    gata->setObjectName(u"amNotat"_s);
    connect(gata, &QPushButton::clicked, this, &QDialog::accept);
    butoane->addWidget(gata);
    l->addLayout(butoane);
}

// accept(), reject(), Esc and the title bar's close all end in QDialog::done, so overriding this
// one method covers each way of closing the dialog.
void _DialogParolaTemporara::done(int result)
{
    // The password is the dialog's alone: it does not stay behind on the clipboard.
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared only while it still holds exactly this password; whatever the user
    // has copied since then is left alone.
    if (clipboard && clipboard->text() == m_parola)
        clipboard->clear();
    QDialog::done(result);
}

// The strings are taken by value because the coroutine's frame has to own them. The task finishes
// when the dialog closes; the lambda's true is a placeholder, since the dialog has no result that
// a caller could need.
QCoro::Task<void> arataParolaTemporara(QWidget *context, QString parola, QString utilizator)
{
    auto *dialog = new _DialogParolaTemporara(std::move(parola), std::move(utilizator), context);
    auto sarcina = rezultatDialogRegistru(dialog, [](const _DialogParolaTemporara &) { return true; });
    co_await std::move(sarcina);
}

// ---- the account form ----

_FormularCont::_FormularCont(RegistruSesiune &sesiune, ContRegistru cont, _ModCont mod, QList<ContRegistru> vechi,
                             QWidget *parent)
    : QDialog(parent), m_sesiune(sesiune), m_cont(std::move(cont)), m_mod(mod), m_vechi(std::move(vechi))
{
    setObjectName(u"formularCont"_s);
    // The title comes from m_cont, not from the cont parameter, which has already been moved from.
    // The heading in the body reuses it through windowTitle(), so the two cannot differ.
    setWindowTitle(registru::titluFormularCont(m_cont, m_mod));
    setModal(true);
    auto *exterior = new QVBoxLayout(this);
    // The column is as wide as the dialog's footer, so the fields end where its buttons do.
    auto *scroll = kit::zonaDerulata(this);
    auto *corp = new QWidget(scroll);
    auto *l = new QVBoxLayout(corp);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    auto *titlu = textRegistru(windowTitle(), corp, u"font-size:17px;font-weight:bold;"_s, u"titluFormular"_s);
    l->addWidget(titlu);
    if (m_mod == _ModCont::persoanaNoua) {
        auto *box = textRegistru(registru::amberPersoanaNoua(m_cont), corp,
                                u"QLabel{color:%1;background:%2;border:1px solid %3;border-radius:6px;padding:8px;}"_s
                                    .arg(kConturiAmbra.name(), rgbaConturi(kConturiAmbra, 0.08),
                                         rgbaConturi(kConturiAmbra, 0.4)),
                                u"acumPersoana"_s);
        l->addWidget(box);
    }
    l->addWidget(textRegistru(registru::textDrepturiRol(m_cont.rol), corp,
                             u"font-size:12px;color:%1;"_s.arg(kConturiHint)));
    // Only an edit starts from the account's present values. Activation and a change of person
    // start with empty fields, so the previous holder's data is not carried over by accident.
    const bool cuDate = m_mod == _ModCont::modificare;
    // Adds a caption and its field to the column and returns the field. The caption is also set as
    // the accessible name, because the caption is a separate widget that nothing else ties to the
    // field.
    auto camp = [&](const QString &eticheta, const QString &nume, const QString &valoare) {
        auto *e = new QLineEdit(corp);
        e->setObjectName(nume);
        e->setAccessibleName(eticheta);
        if (cuDate)
            e->setText(valoare);
        l->addWidget(textRegistru(eticheta, corp, u"color:%1;font-size:11px;"_s.arg(kConturiHint)));
        l->addWidget(e);
        return e;
    };
    m_nume = camp(u"Nume"_s, u"numeCont"_s, m_cont.nume);
    m_prenume = camp(u"Prenume"_s, u"prenumeCont"_s, m_cont.prenume);
    m_email = camp(u"Email (numele de utilizator)"_s, u"emailCont"_s, m_cont.email);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_telefon = camp(u"Telefon (opțional)"_s, u"telefonCont"_s, m_cont.telefon);
    // The box exists only when editing an account other than the chief secretary's. In the
    // remaining cases m_activ stays null and _salveaza sends true for the active state.
    if (cuDate && !m_cont.esteSecretarSef()) {
        m_activ = new QCheckBox(u"Cont activ"_s, corp);
        m_activ->setObjectName(u"contActiv"_s);
        m_activ->setChecked(m_cont.valid);
        l->addWidget(m_activ);
        l->addWidget(textRegistru(u"Un cont dezactivat nu mai poate intra; înregistrările lui rămân."_s, corp,
                                 u"color:%1;font-size:11px;"_s.arg(kConturiHint)));
    }
    m_nota = textRegistru(QString(), corp, {}, u"notaCont"_s);
    l->addWidget(m_nota);
    m_eroare = new MesajRegistru(corp);
    m_eroare->setObjectName(u"eroareCont"_s);
    l->addWidget(m_eroare);
    l->addStretch(1);
    scroll->setWidget(corp);
    scroll->setMinimumWidth(kLatimeFormularCont);
    exterior->addWidget(scroll, 1);
    QDialogButtonBox *butoane = kit::subsolDialog(this, exterior);
    m_renunta = kit::butonSubsol(butoane, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renuntaCont"_s);
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    const QString eticheta = m_mod == _ModCont::activare     ? u"Activează"_s
                             : m_mod == _ModCont::modificare ? u"Salvează"_s
                                                             : u"Înlocuiește persoana"_s;
    m_salveaza = kit::butonSubsol(butoane, eticheta, QDialogButtonBox::AcceptRole, u"salveazaCont"_s);
    // Enter in a field then saves, through the same path as a click.
    m_salveaza->setDefault(true);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { salveaza(); });
    // The note depends on whether the typed email belongs to an old account, so it is worked out
    // again at each change. The connection comes after the fields are filled and the buttons
    // exist, because _redraw uses m_nota, m_renunta and m_salveaza.
    connect(m_email, &QLineEdit::textChanged, this, [this] { _redraw(); });
    const QMargins m = exterior->contentsMargins();
    // The layout's side margins are added so that the column itself keeps its 480 pixels: with
    // margins of 11 on both sides the dialog would be 502 wide.
    resize(kLatimeFormularCont + m.left() + m.right(), 560);
    // Esc and the title bar's close ask before what was typed is lost; "Renunță" does not.
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_salveaza);
    m_nume->setFocus();
    _redraw();
}

QString _FormularCont::nota() const
{
    return m_nota->text();
}

QString _FormularCont::eroare() const
{
    return m_eroare->text();
}

// Brings the note and the two buttons in line with the typed email and m_seSalveaza. The note
// turns semi-bold when the email matches an old account, since saving then concerns that account
// too. Call it after changing m_seSalveaza, otherwise the buttons keep their former state.
void _FormularCont::_redraw()
{
    const std::optional<ContRegistru> vechi = registru::_contVechi(m_vechi, m_email->text(), m_mod);
    m_nota->setText(registru::notaFormularCont(m_cont, m_mod, vechi));
    m_nota->setStyleSheet(vechi ? u"font-size:12px;font-weight:600;"_s : u"font-size:12px;"_s);
    m_renunta->setEnabled(!m_seSalveaza);
    m_salveaza->setEnabled(!m_seSalveaza);
}

// Starts the coroutine and returns at once; the outcome shows later, as an accepted dialog or as a
// message in m_eroare.
void _FormularCont::salveaza()
{
    _salveaza();
}

// Checks the fields, asks for confirmation when the person is replaced, locks the form, then
// sends. Success stores m_rezultat and accepts the dialog; a refusal leaves it open with the typed
// text, so the user can correct it and save again.
QCoro::Task<void> _FormularCont::_salveaza()
{
    const QString nume = m_nume->text().trimmed();
    const QString prenume = m_prenume->text().trimmed();
    const QString email = m_email->text().trimmed();
    // A failed check ends here, before any question is asked or anything is sent.
    if (const std::optional<QString> gresit = registru::verificaCont(nume, prenume, email)) {
        m_eroare->arata(gresit);
        co_return;
    }
    const std::optional<ContRegistru> vechi = registru::_contVechi(m_vechi, email, m_mod);
    // The dialog may be destroyed during either wait below. After each one self is tested first,
    // because even reading a member would then touch freed memory.
    const QPointer<_FormularCont> self(this);
    if (m_mod == _ModCont::persoanaNoua) {
        // Name and email were read before the question, so the request carries the same values
        // that the confirmation text showed.
        const QString text = registru::textInlocuire(m_cont, vechi, nume, prenume, email);
        const QString titlu = u"Altă persoană — "_s + m_cont.rolNume;
        const QString eticheta = u"Da, înlocuiește"_s;
        const bool da = co_await confirmaRegistru(this, eticheta, text, titlu, true);
        // Answering no returns to the form as it was: nothing is locked yet and nothing has been
        // sent.
        if (!self || !da)
            co_return;
    }
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    // Set before _redraw, which disables both buttons from it, so a second click cannot send the
    // request twice. The failure path resets it and redraws to enable them again.
    m_seSalveaza = true;
    m_eroare->arata(std::nullopt);
    _redraw();
    const QJsonObject corp = registru::corpCont(m_cont, m_mod, nume, prenume, email, m_telefon->text(),
                                                m_activ ? m_activ->isChecked() : true);
    RegistruSesiune &sesiune = m_sesiune;
    try {
        // The function object is a named local and captures the body by value, so it lives in the
        // coroutine's frame for the whole wait and does not depend on the form still existing.
        const std::function<QCoro::Task<ContSalvat>(RegistruApi &)> operatie
            = [corp](RegistruApi &api) { return api.salveazaCont(corp); };
        const ContSalvat salvat = co_await sesiune.apel<ContSalvat>(operatie);
        if (!self)
            co_return;
        m_seSalveaza = false;
        // The result has to be in place before accept(), because the waiting caller reads it
        // through rezultat() once the dialog has been accepted. parolaTemporara may be empty, and
        // then no password window follows.
        m_rezultat = Rezultat{email, salvat.mesaj, salvat.parolaTemporara};
        accept();
    } catch (const RegistruException &error) {
        if (!self)
            co_return;
        m_seSalveaza = false;
        m_eroare->arata(error.message());
        _redraw();
    }
}

// ---- the panel ----

RegistruConturiPanou::RegistruConturiPanou(RegistruSesiune &sesiune, QWidget *parent)
    : QWidget(parent), m_sesiune(sesiune)
{
    setObjectName(u"registruConturi"_s);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // Creates the scrolling column and fills in m_continut and m_randuri. It must come before
    // incarca(), whose first _redraw already uses both.
    l->addWidget(derulareRegistru(this, &m_continut, &m_randuri, 16));
    m_continut->setProperty("role", u"page"_s);
    // The cards depend on the session's profile, for the presentation mode and for the user's own
    // account, so a change in the session redraws them without loading the accounts again.
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] { _redraw(); });
    incarca();
}

void RegistruConturiPanou::incarca()
{
    _incarca();
}

// Loads both account lists and redraws twice, once to show the progress ring and once with the
// outcome. The lists already held are not emptied first, so they stay visible during a reload and
// after a failed one, with the error above them. RegistruException is caught here, so callers that
// await this method carry on after a failed load.
QCoro::Task<void> RegistruConturiPanou::_incarca()
{
    m_seIncarca = true;
    m_eroare.reset();
    _redraw();
    const QPointer<RegistruConturiPanou> self(this);
    RegistruSesiune &sesiune = m_sesiune;
    try {
        const std::function<QCoro::Task<ConturiRegistru>(RegistruApi &)> operatie
            = [](RegistruApi &api) { return api.conturi(); };
        const ConturiRegistru raspuns = co_await sesiune.apel<ConturiRegistru>(operatie);
        if (self) {
            m_conturi = raspuns.conturi;
            m_faraRol = raspuns.faraRol;
        }
    } catch (const RegistruException &error) {
        if (self)
            m_eroare = error.message();
    }
    if (self) {
        m_seIncarca = false;
        _redraw();
    }
}

void RegistruConturiPanou::_arata(const ContRegistru &cont, const QString &text, bool reusita)
{
    // There is one message for the whole panel, so a new one replaces the last. It is tied to a
    // card by the account's key, which lets it survive the rebuilding of the cards; if no card has
    // that key, nothing is shown.
    m_mesaj = MesajCard{registru::_cheie(cont), text, reusita};
    _redraw();
}

void RegistruConturiPanou::formular(const ContRegistru &cont, _ModCont mod)
{
    _formular(cont, mod);
}

// Takes the account by value: the reference handed in comes from a button's lambda, and that
// button belongs to a card that the _redraw below throws away.
QCoro::Task<void> RegistruConturiPanou::_formular(ContRegistru cont, _ModCont mod)
{
    // The spot is noted before the first redraw, while the clicked button still exists. As long as
    // it is set, _redraw uses it instead of the live focus, which moves into the dialog meanwhile,
    // so the focus returns to the same button after the reload.
    m_focusDeRevenit = locFocus(m_continut);
    m_mesaj.reset();
    _redraw();
    const QPointer<RegistruConturiPanou> self(this);
    // When the panel is itself the top-level window the pointer stays null, and the form is
    // parented to the panel instead.
    const QPointer<QWidget> fereastra(window() != this ? window() : nullptr);
    // On the window, not on the panel: a save that succeeds after the panel has gone still
    // brings its password back.
    auto *form = new _FormularCont(m_sesiune, cont, mod, m_faraRol, fereastra ? fereastra.data() : this);
    const std::optional<_FormularCont::Rezultat> rezultat
        = co_await rezultatDialogRegistru(form, &_FormularCont::rezultat);
    // A cancelled form changed nothing, so there is no reload and no message; only the noted focus
    // spot is dropped, so that later redraws follow the live focus again.
    if (!rezultat) {
        if (self)
            m_focusDeRevenit.reset();
        co_return;
    }
    if (self) {
        // The reload comes before the message, so the card that shows the message already has the
        // new data. It is another wait, hence the second test of self.
        co_await _incarca();
        if (self) {
            _arata(cont, rezultat->mesaj);
            m_focusDeRevenit.reset();
        }
    }
    // A password the server has just made is shown even when the panel has gone meanwhile:
    // without it the account would have a password nobody knows.
    if (rezultat->parola) {
        // Prefers the panel as parent and falls back to its former window. If that has gone too,
        // the pointer is null and the password dialog opens without a parent.
        QWidget *context = self ? static_cast<QWidget *>(self.data()) : fereastra.data();
        const QString parola = *rezultat->parola;
        const QString email = rezultat->email;
        co_await arataParolaTemporara(context, parola, email);
    }
}

void RegistruConturiPanou::parolaNoua(const ContRegistru &cont)
{
    _parolaNoua(cont);
}

// Same course as _formular, with a plain confirmation in place of the form. The account is again
// taken by value, because the redraw discards the card whose button supplied it.
QCoro::Task<void> RegistruConturiPanou::_parolaNoua(ContRegistru cont)
{
    m_focusDeRevenit = locFocus(m_continut);
    m_mesaj.reset();
    _redraw();
    const QPointer<RegistruConturiPanou> self(this);
    const QPointer<QWidget> fereastra(window() != this ? window() : nullptr);
    const QString titlu = u"Parolă nouă — "_s + cont.rolNume;
    const QString text = registru::textResetare(cont);
    const QString eticheta = u"Generează"_s;
    const bool da = co_await confirmaRegistru(this, eticheta, text, titlu);
    if (!self)
        co_return;
    // Tested apart from self: here the panel still exists, so its noted focus spot must be
    // released before leaving.
    if (!da) {
        m_focusDeRevenit.reset();
        co_return;
    }
    RegistruSesiune &sesiune = m_sesiune;
    const int idUsers = cont.idUsers.value_or(0);
    try {
        const std::function<QCoro::Task<QString>(RegistruApi &)> operatie
            = [idUsers](RegistruApi &api) { return api.reseteazaParolaUtilizator(idUsers); };
        const QString parola = co_await sesiune.apel<QString>(operatie);
        // _incarca deals with its own load errors, so a failed reload does not land in the catch
        // below, where it would be reported as a failed reset and keep the new password from being
        // shown.
        if (self) {
            co_await _incarca();
            if (self)
                _arata(cont, u"Parola temporară a fost generată. Comunicați-o persoanei, împreună cu emailul "_s
                                 + cont.email + u"."_s);
        }
        // Shown even when the panel has gone: the old password no longer works.
        QWidget *context = self ? static_cast<QWidget *>(self.data()) : fereastra.data();
        const QString email = cont.email;
        co_await arataParolaTemporara(context, parola, email);
    } catch (const RegistruException &error) {
        if (self)
            _arata(cont, error.message(), false);
    }
    // Released last, so a redraw that happens while the password window is open still aims at the
    // button that started the action.
    if (self)
        m_focusDeRevenit.reset();
}

// Builds one card from the account, the session's profile and the panel's message. It keeps no
// state of its own; any change is shown by building the card again in _redraw.
QWidget *RegistruConturiPanou::_card(const ContRegistru &cont, QWidget *parent)
{
    const std::optional<Profil> &profil = m_sesiune.profil();
    const bool demo = profil && profil->demo;
    const std::optional<int> idPropriu = profil ? std::optional(profil->idUsers) : std::nullopt;
    // Both ids are tested before they are compared, because two empty optionals count as equal:
    // without the tests, a seat with no user would pass for the user's own account when no profile
    // is loaded.
    const bool propriu = cont.idUsers && idPropriu && *cont.idUsers == *idPropriu;
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardCont_"_s + registru::_cheie(cont));
    card->setProperty("role", u"card"_s);
    auto *cl = new QVBoxLayout(card);
    cl->setContentsMargins(14, 12, 14, 12);
    auto *rand = new QHBoxLayout;
    rand->setSpacing(12);
    // The avatar is coloured only for an account that is both activated and valid. An activated
    // but disabled one gets a grey avatar, a grey name and the "dezactivat" label, yet still shows
    // its email and last login.
    const bool aprins = cont.activat && cont.valid;
    const QColor culoare = aprins ? AppTheme::primary : kConturiGri;
    auto *avatar = new QLabel(card);
    avatar->setObjectName(u"avatarCont"_s);
    avatar->setFixedSize(44, 44);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(kit::pixmapPictograma(registru::_iconitaRol(cont.rol), culoare, 24));
    kit::cercInCuloare(avatar, culoare, 44, false);
    avatar->setProperty("aprins", aprins);
    rand->addWidget(avatar, 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(3);
    text->addWidget(textRegistru(cont.rolNume, card, u"font-weight:bold;"_s, u"rolCont"_s));
    text->addWidget(textRegistru(registru::textDrepturiRol(cont.rol), card,
                                u"font-size:8.6pt;color:%1;"_s.arg(kConturiHint)));
    if (cont.activat) {
        const QString nume = cont.numeComplet() + (propriu ? u" (dumneavoastră)"_s : QString());
        text->addWidget(textRegistru(nume, card,
                                    u"font-weight:600;color:%1;"_s.arg(cont.valid ? u"black"_s : kConturiGri.name()),
                                    u"persoanaCont"_s));
        // Trimmed first, so a phone number made only of spaces does not leave a dangling " · "
        // after the email.
        const QString telefon = cont.telefon.trimmed();
        text->addWidget(textRegistru(cont.email + (telefon.isEmpty() ? QString() : u" · "_s + telefon), card, {},
                                    u"emailCard"_s));
        auto *linie = new QWidget(card);
        auto *fl = new kit::FlowLayout(linie, 6);
        fl->setContentsMargins(0, 0, 0, 0);
        fl->addWidget(cont.valid ? etichetaConturi(u"activ"_s, AppTheme::success, linie)
                                 : etichetaConturi(u"dezactivat"_s, AppTheme::error, linie));
        if (cont.parolaTemporara)
            fl->addWidget(etichetaConturi(u"parolă temporară"_s, kConturiAmbra, linie));
        QLabel *logare = textRegistru(registru::_ultimaLogare(cont) + u" · "_s + registru::_nrInregistrari(cont.nrDocumente),
                                      linie, u"font-size:12px;color:%1;"_s.arg(kConturiHint), u"logareCont"_s);
        logare->setWordWrap(false);
        fl->addWidget(logare);
        text->addWidget(linie);
    } else {
        text->addWidget(textRegistru(u"Neactivat — nimeni nu folosește încă acest cont."_s, card,
                                    u"font-style:italic;"_s, u"persoanaCont"_s));
    }
    rand->addLayout(text, 1);
    // Which actions an account offers is decided in butoaneCont, from the account and the user's
    // own id; the code below only turns its flags into buttons.
    const registru::ButoaneCont b = registru::butoaneCont(cont, idPropriu);
    // fel picks the look: 0 is the filled main button with a white icon, 1 has an outline, 2 is
    // flat. In a presentation account the buttons are still created but disabled, so the user sees
    // what exists.
    auto buton = [&](const QString &eticheta, const QString &nume, const QString &icoana, int fel) {
        auto *p = new QPushButton(eticheta, card);
        p->setObjectName(nume);
        p->setIcon(kit::pictograma(icoana, fel == 0 ? QColor(Qt::white) : AppTheme::primary, 18));
        if (fel == 1)
            kit::varianta(p, kit::Varianta::contur);
        else if (fel == 2)
            p->setProperty("role", u"flat"_s);
        p->setEnabled(!demo);
        rand->addWidget(p, 0, Qt::AlignTop);
        return p;
    };
    // These lambdas copy cont, because the reference points into m_conturi, which the next load
    // replaces.
    if (b.activeaza)
        connect(buton(u"Activează"_s, u"activeaza"_s, u"person_add"_s, 0), &QPushButton::clicked, this,
                [this, cont] { formular(cont, _ModCont::activare); });
    if (b.modifica)
        connect(buton(u"Modifică"_s, u"modifica"_s, u"edit"_s, 1), &QPushButton::clicked, this,
                [this, cont] { formular(cont, _ModCont::modificare); });
    if (b.parolaNoua)
        connect(buton(u"Parolă nouă"_s, u"parolaNoua"_s, u"key"_s, 2), &QPushButton::clicked, this,
                [this, cont] { parolaNoua(cont); });
    if (b.altaPersoana)
        connect(buton(u"Altă persoană"_s, u"altaPersoana"_s, u"swap_horiz"_s, 2), &QPushButton::clicked, this,
                [this, cont] { formular(cont, _ModCont::persoanaNoua); });
    cl->addLayout(rand);
    if (m_mesaj && m_mesaj->cheie == registru::_cheie(cont)) {
        auto *mesaj = new MesajRegistru(card);
        mesaj->setObjectName(u"mesajCard"_s);
        mesaj->arata(m_mesaj->text, m_mesaj->reusita);
        cl->addWidget(mesaj);
    }
    return card;
}

void RegistruConturiPanou::_redraw()
{
    // The cards are built anew: the focus goes back to the button it was on, on its card.
    const std::optional<LocFocus> focus = m_focusDeRevenit ? m_focusDeRevenit : locFocus(m_continut);
    // Empties the column only after the focus has been noted above; once the old cards are gone,
    // nothing tells which button had it.
    kit::goleste(m_randuri);
    QWidget *c = m_continut;
    auto *antet = new QWidget(c);
    auto *al = new QHBoxLayout(antet);
    al->setContentsMargins(0, 0, 0, 0);
    al->addWidget(textRegistru(u"Conturile registrului"_s, antet, u"font-size:20px;font-weight:bold;"_s), 1);
    if (m_seIncarca) {
        auto *inel = new kit::InelProgres(16, AppTheme::primary, antet);
        inel->setObjectName(u"seIncarcaConturi"_s);
        al->addWidget(inel);
    }
    m_randuri->addWidget(antet);
    m_randuri->addWidget(textRegistru(
        u"Registrul are conturi fixe: secretarul-șef și cinci locuri — Secretar 2, Director, Director adjunct, "
        u"Contabil, Administrator. Activați un loc cu numele și emailul persoanei; primiți o parolă temporară, pe care "
        u"persoana o schimbă la prima logare. Doar secretarul-șef modifică înregistrările, rezervă și anulează numere."_s,
        c, u"font-size:12px;"_s));
    const std::optional<Profil> &profil = m_sesiune.profil();
    if (profil && profil->demo) {
        auto *rand = new QWidget(c);
        auto *rl = new QHBoxLayout(rand);
        rl->setContentsMargins(0, 0, 0, 0);
        auto *icoana = new QLabel(rand);
        icoana->setPixmap(kit::pixmapPictograma(u"info"_s, AppTheme::primary, 18));
        rl->addWidget(icoana);
        rl->addWidget(textRegistru(u"Cont de prezentare: conturile se pot vedea, dar nu se pot schimba."_s, rand, {},
                                  u"notaPrezentare"_s),
                      1);
        m_randuri->addWidget(rand);
    }
    if (m_eroare) {
        auto *mesaj = new MesajRegistru(c);
        mesaj->setObjectName(u"eroareConturi"_s);
        mesaj->arata(m_eroare);
        m_randuri->addWidget(mesaj);
        auto *reia = new QPushButton(kit::pictograma(u"refresh"_s, Qt::white, 18), u"Încearcă din nou"_s, c);
        reia->setObjectName(u"reiaConturi"_s);
        reia->setEnabled(!m_seIncarca);
        connect(reia, &QPushButton::clicked, this, [this] { incarca(); });
        m_randuri->addWidget(reia, 0, Qt::AlignLeft);
    }
    // The large ring stands in for the list until a first answer arrives. On later reloads the
    // cards are kept, and only the small ring in the heading shows the work. Retrying after a
    // failed first load brings it back, because _incarca clears the error before redrawing.
    if (!m_conturi && !m_eroare)
        m_randuri->addWidget(new kit::InelProgres(32, AppTheme::primary, c), 0, Qt::AlignCenter);
    if (m_conturi)
        for (const ContRegistru &cont : *m_conturi)
            m_randuri->addWidget(_card(cont, c));
    // The whole section, heading included, is left out when there are no old accounts.
    if (!m_faraRol.isEmpty()) {
        m_randuri->addSpacing(8);
        m_randuri->addWidget(textRegistru(u"Conturi vechi, fără rol"_s, c, u"font-size:17px;font-weight:bold;"_s));
        m_randuri->addWidget(textRegistru(
            u"Aceste conturi nu mai intră în registru; înregistrările lor rămân. Pentru a-i da acces cuiva de aici, "
            u"activați un loc cu același email: contul trece pe acel loc, cu parola și înregistrările lui."_s,
            c, u"font-size:12px;"_s));
        // One dense card per old account, painted by the list (no widget per account): they
        // have no actions, but the keyboard reads them row by row.
        auto *lista = new kit::ListaCarduri(c);
        lista->setObjectName(u"conturiVechi"_s);
        lista->setInaltimeDupaRanduri(true);
        QList<kit::RandCard> randuri;
        randuri.reserve(m_faraRol.size());
        // std::as_const keeps the range loop from detaching the shared QList, which would copy
        // every account just to read it.
        for (const ContRegistru &v : std::as_const(m_faraRol)) {
            kit::RandCard r;
            r.id = v.email;
            r.icon = u"person_off"_s;
            r.culoareIcon = kConturiGri;
            r.titlu = v.numeComplet();
            r.subtitlu = v.email + u" · "_s + (v.valid ? u"activ"_s : u"dezactivat"_s) + u" · "_s
                         + registru::_ultimaLogare(v) + u" · "_s + registru::_nrInregistrari(v.nrDocumente);
            randuri.append(std::move(r));
        }
        lista->setRanduri(std::move(randuri));
        lista->arataRanduri();
        m_randuri->addWidget(lista);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    m_randuri->addStretch(1);
    // Must come last: the button that gets the focus back is one of those just built.
    if (focus)
        focusInapoi(m_continut, *focus);
}
