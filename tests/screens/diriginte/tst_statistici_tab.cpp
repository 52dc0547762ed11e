#include "app/startup.h"
#include "diriginte_test_util.h"
#include "screens/diriginte/statistici_tab.h"
#include "screens/diriginte/carnet_raport_screen.h"
#include "support/widget_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// The statistics tab: the record-book report fixed to the tutor's class, a new report for
// another class, and the report's own calls answered for the tutor's class only.
class TstStatisticiTab final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;

    void simultanStat(bool on)
    {
        QJsonObject doc = fixture.server.store().document(u"cadre_diriginte"_s);
        doc.insert(u"simultan"_s, on);
        fixture.server.store().setDocument(u"cadre_diriginte"_s, doc);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(diriginte_test::logheazaTutorele());
    }
    void cleanup() { simultanStat(false); }

    // One class: no selector; the report is fixed to it with the ids the teacher's classes give,
    // and loads the class's rows.
    void oClasa()
    {
        auto tab = diriginte_test::tabDeschis<StatisticiTab>();
        QVERIFY(tab->clasa());
        QVERIFY(!tab->findChild<QWidget *>(u"selectorClasa"_s));
        CarnetRaportScreen *raport = tab->raport();
        QVERIFY(raport);
        QCOMPARE(raport->objectName(), u"stat_5011"_s);
        QCOMPARE(tab->clasa()->idJudet, std::optional<int>(99));
        QCOMPARE(tab->clasa()->idUnitate, std::optional<int>(101));
        QCOMPARE(tab->clasa()->idAnScolar, std::optional<int>(5));
        QTRY_VERIFY(!raport->randuri().isEmpty());
        const demo::RecordedRequest cerere = fixture.server.last(u"carnet_note"_s);
        QCOMPARE(cerere.query.queryItemValue(u"id_clasa_siiir"_s), u"5011"_s);
        QCOMPARE(cerere.query.queryItemValue(u"id_judet"_s), u"99"_s);
    }

    // Two classes: the first at first; the second gives a new report for it.
    void douaClase()
    {
        simultanStat(true);
        auto tab = diriginte_test::tabDeschis<StatisticiTab>();
        auto *selector = tab->findChild<QComboBox *>(u"clasaCombo"_s);
        QVERIFY(selector);
        QCOMPARE(selector->count(), 2);
        QCOMPARE(tab->raport()->objectName(), u"stat_5011"_s);
        QPointer<CarnetRaportScreen> primul = tab->raport();
        QVERIFY(test_fixture::alegeInLista(selector, u"a II-a B  ("_s, Qt::MatchStartsWith));
        QVERIFY(diriginte_test::asteaptaIncarcarea(tab.get()));
        QTRY_VERIFY(!primul);
        QCOMPARE(tab->raport()->objectName(), u"stat_5013"_s);
        QCOMPARE(tab->clasa()->numeClasa, u"a II-a B"_s);
    }

    // Not a form tutor, or the check failed: the message with "Reîncearcă", which, clicked,
    // asks again and opens the report.
    void verificareaEsuata_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("text");
        QTest::newRow("not a form tutor") << 200 << QByteArray(R"({"success":true,"is_diriginte":false})")
                                          << u"Nu sunteți diriginte — statisticile sunt disponibile doar dirigintelui clasei."_s;
        QTest::newRow("HTTP 500") << 500 << QByteArray() << u"Eroare: Serverul a răspuns cu eroare (HTTP 500)."_s;
    }
    void verificareaEsuata()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, text);
        // Only the check itself: a late request of an earlier tab must not take the fault.
        fixture.server.injectFault(u"/cataloage/api_cadre/diriginte.php"_s, QString(),
                                   test_fixture::fault(status, raspuns));
        auto tab = diriginte_test::tabDeschis<StatisticiTab>();
        QTRY_COMPARE(test_fixture::texte(tab.get(), u"textEroare"_s), QStringList{text});
        QVERIFY(!tab->raport());
        // An orange information icon of 56 points.
        QCOMPARE(diriginte_test::iconEroare(tab.get()), (std::pair<QColor, QSize>(diriginte_ui::kPortocaliu, QSize(56, 56))));
        auto *reincearca = tab->findChild<QPushButton *>(u"reincearca"_s);
        QVERIFY(reincearca && reincearca->isVisible());
        QTest::mouseClick(reincearca, Qt::LeftButton);
        QVERIFY(diriginte_test::asteaptaIncarcarea(tab.get()));
        QVERIFY(tab->raport());
        QCOMPARE(tab->raport()->objectName(), u"stat_5011"_s);
    }

    // The report's calls take a teacher's token only for a class that he leads.
    void raportulDoarPentruDiriginte()
    {
        demo::Session coleg;
        coleg.judet = u"dd"_s;
        coleg.tip = u"cadre"_s;
        coleg.cnp = u"1900101000011"_s;
        coleg.idUnitate = 101;
        const QString tokenColeg = fixture.server.openSession(coleg).token;
        demo::Session tutore = coleg;
        tutore.cnp = diriginte_test::kTutore;
        const QString tokenTutore = fixture.server.openSession(tutore).token;
        const auto status = [this](const QString &token, const QString &clasa) {
            QNetworkRequest cerere(QUrl(fixture.baseUrl() + u"/cataloage/api/veridan3/catalog_pdf.php?raport=carnet_note"
                                                            u"&format=json&id_unitate=101&id_an_scolar=5&id_judet=99"
                                                            u"&id_clasa_siiir="_s + clasa));
            cerere.setRawHeader("Authorization", "Bearer " + token.toUtf8());
            cerere.setRawHeader("X-Judet", "dd");
            QNetworkAccessManager nam;
            QNetworkReply *r = nam.get(cerere);
            [[maybe_unused]] const bool gata = QTest::qWaitFor([r] { return r->isFinished(); }, 5000);
            const int cod = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            r->deleteLater();
            return cod;
        };
        QCOMPARE(status(tokenTutore, u"5011"_s), 200);
        QCOMPARE(status(tokenTutore, u"5012"_s), 403);
        QCOMPARE(status(tokenColeg, u"5011"_s), 403);
        simultanStat(true);
        QCOMPARE(status(tokenTutore, u"5013"_s), 200);
    }
};

QTEST_MAIN(TstStatisticiTab)
#include "tst_statistici_tab.moc"
