/*
 * Checks how registry files travel in both directions: PDF and workbook downloads, uploads,
 * deletion, and what cancelling an entry does to its file. Calls go through a signed-in session to
 * a demo server, and esec() turns a refused call into a message and status that can be compared.
 * Some cases replace the server's reply with an injected one to test how the client judges a
 * response; others read back the recorded request. One server serves the whole class, so changes
 * to entries outlive the case that made them.
 */
#include "core/api/registru_api.h"
#include "core/registru/registru_sesiune.h"
#include "demo_server/multipart.h"
#include "models/registru_modele.h"
#include "platform/docs/xlsx_reader.h"
#include "support/demo_fixture.h"
#include "support/sample_file.h"

#include <QStandardPaths>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Entry 6 of the chief secretary's 2026 carries a file; 5 was written by the ordinary user;
// 155 belongs to the second unit's register.
constexpr int kCuFisierFisiere = 6;
constexpr int kAlUtilizatoruluiFisiere = 5;
constexpr int kAltaUnitateFisiere = 155;

// Builds a body of exactly the given size that starts with the PDF signature: for 2000 it is 9
// signature bytes and 1991 of filler. The size must be at least 9; the smallest used here is 100.
QByteArray pdfDeMarimeFisiere(qint64 marime)
{
    QByteArray b("%PDF-1.4\n");
    b.append(QByteArray(marime - b.size(), 'x'));
    return b;
}

} // namespace

// The registry's downloads and the upload, against the stand-in.
class TestRegistruFisiere : public QObject
{
    Q_OBJECT

    DemoFixture fixture;

    // The password is the same for the demo accounts, so the address alone decides the unit and
    // the rights a case works with.
    std::unique_ptr<RegistruSesiune> semneaza(const QString &email)
    {
        auto sesiune = std::make_unique<RegistruSesiune>(fixture.baseUrl());
        awaitVoid(sesiune->login(email, u"demo1234"_s));
        return sesiune;
    }

    // The message and status a call failed with; an empty message when it did not fail.
    template<typename T>
    static std::pair<QString, int> esec(QCoro::Task<T> &&task)
    {
        // Only registry errors are turned into a pair; another exception goes on and fails the
        // case. Tell success by the empty message, not by status 0, because some failures carry
        // status 0 too. A check for 403 also fails when the call unexpectedly succeeds.
        try {
            await(std::move(task));
        } catch (const RegistruException &e) {
            return {e.message(), e.status()};
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Clears the recorded requests and the injected faults, but not the register. Cases that write
    // therefore use different entries: 5, 7, 8, 12 and 18. A new case that writes should take one
    // that no other relies on.
    void init()
    {
        fixture.server.clearRequests();
        fixture.server.clearFaults();
    }

    // The first three columns are the injected reply and the last two the expected failure. An
    // empty message means the body must come back unchanged.
    void downloadRule_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QByteArray>("tip");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<int>("stare");
        // What follows the semicolon in the type is ignored when it is compared.
        QTest::newRow("pdf with a parameter") << 200 << QByteArray("%PDF-1.4 x") << QByteArray("application/pdf; charset=binary")
                                              << QString() << 0;
        // The body and the type are right, but a download counts only on status 200; the error
        // keeps the 201 it received.
        QTest::newRow("pdf refused on 201") << 201 << QByteArray("%PDF-1.4 x") << QByteArray("application/pdf")
                                            << u"Serverul nu poate răspunde acum. Încercați din nou peste câteva minute."_s << 201;
        // The comparison is case-sensitive, so this is refused although a PDF did arrive with
        // status 200.
        QTest::newRow("type compared with its case") << 200 << QByteArray("%PDF-1.4 x") << QByteArray("Application/PDF")
                                                     << u"Serverul nu poate răspunde acum. Încercați din nou peste câteva minute."_s << 200;
        QTest::newRow("html page on 200") << 200 << QByteArray("<html><body>Eroare</body></html>") << QByteArray("text/html")
                                          << u"Serverul nu poate răspunde acum. Încercați din nou peste câteva minute."_s << 200;
        // An error in the JSON envelope keeps the server's own message and status, unlike the HTML
        // page above, which gets the general text.
        QTest::newRow("404 json error") << 404 << QByteArray(R"({"success":false,"message":"Fișierul nu există."})")
                                        << QByteArray("application/json") << u"Fișierul nu există."_s << 404;
        // A reply that reports success but holds no file is still a failed download. It has its
        // own message and status 0, since the HTTP status says nothing useful here.
        QTest::newRow("passing envelope") << 200 << QByteArray(R"({"success":true,"data":{}})")
                                          << QByteArray("application/json")
                                          << u"Documentul nu a putut fi descărcat. Încercați din nou."_s << 0;
    }
    void downloadRule()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QByteArray, tip);
        QFETCH(QString, mesaj);
        QFETCH(int, stare);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        fixture.server.injectFault(u"registru_fisier"_s, test_fixture::fault(status, corp, tip));
        if (mesaj.isEmpty()) {
            QCOMPARE(await(sesiune->api().fisier(kCuFisierFisiere)), corp);
        } else {
            QCOMPARE(esec(sesiune->api().fisier(kCuFisierFisiere)), std::pair(mesaj, stare));
        }
        // The request is recorded even when the reply is injected, so these checks hold for the
        // failing rows too. Accept names JSON although the caller wants a PDF.
        const demo::RecordedRequest r = fixture.server.last(u"registru_fisier"_s);
        QCOMPARE(r.json.toObject(), (QJsonObject{{u"id_document"_s, kCuFisierFisiere}}));
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        QVERIFY(r.header("Authorization").startsWith("Bearer "));
    }

    // A workbook is accepted only under its own type.
    void workbookWantsItsType()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        const QJsonObject filtre{{u"id_anul"_s, 9}};
        // A workbook is a ZIP archive, and those begin with the letters PK.
        QVERIFY(await(sesiune->api().excel(filtre)).startsWith("PK"));
        QVERIFY(await(sesiune->api().pdf(filtre)).startsWith("%PDF-"));
        // A genuine PDF under its proper type, but given as the answer to a workbook request. The
        // 200 below is the status carried by the error; a call that passed would give 0.
        fixture.server.injectFault(u"registru_excel"_s, test_fixture::fault(200, "%PDF-1.4", "application/pdf"));
        QCOMPARE(esec(sesiune->api().excel(filtre)).second, 200);
    }

    void uploadAsReceived()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        const QByteArray pdf = pdfDeMarimeFisiere(2000);
        const DocumentRegistru d = await(sesiune->api().incarca(7, pdf));
        QVERIFY(d.areFisier);
        const demo::RecordedRequest r = fixture.server.last(u"registru_incarca"_s);
        // The action is named in the address, while the body carries nothing but the two form
        // fields.
        QCOMPARE(r.query.query(), u"action=registru_incarca"_s);
        QVERIFY(r.header("Authorization").startsWith("Bearer "));
        QVERIFY(!r.hasHeader("Accept"));
        QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
        // The boundary that separates the fields is chosen by the sender, so the parser needs the
        // Content-Type header along with the body.
        const QList<demo::FormField> form = demo::parseMultipart(r.body, r.header("Content-Type"));
        QCOMPARE(form.size(), 2);
        QCOMPARE(form.at(0).name, u"id_document"_s);
        QCOMPARE(form.at(0).value, QByteArray("7"));
        // A plain field must not carry a file name; only the second part is sent as a file.
        QVERIFY(!form.at(0).fileName);
        QCOMPARE(form.at(1).name, u"fisier"_s);
        // The upload call takes no name, so the file is named after the entry's id: 7 gives
        // document_7.pdf.
        QCOMPARE(form.at(1).fileName, std::optional<QString>(u"document_7.pdf"_s));
        QCOMPARE(form.at(1).value, pdf);
        // The part is sent as plain bytes, not as a PDF, so its declared type tells the server
        // nothing about the content.
        QVERIFY(r.body.contains("Content-Type: application/octet-stream"));
        // The stored file comes back as sent.
        QCOMPARE(await(sesiune->api().fisier(7)), pdf);
    }

    // The stand-in checks the signature and the unit's limit itself (5 MB here).
    void uploadChecks_data()
    {
        QTest::addColumn<QByteArray>("fisier");
        QTest::addColumn<QString>("mesaj");
        // A megabyte here is 1000 × 1024 bytes, so 5 MB is 5120000 and not 5242880. The limit
        // itself is accepted and one byte more is refused.
        QTest::newRow("exactly the limit") << pdfDeMarimeFisiere(5120000) << QString();
        QTest::newRow("one byte over") << pdfDeMarimeFisiere(5120001) << u"Fișierul depășește limita de 5 MB."_s;
        QTest::newRow("no signature") << QByteArray("GIF89a not a pdf") << u"Fișierul trimis nu este un document PDF."_s;
        // The beginning of the signature alone is not enough, even though these four bytes match
        // it.
        QTest::newRow("four bytes") << QByteArray("%PDF") << u"Fișierul trimis nu este un document PDF."_s;
    }
    void uploadChecks()
    {
        QFETCH(QByteArray, fisier);
        QFETCH(QString, mesaj);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // An empty expected message means the upload was accepted. When the whole table runs, the
        // later rows meet an entry that already has a file, and the content checks must still give
        // their own messages.
        QCOMPARE(esec(sesiune->api().incarca(8, fisier)).first, mesaj);
    }

    // Without "modifica" a user attaches once, to their own entry, and deletes nothing.
    void ordinaryUserAttachesOnce()
    {
        auto sesiune = semneaza(u"utilizator@scoala1-demo.ro"_s);
        const DocumentRegistru inainte = await(sesiune->api().document(kAlUtilizatoruluiFisiere));
        // The record tells what this user may do with it: attaching is open while changing and
        // cancelling are not.
        QVERIFY(inainte.poateAtasa && !inainte.poateModifica && !inainte.poateAnula);
        const DocumentRegistru dupa = await(sesiune->api().incarca(kAlUtilizatoruluiFisiere, pdfDeMarimeFisiere(100)));
        // The successful upload itself uses up the right to attach, and the returned record
        // already shows that.
        QVERIFY(dupa.areFisier && !dupa.poateAtasa && !dupa.poateStergeFisier);
        // The server refuses on its own and does not rely on the caller having looked at the
        // flags.
        QCOMPARE(esec(sesiune->api().incarca(kAlUtilizatoruluiFisiere, pdfDeMarimeFisiere(100))).second, 403);
        QCOMPARE(esec(sesiune->api().stergeFisier(kAlUtilizatoruluiFisiere)).second, 403);
        QCOMPARE(esec(sesiune->api().pdf({{u"id_anul"_s, 9}})).second, 403);
        QCOMPARE(esec(sesiune->api().excel({{u"id_anul"_s, 9}})).second, 403);
        // Someone else's entry is not reachable at all.
        QCOMPARE(esec(sesiune->api().document(kCuFisierFisiere)).second, 403);
    }

    void anotherUnitIsForbidden()
    {
        // This user makes the same five kinds of call with success on entries of their own unit in
        // other cases, so the 403 here comes from the unit and not from a lack of rights.
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        QCOMPARE(esec(sesiune->api().document(kAltaUnitateFisiere)).second, 403);
        QCOMPARE(esec(sesiune->api().fisier(kAltaUnitateFisiere)).second, 403);
        QCOMPARE(esec(sesiune->api().anuleaza(kAltaUnitateFisiere, u"x"_s)).second, 403);
        QCOMPARE(esec(sesiune->api().incarca(kAltaUnitateFisiere, pdfDeMarimeFisiere(100))).second, 403);
        QCOMPARE(esec(sesiune->api().pdf({{u"id_anul"_s, 11}})).second, 403);
    }

    // A cancellation needs a reason, keeps the old values in the history and drops the file.
    void cancellationWritesHistory()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // The refusal must leave the entry untouched: the record read next still has its file.
        QCOMPARE(esec(sesiune->api().anuleaza(12, u"   "_s)).first, u"Scrieți motivul anulării."_s);
        // Read before the cancellation, because the history is compared with these values
        // afterwards.
        const DocumentRegistru inainte = await(sesiune->api().document(12));
        QVERIFY(inainte.areFisier);
        const DocumentRegistru d = await(sesiune->api().anuleaza(12, u"Document retras"_s));
        QVERIFY(d.anulat && !d.areFisier && !d.poateAnula && !d.poateModifica && !d.poateAtasa);
        QCOMPARE(d.motivAnulare, std::optional<QString>(u"Document retras"_s));
        const IstoricDocument &ultim = d.istoric.last();
        QCOMPARE(ultim.actiune, u"anulare"_s);
        QCOMPARE(ultim.dateVechi.value(u"emitent"_s).toString(), inainte.emitent.value());
        // The history keeps the compartment by its name, not by the id that a request body
        // carries.
        QCOMPARE(ultim.dateVechi.value(u"compartmentul"_s).toString(), inainte.compartiment);
        // The entry still exists, but its file is gone, hence 404 and not 403.
        QCOMPARE(esec(sesiune->api().fisier(12)).second, 404);
        QCOMPARE(esec(sesiune->api().anuleaza(12, u"din nou"_s)).first, u"Numărul este deja anulat."_s);
    }

    void deletingTheFile()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // Entry 18 has to carry a file at the start; the second deletion below shows the error for
        // an entry without one.
        const DocumentRegistru d = await(sesiune->api().stergeFisier(18));
        QVERIFY(!d.areFisier && !d.poateStergeFisier);
        QCOMPARE(esec(sesiune->api().stergeFisier(18)).first, u"Înregistrarea nu are document atașat."_s);
    }

    // The printout takes only the range asked for.
    void printoutRange()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        const QByteArray toate = await(sesiune->api().excel({{u"id_anul"_s, 9}}));
        // Both ends of the range are included: 10 to 25 gives 25 - 10 + 1 = 16 entries.
        const QByteArray numere
            = await(sesiune->api().excel({{u"id_anul"_s, 9}, {u"nr_de_la"_s, 10}, {u"nr_pana_la"_s, 25}}));
        QVERIFY(numere.size() < toate.size());
        // The entries' numbers are numbers and their days dates, so the sheet sorts them.
        saveSample(u"Registru_intrare_iesire.xlsx"_s, numere);
        const platform::XlsxSheetData foaie = platform::XlsxReader::fromBytes(numere).readSheet();
        QCOMPARE(foaie.cell(0, 0).text, u"Nr."_s);
        QList<double> nr;
        // Row 0 holds the headings, so the entries begin at row 1.
        for (qsizetype r = 1; r < foaie.rows.size(); ++r) {
            QVERIFY(foaie.cell(int(r), 0).isNumber());
            QCOMPARE(foaie.cell(int(r), 1).type, platform::XlsxCellType::Date);
            nr.append(foaie.cell(int(r), 0).number);
        }
        // Comes first because the two lines below dereference the smallest and largest element,
        // which an empty list does not have. Sixteen numbers between 10 and 25 fit the range
        // whatever order the rows are in.
        QCOMPARE(nr.size(), 16);
        QCOMPARE(*std::min_element(nr.begin(), nr.end()), 10.0);
        QCOMPARE(*std::max_element(nr.begin(), nr.end()), 25.0);
    }
};

QTEST_MAIN(TestRegistruFisiere)
#include "tst_registru_fisiere.moc"
