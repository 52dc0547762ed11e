/*
 * Shows a catalogue of curriculum reports and, beside it, the chosen report with its discipline
 * chips, summary and table. The panel supplies the catalogue and its entries to the shared base
 * class, and turns the chosen key into a viewer tied to the year and the disciplines. The viewer
 * reads its report from the service and builds the page from the reply. It can also send the
 * visible rows back to have a PDF or Excel file made, with m_stare.fisier marking the file in
 * progress and blocking a second one.
 */
#include "screens/curriculum/curriculum_rapoarte.h"

#include "core/api_service.h"
#include "core/curriculum/discipline_alese.h"
#include "core/isj_admin/isj_admin_logic.h"
#include "foundation/json_util.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/flow_layout.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/tabel_raport.h"
#include "widgets/tema.h"
#include "widgets/prima_afisare.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// ---- panel

CurriculumRapoartePanel::CurriculumRapoartePanel(Intrari intrari, QWidget *parent)
    : PanouCatalogRapoarte(intrari.raportInitial, intrari.onRaportAles, parent), m_intrari(std::move(intrari))
{
    // The base class is initialised before m_intrari, so it has already read raportInitial and
    // onRaportAles when intrari is moved from.
    setObjectName(u"CurriculumRapoartePanel"_s);
    _redeseneaza();
}

CurriculumRapoartePanel::~CurriculumRapoartePanel() = default;

_RaportDiscipline *CurriculumRapoartePanel::vizualizare() const
{
    return m_viz.viz;
}

QCoro::Task<QList<QJsonObject>> CurriculumRapoartePanel::_citesteCatalog()
{
    return ApiService::instance().curriculumRapoarte();
}

void CurriculumRapoartePanel::_adaugaIntrari(QVBoxLayout *col, QWidget *interior)
{
    col->addWidget(rapoarte_ui::bandaGrup(u"Rapoarte pe discipline"_s, u"menu_book"_s, interior));
    for (const QJsonObject &d : stare().catalog)
        col->addWidget(_intrare(d, false, interior));
}

QWidget *CurriculumRapoartePanel::_vizualizare(QWidget *pagina)
{
    // The first entry of the chosen key describes the report.
    const QJsonObject *descriptor = nullptr;
    for (const QJsonObject &d : stare().catalog)
        if (!descriptor && stare().ales == json::text(d, u"cheie"))
            descriptor = &d;
    // The chosen key may have no entry in the catalogue; there is then no viewer to show.
    if (!descriptor)
        return nullptr;
    // Names the report, year and disciplines the viewer stands for: key "abc" and year 7 give
    // "abc-7-" followed by the joined disciplines. Whatever else the viewer comes to depend on
    // belongs here too, or a change in it would leave the identity the same.
    const QString identitate = json::text(*descriptor, u"cheie") + u'-' + QString::number(m_intrari.idAn) + u'-'
                               + discipline_alese::unite(m_intrari.discipline);
    // Copied because descriptor points into the catalogue's list, and the builder must not depend
    // on that entry staying in place.
    const QJsonObject ales = *descriptor;
    return m_viz.pentru(identitate, pagina, [this, ales](QWidget *p) {
        return new _RaportDiscipline({m_intrari.idAn, m_intrari.anEticheta, ales, m_intrari.discipline}, p);
    });
}

// ---- viewer

_RaportDiscipline::_RaportDiscipline(Intrari intrari, QWidget *parent)
    : VizualizareRaport(false, intrari.descriptor.value(u"incadrare"_s).toBool(), parent),
      m_intrari(std::move(intrari))
{
    // The read is tied to the first showing and not started by the constructor, so a viewer that
    // is never shown asks the service for nothing.
    kit::laPrimaAfisare(this, [this] { _incarca(); });
    _construieste();
}

_RaportDiscipline::~_RaportDiscipline() = default;

QCoro::Task<QJsonObject> _RaportDiscipline::_citesteRaport()
{
    const QString cheie = json::text(m_intrari.descriptor, u"cheie");
    // The same flag is given to the base class in the constructor, so the request and the display
    // agree. A descriptor without the field counts as false.
    const bool plan = m_intrari.descriptor.value(u"incadrare"_s).toBool();
    return ApiService::instance().curriculumRaport(m_intrari.idAn, cheie, m_intrari.discipline, plan);
}

// Builds the summary from the report's "sumar" object, or returns null when it has no columns or
// no rows, so the caller must test the result.
QTableWidget *_RaportDiscipline::_tabelSumar(QWidget *parinte)
{
    const QJsonObject sumar = m_stare.raport.value(u"sumar"_s).toObject();
    const QList<QJsonObject> coloane = raport_tabel::mapuri(sumar.value(u"coloane"_s));
    const QList<QJsonObject> randuri = raport_tabel::mapuri(sumar.value(u"randuri"_s));
    if (coloane.isEmpty() || randuri.isEmpty())
        return nullptr;
    auto *t = new QTableWidget(int(randuri.size()), int(coloane.size()), parinte);
    t->setObjectName(u"tabelSumar"_s);
    t->verticalHeader()->hide();
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(28);
    t->horizontalHeader()->setFixedHeight(34);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->setShowGrid(false);
    kit::suprafata(t, kit::Suprafata::card);
    t->setStyleSheet(kit::foaieAntet(u"font-weight:bold;padding:0 6px;"_s));
    // Adds up the column widths to cap the table's. One discipline column and two others give 2 +
    // 260 + 110 + 110 = 482, and the table may grow to 502.
    int latime = 2;
    for (int c = 0; c < coloane.size(); ++c) {
        const QJsonObject &col = coloane.at(c);
        const bool disciplina = json::text(col, u"k") == u"disciplina";
        auto *cap = new QTableWidgetItem(json::text(col, u"t"));
        const bool stanga = json::text(col, u"tip") == u"text";
        // Text columns go left and the rest right; header and cells share the value, so each
        // heading stands over its figures.
        const Qt::Alignment aliniere = (stanga ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        cap->setTextAlignment(aliniere);
        t->setHorizontalHeaderItem(c, cap);
        const int w = disciplina ? 260 : 110;
        t->setColumnWidth(c, w);
        latime += w;
        for (int r = 0; r < randuri.size(); ++r) {
            const QJsonObject &rand = randuri.at(r);
            // In the row marked "_total" only the discipline cell is replaced by "TOTAL"; the
            // other cells are formatted like those of any row.
            const bool total = rand.value(u"_total"_s).toBool();
            const QString text = total && disciplina ? u"TOTAL"_s
                                                     : raport_tabel::celula(col, rand.value(json::text(col, u"k")), 2);
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(aliniere);
            // The total's colour takes precedence over the striping by odd and even rows.
            item->setBackground(total ? QColor(0xFFDDE5F0) : (r % 2 ? QColor(0xFFF5F7FA) : QColor(Qt::white)));
            if (total) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            t->setItem(r, c, item);
        }
    }
    t->setWordWrap(false);
    t->setMaximumWidth(latime + 20);
    // Header, rows and a margin, up to 230: three rows give 34 + 84 + 4 = 122, while seven would
    // need 234 and so scroll.
    t->setFixedHeight(std::min(230, 34 + 28 * int(randuri.size()) + 4));
    return t;
}

// These pointers don't own their widgets, which belong to the page through their Qt parents. They
// are cleared so that nothing reaches for them once the page is gone.
void _RaportDiscipline::_uitaPagina()
{
    m_sumar = nullptr;
    m_pdf = nullptr;
    m_excel = nullptr;
}

// Builds the page from top to bottom: chips, explanation and summary, each left out when the
// report has none, then the search and file row, then the table.
QWidget *_RaportDiscipline::_paginaRaport()
{
    const rapoarte_ui::PaginaRaport p = rapoarte_ui::paginaRaport(json::text(m_stare.raport, u"titlu"), this);
    const QJsonArray discipline = m_stare.raport.value(u"discipline"_s).toArray();
    if (!discipline.isEmpty()) {
        auto *chipuri = new QWidget(p.antet);
        chipuri->setObjectName(u"disciplineRaport"_s);
        auto *cl = new kit::FlowLayout(chipuri, 6);
        for (const QJsonValue &d : discipline) {
            auto *chip = new QLabel(json::textForm(d), chipuri);
            // The text comes from the service; without this, QLabel would guess the format and
            // could render a name with markup in it as rich text.
            chip->setTextFormat(Qt::PlainText);
            kit::insigna(chip, kit::Ton::primar);
            cl->addWidget(chip);
        }
        p.al->addWidget(chipuri);
    }
    const QString explicatie = json::text(m_stare.raport, u"explicatie");
    if (!explicatie.isEmpty())
        p.al->addWidget(rapoarte_ui::casetaExplicatie(explicatie, p.antet));
    m_sumar = _tabelSumar(p.antet);
    if (m_sumar)
        p.al->addWidget(m_sumar);
    auto *linie = new QWidget(p.antet);
    auto *fl = new kit::FlowLayout(linie, 12);
    fl->addWidget(_campCautare(u"Caută (nume, unitate, disciplină…)"_s, linie));
    m_numar = rapoarte_ui::numarRanduri(linie);
    fl->addWidget(m_numar);
    m_pdf = new QPushButton(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 18), u"PDF"_s, linie);
    m_pdf->setObjectName(u"pdfRaport"_s);
    kit::varianta(m_pdf, kit::Varianta::plin);
    // The returned task is dropped on purpose: a QCoro coroutine starts at the call and runs on
    // without its task object. Its errors are caught inside _fisierul.
    connect(m_pdf, &QPushButton::clicked, this, [this] { _fisierul(u"pdf"_s); });
    fl->addWidget(m_pdf);
    m_excel = new QPushButton(kit::pictograma(u"grid_on"_s, QColor(rapoarte_ui::kAlbastru), 18),
                              u"Excel (sumar + date)"_s, linie);
    m_excel->setObjectName(u"excelRaport"_s);
    kit::varianta(m_excel, kit::Varianta::contur);
    connect(m_excel, &QPushButton::clicked, this, [this] { _fisierul(u"xlsx"_s); });
    fl->addWidget(m_excel);
    fl->addWidget(_butonRecalculeaza(linie));
    p.inchide(linie);
    kit::TabelRaport::Optiuni opt;
    opt.zecNr = 2;
    opt.inset = 16;
    return _puneTabel(p, std::move(opt), u"Niciun rând pentru disciplinele alese."_s);
}

// While one file is being made both buttons are off, but only its own shows the ring; with fisier
// empty neither comparison holds and both rings go. The buttons are used without a test, so the
// page must exist.
void _RaportDiscipline::_activeazaFisiere(bool auRanduri)
{
    const bool poate = !m_stare.fisier && auRanduri;
    m_pdf->setEnabled(poate);
    m_excel->setEnabled(poate);
    // The ring in the button of the file being made.
    kit::inelInButon(m_pdf, m_stare.fisier == u"pdf", 16, Qt::white);
    kit::inelInButon(m_excel, m_stare.fisier == u"xlsx", 16, QColor(rapoarte_ui::kAlbastru));
}

// The parameter is taken by value because the coroutine outlives the call; a reference could
// dangle after the first wait.
QCoro::Task<> _RaportDiscipline::_fisierul(QString tip)
{
    QPointer<_RaportDiscipline> self(this);
    // A second press while a file is in progress, or one with no visible rows, does nothing.
    if (m_stare.fisier || _vizibile().isEmpty())
        co_return;
    // Set before the first wait, so a call arriving meanwhile sees it and the buttons are already
    // off.
    m_stare.fisier = tip;
    _actualizeazaTabel();
    const bool pdf = tip == u"pdf";
    try {
        // Built from the visible rows and the search text, so the file matches what the user has
        // filtered on screen.
        QJsonObject corp = raport_tabel::corpFisierCurriculum(m_stare.raport, json::text(m_intrari.descriptor, u"titlu"),
                                                              _vizibile(), m_intrari.anEticheta, m_stare.filtru.cautare);
        const QByteArray octeti = co_await ApiService::instance().curriculumRaportFisier(corp, tip);
        // The viewer may have been deleted during the request; without it there is neither a
        // parent for the save dialog nor state to read.
        if (self) {
            const QString titlu = m_stare.raport.contains(u"titlu"_s) ? json::text(m_stare.raport, u"titlu") : u"Raport"_s;
            const QString nume = raport_tabel::numeSugerat(titlu, m_intrari.anEticheta, tip);
            co_await rapoarte_ui::salveaza(this, octeti, pdf ? u"Salvează PDF-ul"_s : u"Salvează fișierul Excel"_s, nume,
                                           tip);
        }
    } catch (...) {
        // Failures in building the body, in the request and in saving all arrive here and end as a
        // message, prefixed with the kind of file.
        if (self)
            rapoarte_ui::mesajRosu(this, (pdf ? u"PDF: "_s : u"Excel: "_s) + isj_admin::mesaj(std::current_exception()));
    }
    if (!self)
        co_return;
    // Reached after success and failure alike. Without it the buttons would stay off and each
    // later call would return at once.
    m_stare.fisier.reset();
    _actualizeazaTabel();
}
