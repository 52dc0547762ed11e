/*
 * Shows the absences of a school's pupils for a period as a table, with filters and an export.
 * _load asks the server for the period and puts rows and totals in m_stare; _arata then redraws
 * the page from that state. A filter writes into m_stare.filtre and calls _arata, so it works on
 * the rows already loaded, without a new request. Table and workbook both take their rows from
 * _filtrate and therefore agree.
 */
#include "screens/rapoarte/absente_scoala_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/sesiune/an_scolar_provider.h"
#include "widgets/bara_perioada.h"
#include "widgets/latime_continut.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace ar = absente_raport;

AbsenteScoalaScreen::AbsenteScoalaScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"absenteScoalaScreen"_s);
    // Building the screen requests nothing: _load runs only through this callback, and until then
    // the page has no report to show.
    const rapoarte_ecrane::CapRaport cap = rapoarte_ecrane::capRaport(
        this, u"Absențe — toți elevii"_s, u"Interval (gol = tot anul):"_s, [this] { kit::ruleazaFundal(_load()); });
    QVBoxLayout *radacina = cap.radacina;
    m_perioada = cap.perioada;

    // The row gets the addresses of two fields in m_stare, so these must stay in place for as long
    // as the row can write to them.
    m_filtre = rapoarte_ecrane::randFiltreAbsente(this, &m_stare.filtre.cautare, &m_stare.filtre.clasa,
                                                  [this] { _arata(); });
    m_filtre.layout->addWidget(new QLabel(u"Nemotivate ≥ "_s, m_filtre.rand));
    m_prag = new QComboBox(m_filtre.rand);
    m_prag->setObjectName(u"comboPrag"_s);
    // Each entry carries its threshold as item data, so the handler reads a number and not the
    // label: "orice" gives 0, "20" gives 20.
    m_prag->addItem(u"orice"_s, 0);
    for (const int prag : {1, 10, 20, 40})
        m_prag->addItem(QString::number(prag), prag);
    connect(m_prag, &QComboBox::activated, this, [this](int index) {
        m_stare.filtre.pragNemotivate = m_prag->itemData(index).toInt();
        _arata();
    });
    m_filtre.layout->addWidget(m_prag);
    m_export = rapoarte_ecrane::adaugaExport(m_filtre);
    connect(m_export, &QPushButton::clicked, this, &AbsenteScoalaScreen::_exportExcel);
    radacina->addWidget(m_filtre.rand);
    m_sumar = rapoarte_ecrane::etichetaSumar(this);
    radacina->addWidget(m_sumar);

    m_corp = rapoarte_ecrane::corpRaport(u"Apasă „Încarcă\" pentru a vedea absențele."_s, this);
    m_gol = rapoarte_ecrane::mesajCorp(u"Niciun elev pentru filtrele alese."_s, u"gol"_s, u"#757575"_s, m_corp.stiva);
    m_corp.stiva->addWidget(m_gol);
    m_tabel = new QTableView(m_corp.stiva);
    m_tabel->setObjectName(u"tabel"_s);
    // The view does not own its model; m_model is a member and goes with the screen.
    m_tabel->setModel(&m_model);
    m_tabel->verticalHeader()->hide();
    m_tabel->setAlternatingRowColors(true);
    m_tabel->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each column as wide as its content; the room left goes to the names.
    kit::coloaneCaContinutul(m_tabel, 2);
    m_corp.stiva->addWidget(m_tabel);
    // The table stands in line with the filter bar above it.
    auto *corp = new QWidget(this);
    auto *colCorp = new QVBoxLayout(corp);
    colCorp->setContentsMargins(12, 0, 12, 0);
    colCorp->addWidget(m_corp.stiva);
    radacina->addWidget(corp, 1);
    // Must come last: _arata touches the bar, the filter row, the export button, the summary and
    // the stack.
    _arata();
}

AbsenteScoalaScreen::~AbsenteScoalaScreen() = default;

void AbsenteScoalaScreen::_umpleClase()
{
    // The choices come from all loaded rows, not the filtered ones, so picking one class leaves
    // the others on offer.
    rapoarte_ecrane::umpleClase(m_filtre.clasa, ar::claseDistincte(m_stare.randuri), m_stare.filtre.clasa);
}

void AbsenteScoalaScreen::_arata()
{
    m_perioada->setIncarcare(m_stare.loading);
    m_filtre.rand->setVisible(m_stare.loaded);
    m_sumar->setVisible(m_stare.loaded);
    const QList<QJsonObject> randuri = _filtrate();
    m_export->setEnabled(!randuri.isEmpty());
    // Only the first number follows the filters; the totals are the server's for the whole reply.
    // Narrowing 300 pupils to 12 changes "300 elevi" to "12 elevi" and nothing else.
    m_sumar->setText(QString::number(randuri.size()) + u" elevi • Total: "_s + QString::number(m_stare.total)
                     + u" • motivate: "_s + QString::number(m_stare.motivate) + u" • nemotivate: "_s
                     + QString::number(m_stare.nemotivate));
    // On true the redraw ends here, and the table's model keeps the rows it had.
    if (m_corp.arata(m_stare.loading, m_stare.eroare, m_stare.loaded))
        return;
    if (randuri.isEmpty()) {
        m_corp.stiva->setCurrentWidget(m_gol);
    } else {
        m_model.setRanduri(randuri);
        m_corp.stiva->setCurrentWidget(m_tabel);
    }
}

QCoro::Task<> AbsenteScoalaScreen::_load()
{
    // The dates are copied before the request, so a later change in the bar does not touch it. An
    // end left empty is passed on as nullopt.
    const std::optional<QDate> deLa = m_perioada->deLa();
    const std::optional<QDate> panaLa = m_perioada->panaLa();
    const std::optional<QString> start = deLa ? std::optional<QString>(ar::fmtIso(*deLa)) : std::nullopt;
    const std::optional<QString> stop = panaLa ? std::optional<QString>(ar::fmtIso(*panaLa)) : std::nullopt;
    auto sarcina = rapoarte_ecrane::incarcaRaport(
        this, {&m_stare.loading, &m_stare.loaded, &m_stare.eroare}, [this] { _arata(); },
        [start, stop](UserSession sesiune) {
            return ApiService::instance().getAbsenteScoala(start, stop, anScolarProvider().state().idSelectat,
                                                           sesiune.idJudet, sesiune.idUnitate);
        },
        [this](const QJsonObject &raspuns) {
            m_stare.randuri = ar::lista(raspuns, u"elevi");
            const QJsonObject totaluri = raspuns.value(u"totaluri"_s).toObject();
            m_stare.total = ar::numar(totaluri, u"total");
            m_stare.motivate = ar::numar(totaluri, u"motivate");
            m_stare.nemotivate = ar::numar(totaluri, u"nemotivate");
            // Has to follow the assignment of randuri, from which the classes are read.
            _umpleClase();
        });
    co_await std::move(sarcina);
}

void AbsenteScoalaScreen::_exportExcel()
{
    // The builder below holds this list by reference, so it has to run before the method returns.
    const QList<QJsonObject> randuri = _filtrate();
    rapoarte_ecrane::exportaAbsente(
        this, randuri.isEmpty(),
        [&randuri] {
            return rapoarte_ecrane::ExportAbsente{ar::exportScoala(randuri), QString::number(randuri.size()) + u" elevi"_s};
        },
        [] { return ar::numeFisierScoala(anScolarProvider().state().idSelectat, ceas::acum()); }, deschizator);
}
