/*
 * Runs a two-step wizard that fills a Word template with a contract's values and uploads the
 * result as a draft document. The constructor starts loading the templates and then the clients;
 * choosing a template downloads it, reads its placeholders on a worker and opens step 2 once the
 * clients have been read or have failed. State lives in the members, and _construieste redraws the
 * whole page from them after a change of step or of the busy flag. The coroutines check after each
 * wait that the screen still exists before they touch it.
 */
#include "screens/contracte/genereaza_document_screen.h"

#include "foundation/api_errors.h"
#include "core/ceas.h"
#include "core/contracte/auth_service.h"
#include "core/contracte/contracte_service.h"
#include "core/documente_word/generare_document_logic.h"
#include "core/router.h"
#include "platform/system/background_task.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/contracte/etichete_contracte.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using contracte::TemplatePersonal;

namespace {

QLabel *textGen(const QString &text, const QString &stil, QWidget *parent)
{
    QLabel *l = contracte_ui::eticheta(text, stil, parent);
    l->setWordWrap(true);
    return l;
}

// What one worker pass reads from a template: the placeholder names, and the text fragments around
// them.
struct TemplateCititGen
{
    QStringList nume;
    QList<ContextPlaceholder> contexte;
};

} // namespace

// The page is built once in its loading state, and the coroutine started last rebuilds it when the
// templates arrive. m_cheie remembers this page's router key for the pop in _genereaza; when the
// top page is not a direct one it is not set here.
GenereazaDocumentScreen::GenereazaDocumentScreen(Contract contract, QWidget *parent)
    : QWidget(parent), m_contract(std::move(contract))
{
    setObjectName(u"genereazaDocumentScreen"_s);
    m_lucrator = new platform::BackgroundWorker(this);
    // Built by the router right after its page was pushed: the top page is this one.
    if (const QList<RouterPage> &stiva = routerProvider().stack(); !stiva.isEmpty() && stiva.last().direct)
        m_cheie = stiva.last().key;
    auto *root = kit::coloanaCuBara(this, kit::baraEcran(u"Generează document din template"_s, this, contracte_ui::kIndigo).bara);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *corp = new QWidget(scroll);
    m_corp = new QVBoxLayout(corp);
    m_corp->setContentsMargins(16, 16, 16, 16);
    scroll->setWidget(corp);
    root->addWidget(scroll, 1);
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaTemplateContract"_s);
    m_lista->setAccessibleName(u"Alege template"_s);
    m_lista->setInaltimeDupaRanduri(true);
    m_lista->hide();
    // A click or Enter chooses the template.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        // The row number indexes m_templateuri directly, which works because _step1AlegeTemplate
        // adds the cards in that same order. The busy test matters because the list stays on the
        // page while a template is being downloaded.
        if (!m_ocupat && rand >= 0 && rand < m_templateuri.size())
            kit::ruleazaFundal(_selecteazaTemplate(m_templateuri.at(rand)));
    });
    _construieste();
    // The values typed over the ones filled from the contract, not yet generated.
    new kit::GardaModificari(this, [this] { return m_pas == 2 && m_texte != m_completate; });
    kit::ruleazaFundal(_incarca());
}

QCoro::Task<> GenereazaDocumentScreen::_incarca()
{
    // The screen can be closed while a request is pending; the QPointer then turns null and the
    // coroutine leaves without touching members.
    QPointer<GenereazaDocumentScreen> self(this);
    bool citite = false;
    try {
        QList<TemplatePersonal> toate = co_await contracte::TemplateUriService::list();
        if (!self)
            co_return;
        // The contract templates stay in the reply's own list: copying each one out cost
        // thousands of fresh records beside the cards.
        toate.removeIf([](const TemplatePersonal &t) { return t.tip != u"contract"; });
        m_templateuri = std::move(toate);
        citite = true;
    } catch (const std::exception &e) {
        if (self)
            kit::snack(this, u"Eroare: "_s + mesajEroare(e));
    }
    if (!self)
        co_return;
    // Cleared after a failure too, so the loading page gives way to step 1, which then shows its
    // box for an empty list. The clients are not requested in that case, since there is no
    // template to fill.
    m_loading = false;
    _construieste();
    // Only step 2 reads the clients (a school's thousands): step 1 does not wait for them.
    if (citite)
        co_await _citesteClienti();
}

QCoro::Task<> GenereazaDocumentScreen::_citesteClienti()
{
    QPointer<GenereazaDocumentScreen> self(this);
    try {
        const contracte::Lista<Client> clienti = co_await contracte::ContracteService::getClienti();
        if (!self)
            co_return;
        for (const Client &c : clienti.items) {
            // The first client with the matching id is kept. The two tests are independent, so one
            // client can be both the contract's client and the inspected person.
            if (!m_client && c.id == m_contract.clientId)
                m_client = c;
            if (!m_inspectat && m_contract.cadruInspectatId && c.id == *m_contract.cadruInspectatId)
                m_inspectat = c;
        }
    } catch (const std::exception &e) {
        if (self)
            kit::snack(this, u"Eroare: "_s + mesajEroare(e));
    }
    if (!self)
        co_return;
    // Set even when the read failed: a waiting template then goes on to step 2 with whatever was
    // found, instead of staying busy for good.
    m_clientiCititi = true;
    // A template read meanwhile waited for them to fill its values.
    if (m_pas2Asteapta) {
        m_pas2Asteapta = false;
        _intraInPas2();
    }
}

bool GenereazaDocumentScreen::poateContinua() const
{
    // Only the chosen template's own bytes, and its values filled, let the wizard go on.
    return m_ales && m_bytes.has_value() && !m_pas2Asteapta;
}

// Has one entry per placeholder name, trimmed of outer spaces. A placeholder left empty is still
// present with an empty string, so " Ion " gives "Ion" and a blank field gives "".
QMap<QString, QString> GenereazaDocumentScreen::valori() const
{
    QMap<QString, QString> out;
    for (const QString &p : m_placeholdere)
        out.insert(p, m_texte.value(p).trimmed());
    return out;
}

// Moving between steps leaves m_texte alone: going back to step 1 and then forward again shows the
// values already typed. Step 2 is refused until a template is ready, while step 1 is open from
// anywhere.
void GenereazaDocumentScreen::mergiLaPas(int pas)
{
    if (pas == 2 && !poateContinua())
        return;
    m_pas = pas;
    _construieste();
}

void GenereazaDocumentScreen::_construieste()
{
    // The list outlives the page's rebuilds, so its row, scroll and focus stay where they were.
    const bool avea = m_lista->vedere()->hasFocus();
    m_lista->hide();
    // The list must leave the page before goleste empties it, because step 1 had placed it inside
    // a widget of that page.
    m_lista->setParent(this);
    kit::goleste(m_corp);
    // These maps and m_numar point to widgets of the page just emptied. Cleared here, they are
    // filled again only if step 2 is drawn, and _actualizeazaNumar copes with missing ones.
    m_campuri.clear();
    m_iconite.clear();
    m_numar = nullptr;
    if (m_loading) {
        m_corp->addWidget(kit::paginaIncarcare(this));
        return;
    }
    QWidget *gazda = m_corp->parentWidget();
    // Draws a step's numbered circle and title. With step 1 open, 1 is bold and 2 is grey; with
    // step 2 open, 1 becomes a tick and 2 turns bold.
    const auto antetPas = [&](int numar, const QString &titlu) {
        auto *h = new QHBoxLayout;
        const bool activ = numar == 1 || m_pas == 2;
        const bool complet = numar == 1 && m_pas == 2;
        auto *cerc = new QLabel(complet ? u"✓"_s : QString::number(numar), gazda);
        cerc->setFixedSize(26, 26);
        cerc->setAlignment(Qt::AlignCenter);
        kit::cerc(cerc, activ ? kit::Ton::primar : kit::Ton::secundar, 26);
        h->addWidget(cerc);
        auto *t = textGen(titlu, activ ? u"font-weight:bold;"_s : u"color:#9E9E9E;"_s, gazda);
        t->setObjectName(u"pas%1"_s.arg(numar));
        h->addWidget(t, 1);
        m_corp->addLayout(h);
    };
    const auto butoane = [&] {
        auto *h = new QHBoxLayout;
        h->setContentsMargins(34, 16, 0, 8);
        // While busy, a progress bar takes the place of the buttons, so neither step can be left
        // or started again from here. The range 0 to 0 makes the bar run without a percentage.
        if (m_ocupat) {
            auto *p = new QProgressBar(gazda);
            p->setObjectName(u"ocupatGenerare"_s);
            p->setRange(0, 0);
            p->setMaximumWidth(200);
            h->addWidget(p);
        } else if (m_pas == 1) {
            auto *c = new QPushButton(u"Continuă"_s, gazda);
            c->setObjectName(u"continua"_s);
            // A successful choice opens step 2 by itself, so this button is enabled after coming
            // back from there. After a failed download or read it stays disabled, because m_bytes
            // is empty.
            c->setEnabled(poateContinua());
            kit::butonInCuloare(c, QColor(0x3F51B5));
            connect(c, &QPushButton::clicked, this, [this] { mergiLaPas(2); });
            h->addWidget(c);
        } else {
            auto *g = new QPushButton(kit::pictograma(u"description"_s, Qt::white, 18), u"Generează și salvează"_s, gazda);
            g->setObjectName(u"genereazaSalveaza"_s);
            kit::butonInCuloare(g, QColor(0x3F51B5));
            connect(g, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_genereaza()); });
            h->addWidget(g);
            auto *inapoi = new QPushButton(u"Înapoi"_s, gazda);
            inapoi->setObjectName(u"inapoiPas"_s);
            inapoi->setFlat(true);
            connect(inapoi, &QPushButton::clicked, this, [this] { mergiLaPas(1); });
            h->addWidget(inapoi);
        }
        h->addStretch(1);
        m_corp->addLayout(h);
    };
    // Both headers are drawn whichever step is open; the body and the buttons go under the current
    // one only.
    antetPas(1, u"Alege template"_s);
    if (m_pas == 1) {
        m_corp->addWidget(_step1AlegeTemplate(gazda));
        butoane();
    }
    antetPas(2, u"Completează placeholderele"_s);
    if (m_pas == 2) {
        m_corp->addWidget(_step2Placeholdere(gazda));
        butoane();
    }
    m_corp->addStretch(1);
    // Focus goes back only if the list had it before the rebuild and step 1 has shown it again.
    // isHidden looks at the list's own flag, so it also works while the window is not yet on
    // screen.
    if (avea && !m_lista->isHidden())
        m_lista->vedere()->setFocus();
}

// Returns step 1's body: a warning when there are no contract templates, otherwise the shared list
// filled with fresh cards. Adding m_lista to this layout makes it a child of the page, which is
// why _construieste takes it out first.
QWidget *GenereazaDocumentScreen::_step1AlegeTemplate(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(34, 4, 0, 0);
    if (m_templateuri.isEmpty()) {
        auto *box = new QFrame(w);
        box->setObjectName(u"faraTemplateContract"_s);
        kit::suprafata(box, kit::Suprafata::avertisment);
        auto *bl = new QHBoxLayout(box);
        bl->addWidget(contracte_ui::iconita(u"info"_s, contracte_ui::kPortocaliu, 22, box), 0, Qt::AlignTop);
        bl->addWidget(textGen(u"Nu ai template-uri de tip „contract\" în bibliotecă. Mergi la „Biblioteca mea\" și "
                              "încarcă unul .docx cu placeholdere {{...}}."_s,
                              QString(), box),
                      1);
        l->addWidget(box);
        return w;
    }
    QList<kit::RandCard> randuri;
    randuri.reserve(m_templateuri.size());
    for (const TemplatePersonal &t : std::as_const(m_templateuri)) {
        // Compared by id, since m_ales is a copy and not a pointer into m_templateuri.
        const bool ales = m_ales && m_ales->id == t.id;
        const bool partajat = t.estePartajat();
        // Filled in place: a card moved into the list costs as much as one built.
        kit::RandCard &r = randuri.emplaceBack();
        r.id = t.id;
        r.icon = partajat ? u"school"_s : u"description"_s;
        r.culoareIcon = partajat ? QColor(0xFF, 0xA0, 0x00) : QColor(0x30, 0x3F, 0x9F);
        r.fondIcon = partajat ? QColor(0xFF, 0xEC, 0xB3) : QColor(0xC5, 0xCA, 0xE9);
        r.titlu = t.denumire;
        // A shared template names its source, or "altă școală" when none is given. An own template
        // shows its description, and a missing or empty one falls back to "Template propriu".
        r.subtitlu = partajat ? u"Partajat de "_s + t.sursaDenumire.value_or(u"altă școală"_s)
                              : (t.descriere && !t.descriere->isEmpty() ? *t.descriere : u"Template propriu"_s);
        if (ales) {
            r.fond = QColor(0xE8, 0xEA, 0xF6);
            r.ridicat = true;
            r.actiuni = {{u"ales"_s, u"check_circle"_s, u"Ales"_s, contracte_ui::kIndigo, true}};
        }
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    l->addWidget(m_lista);
    m_lista->show();
    return w;
}

// Returns step 2's body: a note that the template can be generated directly when it has no
// placeholders, otherwise a counter and one field per name.
QWidget *GenereazaDocumentScreen::_step2Placeholdere(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(34, 4, 0, 0);
    if (m_placeholdere.isEmpty()) {
        auto *box = new QFrame(w);
        box->setObjectName(u"faraPlaceholdere"_s);
        kit::suprafata(box, kit::Suprafata::succes);
        auto *bl = new QHBoxLayout(box);
        bl->addWidget(contracte_ui::iconita(u"check_circle"_s, contracte_ui::kVerde, 22, box));
        bl->addWidget(textGen(u"Template-ul nu conține placeholdere — îl poți genera direct."_s, QString(), box), 1);
        l->addWidget(box);
        return w;
    }
    auto *box = new QFrame(w);
    box->setObjectName(u"numarPlaceholdere"_s);
    kit::suprafata(box, kit::Suprafata::info);
    auto *bl = new QHBoxLayout(box);
    bl->addWidget(contracte_ui::iconita(u"auto_awesome"_s, QColor(0x19, 0x76, 0xD2), 20, box));
    m_numar = textGen(QString(), u"font-size:10pt;"_s, box);
    m_numar->setObjectName(u"textNumarPlaceholdere"_s);
    bl->addWidget(m_numar, 1);
    l->addWidget(box);
    for (const QString &p : m_placeholdere)
        l->addWidget(_campPlaceholder(p, w));
    // Runs after the loop because it sets the icons that _campPlaceholder has just registered, and
    // writes the counter text left empty above.
    _actualizeazaNumar();
    return w;
}

QWidget *GenereazaDocumentScreen::_campPlaceholder(const QString &nume, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 2, 0, 2);
    auto *ic = new QLabel(w);
    l->addWidget(ic, 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(1);
    col->addWidget(textGen(u"{{"_s + nume + u"}}"_s, u"color:#3F51B5;font-size:9pt;"_s, w));
    // The starting text is given before textChanged is connected, so drawing a field does not
    // count as typing. Each later edit goes to m_texte, which is what lets values survive a
    // rebuild.
    auto *e = new QLineEdit(m_texte.value(nume), w);
    e->setObjectName(u"camp_"_s + nume);
    const QStringList fragmente = m_contexte.value(nume);
    if (!fragmente.isEmpty()) {
        // Only the first fragment is used, both as the hint inside the empty field and as the help
        // line below it.
        e->setPlaceholderText(fragmente.first());
        auto *ajutor = textGen(fragmente.first(), u"color:#757575;font-size:8pt;"_s, w);
        ajutor->setObjectName(u"contextPlaceholder"_s);
        // Caps the help text at two lines: with a line spacing of 12 pixels the limit is 26.
        // Longer text is clipped.
        ajutor->setMaximumHeight(ajutor->fontMetrics().lineSpacing() * 2 + 2);
        col->addWidget(e);
        col->addWidget(ajutor);
    } else {
        col->addWidget(e);
    }
    l->addLayout(col, 1);
    m_campuri.insert(nume, e);
    m_iconite.insert(nume, ic);
    connect(e, &QLineEdit::textChanged, this, [this, nume](const QString &text) {
        m_texte.insert(nume, text);
        _actualizeazaNumar();
    });
    return w;
}

// Recounts from m_texte on every edit and sets each icon to match. With three placeholders of
// which one is empty, the counter reads "2 / 3".
void GenereazaDocumentScreen::_actualizeazaNumar()
{
    int pline = 0;
    for (const QString &p : m_placeholdere) {
        const bool plin = !m_texte.value(p).isEmpty();
        pline += plin ? 1 : 0;
        if (QLabel *ic = m_iconite.value(p))
            ic->setPixmap(kit::pixmapPictograma(plin ? u"check_circle"_s : u"edit"_s,
                                                plin ? contracte_ui::kVerde : QColor(0x9E, 0x9E, 0x9E), 18));
    }
    if (m_numar)
        m_numar->setText(u"%1 / %2 placeholdere pre-completate din contract + client. Completează manual cele rămase goale "
                         "dacă e cazul."_s.arg(pline).arg(m_placeholdere.size()));
}

// The template is taken by value because the coroutine outlives the click and must not depend on
// an element of m_templateuri.
QCoro::Task<> GenereazaDocumentScreen::_selecteazaTemplate(TemplatePersonal t)
{
    QPointer<GenereazaDocumentScreen> self(this);
    if (m_ocupat)
        co_return;
    // Each choice gets its own number. If it no longer matches after a wait, a newer choice owns
    // the members and this run leaves without changing them.
    const int alegere = ++m_alegere;
    // A new choice drops what the previous template left.
    m_ales = t;
    // m_completate may keep old values here: the unsaved-changes test looks at it only in step 2,
    // and _intraInPas2 refills both maps before going there.
    m_bytes.reset();
    m_placeholdere.clear();
    m_contexte.clear();
    m_texte.clear();
    m_ocupat = true;
    _construieste();
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await contracte::TemplateUriService::download(t.id);
    } catch (const std::exception &) {
        bytes.reset();
    }
    if (!self || alegere != m_alegere)
        co_return;
    if (!bytes) {
        // The busy flag is cleared before the rebuild, otherwise the progress bar would be drawn
        // again. The template stays marked as chosen, and clicking it again retries the download.
        m_ocupat = false;
        kit::snack(this, u"Nu s-a putut descărca template-ul"_s, contracte_ui::kRosu);
        _construieste();
        co_return;
    }
    const QByteArray sursa = *bytes;
    std::optional<TemplateCititGen> citit;
    try {
        // Named first: GCC 12 destroys temporaries of a co_await expression twice.
        auto citeste = [sursa] {
            return TemplateCititGen{DocxPlaceholderService::extractPlaceholders(sursa),
                                    DocxPlaceholderService::extractPlaceholdersWithContext(sursa)};
        };
        citit = co_await platform::inWorker(*m_lucrator, std::move(citeste));
    } catch (const std::exception &) {
        citit.reset();
    }
    if (!self || alegere != m_alegere)
        co_return;
    if (!citit) {
        m_ocupat = false;
        kit::snack(this, u"Template-ul descărcat nu poate fi citit ca document Word."_s, contracte_ui::kRosu);
        _construieste();
        co_return;
    }
    // The bytes are stored only after the read succeeded, together with the names found in them,
    // so m_bytes being set means m_placeholdere belongs to it.
    m_bytes = sursa;
    m_placeholdere = citit->nume;
    for (const ContextPlaceholder &c : citit->contexte)
        m_contexte.insert(c.nume, c.fragmente);
    // The template and the clients can arrive in either order, and whichever comes last calls
    // _intraInPas2. Here the template came first, so _citesteClienti finishes the step.
    if (!m_clientiCititi) {
        // Still busy: the values come from the client, which is on its way.
        m_pas2Asteapta = true;
        co_return;
    }
    _intraInPas2();
}

void GenereazaDocumentScreen::_intraInPas2()
{
    m_ocupat = false;
    const QMap<QString, QString> auto_ = contracte::autoCompletareValori(m_contract, m_client, m_inspectat,
                                                                         contracte::AuthService::abonat(), ceas::azi());
    // Every placeholder gets an entry; a name with no automatic value gets an empty string and is
    // left for the user.
    for (const QString &p : m_placeholdere)
        m_texte.insert(p, auto_.value(p));
    // Kept as the reference for the unsaved-changes guard: the maps differ after an edit, and are
    // equal again if the user types the original value back.
    m_completate = m_texte;
    m_pas = 2;
    _construieste();
}

// Fills the template on the worker, then uploads it as a draft. On success the page leaves; on
// failure step 2 is redrawn from m_texte, so the typed values remain for another try.
QCoro::Task<> GenereazaDocumentScreen::_genereaza()
{
    QPointer<GenereazaDocumentScreen> self(this);
    if (!m_bytes || !m_ales || m_ocupat)
        co_return;
    m_ocupat = true;
    _construieste();
    // Copies taken before the first wait: the fields stay editable while the document is being
    // made, and later typing must not change what is saved.
    const QByteArray sursa = *m_bytes;
    const QMap<QString, QString> valoriDoc = valori();
    const TemplatePersonal t = *m_ales;
    const QString numar = m_contract.numarContract;
    try {
        auto umple = [sursa, valoriDoc] { return DocxPlaceholderService::substitute(sursa, valoriDoc); };
        const QByteArray umplut = co_await platform::inWorker(*m_lucrator, std::move(umple));
        if (!self)
            co_return;
        // The upload's arguments are named beforehand so that none is a temporary inside the
        // co_await expression, as with the worker jobs.
        const QString tip = u"contract"_s;
        const QString titlu = contracte::titluDocumentContract(t.denumire, m_client);
        const QString fisier = contracte::fisierNumeContract(t.denumire, numar);
        const std::optional<QString> numarDoc(numar);
        const std::optional<QString> data = m_contract.dataInregistrare;
        const std::optional<QString> obs(contracte::observatiiContract(t.denumire, numar));
        const QString status = u"draft"_s;
        const QJsonObject reply =
            co_await contracte::DocumenteService::upload(tip, titlu, fisier, umplut, numarDoc, data, obs, status);
        if (!self)
            co_return;
        // Only a JSON true counts as success. A missing field, the number 1 or the text "true" all
        // lead to the error message, with a general text when the reply brings none.
        if (reply.value(u"success"_s) == QJsonValue(true)) {
            // Shown on the window: this page leaves at once.
            kit::snack(window(), u"Document generat și salvat în „Documente\""_s, contracte_ui::kVerde);
            Q_EMIT generat();
            // Pops this page by its own key with the result true. With no key, the signal above is
            // all the caller gets. The busy flag stays set, so the same document cannot be
            // generated twice while the page closes.
            if (m_cheie != 0)
                routerProvider().popWith(m_cheie, true);
            co_return;
        }
        const QString mesaj = reply.value(u"message"_s).toString();
        kit::snack(this, mesaj.isEmpty() ? u"Eroare la salvare"_s : mesaj, contracte_ui::kRosu);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        kit::snack(this, u"Eroare la procesare DOCX: "_s + mesajEroare(e), contracte_ui::kRosu);
    }
    // Reached only after a refused upload or an exception; it brings the buttons back.
    m_ocupat = false;
    _construieste();
}
