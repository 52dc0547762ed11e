// The workbooks the stand-in serves as files hold numbers and days as typed cells, so that a
// spreadsheet sums and sorts them; names, codes and headings stay text.

#include "core/api/api_contabilitate.h"
#include "core/api/api_curriculum.h"
#include "core/api/api_mru.h"
#include "demo_server/handlers/xlsx_demo.h"
#include "platform/docs/xlsx_reader.h"
#include "support/demo_fixture.h"
#include "support/sample_file.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::XlsxCellType;

namespace {

// One client with the operations of three modules. It initialises ApiCore itself, which C++ allows
// here because ApiCore is a virtual base: the three share one core, so a single setAuth holds for
// the operations of each.
class ApiWorkbooksStandIn final : public ApiContabilitate, public ApiCurriculum, public ApiMru
{
public:
    explicit ApiWorkbooksStandIn(QString base) : ApiCore(std::move(base)) {}
};

// The order matters: foaie() uses the value as an index into its table of file names, so a new
// workbook needs its name at the same position there.
enum class CarteStandIn { Situatie, Curriculum, Macheta };

} // namespace

// Each row of cellsAreTyped names a workbook, a cell and what it must hold. foaie() supplies the
// parsed sheet, calling octeti() the first time a workbook is wanted; octeti() signs in for the
// right module and downloads it. The client has to exist before that, which initTestCase sees to.
class TstWorkbooksStandIn : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<ApiWorkbooksStandIn> m_api;
    // Sheets already read, by workbook: the 22 rows need three downloads, not 22.
    QHash<CarteStandIn, platform::XlsxSheetData> m_foi;

    // The reference points into m_foi, and a later call may insert and move the entries, so use it
    // before asking for another workbook.
    const platform::XlsxSheetData &foaie(CarteStandIn carte)
    {
        if (!m_foi.contains(carte)) {
            const QByteArray bytes = octeti(carte);
            static const char16_t *const nume[] = {u"Situatie_contabilitate.xlsx", u"Curriculum_raport.xlsx",
                                                   u"MRU_macheta_T1.xlsx"};
            // The bytes are saved before they are parsed, so a workbook the reader can't make
            // sense of is still there to open by hand.
            saveSample(QString::fromUtf16(nume[int(carte)]), bytes);
            m_foi.insert(carte, platform::XlsxReader::fromBytes(bytes).readSheet());
        }
        // The entry is there by now, so the operator adds nothing. It returns a reference because
        // m_foi isn't const here; on a const hash it would return a copy, and the method would
        // hand out a dangling reference.
        return m_foi[carte];
    }

    // Downloads one workbook. Each case sets the session of its own module first, replacing the
    // one left by the case before, so the workbooks can be asked for in any order.
    QByteArray octeti(CarteStandIn carte)
    {
        switch (carte) {
        case CarteStandIn::Situatie:
            m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 0, u"dd"_s, u"contabilitate"_s), u"dd"_s, UserType::veridan3);
            return await(m_api->contabilitateProiecteSituatieXlsx(
                net::Query{{u"tip"_s, u"trimestru"_s}, {u"anul"_s, u"2025"_s}, {u"trimestru"_s, u"1"_s}}));
        case CarteStandIn::Curriculum: {
            m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 0, u"dd"_s, u"curriculum"_s), u"dd"_s, UserType::veridan3);
            // "k" is the key in the record and "t" the heading. The order of this array decides
            // the columns, not the order of keys in the record: "ore" is third here, so the test
            // looks for 18 in column 2.
            const QJsonArray coloane{QJsonObject{{u"k"_s, u"nume"_s}, {u"t"_s, u"Cadrul didactic"_s}},
                                     QJsonObject{{u"k"_s, u"cnp"_s}, {u"t"_s, u"CNP"_s}},
                                     QJsonObject{{u"k"_s, u"ore"_s}, {u"t"_s, u"Ore"_s}},
                                     QJsonObject{{u"k"_s, u"norma"_s}, {u"t"_s, u"Normă"_s}},
                                     QJsonObject{{u"k"_s, u"data"_s}, {u"t"_s, u"Data"_s}}};
            // The CNP and the day are both JSON strings, yet the first must stay text and the
            // second become a date cell; 18 and 0.5 give a whole and a decimal number.
            const QJsonObject rand{{u"nume"_s, u"Ionescu Andreea"_s}, {u"cnp"_s, u"2810309044566"_s},
                                   {u"ore"_s, 18},                   {u"norma"_s, 0.5},
                                   {u"data"_s, u"2025-09-01"_s}};
            return await(m_api->curriculumRaportFisier(QJsonObject{{u"titlu"_s, u"Încadrarea pe discipline"_s},
                                                                   {u"an_scolar"_s, u"2025-2026"_s},
                                                                   {u"coloane"_s, coloane},
                                                                   {u"randuri"_s, QJsonArray{rand}}},
                                                       u"xlsx"_s));
        }
        case CarteStandIn::Macheta:
            m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 0, u"dd"_s, u"mru"_s), u"dd"_s, UserType::veridan3);
            return await(m_api->mruDescarca(5, u"T1"_s));
        }
        // Reached only by a value outside the enum; the switch has no default, so a compiler can
        // warn when a new workbook has no case.
        return {};
    }

private Q_SLOTS:
    // Qt Test runs this once before the other tests; until then m_api is null and octeti() can't
    // be called.
    void initTestCase() { m_api = std::make_unique<ApiWorkbooksStandIn>(m_demo.baseUrl()); }

    void cellsAreTyped_data()
    {
        QTest::addColumn<CarteStandIn>("carte");
        QTest::addColumn<int>("rand");
        QTest::addColumn<int>("coloana");
        QTest::addColumn<XlsxCellType>("tip");
        // An invalid QVariant means that the type alone is checked, as for the unit's name and the
        // empty cell.
        QTest::addColumn<QVariant>("valoare");

        // Rows and columns count from 0. Whole numbers are written as doubles too, such as
        // 50100.0, because the reader's number is compared as a double; that the cell is whole is
        // checked through its type.
        const auto s = CarteStandIn::Situatie;
        QTest::newRow("statement: title") << s << 0 << 0 << XlsxCellType::Text << QVariant(u"Estimare trimestrială 2025-1"_s);
        QTest::newRow("statement: heading") << s << 1 << 3 << XlsxCellType::Text << QVariant(u"Buget aprobat"_s);
        QTest::newRow("statement: unit") << s << 2 << 0 << XlsxCellType::Text << QVariant();
        QTest::newRow("statement: budget") << s << 2 << 3 << XlsxCellType::Real << QVariant(12345778.9);
        QTest::newRow("statement: whole budget") << s << 3 << 3 << XlsxCellType::Integer << QVariant(50100.0);
        // 50100 * 1.1 + 0.005 is 55110.005, so the cell holds about -5010.005: the sign and the
        // third decimal must survive.
        QTest::newRow("statement: negative difference") << s << 3 << 6 << XlsxCellType::Real
                                                        << QVariant(50100 - (50100 * 1.1 + 0.005));
        QTest::newRow("statement: check") << s << 2 << 7 << XlsxCellType::Text << QVariant(u"CORECT"_s);
        const auto c = CarteStandIn::Curriculum;
        QTest::newRow("curriculum: year line") << c << 1 << 0 << XlsxCellType::Text << QVariant(u"Anul școlar 2025-2026"_s);
        QTest::newRow("curriculum: name") << c << 3 << 0 << XlsxCellType::Text << QVariant(u"Ionescu Andreea"_s);
        QTest::newRow("curriculum: CNP stays text") << c << 3 << 1 << XlsxCellType::Text << QVariant(u"2810309044566"_s);
        QTest::newRow("curriculum: hours") << c << 3 << 2 << XlsxCellType::Integer << QVariant(18.0);
        QTest::newRow("curriculum: norm") << c << 3 << 3 << XlsxCellType::Real << QVariant(0.5);
        QTest::newRow("curriculum: day") << c << 3 << 4 << XlsxCellType::Date << QVariant(QDate(2025, 9, 1));
        const auto m = CarteStandIn::Macheta;
        QTest::newRow("template: sheet name") << m << 1 << 1 << XlsxCellType::Text << QVariant(u"CL.1"_s);
        QTest::newRow("template: row number") << m << 3 << 0 << XlsxCellType::Integer << QVariant(14.0);
        QTest::newRow("template: figure to type by hand") << m << 3 << 1 << XlsxCellType::Empty << QVariant();
        QTest::newRow("template: whole figure") << m << 3 << 2 << XlsxCellType::Integer << QVariant(3.0);
        QTest::newRow("template: decimal figure") << m << 3 << 3 << XlsxCellType::Real << QVariant(12.5);
        QTest::newRow("template: matrix heading") << m << 5 << 6 << XlsxCellType::Text << QVariant(u"Rural 1"_s);
        QTest::newRow("template: matrix row number") << m << 6 << 0 << XlsxCellType::Integer << QVariant(10.0);
        QTest::newRow("template: matrix total") << m << 6 << 2 << XlsxCellType::Real << QVariant(9.75);
        QTest::newRow("template: matrix rural figure") << m << 6 << 6 << XlsxCellType::Real << QVariant(0.5);
    }

    void cellsAreTyped()
    {
        QFETCH(CarteStandIn, carte);
        QFETCH(int, rand);
        QFETCH(int, coloana);
        QFETCH(XlsxCellType, tip);
        QFETCH(QVariant, valoare);

        const platform::XlsxCell &celula = foaie(carte).cell(rand, coloana);
        // The type comes first: a mismatch ends the test here, so the branches below, chosen by
        // the expected type, read the field that fits the cell.
        QCOMPARE(celula.type, tip);
        if (!valoare.isValid())
            return;
        if (tip == XlsxCellType::Text)
            QCOMPARE(celula.text, valoare.toString());
        else if (tip == XlsxCellType::Date)
            QCOMPARE(celula.toDate(), valoare.toDate());
        else
            QCOMPARE(celula.number, valoare.toDouble());
    }

    // A sum of amounts carries binary noise; the cell holds the amount as a person reads it.
    void amountsHoldNoBinaryNoise()
    {
        // 0.1 + 0.2 is 0.30000000000000004 as a double, and near 9 million doubles lie about
        // 1.9e-9 apart, so adding 2e-9 moves the amount to the next one. Both inputs thus differ
        // from the clean amount in their last bit.
        const QByteArray bytes = demo::xlsxCelule({QJsonArray{0.1 + 0.2, 9259334.18 + 0.000000002}}, {0, 1});
        const platform::XlsxSheetData foaie = platform::XlsxReader::fromBytes(bytes).readSheet();
        // Exact equality: QCOMPARE would forgive the noise.
        QVERIFY(foaie.cell(0, 0).number == 0.3);
        QVERIFY(foaie.cell(0, 1).number == 9259334.18);
    }
};

QTEST_MAIN(TstWorkbooksStandIn)
#include "tst_workbooks_stand_in.moc"
