/*
 * Builds the account page of the signed-in role, one card for its password and one for its
 * recovery email, plus the dialog that changes the password. The constructor draws the page from
 * the default m_stare and starts the load; loading and saving the email change m_stare and call
 * _redraw(), which copies it to the widgets. The password takes another path: _schimbaParola()
 * opens the dialog, whose save() checks the fields, sends them and accepts once the request
 * returns without throwing. A coroutine here can outlive its widget, so a QPointer is tested after
 * a wait before members are touched.
 */
#include "screens/administrare/parole_acces_screen.h"

#include "core/administrare/administrare_logic.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"
#include "screens/administrare/administrare_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kRosuParole(0xB7, 0x1C, 0x1C);

// A section card: the icon and the title in the section's colour, a divider, the children.
QVBoxLayout *sectiuneParole(const QString &titlu, const QString &icon, const QColor &culoare, QWidget *parent,
                            QVBoxLayout *into)
{
    // The returned layout is the card's own, already past the divider, so callers just append
    // their content. Widgets they created with another parent move under the card when added,
    // since a Qt layout reparents what it receives.
    auto *card = new QFrame(parent);
    card->setObjectName(u"sectiune"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *umbra = new QGraphicsDropShadowEffect(card);
    umbra->setBlurRadius(8);
    umbra->setOffset(0, 2);
    // Black at alpha 50 of 255, about a fifth opaque, so the shadow stays faint.
    umbra->setColor(QColor(0, 0, 0, 50));
    card->setGraphicsEffect(umbra);
    auto *l = new QVBoxLayout(card);
    l->setContentsMargins(16, 16, 16, 16);
    auto *r = new QHBoxLayout;
    auto *i = new QLabel(card);
    i->setPixmap(kit::pixmapPictograma(icon, culoare, 22));
    r->addWidget(i);
    r->addSpacing(8);
    r->addWidget(kit::textSimplu(titlu, card, u"font-size:11pt;font-weight:bold;color:%1;"_s.arg(culoare.name())), 1);
    l->addLayout(r);
    // The divider takes 18 px: the line between two gaps of 8.
    l->addSpacing(8);
    l->addWidget(admin_ui::linie(card));
    l->addSpacing(8);
    into->addWidget(card);
    return l;
}

QLineEdit *campParola(const QString &eticheta, const QString &nume, QWidget *parent, QVBoxLayout *l)
{
    // The caption goes in as a separate label above the field, and nume becomes the object name
    // the field can be found by.
    l->addWidget(kit::textSimplu(eticheta, parent, u"color:#424242;"_s));
    auto *e = new QLineEdit(parent);
    e->setObjectName(nume);
    e->setEchoMode(QLineEdit::Password);
    l->addWidget(e);
    return e;
}

} // namespace

ParoleAccesScreen::ParoleAccesScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"paroleAccesScreen"_s);
    kit::BaraEcran bara = kit::baraEcran(QString(), this);
    m_titlu = bara.titlu;
    m_titlu->setObjectName(u"titluEcran"_s);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    auto *zona = new QScrollArea(this);
    // The content follows the viewport's width; without this it would keep its own size and the
    // centring below would have no room to work with.
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    kit::suprafata(zona, kit::Suprafata::pagina);
    auto *fundal = new QWidget(zona);
    fundal->setObjectName(u"fundalParole"_s);
    kit::suprafata(fundal, kit::Suprafata::pagina);
    auto *centru = new QHBoxLayout(fundal);
    centru->setContentsMargins(24, 24, 24, 24);
    auto *coloanaW = new QWidget(fundal);
    coloanaW->setMaximumWidth(640);
    auto *coloana = new QVBoxLayout(coloanaW);
    coloana->setContentsMargins(0, 0, 0, 0);
    // Stretches of 1, 100 and 1 give the column nearly the whole width until it meets its 640 px
    // maximum. With 400 px to share it gets about 392; with 1000 px it stops at 640 and the sides
    // take about 180 each.
    centru->addStretch(1);
    centru->addWidget(coloanaW, 100);
    centru->addStretch(1);
    zona->setWidget(fundal);
    root->addWidget(zona, 1);

    m_intro = kit::textSimplu(QString(), coloanaW, u"color:#757575;font-size:9pt;"_s, u"intro"_s);
    coloana->addWidget(m_intro);
    coloana->addSpacing(12);

    QVBoxLayout *parola = sectiuneParole(u"Parola mea"_s, u"shield"_s, QColor(0x15, 0x65, 0xC0), coloanaW, coloana);
    m_liniaParola = kit::textSimplu(QString(), coloanaW, u"color:#757575;font-size:9pt;"_s, u"liniaParola"_s);
    parola->addWidget(m_liniaParola);
    parola->addSpacing(10);
    QPushButton *schimba = admin_ui::butonPlin(u"Schimbă parola"_s, u"schimbaParola"_s, QColor(0x15, 0x65, 0xC0), coloanaW);
    schimba->setIcon(kit::pictograma(u"password"_s, Qt::white, 18));
    // With this as the context object the connection ends with the screen, so the lambda cannot
    // run on a destroyed one.
    connect(schimba, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_schimbaParola()); });
    parola->addWidget(schimba, 0, Qt::AlignLeft);
    coloana->addSpacing(16);

    QVBoxLayout *email = sectiuneParole(u"Emailul meu de recuperare"_s, u"mark_email_read"_s, QColor(0xE6, 0x51, 0x00),
                                        coloanaW, coloana);
    email->addWidget(kit::textSimplu(u"Adresa pe care primești codul de resetare dacă uiți parola. Dacă o lași goală, codul se "
                          u"trimite pe email-ul oficial al unității."_s,
                          coloanaW, u"color:#757575;font-size:9pt;"_s));
    email->addSpacing(10);
    auto *progres = new QProgressBar(coloanaW);
    progres->setObjectName(u"progresEmail"_s);
    // A range of 0 to 0 turns the bar into Qt's moving busy indicator, as the length of the load
    // is unknown.
    progres->setRange(0, 0);
    progres->setTextVisible(false);
    progres->setFixedHeight(4);
    m_progres = progres;
    email->addWidget(progres);
    // The email fields share one container so that _redraw() can swap the whole form with the
    // progress bar in a single call.
    m_formular = new QWidget(coloanaW);
    auto *f = new QVBoxLayout(m_formular);
    f->setContentsMargins(0, 0, 0, 0);
    f->addWidget(kit::textSimplu(u"Email recuperare"_s, m_formular, u"color:#424242;"_s));
    m_email = new QLineEdit(m_formular);
    m_email->setObjectName(u"emailRecuperare"_s);
    m_email->setPlaceholderText(u"ex. nume.prenume@gmail.com"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_email->addAction(kit::pictograma(u"mail"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    f->addWidget(m_email);
    m_fallback = kit::textSimplu(QString(), m_formular, u"color:#9E9E9E;font-size:8.5pt;"_s, u"fallback"_s);
    f->addWidget(m_fallback);
    f->addSpacing(10);
    // A filled button of the theme, as "Schimbă parola": the section's orange is its icon's only.
    m_salveazaEmail = admin_ui::butonPlin(u"Salvează emailul"_s, u"salveazaEmail"_s, QColor(0x15, 0x65, 0xC0), m_formular);
    connect(m_salveazaEmail, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveazaEmail()); });
    f->addWidget(m_salveazaEmail, 0, Qt::AlignLeft);
    email->addWidget(m_formular);
    coloana->addStretch(1);

    // Every label and button that _redraw() writes to must exist by now. Since loading starts as
    // true, this first pass already shows the progress bar and hides the form.
    _redraw();
    kit::ruleazaFundal(_incarcaEmail());
}

Veridan3Mod ParoleAccesScreen::mod() const
{
    // Read from the session at each call and not stored, so the label and the password dialog
    // follow the current mode. Without a session it falls back to secretar.
    const AuthState &auth = authProvider().state();
    return auth.session ? auth.session->mod : Veridan3Mod::secretar;
}

QString ParoleAccesScreen::eticheta() const
{
    // The server's label wins once it has arrived. Before the load ends, after a failed load or
    // when the server sends an empty one, the label derived from the mode is used.
    return m_stare.etichetaServer.isEmpty() ? administrare::etichetaLocala(mod()) : m_stare.etichetaServer;
}

void ParoleAccesScreen::_redraw()
{
    // Safe to repeat at any state change: it leaves the text of m_email alone, so what the user
    // has typed survives a redraw.
    const QString e = eticheta();
    m_titlu->setText(u"Contul meu — "_s + e);
    m_intro->setText(u"Gestionezi contul tău de „"_s + e
                     + u"\". Fiecare rol (secretar, administrare catalog, bibliotecar) are parola și emailul lui — separat."_s);
    m_liniaParola->setText(u"Parola cu care intri ca „"_s + e
                           + u"\". O poți recupera pe email din ecranul de autentificare, dacă o uiți."_s);
    m_progres->setVisible(m_stare.loading);
    m_formular->setVisible(!m_stare.loading);
    m_fallback->setText(u"Fallback (email unitate): "_s + m_stare.emailUnitate);
    m_fallback->setVisible(!m_stare.emailUnitate.isEmpty());
    m_salveazaEmail->setEnabled(!m_stare.savingEmail);
    // The icon is set only outside a save, which keeps this call from competing with the ring
    // requested on the next line.
    if (!m_stare.savingEmail)
        m_salveazaEmail->setIcon(kit::pictograma(u"save"_s, Qt::white, 18));
    kit::inelInButon(m_salveazaEmail, m_stare.savingEmail, 16, Qt::white);
}

void ParoleAccesScreen::_snack(const QString &text, const QColor &fond)
{
    // The same text goes to the snack bar and out through the signal, so a listener learns exactly
    // what the user was told.
    kit::snack(this, text, fond);
    Q_EMIT mesaj(text);
}

QCoro::Task<> ParoleAccesScreen::_incarcaEmail()
{
    m_stare.loading = true;
    _redraw();
    // Taken before the wait, while the screen surely exists; it turns null if the screen is
    // destroyed before the answer comes.
    QPointer self(this);
    try {
        const QJsonObject date = co_await ApiService::instance().parolaEmailGet();
        if (!self)
            co_return;
        // Replaces the field's content. The form is hidden while loading, so no typing in progress
        // is overwritten.
        m_email->setText(json::text(date, u"email_recuperare"));
        m_stare.emailUnitate = json::text(date, u"email_unitate");
        m_stare.etichetaServer = json::text(date, u"eticheta");
    } catch (const std::exception &) {
        // Silent: the field stays empty and the local label stands.
    }
    // This point is also reached after a throw, which skips the test inside the try block, so the
    // pointer is tested again.
    if (!self)
        co_return;
    m_stare.loading = false;
    _redraw();
    // Emitted after a failed load as well: it means that loading has ended, not that data arrived.
    Q_EMIT incarcat();
}

QCoro::Task<> ParoleAccesScreen::_salveazaEmail()
{
    // The button is disabled during a save, but the method is public and can be called directly,
    // so a second save is refused here too.
    if (m_stare.savingEmail)
        co_return;
    // Captured before the wait because the field stays editable during the save: the message must
    // match what was sent. An empty address is sent as well and means removal, so a field holding
    // three blanks trims to nothing and reports "șters".
    const QString adresa = m_email->text().trimmed();
    m_stare.savingEmail = true;
    _redraw();
    QPointer self(this);
    try {
        co_await ApiService::instance().parolaEmailSet(adresa);
        if (self)
            _snack(adresa.isEmpty() ? u"Email de recuperare șters."_s : u"Email de recuperare salvat."_s, admin_ui::kVerde);
    } catch (const std::exception &e) {
        if (self)
            _snack(mesajEroare(e), kRosuParole);
    }
    if (!self)
        co_return;
    m_stare.savingEmail = false;
    _redraw();
}

QCoro::Task<> ParoleAccesScreen::_schimbaParola()
{
    // The dialog deletes itself on close, so only the integer result is used after the wait. A
    // cancelled dialog changes nothing and says nothing; server errors were already shown inside
    // it.
    QPointer self(this);
    auto *dialog = new DialogSchimbaParola(veridan3ModName(mod()), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    if (self && raspuns == QDialog::Accepted)
        _snack(u"Parola a fost schimbată."_s, admin_ui::kVerde);
}

// ---- DialogSchimbaParola

DialogSchimbaParola::DialogSchimbaParola(QString modWord, QWidget *parent) : QDialog(parent), m_modWord(std::move(modWord))
{
    setObjectName(u"dialogSchimbaParola"_s);
    setWindowTitle(u"Schimbă parola"_s);
    setMinimumWidth(380);
    auto *l = new QVBoxLayout(this);
    l->addWidget(kit::textSimplu(u"Schimbă parola"_s, this, u"font-size:13pt;font-weight:bold;"_s));
    m_actuala = campParola(u"Parola actuală"_s, u"parolaActuala"_s, this, l);
    m_noua = campParola(u"Parola nouă"_s, u"parolaNoua"_s, this, l);
    m_confirmare = campParola(u"Confirmă parola nouă"_s, u"confirmaParola"_s, this, l);
    m_eroareLabel = kit::textSimplu(QString(), this, u"color:#D32F2F;font-size:9pt;"_s, u"eroareDialog"_s);
    l->addWidget(m_eroareLabel);
    auto *r = new QHBoxLayout;
    r->addStretch(1);
    m_renunta = admin_ui::buton(u"Renunță"_s, u"renunta"_s, this);
    m_renunta->setFlat(true);
    // The call is virtual, so it lands in this dialog's own reject(), which ignores it while a
    // request is under way.
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    m_salveaza = admin_ui::butonPlin(u"Salvează"_s, u"salveaza"_s, QColor(0x15, 0x65, 0xC0), this);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(save()); });
    r->addWidget(m_renunta);
    r->addWidget(m_salveaza);
    l->addLayout(r);
    _arata();
    // A password typed and not saved: Esc or the close box asks first.
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_salveaza);
}

void DialogSchimbaParola::_arata()
{
    // Derives the whole look from m_eroare and m_sending, so save() only sets these two and calls
    // this method.
    m_eroareLabel->setText(m_eroare);
    m_eroareLabel->setVisible(!m_eroare.isEmpty());
    m_renunta->setEnabled(!m_sending);
    m_salveaza->setEnabled(!m_sending);
    // While sending, a ring in place of the label; the button keeps its width.
    if (m_sending)
        m_salveaza->setMinimumWidth(m_salveaza->width());
    // The minimum width is fixed just above, while the label is still in place. Clearing the text
    // first could let the button shrink around the ring.
    m_salveaza->setText(m_sending ? QString() : u"Salvează"_s);
    kit::inelInButon(m_salveaza, m_sending, 16, Qt::white);
    // Dropping the minimum lets the label decide the width again.
    if (!m_sending)
        m_salveaza->setMinimumWidth(0);
}

QCoro::Task<> DialogSchimbaParola::save()
{
    if (m_sending)
        co_return;
    // As typed: blanks count as characters.
    const QString actuala = m_actuala->text();
    const QString noua = m_noua->text();
    // A local failure ends here with its message: nothing is sent, m_sending stays false and the
    // three fields keep their content for another try.
    if (const auto eroare = administrare::verificaParolaNoua(actuala, noua, m_confirmare->text())) {
        m_eroare = *eroare;
        _arata();
        co_return;
    }
    m_sending = true;
    // An earlier refusal must not stay on screen while the new attempt is running.
    m_eroare.clear();
    _arata();
    QPointer self(this);
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        co_await ApiService::instance().parolaSchimba(m_modWord, actuala, noua);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        // Cleared before _arata(), otherwise the buttons would stay disabled and the user could
        // neither retry nor leave.
        m_sending = false;
        m_eroare = mesajEroare(e);
        _arata();
        co_return;
    }
    if (!self)
        co_return;
    m_sending = false;
    // The Accepted result is what _schimbaParola() waits for before it announces the change.
    accept();
}
