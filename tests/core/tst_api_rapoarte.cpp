/*
 * Checks the report calls from two sides: which keys a request carries, and what the client makes
 * of each shape of reply. Two tables hold most of this, cazuriChei() for requests and
 * cazuriCitire() for replies, and one loop runs each of them row by row with an injected reply.
 * Further cases fix what the tables leave open, namely the script addressed, the order of keys and
 * files returned unread. The last cases inject nothing: they log in first and check the demo
 * server's own pupil data and its refusals.
 */
#include "core/api/api_conturi.h"
#include "core/api/api_rapoarte.h"
#include "foundation/json_ordonat.h"
#include "support/demo_fixture.h"

#include <QTest>
#include <QUrl>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// Joins two parts of the client over one ApiCore, so a token set after the login also serves the
// report calls. ApiCore is a virtual base, which is why the constructor below can name it.
class TestApiRapoarte final : public ApiConturi, public ApiRapoarte
{
public:
    explicit TestApiRapoarte(QString base) : ApiCore(std::move(base)) {}
};

using OperatieRap = std::function<QCoro::Task<>(TestApiRapoarte &)>;

// One request and what it must carry: keys with their values, and keys left out.
struct CazCheiRap
{
    // Printed when a row fails, since the rows run in a loop and not as separate QTest rows.
    const char *nume;
    QString actiune;   // the report name, or the action; empty: no "raport" (class printouts)
    OperatieRap operatie;
    // Keys that must be present with these values. Other keys in the request are not examined, so
    // a row lists just what it is about.
    QList<std::pair<QString, QString>> trimise;
    // Keys that must be missing altogether; present with an empty value counts as a failure.
    QStringList lipsa;
};

// Reads a key from the JSON body of a POST or from the query of another request. Going through
// QVariant turns the number 5 into "5", so one table of texts serves both kinds. A missing key
// gives an empty text, which is why presence is tested separately.
QString valoareRap(const demo::RecordedRequest &r, const QString &cheie)
{
    if (r.method == "POST")
        return r.json.toObject().value(cheie).toVariant().toString();
    // Full decoding lets a joined list such as 5011,5012 be compared as it was written.
    return r.query.queryItemValue(cheie, QUrl::FullyDecoded);
}

bool areCheieRap(const demo::RecordedRequest &r, const QString &cheie)
{
    return r.method == "POST" ? r.json.toObject().contains(cheie) : r.query.hasQueryItem(cheie);
}

// The calls and the keys they must send. The lambdas are coroutines without captures that take the
// client by reference, so a running task depends on nothing but the client, which outlives it.
QList<CazCheiRap> cazuriChei()
{
    // The keys shared by most reports. The calls pass 5, 99, 101 in that order, meaning year,
    // county and unit, and these pairs show where each number must land.
    const QList<std::pair<QString, QString>> ids{
        {u"id_unitate"_s, u"101"_s}, {u"id_an_scolar"_s, u"5"_s}, {u"id_judet"_s, u"99"_s}};
    // Builds the expected keys of a row from the shared three plus its own.
    const auto cu = [&ids](QList<std::pair<QString, QString>> extra) { return ids + extra; };
    return {
        {"carnet_note without a class", u"carnet_note"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getCarnetNote(5, QString(), 99, 101); },
         cu({{u"format"_s, u"json"_s}}), {u"id_clasa_siiir"_s}},
        {"carnet_note with a class", u"carnet_note"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getCarnetNote(5, u"5011"_s, 99, 101); },
         cu({{u"id_clasa_siiir"_s, u"5011"_s}}), {}},
        {"module_perioade always sends the class", u"module_perioade"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getModulePerioade(5, QString(), 99, 101); },
         cu({{u"id_clasa_siiir"_s, QString()}, {u"format"_s, u"json"_s}}), {}},
        {"carnet_medii", u"carnet_medii"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getCarnetMedii(5, u"7"_s, 99, 101); },
         cu({{u"id_clasa_siiir"_s, u"7"_s}}), {}},
        {"absente_scoala without dates", u"absente_scoala"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getAbsenteScoala(std::nullopt, QString(), 5, 99, 101); },
         ids, {u"data_start"_s, u"data_stop"_s}},
        {"absente_scoala with dates", u"absente_scoala"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> {
             // Given dates are sent as they are. The rows around this one pass no date or an empty
             // one, and in both cases the keys are left out rather than sent empty.
             co_await a.getAbsenteScoala(u"2025-09-08"_s, u"2025-12-19"_s, 5, 99, 101);
         },
         cu({{u"data_start"_s, u"2025-09-08"_s}, {u"data_stop"_s, u"2025-12-19"_s}}), {}},
        {"absente_zi_intreaga with empty dates", u"absente_zi_intreaga"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getAbsenteZiIntreaga(QString(), QString(), 5, 99, 101); },
         ids, {u"data_start"_s, u"data_stop"_s}},
        {"corigente_clase", u"corigente_clase"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getCorigenteClase(5, 99, 101); },
         cu({{u"format"_s, u"json"_s}}), {}},
        {"lista_cadre has no format", u"lista_cadre"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getRapoarteCadre(5, 99, 101); }, ids, {u"format"_s}},
        {"registru_elevi", u"registru_elevi"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getRegistruElevi(5, 99, 101); },
         cu({{u"format"_s, u"json"_s}}), {}},
        {"observatii_clasa", u"observatii_clasa"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> {
             // This table is about the request, so a message thrown over the canned reply is
             // ignored; the request has been recorded by then.
             try {
                 co_await a.getSituatieObservatiiClasa(5, u"5011"_s, 99, 101);
             } catch (const ApiMesajError &) {
             }
         },
         cu({{u"format"_s, u"json"_s}, {u"id_clasa_siiir"_s, u"5011"_s}}), {}},
        {"report file without options", u"situatie_scolara"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> {
             // Neither threshold is given and the options keep their defaults, so seven optional
             // keys must be missing, not sent empty or as 0.
             co_await a.getRaportBytes(u"pdf"_s, 5, 99, 101, std::nullopt, std::nullopt, u"situatie_scolara"_s);
         },
         cu({{u"format"_s, u"pdf"_s}, {u"output"_s, u"download"_s}}),
         {u"clase"_s, u"cnp"_s, u"momcor"_s, u"id_clasa_siiir"_s, u"prag_abs"_s, u"prag_corig"_s, u"doar_bursieri"_s}},
        {"report file with every option", u"bursa_risc"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> {
             // The fields by position: class, list of classes, CNP, moment and the flag for
             // scholarship holders. The list is sent joined by a comma, the flag as 1.
             const OptiuniRaport optiuni{u"5011"_s, {u"5011"_s, u"5012"_s}, u"6090315047891"_s, u"sem1"_s, true};
             // Of the two thresholds the first, 20, goes out as prag_abs and the second, 2, as
             // prag_corig.
             co_await a.getRaportBytes(u"xlsx"_s, 5, 99, 101, 20, 2, u"bursa_risc"_s, optiuni);
         },
         cu({{u"clase"_s, u"5011,5012"_s}, {u"id_clasa_siiir"_s, u"5011"_s}, {u"cnp"_s, u"6090315047891"_s},
             {u"momcor"_s, u"sem1"_s}, {u"prag_abs"_s, u"20"_s}, {u"prag_corig"_s, u"2"_s},
             {u"doar_bursieri"_s, u"1"_s}}),
         {}},
        {"statistical chapter without classes or formation", u"cap1"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> {
             try {
                 // An empty list and an empty formation are both left out of the request, and this
                 // chapter sends no "format" either.
                 co_await a.getStatCap1(QStringList(), QString(), 5, 99, 101, u"inceput"_s, u"cap1"_s);
             } catch (const ApiMesajError &) {
             }
         },
         cu({{u"moment"_s, u"inceput"_s}}), {u"clase"_s, u"formatiune"_s, u"format"_s}},
        {"statistical chapter with classes", u"cap1"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> {
             try {
                 // The list leaves as the single value 1,2.
                 const QStringList clase{u"1"_s, u"2"_s};
                 co_await a.getStatCap1(clase, u"Liceu"_s, 5, 99, 101, u"sfarsit"_s, u"cap1"_s);
             } catch (const ApiMesajError &) {
             }
         },
         cu({{u"clase"_s, u"1,2"_s}, {u"formatiune"_s, u"Liceu"_s}}), {}},
        {"class printout, A4", QString(),
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getCatalogPdfBytes(std::nullopt, 5, u"5011"_s, 99, 101); },
         cu({{u"id_clasa_siiir"_s, u"5011"_s}, {u"output"_s, u"inline"_s}}), {u"format"_s, u"raport"_s}},
        {"class printout, A3", QString(),
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getCatalogPdfBytes(u"a3bis"_s, 5, u"5011"_s, 99, 101); },
         {{u"format"_s, u"a3bis"_s}}, {}},
        {"simultaneous class of three", QString(),
         [](TestApiRapoarte &a) -> QCoro::Task<> {
             // The whole list goes out as "simultan", 11,12,13, and its first class, 11, also
             // fills the single class key. The absent format and the empty title are not sent.
             const QStringList clase{u"11"_s, u"12"_s, u"13"_s};
             co_await a.getCatalogSimultanPdfBytes(clase, std::nullopt, 5, 99, 101, QString());
         },
         cu({{u"simultan"_s, u"11,12,13"_s}, {u"id_clasa_siiir"_s, u"11"_s}, {u"output"_s, u"inline"_s}}),
         {u"titlu"_s, u"format"_s}},
        {"statBacSterge for every session", u"stat_bac_sterge"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.statBacSterge(5, std::nullopt); },
         {{u"anull"_s, u"5"_s}}, {u"sesiunea"_s}},
        {"statBacSterge for one session", u"stat_bac_sterge"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.statBacSterge(5, u"iunie"_s); },
         {{u"sesiunea"_s, u"iunie"_s}}, {}},
        {"stat400StergeAn with an empty moment", u"stat400_sterge_an"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.stat400StergeAn(5, QString()); },
         {{u"anull"_s, u"5"_s}}, {u"moment"_s}},
        {"getStatDim without a formation", u"stat_dim"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getStatDim(u"d"_s, QString(), 5, u"m"_s, u"n"_s); },
         {{u"dim"_s, u"d"_s}, {u"nivel"_s, u"n"_s}, {u"id_an_scolar"_s, u"5"_s}, {u"moment"_s, u"m"_s}},
         {u"formatiune"_s}},
        {"getStatBacCap5 with a formation", u"stat_bac_cap5"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getStatBacCap5(5, u"Liceu"_s); },
         {{u"id_an_scolar"_s, u"5"_s}, {u"formatiune"_s, u"Liceu"_s}}, {}},
        {"sec_date_elev", u"sec_date_elev"_s,
         [](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getSecretariatDateElev(6090315047891, 5, 5011); },
         {{u"cnp"_s, u"6090315047891"_s}, {u"id_an_scolar"_s, u"5"_s}, {u"id_clasa_siiir"_s, u"5011"_s}}, {}},
    };
}

// A reply and what an operation makes of it: the result in JSON, or the failure's text
// ("malformed" for a reply of a shape it cannot read).
struct CazCitireRap
{
    const char *nume;
    QString actiune;
    // The reply injected under actiune: status, body and, for textRap, the content type.
    demo::Fault raspuns;
    // Makes the call and writes its result as text, so lists, objects and numbers can share one
    // table.
    std::function<QCoro::Task<QString>(TestApiRapoarte &)> operatie;
    // Either that text, or the message of the failure the reply must lead to.
    QString asteptat;
};

// QJsonObject keeps its keys sorted, so an expected text has to list them alphabetically, as in
// {"cnp":"1","nume":"A"}.
QString jsonRap(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The same for a list of objects; an empty list is written as [].
QString jsonRap(const QList<QJsonObject> &items)
{
    QJsonArray a;
    for (const QJsonObject &o : items)
        a.append(o);
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// A reply labelled as plain text, to show what the client does with a body that is not announced
// as JSON.
demo::Fault textRap(const QByteArray &body, int status = 200)
{
    return fault(status, body, QByteArrayLiteral("text/plain; charset=utf-8"));
}

// Replies and their outcomes. The calls differ on purpose in how they take a bad body: a class
// list turns it into an empty list, averages into an empty object, while imports and deletions
// report it as malformed. Where a row has no "data" and another has a list there, the two may end
// differently: the report-400 import gives {} for the first and fails on the second.
QList<CazCitireRap> cazuriCitire()
{
    // One text covers four failures of the observations: a refusal, HTTP 500, data that is not an
    // object, and a success of 1 instead of true. The server's own message is not shown.
    const QString obs = u"Situația nu a putut fi încărcată. Încercați din nou."_s;
    const auto observatii = [](TestApiRapoarte &a) -> QCoro::Task<QString> {
        co_return jsonRap(co_await a.getSituatieObservatiiClasa(5, u"1"_s, 99, 101));
    };
    // Asks for a chapter with neither classes nor a formation, as the rows that use it are about
    // the reply alone.
    const auto cap1 = [](TestApiRapoarte &a) -> QCoro::Task<QString> {
        co_return jsonRap(co_await a.getStatCap1(QStringList(), QString(), 5, 99, 101, u"inceput"_s, u"cap1"_s));
    };
    // Expected when the body starts like a PDF, even after blanks, or like a ZIP-based workbook.
    // HTML and an empty body get a different message.
    const QString fisier = u"Serverul a întors un fișier, nu date. Probabil „catalog_rapoarte.php\" nu e încă urcat pe server."_s;
    return {
        {"class list of a body that is not an object", u"corigente_clase"_s, fault(200, "[1]"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.getCorigenteClase(5, 99, 101)); },
         u"[]"_s},
        {"class list without its key", u"corigente_clase"_s, fault(200, R"({"altceva":[]})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.getCorigenteClase(5, 99, 101)); },
         u"[]"_s},
        {"teacher list at the top level", u"lista_cadre"_s, fault(200, R"({"cadre":[{"cnp":"1","nume":"A"}]})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.getRapoarteCadre(5, 99, 101)); },
         uR"([{"cnp":"1","nume":"A"}])"_s},
        {"averages of a body that is not an object", u"carnet_medii"_s, textRap("eroare"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.getCarnetMedii(5, u"1"_s, 99, 101)); },
         u"{}"_s},
        {"observations read", u"observatii_clasa"_s, fault(200, R"({"success":true,"data":{"elevi":[]}})"), observatii,
         uR"({"elevi":[]})"_s},
        {"observations on success false", u"observatii_clasa"_s,
         fault(200, R"({"success":false,"message":"Clasa nu există"})"), observatii, obs},
        {"observations on HTTP 500", u"observatii_clasa"_s, fault(500, R"({"success":true,"data":{}})"), observatii,
         obs},
        {"observations whose data is not an object", u"observatii_clasa"_s,
         fault(200, R"({"success":true,"data":[1]})"), observatii, obs},
        {"observations on success 1", u"observatii_clasa"_s, fault(200, R"({"success":1,"data":{}})"), observatii, obs},
        {"chapter: PDF after blanks", u"cap1"_s, textRap(" \n\t%PDF-1.4 ..."), cap1, fisier},
        {"chapter: workbook", u"cap1"_s, textRap("PK\x03\x04"), cap1, fisier},
        {"chapter: JSON text", u"cap1"_s, textRap("  {\"r\":1}"), cap1, uR"({"r":1})"_s},
        {"chapter: JSON object reply", u"cap1"_s, fault(200, R"({"r":2})"), cap1, uR"({"r":2})"_s},
        {"chapter: JSON array", u"cap1"_s, textRap("[1,2]"), cap1, u"malformed"_s},
        {"chapter: broken JSON", u"cap1"_s, textRap("{\"r\":"), cap1, u"malformed"_s},
        {"chapter: HTML page", u"cap1"_s, textRap("<html>Eroare</html>"), cap1,
         u"Răspuns neașteptat de la server (nu e JSON)."_s},
        {"chapter: empty body", u"cap1"_s, textRap(""), cap1, u"Răspuns neașteptat de la server (nu e JSON)."_s},
        {"rows deleted as 12.0", u"stat_bac_sterge"_s, fault(200, R"({"success":true,"data":{"randuri":12.0}})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return QString::number(co_await a.statBacSterge(5, std::nullopt)); },
         u"12"_s},
        {"rows deleted without data", u"stat_bac_sterge"_s, fault(200, R"({"success":true})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return QString::number(co_await a.statBacSterge(5, std::nullopt)); },
         u"0"_s},
        {"rows deleted beyond an integer", u"stat_bac_sterge"_s, fault(200, R"({"success":true,"data":{"randuri":3e9}})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return QString::number(co_await a.statBacSterge(5, std::nullopt)); },
         u"malformed"_s},
        {"year's rows deleted below an integer", u"stat400_sterge_an"_s,
         fault(200, R"({"success":true,"data":{"randuri":-1e300}})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> {
             // The count must fit an int: -1e300 is far below the range, and the 3e9 of the row
             // above exceeds 2147483647. Both are malformed rather than cut to fit, while 12.0 is
             // accepted as 12.
             co_return QString::number(co_await a.stat400StergeAn(5, u"inceput"_s));
         },
         u"malformed"_s},
        {"deletion refused without message", u"stat400_sterge_an"_s, fault(200, R"({"success":false})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> {
             // The refusal carries no message, so the call's own fixed text is expected.
             co_return QString::number(co_await a.stat400StergeAn(5, u"inceput"_s));
         },
         u"Eroare la ștergere."_s},
        {"BAC import refused without message", u"stat_bac_import"_s, fault(200, R"({"success":false})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.statBacImport(5, u"iunie"_s, QList<JsonOrdonat>())); },
         u"Eroare la import bac."_s},
        {"BAC import of a body that is not an object", u"stat_bac_import"_s, textRap("fatal"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.statBacImport(5, u"iunie"_s, QList<JsonOrdonat>())); },
         u"malformed"_s},
        {"report-400 import with the server's message", u"stat400_import"_s,
         fault(200, R"({"success":false,"message":"Fișier greșit"})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.stat400Import(5, QList<JsonOrdonat>(), u"inceput"_s)); },
         u"Fișier greșit"_s},
        {"report-400 import without data", u"stat400_import"_s, fault(200, R"({"success":true})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.stat400Import(5, QList<JsonOrdonat>(), u"inceput"_s)); },
         u"{}"_s},
        {"report-400 import whose data is a list", u"stat400_import"_s, fault(200, R"({"success":true,"data":[]})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.stat400Import(5, QList<JsonOrdonat>(), u"inceput"_s)); },
         u"malformed"_s},
        {"structures without data", u"stat_structuri"_s, fault(200, R"({"success":true})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return (co_await a.getStatStructuri(5)).join(u'|'); },
         QString()},
        {"structures as texts", u"stat_structuri"_s, fault(200, R"({"data":{"structuri":["Liceu",7]}})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return (co_await a.getStatStructuri(5)).join(u'|'); },
         u"Liceu|7"_s},
        {"dimension of a body that is not an object", u"stat_dim"_s, textRap("<b>x</b>"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.getStatDim(QString(), QString(), 5, QString(), QString())); },
         u"Nu există date importate (raport 400)."_s},
        {"dimension without data", u"stat_dim"_s, fault(200, R"({"success":true})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.getStatDim(QString(), QString(), 5, QString(), QString())); },
         u"malformed"_s},
        {"BAC dimension refused", u"stat_bac_dim"_s, fault(200, R"({"success":false})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.getStatBacDim(QString(), QString(), 5)); },
         u"Nu există date bac importate."_s},
        {"BAC status of data that is not an object", u"stat_bac_status"_s, fault(200, R"({"data":[1]})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.statBacStatus(5)); }, u"{}"_s},
        {"pupil record without data", u"sec_date_elev"_s, fault(200, R"({"success":true})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.getSecretariatDateElev(1, 5, 1)); },
         u"{}"_s},
        {"pupil record whose data is a list", u"sec_date_elev"_s, fault(200, R"({"data":[]})"),
         [](TestApiRapoarte &a) -> QCoro::Task<QString> { co_return jsonRap(co_await a.getSecretariatDateElev(1, 5, 1)); },
         u"malformed"_s},
    };
}

} // namespace

// Two sources of replies meet here: injected ones for the tables and for the order of keys, and
// the demo server's data for the cases that log in.
class TstApiRapoarte : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<TestApiRapoarte> m_api;

    // Logs in with a real request as a "secretar" account and installs the token found under
    // data.token. The caller picks the user; the service is fixed, so an account of another
    // service needs its own login.
    void conectat(const QString &utilizator)
    {
        const QJsonObject body = await(m_api->loginVeridan3(utilizator, u"demo1234"_s, u"dd"_s, u"secretar"_s));
        m_api->setAuth(body.value(u"data"_s).toObject().value(u"token"_s).toString(), u"dd"_s, UserType::veridan3);
    }

private Q_SLOTS:
    void initTestCase() { m_api = std::make_unique<TestApiRapoarte>(m_demo.baseUrl()); }
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        // Drops the token as well, so a case that needs the demo server's data must log in itself
        // and cannot lean on an earlier one.
        m_api->clearAuth();
    }

    void sendsTheKeysOfEachOperation()
    {
        for (const CazCheiRap &caz : cazuriChei()) {
            // The rows share one slot, so init() does not run between them; a reply that a row
            // left unused must not answer the next.
            m_demo.server.clearFaults();
            // An empty action stands for the class printouts, whose requests carry no "raport"
            // key.
            m_demo.server.injectFault(caz.actiune, fault(200, R"({"success":true,"data":{}})"));
            awaitVoid(caz.operatie(*m_api));
            const demo::RecordedRequest sent = m_demo.server.last(caz.actiune);
            // An empty path means that no such request was recorded. Stopping here names the row
            // before its keys are compared with an empty request.
            QVERIFY2(!sent.path.isEmpty(), caz.nume);
            for (const auto &[cheie, valoare] : caz.trimise) {
                // Presence is tested before the value because a missing key also reads as empty.
                // The row for module_perioade depends on this: its class must be sent, with an
                // empty value.
                QVERIFY2(areCheieRap(sent, cheie), qPrintable(QString::fromLatin1(caz.nume) + u": "_s + cheie));
                QCOMPARE(valoareRap(sent, cheie), valoare);
            }
            for (const QString &cheie : caz.lipsa)
                QVERIFY2(!areCheieRap(sent, cheie), qPrintable(QString::fromLatin1(caz.nume) + u": "_s + cheie));
        }
    }

    void reportsGoToTheirScripts()
    {
        // The empty action is used because this case looks at the address, not at the report's
        // name.
        m_demo.server.injectFault({}, fault(200, "{}"));
        // The client is passed as an argument instead of being captured: the lambda is a
        // temporary, while the coroutine keeps its parameters for as long as it runs.
        awaitVoid([](TestApiRapoarte &a) -> QCoro::Task<> { co_await a.getCorigenteClase(5, 99, 101); }(*m_api));
        QCOMPARE(m_demo.server.last().path, u"/cataloage/api/veridan3/catalog_pdf.php"_s);
        QCOMPARE(m_demo.server.last().method, QByteArray("GET"));
        m_demo.server.injectFault({}, fault(200, "{}"));
        await(m_api->checkCatalogPdf(5, u"5011"_s, 99, 101));
        // The check of a class printout has a script of its own and does not share the one for
        // reports.
        QCOMPARE(m_demo.server.last().path, u"/cataloage/api/veridan3/catalog_pdf_check.php"_s);
        m_demo.server.injectFault(u"stat_bac_sterge"_s, fault(200, R"({"success":true})"));
        await(m_api->statBacSterge(5, std::nullopt));
        // Operations named by an action go to the common script, and the deletion is a POST while
        // the reports are GETs.
        QCOMPARE(m_demo.server.last().path, u"/cataloage/api/veridan3/api.php"_s);
        QCOMPARE(m_demo.server.last().method, QByteArray("POST"));
    }

    // The server reads the records' keys by position: the body goes out as the reader built it.
    void importBodiesKeepTheirKeyOrder()
    {
        // An object that keeps the order in which its keys were set. QJsonObject would sort them
        // and put cnp before nume.
        JsonOrdonat elev = JsonOrdonat::obiect();
        elev.set(u"nume"_s, u"Ana"_s);
        elev.set(u"cnp"_s, u"5070305040101"_s);
        // A default-constructed value is written as null: the key stays in the record, so the
        // positions after it do not shift.
        elev.set(u"data_nasterii"_s, JsonOrdonat());
        struct Caz
        {
            QString actiune;
            // Takes the records by value, so the coroutine owns its copy and the temporary list
            // passed below may end.
            std::function<QCoro::Task<>(TestApiRapoarte &, QList<JsonOrdonat>)> operatie;
            // The complete body, without spaces, as it must leave.
            QByteArray corp;
        };
        const QList<Caz> cazuri{
            {u"stat_bac_import"_s,
             [](TestApiRapoarte &a, QList<JsonOrdonat> r) -> QCoro::Task<> { co_await a.statBacImport(5, u"iunie"_s, r); },
             R"({"anull":5,"sesiunea":"iunie","elevi":[{"nume":"Ana","cnp":"5070305040101","data_nasterii":null}]})"},
            {u"stat400_import"_s,
             [](TestApiRapoarte &a, QList<JsonOrdonat> r) -> QCoro::Task<> { co_await a.stat400Import(5, r, u"inceput"_s); },
             R"({"anull":5,"moment":"inceput","elevi":[{"nume":"Ana","cnp":"5070305040101","data_nasterii":null}]})"},
        };
        for (const Caz &caz : cazuri) {
            m_demo.server.injectFault(caz.actiune, fault(200, R"({"success":true,"data":{}})"));
            // A list of one record, the pupil built above.
            awaitVoid(caz.operatie(*m_api, {elev}));
            const demo::RecordedRequest sent = m_demo.server.last(caz.actiune);
            QCOMPARE(sent.method, QByteArray("POST"));
            QCOMPARE(sent.query.queryItemValue(u"action"_s), caz.actiune);
            QVERIFY(sent.header("Content-Type").startsWith("application/json"));
            // Compared as bytes, since parsing the body would lose the order that this case is
            // about.
            QCOMPARE(sent.body, caz.corp);
        }
    }

    void reportFileKeysKeepTheirOrder()
    {
        m_demo.server.injectFault(u"r"_s, fault(200, "%PDF-1.4"));
        // Every optional part is given, so each key shows up and has a position to compare.
        const QByteArray bytes = await(m_api->getRaportBytes(u"pdf"_s, 5, 99, 101, 20, 2, u"r"_s,
                                                             {u"7"_s, {u"7"_s}, u"1"_s, u"m"_s, true}));
        QCOMPARE(bytes, QByteArray("%PDF-1.4"));
        QStringList chei;
        // queryItems() returns the pairs in the order they were sent.
        for (const auto &[cheie, valoare] : m_demo.server.last(u"r"_s).query.queryItems())
            chei.append(cheie);
        // Note prag_corig before prag_abs, the reverse of the order of the arguments 20 and 2.
        QCOMPARE(chei, (QStringList{u"raport"_s, u"format"_s, u"id_unitate"_s, u"id_an_scolar"_s, u"id_judet"_s,
                                    u"output"_s, u"id_clasa_siiir"_s, u"clase"_s, u"cnp"_s, u"momcor"_s,
                                    u"prag_corig"_s, u"prag_abs"_s, u"doar_bursieri"_s}));
    }

    void filesComeAsTheyWereSent()
    {
        // No check on the bytes: an error page or nothing reaches the caller, which tests it.
        m_demo.server.injectFault({}, textRap(""));
        // An empty body is returned as empty bytes and not as a failure.
        QVERIFY(await(m_api->getCatalogPdfBytes(std::nullopt, 5, u"1"_s, 99, 101)).isEmpty());
        m_demo.server.injectFault({}, textRap("<html>"));
        QCOMPARE(await(m_api->getCatalogSimultanPdfBytes({u"1"_s}, {}, 5, 99, 101, u"T"_s)), QByteArray("<html>"));
        m_demo.server.injectFault({}, fault(404, "nu"));
        // The status still counts: at 404 the call throws and returns no bytes.
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(m_api->getRaportBytes(u"pdf"_s, 5, 99, 101, {}, {}, u"x"_s)));
    }

    void readsEachReplyByItsRule()
    {
        for (const CazCitireRap &caz : cazuriCitire()) {
            m_demo.server.clearFaults();
            // Each row installs its own reply, after the previous row's has been cleared.
            m_demo.server.injectFault(caz.actiune, caz.raspuns);
            QString rezultat;
            try {
                rezultat = await(caz.operatie(*m_api));
            } catch (const AppError &e) {
                // Refusals with a text, whether the server's or the client's own, end here.
                rezultat = e.message();
            } catch (const ApiRaspunsInvalid &) {
                // Reached just while ApiRaspunsInvalid does not derive from AppError; otherwise
                // the handler above would take it and the rows expecting "malformed" would fail.
                rezultat = u"malformed"_s;
            }
            // Prints the row's name with both texts, because a plain comparison would not say
            // which row of the loop failed.
            QVERIFY2(rezultat == caz.asteptat,
                     qPrintable(QString::fromLatin1(caz.nume) + u": "_s + rezultat + u" != "_s + caz.asteptat));
        }
    }

    void standInAddsTheSecretariatKeys()
    {
        // From here on the replies come from the demo server, which needs a valid token to know
        // the unit.
        conectat(u"secretar"_s);
        const QJsonArray clase = await(m_api->getClase(5));
        QVERIFY(!clase.isEmpty());
        QCOMPARE(clase.first().toObject().value(u"denumire_clasa"_s).toString(), u"a V-a A"_s);
        // Class 5011 in year 5; its first pupil is the one whose record the next case reads.
        const QJsonObject elev = await(m_api->getCatalogElevi(5011, 5)).first().toObject();
        QCOMPARE(elev.value(u"nume_prenume"_s).toString(), u"Georgescu Ana"_s);
        QCOMPARE(elev.value(u"cnp_elev"_s).toString(), u"6090315047891"_s);
    }

    void pupilRecordComesFromTheCatalogue()
    {
        conectat(u"secretar"_s);
        // A CNP has thirteen digits and does not fit a 32-bit integer, so it is passed as a 64-bit
        // number.
        const QJsonObject record = await(m_api->getSecretariatDateElev(6090315047891, 5, 5011));
        const QJsonObject elev = record.value(u"elev"_s).toObject();
        QCOMPARE(elev.value(u"nume_prenume"_s).toString(), u"Georgescu Ana"_s);
        QCOMPARE(elev.value(u"nume_clasa"_s).toString(), u"a V-a A"_s);
        // The year's id 5 comes back with its readable label.
        QCOMPARE(record.value(u"an_scolar_label"_s).toString(), u"2025/2026"_s);
        QVERIFY(record.value(u"unitate"_s).toObject().contains(u"cif"_s));
        const QJsonArray discipline = record.value(u"discipline"_s).toArray();
        // In alphabetical order: the first has only absences, English has the catalogue's marks.
        QStringList nume;
        // Stays empty if the subject is not found, and the count of marks below then fails with 0
        // instead of 4.
        QJsonObject engleza;
        for (const QJsonValue &d : discipline) {
            nume.append(d.toObject().value(u"disciplina"_s).toString());
            if (nume.last() == u"Limba engleză")
                engleza = d.toObject();
        }
        // value(0) gives an empty text for an empty list, so a record without subjects fails here,
        // before first() is called on the array below.
        QCOMPARE(nume.value(0), u"Educație fizică"_s);
        QVERIFY(discipline.first().toObject().value(u"note"_s).toArray().isEmpty());
        QCOMPARE(engleza.value(u"note"_s).toArray().size(), 4);
    }

    void pupilRecordOutsideTheTokensScopeIs403_data()
    {
        QTest::addColumn<QString>("utilizator");
        // The column's type must be exactly that of the values streamed in, hence the qint64 casts
        // in the rows.
        QTest::addColumn<qint64>("cnp");
        QTest::addColumn<int>("clasa");
        // Each row spoils one thing about a request that would otherwise succeed: the pupil's
        // class, the class's unit, the CNP itself or the account. All four must end in the same
        // 403.
        QTest::newRow("pupil of another class") << u"secretar"_s << qint64(5000229040052) << 5011;
        QTest::newRow("class not of the unit") << u"secretar"_s << qint64(6090315047891) << 7021;
        QTest::newRow("no CNP") << u"secretar"_s << qint64(0) << 5011;
        QTest::newRow("an account of no unit") << u"mru"_s << qint64(6090315047891) << 5011;
    }
    void pupilRecordOutsideTheTokensScopeIs403()
    {
        QFETCH(QString, utilizator);
        QFETCH(qint64, cnp);
        QFETCH(int, clasa);
        // The service asked for has to suit the user, so "mru" logs in under its own name;
        // conectat() would ask for "secretar".
        const QJsonObject body = await(m_api->loginVeridan3(utilizator, u"demo1234"_s, u"dd"_s,
                                                            utilizator == u"mru" ? u"mru"_s : u"secretar"_s));
        m_api->setAuth(body.value(u"data"_s).toObject().value(u"token"_s).toString(), u"dd"_s, UserType::veridan3);
        try {
            await(m_api->getSecretariatDateElev(cnp, 5, clasa));
            // Reached just when the server answered with a record instead of refusing.
            QFAIL("the stand-in answered");
        } catch (const net::TransportError &e) {
            // A transport failure may come without a reply, for instance when the connection
            // breaks, so its presence is checked before the status is read.
            QVERIFY(e.reply());
            QCOMPARE(e.reply()->status, 403);
        }
    }
};

QTEST_GUILESS_MAIN(TstApiRapoarte)
#include "tst_api_rapoarte.moc"
