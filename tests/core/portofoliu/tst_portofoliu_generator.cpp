/*
 * Drives the portfolio service against a demo server running in the fixture, from template list to
 * generated document. One session is opened before the tests, and its token goes into the single
 * service object that the slots share. What a test saves stays on that server for the tests after
 * it, and Qt Test runs the slots in the order they are declared. Service calls are coroutines, and
 * await() runs each to its end before the next line. Refusals arrive as AppError, which a helper
 * turns into text so that a table row can hold success or failure in one column.
 */
#include "foundation/api_errors.h"
#include "core/portofoliu/portofoliu_api_service.h"
#include "core/portofoliu/reguli_documente.h"
#include "core/portofoliu/schema_wizard.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Used both to open the session and to build the service, so the two speak for the same teacher.
const QString kCnpGenerator = u"2810309044566"_s;

// A generation for the demo teacher's class 5011 ("a V-a A", of which they are form tutor).
PortofoliuApiService::CerereDocument cerereGenerator(const QString &tip)
{
    // A complete request without a pupil or specific fields. Tests change just the parts they are
    // about, so a refusal can be traced to that change.
    PortofoliuApiService::CerereDocument c;
    c.tipDocument = tip;
    c.clasa = u"a V-a A"_s;
    c.numarClasa = 5011;
    c.anulScolar = u"2026-2027"_s;
    c.judetCodElev = u"dd"_s;
    c.idUnitScElev = 101;
    c.perioada = u"anual"_s;
    return c;
}

// Folds the outcome into one string: "OK" when the task finishes, or the message of the AppError
// it throws. The reply itself is dropped, and an exception of another type passes through and
// fails the test.
QString esecGenerator(QCoro::Task<QJsonObject> &&task)
{
    try {
        await(std::move(task));
        return u"OK"_s;
    } catch (const AppError &e) {
        return e.message();
    }
}

// A task without a result, awaited as one with.
QCoro::Task<bool> gataGenerator(QCoro::Task<> task)
{
    // The task is taken by value, so the coroutine's own frame holds it while it is suspended.
    co_await std::move(task);
    co_return true;
}

} // namespace

// The stand-in's document generator as the wizards reach it: templates, schemas, the week
// dates, and the generation with its checks of class, pupil, form tutor and file size.
class TstPortofoliuGenerator final : public QObject
{
    Q_OBJECT

    DemoFixture fixture;
    // Declared after the fixture and therefore destroyed before it, so the service never outlives
    // the server it talks to. It is null until initTestCase() has a token for it.
    std::unique_ptr<PortofoliuApiService> service;

private slots:
    // Qt Test calls this once, before the other slots. The session has to be opened first because
    // the service takes its token when it is built, along with the same county and CNP.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        demo::Session session;
        session.tip = u"cadre"_s;
        session.judet = u"dd"_s;
        session.cnp = kCnpGenerator;
        const QString token = fixture.server.openSession(session).token;
        service = std::make_unique<PortofoliuApiService>(fixture.baseUrl(), u"dd"_s, token, kCnpGenerator);
    }

    void templatesAndSchemas()
    {
        const QList<QJsonObject> sabloane = await(service->templatesList());
        QStringList coduri;
        for (const QJsonObject &s : sabloane) {
            coduri.append(s.value(u"tip_document"_s).toString());
            QVERIFY(!s.value(u"denumire_oficiala"_s).toString().isEmpty());
            // isBool() is false for a missing key and for a number such as 1, so the switch must
            // be a real JSON true or false.
            QVERIFY(s.value(u"foloseste_ai"_s).isBool());
        }
        // Compares order too: the server's list and the program's own list of codes must run in
        // the same sequence.
        QCOMPARE(coduri, portofoliu::tipuriGenerate());

        // Gathers the field kinds used by all the schemas together. Templates without a schema are
        // passed over, as they have no steps to read.
        QSet<QString> tipuri;
        for (const QString &cod : coduri) {
            const QJsonObject d = await(service->templateGet(cod));
            if (!d.value(u"are_intake_schema"_s).toBool())
                continue;
            const portofoliu::SchemaWizard s = portofoliu::SchemaWizard::citeste(d.value(u"intake_schema_json"_s).toObject());
            for (const portofoliu::PasAditional &p : s.pasi)
                for (const QJsonObject &c : p.campuri)
                    tipuri.insert(portofoliu::tipCamp(c));
        }
        const QSet<QString> toate{u"text"_s,   u"textarea"_s, u"number"_s,  u"date"_s,        u"dropdown"_s, u"multi_select"_s,
                                  u"slider"_s, u"boolean"_s,  u"info"_s,    u"file_upload"_s, u"programa"_s};
        // Set equality works in both directions: it fails if a schema brings in a kind not listed
        // here, and also if a listed kind is no longer used by any template.
        QCOMPARE(tipuri, toate);

        const portofoliu::CampuriWizard plan(
            portofoliu::SchemaWizard::citeste(
                await(service->templateGet(u"planificare_calendaristica"_s)).value(u"intake_schema_json"_s).toObject()),
            u"planificare_calendaristica"_s);
        // The week dates are filled in by key, so this plan's schema must offer a text box under
        // each key the store knows.
        for (const QString &k : portofoliu::CampuriWizard::cheiSaptamani())
            QVERIFY2(plan.areCampText(k), qPrintable(k));
        QVERIFY(!await(service->templateGet(u"cv_europass"_s)).value(u"are_intake_schema"_s).toBool());
    }

    // The school's dates until the teacher saves their own, kept per school and year.
    void weeks()
    {
        // Must be read before the save below, since a saved set replaces the school's dates in
        // later replies for this school and year.
        const QJsonObject scoala = await(service->saptamaniGet(101, u"2026-2027"_s));
        QCOMPARE(scoala.value(u"sursa"_s).toString(), u"scoala"_s);
        QCOMPARE(scoala.value(u"valori"_s).toObject().value(u"sapt_altfel_start"_s).toString(), u"19.10.2026"_s);
        // The second week is left blank on purpose. The whole object is compared after the save,
        // so empty dates must come back empty and not be filled from the school's.
        const QJsonObject date{{u"sapt_altfel_start"_s, u"02.11.2026"_s}, {u"sapt_altfel_stop"_s, u"06.11.2026"_s},
                               {u"sapt_verde_start"_s, u""_s}, {u"sapt_verde_stop"_s, u""_s}};
        await(gataGenerator(service->saptamaniSet(101, u"2026-2027"_s, date)));
        const QJsonObject ale = await(service->saptamaniGet(101, u"2026-2027"_s));
        QCOMPARE(ale.value(u"sursa"_s).toString(), u"profesor"_s);
        QCOMPARE(ale.value(u"valori"_s).toObject(), date);
        QCOMPARE(await(service->saptamaniGet(102, u"2026-2027"_s)).value(u"sursa"_s).toString(), u"scoala"_s);
    }

    void generation_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("numarClasa");
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<int>("idElev");
        QTest::addColumn<qint64>("fisier");   // bytes of "fisa_lucru", -1: none
        QTest::addColumn<QString>("rezultat");
        QTest::newRow("class document") << u"proiect_lectie"_s << 5011 << QString() << 0 << qint64(-1) << u"OK"_s;
        QTest::newRow("pupil of the class") << u"plan_remedial"_s << 5011 << u"6090315047891"_s << 1 << qint64(-1) << u"OK"_s;
        QTest::newRow("pupil of another class") << u"plan_remedial"_s << 5011 << u"5090505040127"_s << 7 << qint64(-1)
                                                << u"Elevul nu este în clasa aleasă."_s;
        // The id and the CNP are both good on their own but belong to different pupils. The
        // request is refused, so the two must point to the same one.
        QTest::newRow("id and CNP of two pupils") << u"plan_remedial"_s << 5011 << u"6090315047891"_s << 2 << qint64(-1)
                                                  << u"Elevul nu este în clasa aleasă."_s;
        QTest::newRow("class not taught") << u"proiect_lectie"_s << 9999 << QString() << 0 << qint64(-1)
                                          << u"Clasa nu este a ta."_s;
        QTest::newRow("form tutor's own class") << u"plan_managerial_diriginte"_s << 5011 << QString() << 0 << qint64(-1)
                                                << u"OK"_s;
        // The answer differs from the one for a class not taught: for this document type the
        // message speaks of the form tutor.
        QTest::newRow("form tutor type, other class") << u"plan_managerial_diriginte"_s << 7021 << QString() << 0
                                                      << qint64(-1)
                                                      << u"Documentul îl întocmește doar dirigintele, pentru clasa sa."_s;
        // The limit is on the file's own bytes, 2 × 1024 × 1024 = 2097152, not on the text sent:
        // in base64 this file is 2796204 characters long and still passes.
        QTest::newRow("file of 2 MiB") << u"proiect_lectie"_s << 5011 << QString() << 0 << qint64(2097152) << u"OK"_s;
        // One byte more is refused, and the message gives the field's label, not its key
        // "fisa_lucru".
        QTest::newRow("file over 2 MiB") << u"proiect_lectie"_s << 5011 << QString() << 0 << qint64(2097153)
                                         << u"Fișierul „Fișa de lucru a elevilor” depășește 2 MB."_s;
    }
    void generation()
    {
        QFETCH(QString, tip);
        QFETCH(int, numarClasa);
        QFETCH(QString, cnp);
        QFETCH(int, idElev);
        QFETCH(qint64, fisier);
        QFETCH(QString, rezultat);
        PortofoliuApiService::CerereDocument c = cerereGenerator(tip);
        c.numarClasa = numarClasa;
        // The three pupil fields go together. Rows with an empty CNP leave them unset, which is
        // how a document for the whole class is asked for.
        if (!cnp.isEmpty()) {
            c.cnpElev = cnp;
            c.idEleviSiiir = idElev;
            c.numeElev = u"Elev"_s;
        }
        // The content goes under the field's key plus "_base64". Testing for zero or more keeps -1
        // as the mark for no file at all.
        if (fisier >= 0)
            c.campuriSpecifice.insert(u"fisa_lucru_base64"_s, QString::fromLatin1(QByteArray(fisier, 'x').toBase64()));
        QCOMPARE(esecGenerator(service->documentGenereaza(c)), rezultat);
    }

    // The reply names the document and both versions, which the stand-in serves; the
    // document joins the teacher's list.
    void generatedDocumentIsKept()
    {
        PortofoliuApiService::CerereDocument c = cerereGenerator(u"proiect_lectie"_s);
        c.campuriSpecifice = QJsonObject{{u"tema"_s, u"Fracții"_s}};
        const QJsonObject r = await(service->documentGenereaza(c));
        // toInt() gives 0 for a missing or non-numeric value, so this also proves that the id is
        // there.
        QVERIFY(r.value(u"id_doc"_s).toInt() > 0);
        QCOMPARE(r.value(u"titlu"_s).toString(), u"Proiect de lecție — a V-a A"_s);
        QCOMPARE(r.value(u"durata_ms"_s).toInt(), 12345);
        QVERIFY(r.value(u"cale_pdf"_s).toString().endsWith(u".pdf"_s));
        QVERIFY(r.value(u"cale_html"_s).toString().endsWith(u".html"_s));
        bool gasit = false;
        // The list may already hold documents from the rows of generation(), so the new one is
        // found by its id. Its "tema" is then read back to show that the specific fields were
        // stored with it.
        for (const QJsonObject &d : await(service->docsList()))
            gasit = gasit
                    || (d.value(u"id_doc"_s) == r.value(u"id_doc"_s)
                        && d.value(u"campuri_specifice"_s).toObject().value(u"tema"_s).toString() == u"Fracții"_s);
        QVERIFY(gasit);
    }
};

QTEST_GUILESS_MAIN(TstPortofoliuGenerator)
#include "tst_portofoliu_generator.moc"
