/*
 * Reports on one class's marks and absences: a summary by pupil, the absences of a period, the
 * yearly averages and a filtered detail table, each with its export. _incarca fetches the rows and
 * then the averages, _arata picks the page and fills the tables, and _incarcaModule adds the
 * school modules afterwards. A new period refills only the absences, and a new filter only the
 * detail. Replies are matched to the latest load through m_incarcare. The exports pack their data
 * into an Export, which _exporta generates in the background, saves and opens.
 */
#include "screens/diriginte/carnet_raport_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/limite_data.h"
#include "core/rapoarte/rapoarte_secretar.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "foundation/json_util.h"
#include "platform/system/background_task.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"
#include "services/carnet_raport_pdf_service.h"
#include "services/pdf_carnet_service.h"
#include "services/pdf_situatie_absente_service.h"
#include "widgets/latime_continut.h"
#include "widgets/bara_perioada.h"
#include "widgets/butoane_tabel.h"
#include "widgets/buton_data.h"
#include "widgets/dialog_data.h"
#include "widgets/card_clic.h"
#include "widgets/flow_layout.h"
#include "widgets/inel_progres.h"
#include "widgets/linie_separare.h"
#include "widgets/loc_focus.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/veridan_app_bar.h"

#include <algorithm>

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace cr = carnet_raport;

namespace {

const QColor kRosuRaportCarnet(0xD3, 0x2F, 0x2F);

// Chips and the filter bar's outlined buttons, over the theme's filled ones.
const QString kStilSegmentCarnet =
    u"QPushButton{background:white;color:#212121;border:1px solid #BDBDBD;border-radius:0;padding:0 14px;"
    u"min-width:0;min-height:38px;font-weight:normal;}"
    u"QPushButton:checked{background:#E0F2F1;color:#00695C;border-color:#00838F;font-weight:bold;}"_s;

// A read-only table at least 220 pixels high. That minimum lasts only for the tables later given
// to cresteCuRandurile; the detail table is not among them, so it keeps its own vertical
// scrolling.
QTableView *tabelCarnet(QAbstractItemModel *model, QWidget *parent)
{
    auto *v = new QTableView(parent);
    v->setModel(model);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->hide();
    v->setMinimumHeight(220);
    return v;
}

// A table of one row a pupil grows with its rows: the page scrolls, not the table. Its
// sideways bar below the last row.
void inaltimeCaRandurile(QTableView *v)
{
    // The height is the frame twice, the header, all the rows and, where it shows, the sideways
    // bar. With a frame of 1, a header of 30 and 20 rows of 30 this gives 2 + 30 + 600 = 632, plus
    // the bar.
    int inaltime = 2 * v->frameWidth() + v->horizontalHeader()->sizeHint().height() + v->verticalHeader()->length();
    // A bar shown as needed takes up room only when there is something to scroll to, that is, when
    // its maximum is above 0.
    if (v->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || v->horizontalScrollBar()->maximum() > 0)
        inaltime += v->horizontalScrollBar()->sizeHint().height();
    v->setMinimumHeight(0);
    v->setFixedHeight(inaltime);
}

void cresteCuRandurile(QTableView *v)
{
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This runs at each refill, so the property on the view keeps a second connection from being
    // added. The connection is needed because a change of width can bring in or remove the
    // sideways bar, and the height has to follow.
    if (!v->property("cresteCuRandurile").toBool()) {
        v->setProperty("cresteCuRandurile", true);
        QObject::connect(v->horizontalScrollBar(), &QScrollBar::rangeChanged, v, [v] { inaltimeCaRandurile(v); });
    }
    inaltimeCaRandurile(v);
}

// A discipline's heading for its narrow column: wrapped at blanks onto at most three lines,
// the last one cut with an ellipsis.
QString antetIngustCarnet(const QString &text, const QFontMetrics &fm, int latime)
{
    // Words are placed greedily: each joins the last line if the result still fits in latime, and
    // otherwise starts a new line. A single word wider than the column gets a line to itself and
    // is shortened in the last loop.
    QStringList linii;
    for (const QString &cuvant : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!linii.isEmpty() && fm.horizontalAdvance(linii.last() + u' ' + cuvant) <= latime)
            linii.last() += u' ' + cuvant;
        else
            linii.append(cuvant);
    }
    // Surplus lines are folded into the third. Five words that each took a line, "a", "b", "c",
    // "d" and "e", become "a", "b" and "c d e", and eliding then cuts the third to the width.
    if (linii.size() > 3)
        linii = linii.mid(0, 2) << QStringList(linii.mid(2)).join(u' ');
    for (QString &l : linii)
        l = fm.elidedText(l, Qt::ElideRight, latime);
    return linii.join(u'\n');
}

// The wide tables' sideways positions over a rebuild: emptying a model takes its columns, and
// with them the scroll bar's range, so the position is laid out again and set back.
class DerularePastrataCarnet
{
public:
    // Reads the positions at once, so the object has to be created before the models are cleared.
    explicit DerularePastrataCarnet(QList<QTableView *> tabele) : m_tabele(std::move(tabele))
    {
        for (QTableView *t : std::as_const(m_tabele))
            m_pozitii.append(t->horizontalScrollBar()->value());
    }
    // Runs when the scope that rebuilt the tables ends. The layout must come before setValue,
    // because a scroll bar clamps a value to its present range and would turn the old position
    // into 0 while that range is still empty.
    ~DerularePastrataCarnet()
    {
        for (qsizetype i = 0; i < m_tabele.size(); ++i) {
            m_tabele[i]->doItemsLayout();
            m_tabele[i]->horizontalScrollBar()->setValue(m_pozitii[i]);
        }
    }
    Q_DISABLE_COPY_MOVE(DerularePastrataCarnet)

private:
    QList<QTableView *> m_tabele;
    QList<int> m_pozitii;
};

QStandardItem *celulaCarnet(const QString &text, bool centrat = false)
{
    auto *c = new QStandardItem(text);
    if (centrat)
        c->setTextAlignment(Qt::AlignCenter);
    return c;
}

} // namespace

CarnetRaportScreen::CarnetRaportScreen(CarnetRaportParams params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params))
{
    setObjectName(u"carnetRaportScreen"_s);
    auto *radacina = new QVBoxLayout(this);
    radacina->setContentsMargins(0, 0, 0, 0);
    radacina->setSpacing(0);
    if (!m_params.embedded)
        radacina->addWidget(new VeridanAppBar(u"Note și absențe (carnet)"_s, this));

    auto *selector = new QHBoxLayout;
    selector->setContentsMargins(12, 8, 12, 8);
    selector->setSpacing(8);
    m_incarcaBtn = new QPushButton(this);
    m_incarcaBtn->setObjectName(u"incarca"_s);
    // With a fixed class the parameters supply m_clasa and no drop-down is made, so m_comboClasa
    // and m_baraClase must be tested before use in code that serves both modes.
    if (m_params.isFixed()) {
        auto *pictograma = new QLabel(this);
        pictograma->setPixmap(kit::pixmapPictograma(u"insights"_s, QColor(0x00, 0x83, 0x8F), 24));
        selector->addWidget(pictograma);
        auto *titlu = new QLabel(u"Statistici din timpul anului — Clasa "_s + m_params.denumireClasa, this);
        kit::fontLaMarime(titlu, 15, kit::Greutate::bold);
        selector->addWidget(titlu, 1);
        m_clasa = QJsonObject{{u"id_clasa_siiir"_s, m_params.idClasaSiiir},
                              {u"denumire_clasa"_s, m_params.denumireClasa}};
        m_loadingClase = false;
    } else {
        m_comboClasa = new QComboBox(this);
        m_comboClasa->setObjectName(u"comboClasa"_s);
        m_comboClasa->setPlaceholderText(u"Clasa"_s);
        m_comboClasa->setMinimumWidth(220);
        // activated is sent for the user's own choice, not for an index set by code. The index is
        // valid for m_clase because _loadClase fills the list and the drop-down in the same order.
        connect(m_comboClasa, &QComboBox::activated, this, [this](int i) {
            if (i >= 0 && i < m_clase.size())
                m_clasa = m_clase[i];
        });
        selector->addWidget(m_comboClasa);
        m_baraClase = kit::baraSubtire(this, u"baraClase"_s);
        m_baraClase->setFixedWidth(220);
        selector->addWidget(m_baraClase);
    }
    connect(m_incarcaBtn, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    selector->addWidget(m_incarcaBtn);
    // Beside a title the button ends the row; beside the drop-down it follows it.
    if (!m_params.isFixed())
        selector->addStretch(1);
    radacina->addLayout(selector);
    radacina->addWidget(kit::linieSeparare(this));

    // The order in which the pages are added matters: _arata selects them by number, 0 for
    // progress, 1 for the hint and 2 for the tables.
    m_corp = new QStackedWidget(this);
    m_corp->addWidget(kit::paginaIncarcare(m_corp));
    auto *golPagina = new QWidget(m_corp);
    auto *golL = new QVBoxLayout(golPagina);
    golL->addStretch(1);
    auto *carte = new QLabel(golPagina);
    carte->setPixmap(kit::pixmapPictograma(u"menu_book"_s, QColor(0xBD, 0xBD, 0xBD), 64));
    carte->setAlignment(Qt::AlignCenter);
    golL->addWidget(carte);
    auto *gol = new QLabel(u"Alege o clasă și apasă „Încarcă\"."_s, golPagina);
    gol->setObjectName(u"gol"_s);
    gol->setAlignment(Qt::AlignCenter);
    golL->addWidget(gol);
    golL->addStretch(1);
    m_corp->addWidget(golPagina);

    auto *zona = new QScrollArea(m_corp);
    zona->setWidgetResizable(true);
    auto *pagina = new QWidget(zona);
    auto *pl = new QVBoxLayout(pagina);
    // Makes an export button and also records it in m_exportBtns, the list through which
    // _stareExport switches them together. A button made another way would stay enabled during an
    // export.
    auto butonExport = [this, pagina](const QString &text, const QString &nume) {
        auto *b = new QPushButton(text, pagina);
        b->setObjectName(nume);
        m_exportBtns.append(b);
        return b;
    };
    // Puts a title and its button on one line. The title's style is set here, so a caller wanting
    // another size has to set it after this call.
    auto rand = [pagina](QLabel *l, QPushButton *b) {
        auto *h = new QHBoxLayout;
        l->setStyleSheet(u"font-weight:bold;font-size:13pt;"_s);
        h->addWidget(l, 1);
        if (b)
            h->addWidget(b);
        (void)pagina;
        return h;
    };
    auto notaGri = [pagina](const QString &t, int puncte = 9) {
        auto *l = new QLabel(t, pagina);
        l->setWordWrap(true);
        kit::ton(l, kit::Ton::secundar);
        l->setStyleSheet(u"font-size:%1pt;"_s.arg(puncte));
        return l;
    };

    // Summary.
    m_titluSumar = new QLabel(pagina);
    m_titluSumar->setObjectName(u"titluSumar"_s);
    auto *sumarPdf = butonExport(u"Export PDF (sumar)"_s, u"exportSumar"_s);
    connect(sumarPdf, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_exportSumarPdf()); });
    pl->addLayout(rand(m_titluSumar, sumarPdf));
    m_sumar = new QStandardItemModel(this);
    m_sumarView = tabelCarnet(m_sumar, pagina);
    m_sumarView->setObjectName(u"tabelSumar"_s);
    // The record-book button is painted in each row: a click, Enter or the row's menu lists it.
    auto *butonCarnet = new kit::ButoaneTabel(
        m_sumarView, 1,
        [this](int rand) {
            if (rand < 0 || rand >= m_elevSumar.size())
                return QList<kit::ActiuneRand>();
            return QList<kit::ActiuneRand>{{u"carnet"_s, u"picture_as_pdf"_s,
                                            u"Listează carnetul elevului "_s + m_elevSumar.at(rand).nume,
                                            QColor(0xC6, 0x28, 0x28)}};
        },
        false);
    connect(butonCarnet, &kit::ButoaneTabel::apasat, this, [this](int rand, const QString &) {
        if (rand < 0 || rand >= m_elevSumar.size())
            return;
        // Taken by value, because m_elevSumar is replaced whenever the tables are filled again.
        const cr::ElevSumar e = m_elevSumar.at(rand);
        kit::ruleazaFundal(_carnetPdf(e.cnp, e.nume, e.clasa));
    });
    pl->addWidget(m_sumarView);
    pl->addWidget(notaGri(u"Media generală: 0 = corigent / repetent / amânat · gol = ciclu primar (fără medii). Nu "
                          u"reprezintă rezultate finale."_s));

    // Absences of a period.
    auto *absPdf = butonExport(u"PDF de tipărit și semnat"_s, u"exportAbsente"_s);
    connect(absPdf, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_exportAbsentePdf()); });
    pl->addWidget(kit::linieSeparare(pagina));
    auto *titluAbsente = new QLabel(u"Situația absențelor pe o perioadă"_s, pagina);
    pl->addLayout(rand(titluAbsente, absPdf));
    // Comes after rand(), which has just given the label 13 points; the other order would lose
    // this larger size.
    titluAbsente->setStyleSheet(u"font-weight:bold;font-size:14pt;"_s);
    pl->addWidget(notaGri(u"Raport simplu, lunar sau pe modul: total absențe și nemotivate pe elev, cu semnătura "
                          u"dirigintelui."_s,
                          11));
    m_chipsBox = new QWidget(pagina);
    m_chips = new kit::FlowLayout(m_chipsBox, 6);
    m_chips->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(m_chipsBox);
    m_totalPerioada = new QLabel(pagina);
    m_totalPerioada->setObjectName(u"totalPerioada"_s);
    kit::ton(m_totalPerioada, kit::Ton::normal);
    kit::fontLaMarime(m_totalPerioada, 12);
    m_absente = new QStandardItemModel(this);
    auto *absView = tabelCarnet(m_absente, pagina);
    absView->setObjectName(u"tabelAbsente"_s);
    absView->setMaximumWidth(640);
    // Unlike the other tables, this one shows its sideways bar only when needed, and
    // inaltimeCaRandurile then counts the bar by its range.
    absView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont fontAbsente = absView->font();
    fontAbsente.setPointSize(13);
    absView->setFont(fontAbsente);
    pl->addWidget(absView);
    // The chip is looked up by name at the moment it is needed. _construiesteChips replaces the
    // buttons at each refill, so a stored pointer would soon point at a deleted one.
    m_locChips = std::make_unique<kit::LocFocus>(m_chipsBox, [this] { return m_chipsBox->findChild<QPushButton *>(u"chip_luna_trecuta"_s); });
    // The widget after which the chips are placed in the Tab order each time they are rebuilt.
    m_dupaChips = absPdf;

    pl->addWidget(kit::linieSeparare(pagina));

    // Averages grid.
    auto *mediiPdf = butonExport(u"Export PDF (medii)"_s, u"exportMedii"_s);
    connect(mediiPdf, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_exportMediiPdf()); });
    pl->addLayout(rand(new QLabel(u"Medii anuale pe disciplină (catalogul clasei)"_s, pagina), mediiPdf));
    pl->addWidget(notaGri(u"0 = corigent / scutit la disciplină · gol = primar / fără medie. Nu reprezintă "
                          u"rezultate finale."_s));
    m_grila = new QStandardItemModel(this);
    auto *grila = tabelCarnet(m_grila, pagina);
    grila->setObjectName(u"tabelMedii"_s);
    // Narrow discipline columns: the theme's paddings would leave no room for "10,00".
    grila->setStyleSheet(u"QTableView::item{padding:0 2px;}"_s
                         + kit::foaieAntet(u"padding:4px 2px;font-size:9.5pt;font-weight:600;"_s));
    pl->addWidget(grila);

    // Filters and detail.
    pl->addWidget(kit::linieSeparare(pagina));
    pl->addWidget(_filtreBar(pagina));
    m_titluDetaliu = new QLabel(pagina);
    m_titluDetaliu->setObjectName(u"titluDetaliu"_s);
    auto *excel = butonExport(u"Export Excel (selecția)"_s, u"exportExcel"_s);
    connect(excel, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_exportExcel()); });
    pl->addLayout(rand(m_titluDetaliu, excel));
    m_detaliu = new cr::CarnetDetaliuModel(this);
    auto *detaliu = tabelCarnet(m_detaliu, pagina);
    detaliu->setObjectName(u"tabelDetaliu"_s);
    detaliu->setColumnWidth(cr::CarnetDetaliuModel::Elev, 220);
    pl->addWidget(detaliu);
    zona->setWidget(pagina);
    m_corp->addWidget(zona);
    radacina->addWidget(m_corp, 1);

    // Gives the period its key and both ends before anything can fill the absences table. No
    // modules are loaded yet, so the starting period has to be one of the months.
    _setPerioada(u"luna_trecuta"_s);
    if (!m_params.isFixed())
        kit::ruleazaFundal(_loadClase());
    // Comes last because it touches the button, the drop-down and the stack made above. With no
    // rows loaded it leaves the hint on screen.
    _arata();
}

// Destroying m_locChips needs the full definition of kit::LocFocus, which this source file
// includes.
CarnetRaportScreen::~CarnetRaportScreen() = default;

void CarnetRaportScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A fixed class loads by itself the first time the screen is shown. The zero timer lets the
    // show event finish first, and clearing m_primaAfisare afterwards keeps a return to the screen
    // from loading again.
    if (m_primaAfisare && m_params.isFixed()) {
        QPointer<CarnetRaportScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                kit::ruleazaFundal(self->_incarca());
        });
    }
    m_primaAfisare = false;
}

QWidget *CarnetRaportScreen::_filtreBar(QWidget *parent)
{
    auto *bara = new QWidget(parent);
    auto *l = new kit::FlowLayout(bara, 8);
    l->setContentsMargins(0, 0, 0, 0);
    // Makes a text filter tied to one member of cr::Filtre through the pointer f. Each keystroke
    // stores the raw text in that member and refills the detail table.
    auto camp = [this, bara, l](const QString &eticheta, const QString &nume, int latime, QString cr::Filtre::*f) {
        auto *e = new QLineEdit(bara);
        e->setObjectName(nume);
        e->setPlaceholderText(eticheta);
        e->setFixedWidth(latime);
        connect(e, &QLineEdit::textChanged, this, [this, f](const QString &t) {
            m_filtre.*f = t;
            _umpleDetaliu();
        });
        if (nume == u"filtruNume")
            e->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
        l->addWidget(e);
    };
    camp(u"Elev (nume)"_s, u"filtruNume"_s, 200, &cr::Filtre::nume);
    camp(u"CNP"_s, u"filtruCnp"_s, 160, &cr::Filtre::cnp);
    camp(u"Profesor (nume/CNP)"_s, u"filtruProfesor"_s, 200, &cr::Filtre::profesor);
    m_materie = new QComboBox(bara);
    m_materie->setObjectName(u"filtruMaterie"_s);
    m_materie->setFixedWidth(200);
    connect(m_materie, &QComboBox::activated, this, [this](int i) {
        // Entry 0 is "Toate", which stands for no filter and so empties the optional. Other
        // entries filter by their own text, so the drop-down must hold the disciplines exactly as
        // the rows write them.
        if (i <= 0)
            m_filtre.materie.reset();
        else
            m_filtre.materie = m_materie->itemText(i);
        _umpleDetaliu();
    });
    l->addWidget(m_materie);
    m_dataDe = new kit::ButonData(
        LimiteData::implicite(), std::nullopt,
        {.eticheta = u"De la "_s, .gol = u"Dată de la"_s, .titlu = u"Notare de la"_s, .pictograma = u"event"_s}, bara);
    m_dataDe->setObjectName(u"filtruDataDe"_s);
    // The flag tells setDataFiltru which end of the interval changed: true for the start, false
    // for the end.
    connect(m_dataDe, &kit::ButonData::aleasa, this, [this](QDate zi) { setDataFiltru(true, zi); });
    l->addWidget(m_dataDe);
    m_dataPana = new kit::ButonData(
        LimiteData::implicite(), std::nullopt,
        {.eticheta = u"Până la "_s, .gol = u"Dată până la"_s, .titlu = u"Notare până la"_s, .pictograma = u"event"_s},
        bara);
    m_dataPana->setObjectName(u"filtruDataPana"_s);
    connect(m_dataPana, &kit::ButonData::aleasa, this, [this](QDate zi) { setDataFiltru(false, zi); });
    l->addWidget(m_dataPana);
    for (QPushButton *b : {m_dataDe, m_dataPana})
        b->setMinimumWidth(160);
    camp(u"Absențe min"_s, u"filtruMin"_s, 110, &cr::Filtre::absMin);
    camp(u"Absențe max"_s, u"filtruMax"_s, 110, &cr::Filtre::absMax);
    // The three-way choice: one of them is always the one pressed.
    auto *tipuri = new QWidget(bara);
    auto *tl = new QHBoxLayout(tipuri);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    auto *grup = new QButtonGroup(tipuri);
    grup->setExclusive(true);
    // Pairs of the value kept in m_filtre.tip and the text on the button. The button matching the
    // filter's present value starts pressed, so the row and the filter agree from the beginning.
    for (const auto &[valoare, text] : {std::pair{u"toate"_s, u"Toate"_s}, std::pair{u"nota"_s, u"Note"_s},
                                        std::pair{u"absenta"_s, u"Absențe"_s}}) {
        auto *b = new QPushButton(text, tipuri);
        b->setObjectName(u"tip_"_s + valoare);
        b->setCheckable(true);
        b->setChecked(valoare == m_filtre.tip);
        b->setStyleSheet(kStilSegmentCarnet);
        grup->addButton(b);
        tl->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, valoare] {
            m_filtre.tip = valoare;
            _umpleDetaliu();
        });
    }
    l->addWidget(tipuri);
    m_stergeDatele = new QPushButton(u"Șterge datele"_s, bara);
    m_stergeDatele->setObjectName(u"stergeDatele"_s);
    m_stergeDatele->setProperty("role", u"flat"_s);
    // Both ends are cleared before the single refill. That refill also empties the two date
    // buttons and hides this one, since its visibility depends on the same two values.
    connect(m_stergeDatele, &QPushButton::clicked, this, [this] {
        m_filtre.dataDe.reset();
        m_filtre.dataPana.reset();
        _umpleDetaliu();
    });
    l->addWidget(m_stergeDatele);
    return bara;
}

// Sets the key and the dates together or not at all. When cr::perioada has no answer for a key,
// the former period stays whole, so the chip marked as chosen and the dates cannot drift apart.
// The caller refills the table.
void CarnetRaportScreen::_setPerioada(const QString &cheie)
{
    const auto p = cr::perioada(cheie, m_module, ceas::azi());
    if (!p)
        return;
    m_perioada = cheie;
    m_perStart = p->first;
    m_perStop = p->second;
}

// Custom dates are stored as given under the key "alta", the value _construiesteChips compares
// with to mark its last chip.
void CarnetRaportScreen::_setPerioadaAlta(QDate start, QDate stop)
{
    m_perioada = u"alta"_s;
    m_perStart = start;
    m_perStop = stop;
}

QCoro::Task<> CarnetRaportScreen::_loadClase()
{
    QPointer<CarnetRaportScreen> self(this);
    m_loadingClase = true;
    QJsonArray clase;
    QString eroare;
    try {
        clase = co_await ApiService::instance().getClase(anScolarProvider().state().idSelectat);
    } catch (const std::exception &e) {
        eroare = rapoarte_ecrane::mesajFaraPrefix(e);
    }
    // Tested before any member is written, because the screen may have closed during the request.
    if (!self)
        co_return;
    m_loadingClase = false;
    // After a failure the code goes on with an empty list: the message is shown, the drop-down is
    // emptied, and the thin progress bar gives way to it.
    if (!eroare.isEmpty())
        kit::snack(this, u"Eroare încărcare clase: "_s + eroare, rapoarte_secretar::kRosu);
    m_clase.clear();
    const QSignalBlocker blocat(m_comboClasa);
    m_comboClasa->clear();
    for (const QJsonValue &v : clase) {
        m_clase.append(v.toObject());
        m_comboClasa->addItem(u"Clasa "_s + json::text(v.toObject(), u"denumire_clasa"));
    }
    // Adding the first item to an empty drop-down makes it current. Going back to -1 shows the
    // placeholder, so no class looks chosen without the user having picked it.
    m_comboClasa->setCurrentIndex(-1);
    _arata();
}

QCoro::Task<> CarnetRaportScreen::_incarca()
{
    const std::optional<UserSession> sesiune = authProvider().state().session;
    // Only the screen with a drop-down insists on a session. A fixed class can bring its ids in
    // the parameters, so it loads without one.
    if (!m_params.isFixed() && !sesiune) {
        kit::snack(this, u"Sesiune expirată."_s, rapoarte_secretar::kRosu);
        co_return;
    }
    if (!m_clasa) {
        kit::snack(this, u"Alege o clasă."_s, rapoarte_secretar::kPortocaliu);
        co_return;
    }
    QPointer<CarnetRaportScreen> self(this);
    // An id from the parameters wins over the session's, and 0 is used when there is neither. All
    // the ids are worked out before the first await, so both requests and the modules ask about
    // the same class even if the selection changes meanwhile.
    const int unitate = m_params.idUnitate.value_or(sesiune ? sesiune->idUnitate : 0);
    const int judet = m_params.idJudet.value_or(sesiune ? sesiune->idJudet : 0);
    const int an = m_params.idAnScolar.value_or(anScolarProvider().state().idSelectat);
    const QString clasa = json::text(*m_clasa, u"id_clasa_siiir");
    // Each load takes a new number. If load 1 is still waiting when load 2 starts, its replies
    // find 1 against 2 and are dropped, so they cannot overwrite the newer class.
    const int incarcare = ++m_incarcare;
    m_loading = true;
    // The old data goes before the request is sent, so if it fails _arata finds no rows and shows
    // the hint, not the previous class's tables.
    m_randuri.clear();
    m_elevi.clear();
    m_discipline.clear();
    _arata();
    QList<QJsonObject> randuri;
    try {
        randuri = co_await ApiService::instance().getCarnetNote(an, clasa, judet, unitate);
    } catch (const std::exception &e) {
        // A failure of a superseded load changes nothing: m_loading belongs to the newer load by
        // then, and clearing it would take away that load's progress page.
        if (self && incarcare == m_incarcare) {
            m_loading = false;
            kit::snack(this, u"Eroare încărcare date: "_s + rapoarte_ecrane::mesajFaraPrefix(e),
                       rapoarte_secretar::kRosu);
            _arata();
        }
        co_return;
    }
    if (!self || incarcare != m_incarcare)
        co_return;
    QJsonObject medii;
    // The averages are optional, so their failure is caught on its own and the load goes on with
    // an empty object.
    try {
        medii = co_await ApiService::instance().getCarnetMedii(an, clasa, judet, unitate);
    } catch (const std::exception &) {
        medii = {};   // the rows are shown without averages
    }
    if (!self || incarcare != m_incarcare)
        co_return;
    const QJsonValue disc = medii.value(u"discipline"_s);
    const QJsonValue elevi = medii.value(u"elevi"_s);
    // A missing part counts as empty, but a part of the wrong type rejects the whole reply: if
    // "elevi" came as an object, the discipline names would be left out as well.
    if ((disc.isObject() || disc.isUndefined()) && (elevi.isArray() || elevi.isUndefined())) {
        const QJsonObject d = disc.toObject();
        for (auto it = d.begin(); it != d.end(); ++it) {
            // Discipline names are filed by number, so a key "7" becomes 7, while a key that is
            // not a number is skipped.
            bool ok = false;
            const int nr = it.key().toInt(&ok);
            if (ok)
                m_discipline.insert(nr, json::textForm(it.value()));
        }
        for (const QJsonValue &e : elevi.toArray())
            m_elevi.insert(json::text(e.toObject(), u"cnp"), e.toObject());
    }
    // The rows are stored only after the averages have arrived or failed, so the tables are drawn
    // once with both.
    m_randuri = randuri;
    m_loading = false;
    _arata();
    // Started after the tables are on screen, so a slow answer about modules does not hold them
    // back.
    kit::ruleazaFundal(_incarcaModule(unitate, an, judet, clasa, incarcare));
}

QCoro::Task<> CarnetRaportScreen::_incarcaModule(int idUnitate, int idAnScolar, int idJudet, QString idClasa,
                                                 int incarcare)
{
    QPointer<CarnetRaportScreen> self(this);
    QList<QJsonObject> module;
    try {
        module = co_await ApiService::instance().getModulePerioade(idAnScolar, idClasa, idJudet, idUnitate);
    } catch (const std::exception &) {
        co_return;   // the previous modules stay
    }
    // A reply of an earlier load would show another class's modules.
    if (!self || incarcare != m_incarcare)
        co_return;
    m_module = cr::module(module);
    // The period's key is checked against the new modules. When it comes back changed the dates
    // are worked out again; when it is the same, the present dates stay.
    const QString cheie = cr::cheieDupaModule(m_perioada, m_module);
    if (cheie != m_perioada)
        _setPerioada(cheie);
    // Called even when the key stays the same, because it also rebuilds the chips, and that is how
    // the new modules get theirs.
    _umpleAbsente();
}

// Gathers the rows, the names known from the averages and the chosen dates for situatieAbsente.
// Both the table and its PDF take their lines from here, so they agree for the same period.
QList<RandAbsente> CarnetRaportScreen::_randuriAbsente() const
{
    QMap<QString, QString> nume;
    for (auto it = m_elevi.cbegin(); it != m_elevi.cend(); ++it)
        nume.insert(it.key(), json::text(*it, u"nume"));
    QJsonArray intrari;
    for (const QJsonObject &r : m_randuri)
        intrari.append(r);
    return situatieAbsente(intrari, nume, m_perStart, m_perStop);
}

void CarnetRaportScreen::_arata()
{
    m_incarcaBtn->setEnabled(!m_loading);
    m_incarcaBtn->setText(m_loading ? u"Se încarcă..."_s
                                    : (m_params.isFixed() ? u"Reîncarcă"_s : u"Încarcă"_s));
    kit::inelInButon(m_incarcaBtn, m_loading, 16, QColor(0x75, 0x75, 0x75));
    if (m_comboClasa) {
        m_comboClasa->setVisible(!m_loadingClase);
        m_baraClase->setVisible(m_loadingClase);
    }
    // Loading has to be tested before emptiness: _incarca clears the rows first, so the other
    // order would show the hint during a load.
    if (m_loading) {
        m_corp->setCurrentIndex(0);
        return;
    }
    if (m_randuri.isEmpty()) {
        m_corp->setCurrentIndex(1);
        return;
    }
    // Rebuilding the drop-down would otherwise send its signals while m_filtre still holds the old
    // choice.
    const QSignalBlocker blocat(m_materie);
    m_materie->clear();
    m_materie->addItem(u"Toate"_s);
    m_materie->addItems(cr::materiiDistinct(m_randuri));
    // A discipline the new rows no longer hold stops filtering: the drop-down's "Toate" tells the truth.
    const int materie = m_filtre.materie ? m_materie->findText(*m_filtre.materie) : 0;
    // findText gives -1 for a discipline that is gone. The filter is then dropped and the index
    // raised to 0, while a discipline found at 3 stays selected at 3.
    if (materie < 0)
        m_filtre.materie.reset();
    m_materie->setCurrentIndex(std::max(0, materie));
    _umpleTabele();
    m_corp->setCurrentIndex(2);
}

void CarnetRaportScreen::_construiesteChips()
{
    // A chip's own click rebuilds the row: the old ones go later. The new chips take the old
    // ones' place in the Tab order, and the keyboard's chip keeps the focus.
    m_locChips->inainte();
    // The label with the totals outlives the chips. It is taken out before the layout is emptied,
    // which would remove it with them, and goes back in at the end.
    m_chips->removeWidget(m_totalPerioada);
    kit::goleste(m_chips);
    // The last widget placed in the Tab order so far. Each chip is linked after it and then takes
    // its place, which gives a chain from the export button through the chips to the custom
    // period.
    QWidget *inainte = m_dupaChips;
    QList<std::pair<QString, QString>> chei{{u"luna_trecuta"_s, u"Luna trecută"_s},
                                            {u"luna_aceasta"_s, u"Luna aceasta"_s}};
    // A module that has not started yet gets no chip; one that starts today does.
    for (const cr::Modul &m : std::as_const(m_module))
        if (m.start <= ceas::azi())
            chei.append({u"modul"_s + QString::number(m.nr), u"Modulul "_s + QString::number(m.nr)});
    for (const auto &[cheie, text] : std::as_const(chei)) {
        auto *b = new QPushButton(text, m_chipsBox);
        b->setObjectName(u"chip_"_s + cheie);
        b->setCheckable(true);
        b->setChecked(cheie == m_perioada);
        // The theme's choice chip; the chosen one, without an icon of its own, shows a check.
        if (b->isChecked())
            b->setIcon(kit::pictograma(u"check"_s, QColor(0x15, 0x65, 0xC0), 16));
        kit::varianta(b, kit::Varianta::cip);
        connect(b, &QPushButton::clicked, this, [this, cheie] {
            _setPerioada(cheie);
            _umpleAbsente();
        });
        m_chips->addWidget(b);
        QWidget::setTabOrder(inainte, b);
        inainte = b;
    }
    const bool eAlta = m_perioada == u"alta";
    const std::pair perioada(m_perStart, m_perStop);
    // The button receives an interval only while the custom period is in force, and otherwise
    // shows its placeholder. The calendar opens at the current period in both cases, through
    // setDeschidere, and its last allowed day is today.
    auto *alta = new kit::ButonInterval(LimiteData(QDate(2015, 1, 1), ceas::azi()),
                                        eAlta ? std::optional(perioada) : std::nullopt,
                                        {.gol = u"Altă perioadă…"_s,
                                         .titlu = u"Perioada raportului"_s,
                                         .forma = [](QDate zi) { return dataRo(zi); },
                                         .varianta = kit::Varianta::cip,
                                         .pictograma = {}},
                                        m_chipsBox);
    alta->setDeschidere(perioada);
    alta->setTextConfirmare(u"Alege"_s);
    alta->setObjectName(u"chip_alta"_s);
    alta->setCheckable(true);
    alta->setChecked(m_perioada == u"alta");
    alta->setIcon(kit::pictograma(u"date_range"_s, QColor(0x42, 0x42, 0x42), 16));
    // The picker opens also when the custom period is already the one chosen.
    connect(alta, &QPushButton::clicked, this, [this, alta] {
        // The click has already toggled the button, so its state is put back to match m_perioada.
        // Without this, closing the calendar with nothing chosen would leave the chip marked as if
        // a custom period applied.
        alta->setChecked(m_perioada == u"alta");
        if (QDialog *picker = alta->picker())
            picker->setMaximumSize(440, 640);
    });
    connect(alta, &kit::ButonInterval::ales, this, [this](QDate de, QDate pana) {
        _setPerioadaAlta(de, pana);
        _umpleAbsente();
    });
    m_chips->addWidget(alta);
    QWidget::setTabOrder(inainte, alta);
    m_chips->addWidget(m_totalPerioada);
    m_locChips->dupa();
}

QString CarnetRaportScreen::_denumireClasa() const
{
    return m_clasa ? json::text(*m_clasa, u"denumire_clasa") : QString();
}

void CarnetRaportScreen::_umpleTabele()
{
    if (m_randuri.isEmpty())
        return;
    // Created before the models are cleared and destroyed when this method returns, after the
    // columns and their widths are back.
    const DerularePastrataCarnet pastrata(
        {m_sumarView, findChild<QTableView *>(u"tabelMedii"_s), findChild<QTableView *>(u"tabelDetaliu"_s)});
    // Kept as a member because the painted record-book buttons look up their pupil in it by row.
    m_elevSumar = cr::studentSummary(m_randuri);
    const QList<cr::ElevSumar> &sumar = m_elevSumar;
    m_titluSumar->setText(u"Sumar pe elevi ("_s + QString::number(sumar.size()) + u')');
    m_sumar->clear();
    m_sumar->setHorizontalHeaderLabels({u"Nr."_s, u"Carnet"_s, u"Numele și prenumele"_s, u"Discipline"_s,
                                        u"Note"_s, u"Absențe"_s, u"Motiv."_s, u"Nemotiv."_s, u"Corigențe"_s,
                                        u"Media gen."_s, u"CNP"_s});
    m_grila->clear();
    QStringList antetGrila{u"Nr."_s, u"Numele și prenumele"_s};
    auto *grila = findChild<QTableView *>(u"tabelMedii"_s);
    // The headings are measured in the size and weight that the grid's style sheet gives its
    // header, 9.5 points and 600. A change there has to be made here too, or the words would wrap
    // at the wrong places.
    QFont fontAntet = grila->font();
    fontAntet.setPointSizeF(9.5);
    fontAntet.setWeight(QFont::DemiBold);
    // The grid has columns for the numbers 1 to 25 whether or not the class uses them. A number
    // without a name is headed by itself, as "D7". The width of 40 is the 44-pixel column less the
    // header's padding of 2 on each side.
    for (int n = 1; n <= 25; ++n) {
        const QString d = m_discipline.value(n).trimmed();
        antetGrila.append(d.isEmpty() ? u"D"_s + QString::number(n)
                                      : antetIngustCarnet(d, QFontMetrics(fontAntet), 40));
    }
    antetGrila.append(u"CNP"_s);
    m_grila->setHorizontalHeaderLabels(antetGrila);
    QFont gros;
    gros.setBold(true);
    for (int i = 0; i < sumar.size(); ++i) {
        const cr::ElevSumar &e = sumar[i];
        // A pupil absent from the averages gives an empty object here, so the pupil's row is still
        // added.
        const QJsonObject elev = m_elevi.value(e.cnp);
        const QJsonValue mg = elev.value(u"media_generala"_s);
        auto *medie = celulaCarnet(cr::fmtMedie(mg), true);
        medie->setFont(gros);
        if (mg.isDouble() && mg.toDouble() == 0)
            medie->setForeground(kRosuRaportCarnet);
        auto *nem = celulaCarnet(QString::number(e.nem), true);
        if (e.nem >= 1)
            nem->setForeground(kRosuRaportCarnet);
        auto *cor = celulaCarnet(QString::number(e.corigente), true);
        if (e.corigente >= 1) {
            cor->setForeground(QColor(0xFF, 0x57, 0x22));
            cor->setFont(gros);
        }
        m_sumar->appendRow({celulaCarnet(QString::number(i + 1), true), celulaCarnet(QString()),
                            celulaCarnet(e.nume), celulaCarnet(QString::number(e.nrDiscipline), true),
                            celulaCarnet(QString::number(e.note), true), celulaCarnet(QString::number(e.abs), true),
                            celulaCarnet(QString::number(e.mot), true), nem, cor, medie, celulaCarnet(e.cnp)});

        QList<QStandardItem *> rand{celulaCarnet(QString::number(i + 1), true), celulaCarnet(e.nume)};
        const QJsonObject medii = elev.value(u"medii"_s).toObject();
        for (int n = 1; n <= 25; ++n) {
            // The averages are filed under the number written as text, so column 7 reads the key
            // "7". A missing key gives an undefined value, which the test below keeps apart from a
            // real 0.
            const QJsonValue v = medii.value(QString::number(n));
            auto *c = celulaCarnet(cr::fmtMedie(v), true);
            if (v.isDouble() && v.toDouble() == 0) {
                c->setForeground(kRosuRaportCarnet);
                c->setFont(gros);
            }
            rand.append(c);
        }
        rand.append(celulaCarnet(e.cnp));
        m_grila->appendRow(rand);
    }
    // The summary (one row a pupil) as wide as its content, the spare width to the name; the
    // grid's name column fixed: sizing it would read every row of every discipline.
    kit::coloaneCaContinutul(m_sumarView, 2);
    // Number and name take columns 0 and 1, so discipline n is in column 1 + n: the first in 2,
    // the last in 26, and the CNP after it in 27.
    grila->setColumnWidth(1, 220);
    for (int n = 1; n <= 25; ++n)
        grila->setColumnWidth(1 + n, 44);
    // Called once rows and columns are in place, since the height depends on the number of rows
    // and on whether the sideways bar is needed.
    cresteCuRandurile(m_sumarView);
    cresteCuRandurile(grila);
    _umpleAbsente();
    _umpleDetaliu();
}

void CarnetRaportScreen::_umpleAbsente()
{
    if (m_randuri.isEmpty())
        return;
    const QList<RandAbsente> absente = _randuriAbsente();
    // The totals are added up from the same lines that fill the table, so the last row and the
    // text beside the chips match what is listed.
    int total = 0;
    int nemot = 0;
    m_absente->clear();
    m_absente->setHorizontalHeaderLabels({u"Nr."_s, u"Numele și prenumele"_s, u"Absențe"_s, u"Nemotivate"_s});
    QFont gros;
    gros.setBold(true);
    for (int i = 0; i < absente.size(); ++i) {
        total += absente[i].total;
        nemot += absente[i].nemotivate;
        auto *n = celulaCarnet(QString::number(absente[i].nemotivate), true);
        if (absente[i].nemotivate >= 1)
            n->setForeground(kRosuRaportCarnet);
        m_absente->appendRow({celulaCarnet(QString::number(i + 1)), celulaCarnet(absente[i].nume),
                              celulaCarnet(QString::number(absente[i].total), true), n});
    }
    QList<QStandardItem *> totaluri{celulaCarnet(QString()), celulaCarnet(u"TOTAL"_s),
                                    celulaCarnet(QString::number(total), true),
                                    celulaCarnet(QString::number(nemot), true)};
    for (QStandardItem *c : totaluri)
        c->setFont(gros);
    // Added after the pupils, so the table has one row more than absente and its last row is not a
    // pupil.
    m_absente->appendRow(totaluri);
    auto *absView = findChild<QTableView *>(u"tabelAbsente"_s);
    // The widths are set at each refill because clearing the model removed the columns they
    // belonged to. The name column takes whatever width is left.
    absView->setColumnWidth(0, 44);
    absView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    absView->setColumnWidth(2, 90);
    absView->setColumnWidth(3, 110);
    cresteCuRandurile(absView);
    m_totalPerioada->setText(u"   "_s + dataRo(m_perStart) + u" – "_s + dataRo(m_perStop) + u": "_s
                             + QString::number(total) + u" absențe, din care "_s + QString::number(nemot)
                             + u" nemotivate"_s);
    // The chips are rebuilt even if only the dates changed, so the chosen chip follows m_perioada.
    _construiesteChips();
}

// Draws the detail from m_filtre, which is the one place the filters are kept. The date buttons
// and the visibility of "Șterge datele" are set from it too, so code that changes a filter only
// has to store it and call this.
void CarnetRaportScreen::_umpleDetaliu()
{
    m_dataDe->setData(m_filtre.dataDe);
    m_dataPana->setData(m_filtre.dataPana);
    m_stergeDatele->setVisible(m_filtre.dataDe || m_filtre.dataPana);
    // The size is read for the title before the list is moved into the model; after the move it
    // must not be used.
    QList<QJsonObject> filtrate = cr::filtered(m_randuri, m_filtre);
    m_titluDetaliu->setText(u"Detaliu note și absențe ("_s + QString::number(filtrate.size()) + u" din "_s
                            + QString::number(m_randuri.size()) + u')');
    m_detaliu->setRanduri(std::move(filtrate));
    _stareExport();
}

void CarnetRaportScreen::_stareExport()
{
    for (QPushButton *b : std::as_const(m_exportBtns))
        b->setEnabled(!m_exporting);
}

// Writes one end of the interval, chosen by deLa, and an empty data removes that limit.
void CarnetRaportScreen::setDataFiltru(bool deLa, std::optional<QDate> data)
{
    (deLa ? m_filtre.dataDe : m_filtre.dataPana) = data;
    _umpleDetaliu();
}

// Generates, saves and opens one document. The Export is taken by value, so its texts and
// functions live in the coroutine while it waits, even if the caller's copy is gone.
QCoro::Task<> CarnetRaportScreen::_exporta(Export e)
{
    // Tells after the wait whether the screen still exists. Members may be read freely only before
    // the await, so what the ending needs from them is fetched now.
    QPointer<CarnetRaportScreen> self(this);
    // The document is written and opened also when the screen closes meanwhile: only the
    // messages need it.
    const auto deschide = rapoarte_ecrane::faraMotiv(deschizator);
    m_exporting = true;
    _stareExport();
    QString cale;
    QString eroare;
    try {
        // GCC 12 destroys a lambda written inside a co_await expression twice: build the task first.
        auto lucru = platform::inBackground(std::move(e.bytes));
        const QByteArray bytes = co_await std::move(lucru);
        // Saving has a try of its own so that a failed write gets the writing message, while a
        // failed generation skips it and reaches the outer catch. In both cases eroare is filled
        // and nothing is opened.
        try {
            cale = platform::saveToDownloads(e.fisier, bytes);
        } catch (const std::exception &ex) {
            eroare = e.eroareScriere(rapoarte_ecrane::mesajFaraPrefix(ex));
        }
    } catch (const std::exception &ex) {
        eroare = e.eroareGenerare(rapoarte_ecrane::mesajFaraPrefix(ex));
    }
    // The first export to end gives the buttons back, also with a record book still running.
    if (self) {
        m_exporting = false;
        _stareExport();
    }
    // A screen that is closed or hidden gets no message, but a saved file is still opened, with no
    // widget passed along. The snack below uses this only because arata has proved that the screen
    // exists.
    const bool arata = self && self->isVisible();
    if (!eroare.isEmpty()) {
        if (arata)
            kit::snack(this, eroare, rapoarte_secretar::kRosu);
        co_return;
    }
    kit::deschideSiAnunta(arata ? self.data() : nullptr, cale,
                          {.text = e.salvat,
                           .fond = rapoarte_secretar::kVerde,
                           .nedeschis = u"Salvat în "_s + platform::nativeFolderPath(cale),
                           .fondNedeschis = rapoarte_secretar::kGriAlbastru,
                           .deschizator = deschide});
}

QCoro::Task<> CarnetRaportScreen::_exportExcel()
{
    // The same filter as the detail table, so the workbook holds the rows shown on screen, and an
    // empty selection ends here with a message.
    QList<QJsonObject> filtrate = cr::filtered(m_randuri, m_filtre);
    if (filtrate.isEmpty()) {
        kit::snack(this, u"Nu există date de exportat (verifică filtrele)."_s, rapoarte_secretar::kPortocaliu);
        co_return;
    }
    const QString clasa = _denumireClasa();
    // The name carries the class, or "clasa" when it has no name, the school year's id and the
    // time to the minute, so two exports within one minute ask for the same name.
    const QString nume = u"Raport_note_absente_"_s + cr::parteNume(clasa.isEmpty() ? u"clasa"_s : clasa) + u'_'
        + QString::number(anScolarProvider().state().idSelectat) + u'_'
        + ceas::acum().toString(u"yyyyMMdd_HHmm"_s) + u".xlsx"_s;
    const QString salvat = u"Excel salvat: "_s + nume + u" ("_s + QString::number(filtrate.size()) + u" rânduri)"_s;
    // GCC 12: no braced list or lambda inside a co_await expression.
    Export e{[filtrate] { return cr::exportExcel(filtrate); }, nume, salvat,
             [](const QString &) { return u"Eroare la generarea Excel."_s; },
             [](const QString &eroare) -> QString { return u"Eroare export: "_s + eroare; }};
    co_await _exporta(std::move(e));
}

// Summarises the rows anew and tells the user when there are none, so the two callers only have to
// return on an empty list.
QList<cr::ElevSumar> CarnetRaportScreen::_eleviDeExportat()
{
    const QList<cr::ElevSumar> sumar = cr::studentSummary(m_randuri);
    if (sumar.isEmpty())
        kit::snack(this, u"Nu există elevi de exportat."_s, rapoarte_secretar::kPortocaliu);
    return sumar;
}

QCoro::Task<> CarnetRaportScreen::_exportMediiPdf()
{
    const QList<cr::ElevSumar> sumar = _eleviDeExportat();
    if (sumar.isEmpty())
        co_return;
    // The data is put together here, before the background work starts. The lambda then works on
    // its own copy and reads no member, so a reload during the export cannot change the document.
    const CarnetMediiPdf date = cr::mediiPdf(sumar, m_elevi, m_discipline, _denumireClasa(),
                                             anScolarProvider().state().labelSelectat());
    const QString nume = u"Medii_anuale_"_s + cr::parteNume(_denumireClasa()) + u".pdf"_s;
    const auto eroare = [](const QString &text) -> QString { return u"Eroare export medii: "_s + text; };
    // One function fills both error places, so a failed generation and a failed write are worded
    // alike.
    Export e{[date] { return CarnetRaportPdfService::genereazaMedii(date); }, nume,
             u"Medii PDF salvat: "_s + nume, eroare, eroare};
    co_await _exporta(std::move(e));
}

QCoro::Task<> CarnetRaportScreen::_exportSumarPdf()
{
    const QList<cr::ElevSumar> sumar = _eleviDeExportat();
    if (sumar.isEmpty())
        co_return;
    // Gathers a snapshot, as the averages export does, but without the discipline names, which the
    // summary does not print.
    const CarnetSumarPdf date =
        cr::sumarPdf(sumar, m_elevi, _denumireClasa(), anScolarProvider().state().labelSelectat());
    const QString nume = u"Sumar_elevi_"_s + cr::parteNume(_denumireClasa()) + u".pdf"_s;
    const auto eroare = [](const QString &text) -> QString { return u"Eroare export sumar: "_s + text; };
    Export e{[date] { return CarnetRaportPdfService::genereazaSumar(date); }, nume,
             u"Sumar PDF salvat: "_s + nume, eroare, eroare};
    co_await _exporta(std::move(e));
}

QCoro::Task<> CarnetRaportScreen::_exportAbsentePdf()
{
    const QList<RandAbsente> randuri = _randuriAbsente();
    if (randuri.isEmpty()) {
        kit::snack(this, u"Nu există elevi de exportat."_s, rapoarte_secretar::kPortocaliu);
        co_return;
    }
    const std::optional<UserSession> sesiune = authProvider().state().session;
    // The signature name is the logged-in user's, and only when the screen is embedded; elsewhere
    // it is left blank.
    const QString diriginte = m_params.embedded && sesiune ? sesiune->numePrenume : QString();
    QString unitate = sesiune ? sesiune->unitateNume : QString();
    // When the parameters name a unit other than the session's, the session's unit name would be
    // the wrong heading, so it is left out.
    if (m_params.idUnitate && sesiune && *m_params.idUnitate != sesiune->idUnitate)
        unitate.clear();
    const QString clasa = cr::clasaFaraPrefix(_denumireClasa());
    std::optional<QString> eticheta;
    // The key is "modul" followed by the number, so "modul2" without its first 5 letters gives "2"
    // and the label "modulul 2". Months and custom periods leave the label empty.
    if (m_perioada.startsWith(u"modul"))
        eticheta = u"modulul "_s + m_perioada.mid(5);
    // Copies for the background lambda, since a chip pressed meanwhile changes the members.
    const QDate start = m_perStart;
    const QDate stop = m_perStop;
    // The days keep their dots (dd.MM.yyyy): no file system refuses them.
    const QString nume =
        u"Situatie_absente_"_s + dataRo(start) + u'-' + dataRo(stop) + u'_' + cr::parteNume(clasa) + u".pdf"_s;
    // Only the fixed words, whatever failed.
    const auto eroare = [](const QString &) { return u"PDF-ul nu a putut fi generat. Încercați din nou."_s; };
    Export e{[clasa, diriginte, eticheta, randuri, start, stop, unitate] {
                 return PdfSituatieAbsenteService::genereaza(clasa, diriginte, eticheta, randuri, start, stop,
                                                             unitate);
             },
             nume, u"PDF salvat: "_s + nume, eroare, eroare};
    co_await _exporta(std::move(e));
}

// The parameters are taken by value because a coroutine may outlive the strings it was called
// with.
QCoro::Task<> CarnetRaportScreen::_carnetPdf(QString cnp, QString nume, QString clasa)
{
    // At least one row with this CNP is needed; without it there would be nothing to group, so the
    // export stops with a message.
    bool are = false;
    for (const QJsonObject &r : std::as_const(m_randuri))
        are = are || json::text(r, u"cnp") == cnp;
    if (!are) {
        kit::snack(this, u"Nu există date pentru acest elev."_s, rapoarte_secretar::kPortocaliu);
        co_return;
    }
    // Collects this pupil's rows from all those loaded, so the filters of the detail table do not
    // shorten the record book.
    const QJsonArray grupe = cr::grupeCarnet(m_randuri, cnp);
    const QString fisier = u"Carnet_"_s + cr::parteNume(nume) + u".pdf"_s;
    const auto eroare = [](const QString &text) -> QString { return u"Eroare la generarea carnetului: "_s + text; };
    Export e{[clasa, grupe, nume] { return PdfCarnetService::genereazaCarnet(clasa, grupe, nume); },
             fisier, u"Carnet salvat: "_s + fisier, eroare, eroare};
    co_await _exporta(std::move(e));
}
