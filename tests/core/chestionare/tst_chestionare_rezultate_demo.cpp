/*
 * Follows results and satisfaction data from the demo server into the documents built from them.
 * The JSON received from the services goes unchanged into the PDF and Excel builders; PDFs are
 * recognised by their opening bytes, and the workbook is read back cell by cell. A second
 * teacher's service provides a refusal case. The expected numbers depend on the launches seeded in
 * the fixture, so a change there has to be matched here.
 */
#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/chestionare/chestionare_api_provider.h"
#include "core/chestionare/satisfactie_api_provider.h"
#include "platform/docs/xlsx_reader.h"
#include "services/centralizator_note_pdf_service.h"
#include "services/satisfactie_excel_service.h"
#include "services/satisfactie_pdf_service.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

const QString kProfesorRezultate = u"2810309044566"_s;
const QString kAltProfesorRezultate = u"1750101123456"_s;

// Takes only tasks that yield a QJsonObject, which covers the calls made with it. A call that goes
// through gives "ok", so a missing refusal appears as a readable mismatch.
QString refuzRezultate(QCoro::Task<QJsonObject> &&task)
{
    try {
        await(std::move(task));
        return u"ok"_s;
    } catch (const ApiMesajError &e) {
        return e.message();
    }
}

} // namespace

// The stand-in's results and satisfaction data, and the documents made from them.
class TstChestionareRezultateDemo final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    std::unique_ptr<ChestionareApiService> m_api;
    std::unique_ptr<SatisfactieApiService> m_satisfactie;
    std::unique_ptr<ChestionareApiService> m_altul;

    // Both teachers are given the same judet and idUnitate, leaving cnp as the only difference
    // between their sessions.
    QString token(const QString &cnp)
    {
        demo::Session session;
        session.judet = u"dd"_s;
        session.tip = u"cadre"_s;
        session.cnp = cnp;
        session.idUnitate = 101;
        return fixture.server.openSession(session).token;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // One token serves both of this teacher's services, so they act within the same session.
        const QString t = token(kProfesorRezultate);
        ApiService::instance();
        m_api = std::make_unique<ChestionareApiService>(u"dd"_s, t, kProfesorRezultate, std::nullopt);
        m_satisfactie = std::make_unique<SatisfactieApiService>(u"dd"_s, t, kProfesorRezultate, std::nullopt);
        m_altul = std::make_unique<ChestionareApiService>(u"dd"_s, token(kAltProfesorRezultate), kAltProfesorRezultate,
                                                          std::nullopt);
    }

    // Links to the sent papers only, and to the launch's answer key, both served as PDFs.
    void rezultateCuLinkuri()
    {
        const QJsonObject r = await(m_api->getRezultateTrimmitere(2));
        const QJsonArray rezultate = r.value(u"rezultate"_s).toArray();
        QCOMPARE(rezultate.size(), 5);
        int linkuri = 0;
        for (const QJsonValue &v : rezultate) {
            const QJsonObject o = v.toObject();
            // The rows must not expose the internal ids of the launch or the paper.
            QVERIFY(!o.contains(u"trimitere_id"_s) && !o.contains(u"lucrare_id"_s));
            // Compares two booleans, so it fails both when a sent paper lacks its link and when an
            // unsent one has it.
            QCOMPARE(o.contains(u"pdf_download"_s), o.value(u"status"_s).toString() == u"trimisa"_s);
            linkuri += o.contains(u"pdf_download"_s);
        }
        // The loop alone would also pass if no paper were sent; the count makes sure that two of
        // the five rows really carried a link.
        QCOMPARE(linkuri, 2);
        const QUrl martor(r.value(u"info"_s).toObject().value(u"pdf_martor_trimitere"_s).toString());
        QCOMPARE(martor.scheme(), u"http"_s);
        // The launch id is read from the parsed query, so the order of the address parameters does
        // not matter.
        QCOMPARE(QUrlQuery(martor).queryItemValue(u"trimitere_id"_s), u"2"_s);
        // The marks summary of these results, class by class.
        QVERIFY(CentralizatorNotePdfService::pdf(u"Arii — 7A"_s, rezultate, QDateTime::currentDateTime()).startsWith("%PDF-"));
        // Five results fall into three groups.
        QCOMPARE(CentralizatorNotePdfService::grupeaza(rezultate).size(), 3);
    }

    void refuzuri()
    {
        QCOMPARE(refuzRezultate(m_altul->getRezultateTrimmitere(2)), u"Nu aveți acces la această înregistrare."_s);
        // An id that does not exist gets its own message, distinct from a launch that exists but
        // belongs to someone else.
        QCOMPARE(refuzRezultate(m_api->getRezultateTrimmitere(99)), u"Lansare inexistentă."_s);
        // Launch 2 belongs to this teacher, as rezultateCuLinkuri shows, so the refusal concerns
        // the kind of questionnaire and not access.
        QCOMPARE(refuzRezultate(m_satisfactie->genereazaRaport(2)),
                 u"Lansarea nu este a unui chestionar de satisfacție."_s);
        QCOMPARE(refuzRezultate(m_satisfactie->getDateCentralizator(4)), u"Nu aveți acces la această înregistrare."_s);
    }

    // The seeded satisfaction launch lays out and fills its workbook: a repeated answer, a
    // class written with a leading blank, free answers long enough to continue a page.
    void documenteSatisfactie()
    {
        const QJsonObject raport = await(m_satisfactie->genereazaRaport(3));
        QVERIFY(raport.value(u"raport"_s).isObject());
        // The builder is given the whole reply and not just its "raport" object. The class list
        // keeps the leading blank on purpose, and the check covers the file signature, not the
        // layout.
        QVERIFY(SatisfactiePdfService::pdf(u"1 (1)"_s, u" 8A, 8A, 8B"_s, raport, u"Profesor"_s, QDateTime::currentDateTime())
                    .startsWith("%PDF-"));
        const QJsonObject date = await(m_satisfactie->getDateCentralizator(3));
        // Writes the workbook to bytes and opens it again, so the cells compared are those that a
        // spreadsheet reader would find.
        const platform::XlsxReader carte =
            platform::XlsxReader::fromBytes(SatisfactieExcelService::xlsx(date, QDateTime::currentDateTime()));
        // Cells are reached by sheet name and fixed position, with columns counted from 0. Moving
        // a row or renaming a sheet in the Excel service means updating these positions.
        const platform::XlsxSheetData perClasa = carte.readSheet(u"Per clasa"_s);
        QCOMPARE(perClasa.cell(3, 0).toString(), u"8A"_s);
        QCOMPARE(perClasa.cell(3, 1).toString(), u"2"_s);
        const platform::XlsxSheetData dashboard = carte.readSheet(u"Dashboard"_s);
        QCOMPARE(dashboard.cell(18, 2).toString(), u"3"_s); // " 8A", "8A", "8B"
        const platform::XlsxSheetData statistici = carte.readSheet(u"Statistici"_s);
        QCOMPARE(statistici.cell(3, 4).toString(), u"4"_s);   // the repeated answer counts twice
    }
};

QTEST_MAIN(TstChestionareRezultateDemo)
#include "tst_chestionare_rezultate_demo.moc"
