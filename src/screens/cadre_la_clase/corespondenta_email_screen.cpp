/*
 * Keeps the loaded recipients, the ticks, the search text and the attachment in `m_stare`, while
 * the subject and text stay in their fields. A handler changes the state and then calls
 * `_deseneaza`, which rebuilds the labels, the send row and the list from it. A send runs in a
 * fixed order: check the input, confirm, open a batch on the server, send the messages into it,
 * show the results, then `_dupaTrimitere`. The screen may be destroyed while a coroutine waits, so
 * a `QPointer` is tested after a wait before members are used again.
 */
#include "screens/cadre_la_clase/corespondenta_email_screen.h"

#include "core/api_service.h"
#include "core/cadre_clase/cadre_clase_logic.h"
#include "core/cadre_clase/corespondenta_logic.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/ui/file_dialogs.h"
#include "screens/cadre_la_clase/istoric_email.h"
#include "screens/cadre_la_clase/trimitere_lot.h"
#include "widgets/bara_ecran.h"
#include "widgets/camp_lupa.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_simplu.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using cadre_clase::ai;
using CuloareCoresp = corespondenta_ui::Culoare;
using corespondenta_ui::griCoresp;


// The base constructor has already filled `m_bara`, so the test button can join the bar here. The
// panels must exist before `_porneste`, which passes them on together with the callbacks that draw
// and load.
CorespondentaEmailScreen::CorespondentaEmailScreen(QWidget *parent) : EcranTrimitere(parent)
{
    setObjectName(u"corespondentaEmailScreen"_s);
    QToolButton *proba =
        corespondenta_ui::butonBaraCoresp(m_bara.bara, m_bara.layout, u"Mesaj de probă"_s, u"mesajProba"_s, u"mail"_s);
    connect(proba, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_test()); });

    _construiestePanouri();
    _porneste();
}

CorespondentaEmailScreen::~CorespondentaEmailScreen() = default;

// `_panouri` comes first because it fills `m_p`, the widgets that the rest of this method adds to.
void CorespondentaEmailScreen::_construiestePanouri()
{
    _panouri(460, u"Destinatari"_s);
    // Each tuple holds the label, the object name and the slot, and the slot replaces the whole
    // selection instead of adding to it.
    for (const auto &[text, nume, fn] :
         {std::tuple{u"Toți"_s, u"selTot"_s, &CorespondentaEmailScreen::_selTot},
          std::tuple{u"Doar diriginții"_s, u"selDiriginti"_s, &CorespondentaEmailScreen::_selDiriginti},
          std::tuple{u"Niciunul"_s, u"selNimeni"_s, &CorespondentaEmailScreen::_selNimeni}}) {
        QPushButton *b = corespondenta_ui::butonCoresp(text, nume, false, m_p.dreapta);
        // Quick choices over the list, as text buttons: three outlined ones pass the list's width.
        kit::varianta(b, kit::Varianta::text);
        connect(b, &QPushButton::clicked, this, fn);
        m_p.butoaneSelectie->addWidget(b);
    }
    m_p.butoaneSelectie->addStretch();
    // The search sits between the buttons and the count bar.
    m_cautare = kit::campCuLupa(m_p.bifate->parentWidget(), u"cautare"_s, u"Caută în listă…"_s);
    // Typing redraws the list alone. The search hides rows but leaves the selection as it is, so a
    // ticked teacher filtered out of view is still counted and still gets the e-mail.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_stare.cautare = text;
        _deseneazaLista();
    });
    // The insert relies on the left panel having a `QVBoxLayout`. The search takes the index that
    // the count bar had, which moves the bar one place down.
    auto *stanga = qobject_cast<QVBoxLayout *>(m_p.bifate->parentWidget()->layout());
    stanga->insertWidget(stanga->indexOf(m_p.bifate), m_cautare);

    // Both labels start empty and get their text in `_deseneaza`, since the sender and the unit
    // are known only after the load.
    m_dela = griCoresp(QString(), m_p.dreapta);
    m_dela->setObjectName(u"dela"_s);
    m_p.dreaptaLayout->addWidget(m_dela);
    m_inNumele = griCoresp(QString(), m_p.dreapta);
    m_inNumele->setObjectName(u"inNumele"_s);
    m_p.dreaptaLayout->addWidget(m_inNumele);
    m_subiect = corespondenta_ui::campLinie(u"Subiect"_s, u"subiect"_s, m_p);
    m_text = corespondenta_ui::campText(u"Textul informării"_s, u"text"_s, m_p);
    m_fisier = corespondenta_ui::randFisier(
        m_p, u"attach_file"_s, u"ataseaza"_s, u"Scoate atașamentul"_s, this, [this] { _alegeAtasament(); },
        [this] { _scoateAtasament(); }, [this] { return _trimiteInformarea(); });
    // With both fields empty this is a lone line break, the same value `_mesaj` gives for an
    // untouched screen, so the guard stays quiet. Typing the subject "Test" makes it "Test" plus
    // the break, which differs and counts as unsent.
    m_mesajTrimis = _mesaj();
    // A message typed and not sent is asked about before the screen is left.
    new kit::GardaModificari(this, [this] { return _mesaj() != m_mesajTrimis; });
}

// Joins the trimmed subject and text with a line break. `_trimiteInformarea` builds
// `m_mesajTrimis` in the same form, and the two must stay alike or a sent message would look
// unsent. The attachment is not part of the comparison.
QString CorespondentaEmailScreen::_mesaj() const
{
    return m_subiect->text().trimmed() + u'\n' + m_text->toPlainText().trimmed();
}

// Hands `incarcaPentruAn` the loading flag, the redraw, the request itself and the `incarcat`
// signal to give at the end.
QCoro::Task<> CorespondentaEmailScreen::_incarca()
{
    QPointer<CorespondentaEmailScreen> self(this);
    auto sarcina = corespondenta_ui::incarcaPentruAn(
        this, &m_stare.loading, [this] { _deseneaza(); },
        [this, self]() -> QCoro::Task<> {
            const QJsonObject date = co_await ApiService::instance().emailDestinatari(_idAn());
            // The screen can be gone when the reply comes, and `m_stare` with it, so nothing is
            // written before this test.
            if (!self)
                co_return;
            // A reply without this array gives an empty list, not an error.
            m_stare.destinatari = date.value(u"destinatari"_s).toArray();
            m_stare.unitate = json::text(date, u"unitate");
            m_stare.expeditor = json::text(date, u"expeditor");
            // The unit's name from the reply wins. Without it the name from the session is used,
            // and with no session it stays empty.
            if (m_stare.unitate.isEmpty()) {
                const AuthState &auth = authProvider().state();
                m_stare.unitate = auth.session ? auth.session->unitateNume : QString();
            }
        },
        [this] { Q_EMIT incarcat(); });
    co_await std::move(sarcina);
}

void CorespondentaEmailScreen::_selTot()
{
    m_stare.selectie = corespondenta::selTot(m_stare.destinatari);
    _deseneaza();
}

void CorespondentaEmailScreen::_selDiriginti()
{
    m_stare.selectie = corespondenta::selDiriginti(m_stare.destinatari);
    _deseneaza();
}

void CorespondentaEmailScreen::_selNimeni()
{
    m_stare.selectie.clear();
    _deseneaza();
}

// Called by the base class with the id stored on the row. The full redraw is needed because the
// count bar and the send button show the size of the selection as well.
void CorespondentaEmailScreen::_comuta(int idCadre, bool bifat)
{
    corespondenta_ui::comuta(m_stare.selectie, idCadre, bifat);
    _deseneaza();
}

// The limit is checked on the size alone: the name is ignored, the filter admits any type, and the
// empty last argument means no check of the content.
void CorespondentaEmailScreen::_alegeAtasament()
{
    _alegeFisier(m_stare.atasament, u"Alege atașamentul (max 4 MB)"_s, {u"Toate fișierele (*)"_s},
                 [](const QString &, qint64 marime) { return corespondenta::refuzAtasament(marime); }, {});
}

void CorespondentaEmailScreen::_scoateAtasament()
{
    m_stare.atasament.reset();
    _deseneaza();
}

// Sends one test message outside the batch path: no batch is opened and neither the ticks nor the
// typed message are used. The settings are read first only to suggest an address, which the user
// can change.
QCoro::Task<> CorespondentaEmailScreen::_test()
{
    QPointer<CorespondentaEmailScreen> self(this);
    ApiService &api = ApiService::instance();
    QString implicit;
    try {
        const QJsonObject setari = co_await api.parolaEmailGet();
        // The recovery address is preferred and the unit's address is the second choice. Trimming
        // comes before the test, so an address made of spaces counts as missing.
        implicit = json::text(setari, u"email_recuperare").trimmed();
        if (implicit.isEmpty())
            implicit = json::text(setari, u"email_unitate").trimmed();
    } catch (const std::exception &) {
        // The dialog then opens with an empty address.
    }
    if (!self)
        co_return;
    auto *d = new kit::DialogSimplu(u"dialogProba"_s, u"Mesaj de probă"_s, this, 480);
    d->continut()->addWidget(kit::textSimplu(u"Trimite un email de probă (cu un atașament mic) de pe "_s + m_stare.expeditor
                                          + u", ca să vezi cum ajunge la cadre. Nu se jurnalizează."_s,
                                      d));
    d->continut()->addWidget(kit::textSimplu(u"Către (emailul tău)"_s, d, u"color:#424242;"_s));
    auto *adresa = new QLineEdit(implicit, d);
    adresa->setObjectName(u"adresaProba"_s);
    d->continut()->addWidget(adresa);
    d->buton(u"Renunță"_s, u"renunta"_s, QDialog::Rejected);
    // Sent with the dialog open: a refusal shows inside it with the address kept.
    auto catre = std::make_shared<QString>();
    // The button's callback writes these two and the code after the dialog reads them. They are
    // shared because the callback is handed to the dialog and must not refer to locals of this
    // coroutine.
    auto expeditor = std::make_shared<QString>();
    QPointer<QLineEdit> camp(adresa);
    d->butonSalvare(u"Trimite proba"_s, u"trimiteProba"_s, [camp, catre, expeditor]() -> QCoro::Task<> {
        *catre = camp ? camp->text().trimmed() : QString();
        const QJsonObject r = co_await ApiService::instance().emailTest(*catre);
        *expeditor = json::text(r, u"expeditor");
    });
    const int raspuns = co_await kit::raspunsDialog(d);
    if (!self || raspuns != QDialog::Accepted)
        co_return;
    // Names the sender reported by the server for this test, or the one from the load if the reply
    // had none.
    _msg(u"Proba a plecat de pe "_s + (expeditor->isEmpty() ? m_stare.expeditor : *expeditor) + u" către "_s + *catre
             + u"."_s,
         CuloareCoresp::Verde);
}

// Overrides the action behind the "Istoric" button, which the base class puts in the bar.
QCoro::Task<> CorespondentaEmailScreen::_istoric()
{
    co_await istoric_email::arataIstoricEmail(this);
}

// `sending` turns true after the confirmation and stays so until the results have been closed, so
// a second call in that time returns at once. That return and the one for missing input do not
// emit `gata`, but a declined confirmation does.
QCoro::Task<> CorespondentaEmailScreen::_trimiteInformarea()
{
    if (m_stare.sending)
        co_return;
    // Subject, text and recipients are taken once, here. The check, the confirmation and the
    // messages all use these copies, so ticks or typing changed later do not alter this send.
    const QString subiect = m_subiect->text().trimmed();
    const QString text = m_text->toPlainText().trimmed();
    const QList<QJsonObject> adresati = corespondenta::adresati(m_stare.destinatari, m_stare.selectie);
    if (const std::optional<QString> lipsa = corespondenta::lipsaEmail(subiect, text, adresati.size())) {
        _msg(*lipsa, CuloareCoresp::Portocaliu);
        co_return;
    }
    QPointer<CorespondentaEmailScreen> self(this);
    auto *d = new kit::DialogSimplu(u"dialogConfirmaTrimitere"_s, u"Confirmă trimiterea"_s, this, 520);
    // The number is that of the recipients resolved from the loaded list, the same ones the loop
    // below turns into messages.
    QLabel *fraza = kit::textSimplu(u"Se trimit "_s + QString::number(adresati.size()) + u" emailuri de pe "_s + m_stare.expeditor
                                 + u", în numele „"_s + m_stare.unitate + u"\"."_s,
                             d);
    fraza->setObjectName(u"frazaConfirmare"_s);
    d->continut()->addWidget(fraza);
    d->continut()->addWidget(kit::textSimplu(u"Subiect: "_s + subiect, d, u"font-weight:bold;"_s));
    if (m_stare.atasament)
        d->continut()->addWidget(kit::textSimplu(u"Atașament: "_s + m_stare.atasament->nume + u" ("_s
                                              + formatMarime(m_stare.atasament->marime) + u")"_s,
                                          d));
    d->continut()->addWidget(griCoresp(u"Fiecare email primește automat, la final, mențiunea că este doar pentru informare și că "
                                 u"răspunsurile nu sunt citite."_s,
                                 d));
    if (!co_await _confirmaTrimiterea(d, m_stare.sending))
        co_return;
    // The batch opens once the question is answered: a refusal goes to the red bar.
    const std::optional<QByteArray> bytes = m_stare.atasament ? std::optional<QByteArray>(m_stare.atasament->bytes) : std::nullopt;
    const std::optional<QString> numeAtasament =
        m_stare.atasament ? std::optional<QString>(m_stare.atasament->nume) : std::nullopt;
    m_stare.sending = true;
    _deseneaza();
    ApiService &api = ApiService::instance();
    try {
        // The batch carries the text, the subject and the attachment once. The messages built
        // below hold just the teacher's id, name and address, and are tied to this content by
        // `idLot`, so the batch has to be opened first.
        const int idLot = co_await api.emailLotStart(text, _idAn(), subiect, u"informare"_s, bytes, numeAtasament);
        // An id below 1 counts as no batch, and the throw skips the messages.
        if (idLot < 1)
            throw AppError(u"Nu s-a putut deschide lotul de email."_s);
        if (!self)
            co_return;
        QList<EmailDeTrimis> mesaje;
        for (const QJsonObject &a : adresati) {
            EmailDeTrimis m;
            m.idCadru = ai(a.value(u"id_cadre"));
            m.numeDestinatar = json::text(a, u"nume");
            m.adresaEmail = json::text(a, u"email");
            mesaje.append(m);
        }
        // Set once the batch is open and before the messages go, so after a failed opening the
        // text still counts as unsent. It uses the copies, so words typed during the send differ
        // from it and are asked about.
        m_mesajTrimis = subiect + u'\n' + text;
        const QList<QJsonObject> rezultate = co_await trimiteLotCuProgres(this, api, mesaje, idLot);
        if (self)
            co_await arataRezultateTrimitere(this, rezultate);
    } catch (const std::exception &e) {
        if (self)
            _msg(mesajEroare(e), CuloareCoresp::Rosu);
    }
    // Placed after the handler so that success and failure both end here: the flag is cleared, the
    // panels are redrawn and `gata` is emitted.
    if (self)
        _dupaTrimitere(m_stare.sending);
}

// Draws everything that depends on `m_stare`. With no year selected `_paginaAn` has already shown
// the hint page, and the panels are left as they were.
void CorespondentaEmailScreen::_deseneaza()
{
    if (!_paginaAn(u"Corespondență email cu cadrele   ·   anul "_s, m_stare.loading))
        return;
    m_p.rezumat->setText(corespondenta::rezumatDestinatari(m_stare.destinatari));
    m_p.bifate->setText(u"Bifați: "_s + QString::number(m_stare.selectie.size()));
    m_dela->setText(u"De la: "_s + m_stare.expeditor
                    + u"   (adresă de sistem, doar pentru informare — răspunsurile nu sunt citite)"_s);
    m_inNumele->setText(u"În numele: "_s + m_stare.unitate);
    corespondenta_ui::arataFisier(m_fisier, m_stare.atasament, u"Atașează un fișier (max 4 MB)"_s,
                                  u"Schimbă atașamentul"_s, u"Un singur atașament, același pentru toți destinatarii."_s,
                                  u"Trimite la "_s + QString::number(m_stare.selectie.size()) + u" destinatari"_s,
                                  m_stare.sending);
    _deseneazaLista();
}

// Builds the rows anew from the loaded list at each call. A row's position therefore changes with
// the search, and the id stored in it is what links a tick to a teacher.
void CorespondentaEmailScreen::_deseneazaLista()
{
    QList<kit::RandCard> randuri;
    for (const QJsonValue &v : m_stare.destinatari) {
        const QJsonObject d = v.toObject();
        if (!corespondenta::potrivesteCautarea(d, m_stare.cautare))
            continue;
        const int id = ai(d.value(u"id_cadre"));
        const bool email = corespondenta::areEmail(d);
        kit::RandCard r;
        r.id = id;
        // A teacher without a valid address cannot be ticked: the box is greyed.
        r.bifa = email && m_stare.selectie.contains(id);
        r.bifaInactiva = !email;
        r.titlu = json::text(d, u"nume");
        if (!email)
            r.culoareTitlu = QColor(0xFF9E9E9E);
        // The chip with the class is given to form teachers alone, those marked with 1; the other
        // rows keep the default of no chip.
        if (ai(d.value(u"e_diriginte")) == 1) {
            r.chip = u"dir. "_s + json::text(d, u"clasa_dirig");
            r.fondChip = QColor(0xFFFFE082);
            r.textChip = QColor(0xFF5D4037);
        }
        const corespondenta::SubtitluDestinatar sub = corespondenta::subtitluDestinatar(d);
        r.subtitlu = sub.text;
        r.culoareSubtitlu = sub.rosu ? QColor(0xFFC62828) : QColor(0xFF757575);
        randuri.append(std::move(r));
    }
    m_p.lista->setRanduri(std::move(randuri));
    m_p.lista->arataRanduri();
}
