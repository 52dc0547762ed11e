/*
 * Turns a personal template into a stored and opened Word document. The flow at the end downloads
 * the template, reads its placeholder names on a background worker, splits them into values known
 * already and values to type, and opens the generation dialog on them. For a contract-like
 * template the dialog can open the client picker, whose choice goes into the matching manual
 * fields. Fill and upload run as the dialog's save task, which leaves the filled bytes in a shared
 * slot; the flow reads that slot after the dialog closes and opens a local copy of the same bytes.
 */
#include "screens/documente_word/document_din_template.h"

#include "foundation/api_errors.h"
#include "core/ceas.h"
#include "core/contracte/auth_service.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/contracte/contracte_service.h"
#include "core/documente_word/biblioteca_mea_logic.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/background_task.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/documente_word/documente_ui.h"
#include "screens/contracte/etichete_contracte.h"
#include "screens/documente_word/word_editor.h"
#include "services/docx_placeholder_service.h"
#include "widgets/card_clic.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace contracte {

namespace {

// Wraps, so that a long text grows downwards. The generation dialog's scroll area has its
// horizontal bar switched off, and a line that could not wrap would be cut at the edge.
QLabel *textDocTpl(const QString &text, const QString &stil, QWidget *parent)
{
    QLabel *l = contracte_ui::eticheta(text, stil, parent);
    l->setWordWrap(true);
    return l;
}

// A dialog's title row: its icon and its window title.
void antetDocTpl(QDialog *dialog, QVBoxLayout *root, const QString &icon, const QColor &culoare)
{
    auto *antet = new QHBoxLayout;
    antet->addWidget(contracte_ui::iconita(icon, culoare, 22, dialog));
    // The text is read back from the dialog, so setWindowTitle must run before this helper; both
    // constructors below do that first.
    antet->addWidget(textDocTpl(dialog->windowTitle(), u"font-size:13pt;font-weight:bold;"_s, dialog), 1);
    root->addLayout(antet);
}

// The bold title of a group of fields, after its icon.
void titluGrupDocTpl(QVBoxLayout *l, QWidget *corp, const QString &icon, const QColor &culoare, const QString &text,
                     const QString &culoareText, const QString &nume)
{
    auto *h = new QHBoxLayout;
    h->addWidget(contracte_ui::iconita(icon, culoare, 18, corp));
    auto *titlu = textDocTpl(text, culoareText + u"font-weight:bold;"_s, corp);
    titlu->setObjectName(nume);
    h->addWidget(titlu, 1);
    l->addLayout(h);
}

// The frame comes without a layout: the caller adds one of its own. The object name makes the box
// findable in the widget tree.
QFrame *cutieDocTpl(const QString &nume, kit::Suprafata fel, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(nume);
    kit::suprafata(f, fel);
    return f;
}

} // namespace

// The copy is written once and its path is offered to one program after another; the first that
// reports success ends the chain. A result of niciunul still means that the temporary file was
// written.
ProgramDeschis deschideGenerat(qint64 id, const QString &fisierNume, const QByteArray &bytes)
{
    const QString cale = WordEditor::writeTempFile(id, fisierNume, bytes);
    if (WordEditor::openInWord(cale))
        return ProgramDeschis::word;
    if (WordEditor::openInLibreOffice(cale))
        return ProgramDeschis::libreOffice;
    if (WordEditor::openWithDefault(cale))
        return ProgramDeschis::implicit;
    return ProgramDeschis::niciunul;
}

// All four texts report a generated document, because the upload has succeeded before this is
// asked. The niciunul case breaks out of the switch to the last return, so a failed opening still
// names where the document is.
QString mesajDeschis(ProgramDeschis program)
{
    switch (program) {
    case ProgramDeschis::word:
        return u"Document generat și deschis în Word — îl găsești și în „Documentele mele\""_s;
    case ProgramDeschis::libreOffice:
        return u"Document generat și deschis în LibreOffice — îl găsești și în „Documentele mele\""_s;
    case ProgramDeschis::implicit:
        return u"Document generat și deschis în aplicația implicită — îl găsești și în „Documentele mele\""_s;
    case ProgramDeschis::niciunul:
        break;
    }
    return u"Document generat în „Documentele mele\" (deschiderea automată în Word a eșuat)"_s;
}

// --- Picker

PickerClientDialog::PickerClientDialog(QList<Client> clienti, QWidget *parent) : QDialog(parent), m_clienti(std::move(clienti))
{
    setObjectName(u"pickerClient"_s);
    setWindowTitle(u"Selectează cadru / client"_s);
    resize(560, 480);
    auto *root = new QVBoxLayout(this);
    antetDocTpl(this, root, u"person_search"_s, contracte_ui::kPortocaliu);
    m_cautare = contracte_ui::campCautare(u"Caută (nume, CNP, CIF, funcție)..."_s, u"cautarePicker"_s, this);
    root->addWidget(m_cautare);
    // Persons are counted and firms are the rest, over the whole list and not the search result:
    // 12 clients with 9 persons give "Toate (12)", "Cadre (9)" and "Firme (3)", and these numbers
    // stay while the user types.
    qsizetype pf = 0;
    for (const Client &c : m_clienti)
        pf += c.tipPersoana == TipPersoana::pf ? 1 : 0;
    auto *chips = new QHBoxLayout;
    // The order of the three calls below is a rule: each appends to m_chips, and alegeTip finds a
    // chip by its position, 0 for everyone, 1 for persons, 2 for firms.
    const auto chip = [&](const QString &text, const QString &icon, const QString &nume, std::optional<TipPersoana> tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(nume);
        if (!icon.isEmpty())
            b->setIcon(kit::pictograma(icon, contracte_ui::kIndigo, 16));
        b->setCheckable(true);
        kit::varianta(b, kit::Varianta::cip);
        // Bound to clicked and not to toggled: alegeTip calls setChecked on the chips, which emits
        // toggled but not clicked, so the handler does not call itself. The kind is captured by
        // value because the connection outlives the constructor.
        connect(b, &QPushButton::clicked, this, [this, tip] { alegeTip(tip); });
        chips->addWidget(b);
        m_chips.append(b);
    };
    chip(u"Toate (%1)"_s.arg(m_clienti.size()), QString(), u"chipToti"_s, std::nullopt);
    chip(u"Cadre (%1)"_s.arg(pf), u"person"_s, u"chipCadre"_s, TipPersoana::pf);
    chip(u"Firme (%1)"_s.arg(m_clienti.size() - pf), u"business"_s, u"chipFirme"_s, TipPersoana::pj);
    chips->addStretch(1);
    root->addLayout(chips);
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaPicker"_s);
    m_lista->setAccessibleName(windowTitle());
    // A click or Enter picks the row.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        // The row number counts within m_afisati, the filtered list, not within m_clienti. The
        // client is copied before accept(), so ales() is filled by the time the waiting caller
        // looks.
        m_ales = m_afisati.at(rand);
        accept();
    });
    root->addWidget(m_lista, 1);
    QPushButton *anuleaza =
        kit::butonSubsol(kit::subsolDialog(this, root), u"Anulează"_s, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    connect(anuleaza, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cautare, &QLineEdit::textChanged, this, [this] { _filtreaza(); });
    // Last on purpose: it checks the first chip and fills the list, so the chips, the search field
    // and the list widget must exist by now.
    alegeTip(std::nullopt);
}

// A click on a checkable button flips it by itself, so clicking the active chip would leave it
// unchecked. Setting the state of the whole row again keeps exactly one chip checked.
void PickerClientDialog::alegeTip(std::optional<TipPersoana> tip)
{
    m_tip = tip;
    const int ales = !tip ? 0 : (*tip == TipPersoana::pf ? 1 : 2);
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setChecked(i == ales);
    _filtreaza();
}

// Rebuilds m_afisati and the cards together and in the same order, which is what lets the row
// number of a click serve as an index into m_afisati.
void PickerClientDialog::_filtreaza()
{
    m_afisati = filtreazaPickerClient(m_clienti, m_tip, m_cautare->text());
    QList<kit::RandCard> randuri;
    randuri.reserve(m_afisati.size());
    for (const Client &c : std::as_const(m_afisati)) {
        const bool pf = c.tipPersoana == TipPersoana::pf;
        kit::RandCard r;
        // A client without an id gets an empty QVariant here. It can still be picked, because the
        // choice goes by row number and not by this id.
        r.id = c.id ? QVariant(*c.id) : QVariant();
        r.icon = pf ? u"person"_s : u"business"_s;
        r.culoareIcon = pf ? QColor(0x00, 0x79, 0x6B) : QColor(0x19, 0x76, 0xD2);
        r.fondIcon = pf ? QColor(0xB2, 0xDF, 0xDB) : QColor(0xBB, 0xDE, 0xFB);
        r.titlu = c.denumire;
        r.subtitlu = linieClient(c);
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    // Trimmed only for the message: a search made of spaces shows "Niciun client" and not a
    // quotation of blanks. The filter above receives the text as typed.
    const QString q = m_cautare->text().trimmed();
    m_lista->arataRanduri(q.isEmpty() ? u"Niciun client"_s : u"Niciun rezultat pentru „"_s + q + u'"');
}

// --- Generation dialog

DialogGenerareDocument::DialogGenerareDocument(TemplatePersonal t, CampuriGenerare campuri, bool contractLike,
                                               QList<Client> clienti, QWidget *parent)
    : kit::DialogSalvabil(parent), m_template(std::move(t)), m_campuri(std::move(campuri)), m_clienti(std::move(clienti))
{
    setObjectName(u"dialogGenerare"_s);
    setWindowTitle(u"Generează document din template"_s);
    resize(560, 640);
    auto *root = new QVBoxLayout(this);
    antetDocTpl(this, root, u"auto_awesome"_s, contracte_ui::kIndigo);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *corp = new QWidget(scroll);
    auto *l = new QVBoxLayout(corp);
    l->setSpacing(8);

    auto *tpl = cutieDocTpl(u"cutieTemplate"_s, kit::Suprafata::neutru, corp);
    auto *tl = new QHBoxLayout(tpl);
    tl->addWidget(contracte_ui::iconita(u"folder_special"_s, contracte_ui::kIndigo, 20, tpl));
    tl->addWidget(textDocTpl(u"Template: "_s + m_template.denumire, QString(), tpl), 1);
    l->addWidget(tpl);

    if (!m_campuri.automate.isEmpty()) {
        titluGrupDocTpl(l, corp, u"check_circle"_s, contracte_ui::kVerde,
                        u"Completate automat (%1)"_s.arg(m_campuri.automate.size()), u"color:#2E7D32;"_s,
                        u"titluAutomate"_s);
        auto *box = cutieDocTpl(u"cutieAutomate"_s, kit::Suprafata::succes, corp);
        auto *bl = new QVBoxLayout(box);
        for (const auto &[nume, valoare] : m_campuri.automate) {
            // Only the line on screen is cut: a value of 75 characters shows its first 60 and
            // "...", one of exactly 60 shows whole. The document is filled from the full value.
            const QString v = valoare.size() > 60 ? valoare.left(60) + u"..."_s : valoare;
            auto *r = textDocTpl(u"• "_s + etichetaPlaceholder(nume) + u": "_s + v, u"font-size:9pt;"_s, box);
            r->setObjectName(u"linieAutomata"_s);
            bl->addWidget(r);
        }
        l->addWidget(box);
    }

    if (contractLike) {
        auto *box = cutieDocTpl(u"cutieClient"_s, kit::Suprafata::avertisment, corp);
        auto *bl = new QVBoxLayout(box);
        auto *h = new QHBoxLayout;
        h->addWidget(contracte_ui::iconita(u"person_search"_s, QColor(0xE6, 0x51, 0x00), 20, box));
        h->addWidget(textDocTpl(u"Selectează cadru / client"_s, u"font-weight:bold;color:#E65100;"_s, box), 1);
        bl->addLayout(h);
        // A layout of its own inside the box, so that _arataClient can empty and refill it without
        // touching the title row above. For other templates it stays null and _arataClient returns
        // at once.
        m_clientBox = new QVBoxLayout;
        bl->addLayout(m_clientBox);
        l->addWidget(box);
        _arataClient();
    }

    // Created before the manual fields although it is laid out after them. Qt's default tab order
    // follows creation, so Tab reaches the title ahead of them.
    m_titlu = new QLineEdit(m_template.denumire, corp);
    if (!m_campuri.manuale.isEmpty()) {
        titluGrupDocTpl(l, corp, u"edit"_s, contracte_ui::kPortocaliu,
                        u"De completat (%1)"_s.arg(m_campuri.manuale.size()), u"color:#EF6C00;"_s,
                        u"titluManuale"_s);
        for (const QString &nume : m_campuri.manuale) {
            l->addWidget(textDocTpl(etichetaPlaceholder(nume), u"color:#616161;"_s, corp));
            auto *e = new QLineEdit(corp);
            e->setObjectName(u"manual_"_s + nume);
            e->setPlaceholderText(u"{{"_s + nume + u"}}"_s);
            l->addWidget(e);
            // Keyed by the raw placeholder name and not by its label: manuale() and alegeClient
            // look the editor up by that name.
            m_manuale.insert(nume, e);
        }
    }

    auto *linie = new QFrame(corp);
    linie->setFrameShape(QFrame::HLine);
    l->addWidget(linie);
    l->addWidget(textDocTpl(u"Metadata document"_s, u"font-weight:bold;"_s, corp));
    l->addWidget(textDocTpl(u"Titlu document *"_s, u"color:#616161;"_s, corp));
    m_titlu->setObjectName(u"titluDocument"_s);
    l->addWidget(m_titlu);
    auto *nota = new QHBoxLayout;
    nota->addWidget(contracte_ui::iconita(u"info"_s, QColor(0x75, 0x75, 0x75), 16, corp), 0, Qt::AlignTop);
    nota->addWidget(textDocTpl(u"Titlul e folosit DOAR pentru identificarea documentului în lista ta — NU apare pe hârtie. "
                            "Alege un titlu diferit care te ajută să-l recunoști ulterior (ex: „Adeverință elev Popescu "
                            "Ion cls. a V-a\", „CIM Ionescu Maria 2026\")."_s,
                            u"color:#757575;font-size:9pt;"_s, corp),
                    1);
    l->addLayout(nota);
    l->addWidget(textDocTpl(u"Data document"_s, u"color:#616161;"_s, corp));
    m_data = new contracte_ui::LinieData(QString(), LimiteData(QDate(2020, 1, 1), QDate(2100, 1, 1)), ceas::azi(),
                                         u"dd.MM.yyyy"_s, corp);
    m_data->setObjectName(u"dataDocument"_s);
    l->addWidget(m_data);
    l->addWidget(textDocTpl(u"Observații"_s, u"color:#616161;"_s, corp));
    m_observatii = new QPlainTextEdit(corp);
    m_observatii->setObjectName(u"observatiiDocument"_s);
    // Between two and four text lines, with 14 pixels for the frame and margins: a line spacing of
    // 16 gives a height from 46 to 78.
    m_observatii->setMinimumHeight(m_observatii->fontMetrics().lineSpacing() * 2 + 14);
    m_observatii->setMaximumHeight(m_observatii->fontMetrics().lineSpacing() * 4 + 14);
    l->addWidget(m_observatii);
    l->addStretch(1);
    scroll->setWidget(corp);
    root->addWidget(scroll, 1);

    const documente_ui::RandSalvare jos = documente_ui::randSalvare(this, root, u"Generează"_s, u"genereaza"_s);
    QPushButton *genereaza = jos.actiune;
    genereaza->setIcon(kit::pictograma(u"auto_fix_high"_s, Qt::white, 18));
    kit::butonInCuloare(genereaza, QColor(0x3F51B5));
    setLocSalvare(genereaza, jos.eroare);
    connect(genereaza, &QPushButton::clicked, this, [this] { _genereaza(); });
    auto *garda = kit::GardaModificari::dupaCampuri(this);
    garda->setButonSalvare(genereaza);
    // The date line reports through its own signal, so it is tied to the guard by hand; a change
    // of the date alone then counts as a modification too.
    connect(m_data, &contracte_ui::LinieData::schimbata, garda, &kit::GardaModificari::marcheazaModificat);
}

// Rebuilds the box from m_client each time: a prompt while nobody is chosen, otherwise a card with
// the name and identifier. The constructor calls it for the first state and alegeClient after each
// choice.
void DialogGenerareDocument::_arataClient()
{
    if (!m_clientBox)
        return;
    kit::goleste(m_clientBox);
    QWidget *gazda = m_clientBox->parentWidget();
    if (!m_client) {
        m_clientBox->addWidget(textDocTpl(u"Acest template e CONTRACT — selectează cadrul didactic (sau firma) pentru care îl "
                                       "generezi. Datele lui se vor completa automat în câmpurile relevante."_s,
                                       QString(), gazda));
    } else {
        const bool pf = m_client->tipPersoana == TipPersoana::pf;
        auto *card = cutieDocTpl(u"clientAles"_s, kit::Suprafata::card, gazda);
        auto *cl = new QHBoxLayout(card);
        cl->addWidget(contracte_ui::iconita(pf ? u"person"_s : u"business"_s, QColor(0xE6, 0x51, 0x00), 22, card));
        auto *texte = new QVBoxLayout;
        auto *nume = textDocTpl(m_client->denumire, u"font-weight:bold;"_s, card);
        nume->setObjectName(u"numeClientAles"_s);
        texte->addWidget(nume);
        // A person is identified by CNP and a firm by CIF. A missing CIF becomes an empty text,
        // and an empty identifier leaves the line out instead of showing a bare label.
        const QString id = pf ? cnpClient(*m_client) : m_client->cif.value_or(QString());
        if (!id.isEmpty())
            texte->addWidget(textDocTpl((pf ? u"CNP: "_s : u"CIF: "_s) + id, u"color:#757575;font-size:8pt;"_s, card));
        cl->addLayout(texte, 1);
        m_clientBox->addWidget(card);
    }
    auto *buton = new QPushButton(kit::pictograma(m_client ? u"swap_horiz"_s : u"search"_s, contracte_ui::kIndigo, 18),
                                  m_client ? u"Schimbă selecția"_s : u"Selectează din lista Clienți"_s, gazda);
    buton->setObjectName(u"selecteazaClient"_s);
    buton->setEnabled(!m_clienti.isEmpty());
    connect(buton, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_pickerClient()); });
    m_clientBox->addWidget(buton, 0, Qt::AlignLeft);
    if (m_clienti.isEmpty()) {
        auto *nota = textDocTpl(u"Nu ai niciun client în lista Clienți. Mergi la Clienți și folosește „Refresh PF din "
                             "VERIDAN3\" pentru cadre."_s,
                             u"color:#F44336;font-style:italic;"_s, gazda);
        nota->setObjectName(u"faraClienti"_s);
        m_clientBox->addWidget(nota);
    }
}

// Both dialogs are held through QPointer because either can be destroyed during the wait. The
// result code is not needed: the picker fills ales() just before it accepts, so after a cancel it
// is empty.
QCoro::Task<> DialogGenerareDocument::_pickerClient()
{
    QPointer<DialogGenerareDocument> self(this);
    auto *picker = new PickerClientDialog(m_clienti, this);
    QPointer<PickerClientDialog> pp(picker);
    [[maybe_unused]] const int r = co_await kit::raspunsDialog(picker);
    if (!pp)
        co_return;
    // Copied out before the picker is scheduled for deletion, since the value lives inside it.
    const std::optional<Client> ales = pp->ales();
    pp->deleteLater();
    if (self && ales)
        self->alegeClient(*ales);
}

void DialogGenerareDocument::alegeClient(const Client &c)
{
    m_client = c;
    documente_ui::marcheazaModificat(this);
    const QMap<QString, QString> mapare = mapareClient(c);
    // The check with contains is needed before the lookup: value() on a missing key returns a null
    // pointer, and setText would be called through it. Keys of the mapping that this template does
    // not ask for are skipped that way.
    for (auto it = mapare.cbegin(); it != mapare.cend(); ++it)
        if (!it.value().isEmpty() && m_manuale.contains(it.key()))
            m_manuale.value(it.key())->setText(it.value());
    _arataClient();
}

// Walks the template's list and not m_manuale, whose keys a QMap keeps sorted, so the pairs come
// in the order shown on screen. Fields left blank are included with an empty text. Each name must
// have an editor, which the constructor provides.
QList<std::pair<QString, QString>> DialogGenerareDocument::manuale() const
{
    QList<std::pair<QString, QString>> out;
    for (const QString &nume : m_campuri.manuale)
        out.append({nume, m_manuale.value(nume)->text().trimmed()});
    return out;
}

// Trimmed, so a title made only of spaces counts as empty in _genereaza.
QString DialogGenerareDocument::titlu() const
{
    return m_titlu->text().trimmed();
}

QString DialogGenerareDocument::observatii() const
{
    return m_observatii->toPlainText();
}

// Falls back to today when the date line holds no date, so the caller always gets a date to send.
QDate DialogGenerareDocument::data() const
{
    return m_data->data().value_or(ceas::azi());
}

// The title is the one condition checked here; manual fields may stay blank and then go on as
// empty texts.
void DialogGenerareDocument::_genereaza()
{
    // Stays open, so that nothing typed is lost.
    if (titlu().isEmpty()) {
        kit::snack(this, u"Titlul documentului este obligatoriu."_s, contracte_ui::kRosu);
        m_titlu->setFocus();
        return;
    }
    accept();
}

// --- The flow

namespace {

struct ValoriUnitateDoc
{
    std::optional<QMap<QString, QString>> valori;
};

// Leaves two different kinds of "nothing" for valoriAutomate: without a session the map is present
// but empty and no request is made, while a request that throws leaves the optional unset. Errors
// derived from std::exception do not reach the caller.
QCoro::Task<ValoriUnitateDoc> valoriUnitateDoc()
{
    ValoriUnitateDoc out;
    const std::optional<UserSession> &sesiune = authProvider().state().session;
    if (!sesiune) {
        out.valori = QMap<QString, QString>();
        co_return out;
    }
    // The token and the county code are copied before the wait, so the request does not depend on
    // the session reference while it runs.
    const QString token = sesiune->token;
    const QString judet = sesiune->judetCod;
    try {
        out.valori = co_await ContracteAdminService::_instance().fetchDateUnitatePentruDocumente(token, judet);
    } catch (const std::exception &) {
        // The subscriber's own record stands in.
    }
    co_return out;
}

} // namespace

// The arguments are taken by value because the coroutine outlives the call that starts it. The
// screen can close during a wait, so ecran is checked again before its next use.
QCoro::Task<> folosesteTemplate(QPointer<QWidget> ecran, TemplatePersonal t, std::shared_ptr<bool> ocupat)
{
    // No wait stands between this test and setting the flag, so two quick presses on the interface
    // thread cannot both get through.
    if (*ocupat)
        co_return;
    *ocupat = true;
    // Unpacking and filling run on the screen's worker, which goes with the screen.
    QPointer<platform::BackgroundWorker> lucrator = new platform::BackgroundWorker(ecran);
    // Its destructor runs on every way out, early returns and exceptions included, so the flag
    // cannot stay set and block the button. The worker is held weakly because the screen, its
    // parent, may have deleted it already.
    struct Elibereaza
    {
        std::shared_ptr<bool> flag;
        QPointer<platform::BackgroundWorker> lucrator;
        ~Elibereaza()
        {
            *flag = false;
            if (lucrator)
                lucrator->deleteLater();
        }
    } elibereaza{ocupat, lucrator};

    // Two failures are kept apart: an exception ends the flow without a message, while a call that
    // returns no bytes is reported in red below.
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await TemplateUriService::download(t.id);
    } catch (const std::exception &) {
        co_return;   // a failed transport ends the flow quietly
    }
    if (!ecran || !lucrator)
        co_return;
    if (!bytes) {
        kit::snack(ecran, u"Nu am putut descărca template-ul"_s, contracte_ui::kRosu);
        co_return;
    }
    // A QByteArray shares its data, so this copy is cheap. The closures below capture it by value
    // and keep the bytes alive while the worker reads them.
    const QByteArray sursa = *bytes;
    QStringList placeholdere;
    try {
        // Named first: GCC 12 destroys temporaries of a co_await expression twice.
        auto citeste = [sursa] { return DocxPlaceholderService::extractPlaceholders(sursa); };
        placeholdere = co_await platform::inWorker(*lucrator, std::move(citeste));
    } catch (const std::exception &) {
        if (ecran)
            kit::snack(ecran, u"Template-ul descărcat nu poate fi citit ca document Word."_s, contracte_ui::kRosu);
        co_return;
    }
    const ValoriUnitateDoc unitate = co_await valoriUnitateDoc();
    if (!ecran)
        co_return;
    const QMap<QString, QString> automate = valoriAutomate(ceas::azi(), unitate.valori, AuthService::abonat());
    CampuriGenerare campuri = imparteCampuri(placeholdere, automate);
    const bool contractLike = esteContractLike(t.tip);
    QList<Client> clienti;
    // Only a contract-like template asks the server for clients; for the others the dialog gets an
    // empty list and builds no client box.
    if (contractLike) {
        try {
            const Lista<Client> lista = co_await ContracteService::getClienti();
            clienti = lista.items;
        } catch (const std::exception &) {
            // No clients: the picker's button stays disabled with its note.
        }
        if (!ecran)
            co_return;
    }

    auto *d = new DialogGenerareDocument(t, campuri, contractLike, clienti, ecran);
    QPointer<DialogGenerareDocument> pd(d);
    *ocupat = false;   // the dialog is modal; it owns the screen now
    // Filled and sent with the dialog open: a failure shows inside it with everything typed kept.
    struct Generat
    {
        QByteArray umplut;
        QJsonObject reply;
    };
    // The link between the save task and the code after the dialog; both hold it. It stays empty
    // until the server has confirmed the upload.
    auto generat = std::make_shared<std::optional<Generat>>();
    const QString fisier = numeFisierTemplate(t.denumire);
    // A coroutine lambda reads its captures from the closure and not from its own frame, so the
    // callable given here must stay alive until the task ends.
    d->setSalvare([pd, lucrator, sursa, t, fisier, automate = campuri.automate, generat]() -> QCoro::Task<> {
        if (!pd || !lucrator)
            throw kit::SalvareOprita{};
        // The fields are read before the first wait, because the dialog may be gone after it.
        const QString titlu = pd->titlu();
        const QList<std::pair<QString, QString>> manuale = pd->manuale();
        const QString observatii = pd->observatii();
        const QDate data = pd->data();
        // Automatic values go in first and typed ones after them, so for a name present in both
        // lists the typed value wins.
        QMap<QString, QString> valori;
        for (const auto &[nume, v] : automate)
            valori.insert(nume, v);
        std::optional<QString> numar;
        for (const auto &[nume, v] : manuale) {
            valori.insert(nume, v);
            // This field serves twice: "125" fills its placeholder and is also sent as the
            // document's number. Left blank, it sends no number.
            if (nume == u"nr_inregistrare" && !v.isEmpty())
                numar = v;
        }
        QByteArray umplut;
        try {
            auto umple = [sursa, valori] { return DocxPlaceholderService::substitute(sursa, valori); };
            umplut = co_await platform::inWorker(*lucrator, std::move(umple));
        } catch (const std::exception &e) {
            throw AppError(u"Eroare substituire: "_s + mesajEroare(e));
        }
        // The stored remarks are built from the user's own text and a summary of the typed values.
        // The date goes in ISO form, such as 2026-03-05.
        const std::optional<QString> obs = observatiiDocument(observatii, rezumatDate(manuale));
        const std::optional<QString> dataDoc(data.toString(Qt::ISODate));
        const QString status = u"draft"_s;
        const QJsonObject reply = co_await DocumenteService::upload(t.tip, titlu, fisier, umplut, numar, dataDoc, obs, status);
        // Only the JSON value true counts as success; a missing key, the text "true" or the number
        // 1 is a refusal. Throwing here skips the line that fills the slot.
        if (reply.value(u"success"_s) != QJsonValue(true)) {
            const QString mesaj = reply.value(u"message"_s).toString();
            throw AppError(mesaj.isEmpty() ? u"Eroare la salvare"_s : mesaj);
        }
        generat->emplace(Generat{umplut, reply});
    });
    const bool acceptat = co_await documente_ui::acceptat(d);
    // The slot is tested as well as the acceptance, so the code below never reads a result that
    // was not stored.
    if (!ecran || !acceptat || !generat->has_value())
        co_return;
    const QByteArray umplut = (*generat)->umplut;
    const QJsonObject reply = (*generat)->reply;
    try {
        // Missing levels do no harm: toObject() of something else is an empty object and its value
        // is undefined. A missing or null id becomes 0 and is replaced below by the current time
        // in milliseconds; an id sent as the text "42" is an error.
        const QJsonValue idValoare = reply.value(u"data"_s).toObject().value(u"id"_s);
        if (!idValoare.isUndefined() && !idValoare.isNull() && !idValoare.isDouble())
            throw AppError(u"Id-ul documentului nu este un număr."_s);
        qint64 id = idValoare.isDouble() ? static_cast<qint64>(idValoare.toDouble()) : 0;
        if (id < 1)
            id = QDateTime::currentMSecsSinceEpoch();
        const ProgramDeschis program = deschideGenerat(id, fisier, umplut);
        kit::snack(ecran, mesajDeschis(program), contracte_ui::kVerde);
    } catch (const std::exception &e) {
        // Orange and not red: the document is stored already, and only opening it, or reading its
        // id, has failed.
        kit::snack(ecran, u"Document generat în „Documentele mele\". (Deschidere eșuată: "_s + mesajEroare(e) + u')',
                   contracte_ui::kPortocaliu);
    }
}

} // namespace contracte
