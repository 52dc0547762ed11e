/*
 * Loads canteen invoices from the API service, lists them, and edits one at a time in a form. Each
 * of the three widgets keeps fetched JSON in members, and its redraw methods rebuild what is seen
 * from those members, so data changes first and a redraw follows. The list hands the form an id or
 * nothing, and the form fetches the invoice itself. In the form, the save body and the
 * unsaved-changes check both come from the same state, apart from the notes, which live in their
 * text box. Work runs in coroutines on the widgets, and those that touch members after a wait
 * first test a QPointer, because the page may be gone by then.
 */
#include "screens/cantina/cantina_facturi_screen.h"

#include "core/api_service.h"
#include "core/cantina/cantina_clienti_logic.h"
#include "core/cantina/cantina_comun.h"
#include "core/cantina/cantina_validators.h"
#include "core/limite_data.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "foundation/json_util.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"
#include "platform/ui/file_dialogs.h"
#include "screens/cantina/cantina_pickers.h"
#include "screens/cantina/cantina_produse_screen.h"
#include "screens/cantina/cantina_setari_screen.h"
#include "services/cantina_factura_pdf.h"
#include "widgets/bara_ecran.h"
#include "widgets/buton_data.h"
#include "widgets/card_clic.h"
#include "widgets/confirma_actiune.h"
#include "widgets/deschide_pagina.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/buton_pictograma.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/verificare_camp.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The list rows use the same grey for their subtitles, written there as 0xFF616161.
const QColor kGriFacturi(0x61, 0x61, 0x61);

// For display only: a rate whose short text is "9" gives "9%". The combo box keeps the text
// without the sign as item data, since alegeCota gets its value by parsing that data.
QString cotaText(const Zecimal &cota)
{
    return cota.textScurt() + u'%';
}

// The user name printed on the PDF. Without a session it is empty. A non-blank numePrenume wins;
// otherwise the two separate names are joined, and the outer trim removes the space left over when
// one of them is empty, so "X" and "" give "X".
QString numeUtilizatorFactura()
{
    const AuthState &auth = authProvider().state();
    if (!auth.session)
        return {};
    if (!auth.session->numePrenume.trimmed().isEmpty())
        return auth.session->numePrenume.trimmed();
    return QString(auth.session->nume + u' ' + auth.session->prenume).trimmed();
}

} // namespace

// ---------------------------------------------------------------------------------------
// The list

CantinaFacturiScreen::CantinaFacturiScreen(QWidget *parent) : cantina_ui::TabLista(parent)
{
    setObjectName(u"cantinaFacturiScreen"_s);
    kit::BaraEcran bara = kit::baraEcran(u"Facturi cantină"_s, this);
    QToolButton *produse = kit::butonBara(u"Produse de vânzare"_s, u"Produse de vânzare"_s, u"produse"_s, bara.bara);
    // The router calls this factory with the parent it wants for the new page, so nothing of the
    // list screen is captured.
    connect(produse, &QToolButton::clicked, this, [] {
        routerProvider().pushPage([](QWidget *p) { return new CantinaProduseScreen(p); });
    });
    bara.layout->addWidget(produse);
    QToolButton *setari = kit::butonBara(u"Setări furnizor"_s, u"Setări furnizor"_s, u"setari"_s, bara.bara);
    setari->setIcon(kit::pictograma(u"settings"_s, Qt::white, 20));
    setari->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(setari, &QToolButton::clicked, this, [] {
        routerProvider().pushPage([](QWidget *p) { return new CantinaSetariScreen(p); });
    });
    bara.layout->addWidget(setari);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    auto *filtre = new QHBoxLayout;
    filtre->setContentsMargins(16, 12, 16, 8);
    filtre->addWidget(kit::textSimplu(u"Stare: "_s, this));
    // Each pair is a label and the value sent to the server. Filtering is not done locally: the
    // choice is stored, then _load asks for the invoices again with it.
    m_filtru = cantina_ui::filtruOptiuni(
        this, u"filtruStare"_s, {{u"Ciorne"_s, u"ciorna"_s}, {u"Emise"_s, u"emisa"_s}, {u"Anulate"_s, u"anulata"_s}},
        [this](const QString &stare) {
            m_stare.stare = stare;
            kit::ruleazaFundal(_load());
        });
    filtre->addWidget(m_filtru);
    filtre->addStretch(1);
    root->addLayout(filtre);
    // m_progres is handed over by address and filled in here, so neither it nor m_lista may be
    // used by _redraw or _load before this call.
    m_lista = cantina_ui::listaSubFiltre(this, root, u"listaFacturi"_s, u"Facturi cantină"_s, &m_progres);
    // A row number is used directly as an index into m_stare.facturi. This holds only while
    // randuriFacturi returns one row per invoice, in the order of the array.
    connect(m_lista, &kit::ListaCarduri::deschide, this,
            [this](int rand) { _deschide(m_stare.facturi.at(rand).toObject()); });
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &actiune) {
        kit::ruleazaFundal(_actiune(actiune, m_stare.facturi.at(rand).toObject()));
    });

    cantina_ui::butonJos(this, root, u"add"_s, u"Factură nouă"_s, u"facturaNoua"_s, [this] { _deschide(std::nullopt); });

    // Both calls need the widgets made above. The first draw shows the initial state, and the load
    // then redraws when its answer arrives.
    _redraw();
    kit::ruleazaFundal(_load());
}

// The request is made inside a lambda, so the filter is read when incarcaLista calls it. The last
// lambda redraws before it emits incarcat, so a listener already finds the new cards in place.
QCoro::Task<> CantinaFacturiScreen::_load()
{
    return cantina_ui::incarcaLista(this, m_stare.facturi, m_stare.loading, m_cereri, m_progres,
                                    [this] { return apiServiceProvider().cantinaFacturi(m_stare.stare); },
                                    [this] { _redraw(); Q_EMIT incarcat(); });
}

void CantinaFacturiScreen::_redraw()
{
    m_progres->setVisible(m_stare.loading);
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.facturi.size());
    // Every row offers one of two menus: shared, not built again for each of thousands of rows.
    const auto actiune = [](const QString &cheie) -> kit::ActiuneRand {
        // The key is what _actiune later compares with "storno"; the label is only for the menu. A
        // key other than "storno" gets the delete label.
        return {cheie, {}, cheie == u"storno" ? u"Stornează"_s : u"Șterge"_s, {}};
    };
    const QList<kit::ActiuneRand> doarStergere{actiune(u"sterge"_s)};
    const QList<kit::ActiuneRand> cuStornare{actiune(u"storno"_s), actiune(u"sterge"_s)};
    // The rows are taken by non-const reference because their texts are moved into the cards
    // rather than copied.
    for (cantina::RandFactura &factura : cantina::randuriFacturi(m_stare.facturi)) {
        kit::RandCard r;
        r.id = factura.id.toVariant();
        r.titlu = std::move(factura.titlu);
        r.titluBold = true;
        r.subtitlu = std::move(factura.subtitlu);
        r.culoareSubtitlu = QColor(0xFF616161);
        // The colour is worked out from the state text before the next line moves that text away.
        // Swapped, the colour would be chosen from a moved-from string.
        r.fondChip = cantina::_stareColor(factura.stare);
        r.chip = std::move(factura.stare);
        r.textChip = Qt::white;
        r.actiuniMeniu = factura.seStorneaza ? cuStornare : doarStergere;
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri(u"Nicio factură. Apasă „Factură nouă\"."_s);
}

// Only the id goes to the form, not the row's data, so the form works from what the server holds
// at that moment. Without an invoice the id stays empty, which makes the form a new invoice. The
// last callback reloads the list under the current filter.
void CantinaFacturiScreen::_deschide(const std::optional<QJsonObject> &factura)
{
    std::optional<int> id;
    if (factura)
        id = cantina::idIntreg(factura->value(u"id_factura"_s));
    cantina_ui::deschideForm([id](QWidget *parent) { return new CantinaFacturaFormScreen(id, parent); }, this,
                             [this] { kit::ruleazaFundal(_load()); });
}

// Runs one menu action: confirmation, server call, message, then a reload. The parameters are
// taken by value because the coroutine goes on after the caller's temporaries are gone, and a
// reload may replace the array the invoice came from. actiuneTerminata follows a failure or a
// finished reload; a refused confirmation ends without it.
QCoro::Task<> CantinaFacturiScreen::_actiune(QString actiune, QJsonObject factura)
{
    QPointer<CantinaFacturiScreen> self(this);
    const int id = cantina::idIntreg(factura.value(u"id_factura"_s)).value_or(0);
    if (actiune == u"storno") {
        // The question names the invoice by series and number, so "AB" and "12" appear as „AB 12".
        QString text = u"Se va emite o factură nouă cu valori negative care anulează „"_s + json::text(factura, u"serie")
            + u' ' + json::text(factura, u"numar") + u"\"."_s;
        const bool da = co_await cantina_ui::confirmaPericol(this, u"confirmaStorno"_s, u"Emite factură de stornare?"_s,
                                                             std::move(text), u"Stornează"_s, u"Anulează"_s);
        // The screen can be destroyed while the dialog is open, so self is tested before anything
        // else touches a member.
        if (!self || !da)
            co_return;
        try {
            const QJsonObject r = co_await apiServiceProvider().cantinaFacturaStorno(id);
            if (!self)
                co_return;
            cantina_ui::snack(this, u"Stornare emisă: "_s + json::text(r, u"serie") + u' ' + json::text(r, u"numar") + u'.',
                              cantina_ui::kVerde);
        } catch (...) {
            // A failure is reported and ends the action here. The list is not reloaded, and C++
            // does not allow co_await inside a handler, so the shared reload stands after both
            // branches.
            if (self) {
                cantina_ui::snack(this, mesajEroare(std::current_exception()), cantina_ui::kRosu);
                Q_EMIT actiuneTerminata();
            }
            co_return;
        }
    } else {
        // The same text serves drafts and issued invoices. Whether the delete is allowed is left
        // to the server, whose refusal arrives as an exception and is shown in orange below.
        QString text = u"Ciorna se șterge. O factură emisă se poate șterge DOAR dacă e ultima — altfel folosește stornarea."_s;
        const bool da = co_await cantina_ui::confirmaStergerea(this, u"Șterge factura?"_s, std::move(text));
        if (!self || !da)
            co_return;
        try {
            co_await apiServiceProvider().cantinaFacturaSterge(id);
            if (!self)
                co_return;
            cantina_ui::snack(this, u"Șters."_s, cantina_ui::kVerde);
        } catch (...) {
            if (self) {
                cantina_ui::snack(this, mesajEroare(std::current_exception()), cantina_ui::kPortocaliu);
                Q_EMIT actiuneTerminata();
            }
            co_return;
        }
    }
    // Reached only when the server call succeeded, since the other paths have returned. The reload
    // waits as well, so self is tested once more before the signal.
    co_await _load();
    if (self)
        Q_EMIT actiuneTerminata();
}

// ---------------------------------------------------------------------------------------
// The payer picker

_ClientPicker::_ClientPicker(QWidget *parent) : cantina_ui::PickerLista(parent)
{
    setObjectName(u"clientPicker"_s);
    setWindowTitle(u"Alege clientul"_s);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 8);
    auto *sus = new QHBoxLayout;
    m_cautare = cantina_ui::campCautare(this, u"cautareClient"_s, u"Caută client"_s, kGriFacturi);
    // Each change of the text starts a request at once, with no delay, so several searches can be
    // under way together. They all pass the same m_cereri to incarcaLista.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &t) { kit::ruleazaFundal(_cauta(t)); });
    sus->addWidget(m_cautare, 1);
    cantina_ui::butonInchidePicker(this, sus, kGriFacturi);
    l->addLayout(sus);
    m_progres = kit::baraSubtire(this, u"progresClienti"_s, true);
    l->addWidget(m_progres);
    // The row number indexes m_clienti, so it is checked against the array's present size first.
    // m_ales is set before accept(), because accept() closes the dialog and the choice must be
    // there by then.
    m_lista = cantina_ui::listaPicker(this, u"listaClientiPicker"_s, u"Caută client"_s, [this](int rand) {
        if (rand < 0 || rand >= m_clienti.size())
            return;
        m_ales = m_clienti.at(rand).toObject();
        accept();
    });
    l->addWidget(m_lista, 1);
    m_cautare->setFocus();
    _redraw();
    // An empty query is sent straight away, so payers are asked for before anything is typed.
    kit::ruleazaFundal(_cauta(QString()));
}

// The text is moved from the parameter into the lambda and from there into the request, which is
// why the lambda is mutable. It can therefore serve one call only: a second one would send a
// moved-from string.
QCoro::Task<> _ClientPicker::_cauta(QString q)
{
    // A failure leaves the payers found before, without a message.
    return cantina_ui::incarcaLista(
        this, m_clienti, m_loading, m_cereri, m_progres,
        [q = std::move(q)]() mutable { return apiServiceProvider().cantinaClienti(std::move(q)); },
        [this] { _redraw(); Q_EMIT cautat(); }, cantina_ui::EsecLista::tacut);
}

void _ClientPicker::_redraw()
{
    m_progres->setVisible(m_loading);
    // A company shows its CUI, a person the CNP.
    cantina_ui::randuriCarduri(m_lista, m_clienti, QString(), u"id_client"_s, [](const QJsonObject &client) {
        // A type other than "PJ" is treated as a person, with the person icon and the CNP. A
        // company with cui "123" reads "CUI 123", and one without it reads "CUI —".
        const bool pj = json::text(client, u"tip") == u"PJ";
        const QString denumire = json::text(client, u"denumire");
        const QString id = json::text(client, pj ? u"cui" : u"cnp");
        return cantina_ui::cardLista(pj ? u"business"_s : u"person"_s, kGriFacturi,
                                     denumire.isEmpty() ? u"—"_s : denumire,
                                     (pj ? u"CUI "_s : u"CNP "_s) + (id.isEmpty() ? u"—"_s : id));
    });
}

// ---------------------------------------------------------------------------------------
// The form

CantinaFacturaFormScreen::CantinaFacturaFormScreen(std::optional<int> idFactura, QWidget *parent)
    : QWidget(parent), m_id(idFactura), m_dialoguriSistem(std::make_unique<platform::SystemFileDialogs>())
{
    setObjectName(u"cantinaFacturaFormScreen"_s);
    // m_dialogs is a plain pointer that _descarcaXml works through. The object belongs to
    // m_dialoguriSistem, which keeps it alive as long as the form.
    m_dialogs = m_dialoguriSistem.get();
    QVBoxLayout *root = nullptr;
    // Whether m_id holds a value separates a stored invoice from a new one throughout the form,
    // starting with the title. The call also sets root, the layout that later takes the pages.
    const kit::BaraEcran bara = cantina_ui::baraForm(this, m_id ? u"Factură"_s : u"Factură nouă"_s, &root);
    // The form's bar has room: each action shows its name beside its icon.
    m_pdf = kit::butonBara(u"Export PDF (tipărire)"_s, u"Export PDF (tipărire)"_s, u"exportPdf"_s, bara.bara);
    m_pdf->setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 22));
    m_pdf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_pdf, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_exportPdf()); });
    bara.layout->addWidget(m_pdf);
    m_xml = kit::butonBara(u"Descarcă e-Factura XML"_s, u"Descarcă e-Factura XML"_s, u"descarcaXml"_s, bara.bara);
    m_xml->setIcon(kit::pictograma(u"code"_s, Qt::white, 22));
    m_xml->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_xml, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_descarcaXml()); });
    bara.layout->addWidget(m_xml);

    // _redraw selects these pages by number: 0 loading, 1 failed load, 2 the form. The order of
    // the addWidget calls must stay in step with it.
    m_pagini = new QStackedWidget(this);
    m_pagini->addWidget(cantina_ui::paginaSeIncarca(m_pagini));

    // The same failed-load page as the module's other forms, its text kept red.
    QWidget *eroare = cantina_ui::paginaEroareForm(m_pagini, [this] { kit::ruleazaFundal(_init()); });
    // The label is found by its object name, and _redraw writes to it on each call, so the name
    // has to match the one given in paginaEroareForm.
    m_textEroare = eroare->findChild<QLabel *>(u"textEroare"_s);
    kit::ton(m_textEroare, kit::Ton::eroare);
    m_pagini->addWidget(eroare);
    // The form has to be built before the snapshot and the first redraw below, because both use
    // its widgets; the snapshot, for one, reads the notes from m_observatii.
    m_pagini->addWidget(_construiesteForm());
    root->addWidget(m_pagini, 1);

    // Its "Salvează" keeps the state: an issued invoice stays issued, anything else is a draft.
    m_incarcat = _instantaneu();
    // The first lambda reports unsaved changes by comparing the form now with m_incarcat. The
    // snapshot just taken covers the time until _init finishes and replaces it with one of the
    // loaded invoice. The second lambda supplies the save.
    cantina_ui::gardaPagina(this, [this] { return _instantaneu() != m_incarcat; }, [this]() -> QCoro::Task<> {
        return _salveaza(m_stare.stare == u"emisa" ? u"emisa"_s : u"ciorna"_s);
    });
    _redraw();
    kit::ruleazaFundal(_init());
}

// Defined here because unique_ptr needs the complete SystemFileDialogs type to delete it, and this
// file includes it.
CantinaFacturaFormScreen::~CantinaFacturaFormScreen() = default;

// Reduces the form to one JSON value that can be compared. The id and the state are left blank, so
// they never count as an edit, and a missing client stands as 0. The comparison is by content:
// changing a quantity from "2" to "3" makes the form differ from m_incarcat, and typing "2" again
// makes it equal.
QJsonObject CantinaFacturaFormScreen::_instantaneu() const
{
    QJsonObject corp = cantina::corpFactura(std::nullopt, m_stare.idClient.value_or(0), QString(), m_stare.serie,
                                            m_stare.dataFactura, m_stare.dataScadenta, m_observatii->toPlainText(),
                                            m_stare.linii);
    // The form's rate is added apart from the lines, so choosing another rate shows up in the
    // comparison through the form's own value too.
    corp.insert(u"cota"_s, m_stare.cotaTva.textScurt());
    return corp;
}

QWidget *CantinaFacturaFormScreen::_construiesteForm()
{
    // Creates the fixed widgets once and leaves them without values; _redraw fills them, and
    // _redrawLinii adds the line cards. l is set by derulareForm through its address.
    QVBoxLayout *l = nullptr;
    QScrollArea *scroll = cantina_ui::derulareForm(m_pagini, &l, 860, 12, 8);
    scroll->setObjectName(u"form"_s);
    // The widget inside the scroll area that owns the layout. The labels and fields are created as
    // its children so that they scroll with it.
    QWidget *continut = l->parentWidget();

    m_emisa = kit::textSimplu(u"Factură EMISĂ — numerotată. Modificările rămân, dar numărul nu se schimbă."_s, continut,
                                   u"font-size:12pt;background:#E8F5E9;border-radius:6px;padding:8px;"_s, u"cutieEmisa"_s);
    l->addWidget(m_emisa);

    auto *card = new kit::CardClic(continut);
    card->setObjectName(u"cardClient"_s);
    card->setCursor(Qt::PointingHandCursor);
    kit::suprafata(card, kit::Suprafata::card);
    auto *lc = new QHBoxLayout(card);
    lc->setContentsMargins(12, 10, 12, 10);
    auto *persoana = new QLabel(card);
    persoana->setPixmap(kit::pixmapPictograma(u"person"_s, kGriFacturi, 22));
    lc->addWidget(persoana);
    m_client = kit::textSimplu(QString(), card, u"font-weight:bold;border:none;"_s, u"numeClient"_s);
    lc->addWidget(m_client, 1);
    auto *edit = new QLabel(card);
    edit->setPixmap(kit::pixmapPictograma(u"edit"_s, kGriFacturi, 20));
    lc->addWidget(edit);
    // A click on the card opens the picker; the pencil is a plain label with no handler of its
    // own.
    card->onClick = [this] { kit::ruleazaFundal(_alegeClient()); };
    l->addWidget(card);

    auto *date = new QHBoxLayout;
    date->addWidget(_dateField(u"Data factură"_s, u"dataFactura"_s, false), 1);
    date->addWidget(_dateField(u"Scadență"_s, u"dataScadenta"_s, true), 1);
    l->addLayout(date);

    auto *combo = new QHBoxLayout;
    auto *ls = new QVBoxLayout;
    ls->addWidget(kit::textSimplu(u"Serie"_s, continut, u"color:#424242;"_s));
    m_serie = new QComboBox(continut);
    m_serie->setObjectName(u"serie"_s);
    m_serie->setPlaceholderText(u"—"_s);
    // activated is emitted only when the user picks an entry. _redraw clears and refills this box
    // each time, and with currentIndexChanged that refill would call alegeSerie, which calls
    // _redraw again.
    connect(m_serie, &QComboBox::activated, this, [this](int i) { alegeSerie(m_serie->itemData(i).toString()); });
    ls->addWidget(m_serie);
    combo->addLayout(ls, 1);
    auto *lt = new QVBoxLayout;
    lt->addWidget(kit::textSimplu(u"TVA factură"_s, continut, u"color:#424242;"_s));
    m_cota = new QComboBox(continut);
    m_cota->setObjectName(u"cotaTva"_s);
    // As with the series, only a user's choice counts. The item data holds the bare number, such
    // as "9" for the entry "9%", so it can be parsed as a decimal.
    connect(m_cota, &QComboBox::activated, this,
            [this](int i) { alegeCota(Zecimal::citeste(m_cota->itemData(i).toString())); });
    lt->addWidget(m_cota);
    combo->addLayout(lt, 1);
    l->addLayout(combo);

    l->addWidget(kit::textSimplu(u"Linii"_s, continut, u"font-weight:bold;margin-top:8px;"_s));
    // Holds the line cards and nothing else, because _redrawLinii empties the whole layout before
    // it refills it.
    m_linii = new QVBoxLayout;
    m_linii->setSpacing(8);
    l->addLayout(m_linii);
    auto *adauga = new QPushButton(kit::pictograma(u"add"_s, AppTheme::primary, 18), u"Adaugă linie"_s, continut);
    adauga->setObjectName(u"adaugaLinie"_s);
    connect(adauga, &QPushButton::clicked, this, &CantinaFacturaFormScreen::adaugaLinie);
    l->addWidget(adauga, 0, Qt::AlignLeft);

    l->addWidget(cantina_ui::despartitor(continut));
    // Adds one label-and-amount row and returns the amount's label, which _redrawTotaluri writes
    // to later. No wrapping and a minimum width keep the amounts on one line, aligned at the
    // right.
    auto totalRow = [continut, l](const QString &eticheta, const QString &nume, bool bold) {
        auto *r = new QHBoxLayout;
        const QString stil = bold ? u"font-weight:bold;"_s : QString();
        r->addWidget(kit::textSimplu(eticheta, continut, stil), 1);
        QLabel *suma = kit::textSimplu(QString(), continut, stil, nume);
        suma->setWordWrap(false);
        suma->setMinimumWidth(160);
        suma->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r->addWidget(suma);
        l->addLayout(r);
        return suma;
    };
    m_totFara = totalRow(u"Total fără TVA"_s, u"totFara"_s, false);
    m_totTva = totalRow(u"TVA"_s, u"totTva"_s, false);
    m_total = totalRow(u"TOTAL"_s, u"total"_s, true);

    l->addWidget(kit::textSimplu(u"Observații"_s, continut, u"color:#424242;"_s));
    m_observatii = new QPlainTextEdit(continut);
    m_observatii->setObjectName(u"observatii"_s);
    m_observatii->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for two lines of text plus 20 pixels for the frame and margins: a line spacing of 17
    // gives 2 × 17 + 20 = 54.
    m_observatii->setFixedHeight(m_observatii->fontMetrics().lineSpacing() * 2 + 20);
    l->addWidget(m_observatii);

    auto *butoane = new QHBoxLayout;
    m_ciorna = new QPushButton(u"Salvează ciornă"_s, continut);
    m_ciorna->setObjectName(u"salveazaCiorna"_s);
    // Both buttons run the same save, and only the state passed along differs.
    connect(m_ciorna, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza(u"ciorna"_s)); });
    m_emite = new QPushButton(u"Emite factura"_s, continut);
    m_emite->setObjectName(u"emite"_s);
    connect(m_emite, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza(u"emisa"_s)); });
    for (QPushButton *b : {m_ciorna, m_emite}) {
        b->setMinimumHeight(36);
        butoane->addWidget(b, 1);
    }
    l->addLayout(butoane);
    // Takes up the spare height, so on a tall window the rows stay together at the top.
    l->addStretch(1);
    return scroll;
}

// Builds either date field. The flag decides which text in m_stare a picked day goes to and which
// member keeps the button, so the two dates cannot be mixed up between the handler and _redraw.
QWidget *CantinaFacturaFormScreen::_dateField(const QString &eticheta, const QString &nume, bool scadenta)
{
    auto *w = new QWidget(this);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(kit::textSimplu(eticheta, w, u"color:#424242;"_s));
    kit::ButonData *b = cantina_ui::butonData(nume, scadenta ? u"Scadență"_s : u"Data factură"_s, w);
    // The day is stored as text by _iso and comes back to the button through _redraw. The other
    // date is left as it was.
    connect(b, &kit::ButonData::aleasa, this, [this, scadenta](QDate zi) {
        (scadenta ? m_stare.dataScadenta : m_stare.dataFactura) = cantina::_iso(zi);
        _redraw();
    });
    l->addWidget(b);
    (scadenta ? m_dataScadenta : m_dataFactura) = b;
    return w;
}

// Expects a client row as the picker returns it, with the name under "denumire"; an invoice from
// the server has it under "client_denumire", which _init reads instead. If the row gives no
// whole-number id, idClient becomes empty and _salveaza refuses to save.
void CantinaFacturaFormScreen::setClient(const QJsonObject &client)
{
    m_stare.idClient = cantina::idIntreg(client.value(u"id_client"_s));
    m_stare.numeClient = json::text(client, u"denumire");
    _redraw();
}

// Sets both dates with a single redraw. The texts are stored as given, so they must already be in
// the format that _dateField stores.
void CantinaFacturaFormScreen::setDate(const QString &dataFactura, const QString &dataScadenta)
{
    m_stare.dataFactura = dataFactura;
    m_stare.dataScadenta = dataScadenta;
    _redraw();
}

// An invoice has one rate in this form, so a choice overwrites the rate on every line: lines at 9
// and 19 both become 5 when 5 is chosen. The cards are rebuilt as well, because each shows a
// result computed from its line.
void CantinaFacturaFormScreen::alegeCota(const Zecimal &cota)
{
    m_stare.cotaTva = cota;
    for (cantina::_Linie &l : m_stare.linii)
        l.cotaTva = cota;
    _redraw();
    _redrawLinii();
}

void CantinaFacturaFormScreen::alegeSerie(const QString &serie)
{
    m_stare.serie = serie;
    _redraw();
}

// A new line starts with the invoice's current rate. _init and stergeLinie also rely on this
// method to keep at least one line in the form.
void CantinaFacturaFormScreen::adaugaLinie()
{
    cantina::_Linie l;
    l.cotaTva = m_stare.cotaTva;
    m_stare.linii.append(l);
    _redrawLinii();
}

// The cards' handlers carry the index they were built with. Removing index 1 of three moves the
// line at 2 to 1, so all the cards are rebuilt to get fresh numbers.
void CantinaFacturaFormScreen::stergeLinie(int index)
{
    if (index < 0 || index >= m_stare.linii.size())
        return;
    m_stare.linii.removeAt(index);
    // Deleting the only line leaves an empty one in its place. adaugaLinie has already redrawn the
    // lines, hence the return.
    if (m_stare.linii.isEmpty()) {
        adaugaLinie();
        return;
    }
    _redrawLinii();
}

// Drops only the link to the product. The name, unit and price copied from it stay, and the
// rebuilt card lets them be edited, because it locks those fields only while idProdus is set.
void CantinaFacturaFormScreen::detaseazaProdus(int index)
{
    if (index < 0 || index >= m_stare.linii.size())
        return;
    m_stare.linii[index].idProdus.reset();
    _redrawLinii();
}

// The index was taken before the product picker opened, so it is checked again here. The cantina::
// prefix picks the free function that fills the line; without it the name would mean this method.
void CantinaFacturaFormScreen::aplicaProdus(int index, const QJsonObject &produs)
{
    if (index < 0 || index >= m_stare.linii.size())
        return;
    cantina::aplicaProdus(m_stare.linii[index], produs, m_stare.cotaTva);
    _redrawLinii();
}

// Fills the form in layers: the default rate from the settings, the first series on offer, then,
// for a stored invoice, its own values over both. The order matters, as a later step replaces what
// an earlier one set. The failed-load page runs it again from the start.
QCoro::Task<> CantinaFacturaFormScreen::_init()
{
    QPointer<CantinaFacturaFormScreen> self(this);
    m_stare.loading = true;
    m_stare.eroareIncarcare.clear();
    // Shows the loading page and hides the PDF and XML buttons until the data is in.
    _redraw();
    try {
        const QJsonObject setari = co_await apiServiceProvider().cantinaSetari();
        if (!self)
            co_return;
        m_stare.cotaTva = cantina::cotaImplicita(setari);
        QJsonArray serii = co_await apiServiceProvider().cantinaSerii();
        if (!self)
            co_return;
        m_stare.serii = std::move(serii);
        if (!m_stare.serii.isEmpty())
            m_stare.serie = json::text(m_stare.serii.first().toObject(), u"serie");
        if (m_id) {
            const int id = *m_id;
            const QJsonObject data = co_await apiServiceProvider().cantinaFacturaGet(id);
            if (!self)
                co_return;
            const QJsonObject f = data.value(u"factura"_s).toObject();
            const QJsonArray linii = data.value(u"linii"_s).toArray();
            m_stare.idClient = cantina::idIntreg(f.value(u"id_client"_s));
            m_stare.numeClient = json::text(f, u"client_denumire");
            m_stare.stare = cantina::stareFactura(f);
            // An invoice without a series keeps the first series on offer, set above.
            if (!json::text(f, u"serie").isEmpty())
                m_stare.serie = json::text(f, u"serie");
            m_stare.dataFactura = json::text(f, u"data_factura");
            m_stare.dataScadenta = json::text(f, u"data_scadenta");
            // The notes are not kept in m_stare; the text box is their only copy, and both the
            // save and the snapshot read them from there.
            m_observatii->setPlainText(json::text(f, u"observatii"));
            // The first line's rate becomes the invoice's rate, so with 19 in the settings and 9
            // on that line the form shows 9. It is set before the loop, because linieDinServer
            // receives it for each line.
            if (const std::optional<Zecimal> prima = cantina::cotaPrimaLinie(linii))
                m_stare.cotaTva = *prima;
            // A repeated load would otherwise append the server's lines to those already there.
            m_stare.linii.clear();
            for (const QJsonValue &v : linii)
                m_stare.linii.append(cantina::linieDinServer(v.toObject(), m_stare.cotaTva));
        }
        if (m_stare.linii.isEmpty())
            adaugaLinie();
    } catch (...) {
        if (!self)
            co_return;
        // The exception can be read only inside this handler. A new invoice gets just the message
        // and still opens; a stored one also gets the text for the failed-load page.
        const QString mesaj = mesajEroare(std::current_exception());
        // A stored invoice shown half loaded could be saved over with what is missing.
        if (m_id)
            m_stare.eroareIncarcare = mesaj;
        cantina_ui::snack(this, mesaj, cantina_ui::kRosu);
    }
    m_stare.loading = false;
    _redraw();
    _redrawLinii();
    // Taken after the state and the notes are filled in. Any earlier, the loaded values themselves
    // would count as unsaved changes.
    m_incarcat = _instantaneu();
    Q_EMIT incarcat();
}

// Brings the fixed widgets in line with m_stare. It changes no state, so it can be called after
// any change, but it leaves the line cards alone; those need _redrawLinii.
void CantinaFacturaFormScreen::_redraw()
{
    const bool emisa = m_stare.stare == u"emisa";
    // Loading wins over an error, and the form appears only when neither applies.
    m_pagini->setCurrentIndex(m_stare.loading ? 0 : !m_stare.eroareIncarcare.isEmpty() ? 1 : 2);
    m_textEroare->setText(m_stare.eroareIncarcare);
    const bool gata = !m_stare.loading && m_stare.eroareIncarcare.isEmpty();
    // The PDF needs an invoice stored on the server, so m_id must be set. The XML also needs it to
    // be issued.
    m_pdf->setVisible(m_id.has_value() && gata);
    m_xml->setVisible(m_id.has_value() && gata && emisa);
    m_emisa->setVisible(emisa);
    m_client->setText(m_stare.numeClient.isEmpty() ? u"Alege client"_s : m_stare.numeClient);
    cantina_ui::arataData(m_dataFactura, m_stare.dataFactura);
    cantina_ui::arataData(m_dataScadenta, m_stare.dataScadenta);

    m_serie->clear();
    for (const cantina::IntrareSerie &s : cantina::intrariSerii(m_stare.serii, m_stare.serie))
        m_serie->addItem(s.text, s.serie);
    // The entry is found by its data, not its label. If the series is not among the entries,
    // findData gives -1, nothing is selected and the placeholder "—" shows.
    m_serie->setCurrentIndex(m_serie->findData(m_stare.serie));
    // Once issued, the invoice has its number, so the series can no longer be chosen; the rate
    // below is locked in the same way.
    m_serie->setEnabled(!emisa);

    m_cota->clear();
    // The offered rates are stored as plain whole numbers, "9" for 9%, and looked up with
    // textScurt(). The two forms must agree, or a rate on offer would be added a second time.
    for (int c : cantina::coteOferite())
        m_cota->addItem(QString::number(c) + u'%', QString::number(c));
    // A rate from an older invoice that is not offered any more is shown as it is.
    if (m_cota->findData(m_stare.cotaTva.textScurt()) < 0)
        m_cota->addItem(cotaText(m_stare.cotaTva), m_stare.cotaTva.textScurt());
    // The search finds an entry here, because a missing rate has just been added.
    m_cota->setCurrentIndex(m_cota->findData(m_stare.cotaTva.textScurt()));
    m_cota->setEnabled(!emisa);

    // Offered for an issued invoice too: the server decides whether it may go back to a draft.
    m_ciorna->setEnabled(!m_stare.saving);
    // Both buttons are off during a save. _salveaza tests the same flag, since the leave-page
    // guard can call it without a button.
    m_emite->setEnabled(!m_stare.saving);
    _redrawTotaluri();
}

// TOTAL is the sum of the two amounts above it, not a separate calculation: 100 and 19 give 119.
// It runs on each keystroke in a line as well as on redraws.
void CantinaFacturaFormScreen::_redrawTotaluri()
{
    const Zecimal fara = cantina::_totFara(m_stare.linii);
    const Zecimal tva = cantina::_totTva(m_stare.linii);
    m_totFara->setText(_bani(fara) + u" RON"_s);
    m_totTva->setText(_bani(tva) + u" RON"_s);
    m_total->setText(_bani(fara + tva) + u" RON"_s);
}

void CantinaFacturaFormScreen::_redrawLinii()
{
    // The focus stays with its line's field, never on the next line's delete button.
    const cantina_ui::LocFocus focus = cantina_ui::locFocus(m_linii);
    // All the cards go, even for a change to one line, because a card's index, warning names and
    // locked fields are fixed when it is built.
    kit::goleste(m_linii);
    for (int i = 0; i < m_stare.linii.size(); ++i)
        m_linii->addWidget(_linieCard(i));
    // The two names are object names given in _linieCard, and renaming a field there has to be
    // followed here.
    cantina_ui::refaFocus(m_linii, focus, u"denumire"_s, u"stergeLinie"_s);
    _redrawTotaluri();
}

QWidget *CantinaFacturaFormScreen::_linieCard(int index)
{
    // This reference serves only while the card is being built. The handlers capture the index
    // instead, as a reference into the list could dangle once a line is added or removed.
    const cantina::_Linie &linie = m_stare.linii.at(index);
    const bool produs = linie.idProdus.has_value();
    // Built inside the page it is laid out in, so that it is polished with the page's style
    // before its size is taken.
    auto *card = new QFrame(m_linii->parentWidget());
    card->setObjectName(u"linie"_s);
    kit::suprafata(card, kit::Suprafata::card);
    // Its full height always: the page scrolls rather than squeeze the fields.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *l = new QVBoxLayout(card);
    l->setContentsMargins(10, 8, 10, 8);

    // Each field under its own label, which stays once the field is filled.
    // A field the product fills is read-only; `gri` fills it light grey as well.
    auto camp = [card](QBoxLayout *rand, const QString &nume, const QString &eticheta, const QString &text,
                       bool blocat, bool gri) {
        auto *coloana = new QVBoxLayout;
        coloana->setSpacing(2);
        QLabel *titlu = kit::textSimplu(eticheta, card, u"color:#424242;border:none;"_s, u"eticheta_"_s + nume);
        coloana->addWidget(titlu);
        auto *e = new QLineEdit(text, card);
        e->setObjectName(nume);
        e->setAccessibleName(eticheta);
        titlu->setBuddy(e);
        e->setReadOnly(blocat);
        if (blocat && gri)
            e->setStyleSheet(u"background:#F5F5F5;"_s);
        coloana->addWidget(e);
        rand->addLayout(coloana, 1);
        return e;
    };
    auto *r1 = new QHBoxLayout;
    // The name is locked while a product is linked but keeps its normal background, unlike the
    // unit and the price below.
    QLineEdit *denumire = camp(r1, u"denumire"_s, u"Denumire"_s, linie.denumire, produs, false);
    if (produs) {
        QToolButton *detaseaza = kit::butonCuPictograma(u"link_off"_s, kGriFacturi, 18,
                                                        u"Detașează produsul (editare manuală)"_s, u"detaseaza"_s, card);
        connect(detaseaza, &QToolButton::clicked, this, [this, index] { detaseazaProdus(index); });
        r1->addWidget(detaseaza, 0, Qt::AlignBottom);
    }
    // A list to search in, not a box.
    QToolButton *alege =
        kit::butonCuPictograma(u"manage_search"_s, kGriFacturi, 18, u"Alege din produse"_s, u"alegeProdus"_s, card);
    connect(alege, &QToolButton::clicked, this, [this, index] { kit::ruleazaFundal(_alegeProdus(index)); });
    r1->addWidget(alege, 0, Qt::AlignBottom);
    QToolButton *sterge =
        kit::butonCuPictograma(u"delete_outline"_s, cantina_ui::kRosu, 18, u"Șterge linia"_s, u"stergeLinie"_s, card);
    connect(sterge, &QToolButton::clicked, this, [this, index] { stergeLinie(index); });
    r1->addWidget(sterge, 0, Qt::AlignBottom);
    l->addLayout(r1);

    auto *r2 = new QHBoxLayout;
    // The quantity stays editable with a product linked, so a linked line can still be invoiced in
    // any amount.
    QLineEdit *cant = camp(r2, u"cantitate"_s, u"Cant."_s, linie.cantitate, false, false);
    // A hint to on-screen keyboards only; letters can still be typed, so the check further down is
    // needed.
    cant->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QLineEdit *um = camp(r2, u"um"_s, u"UM"_s, linie.um, produs, true);
    QLineEdit *pret = camp(r2, u"pret"_s, u"Preț"_s, linie.pretUnitar, produs, true);
    pret->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    l->addLayout(r2);
    // An unreadable figure counts as 0; a mistyped one ("15x") issues nothing.
    const QString numeLinie = u"Linia %1, "_s.arg(index + 1);
    // The name in the warning counts from 1, so the card at index 0 reports "Linia 1, Cant.".
    cantina_ui::verifica(cant, numeLinie + u"Cant."_s, &CantinaValidators::cifra);
    cantina_ui::verifica(pret, numeLinie + u"Preț"_s, &CantinaValidators::cifra);
    QLabel *rezultat = kit::textSimplu(cantina::rezultatLinie(linie), card, u"color:#757575;font-size:12pt;border:none;"_s,
                                            u"rezultatLinie"_s);
    rezultat->setAlignment(Qt::AlignRight);
    l->addWidget(rezultat);

    // The line's result and the totals follow the typing without rebuilding the card.
    auto schimba = [this, index, rezultat](QString cantina::_Linie::*membru) {
        // Makes one handler for whichever text member it is given, so the four fields share the
        // same code. The result label sits in the same card as the field, so the two exist
        // together.
        return [this, index, rezultat, membru](const QString &text) {
            if (index >= m_stare.linii.size())
                return;
            // The text is stored exactly as typed, and before the result and totals are worked out
            // from it. Figures are read from it only when they are calculated.
            m_stare.linii[index].*membru = text;
            rezultat->setText(cantina::rezultatLinie(m_stare.linii.at(index)));
            _redrawTotaluri();
        };
    };
    // Connected after the fields have received their texts, so building a card does not write back
    // into m_stare.
    connect(denumire, &QLineEdit::textChanged, this, schimba(&cantina::_Linie::denumire));
    connect(um, &QLineEdit::textChanged, this, schimba(&cantina::_Linie::um));
    connect(cant, &QLineEdit::textChanged, this, schimba(&cantina::_Linie::cantitate));
    connect(pret, &QLineEdit::textChanged, this, schimba(&cantina::_Linie::pretUnitar));
    return card;
}

QCoro::Task<> CantinaFacturaFormScreen::_alegeProdus(int index)
{
    // Closing the picker without a choice gives an empty result, and the line stays as it was.
    const std::optional<QJsonObject> ales = co_await cantina_ui::alegeDin(this, new CantinaProdusPicker(this));
    if (ales)
        aplicaProdus(index, *ales);
}

QCoro::Task<> CantinaFacturaFormScreen::_alegeClient()
{
    // An empty result keeps the present client.
    const std::optional<QJsonObject> ales = co_await cantina_ui::alegeDin(this, new _ClientPicker(this));
    if (ales)
        setClient(*ales);
}

// The three checks come before the saving flag is raised, so an early return has nothing to undo.
// The state is taken by value because the coroutine must keep it across the wait.
QCoro::Task<> CantinaFacturaFormScreen::_salveaza(QString stare)
{
    if (m_stare.saving)
        co_return;
    if (!m_stare.idClient) {
        cantina_ui::snack(this, u"Selectează un client."_s, cantina_ui::kPortocaliu);
        co_return;
    }
    // Stops on a figure that fails its check, such as "15x", which would otherwise be counted as
    // 0.
    if (kit::opresteLaGreseala(this))
        co_return;
    // Raised before the request starts, and the redraw turns the buttons off at once, so a second
    // click cannot send the invoice twice.
    m_stare.saving = true;
    _redraw();
    QJsonObject corp = cantina::corpFactura(m_id, *m_stare.idClient, stare, m_stare.serie, m_stare.dataFactura,
                                            m_stare.dataScadenta, m_observatii->toPlainText(), m_stare.linii);
    // The helper gets the flag itself and a redraw, so that the buttons can follow when the save
    // is over. mesajSalvare is passed as the function that words the outcome.
    auto sarcina = cantina_ui::salveazaCuMesaj(this, m_stare.saving,
                                               apiServiceProvider().cantinaFacturaSave(std::move(corp)),
                                               &cantina::mesajSalvare, [this] { _redraw(); });
    co_await std::move(sarcina);
}

// Fetches the invoice again instead of using the form, so the PDF holds what is stored on the
// server; edits not yet saved do not appear in it.
QCoro::Task<> CantinaFacturaFormScreen::_exportPdf()
{
    if (!m_id)
        co_return;
    QPointer<CantinaFacturaFormScreen> self(this);
    const int id = *m_id;
    try {
        const QJsonObject data = co_await apiServiceProvider().cantinaFacturaGet(id);
        if (!self)
            co_return;
        const QJsonObject setari = co_await apiServiceProvider().cantinaSetari();
        if (!self)
            co_return;
        const QJsonObject factura = data.value(u"factura"_s).toObject();
        const QByteArray pdf = CantinaFacturaPdf::genereaza(factura, numeUtilizatorFactura(),
                                                            data.value(u"linii"_s).toArray(), setari);
        // The file is written before any attempt to open it, so the two messages below can both
        // say where it is, whether or not a viewer starts.
        const QString cale = cantina::salveazaInDescarcari(pdf, cantina::numePdfFactura(factura, id));
        kit::deschideSiAnunta(this, cale,
                              {.text = platform::savedFileMessage(cale, u"PDF salvat"_s),
                               .fond = cantina_ui::kVerde,
                               .nedeschis = u"Salvat în "_s + platform::nativeFolderPath(cale),
                               .fondNedeschis = cantina_ui::kGriAlbastru});
    } catch (...) {
        if (self)
            cantina_ui::snack(this, mesajEroare(std::current_exception()), cantina_ui::kRosu);
    }
    // Sent after success and failure alike, so a listener is not left waiting; only a form without
    // an id or one already destroyed sends nothing.
    if (self)
        Q_EMIT exportTerminat();
}

QCoro::Task<> CantinaFacturaFormScreen::_descarcaXml()
{
    if (!m_id)
        co_return;
    QPointer<CantinaFacturaFormScreen> self(this);
    const int id = *m_id;
    try {
        const QJsonObject r = co_await apiServiceProvider().cantinaFacturaXml(id);
        if (!self)
            co_return;
        // The answer may carry an error text instead of a file. That is an ordinary result here,
        // not an exception, so it is shown directly and no save dialog opens.
        const cantina::XmlDescarcat xml = cantina::xmlDinRaspuns(r);
        if (!xml.eroare.isEmpty()) {
            cantina_ui::snack(this, xml.eroare, cantina_ui::kRosu);
        } else {
            const QStringList filtre{u"e-Factura XML (*.xml)"_s};
            // The suggested name comes from the answer. The dialog waits for the user, so the form
            // may be gone when it returns.
            const QString ales = co_await m_dialogs->saveAsAsync(this, u"Salvează e-Factura XML"_s, xml.fisier, filtre);
            if (!self)
                co_return;
            // An empty path means the dialog was cancelled: nothing is written and no message
            // appears.
            if (!ales.isEmpty()) {
                // The path may change here, so both the write and the message use cale, not the
                // name the dialog returned.
                const QString cale = cantina::cuExtensieXml(ales);
                platform::saveToFile(cale, xml.bytes);
                kit::anuntaSalvat(this, cale,
                                  {.text = platform::savedFileMessage(cale, u"e-Factura salvată"_s), .fond = cantina_ui::kVerde});
            }
        }
    } catch (...) {
        if (self)
            cantina_ui::snack(this, mesajEroare(std::current_exception()), cantina_ui::kRosu);
    }
    // Reached after a cancelled dialog or an error answer as well, not only after a saved file.
    if (self)
        Q_EMIT exportTerminat();
}
