/*
 * Drives the screen for simultaneous class groups against the demo server and checks what it
 * sends, what it shows and which files it opens. Before a case runs, init clears the server's
 * faults and recorded requests, then deschide builds a new screen and waits for its first load.
 * The cases then start a generation through _genereaza or the card's buttons, with queued faults
 * standing for slow or failed answers, and read the result from stare(), the mesaj signal and the
 * request log. The demo server and the record of opened files are shared by the cases, so each
 * case depends on init having reset them.
 */
#include "screens/cataloage/simultan_cataloage_screen.h"

#include "core/descarcare_pdf.h"
#include "platform/system/desktop_opener.h"
#include "screens/cadre_la_clase/cadre_la_clase_fixture.h"
#include "widgets/pictograme.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::fault;

// The simultaneous groups over the stand-in: the preconditions, the order of the calls, a
// failed class skipping the combined catalogue, the progress, and the switch turned off.
class TstSimultanCataloageScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Owned by the running case: deschide replaces it, and cleanup destroys it before the next
    // init. Pointers from findChild do not survive a second deschide.
    std::unique_ptr<SimultanCataloageScreen> m_ecran;
    cadre_la_clase_test::DeschideriInregistrate m_deschiderile;
    // A second name for the list inside m_deschiderile. Members are initialised in the order they
    // are declared, so it has to stay below that one.
    QStringList &m_deschise = m_deschiderile.cai;

    // Waits up to five seconds for incarcat, so stare() is filled when the caller goes on. The
    // signal is also awaited after a refused load, as the last case does. A failed QVERIFY leaves
    // this function alone, not the case that called it.
    void deschide()
    {
        m_ecran = std::make_unique<SimultanCataloageScreen>();
        m_ecran->resize(1000, 760);
        m_ecran->show();
        QSignalSpy incarcat(m_ecran.get(), &SimultanCataloageScreen::incarcat);
        QVERIFY(incarcat.wait(5000));
    }
    // Reads the group from the current state on each call, so calling it again after a generation
    // gives the new flags and addresses. An unknown id gives an empty object, whose values then
    // read as 0 or as empty text.
    QJsonObject grupa(int id)
    {
        for (const QJsonValue &v : m_ecran->stare().grupe)
            if (v.toObject().value(u"id_grupa"_s).toInt() == id)
                return v.toObject();
        return {};
    }
    // Turns the recorded catalogue requests into short texts in the order they were sent. A class
    // request without a format reads "5013 A4"; a combined one reads "comun 5013,5024 5013 A4",
    // with the ids of the group first and then the class id sent beside them. Requests to other
    // paths, such as the reload of the list, are left out.
    QStringList apeluri()
    {
        QStringList out;
        for (const demo::RecordedRequest &r : m_demo.server.requests()) {
            if (!r.path.endsWith(u"/catalog_pdf.php"_s))
                continue;
            const QString format = r.query.hasQueryItem(u"format"_s) ? r.query.queryItemValue(u"format"_s) : u"A4"_s;
            const QString clasa = r.query.queryItemValue(u"id_clasa_siiir"_s) + u' ' + format;
            out.append(r.query.hasQueryItem(u"simultan"_s) ? QString(u"comun "_s + r.query.queryItemValue(u"simultan"_s, QUrl::FullyDecoded) + u' ' + clasa)
                                                           : clasa);
        }
        return out;
    }
    // The text of the newest message, or an empty string when none was emitted, so a comparison
    // fails instead of reading past the end.
    QString ultimul(QSignalSpy &spy) { return spy.isEmpty() ? QString() : spy.last().first().toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(cadre_la_clase_test::intraCaSecretar());
    }
    // Faults go before the screen opens, or one left by an earlier case would hit its load. The
    // second clearRequests drops the requests of that load, so the log starts with what the case
    // itself does.
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_deschise.clear();
        deschide();
        m_demo.server.clearRequests();
    }
    void cleanup() { m_ecran.reset(); }

    // A group of one class can not be generated, and nothing is sent for it.
    void preconditions()
    {
        QCOMPARE(m_ecran->stare().grupe.size(), 2);
        QVERIFY(!m_ecran->findChildren<QPushButton *>(u"genereazaGrupa"_s).at(1)->isEnabled());
        QCOMPARE(m_ecran->findChildren<QLabel *>(u"notaOClasa"_s).size(), 1);
        // Each group's avatar is an amber disc.
        for (QLabel *avatar : m_ecran->findChildren<QLabel *>(u"avatarGrupa"_s))
            QVERIFY2(avatar->styleSheet().contains(u"background: #ffa000"_s), qPrintable(avatar->styleSheet()));
        QSignalSpy mesaje(m_ecran.get(), &SimultanCataloageScreen::mesaj);
        // Called directly because the button of this group is disabled; the check inside
        // _genereaza has to hold without it.
        awaitVoid(m_ecran->_genereaza(grupa(72)));
        QCOMPARE(ultimul(mesaje), u"Grupa nu are cel puțin 2 clase."_s);
        // JSON values are copies, so the changed class is put back into the array and the array
        // into the group. The screen's own state keeps the heading mark; just the object passed in
        // lacks it.
        QJsonObject faraAntet = grupa(71);
        QJsonArray clase = faraAntet.value(u"clase"_s).toArray();
        QJsonObject a = clase.at(1).toObject();
        a.remove(u"are_antet"_s);
        clase.replace(1, a);
        faraAntet.insert(u"clase"_s, clase);
        awaitVoid(m_ecran->_genereaza(faraAntet));
        QCOMPARE(ultimul(mesaje),
                 u"Clasele a IV-a B nu au antetul catalogului configurat (dirigintele, tab Catalog)."_s);
        // Covers both refusals above: neither the group that is too small nor the missing heading
        // led to a catalogue request.
        QVERIFY(apeluri().isEmpty());
        saveScreenshot(m_ecran.get(), u"simultan_grupe"_s);
    }

    // Each class A4 then A3, then the combined A4 then A3; the progress shows meanwhile.
    void theCallsOfAGroupInOrder()
    {
        QSignalSpy mesaje(m_ecran.get(), &SimultanCataloageScreen::mesaj);
        QSignalSpy incarcat(m_ecran.get(), &SimultanCataloageScreen::incarcat);
        // The faults are used up in order. The first call is answered at once and the second is
        // held for 300 ms, so the run stands still at the A3 of the first class while its progress
        // is checked.
        m_demo.server.injectFault({}, fault(200, "%PDF-1.4 incet", QByteArray("application/pdf")));
        m_demo.server.injectFault({}, fault(200, "%PDF-1.4 incet", 300));
        // Before: a grey outlined PDF mark beside the combined line; after: the filled red one.
        const auto iconComun = [this] {
            return m_ecran->findChildren<QLabel *>(u"iconComun"_s).value(0)->pixmap().toImage();
        };
        QCOMPARE(iconComun(), kit::pixmapPictograma(u"picture_as_pdf_outlined"_s, QColor(0xBDBDBD), 20).toImage());
        // Shows that the outlined and the filled mark really differ as images; otherwise the
        // comparison before it would prove nothing.
        QVERIFY(iconComun() != kit::pixmapPictograma(u"picture_as_pdf"_s, QColor(0xBDBDBD), 20).toImage());
        // Kept without awaiting it, so the case can look at the screen in the middle of the run
        // and finish the task further down.
        auto genereaza = m_ecran->_genereaza(grupa(71));
        QTRY_VERIFY(m_demo.server.pendingStalls() == 1);
        QCOMPARE(m_ecran->stare().progres, u"Clasa a II-a B: catalogul A3…"_s);
        QCOMPARE(m_ecran->findChild<QPushButton *>(u"genereazaGrupa"_s)->text(), u"Clasa a II-a B: catalogul A3…"_s);
        QVERIFY(!m_ecran->findChild<QPushButton *>(u"genereazaGrupa"_s)->isEnabled());
        saveScreenshot(m_ecran.get(), u"simultan_progres"_s);
        awaitVoid(std::move(genereaza));
        // Two classes by two formats, then two combined calls, make six. The combined ones carry
        // the first class, 5013, as their class id and both ids in "simultan".
        QCOMPARE(apeluri(), (QStringList{u"5013 A4"_s, u"5013 a3bis"_s, u"5024 A4"_s, u"5024 a3bis"_s,
                                         u"comun 5013,5024 5013 A4"_s, u"comun 5013,5024 5013 a3bis"_s}));
        for (const demo::RecordedRequest &r : m_demo.server.requests())
            if (r.query.hasQueryItem(u"simultan"_s))
                QCOMPARE(r.query.queryItemValue(u"titlu"_s, QUrl::FullyDecoded), u"Clasele a II-a B și a IV-a B (simultan)"_s);
        QCOMPARE(ultimul(mesaje), u"Gata: cataloagele claselor (A4 + A3) și catalogul comun al simultanului (A4 + A3)."_s);
        // The list is loaded again at the end of the run, which is why grupa(71) below already
        // holds the new flags.
        QVERIFY(incarcat.count() >= 1);
        QVERIFY(m_ecran->stare().progres.isEmpty());
        QCOMPARE(grupa(71).value(u"sim_a4_exista"_s).toInt(), 1);
        QCOMPARE(grupa(71).value(u"sim_a3_exista"_s).toInt(), 1);
        QTRY_COMPARE(iconComun(), kit::pixmapPictograma(u"picture_as_pdf"_s, QColor(0xC62828), 20).toImage());

        // Both combined views open under the group's file name.
        awaitVoid(m_ecran->_deschide(grupa(71).value(u"sim_a4_url"_s).toString(), u"Simultan_5013_5024.pdf"_s));
        awaitVoid(m_ecran->_deschide(grupa(71).value(u"sim_a3_url"_s).toString(), u"Simultan_5013_5024_bis.pdf"_s));
        QCOMPARE(m_deschise.size(), 2);
        QCOMPARE(QFileInfo(m_deschise.last()).fileName(), u"Simultan_5013_5024_bis.pdf"_s);
    }

    // A failed class still lets every other class and variant run; the combined one is not asked.
    void aFailedClassSkipsTheCombinedCatalogue()
    {
        QSignalSpy mesaje(m_ecran.get(), &SimultanCataloageScreen::mesaj);
        // The fault is met by the first request, 5013 A4. The other three class requests still
        // follow, and no "comun" entry appears.
        m_demo.server.injectFault({}, fault(500, "eroare"));
        awaitVoid(m_ecran->_genereaza(grupa(71)));
        QCOMPARE(apeluri(), (QStringList{u"5013 A4"_s, u"5013 a3bis"_s, u"5024 A4"_s, u"5024 a3bis"_s}));
        QCOMPARE(ultimul(mesaje), u"Una dintre clase nu s-a generat. Verifică din „Print Catalog\" și reîncearcă."_s);
        QVERIFY(!m_ecran->stare().inGenerare);
    }

    // A file that cannot be fetched is red and opens nothing; one the system cannot open is
    // orange; both through the card's own buttons.
    void aRefusedDownloadAndAnUnopenedFile()
    {
        // A full generation comes first, because the view buttons of the combined catalogue need a
        // generated file before they are enabled.
        awaitVoid(m_ecran->_genereaza(grupa(71)));
        QTRY_VERIFY(m_ecran->findChild<QPushButton *>(u"vizA4Comun"_s)
                    && m_ecran->findChild<QPushButton *>(u"vizA4Comun"_s)->isEnabled());
        QSignalSpy mesaje(m_ecran.get(), &SimultanCataloageScreen::mesaj);
        QSignalSpy deschis(m_ecran.get(), &SimultanCataloageScreen::deschis);
        // Two ways to fail: an error status, and a status of 200 with an empty body. Both must end
        // in the same message.
        const struct
        {
            QString buton;
            demo::Fault raspuns;
        } refuzuri[] = {{u"vizA4Comun"_s, fault(404, "nu exista")}, {u"a4Clasa"_s, fault(200, "")}};
        for (const auto &r : refuzuri) {
            m_demo.server.clearRequests();
            m_demo.server.injectFault({}, r.raspuns);
            QTest::mouseClick(m_ecran->findChild<QPushButton *>(r.buton), Qt::LeftButton);
            // deschis also arrives after a failed attempt, so it marks the end of the click's
            // work. Clearing it lets the next pass wait for a count of one again.
            QTRY_COMPARE(deschis.size(), 1);
            deschis.clear();
            QCOMPARE(ultimul(mesaje), u"Nu s-a putut descărca PDF-ul."_s);
            QCOMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), u"Nu s-a putut descărca PDF-ul."_s),
                     u"background:#f44336"_s);
            QVERIFY(m_deschise.isEmpty());
        }

        // The opener now reports failure although the download succeeds. It is set back right
        // after the wait, before the checks, because the object is shared with the other cases.
        m_deschiderile.reuseste = false;
        QTest::mouseClick(m_ecran->findChild<QPushButton *>(u"a4Clasa"_s), Qt::LeftButton);
        QTRY_COMPARE(deschis.size(), 1);
        m_deschiderile.reuseste = true;
        QCOMPARE(ultimul(mesaje), u"Nu s-a putut deschide PDF-ul."_s);
        // The downloaded file stays in the temporary folder even though nothing could open it.
        QVERIFY(QFileInfo::exists(QDir(descarcare_pdf::folderTemporar()).filePath(u"Catalog_5013.pdf"_s)));

        // On a narrow window the view buttons wrap under the generate button, still inside the card.
        m_ecran->resize(420, 760);
        QPushButton *a3 = m_ecran->findChild<QPushButton *>(u"vizA3Comun"_s);
        QWidget *rand = m_ecran->findChild<QWidget *>(u"butoaneGrupa"_s);
        // Retried because the new layout settles after the resize, once events have run.
        QTRY_VERIFY(a3->geometry().right() <= rand->width());
        QVERIFY(a3->geometry().top() > m_ecran->findChild<QPushButton *>(u"genereazaGrupa"_s)->geometry().top());
    }

    void aMissingAddressAndTheSwitchOff()
    {
        QSignalSpy mesaje(m_ecran.get(), &SimultanCataloageScreen::mesaj);
        awaitVoid(m_ecran->_deschide(QString(), u"x.pdf"_s));
        QCOMPARE(ultimul(mesaje), u"Fișierul nu a fost generat încă."_s);
        QJsonObject grupe = m_demo.server.store().document(u"cadre_grupe"_s);
        // The boolean true does not count as available here, while the number 1 further down does;
        // the type of the value matters as well as its meaning.
        grupe.insert(u"simultan_disponibil"_s, true);
        m_demo.server.store().setDocument(u"cadre_grupe"_s, grupe);
        deschide();
        QVERIFY(!m_ecran->stare().disponibil);
        QVERIFY(m_ecran->findChild<QLabel *>(u"nedisponibil"_s));
        // Makes the groups available again, so the refused list is what the screen reports. The
        // store is not reset by init, so this value stays in it after the case.
        grupe.insert(u"simultan_disponibil"_s, 1);
        m_demo.server.store().setDocument(u"cadre_grupe"_s, grupe);
        m_demo.server.injectFault(u"catord_simultan_lista"_s, fault(200, R"({"success":false,"message":"Nu merge."})"));
        deschide();
        QCOMPARE(m_ecran->findChild<QLabel *>(u"eroareSimultan"_s)->text(), u"Nu merge."_s);
    }
};

QTEST_MAIN(TstSimultanCataloageScreen)
#include "tst_simultan_cataloage_screen.moc"
