#include "foundation/api_errors.h"
#include "core/contracte/auth_service.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/documente_word/biblioteca_mea_logic.h"
#include "core/documente_word/templates_service.h"
#include "core/sesiune/auth_provider.h"
#include "services/docx_placeholder_service.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using contracte::DocumenteService;
using contracte::DocumentMeu;
using contracte::TemplateGlobal;
using contracte::TemplatePersonal;
using contracte::TemplatesService;
using contracte::TemplateUriService;
using test_fixture::fault;

namespace {

// Malformed text gives an empty object, which the record readers then refuse for lack of an id.
QJsonObject jsonTpl(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Lists the keys in the order they were sent. QJsonObject sorts its keys, so the order can only be
// seen by reading the raw body with JsonOrdonat. A body that cannot be read gives an empty list,
// which fails any comparison with expected keys.
QStringList cheiTpl(const demo::RecordedRequest &r)
{
    const std::optional<JsonOrdonat> corp = JsonOrdonat::citeste(r.body);
    return corp ? corp->keys() : QStringList();
}

} // namespace

// The template and document records, their services' requests, and the stand-in's rules.
class TstTemplatesService final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // Makes the given user the current one and makes sure there is a contracts token. It can be
    // called repeatedly: the user login is skipped when that user is already in, while the token
    // step runs every time, because a test may have cleared the token and kept the session.
    void conecteaza(const QString &utilizator = u"secretar"_s)
    {
        const std::optional<UserSession> &s = authProvider().state().session;
        if (!s || s->utilizator != utilizator) {
            // Another user's session is closed first, and the contracts login is cleared with it,
            // so the token obtained below belongs to the new user.
            if (s)
                awaitVoid(authProvider().logout());
            contracte::ContracteAdminService::_instance().clearAuth();
            QVERIFY(await(authProvider().loginDirect(utilizator, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        }
        // The session is read again because the branch above may have replaced it; its token and
        // county code are what the contracts login needs.
        const UserSession &sesiune = *authProvider().state().session;
        awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(sesiune.token, sesiune.judetCod));
        QVERIFY(contracte::AuthService::token());
    }

    // Needs at least one request since the last clearing. It returns a copy, so a kept request
    // stays valid after later calls, but each check must come before the next service call if it
    // is to see its own request.
    const demo::RecordedRequest ultima() const { return m_demo.server.requests().constLast(); }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so a fault left unused in
    // one row cannot answer a request of the next.
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    void personalReading_data()
    {
        // When "citit" is false the record must be refused, and the columns after it are
        // placeholders that the test does not read.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("citit");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("sursa");
        QTest::addColumn<qint64>("dimensiune");
        QTest::addColumn<bool>("partajat");
        QTest::newRow("defaults") << QByteArray(R"({"id":1})") << true << 1LL << u"alt_document"_s << u"propriu"_s << 0LL << false;
        // Numbers sent as text are accepted for both the id and the size.
        QTest::newRow("id as text, size as text") << QByteArray(R"({"id":"17","fisier_dimensiune":"2048"})") << true << 17LL
                                                 << u"alt_document"_s << u"propriu"_s << 2048LL << false;
        // The size is read leniently: text that is no number becomes 0, and the record is still
        // accepted. The same kind of text in the id, further down, refuses the whole record.
        QTest::newRow("size not a number") << QByteArray(R"({"id":1,"fisier_dimensiune":"abc"})") << true << 1LL
                                           << u"alt_document"_s << u"propriu"_s << 0LL << false;
        QTest::newRow("shared as 1") << QByteArray(R"({"id":1,"partajat_unitati_scolare":1,"sursa":"partajat"})") << true
                                     << 1LL << u"alt_document"_s << u"partajat"_s << 0LL << true;
        QTest::newRow("shared as true") << QByteArray(R"({"id":1,"partajat_unitati_scolare":true})") << true << 1LL
                                        << u"alt_document"_s << u"propriu"_s << 0LL << true;
        // The number 1 and the JSON true mean shared, but the text "1" does not, although the id
        // does accept numbers in text form.
        QTest::newRow("shared as text 1 is not") << QByteArray(R"({"id":1,"partajat_unitati_scolare":"1"})") << true
                                                 << 1LL << u"alt_document"_s << u"propriu"_s << 0LL << false;
        // A number in "sursa" is turned into text instead of being refused, and a null type falls
        // back to the default type just as a missing one does.
        QTest::newRow("other source kept as text") << QByteArray(R"({"id":1,"sursa":5,"tip":null})") << true << 1LL
                                                   << u"alt_document"_s << u"5"_s << 0LL << false;
        QTest::newRow("id x17") << QByteArray(R"({"id":"x17"})") << false << 0LL << QString() << QString() << 0LL << false;
        QTest::newRow("no id") << QByteArray(R"({"denumire":"a"})") << false << 0LL << QString() << QString() << 0LL << false;
        // A fractional subscriber id is refused, not rounded. A template without any subscriber is
        // fine, as the first row shows.
        QTest::newRow("subscriber not whole") << QByteArray(R"({"id":1,"abonat_id":1.5})") << false << 0LL << QString()
                                              << QString() << 0LL << false;
        // The description must be text, so a number here refuses the record, in contrast to the
        // source above.
        QTest::newRow("name a number") << QByteArray(R"({"id":1,"descriere":12})") << false << 0LL << QString() << QString()
                                       << 0LL << false;
    }
    void personalReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, citit);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        // The refused rows end here, since there is no record whose fields could be compared.
        if (!citit) {
            QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, TemplatePersonal::fromJson(o));
            return;
        }
        const TemplatePersonal t = TemplatePersonal::fromJson(o);
        QTEST(t.id, "id");
        QTEST(t.tip, "tip");
        QTEST(t.sursa, "sursa");
        QTEST(t.fisierDimensiune, "dimensiune");
        QTEST(t.partajatUnitatiScolare, "partajat");
        QCOMPARE(t.denumire, json.contains("denumire") ? t.denumire : QString());
    }

    void globalAndDocumentReading()
    {
        // The file name has two dots and capitals: only the part after the last dot counts, in
        // lower case.
        const TemplateGlobal g = TemplateGlobal::fromJson(
            jsonTpl(R"({"id":"3","downloads":"12","fisier_dimensiune":null,"deja_clonat":1,"fisier_nume":"A.B.DOCX"})"));
        QCOMPARE(g.id, 3);
        QCOMPARE(g.downloads, 12);
        QCOMPARE(g.fisierDimensiune, 0);
        QVERIFY(!g.dejaClonat);   // only the JSON true counts
        QCOMPARE(g.categorie, u"alt_document"_s);
        QCOMPARE(g.extensie(), u"docx"_s);
        // For global templates only the JSON true marks a copy as taken, a stricter rule than the
        // sharing flag of own templates, where the number 1 counts too.
        QVERIFY(TemplateGlobal::fromJson(jsonTpl(R"({"id":3,"deja_clonat":true})")).dejaClonat);
        QVERIFY(!TemplateGlobal::fromJson(jsonTpl(R"({"id":3,"deja_clonat":"true"})")).dejaClonat);
        // The tags are one text, not a list, so an array refuses the record.
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, TemplateGlobal::fromJson(jsonTpl(R"({"id":3,"tags":["a"]})")));

        // The subscriber is given as text and accepted. The empty document number stays distinct
        // from a missing one, while the date, which was not sent, is an empty optional.
        const DocumentMeu d = DocumentMeu::fromJson(jsonTpl(R"({"id":4,"abonat_id":"1","numar_document":""})"));
        QCOMPARE(d.status, u"draft"_s);
        QCOMPARE(d.tip, u"alt_document"_s);
        QCOMPARE(d.numarDocument, std::optional<QString>(QString()));   // present even when empty
        QVERIFY(!d.dataDocument);
        // A document without its subscriber cannot be read.
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, DocumentMeu::fromJson(jsonTpl(R"({"id":4})")));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, DocumentMeu::fromJson(jsonTpl(R"({"id":4,"abonat_id":"x"})")));
        // A known type gets its label and an unknown one is shown by its code, so a new type from
        // the server still has a readable name.
        QCOMPARE(DocumentMeu::fromJson(jsonTpl(R"({"id":4,"abonat_id":1,"tip":"borderou"})")).tipLabel(), u"Borderou"_s);
        QCOMPARE(DocumentMeu::fromJson(jsonTpl(R"({"id":4,"abonat_id":1,"tip":"altceva"})")).tipLabel(), u"altceva"_s);
    }

    void sizesAndExtensions_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0LL << u"0 B"_s;
        QTest::newRow("1023") << 1023LL << u"1023 B"_s;
        QTest::newRow("1024") << 1024LL << u"1.0 KB"_s;
        QTest::newRow("1536") << 1536LL << u"1.5 KB"_s;
        // The unit is chosen from the byte count before rounding: 1048575 is below 1 MB, so it
        // stays in KB, and 1048575 / 1024 = 1023.999 rounds up to 1024.0.
        QTest::newRow("1048575") << 1048575LL << u"1024.0 KB"_s;
        QTest::newRow("1048576") << 1048576LL << u"1.0 MB"_s;
    }
    void sizesAndExtensions()
    {
        QFETCH(qint64, bytes);
        QTEST(contracte::dimensiuneText(bytes), "text");
        QCOMPARE(contracte::extensieFisier(u"Contract.Final.DOCX"_s), u"docx"_s);
        QCOMPARE(contracte::extensieFisier(u"a.b.PDF"_s), u"pdf"_s);
        // A name without a dot has no extension, and neither does a template without a file name.
        QCOMPARE(contracte::extensieFisier(u"README"_s), QString());
        QCOMPARE(TemplatePersonal().extensie(), QString());
    }

    // The line under an own template's name: none without a file, the global template's
    // name only when it came from one.
    void templateFileLine_data()
    {
        QTest::addColumn<std::optional<QString>>("fisier");
        QTest::addColumn<std::optional<QString>>("global");
        QTest::addColumn<QString>("linie");
        // The global name is set on purpose: without a file the line must stay empty even when the
        // source is known.
        QTest::newRow("no file") << std::optional<QString>() << std::optional<QString>(u"G"_s) << QString();
        QTest::newRow("own file") << std::optional<QString>(u"a.docx"_s) << std::optional<QString>() << u"a.docx · 1.5 KB"_s;
        QTest::newRow("from the library") << std::optional<QString>(u"a.docx"_s) << std::optional<QString>(u"Cerere tip"_s)
                                          << u"a.docx · 1.5 KB · din \"Cerere tip\""_s;
    }
    void templateFileLine()
    {
        QFETCH(std::optional<QString>, fisier);
        QFETCH(std::optional<QString>, global);
        TemplatePersonal t;
        t.fisierNume = fisier;
        t.templateGlobalDenumire = global;
        // One size serves all the rows: 1536 / 1024 gives the 1.5 KB in the expected lines.
        t.fisierDimensiune = 1536;
        QTEST(contracte::linieFisierTemplate(t), "linie");
    }

    // The sizes are written in integers: every size of the first 3 MB and those around each
    // MB and tie up to 2^53 read as Qt's double printer writes the quotient.
    void sizesAsTheDoublePrinterWritesThem()
    {
        // The reference version divides as double and lets Qt round to one decimal. Negative sizes
        // fall into the first branch and are printed as bytes, so the loop below can begin at -3.
        const auto qt = [](qint64 bytes) -> QString {
            if (bytes < 1024)
                return QString::number(bytes) + u" B"_s;
            if (bytes < 1024 * 1024)
                return QString::number(static_cast<double>(bytes) / 1024.0, 'f', 1) + u" KB"_s;
            return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) + u" MB"_s;
        };
        // The sizes are compared with a plain condition, and the message is built only on a
        // mismatch, which keeps more than three million steps quick.
        for (qint64 b = -3; b < 3 * 1024 * 1024; ++b)
            if (contracte::dimensiuneText(b) != qt(b))
                QFAIL(qPrintable(u"%1: %2, not %3"_s.arg(b).arg(contracte::dimensiuneText(b), qt(b))));
        // Besides each power of two, the loop tries the rounding edge just below it and the half
        // MB above it. For 2 MB, 2097152 - 52429 gives 1.9499998, written 1.9, while one byte more
        // gives 1.9500008, written 2.0. It ends at 2^53 because up to there a double holds each
        // whole number exactly.
        for (int putere = 21; putere <= 53; ++putere)
            for (const qint64 baza : {qint64(1) << putere, (qint64(1) << putere) - 52429, (qint64(1) << putere) + 524288})
                for (qint64 b = baza - 2; b <= baza + 2; ++b)
                    QCOMPARE(contracte::dimensiuneText(b), qt(b));
        // Far above 2^53 a power of two is still exact as a double, so the reference can be
        // trusted for this single value.
        QCOMPARE(contracte::dimensiuneText(qint64(1) << 60), qt(qint64(1) << 60));
    }

    // Own groups by label in code order ("Înștiințare" after plain letters), names inside;
    // shared groups by school in the server's order.
    void libraryGrouping()
    {
        // The school is optional, because own templates have none and a shared one may come
        // without it.
        const auto tpl = [](qint64 id, const QString &tip, const QString &nume, const QString &sursa,
                            std::optional<QString> scoala = std::nullopt) {
            TemplatePersonal t;
            t.id = id;
            t.tip = tip;
            t.denumire = nume;
            t.sursa = sursa;
            t.sursaDenumire = scoala;
            return t;
        };
        // The list is shuffled on purpose: types, names and schools alternate, one shared template
        // has no school, and the last has a source that is neither own nor shared.
        const QList<TemplatePersonal> toate{
            tpl(1, u"instiintare"_s, u"b"_s, u"propriu"_s), tpl(2, u"cerere"_s, u"Zeta"_s, u"propriu"_s),
            tpl(3, u"adeverinta"_s, u"x"_s, u"propriu"_s),  tpl(4, u"cerere"_s, u"alfa"_s, u"propriu"_s),
            tpl(5, u"alt_document"_s, u"y"_s, u"propriu"_s), tpl(6, u"cerere"_s, u"s1"_s, u"partajat"_s, u"Școala B"_s),
            tpl(7, u"raport"_s, u"s2"_s, u"partajat"_s, u"Liceul A"_s), tpl(8, u"cerere"_s, u"s3"_s, u"partajat"_s, u"Școala B"_s),
            tpl(9, u"cerere"_s, u"s4"_s, u"partajat"_s), tpl(10, u"cerere"_s, u"nicaieri"_s, u"altceva"_s)};
        QStringList titluri;
        // Writing the first id after each title checks the order of the groups and the order
        // inside them in one comparison.
        for (const contracte::GrupTemplate &g : contracte::grupeazaProprii(toate))
            titluri << g.titlu + u":"_s + QString::number(g.templateuri.first()->id);
        // "Cerere" starts with 4, because "alfa" comes before "Zeta" when case is ignored; by raw
        // character codes the capital would come first. The label "alt_document" precedes "Cerere"
        // for the same reason.
        QCOMPARE(titluri, (QStringList{u"Adeverință:3"_s, u"alt_document:5"_s, u"Cerere:4"_s, u"Înștiințare:1"_s}));
        titluri.clear();
        for (const contracte::GrupTemplate &g : contracte::grupeazaPartajate(toate))
            titluri << g.titlu + u":"_s + QString::number(g.templateuri.size());
        // The groups follow the first appearance of each school: template 6 opens "Școala B" and 8
        // joins it later, behind the group of 7. Template 9 has no school and gets the group for
        // unknown sources; 10 is not shared, so it does not raise that count to 2.
        QCOMPARE(titluri, (QStringList{u"Școala B:2"_s, u"Liceul A:1"_s, u"Sursă necunoscută:1"_s}));
        QCOMPARE(contracte::tipuriBibliotecaMea().size(), 17);
        QVERIFY(contracte::esteContractLike(u"act_aditional"_s) && !contracte::esteContractLike(u"anexa"_s));
    }

    // A document's day as the list shows it: the server's yyyy-MM-dd (a time after it ignored)
    // as dd.MM.yyyy; anything else as it came.
    void documentDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("aratat");
        QTest::newRow("day") << u"2026-03-05"_s << u"05.03.2026"_s;
        QTest::newRow("with a time") << u"2026-03-05 14:22:01"_s << u"05.03.2026"_s;
        QTest::newRow("ISO time") << u"2026-03-05T14:22:01"_s << u"05.03.2026"_s;
        QTest::newRow("leap day") << u"2024-02-29"_s << u"29.02.2024"_s;
        // February 30 has the right shape but is no real day, so the text is kept as it came
        // instead of being moved to March.
        QTest::newRow("no such day") << u"2026-02-30"_s << u"2026-02-30"_s;
        QTest::newRow("month 13") << u"2026-13-01"_s << u"2026-13-01"_s;
        // After the ten characters of the day only a separator and a time may follow; a stray
        // letter makes the whole text count as something other than a date.
        QTest::newRow("text after") << u"2026-03-05x"_s << u"2026-03-05x"_s;
        QTest::newRow("short parts") << u"2026-3-5"_s << u"2026-3-5"_s;
        QTest::newRow("words") << u"luna trecută"_s << u"luna trecută"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void documentDates()
    {
        QFETCH(QString, text);
        QFETCH(QString, aratat);
        QCOMPARE(contracte::formatDataDocument(text), aratat);
    }

    void documentTexts()
    {
        // An interval that starts and ends on the same day is written as a single date. Years have
        // two digits here, unlike in the document list.
        QCOMPARE(contracte::formatInterval(QDate(2026, 3, 2), QDate(2026, 3, 2)), u"02.03.26"_s);
        QCOMPARE(contracte::formatInterval(QDate(2026, 3, 2), QDate(2027, 1, 9)), u"02.03.26 - 09.01.27"_s);
        QVERIFY(contracte::tipuriPrezente({}, std::nullopt).isEmpty());
        DocumentMeu raport;
        raport.tip = u"raport"_s;
        DocumentMeu cerere;
        cerere.tip = u"cerere"_s;
        // The types found in the documents are sorted, and the selected type is added at the end
        // when no document has it, so the active filter can still be shown and undone. Sorted in
        // with the others, "borderou" would have come first.
        QCOMPARE(contracte::tipuriPrezente({raport, cerere}, u"borderou"_s),
                 (QStringList{u"cerere"_s, u"raport"_s, u"borderou"_s}));
        QCOMPARE(contracte::statusComutat(u"draft"_s), u"finalizat"_s);
        // Only "draft" leads to "finalizat"; an unknown status goes back to draft.
        QCOMPARE(contracte::statusComutat(u"altul"_s), u"draft"_s);
    }

    // Each operation's body: keys left out, nulls, and the order the back office reads.
    void writeBodies()
    {
        conecteaza();
        // An empty optional for sharing means "leave as it is", so the key must be missing from
        // the body.
        await(TemplateUriService::update(1, u"contract"_s, u"Nume"_s, u"Desc"_s, std::nullopt));
        QCOMPARE(cheiTpl(ultima()), (QStringList{u"id"_s, u"tip"_s, u"denumire"_s, u"descriere"_s}));
        QCOMPARE(ultima().query.queryItemValue(u"action"_s), u"update"_s);
        // An explicit false is a real value and has to be sent, or sharing could not be switched
        // off.
        await(TemplateUriService::update(1, u"contract"_s, u"Nume"_s, u"Desc"_s, false));
        QCOMPARE(ultima().json.toObject().value(u"partajat_unitati_scolare"_s), QJsonValue(false));

        // On upload the official source and the tags are sent even when absent, as nulls, whereas
        // the update below leaves them out. The bytes "abc" travel as base64, "YWJj".
        await(TemplatesService::upload(u"cerere"_s, u"N"_s, u"D"_s, "abc", u"n.docx"_s, std::nullopt, std::nullopt));
        QCOMPARE(cheiTpl(ultima()), (QStringList{u"categorie"_s, u"denumire"_s, u"descriere"_s, u"sursa_oficiala"_s,
                                                 u"tags"_s, u"fisier_nume"_s, u"fisier_base64"_s}));
        QVERIFY(ultima().json.toObject().value(u"tags"_s).isNull());
        QCOMPARE(ultima().json.toObject().value(u"fisier_base64"_s).toString(), u"YWJj"_s);
        // A file name without bytes is not a file, so neither file key is sent.
        await(TemplatesService::update(1, u"cerere"_s, u"N"_s, u"D"_s, std::nullopt, u"n.docx"_s, std::nullopt, std::nullopt));
        QCOMPARE(cheiTpl(ultima()), (QStringList{u"id"_s, u"categorie"_s, u"denumire"_s, u"descriere"_s}));

        // An empty change still sends the id and the status, which is how a document is only
        // finalized or reopened.
        await(DocumenteService::update(5, u"finalizat"_s, {}));
        QCOMPARE(cheiTpl(ultima()), (QStringList{u"id"_s, u"status"_s}));
        contracte::ModificareDocument m;
        m.titlu = u"T"_s;
        // An empty text in the change is sent, because it clears the number; an unset field, such
        // as the date here, leaves its key out.
        m.numarDocument = QString();
        m.fisierBytes = QByteArray("x");   // no name: the file stays out
        await(DocumenteService::update(5, u"draft"_s, m));
        QCOMPARE(cheiTpl(ultima()), (QStringList{u"id"_s, u"titlu"_s, u"numar_document"_s, u"status"_s}));
        // A new document sends all eight keys, with null for what is unknown, so the optional
        // fields behave differently here than in an update.
        await(DocumenteService::upload(u"cerere"_s, u"T"_s, u"a.txt"_s, "hi", std::nullopt, std::nullopt, std::nullopt,
                                       u"draft"_s));
        QCOMPARE(cheiTpl(ultima()), (QStringList{u"tip"_s, u"titlu"_s, u"fisier_nume"_s, u"fisier_base64"_s,
                                                 u"numar_document"_s, u"data_document"_s, u"observatii"_s, u"status"_s}));
        QVERIFY(ultima().json.toObject().value(u"numar_document"_s).isNull());
        await(TemplateUriService::cloneShared(9));
        QCOMPARE(cheiTpl(ultima()), QStringList{u"id_template_partajat"_s});
    }

    void listFilters()
    {
        conecteaza();
        // An empty search text must not become an empty "q" in the query; the key is left out
        // altogether.
        await(TemplatesService::list(QString()));
        QVERIFY(!ultima().query.hasQueryItem(u"q"_s));
        await(TemplatesService::list(u"cerere"_s));
        QCOMPARE(ultima().query.queryItemValue(u"q"_s), u"cerere"_s);
        // Blanks are trimmed by the screen's filter into no text at all.
        const contracte::CerereDocumente c = contracte::cerereDocumente({std::nullopt, u"   "_s, std::pair{QDate(2026, 3, 1), QDate(2026, 3, 9)}});
        // The filter's result goes straight into the service, so this covers the way from the
        // screen's choices to the query, including the dates written as yyyy-MM-dd.
        const QList<DocumentMeu> docs = await(DocumenteService::list(c.tip, c.q, c.dataStart, c.dataEnd));
        QVERIFY(!ultima().query.hasQueryItem(u"q"_s));
        QVERIFY(!ultima().query.hasQueryItem(u"tip"_s));
        QCOMPARE(ultima().query.queryItemValue(u"data_start"_s), u"2026-03-01"_s);
        QCOMPARE(ultima().query.queryItemValue(u"data_end"_s), u"2026-03-09"_s);
        // Dates in yyyy-MM-dd order the same as text and as days, so comparing strings is enough.
        // A document without a date would fail the lower bound, because an empty optional is less
        // than any value.
        for (const DocumentMeu &d : docs)
            QVERIFY(d.dataDocument >= u"2026-03-01"_s && d.dataDocument <= u"2026-03-09"_s);
        // The list must not be empty, or the loop after it would pass without checking a single
        // document.
        const QList<DocumentMeu> cereri = await(DocumenteService::list(u"cerere"_s, std::nullopt, std::nullopt, std::nullopt));
        QVERIFY(!cereri.isEmpty());
        for (const DocumentMeu &d : cereri)
            QCOMPARE(d.tip, u"cerere"_s);
    }

    // The three list readers read a reply alike: a refusal or a "data" that is no list gives
    // nothing, a record that cannot be read fails the whole list, and records come in order
    // with their texts whole (escapes, letters beyond ASCII, a bracket inside a string).
    void listRefusalsAndBadRecords_data()
    {
        // Picks the reader: 0 for own templates, 1 for global ones, 2 for documents.
        QTest::addColumn<int>("lista");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<QStringList>("titluri");
        const char *const liste[] = {"personal", "global", "documents"};
        for (int lista = 0; lista < 3; ++lista) {
            // Starts a row named after the list and the case and fills in its first column; the
            // caller streams the remaining three into the returned reference. Five cases for three
            // lists make fifteen rows.
            const auto rand = [&](const char *caz) -> QTestData & { return QTest::addRow("%s, %s", liste[lista], caz) << lista; };
            rand("data an object") << QByteArray(R"({"success":true,"data":{"id":1}})") << false << QStringList();
            rand("refused") << QByteArray(R"({"success":false,"message":"nu"})") << false << QStringList();
            // The bodies carry the subscriber id, and where needed both "denumire" and "titlu", so
            // that one reply suits all three record types and fails only for the reason in the
            // row's name.
            rand("id not a number") << QByteArray(R"({"success":true,"data":[{"id":"x17","abonat_id":1}]})") << true
                                    << QStringList();
            rand("title not text") << QByteArray(R"({"success":true,"data":[{"id":1,"abonat_id":1,"denumire":[1],"titlu":[1]}]})")
                                   << true << QStringList();
            // The second record has its id as text and mixes an escaped letter with one written
            // directly in UTF-8; both must come out as the same plain text.
            rand("two records")
                << QByteArray("{\"success\":true,\"data\":[{\"id\":1,\"abonat_id\":1,\"denumire\":\"Cerere \\\"tip\\\" ]\","
                              "\"titlu\":\"Cerere \\\"tip\\\" ]\"}, {\"id\":\"2\",\"abonat_id\":1,"
                              "\"denumire\":\"Decizie \\u0219i anexă\",\"titlu\":\"Decizie \\u0219i anexă\"}]}")
                << false << QStringList{u"Cerere \"tip\" ]"_s, u"Decizie și anexă"_s};
        }
    }

    void listRefusalsAndBadRecords()
    {
        QFETCH(int, lista);
        QFETCH(QByteArray, corp);
        QFETCH(bool, invalid);
        QFETCH(QStringList, titluri);
        conecteaza();
        // The fault answers the "list" action with status 200 and the row's body, so what is
        // tested is how the body is read, not how an HTTP error is handled.
        m_demo.server.injectFault(u"list"_s, fault(200, corp));
        // Brings the three record types down to a list of titles. It is a lambda so that the call
        // can run inside the exception check as well as in the comparison.
        const auto citeste = [lista] {
            QStringList out;
            if (lista == 0)
                for (const TemplatePersonal &t : await(TemplateUriService::list()))
                    out.append(t.denumire);
            else if (lista == 1)
                for (const TemplateGlobal &t : await(TemplatesService::list(std::nullopt)))
                    out.append(t.denumire);
            else
                for (const DocumentMeu &d : await(DocumenteService::list({}, {}, {}, {})))
                    out.append(d.titlu);
            return out;
        };
        if (invalid)
            QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, citeste());
        else
            QCOMPARE(citeste(), titluri);
    }

    // Downloads: a plain GET with the token last in the query, bytes only on 200.
    void downloads()
    {
        // Without a token each download gives nothing before it reaches the network, which the
        // request count of 0 proves. Clearing the token may itself follow traffic from an earlier
        // step, so the requests are cleared after it.
        contracte::ContracteAdminService::_instance().clearAuth();
        m_demo.server.clearRequests();
        QVERIFY(!await(TemplateUriService::download(1)));
        QVERIFY(!await(DocumenteService::download(1)));
        QVERIFY(!await(TemplatesService::download(1)));
        QCOMPARE(m_demo.server.requests().size(), 0);

        conecteaza();
        const std::optional<QByteArray> bytes = await(TemplateUriService::download(1));
        // The stored template is a docx, and so a ZIP archive, whose content begins with "PK".
        QVERIFY(bytes && bytes->startsWith("PK"));
        // The request is copied here, before further downloads add their own to the recorded list.
        const demo::RecordedRequest r = ultima();
        QCOMPARE(r.method, "GET");
        // The token travels in the query and not in a header. The comparison below covers the
        // whole query, so it also fixes the order of the parameters and rules out extra ones.
        QVERIFY(!r.hasHeader("Authorization"));
        QCOMPARE(r.query.toString(QUrl::FullyDecoded),
                 u"action=download&id=1&token="_s + *contracte::AuthService::token());

        // The result depends on the status alone: the first body is valid JSON and the second is
        // not, yet both give an empty optional.
        const QList<std::pair<int, QByteArray>> esecuri{{404, "{}"}, {500, "err"}};
        for (const auto &[status, corp] : esecuri) {
            m_demo.server.injectFault(u"download"_s, fault(status, corp));
            QVERIFY(!await(DocumenteService::download(1)));
        }
        QVERIFY(!await(TemplateUriService::download(999999)));   // the stand-in's 404
    }

    // The stand-in keeps what the client sends, per subscriber.
    void standInRules()
    {
        conecteaza();
        const QList<TemplatePersonal> toate = await(TemplateUriService::list());
        // Takes the first shared template by its source rather than by a fixed id. The check after
        // it keeps the iterator from being used when none is found.
        const auto partajat = std::find_if(toate.cbegin(), toate.cend(), [](const TemplatePersonal &t) { return t.estePartajat(); });
        QVERIFY(partajat != toate.cend());
        QVERIFY(partajat->sursaDenumire);
        QVERIFY(await(TemplateUriService::download(partajat->id)));   // shared: readable
        // The seeded act keeps a placeholder split across two runs, as Word leaves it.
        QVERIFY(DocxPlaceholderService::extractPlaceholders(*await(TemplateUriService::download(2)))
                    .contains(u"salariu_brut"_s));
        // Another school's template that is not shared: 403.
        m_demo.server.clearRequests();
        QVERIFY(!await(TemplateUriService::download(7)));

        // The steps from here follow one document through its life, so their order matters: the id
        // comes from this reply, and each later call relies on the state left by the one before.
        const QJsonObject upload = await(DocumenteService::upload(u"cerere"_s, u"Nou"_s, u"nou.txt"_s, "unu", std::nullopt,
                                                                  u"2026-03-02"_s, std::nullopt, u"draft"_s));
        const qint64 id = upload.value(u"data"_s).toObject().value(u"id"_s).toInteger();
        QVERIFY(id > 0);
        // The new bytes replace those of the upload: the download that follows must give "doi",
        // not the first "unu".
        QCOMPARE(await(DocumenteService::uploadBlob("doi", u"nou.txt"_s, id)).value(u"success"_s), QJsonValue(true));
        QCOMPARE(*await(DocumenteService::download(id)), QByteArray("doi"));
        QCOMPARE(await(DocumenteService::update(id, u"finalizat"_s, {})).value(u"success"_s), QJsonValue(true));
        // A finalized document cannot be deleted and the reply says so with success false. Put
        // back to draft, it can, which also removes what this test added.
        QCOMPARE(await(DocumenteService::deleteDocument(id)).value(u"success"_s), QJsonValue(false));
        await(DocumenteService::update(id, u"draft"_s, {}));
        QCOMPARE(await(DocumenteService::deleteDocument(id)).value(u"success"_s), QJsonValue(true));

        // Global writes: a school unit is refused, the superadmin firm is not.
        QCOMPARE(await(TemplatesService::deleteTemplate(1)).value(u"success"_s), QJsonValue(false));
        const QList<TemplateGlobal> globale = await(TemplatesService::list(std::nullopt));
        QCOMPARE(globale.size(), 8);
        // Finds a template not yet copied, since only that can show the flag changing from false
        // to true.
        const auto neclonat = std::find_if(globale.cbegin(), globale.cend(), [](const TemplateGlobal &g) { return !g.dejaClonat; });
        QVERIFY(neclonat != globale.cend());
        QCOMPARE(await(TemplatesService::clone(neclonat->id)).value(u"success"_s), QJsonValue(true));
        // The list is fetched again because the earlier records are snapshots and keep the old
        // flag.
        for (const TemplateGlobal &g : await(TemplatesService::list(std::nullopt)))
            if (g.id == neclonat->id)
                QVERIFY(g.dejaClonat);
        // Switching users logs the secretary out. The same kind of write on template 1 that was
        // refused to the school must now succeed.
        conecteaza(u"firma"_s);
        QCOMPARE(await(TemplatesService::update(1, u"cerere"_s, u"Redenumit"_s, QString(), std::nullopt, std::nullopt,
                                                std::nullopt, std::nullopt)).value(u"success"_s), QJsonValue(true));
        // A firm sees no shared templates.
        for (const TemplatePersonal &t : await(TemplateUriService::list()))
            QVERIFY(t.estePropriu());
    }
};

// The macro creates the application object before the test class, so the fixture member is
// constructed when Qt's event handling is already available to it.
QTEST_MAIN(TstTemplatesService)
#include "tst_templates_service.moc"
