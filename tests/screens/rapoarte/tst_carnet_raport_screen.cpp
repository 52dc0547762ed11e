#include "screens/rapoarte/carnet_raport_screen.h"

#include "rapoarte_fixture.h"

#include "core/ceas.h"
#include "platform/docs/xlsx_reader.h"
#include "support/screenshot.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The record-book report against the stand-in: the hub's way (choose, load), the tutor's
// fixed class loading by itself, the periods, the filters and the documents.
class TstCarnetRaportScreen : public QObject
{
    Q_OBJECT
    RapoarteFixture m_f;

    std::unique_ptr<CarnetRaportScreen> deschideFix(const QString &idClasa, std::optional<int> unitate = {})
    {
        CarnetRaportParams p;
        p.embedded = true;
        p.idClasaSiiir = idClasa;
        p.denumireClasa = u"a V-a A"_s;
        p.idUnitate = unitate;
        auto ecran = std::make_unique<CarnetRaportScreen>(p);
        ecran->deschizator = [this](const QString &cale, QString *) {
            m_f.deschise.append(cale);
            return true;
        };
        ecran->resize(1200, 900);
        ecran->show();
        return ecran;
    }
    static QAbstractItemModel *model(CarnetRaportScreen *e, const QString &nume)
    {
        return e->findChild<QTableView *>(nume)->model();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_f.porneste()); }
    void cleanupTestCase()
    {
        m_f.opreste();
        ceas::setAcumPentruTeste(std::nullopt);
    }
    void init()
    {
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 15), QTime(11, 30)));
        m_f.reia();
    }

    void fromTheHubChooseAndLoad()
    {
        const auto ecran = m_f.deschide<CarnetRaportScreen>(QSize(1200, 900));
        QTRY_COMPARE(ecran->findChild<QComboBox *>(u"comboClasa"_s)->count(), 3);
        QCOMPARE(m_f.cereri(u"carnet_note"_s), 0);
        auto *corp = ecran->findChild<QStackedWidget *>();
        ecran->findChild<QPushButton *>(u"incarca"_s)->click();
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Alege o clasă."_s);
        QVERIFY(rapoarte_test::alege(ecran->findChild<QComboBox *>(u"comboClasa"_s), u"Clasa a V-a A"_s));
        ecran->findChild<QPushButton *>(u"incarca"_s)->click();
        QTRY_COMPARE(corp->currentIndex(), 2);
        QTRY_COMPARE(m_f.cereri(u"module_perioade"_s), 1);
        QVERIFY(!ecran->randuri().isEmpty());
        QCOMPARE(model(ecran.get(), u"tabelMedii"_s)->columnCount(), 28);
        QCOMPARE(model(ecran.get(), u"tabelMedii"_s)->headerData(26, Qt::Horizontal).toString(), u"D25"_s);
        QCOMPARE(ecran->perioadaZile(), (std::pair{QDate(2026, 11, 1), QDate(2026, 11, 30)}));
        saveScreenshot(ecran.get(), u"carnet_raport"_s);
    }

    // The tutor's tab: no class list, loads after the first frame, the module chips follow.
    void theFixedModeLoadsByItself()
    {
        const auto ecran = deschideFix(u"5011"_s);
        QTRY_VERIFY(!ecran->randuri().isEmpty());
        QCOMPARE(m_f.cereri(u"clase"_s), 0);
        QCOMPARE(m_f.cereri(u"carnet_note"_s), 1);
        QTRY_VERIFY(ecran->findChild<QPushButton *>(u"chip_modul1"_s));
        ecran->findChild<QPushButton *>(u"chip_modul1"_s)->click();
        QCOMPARE(ecran->perioadaCheie(), u"modul1"_s);
        ecran->findChild<QLineEdit *>(u"filtruCnp"_s)->setText(u"no such"_s);
        QVERIFY(ecran->findChild<QLabel *>(u"titluDetaliu"_s)->text().startsWith(u"Detaliu note și absențe (0 din "_s));
        ecran->findChild<QPushButton *>(u"exportExcel"_s)->click();
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Nu există date de exportat (verifică filtrele)."_s);
        ecran->findChild<QLineEdit *>(u"filtruCnp"_s)->clear();
        ecran->findChild<QPushButton *>(u"exportExcel"_s)->click();
        QTRY_COMPARE(m_f.deschise.size(), 1);
        QVERIFY(QFileInfo(m_f.deschise[0]).fileName().startsWith(u"Raport_note_absente_a_V-a_A_5_20261215_1130"_s));
        ecran->findChild<QPushButton *>(u"exportAbsente"_s)->click();
        QTRY_COMPARE(m_f.deschise.size(), 2);
        QVERIFY(QFileInfo(m_f.deschise[1]).fileName().endsWith(u"_a_V-a_A.pdf"_s));
        QVERIFY(QFileInfo(m_f.deschise[1]).fileName().startsWith(u"Situatie_absente_"_s));
        auto *carnet = ecran->findChild<QTableView *>(u"tabelSumar"_s)->findChild<QToolButton *>(u"carnet"_s);
        QVERIFY(carnet);
        carnet->click();
        QTRY_COMPARE(m_f.deschise.size(), 3);
        QVERIFY(QFileInfo(m_f.deschise[2]).fileName().startsWith(u"Carnet_"_s));
        QCOMPARE(ecran->exporting(), 0);
    }

    // Another unit's id sent by the embedded mode is refused.
    void anotherUnitIsRefused()
    {
        const auto ecran = deschideFix(u"5011"_s, 102);
        QTRY_VERIFY(rapoarte_test::ultimulMesaj(ecran.get()).startsWith(u"Eroare încărcare date: "_s));
        QVERIFY(ecran->randuri().isEmpty());
    }
};

QTEST_MAIN(TstCarnetRaportScreen)
#include "tst_carnet_raport_screen.moc"
