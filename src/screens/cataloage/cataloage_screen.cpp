/*
 * Shows the classes of the selected school year, the pupils of the chosen class and the state of
 * its catalogue PDF, and has that PDF generated, downloaded and opened. The coroutines write what
 * they learn into m_stare and then call _deseneaza, which derives the widgets from it, so the
 * handlers don't update them one by one. Choosing a class loads its pupils and, once that
 * succeeded, checks its PDF; generating ends with the same check, whose answer enables the view
 * buttons. m_cerereClasa numbers the choices, so that a reply for an earlier class is dropped.
 * Signals mark the end of the asynchronous runs.
 */
#include "screens/cataloage/cataloage_screen.h"

#include "widgets/inel_progres.h"
#include "widgets/bara_ecran.h"
#include "widgets/cerc_rotitor.h"
#include "widgets/dialog_simplu.h"
#include "widgets/iesire_pagina.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/app_theme.h"
#include "core/descarcare_pdf.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "screens/administrare/administrare_ui.h"
#include "screens/cadre_la_clase/corespondenta_comun.h"
#include "screens/cataloage/simultan_cataloage_screen.h"
#include "screens/secretariat/pagina_secretariat.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using CuloareCat = cataloage::Culoare;

namespace {

// The values are page indexes in the stacks built by cardTabel: the loading page is added first
// (0) and the list second (1). Changing the order there or here shows the wrong page.
enum class PaginaTabel { Incarcare, Continut };

// The background of the snack bars. Verde leaves the switch by break and shares the last return,
// so a value outside the enum also gets a colour.
QColor culoareCataloage(CuloareCat c)
{
    switch (c) {
    case CuloareCat::Rosu:
        return QColor(0xF4, 0x43, 0x36);
    case CuloareCat::Portocaliu:
        return QColor(0xFF, 0x98, 0x00);
    case CuloareCat::Verde:
        break;
    }
    return QColor(0x2E, 0x7D, 0x32);
}

// Darker shades than culoareCataloage for red and orange, because here the colour is that of the
// text and not the background under it.
QColor culoareStare(CuloareCat c)
{
    switch (c) {
    case CuloareCat::Rosu:
        return {0xC6, 0x28, 0x28};
    case CuloareCat::Portocaliu:
        return {0xEF, 0x6C, 0x00};
    case CuloareCat::Verde:
        break;
    }
    return {0x2E, 0x7D, 0x32};
}

// The status line's icon, one shade lighter than its text.
QColor culoareIconStare(CuloareCat c)
{
    switch (c) {
    case CuloareCat::Rosu:
        return {0xD3, 0x2F, 0x2F};
    case CuloareCat::Portocaliu:
        return {0xF5, 0x7C, 0x00};
    case CuloareCat::Verde:
        break;
    }
    return {0x38, 0x8E, 0x3C};
}

// QColor::name() gives the #rrggbb form a style sheet accepts, for example color:#c62828; for
// Rosu.
QString stilTextStare(CuloareCat c)
{
    return u"color:%1;"_s.arg(culoareStare(c).name());
}

// The screen's titled card: a dark-blue heading above a card list, or a progress bar.
QFrame *cardTabel(QLabel **titlu, QStackedWidget **stack, kit::ListaCarduri **lista, const QString &nume,
                  QWidget *parent)
{
    // The heading, the stack and the list go back through the out parameters because _deseneaza
    // fills them later; the card owns them as their Qt ancestor. A QStackedWidget shows the first
    // page added to it, so the card starts on its loading page.
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardTabel"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *l = new QVBoxLayout(card);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    *titlu = kit::textSimplu(QString(), card,
                           u"background:#0D47A1;color:white;padding:6px 8px;"
                           u"border-top-left-radius:6px;border-top-right-radius:6px;"_s);
    kit::fontLaMarime(*titlu, 12, kit::Greutate::bold);
    l->addWidget(*titlu);
    *stack = new QStackedWidget(card);
    (*stack)->addWidget(kit::paginaIncarcare(*stack));
    *lista = new kit::ListaCarduri(*stack);
    (*lista)->setObjectName(nume);
    (*stack)->addWidget(*lista);
    l->addWidget(*stack, 1);
    return card;
}

QPushButton *butonCataloage(const QString &text, const QString &nume, const QString &fond, QWidget *parent, int inaltime)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(nume);
    b->setMinimumHeight(inaltime);
    b->setCursor(Qt::PointingHandCursor);
    // The right column is 270 wide and holds two buttons side by side: their labels need the
    // room the theme's padding and minimum width would take.
    b->setStyleSheet(u"QPushButton{padding:0 6px;min-width:0;}"_s);
    kit::butonInCuloare(b, QColor(fond));
    return b;
}

} // namespace

// Builds the widgets once, with empty texts where the content depends on the state; _deseneaza
// fills those in. Three columns stand side by side: 200 px for the classes, the pupils in the room
// left, and 270 px for the chosen class and its actions.
CataloageScreen::CataloageScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"cataloageScreen"_s);
    auto *root = kit::coloanaCuBara(this, new VeridanAppBar(u"Print Lumora"_s, this));

    auto *corp = new QWidget(this);
    // The grid has a single cell that holds both the columns and the busy layer, which is how one
    // can lie over the other at the same size.
    auto *grid = new QGridLayout(corp);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *coloane = new QWidget(corp);
    auto *cl = new QHBoxLayout(coloane);
    cl->setAlignment(Qt::AlignTop);

    auto *stanga = new QWidget(coloane);
    stanga->setFixedWidth(200);
    auto *sl = new QVBoxLayout(stanga);
    sl->setContentsMargins(0, 0, 0, 0);
    auto *simultan = new QPushButton(kit::pictograma(u"merge_type"_s, AppTheme::primary, 18),
                                     u"Cataloage simultane\ngrupe de studiu"_s, stanga);
    simultan->setObjectName(u"simultane"_s);
    kit::fontLaMarime(simultan, 11.5);
    kit::varianta(simultan, kit::Varianta::contur);
    connect(simultan, &QPushButton::clicked, this, &CataloageScreen::_deschideSimultan);
    sl->addWidget(simultan);
    sl->addWidget(cardTabel(&m_titluClase, &m_claseStack, &m_listaClase, u"listaClase"_s, stanga), 1);
    m_listaClase->setAccessibleName(u"Formațiuni"_s);
    // A row number is an index in m_stare.clase, since _deseneaza makes one card per class in the
    // same order. The range check covers a row that no longer has a class, and while busy the
    // choice can't change under a running generation or download.
    connect(m_listaClase, &kit::ListaCarduri::deschide, this, [this](int rand) {
        if (!m_stare.busy && rand >= 0 && rand < m_stare.clase.size())
            kit::ruleazaFundal(_selectClasa(m_stare.clase.at(rand).toObject()));
    });
    cl->addWidget(stanga);

    auto *mijloc = cardTabel(&m_titluElevi, &m_eleviStack, &m_listaElevi, u"listaElevi"_s, coloane);
    m_listaElevi->setAccessibleName(u"Elevi formațiune"_s);
    cl->addWidget(mijloc, 1);

    auto *dreapta = new QWidget(coloane);
    dreapta->setFixedWidth(270);
    auto *dl = new QVBoxLayout(dreapta);
    dl->setContentsMargins(0, 0, 0, 0);
    m_cardClasa = new QFrame(dreapta);
    m_cardClasa->setObjectName(u"cardClasa"_s);
    kit::suprafata(m_cardClasa, kit::Suprafata::cardPrimar);
    auto *ccl = new QVBoxLayout(m_cardClasa);
    m_numeClasa = kit::textSimplu(QString(), m_cardClasa);
    kit::fontLaMarime(m_numeClasa, 14, kit::Greutate::bold);
    m_numeClasa->setObjectName(u"numeClasa"_s);
    ccl->addWidget(m_numeClasa);
    m_liniaElevi = kit::textSimplu(QString(), m_cardClasa, u"color:#616161;"_s);
    m_liniaElevi->setObjectName(u"liniaElevi"_s);
    ccl->addWidget(m_liniaElevi);
    m_stareText = kit::textSimplu(QString(), m_cardClasa);
    m_stareText->setObjectName(u"stareText"_s);
    QWidget *randStare = kit::cuPictograma(u"check_circle"_s, culoareIconStare(CuloareCat::Verde), 18, m_stareText);
    // Found by the object name that cuPictograma gives its icon label. The two must stay in step,
    // as _deseneaza uses m_stareIcon without a null check.
    m_stareIcon = randStare->findChild<QLabel *>(u"pictograma"_s);
    m_stareInel = new kit::InelProgres(14, QColor(0x75, 0x75, 0x75), randStare);
    // The ring goes in front of the icon in the same row; during a check _deseneaza shows the ring
    // and hides the icon, and with a status line the reverse.
    static_cast<QHBoxLayout *>(randStare->layout())->insertWidget(0, m_stareInel);
    ccl->addWidget(randStare);
    m_stareData = kit::textSimplu(QString(), m_cardClasa, u"color:#757575;margin-left:18px;"_s);
    m_stareData->setObjectName(u"stareData"_s);
    ccl->addWidget(m_stareData);
    dl->addWidget(m_cardClasa);
    m_genereaza = butonCataloage(QString(), u"genereaza"_s, u"#2E7D32"_s, dreapta, 52);
    connect(m_genereaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_genereazaTot()); });
    dl->addWidget(m_genereaza);
    auto *viz = new QHBoxLayout;
    // With 6 px between them the two view buttons share 270 - 6 = 264 px, about 132 px each.
    viz->setSpacing(6);
    m_vizA4 = butonCataloage(u"Vizualizare A4"_s, u"vizA4"_s, u"#1565C0"_s, dreapta, 48);
    m_vizA4->setIcon(kit::pictograma(u"visibility"_s, Qt::white, 18));
    // An absent format stands for A4 throughout the screen, and a3bis is the value used for A3.
    connect(m_vizA4, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_vizualizeazaPdf(std::nullopt)); });
    viz->addWidget(m_vizA4);
    m_vizA3 = butonCataloage(u"Vizualizare A3"_s, u"vizA3"_s, u"#3949AB"_s, dreapta, 48);
    m_vizA3->setIcon(kit::pictograma(u"visibility"_s, Qt::white, 18));
    connect(m_vizA3, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_vizualizeazaPdf(u"a3bis"_s)); });
    viz->addWidget(m_vizA3);
    dl->addLayout(viz);
    dl->addStretch();
    QPushButton *iesire = butonCataloage(u"Ieșire"_s, u"iesireCataloage"_s, u"#B71C1C"_s, dreapta, 44);
    iesire->setIcon(kit::pictograma(u"arrow_back"_s, Qt::white, 18));
    kit::laIesire(iesire);
    dl->addWidget(iesire);
    cl->addWidget(dreapta);
    grid->addWidget(coloane, 0, 0);

    // The busy layer covers the body (not the bar) and takes its clicks.
    m_overlay = new QFrame(corp);
    m_overlay->setObjectName(u"overlayBusy"_s);
    kit::suprafata(m_overlay, kit::Suprafata::voal);
    auto *ol = new QVBoxLayout(m_overlay);
    auto *cardBusy = new QFrame(m_overlay);
    cardBusy->setObjectName(u"cardBusy"_s);
    kit::suprafata(cardBusy, kit::Suprafata::card);
    cardBusy->setFixedWidth(360);
    auto *bl = new QVBoxLayout(cardBusy);
    bl->addWidget(new kit::InelProgres(36, QColor(0x15, 0x65, 0xC0), cardBusy), 0, Qt::AlignCenter);
    m_busyText = kit::textSimplu(QString(), cardBusy);
    kit::fontLaMarime(m_busyText, 14);
    m_busyText->setObjectName(u"busyText"_s);
    m_busyText->setAlignment(Qt::AlignCenter);
    bl->addWidget(m_busyText);
    QLabel *poate = kit::textSimplu(u"Poate dura câteva secunde."_s, cardBusy, u"color:#757575;"_s);
    poate->setAlignment(Qt::AlignCenter);
    bl->addWidget(poate);
    ol->addWidget(cardBusy, 0, Qt::AlignCenter);
    grid->addWidget(m_overlay, 0, 0);
    root->addWidget(corp, 1);

    // The selected year appears in the pupils line and in the hint of an empty class list, so a
    // change of year redraws the screen.
    anScolarProvider().watch(this, [this](const AnScolarState &) { _deseneaza(); });
    // Has to come after the widgets are built, because _deseneaza dereferences them.
    _deseneaza();
    // The load starts from the event loop, after the constructor has returned, so the creator can
    // connect to claseIncarcate first. With this as the context, the call is dropped if the screen
    // is destroyed before then.
    QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(_loadClase()); });
}

CataloageScreen::~CataloageScreen() = default;

// Read from the provider at each call, so a request carries the year selected at the moment it is
// made.
int CataloageScreen::_idAn() const
{
    return anScolarProvider().state().idSelectat;
}

// Empty while no class is chosen, which lets _deseneaza call it without a check.
QString CataloageScreen::_numeClasa() const
{
    return m_stare.selectata ? json::text(*m_stare.selectata, u"denumire_clasa") : QString();
}

// Shows the text for 3000 ms and also sends it through the signal mesaj, so a listener learns of
// it without looking at the widget.
void CataloageScreen::_snack(const QString &text, CuloareCat culoare)
{
    kit::snack(this, text, culoareCataloage(culoare), 3000);
    Q_EMIT mesaj(text);
}

void CataloageScreen::_deschideSimultan()
{
    routerProvider().pushPage([](QWidget *parent) { return new SimultanCataloageScreen(parent); });
}

// Loads the classes of the selected year. The old list is replaced only after the reply has
// arrived, so a failure keeps it; in both cases the loading flag goes down and claseIncarcate is
// sent.
QCoro::Task<> CataloageScreen::_loadClase()
{
    // The screen can be deleted while the request is waiting. The QPointer then reads null, and it
    // is checked after the wait before a member is touched.
    QPointer<CataloageScreen> self(this);
    m_stare.loadingClase = true;
    _deseneaza();
    try {
        const QJsonArray clase = co_await ApiService::instance().getClase(_idAn());
        if (!self)
            co_return;
        // Each entry is stored as an object; one that isn't becomes an empty object, so the row
        // count still matches the reply.
        m_stare.clase = {};
        for (const QJsonValue &v : clase)
            m_stare.clase.append(v.toObject());
    } catch (const std::exception &e) {
        qWarning().noquote() << u"[Cataloage] EROARE _loadClase: "_s + mesajEroare(e);
        if (self)
            _snack(u"Eroare încărcare clase: "_s + mesajEroare(e), CuloareCat::Rosu);
    }
    if (!self)
        co_return;
    m_stare.loadingClase = false;
    _deseneaza();
    Q_EMIT claseIncarcate();
}

// Makes clasa the chosen class and loads its pupils. The object is taken by value because the
// coroutine runs on after the caller's temporary is gone.
QCoro::Task<> CataloageScreen::_selectClasa(QJsonObject clasa)
{
    QPointer<CataloageScreen> self(this);
    // Each choice takes the next number. If class A gets 1 and class B is clicked before A's
    // reply, the counter is 2; A's run then sees 1 != 2 and leaves without touching B's data.
    const quint64 cerere = ++m_cerereClasa;
    m_stare.selectata = clasa;
    m_stare.loadingElevi = true;
    // The previous class's pupils and PDF state go at once, so they are never drawn under the new
    // name. The checking flag goes down here too, because an outdated check returns before it
    // would lower it.
    m_stare.elevi = {};
    m_stare.pdf = {};
    m_stare.checking = false;
    _deseneaza();
    bool ok = false;
    try {
        bool parsat = false;
        int id = json::text(clasa, u"id_clasa_siiir").toInt(&parsat);
        // An id that doesn't read as an integer is sent as 0.
        const QJsonArray elevi = co_await ApiService::instance().getCatalogElevi(parsat ? id : 0, _idAn());
        if (!self || cerere != m_cerereClasa)
            co_return;
        // Only the newest choice gets here, and it emptied the list when it began, so two quick
        // clicks can't add the pupils twice.
        for (const QJsonValue &v : elevi)
            m_stare.elevi.append(v.toObject());
        ok = true;
    } catch (const std::exception &e) {
        qWarning().noquote() << u"[Cataloage] EROARE _selectClasa: "_s + mesajEroare(e);
        if (self && cerere == m_cerereClasa)
            _snack(u"Eroare încărcare elevi: "_s + mesajEroare(e), CuloareCat::Rosu);
    }
    // The same test once more for the path through the catch, which doesn't return by itself.
    if (!self || cerere != m_cerereClasa)
        co_return;
    m_stare.loadingElevi = false;
    _deseneaza();
    Q_EMIT eleviIncarcati();
    // The PDF is checked only when the pupils arrived. The check runs on its own, so
    // eleviIncarcati comes before its answer, which stareCitita announces.
    if (ok)
        kit::ruleazaFundal(_checkPdfStatus());
}

// Asks what is known of the chosen class's PDF and redraws. Without a class or a session it
// returns at once, and stareCitita isn't sent.
QCoro::Task<> CataloageScreen::_checkPdfStatus()
{
    const AuthState &auth = authProvider().state();
    if (!m_stare.selectata || !auth.session)
        co_return;
    QPointer<CataloageScreen> self(this);
    // The current number is read and not raised: the check belongs to the present choice, and only
    // a new choice makes it outdated.
    const quint64 cerere = m_cerereClasa;
    const int idJudet = auth.session->idJudet;
    const int idUnitate = auth.session->idUnitate;
    m_stare.checking = true;
    _deseneaza();
    // Stays at its default when the request fails, so a failed check replaces what was known
    // before with the same blank state that _selectClasa sets.
    cataloage::StarePdf stare;
    try {
        const QJsonObject r = co_await ApiService::instance().checkCatalogPdf(
            _idAn(), json::text(*m_stare.selectata, u"id_clasa_siiir"), idJudet, idUnitate);
        stare = cataloage::citesteStare(r);
    } catch (const std::exception &e) {
        qWarning().noquote() << u"[Cataloage] EROARE _checkPdfStatus: "_s + mesajEroare(e);
    }
    // A reply for a class picked earlier belongs to that class.
    if (!self || cerere != m_cerereClasa)
        co_return;
    m_stare.pdf = stare;
    m_stare.checking = false;
    _deseneaza();
    Q_EMIT stareCitita();
}

// Requests one format and tells whether a PDF came back: false for a failure, an empty reply, or a
// missing session or class. The bytes are only tested, not kept; viewing downloads the file by its
// address. No member is used after the wait, so there is no QPointer here.
QCoro::Task<bool> CataloageScreen::_doGenereaza(std::optional<QString> format)
{
    const AuthState &auth = authProvider().state();
    if (!auth.session || !m_stare.selectata)
        co_return false;
    try {
        const QByteArray bytes = co_await ApiService::instance().getCatalogPdfBytes(
            format, _idAn(), json::text(*m_stare.selectata, u"id_clasa_siiir"), auth.session->idJudet,
            auth.session->idUnitate);
        co_return !bytes.isEmpty();
    } catch (const std::exception &e) {
        qWarning().noquote() << u"[Cataloage] EROARE _doGenereaza("_s + format.value_or(u"a4"_s) + u"): "_s
                + mesajEroare(e);
    }
    co_return false;
}

// Generates A4 and then A3, one after the other, with the busy layer up throughout. A3 is
// requested even when A4 failed, and mesajGenerare turns the pair of results into one message.
QCoro::Task<cataloage::Mesaj> CataloageScreen::_genereazaFormate()
{
    QPointer<CataloageScreen> self(this);
    m_stare.busy = true;
    m_stare.busyMessage = u"Se generează catalogul "_s + _numeClasa() + u" (A4)..."_s;
    _deseneaza();
    const bool a4 = co_await _doGenereaza(std::nullopt);
    // The empty message is only a filler for a screen that is gone; _genereazaTot checks its own
    // pointer before using the result.
    if (!self)
        co_return {};
    m_stare.busyMessage = u"Se generează varianta A3..."_s;
    _deseneaza();
    const bool a3 = co_await _doGenereaza(u"a3bis"_s);
    if (!self)
        co_return {};
    // _doGenereaza turns request failures into false, so a failed format still reaches this point
    // and the layer comes down.
    m_stare.busy = false;
    m_stare.busyMessage.clear();
    _deseneaza();
    co_return cataloage::mesajGenerare(a4, a3);
}

// Asks whether to generate again and returns the dialog's result code; _genereazaTot goes on only
// for QDialog::Accepted.
QCoro::Task<int> CataloageScreen::_showRegenerateDialog()
{
    auto *d = new kit::DialogSimplu(u"dialogRegenerare"_s, u"Catalogul este la zi"_s, this, 440);
    auto *icon = new QLabel(d);
    // QColor built from one number ignores the alpha byte, so six hex digits give an opaque
    // colour.
    icon->setPixmap(kit::pixmapPictograma(u"info"_s, QColor(0xFF9800), 40));
    d->continut()->addWidget(icon, 0, Qt::AlignCenter);
    QLabel *text = kit::textSimplu(u"Nu s-au detectat modificări față de ultima generare.\n\nPoți vizualiza catalogul existent "
                                 u"cu butonul \"Vizualizare Catalog\".\n\nSigur vrei să regenerezi?"_s,
                                 d);
    text->setObjectName(u"textRegenerare"_s);
    text->setAlignment(Qt::AlignCenter);
    d->continut()->addWidget(text);
    // The date may be missing or empty, and the line is left out in both cases.
    if (m_stare.pdf.data && !m_stare.pdf.data->isEmpty()) {
        QLabel *ultima = kit::textSimplu(u"Ultima generare: "_s + cataloage::formatData(*m_stare.pdf.data), d,
                                       u"color:#9E9E9E;font-size:8pt;"_s);
        ultima->setObjectName(u"ultimaGenerare"_s);
        ultima->setAlignment(Qt::AlignCenter);
        d->continut()->addWidget(ultima);
    }
    d->buton(u"Anulează"_s, u"anuleaza"_s, QDialog::Rejected);
    QPushButton *da = d->buton(u"Regenerează"_s, u"regenereaza"_s, QDialog::Accepted, true);
    kit::butonInCuloare(da, QColor(0xFF9800));
    co_return co_await kit::raspunsDialog(d);
}

// The run of the generate button: the checks, the question when cereConfirmare asks for it, both
// formats, then the result message. A missing class or session is told to the user, while a run
// already in progress ends the call silently.
QCoro::Task<> CataloageScreen::_genereazaTot()
{
    if (!m_stare.selectata) {
        _snack(u"Selectează o formațiune!"_s, CuloareCat::Portocaliu);
        co_return;
    }
    if (!authProvider().state().session) {
        _snack(u"Sesiune expirată. Reconectați-vă."_s, CuloareCat::Rosu);
        co_return;
    }
    if (m_stare.busy)
        co_return;
    QPointer<CataloageScreen> self(this);
    // Decided from the state last read by _checkPdfStatus, with no new request.
    if (cataloage::cereConfirmare(m_stare.pdf)) {
        const int raspuns = co_await _showRegenerateDialog();
        if (!self || raspuns != QDialog::Accepted)
            co_return;
    }
    const cataloage::Mesaj m = co_await _genereazaFormate();
    if (!self)
        co_return;
    _snack(m.text, m.culoare);
    // Reads the state again, since the address and the date come only from that check. It isn't
    // awaited: generat is sent when the generation is over, possibly before the new state is in.
    kit::ruleazaFundal(_checkPdfStatus());
    Q_EMIT generat();
}

// Downloads the PDF at the address from the last check and opens it; nothing is generated here.
// Without an address the user is told to generate first.
QCoro::Task<> CataloageScreen::_vizualizeazaPdf(std::optional<QString> format)
{
    if (!m_stare.pdf.url || m_stare.pdf.url->isEmpty()) {
        _snack(u"Generează întâi catalogul."_s, CuloareCat::Portocaliu);
        co_return;
    }
    // Only the presence of a format counts, not its text. The A3 address is derived from the
    // stored one by urlA3.
    const bool a3 = format.has_value();
    const QString adresa = a3 ? cataloage::urlA3(*m_stare.pdf.url) : *m_stare.pdf.url;
    QPointer<CataloageScreen> self(this);
    m_stare.busy = true;
    m_stare.busyMessage = u"Se descarcă catalogul "_s + (a3 ? u"A3"_s : u"A4"_s) + u"..."_s;
    _deseneaza();
    try {
        const QString cale = co_await descarcare_pdf::descarcaPdf(adresa, cataloage::numeFisierCatalog(_numeClasa(), a3));
        const QString nedeschis = u"Nu s-a putut deschide fișierul PDF."_s;
        // The failure text and its colour are handed to deschideSiAnunta, so _snack isn't called;
        // the signal it would have sent is sent here instead.
        if (self
            && !kit::deschideSiAnunta(this, cale,
                                      {.nedeschis = nedeschis,
                                       .fondNedeschis = culoareCataloage(CuloareCat::Portocaliu),
                                       .cand = kit::AnuntFisier::Cand::Niciodata}))
            Q_EMIT mesaj(nedeschis);
    } catch (const descarcare_pdf::DescarcareRefuzata &e) {
        // A refusal over the address shows its own message. For other reasons the text depends on
        // the format: for A3 the user is told that the variant doesn't exist yet and to generate
        // it, for A4 that the download failed.
        if (self)
            _snack(e.motiv() == descarcare_pdf::DescarcareRefuzata::Motiv::Adresa
                       ? u"Eroare deschidere PDF: "_s + e.message()
                       : (a3 ? u"Varianta A3 nu există încă. Apasă „Generează Catalog\"."_s
                             : u"Nu s-a putut descărca PDF-ul de pe server."_s),
                   CuloareCat::Rosu);
    } catch (const std::exception &e) {
        if (self)
            _snack(u"Eroare deschidere PDF: "_s + mesajEroare(e), CuloareCat::Rosu);
    }
    if (!self)
        co_return;
    // Reached after a success and after the failures handled above, so the busy layer doesn't stay
    // up. For the same reason vizualizat means the attempt is over, not that the file opened.
    m_stare.busy = false;
    m_stare.busyMessage.clear();
    _deseneaza();
    Q_EMIT vizualizat();
}

// Brings the widgets in line with m_stare and the selected year. It has to be called after each
// change of the state, and before a wait whose progress should be visible. It changes nothing in
// m_stare, so an extra call does no harm to the data.
void CataloageScreen::_deseneaza()
{
    const AnScolarState &an = anScolarProvider().state();
    m_overlay->setVisible(m_stare.busy);
    // The layer shares its grid cell with the columns, so it is put on top of them to cover them
    // and take their clicks.
    m_overlay->raise();
    m_busyText->setText(m_stare.busyMessage.isEmpty() ? u"Se generează catalogul..."_s : m_stare.busyMessage);

    m_titluClase->setText(u"Formațiune ("_s + QString::number(m_stare.clase.size()) + u")"_s);
    m_claseStack->setCurrentIndex(int(m_stare.loadingClase ? PaginaTabel::Incarcare : PaginaTabel::Continut));
    const QJsonValue idSelectat = m_stare.selectata ? m_stare.selectata->value(u"id_clasa_siiir") : QJsonValue();
    QList<kit::RandCard> clase;
    clase.reserve(m_stare.clase.size());
    int randSelectat = -1;
    for (const QJsonValue &v : m_stare.clase) {
        const QJsonObject c = v.toObject();
        kit::RandCard r;
        r.id = c.value(u"id_clasa_siiir").toVariant();
        r.titlu = json::text(c, u"denumire_clasa");
        r.marimeTitlu = 12;
        // Matched by id and not by row. QJsonValue compares the type too, so the text "12" and the
        // number 12 differ. The test for a chosen class matters: without one, idSelectat is a JSON
        // null and would equal the id of a class that has null there.
        if (m_stare.selectata && c.value(u"id_clasa_siiir") == idSelectat) {
            r.fond = QColor(0xFFDCE8F5);   // the chosen class stays marked when the focus leaves
            // Taken before the append, so the size is the index this card is about to get: with 3
            // cards already in the list, it is row 3.
            randSelectat = static_cast<int>(clase.size());
        }
        clase.append(std::move(r));
    }
    m_listaClase->setRanduri(std::move(clase));
    m_listaClase->arataRanduri(u"Nicio clasă găsită\npentru an="_s + QString::number(an.idSelectat));
    // With no chosen class randSelectat stays -1 and the list's current row is left alone.
    if (randSelectat >= 0 && m_listaClase->randCurent() != randSelectat)
        m_listaClase->setRandCurent(randSelectat);

    m_titluElevi->setText(u"Elevi formațiune"_s + (m_stare.selectata ? u" – "_s + _numeClasa() : QString()));
    m_eleviStack->setCurrentIndex(int(m_stare.loadingElevi ? PaginaTabel::Incarcare : PaginaTabel::Continut));
    QList<kit::RandCard> elevi;
    elevi.reserve(m_stare.elevi.size());
    for (qsizetype i = 0; i < m_stare.elevi.size(); ++i) {
        kit::RandCard r = admin_ui::randPozitie(static_cast<int>(i));
        r.titlu = json::text(m_stare.elevi.at(i).toObject(), u"nume_prenume");
        // Alternating backgrounds: row 0 is white, row 1 light grey, row 2 white again.
        r.fond = i % 2 == 1 ? QColor(0xFFFAFAFA) : QColor(Qt::white);
        elevi.append(std::move(r));
    }
    m_listaElevi->setRanduri(std::move(elevi));
    // The hint about no pupils is passed only when a class is chosen and its load is over; before
    // that an empty list is no finding.
    m_listaElevi->arataRanduri(m_stare.selectata && !m_stare.loadingElevi ? u"Niciun elev găsit."_s : QString());

    m_cardClasa->setVisible(m_stare.selectata.has_value());
    m_numeClasa->setText(_numeClasa());
    m_liniaElevi->setText(QString::number(m_stare.elevi.size()) + u" elevi  •  An: "_s + an.labelSelectat());
    const std::optional<cataloage::LiniaStare> linia = cataloage::liniaStare(m_stare.pdf);
    // A running check takes precedence over the last known state, so after a generation the old
    // status line gives way until the answer is in.
    if (m_stare.checking) {
        m_stareText->setText(u"Verificare catalog..."_s);
        m_stareIcon->hide();
        m_stareInel->show();
        kit::ton(m_stareText, kit::Ton::secundar);
        m_stareText->setStyleSheet(u"font-size:9pt;"_s);
        m_stareText->show();
    } else if (linia) {
        m_stareText->setText(linia->text);
        m_stareIcon->setPixmap(kit::pixmapPictograma(linia->pictograma, culoareIconStare(linia->culoare), 18));
        m_stareIcon->show();
        m_stareInel->hide();
        // setStyleSheet replaces the whole sheet, so the 9pt size set during a check is gone
        // before the new size is applied.
        m_stareText->setStyleSheet(stilTextStare(linia->culoare));
        kit::fontLaMarime(m_stareText, 11, kit::Greutate::semiBold);
        m_stareText->show();
    } else {
        m_stareText->hide();
    }
    // Also guards the dereference of the date below, which is read only when areData holds.
    const bool areData = !m_stare.checking && m_stare.pdf.exista.value_or(false) && m_stare.pdf.data
        && !m_stare.pdf.data->isEmpty();
    m_stareData->setVisible(areData);
    if (areData)
        m_stareData->setText(u"Generat: "_s + cataloage::formatData(*m_stare.pdf.data));

    // An unknown answer counts as no update needed, which gives the green button with the generate
    // text instead of the orange one with the update text.
    const bool actualizare = m_stare.pdf.necesitaActualizare.value_or(false);
    m_genereaza->setEnabled(m_stare.selectata.has_value() && !m_stare.busy);
    m_genereaza->setText(m_stare.busy ? u"Se generează..."_s
                                      : (actualizare ? u"Actualizează Catalogul (A4 + A3)"_s
                                                     : u"Generează Catalogul (A4 + A3)"_s));
    kit::cercRotitor(m_genereaza, m_stare.busy, Qt::white, 18);
    // The button's own icon is set only when nothing runs; while busy its look is left to
    // cercRotitor.
    if (!m_stare.busy)
        m_genereaza->setIcon(kit::pictograma(actualizare ? u"refresh"_s : u"picture_as_pdf"_s, Qt::white, 20));
    kit::butonInCuloare(m_genereaza, actualizare ? QColor(0xFF9800) : QColor(0x2E7D32));
    // Bold 13 px, the size of every button's label: at 13 pt "Actualizează Catalogul (A4 + A3)"
    // no longer fits the 270-wide column.
    m_genereaza->setStyleSheet(u"QPushButton{font-size:13px;font-weight:bold;padding:0 6px;min-width:0;}"_s);
    // Looks only at whether the PDF exists, not at its address. _vizualizeazaPdf tests the address
    // itself, so a click without one ends in a message.
    const bool poateVedea = m_stare.selectata.has_value() && m_stare.pdf.exista.value_or(false) && !m_stare.busy;
    m_vizA4->setEnabled(poateVedea);
    m_vizA3->setEnabled(poateVedea);
}
