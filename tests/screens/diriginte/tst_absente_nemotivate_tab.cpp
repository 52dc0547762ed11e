#include "app/startup.h"
#include "diriginte_test_util.h"
#include "screens/diriginte/absente_nemotivate_tab.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// The rows of this absence (boxes only: a discipline's heading has none).
QList<int> casuteDe(AbsenteNemotivateTab *tab, int id)
{
    // The result holds positions in the model, in list order. Unfolding or a reload moves the
    // rows, so callers ask again after either instead of keeping old numbers. An id that does not
    // convert to a number reads as 0 and is found under 0.
    QList<int> out;
    const kit::ModelCarduri *m = tab->lista()->model();
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->rand(i).bifa && m->rand(i).id.toInt() == id)
            out.append(i);
    return out;
}

// A row without a box also reads as not ticked, so pass rows that came from casuteDe when false
// has to mean an empty box.
bool bifat(AbsenteNemotivateTab *tab, int rand)
{
    return tab->lista()->model()->rand(rand).bifa.value_or(false);
}

// Every pupil unfolded by a click on its heading.
void desfasoaraTot(AbsenteNemotivateTab *tab)
{
    // rowCount() is read anew on each pass because unfolding inserts rows below the heading; the
    // loop walks over them to reach the next pupil. Comparing with an optional that holds false
    // skips both the rows that cannot unfold and the pupils already open.
    kit::ListaCarduri *l = tab->lista();
    for (int i = 0; i < l->model()->rowCount(); ++i)
        if (l->model()->rand(i).desfasurat == std::optional<bool>(false))
            lista_fixture::clic(l, i);
}

// Pupil titles in list order. The test is whether desfasurat has a value, not which one, so folded
// pupils count too.
QStringList anteteElevi(AbsenteNemotivateTab *tab)
{
    QStringList out;
    for (const kit::RandCard &r : tab->lista()->model()->randuri())
        if (r.desfasurat)
            out.append(r.titlu);
    return out;
}

} // namespace


// "Motivare Absențe" against the stand-in: ticking across pupils, excusing, and how each
// kind of answer is shown.
class TstAbsenteNemotivateTab final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;

    // Returns after the first load, or after the wait runs out: tabDeschis ignores a timeout,
    // which then shows up as a failed check in the test itself.
    static std::unique_ptr<AbsenteNemotivateTab> deschide() { return diriginte_test::tabDeschis<AbsenteNemotivateTab>(); }

private slots:
    // Qt Test runs this once before the tests, and a failure here keeps them from running, so a
    // failed login is reported once.
    void initTestCase()
    {
        // Sends the standard paths to test locations, away from the user's own settings and data;
        // it has to come before code that looks those paths up.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(diriginte_test::logheazaTutorele());
    }
    // Runs before every test and every data row, so an answer left unused by one does not reach
    // the next.
    void init() { fixture.server.clearFaults(); }

    // The demo: absences of two pupils ticked and excused; green, then the list comes
    // back without them.
    void motiveazaDinDemo()
    {
        auto tab = deschide();
        QCOMPARE(test_fixture::texte(tab.get(), u"totalAbsente"_s).value(0), u"Total absențe nemotivate: <b>16</b>"_s);
        auto *motiveaza = tab->findChild<QPushButton *>(u"motiveaza"_s);
        QVERIFY(motiveaza->isHidden());
        // Folded pupils show no absences; a click on a pupil unfolds it.
        QVERIFY(casuteDe(tab.get(), 9001).isEmpty());
        desfasoaraTot(tab.get());
        QVERIFY(lista_fixture::bifeaza(tab->lista(), casuteDe(tab.get(), 9001).first()));
        // By keys: the arrows to the row, Space ticks it.
        tab->lista()->vedere()->setFocus();
        // Starts one row above the absence, so that a single Down lands on it. There is such a
        // row, since the pupil's heading stands before its boxes.
        tab->lista()->setRandCurent(casuteDe(tab.get(), 9004).first() - 1);
        QTest::keyClick(tab->lista()->vedere(), Qt::Key_Down);
        QTest::keyClick(tab->lista()->vedere(), Qt::Key_Space);
        QCOMPARE(tab->selectie(), (QList<int>{9001, 9004}));
        QVERIFY(!motiveaza->isHidden());
        QCOMPARE(test_fixture::texte(tab.get(), u"nrSelectate"_s).value(0), u"<b>2 selectate</b>"_s);
        QTest::qWait(50);
        saveScreenshot(tab.get(), u"diriginte_absente"_s);
        QTest::mouseClick(motiveaza, Qt::LeftButton);
        // The click only sends the request; the answer comes through the event loop, which this
        // wait keeps running.
        QTRY_VERIFY(tab->ultimulMesaj().has_value());
        QCOMPARE(tab->ultimulMesaj()->ton, diriginte::Ton::Verde);
        // The server also recorded the login and the loads, hence the filter on the path. Should
        // several requests match, the last one counts. The comparison below also requires the ids
        // to be JSON numbers, not strings.
        QJsonArray trimise;
        for (const demo::RecordedRequest &r : fixture.server.requests())
            if (r.path.endsWith(u"motiveaza_absenta.php"_s))
                trimise = r.json.toObject().value(u"absente"_s).toArray();
        QCOMPARE(trimise, (QJsonArray{9001, 9004}));
        // The reload keeps the pupils unfolded.
        QTRY_VERIFY(!tab->seIncarca() && !casuteDe(tab.get(), 9002).isEmpty());
        // Box 9002 being visible shows that its pupil is still open, as a folded one would have no
        // boxes.
        QVERIFY(casuteDe(tab.get(), 9001).isEmpty());
        QVERIFY(casuteDe(tab.get(), 9004).isEmpty());
        QVERIFY(tab->selectie().isEmpty());
    }

    // The grouped rows and the flat rows of one absence tick together.
    void acelasiIdSeBifeazaImpreuna()
    {
        // Id 125 is sent three times for A, as text and as a number, yet two boxes are expected. B
        // takes its name from nume_complet, and its absences carry an id of 0 and one that is not
        // a number.
        fixture.server.injectFault(QString(), fault(200, R"({"total_absente_nemotivate":"3","elevi":[
            {"nume":"A","total_absente":2,"discipline":[{"disciplina":"Mate","absente":[{"id_absenta":"125","data":"2026-11-03"},{"id_absenta":125}]}],
             "absente":[{"id_absenta":125}]},
            {"nume_complet":"B","absente":[{"id":0,"disciplina":"Rom"},{"id_note_catalog":"x","disciplina":"Ist"}]}]})"));
        auto tab = deschide();
        desfasoaraTot(tab.get());
        QCOMPARE(anteteElevi(tab.get()), (QStringList{u"A"_s, u"B"_s}));
        // The discipline's heading: a row without a box, one level in.
        const kit::RandCard &mate = tab->lista()->model()->rand(1);
        QCOMPARE(mate.titlu, u"Mate"_s);
        QVERIFY(!mate.bifa);
        QCOMPARE(mate.nivel, 1);
        const QList<int> rand125 = casuteDe(tab.get(), 125);
        QCOMPARE(rand125.size(), 2);
        QCOMPARE(tab->lista()->model()->rand(rand125.first()).titlu, u"Mate — 2026-11-03"_s);
        QVERIFY(lista_fixture::bifeaza(tab->lista(), rand125.first()));
        QVERIFY(bifat(tab.get(), rand125.last()));
        // Both of B's absences end up with id 0, so they share one tick. This time the last box is
        // clicked and the first one checked, the reverse of 125.
        const QList<int> zero = casuteDe(tab.get(), 0);
        QCOMPARE(zero.size(), 2);
        QVERIFY(lista_fixture::bifeaza(tab->lista(), zero.last()));
        QVERIFY(bifat(tab.get(), zero.first()));
        QCOMPARE(tab->selectie(), (QList<int>{125, 0}));
        // Clicking the other box of 125 clears the tick set through the first, which leaves only 0
        // selected.
        QVERIFY(lista_fixture::bifeaza(tab->lista(), rand125.last()));
        QCOMPARE(tab->selectie(), QList<int>{0});
        QTest::mouseClick(tab->findChild<QPushButton *>(u"deselecteaza"_s), Qt::LeftButton);
        QVERIFY(!bifat(tab.get(), zero.first()));
        QVERIFY(tab->findChild<QPushButton *>(u"motiveaza"_s)->isHidden());
    }

    // "Selectează tot" reads only the flat lists: a pupil with groups and no flat list adds none.
    void selecteazaTotCuGrupeDoar()
    {
        fixture.server.injectFault(QString(), fault(200, R"({"elevi":[
            {"nume":"Grupat","discipline":[{"disciplina":"Mate","absente":[{"id_absenta":1},{"id_absenta":2}]}],"absente":[]},
            {"nume":"Plat","absente":[{"id_absenta":7,"disciplina":"Rom"},{"data":"fără id"},{"id_absenta":8}]}]})"));
        auto tab = deschide();
        // The answer carries no total, and the label reads 0 although absences are listed: the
        // number is not counted from the list.
        QCOMPARE(test_fixture::texte(tab.get(), u"totalAbsente"_s).value(0), u"Total absențe nemotivate: <b>0</b>"_s);
        // Clicked while the pupils are still folded, so selecting does not depend on visible rows.
        // Plat gives 7 and 8, its entry without an id is skipped, and Grupat's 1 and 2 stay out.
        QTest::mouseClick(tab->findChild<QPushButton *>(u"selecteazaTot"_s), Qt::LeftButton);
        QCOMPARE(tab->selectie(), (QList<int>{7, 8}));
        desfasoaraTot(tab.get());
        QVERIFY(!bifat(tab.get(), casuteDe(tab.get(), 1).first()));
        QVERIFY(bifat(tab.get(), casuteDe(tab.get(), 8).first()));
    }

    // A total that is missing or null reads 0, for the class and for a pupil.
    void totaluriLipsaSauNule_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        // The pupil has one absence in both rows, so a total counted from the list would read 1
        // and fail.
        QTest::newRow("missing") << QByteArray(R"({"elevi":[{"nume":"A","absente":[{"id_absenta":1}]}]})");
        QTest::newRow("null") << QByteArray(
            R"({"total_absente_nemotivate":null,"elevi":[{"nume":"A","total_absente":null,"absente":[{"id_absenta":1}]}]})");
    }
    void totaluriLipsaSauNule()
    {
        QFETCH(QByteArray, raspuns);
        fixture.server.injectFault(QString(), fault(200, raspuns));
        auto tab = deschide();
        QCOMPARE(test_fixture::texte(tab.get(), u"totalAbsente"_s).value(0), u"Total absențe nemotivate: <b>0</b>"_s);
        QCOMPARE(tab->lista()->model()->rand(0).subtitlu, u"0 absențe nemotivate"_s);
    }

    void faraElevi_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        // The total of 4 is there to show that the empty notice depends on the pupils, not on the
        // number.
        QTest::newRow("no elevi") << QByteArray(R"({"total_absente_nemotivate":4})");
        QTest::newRow("empty list") << QByteArray(R"({"total_absente_nemotivate":4,"elevi":[]})");
    }
    void faraElevi()
    {
        QFETCH(QByteArray, raspuns);
        fixture.server.injectFault(QString(), fault(200, raspuns));
        auto tab = deschide();
        QVERIFY(tab->findChild<QWidget *>(u"faraAbsente"_s));
        QVERIFY(!tab->findChild<QPushButton *>(u"selecteazaTot"_s));
    }

    // The colour and time of the message for each answer; a failed request keeps the list
    // and the ticks, an answered one reloads.
    void culoriMotivare_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("text");
        QTest::addColumn<diriginte::Ton>("ton");
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("reincarca");
        // Without a message from the server the text is built from the number of ticked absences,
        // here 1.
        QTest::newRow("accepted") << 200 << QByteArray(R"({"success":true})") << u"1 absențe motivate"_s
                                  << diriginte::Ton::Verde << 4000 << true;
        // Success with refuzate above zero turns the message orange and keeps it for 10000 instead
        // of 4000; the server's own text is shown.
        QTest::newRow("partly refused") << 200 << QByteArray(R"({"success":true,"message":"Doar unele","refuzate":2})")
                                        << u"Doar unele"_s << diriginte::Ton::Portocaliu << 10000 << true;
        // A reply without "success" (an empty body, a bare message) was accepted.
        QTest::newRow("empty body") << 200 << QByteArray() << u"1 absențe motivate"_s << diriginte::Ton::Verde << 4000
                                    << true;
        QTest::newRow("message alone") << 200 << QByteArray(R"({"message":"Motivat"})") << u"Motivat"_s
                                       << diriginte::Ton::Verde << 4000 << true;
        // A refusal sent with status 200 still counts as answered, so the list reloads, unlike the
        // two HTTP errors below.
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})") << u"Absențele nu au putut fi motivate."_s
                                 << diriginte::Ton::Rosu << 10000 << true;
        QTest::newRow("HTTP error with error") << 500 << QByteArray(R"({"error":"Catalog blocat"})") << u"Catalog blocat"_s
                                               << diriginte::Ton::Rosu << 4000 << false;
        QTest::newRow("HTTP error without body") << 502 << QByteArray()
                                                 << u"Absențele nu au putut fi motivate. Încercați din nou."_s
                                                 << diriginte::Ton::Rosu << 4000 << false;
    }
    void culoriMotivare()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, text);
        QFETCH(diriginte::Ton, ton);
        QFETCH(int, ms);
        QFETCH(bool, reincarca);
        // Opened before the answer is injected, so the load gets the demo list and the injected
        // answer meets the excuse request.
        auto tab = deschide();
        desfasoaraTot(tab.get());
        QVERIFY(lista_fixture::bifeaza(tab->lista(), casuteDe(tab.get(), 9002).first()));
        fixture.server.injectFault(QString(), fault(status, raspuns));
        // Both spies are set up after the first load and before the click: they miss no signal,
        // and incarcari counts reloads alone.
        QSignalSpy gata(tab.get(), &AbsenteNemotivateTab::motivareTerminata);
        QSignalSpy incarcari(tab.get(), &AbsenteNemotivateTab::incarcat);
        QTest::mouseClick(tab->findChild<QPushButton *>(u"motiveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!gata.isEmpty());
        QCOMPARE(*tab->ultimulMesaj(), (diriginte::Mesaj{text, ton, ms}));
        QVERIFY(diriginte_test::snackuri(tab.get()).contains(text));
        if (reincarca) {
            QTRY_VERIFY(!incarcari.isEmpty());
            QVERIFY(tab->selectie().isEmpty());
        } else {
            // A reload would report back only later, so the wait comes before the check that none
            // happened.
            VERIDAN_AWAIT_LATE_REPLIES(fixture.server);
            QVERIFY(incarcari.isEmpty());
            QCOMPARE(tab->selectie(), QList<int>{9002});
            QVERIFY(bifat(tab.get(), casuteDe(tab.get(), 9002).first()));
        }
    }

    // A newer load wins: the older one's late reply is dropped.
    void incarcareaNouaCastiga()
    {
        // The total 99 and the name VECHI occur only in the late answer, so either one on screen
        // means that it was applied.
        fixture.server.injectFault(QString(), fault(200, R"({"total_absente_nemotivate":99,"elevi":[{"nume":"VECHI","absente":[]}]})", 500));
        const qsizetype primite = fixture.server.requests().size();
        // Built by hand because deschide() waits for the first load to end, and then no older load
        // would be under way.
        AbsenteNemotivateTab tab;
        tab.show();
        // The late reply goes to whichever request reaches the stand-in first: the reload is sent
        // only once the first load has arrived, so that the late one is the older.
        QTRY_VERIFY(fixture.server.requests().size() > primite);
        tab.reincarca();
        QVERIFY(diriginte_test::asteaptaIncarcarea(&tab));
        VERIDAN_AWAIT_LATE_REPLIES(fixture.server);
        // Lets a late reply that has already arrived be handled before the checks.
        QCoreApplication::processEvents();
        QVERIFY(!test_fixture::texte(&tab, u"totalAbsente"_s).value(0).contains(u"99"_s));
        QVERIFY(!anteteElevi(&tab).contains(u"VECHI"_s));
        // An empty list would pass the two checks above, so this one makes sure the newer load
        // filled it.
        QVERIFY(!anteteElevi(&tab).isEmpty());
    }

    void eroareLaIncarcare()
    {
        fixture.server.injectFault(QString(), fault(500, R"({"error":"x"})"));
        auto tab = deschide();
        const QString text = test_fixture::texte(tab.get(), u"textEroare"_s).value(0);
        // On a failed load the tab shows its own text with the status; the "x" from the body does
        // not appear, whereas excusing does show the server's error.
        QCOMPARE(text, u"Serverul a răspuns cu eroare (HTTP 500)."_s);
        // The message must not reveal the credential sent with the request; mid(7) drops the first
        // seven characters of the header value and keeps the rest.
        QVERIFY(!text.contains(QString::fromUtf8(fixture.server.requests().last().header("Authorization").mid(7))));
        // The injected error was used up by the first load, so the retry gets the demo list and
        // the select-all button appears.
        test_fixture::apasa(tab.get(), u"reincearca"_s);
        QTRY_VERIFY(!tab->seIncarca() && tab->findChild<QPushButton *>(u"selecteazaTot"_s));
    }
};

// Supplies a main() with a QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TstAbsenteNemotivateTab)
#include "tst_absente_nemotivate_tab.moc"
