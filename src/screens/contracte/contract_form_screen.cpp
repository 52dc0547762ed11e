/*
 * Edits a new or stored contract on one scrolling page and sends it through ContracteService. The
 * constructor shows a loading page and starts _incarcaDate(), which reads the clients and
 * categories, fills m_f for a stored contract and only then lets _construieste() make the fields.
 * From there the state is split: the chosen client, category and inspected person live in m_f, the
 * rest in the widgets, and formular() joins the two. _trimite() checks and sends that result for
 * the save buttons and for the guard alike. A null m_sectiuneCim means the fields do not exist
 * yet.
 */
#include "screens/contracte/contract_form_screen.h"

#include "foundation/api_errors.h"
#include "core/ceas.h"
#include "core/contracte/contracte_service.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/camp_cautare.h"
#include "widgets/campuri_formular.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"
#include "widgets/verificare_camp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {

// Set on the whole page, so it also reaches fields derived from QLineEdit, such as the search
// fields.
const QString kStilFormContract =
    u"QLineEdit{border:1px solid #9E9E9E;border-radius:8px;padding:6px 8px;background:white;}"
    u"QComboBox{border:1px solid #9E9E9E;border-radius:8px;padding:5px 8px;background:white;}"_s;

// Set on the field itself, before its text: it counts its own height from it.
const QString kStilTextContract = u"QTextEdit{border:1px solid #9E9E9E;border-radius:8px;padding:0 6px;background:white;}"_s;

kit::TextCrescator *textContract(const QString &nume, int maxLinii, const QString &text, QWidget *parent)
{
    auto *t = new kit::TextCrescator(parent, maxLinii);
    t->setObjectName(nume);
    t->setStyleSheet(kStilTextContract);
    t->setText(text);
    return t;
}

// The range offered for the contract's own dates. The static is built on first use and lives to
// the end of the program, so the reference handed out stays valid.
const LimiteData &limiteFormContract()
{
    static const LimiteData l(QDate(2020, 1, 1), QDate(2035, 1, 1));
    return l;
}

// Starts in 2000 rather than 2020, so a registry entry may be older than any date the contract's
// own fields accept.
const LimiteData &limiteRegistruContract()
{
    static const LimiteData l(QDate(2000, 1, 1), QDate(2035, 1, 1));
    return l;
}

QLabel *titluSectiuneContract(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    kit::ton(l, kit::Ton::primar);
    l->setStyleSheet(u"font-weight:bold;font-size:11pt;margin-top:10px;"_s);
    return l;
}

// Fills a drop-down whose entries carry the stored value as data, and selects `ales`.
QComboBox *comboContract(const QString &nume, const QList<contracte::OptiuneContract> &optiuni, const QString &ales,
                         QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nume);
    for (const contracte::OptiuneContract &o : optiuni)
        c->addItem(o.label, o.valoare);
    // findData() gives -1 for a value the list lacks, and max() turns it into 0, the first entry.
    // The callers pass their lists through cuValoareStocata together with the stored value first.
    c->setCurrentIndex(std::max(0, c->findData(ales)));
    return c;
}

// A drop-down whose first entry "—" stands for none; the entries are an enum's in order.
template<typename E>
QComboBox *comboEnumContract(const QString &nume, const QStringList &etichete, std::optional<E> ales, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nume);
    // The data is -1 for none and i for label i, so enum value 2 sits in row 3. The labels must
    // therefore follow the enum's numbering, unless the caller rewrites the data as the duration
    // and norm do.
    c->addItem(u"—"_s, -1);
    for (int i = 0; i < etichete.size(); ++i)
        c->addItem(etichete.at(i), i);
    c->setCurrentIndex(ales ? c->findData(int(*ales)) : 0);
    return c;
}

// Reverse of comboEnumContract: a negative number means no choice, any other is cast to the enum.
// The drop-down must have a current entry, since an invalid QVariant reads as 0 and would pass for
// the enum value 0.
template<typename E>
std::optional<E> enumDinComboContract(const QComboBox *c)
{
    const int v = c->currentData().toInt();
    return v < 0 ? std::nullopt : std::optional<E>(E(v));
}

// Makes a titled box with a note and hands its layout back through `continut`, which must not be
// null, for the caller to append its rows. Fields parented to the returned frame are shown and
// hidden with it.
QFrame *cutieSectiuneContract(const QString &nume, kit::Suprafata fel, const QString &icon, const QString &titlu,
                              const QString &nota, QWidget *parent, QVBoxLayout **continut)
{
    auto *f = new QFrame(parent);
    f->setObjectName(nume);
    kit::suprafata(f, fel);
    auto *l = new QVBoxLayout(f);
    l->setContentsMargins(12, 12, 12, 12);
    l->setSpacing(6);
    auto *cap = new QHBoxLayout;
    auto *ic = new QLabel(f);
    ic->setPixmap(kit::pixmapPictograma(icon, QColor(0x3F, 0x51, 0xB5), 20));
    cap->addWidget(ic);
    auto *t = new QLabel(titlu, f);
    t->setWordWrap(true);
    kit::ton(t, kit::Ton::primar);
    t->setStyleSheet(u"font-weight:bold;"_s);
    cap->addWidget(t, 1);
    l->addLayout(cap);
    auto *n = new QLabel(nota, f);
    n->setWordWrap(true);
    kit::ton(n, kit::Ton::secundar);
    n->setStyleSheet(u"font-size:9pt;"_s);
    l->addWidget(n);
    *continut = l;
    return f;
}

} // namespace

// m_f starts as a blank form for today. A new contract keeps it; for a stored one _incarcaDate()
// replaces it, since that needs the lists of clients and categories.
ContractFormScreen::ContractFormScreen(std::optional<Contract> contract, QWidget *parent)
    : QWidget(parent), m_editat(std::move(contract)), m_f(contracte::FormularContract::nou(ceas::azi()))
{
    setObjectName(u"contractFormScreen"_s);
    kit::BaraEcran bara = kit::baraEcran(m_editat ? u"Editează contract"_s : u"Contract nou"_s, this, contracte_ui::kIndigo);
    // The top button exists only when editing, so each later use of m_salveazaSus tests it for
    // null.
    if (m_editat) {
        m_salveazaSus = kit::butonBara(u"Salvează"_s, u"Salvează"_s, u"salveazaSusContract"_s, bara.bara);
        m_salveazaSus->setIcon(kit::pictograma(u"save"_s, Qt::white, 20));
        m_salveazaSus->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(m_salveazaSus, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
        bara.layout->addWidget(m_salveazaSus);
    }
    auto *root = kit::coloanaCuBara(this, bara.bara);
    m_pagini = new QStackedWidget(this);
    m_incarcare = kit::paginaIncarcare(m_pagini);
    m_pagini->addWidget(m_incarcare);
    root->addWidget(m_pagini, 1);
    // Disabled until _incarcaDate() has built the fields it would save.
    if (m_salveazaSus)
        m_salveazaSus->setEnabled(false);
    m_garda = kit::GardaModificari::dupaCampuri(this);
    // The guard saves through the same _trimite() as the buttons; its bool tells whether the
    // contract was accepted.
    m_garda->setSalvare([this] { return _trimite(); });
    kit::ruleazaFundal(_incarcaDate());
}

ContractFormScreen::~ContractFormScreen() = default;

// Runs once, from the constructor: reads both lists, settles m_f and builds the fields. The screen
// may be closed during the read, hence the check before any member is written.
QCoro::Task<> ContractFormScreen::_incarcaDate()
{
    QPointer<ContractFormScreen> self(this);
    const contracte_ui::ListeFormular liste = co_await contracte_ui::citesteListeFormular();
    if (!self)
        co_return;
    liste.pastreaza(m_clienti, m_categorii);
    // The stored contract is matched against the lists just read. The two citita() values go along
    // so that a list that was not read can be told from one that is really empty.
    if (m_editat)
        m_f = contracte::FormularContract::din(*m_editat, m_clienti, m_categorii, ceas::azi(), liste.clienti.citita(),
                                               liste.categorii.citita());
    // A failed read is reported, yet the form is still built, with whatever the lists hold.
    contracte_ui::arataEroareIncarcare(this, liste.exceptie());
    m_loading = false;
    _construieste();
    // Marked as saved only after the fields are filled, so the filling itself does not count as
    // the user's change.
    m_garda->marcheazaSalvat();
    if (m_salveazaSus)
        m_salveazaSus->setEnabled(true);
}

// Makes a line and registers it in m_linii under its key. formular() and _verificaNumere() find it
// by that key alone, and formular() uses the pointer untested, so each key it reads must have been
// registered here.
QLineEdit *ContractFormScreen::_linie(const QString &cheie, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(cheie);
    m_linii.insert(cheie, e);
    return e;
}

// Wraps a control with its label and an error text, and keeps the error label in m_erori. The key
// has to be the one corpContract() uses for its errors, or _aratEroare() cannot place the message.
QWidget *ContractFormScreen::_camp(const QString &eticheta, QWidget *control, const QString &cheie, QWidget *parent)
{
    QLabel *eroare = nullptr;
    QWidget *camp = kit::campCuEroare(eticheta, control, cheie, parent, &eroare);
    m_erori.insert(cheie, eroare);
    return camp;
}

// Builds the whole page from m_f, once, after the lists are read. The number checks come near the
// end because they look up lines, error labels and sections made above them, and _aratSectiuni()
// closes because it runs those checks.
void ContractFormScreen::_construieste()
{
    const contracte::FormularContract &f = m_f;
    auto *scroll = new QScrollArea(m_pagini);
    scroll->setObjectName(u"formularContract"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *pagina = new QWidget(scroll);
    pagina->setStyleSheet(kStilFormContract);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(16, 12, 16, 16);
    l->setSpacing(8);

    l->addWidget(titluSectiuneContract(u"Date generale"_s, pagina));
    QLineEdit *numar = _linie(u"numar_contract"_s, pagina);
    numar->setText(f.numar);
    m_titlu = textContract(u"titlu"_s, 4, f.titlu, pagina);
    QWidget *campNumar = _camp(u"Nr. contract *"_s, numar, u"numar_contract"_s, pagina);
    campNumar->setFixedWidth(150);
    // One line of title as high as the number beside it, their boxes and texts level.
    numar->ensurePolished();
    // Polishing applies the style sheet, so the heights measured next include its border and
    // padding.
    m_titlu->ensurePolished();
    // The taller of the two becomes the minimum for both: heights of 30 and 34 give 34 to each.
    const int inaltimeRand = std::max(numar->sizeHint().height(), m_titlu->inaltimeOLinie());
    numar->setMinimumHeight(inaltimeRand);
    m_titlu->setInaltimeMinima(inaltimeRand);
    l->addWidget(kit::randCampuri(pagina, {{campNumar, 0}, {_camp(u"Titlu contract *"_s, m_titlu, u"titlu"_s, pagina), 1}}));

    m_client = new kit::CampCautare(pagina);
    m_client->setObjectName(u"clientContract"_s);
    m_client->setPlaceholderText(u"Tastați pentru a căuta..."_s);
    m_client->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    m_client->setText(f.client ? contracte::etichetaClientContract(*f.client) : QString());
    // Keeps the filtered clients in m_oferiteClienti and returns one text for each, in the same
    // order, because the field reports a pick only as a position. The line break puts the subtitle
    // under the name.
    m_client->setSursa([this](const QString &q) {
        m_oferiteClienti = contracte::filtreazaClientiContract(m_clienti, q);
        QStringList out;
        for (const Client &c : std::as_const(m_oferiteClienti)) {
            const QString sub = contracte::subtitluClientContract(c);
            out.append(sub.isEmpty() ? c.denumire : c.denumire + u'\n' + sub);
        }
        return out;
    });
    // value() returns a copy, so the chosen client stays intact even if setting the field's text
    // makes it ask its source again and replace the offered list.
    connect(m_client, &kit::CampCautare::ales, this, [this](int i) { alegeClient(m_oferiteClienti.value(i)); });
    l->addWidget(_camp(u"Client *"_s, m_client, u"client_id"_s, pagina));

    m_categorie = new kit::CampCautare(pagina);
    m_categorie->setObjectName(u"categorieContract"_s);
    m_categorie->setPlaceholderText(u"Tastați pentru a căuta..."_s);
    m_categorie->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    m_categorie->setText(f.categorie ? f.categorie->toString() : QString());
    // Same pairing as for the clients: position i in the returned texts is position i in
    // m_oferiteCategorii. The object is added as a second line only when there is one.
    m_categorie->setSursa([this](const QString &q) {
        m_oferiteCategorii = contracte::filtreazaCategoriiContract(m_categorii, q);
        QStringList out;
        for (const CategorieContract &c : std::as_const(m_oferiteCategorii))
            out.append(c.obiect && !c.obiect->isEmpty() ? c.tip + u'\n' + *c.obiect : c.tip);
        return out;
    });
    connect(m_categorie, &kit::CampCautare::ales, this,
            [this](int i) { alegeCategorie(m_oferiteCategorii.value(i)); });
    auto *cutieCategorie = new QWidget(pagina);
    auto *lcat = new QHBoxLayout(cutieCategorie);
    lcat->setContentsMargins(0, 0, 0, 0);
    lcat->addWidget(m_categorie, 1);
    m_stergeCategorie = new QToolButton(cutieCategorie);
    m_stergeCategorie->setObjectName(u"stergeCategorieContract"_s);
    m_stergeCategorie->setAutoRaise(true);
    m_stergeCategorie->setToolTip(u"Fără categorie"_s);
    m_stergeCategorie->setIcon(kit::pictograma(u"close"_s, QColor(0x61, 0x61, 0x61), 16));
    // The category is optional, and this button is the way back to none; _aratSectiuni() shows it
    // only while a category is chosen.
    connect(m_stergeCategorie, &QToolButton::clicked, this, [this] { alegeCategorie(std::nullopt); });
    lcat->addWidget(m_stergeCategorie);
    l->addWidget(_camp(u"Categorie contract"_s, cutieCategorie, u"categorie_id"_s, pagina));

    l->addWidget(titluSectiuneContract(u"Perioade"_s, pagina));
    const QString format = u"dd.MM.yyyy"_s;
    m_dataInregistrare = new contracte_ui::LinieData(QString(), limiteFormContract(), f.dataInregistrare, format, pagina);
    m_dataInregistrare->setObjectName(u"dataInregistrareContract"_s);
    m_dataInceput = new contracte_ui::LinieData(QString(), limiteFormContract(), f.dataInceput, format, pagina);
    m_dataInceput->setObjectName(u"dataInceputContract"_s);
    m_dataSfarsit = new contracte_ui::LinieData(QString(), limiteFormContract(), f.dataSfarsit, format, pagina);
    m_dataSfarsit->setObjectName(u"dataSfarsitContract"_s);
    m_dataSfarsit->setGol(u"— nespecificată —"_s);
    // Proposes an end 365 days after the start shown at that moment, or after today if there is
    // none. A start on 1 September gives 1 September of the next year, or 31 August when a 29
    // February lies between.
    m_dataSfarsit->setStartGol([this] { return m_dataInceput->data().value_or(ceas::azi()).addDays(365); });
    l->addWidget(kit::randCampuri(pagina, {{_camp(u"Data înregistrare *"_s, m_dataInregistrare, u"data_inregistrare"_s, pagina), 1},
                                           {_camp(u"Data început *"_s, m_dataInceput, u"data_inceput"_s, pagina), 1},
                                           {_camp(u"Data sfârșit"_s, m_dataSfarsit, u"data_sfarsit"_s, pagina), 1}}));
    m_periodicitate = comboContract(u"periodicitateContract"_s,
                                    contracte::cuValoareStocata(contracte::optiuniPeriodicitate(), f.periodicitate),
                                    f.periodicitate, pagina);
    // The switch with its subtitle under it, level with the periodicity's drop-down.
    auto *cutieRegenerare = new QWidget(pagina);
    auto *lreg = new QVBoxLayout(cutieRegenerare);
    lreg->setContentsMargins(0, 0, 0, 0);
    lreg->setSpacing(0);
    m_regenerare = new QCheckBox(u"Regenerare automată"_s, cutieRegenerare);
    m_regenerare->setObjectName(u"regenerareContract"_s);
    m_regenerare->setChecked(f.regenerare);
    lreg->addWidget(m_regenerare);
    auto *subRegenerare = new QLabel(u"Generează lunar"_s, cutieRegenerare);
    subRegenerare->setObjectName(u"subtitluRegenerare"_s);
    kit::ton(subRegenerare, kit::Ton::secundar);
    subRegenerare->setStyleSheet(u"font-size:9pt;"_s);
    // Indents the subtitle by the width of the tick box plus 6 pixels, to bring it under the text
    // and not under the box.
    subRegenerare->setContentsMargins(m_regenerare->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6, 0, 0, 0);
    lreg->addWidget(subRegenerare);
    lreg->addStretch(1);
    l->addWidget(kit::randCampuri(pagina, {{_camp(u"Periodicitate"_s, m_periodicitate, u"tip_periodicitate"_s, pagina), 1},
                                           {cutieRegenerare, 1}}));

    l->addWidget(titluSectiuneContract(u"Valoare"_s, pagina));
    QLineEdit *valoare = _linie(u"valoare_totala"_s, pagina);
    valoare->setText(f.valoare);
    m_moneda = comboContract(u"monedaContract"_s, contracte::cuValoareStocata(contracte::optiuniMoneda(), f.moneda),
                             f.moneda, pagina);
    m_status = comboContract(u"statusContract"_s, contracte::cuValoareStocata(contracte::optiuniStatus(), f.status),
                             f.status, pagina);
    QWidget *campMoneda = _camp(u"Moneda"_s, m_moneda, u"moneda"_s, pagina);
    campMoneda->setFixedWidth(120);
    QWidget *campStatus = _camp(u"Status"_s, m_status, u"status"_s, pagina);
    campStatus->setFixedWidth(160);
    l->addWidget(kit::randCampuri(pagina, {{_camp(u"Valoare totală"_s, valoare, u"valoare_totala"_s, pagina), 1},
                                           {campMoneda, 0},
                                           {campStatus, 0}}));
    // At least three lines: a field of fixed lines, not one that grows from one.
    m_observatii = new QPlainTextEdit(f.observatii, pagina);
    m_observatii->setObjectName(u"observatii"_s);
    // Three text lines plus 16 pixels for the frame and margins: a line spacing of 17 gives 67.
    m_observatii->setFixedHeight(m_observatii->fontMetrics().lineSpacing() * 3 + 16);
    l->addWidget(_camp(u"Observații"_s, m_observatii, u"observatii"_s, pagina));

    // Employment section.
    QVBoxLayout *lc = nullptr;
    // The section is always built, whatever the category, and _aratSectiuni() only shows or hides
    // it. What was typed therefore survives a change of category and back.
    m_sectiuneCim = cutieSectiuneContract(u"sectiuneCim"_s, kit::Suprafata::info, u"work"_s,
                                          u"Detalii CIM (Contract Individual de Muncă)"_s,
                                          u"Câmpuri specifice CIM — vor înlocui placeholderele din template-ul de contract"_s,
                                          pagina, &lc);
    QLineEdit *registru = _linie(u"nr_registru_general"_s, m_sectiuneCim);
    registru->setText(f.nrRegistru);
    m_dataRegistru = new contracte_ui::LinieData(QString(), limiteRegistruContract(), f.dataRegistru, format, m_sectiuneCim);
    m_dataRegistru->setObjectName(u"dataRegistruContract"_s);
    m_dataRegistru->setGol(u"— nespecificată —"_s);
    lc->addWidget(kit::randCampuri(m_sectiuneCim,
                                   {{_camp(u"Nr. registru general (REVISAL)"_s, registru, u"nr_registru_general"_s, m_sectiuneCim), 1},
                                   {_camp(u"Data înregistrare registru"_s, m_dataRegistru, u"data_inregistrare_registru"_s, m_sectiuneCim), 1}}));
    m_durata = comboEnumContract<TipDurata>(u"durataContract"_s, {u"Nedeterminată"_s, u"Determinată"_s}, std::nullopt,
                                            m_sectiuneCim);
    // The drop-down lists "Nedeterminată" before "Determinată": its data carries the enum.
    m_durata->setItemData(1, int(TipDurata::nedeterminata));
    m_durata->setItemData(2, int(TipDurata::determinata));
    // Selected only after the data has been rewritten. Passing f.durata to the helper would have
    // searched the provisional numbers 0 and 1, which follow the order of the labels and not the
    // enum.
    m_durata->setCurrentIndex(f.durata ? m_durata->findData(int(*f.durata)) : 0);
    m_norma = comboEnumContract<TipNorma>(u"normaContract"_s, {u"Normă întreagă"_s, u"Fracțiune de normă"_s},
                                          std::nullopt, m_sectiuneCim);
    // The same rewriting for the norm: the data comes from the enum itself, so the labels' order
    // does not matter, and the stored choice is looked up afterwards.
    m_norma->setItemData(1, int(TipNorma::integrala));
    m_norma->setItemData(2, int(TipNorma::partiala));
    m_norma->setCurrentIndex(f.norma ? m_norma->findData(int(*f.norma)) : 0);
    lc->addWidget(kit::randCampuri(m_sectiuneCim, {{_camp(u"Durata"_s, m_durata, u"tip_durata"_s, m_sectiuneCim), 1},
                                                   {_camp(u"Tip normă"_s, m_norma, u"tip_norma"_s, m_sectiuneCim), 1}}));
    // Label and key of each number, split into the two rows of the section. The same keys appear
    // in valoriCim, in _verificaNumere() and in formular(), so a new number has to be added to all
    // of them.
    const std::pair<QString, QString> numere1[] = {{u"Ore/săpt"_s, u"ore_saptamana"_s},
                                                   {u"Salariu brut (lei)"_s, u"salariu_brut"_s},
                                                   {u"Spor rural (lei)"_s, u"spor_rural"_s}};
    const std::pair<QString, QString> numere2[] = {{u"Spor suprasolicitare (lei)"_s, u"spor_suprasolicitare"_s},
                                                   {u"Dirigenție (%)"_s, u"indemnizatie_dirigentie_proc"_s},
                                                   {u"Normă hrană (lei)"_s, u"norma_hrana"_s},
                                                   {u"Concediu (zile)"_s, u"concediu_zile"_s}};
    // The starting texts by key, so that one loop can fill a row. A key absent here would start
    // its field empty.
    const QMap<QString, QString> valoriCim{{u"ore_saptamana"_s, f.ore},
                                           {u"salariu_brut"_s, f.salariu},
                                           {u"spor_rural"_s, f.sporRural},
                                           {u"spor_suprasolicitare"_s, f.sporSuprasolicitare},
                                           {u"indemnizatie_dirigentie_proc"_s, f.dirigentie},
                                           {u"norma_hrana"_s, f.normaHrana},
                                           {u"concediu_zile"_s, f.concediu}};
    auto *r1 = new QWidget(m_sectiuneCim);
    auto *lr1 = new QHBoxLayout(r1);
    lr1->setContentsMargins(0, 0, 0, 0);
    for (const auto &[eticheta, cheie] : numere1) {
        QLineEdit *e = _linie(cheie, r1);
        e->setText(valoriCim.value(cheie));
        lr1->addWidget(_camp(eticheta, e, cheie, r1), 1, Qt::AlignTop);
    }
    lc->addWidget(r1);
    auto *r2 = new QWidget(m_sectiuneCim);
    auto *lr2 = new QHBoxLayout(r2);
    lr2->setContentsMargins(0, 0, 0, 0);
    for (const auto &[eticheta, cheie] : numere2) {
        QLineEdit *e = _linie(cheie, r2);
        e->setText(valoriCim.value(cheie));
        // Normally the line itself goes under the label. For the percentage a small box with the
        // line and its "%" takes its place, while m_linii still points to the line, so reading and
        // checking it stay the same.
        QWidget *control = e;
        if (cheie == u"indemnizatie_dirigentie_proc") {
            control = new QWidget(r2);
            auto *lp = new QHBoxLayout(control);
            lp->setContentsMargins(0, 0, 0, 0);
            lp->setSpacing(4);
            e->setParent(control);
            lp->addWidget(e, 1);
            lp->addWidget(new QLabel(u"%"_s, control));
            // The field with its unit is one control: it reads the label above the pair.
            control->setFocusProxy(e);
        }
        lr2->addWidget(_camp(eticheta, control, cheie, r2), 1, Qt::AlignTop);
    }
    lc->addWidget(r2);
    m_locMunca = textContract(u"loc_munca_secundar"_s, 3, f.locMunca, m_sectiuneCim);
    m_locMunca->setIndiciu(u"Ex: ȘCOALA GIMNAZIALĂ NR. 2 DEMOVILLE"_s);
    lc->addWidget(_camp(u"Loc muncă secundar (structură arondată)"_s, m_locMunca, u"loc_munca_secundar"_s, m_sectiuneCim));
    l->addWidget(m_sectiuneCim);

    // Inspection section.
    QVBoxLayout *li = nullptr;
    m_sectiuneInspectie = cutieSectiuneContract(u"sectiuneInspectie"_s, kit::Suprafata::avertisment, u"checklist"_s,
                                                u"Detalii inspecție (profesor metodist)"_s,
                                                u"Contractul civil de furnizare servicii — inspecție pentru grad didactic"_s,
                                                pagina, &li);
    m_cadru = new kit::CampCautare(m_sectiuneInspectie);
    m_cadru->setObjectName(u"cadruContract"_s);
    m_cadru->setPlaceholderText(u"Caută cadru didactic (după nume sau CNP)"_s);
    m_cadru->setClearButtonEnabled(true);
    m_cadru->setText(f.cadru ? contracte::etichetaCadru(*f.cadru) : QString());
    // Offers only the clients that _clientiPF lets through, and keeps them in m_oferiteCadre so
    // that the reported position can be turned back into a client.
    m_cadru->setSursa([this](const QString &q) {
        m_oferiteCadre = contracte::filtreazaCadre(contracte::_clientiPF(m_clienti), q);
        QStringList out;
        for (const Client &c : std::as_const(m_oferiteCadre))
            out.append(c.denumire + u'\n' + contracte::subtitluCadru(c));
        return out;
    });
    connect(m_cadru, &kit::CampCautare::ales, this, [this](int i) { alegeCadru(m_oferiteCadre.value(i)); });
    // formular() takes the inspected person from m_f and never from this text, so emptying the
    // field, by hand or with its clear button, has to drop the choice as well.
    connect(m_cadru, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.isEmpty())
            m_f.cadru.reset();
    });
    li->addWidget(_camp(u"Cadru inspectat *"_s, m_cadru, u"cadru_inspectat_id"_s, m_sectiuneInspectie));
    // These labels are used with their plain positions, so they must stay in the numeric order of
    // TipInspectie: the first is 0, the fourth 3. The same holds for GradVizat below.
    m_tipInspectie = comboEnumContract<TipInspectie>(
        u"tipInspectieContract"_s,
        {u"Inspecția curentă 1"_s, u"Inspecția curentă 2"_s, u"Inspecția specială"_s, u"Inspecția specială grad I (doctor)"_s},
        f.tipInspectie, m_sectiuneInspectie);
    m_gradVizat = comboEnumContract<GradVizat>(u"gradVizatContract"_s, {u"Gradul II"_s, u"Gradul I"_s, u"Gradul I (doctor)"_s},
                                               f.gradVizat, m_sectiuneInspectie);
    li->addWidget(kit::randCampuri(m_sectiuneInspectie,
                                   {{_camp(u"Tip inspecție"_s, m_tipInspectie, u"tip_inspectie"_s, m_sectiuneInspectie), 1},
                                   {_camp(u"Grad vizat"_s, m_gradVizat, u"grad_vizat"_s, m_sectiuneInspectie), 1}}));
    QLineEdit *sesiune = _linie(u"sesiune_examen"_s, m_sectiuneInspectie);
    sesiune->setPlaceholderText(u"ex: august 2026"_s);
    sesiune->setText(f.sesiune);
    QLineEdit *nrOre = _linie(u"nr_ore_inspectie"_s, m_sectiuneInspectie);
    nrOre->setPlaceholderText(u"ex: 5 (curentă) / 7 (specială grad I)"_s);
    nrOre->setText(f.nrOre);
    QLineEdit *tarif = _linie(u"tarif_orar"_s, m_sectiuneInspectie);
    tarif->setText(f.tarif);
    li->addWidget(kit::randCampuri(m_sectiuneInspectie,
                                   {{_camp(u"Sesiune"_s, sesiune, u"sesiune_examen"_s, m_sectiuneInspectie), 1},
                                   {_camp(u"Nr. ore inspecție"_s, nrOre, u"nr_ore_inspectie"_s, m_sectiuneInspectie), 1},
                                   {_camp(u"Tarif orar (lei)"_s, tarif, u"tarif_orar"_s, m_sectiuneInspectie), 1}}));
    l->addWidget(m_sectiuneInspectie);

    m_salveazaJos = new QPushButton(m_editat ? u"Salvează modificările"_s : u"Creează contractul"_s, pagina);
    m_salveazaJos->setObjectName(u"salveazaContract"_s);
    m_salveazaJos->setIcon(kit::pictograma(u"save"_s, Qt::white, 18));
    kit::butonInCuloare(m_salveazaJos, QColor(0x3F51B5));
    connect(m_salveazaJos, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    l->addSpacing(8);
    l->addWidget(m_salveazaJos);
    l->addStretch(1);
    scroll->setWidget(pagina);
    // m_pagina is where _aratSectiuni() and _trimite() look for the number checks.
    m_pagina = scroll;
    m_pagini->addWidget(scroll);
    m_pagini->setCurrentWidget(scroll);
    _verificaNumere();
    // The date fields report their changes through a signal of their own, so they are tied to the
    // guard one by one.
    for (contracte_ui::LinieData *d : {m_dataInregistrare, m_dataInceput, m_dataSfarsit, m_dataRegistru})
        connect(d, &contracte_ui::LinieData::schimbata, m_garda, &kit::GardaModificari::marcheazaModificat);
    _aratSectiuni();
}

// Attaches a check to each numeric line, writing into the error label that _camp() registered
// under the same key. It needs both sections and all the lines in place.
void ContractFormScreen::_verificaNumere()
{
    // A section's numbers count only while it is shown: a hidden section is sent empty.
    struct Numar
    {
        const char16_t *cheie;
        const char16_t *nume;
        bool zecimale;
        QWidget *sectiune;
    };
    // `zecimale` is false for the leave days and the inspection hours, which are checked as whole
    // numbers. The total value has no section, so it is checked at all times.
    const Numar numere[] = {{u"valoare_totala", u"Valoare totală", true, nullptr},
                            {u"ore_saptamana", u"Ore/săpt", true, m_sectiuneCim},
                            {u"salariu_brut", u"Salariu brut (lei)", true, m_sectiuneCim},
                            {u"spor_rural", u"Spor rural (lei)", true, m_sectiuneCim},
                            {u"spor_suprasolicitare", u"Spor suprasolicitare (lei)", true, m_sectiuneCim},
                            {u"indemnizatie_dirigentie_proc", u"Dirigenție (%)", true, m_sectiuneCim},
                            {u"norma_hrana", u"Normă hrană (lei)", true, m_sectiuneCim},
                            {u"concediu_zile", u"Concediu (zile)", false, m_sectiuneCim},
                            {u"nr_ore_inspectie", u"Nr. ore inspecție", false, m_sectiuneInspectie},
                            {u"tarif_orar", u"Tarif orar (lei)", true, m_sectiuneInspectie}};
    for (const Numar &n : numere) {
        const QString cheie = QString::fromUtf16(n.cheie);
        QPointer<QWidget> sectiune(n.sectiune);
        const bool zecimale = n.zecimale;
        new kit::VerificareCamp(m_linii.value(cheie), QString::fromUtf16(n.nume),
                                [sectiune, zecimale](const QString &text) {
                                    // isHidden() tells whether the section itself was hidden.
                                    // isVisible() would also be false while the page or window
                                    // around it is not shown, and would then skip checks that are
                                    // needed. An empty answer means no error, so a bad number left
                                    // in a hidden section does not stop the save.
                                    if (sectiune && sectiune->isHidden())
                                        return QString();
                                    return contracte::motivNumarContract(text, zecimale);
                                },
                                m_erori.value(cheie));
    }
}

// Brings the sections and the clear button in line with the category in m_f. Called after building
// and after each change of category.
void ContractFormScreen::_aratSectiuni()
{
    if (!m_sectiuneCim)
        return;
    m_sectiuneCim->setVisible(contracte::_afiseazaSectiuneCIM(m_f));
    m_sectiuneInspectie->setVisible(contracte::_afiseazaSectiuneInspectie(m_f));
    m_stergeCategorie->setVisible(m_f.categorie.has_value());
    // What a check answers depends on whether its section is shown, so all are run again: an error
    // disappears with its section and returns with it.
    for (kit::VerificareCamp *v : kit::verificari(m_pagina))
        v->verifica();
}

// Gives the form as it stands: a copy of m_f overwritten with the widgets' contents. m_f itself is
// not changed, so its text values stay those from loading; the client, category and inspected
// person are the parts taken from it.
contracte::FormularContract ContractFormScreen::formular() const
{
    contracte::FormularContract f = m_f;
    // Before the fields exist, the loaded or blank form is the whole answer.
    if (!m_sectiuneCim)
        return f;
    const auto t = [this](const char16_t *cheie) { return m_linii.value(QString::fromUtf16(cheie))->text(); };
    f.numar = t(u"numar_contract");
    f.titlu = m_titlu->text();
    f.observatii = m_observatii->toPlainText();
    f.valoare = t(u"valoare_totala");
    // The two required dates fall back to their earlier value when the field has none, while the
    // end and registry dates may really be empty.
    f.dataInregistrare = m_dataInregistrare->data().value_or(f.dataInregistrare);
    f.dataInceput = m_dataInceput->data().value_or(f.dataInceput);
    f.dataSfarsit = m_dataSfarsit->data();
    f.periodicitate = m_periodicitate->currentData().toString();
    f.regenerare = m_regenerare->isChecked();
    f.moneda = m_moneda->currentData().toString();
    f.status = m_status->currentData().toString();
    f.nrRegistru = t(u"nr_registru_general");
    f.dataRegistru = m_dataRegistru->data();
    // Reads the enum from the entry's data, which is why _construieste() rewrote it for these two
    // drop-downs.
    f.durata = enumDinComboContract<TipDurata>(m_durata);
    f.norma = enumDinComboContract<TipNorma>(m_norma);
    f.ore = t(u"ore_saptamana");
    f.salariu = t(u"salariu_brut");
    f.sporRural = t(u"spor_rural");
    f.sporSuprasolicitare = t(u"spor_suprasolicitare");
    f.dirigentie = t(u"indemnizatie_dirigentie_proc");
    f.normaHrana = t(u"norma_hrana");
    f.concediu = t(u"concediu_zile");
    f.locMunca = m_locMunca->text();
    f.tipInspectie = enumDinComboContract<TipInspectie>(m_tipInspectie);
    f.gradVizat = enumDinComboContract<GradVizat>(m_gradVizat);
    f.sesiune = t(u"sesiune_examen");
    f.nrOre = t(u"nr_ore_inspectie");
    f.tarif = t(u"tarif_orar");
    return f;
}

// Stores the client and lets prefillClient() derive values from it. That works on the copy made by
// formular(), so what the user has already typed is taken into account.
void ContractFormScreen::alegeClient(const Client &client)
{
    if (!m_sectiuneCim)
        return;
    m_f.client = client;
    m_client->setText(contracte::etichetaClientContract(client));
    contracte::FormularContract f = formular();
    contracte::prefillClient(f, client);
    // Only the hours, the salary and the title are carried back to the screen. Anything else
    // prefillClient() might change stays in the local copy and is lost, so a further prefilled
    // field needs its own line here.
    m_linii.value(u"ore_saptamana"_s)->setText(f.ore);
    m_linii.value(u"salariu_brut"_s)->setText(f.salariu);
    // An unchanged title is not set again, which leaves the user's editing position alone.
    if (m_titlu->text() != f.titlu)
        m_titlu->setText(f.titlu);
}

// Stores the category, or none, and then updates the sections. The order matters because
// _aratSectiuni() decides from m_f, not from the field's text.
void ContractFormScreen::alegeCategorie(std::optional<CategorieContract> categorie)
{
    if (!m_sectiuneCim)
        return;
    m_f.categorie = std::move(categorie);
    m_categorie->setText(m_f.categorie ? m_f.categorie->toString() : QString());
    _aratSectiuni();
}

// Both the store and the text are set here; with no person the text becomes empty, and the handler
// on the field then resets a value that is already empty.
void ContractFormScreen::alegeCadru(std::optional<Client> cadru)
{
    if (!m_sectiuneCim)
        return;
    m_f.cadru = std::move(cadru);
    m_cadru->setText(m_f.cadru ? contracte::etichetaCadru(*m_f.cadru) : QString());
}

// Goes through all the labels and not through the errors, so a field corrected since the last
// attempt gets an empty text and is hidden again.
void ContractFormScreen::_aratEroare(const QMap<QString, QString> &erori)
{
    for (auto it = m_erori.cbegin(); it != m_erori.cend(); ++it) {
        const QString e = erori.value(it.key());
        it.value()->setText(e);
        it.value()->setVisible(!e.isEmpty());
    }
}

// For the buttons, which have no use for the outcome that _trimite() returns.
QCoro::Task<> ContractFormScreen::_salveaza()
{
    co_await _trimite();
}

// Validates, sends and reports whether the contract was accepted. Returns false without sending
// while loading, during another save, before the fields exist or when a number check fails.
QCoro::Task<bool> ContractFormScreen::_trimite()
{
    // The page is examined last because it exists only once the earlier conditions have passed.
    // m_saving keeps a second click, or the guard, from sending the contract twice.
    if (m_loading || m_saving || !m_sectiuneCim || kit::opresteLaGreseala(m_pagina))
        co_return false;
    // corpContract() gives either a contract or the errors by field. The errors are shown in both
    // cases, which also clears those of an earlier attempt.
    const contracte::CorpContract corp = contracte::corpContract(formular());
    _aratEroare(corp.erori);
    if (!corp.contract) {
        // A missing client gets a notice besides the text under its field, which may be scrolled
        // out of view.
        if (corp.erori.contains(QString::fromUtf16(contracte::camp_contract::client)))
            kit::snack(this, u"Selectați un client"_s);
        co_return false;
    }
    // Set before the first await, so any other call that arrives while the request runs turns back
    // at the top.
    m_saving = true;
    _aratSalvare();
    const Contract c = *corp.contract;
    const bool editare = m_editat.has_value();
    // A coroutine lambda reads its captures from the closure object, not from its own frame, so
    // the closure has to outlive the request. It is moved into trimiteFormular and holds copies,
    // with no pointer to this screen.
    std::function<QCoro::Task<QJsonObject>()> trimitere = [c, editare]() -> QCoro::Task<QJsonObject> {
        if (editare)
            co_return co_await contracte::ContracteService::updateContract(c);
        co_return co_await contracte::ContracteService::addContract(c);
    };
    // The flag is not reset in this method; after the call _aratSalvare() only shows the value it
    // finds.
    auto sarcina = contracte_ui::trimiteFormular(this, std::move(trimitere),
                                                 editare ? u"Contract actualizat"_s : u"Contract creat"_s, m_saving);
    const contracte_ui::Salvare salvare = co_await std::move(sarcina);
    if (salvare == contracte_ui::Salvare::primita) {
        // Marked as saved before the signal, because a listener may close the page at once, as the
        // contract's detail page does, and the guard must not see unsaved changes then.
        m_garda->marcheazaSalvat();
        Q_EMIT salvat();
    } else if (salvare == contracte_ui::Salvare::refuzata) {
        // A refusal keeps the form open with its contents, so the buttons are brought up to date
        // for another attempt. With any other outcome no member is touched after the await.
        _aratSalvare();
    }
    // Uses only the local result, since the listeners of salvat may already have closed the
    // screen.
    co_return salvare == contracte_ui::Salvare::primita;
}

// Matches both save buttons to m_saving. The bottom button is used untested, so this may be called
// only once the fields are built, as _trimite() makes sure.
void ContractFormScreen::_aratSalvare()
{
    m_salveazaJos->setEnabled(!m_saving);
    if (m_salveazaSus)
        m_salveazaSus->setEnabled(!m_saving);
    // While the request runs a small white ring stands in the bottom button's icon.
    kit::inelInButon(m_salveazaJos, m_saving, 16, Qt::white);
}
