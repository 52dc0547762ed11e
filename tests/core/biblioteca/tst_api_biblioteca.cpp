/*
 * Exercises the library part of the API client against an in-process demo server: it sends real
 * calls, then checks both what the server recorded and what the caller got back. Each test first
 * injects a canned reply for an action name, then awaits the client call, so the outcome depends
 * on that reply and not on the demo server's own data. Results of different types are turned into
 * short strings, which lets one table hold calls that return lists, objects, numbers, text or
 * nothing. One client and one session are shared by the whole run, while recorded requests and
 * injected replies are cleared before each test.
 */
#include "core/api/api_biblioteca.h"
#include "demo_server/handlers/handlers.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// Makes the API class usable on its own, with nothing added but a constructor that takes the
// server address.
class TestApiBiblioteca final : public ApiBiblioteca
{
public:
    // ApiCore is initialised here although it is not a direct base, which C++ allows only for a
    // virtual base: the most derived class must construct it, so the address has to be passed at
    // this level.
    explicit TestApiBiblioteca(QString base) : ApiCore(std::move(base)) {}
};

// Runs one operation against an empty success and gives its result in a comparable form.
using ApelBiblio = std::function<QString(TestApiBiblioteca &)>;

// Compact form keeps the expected strings short and free of line breaks: an empty object gives {}
// and one with x set to 1 gives {"x":1}. Values that are neither object nor array go through
// QVariant, so a string comes out without quotes.
QString jsonText(const QJsonValue &v)
{
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return v.toVariant().toString();
}

// The branch is picked at compile time by exact type, so the prefix also proves which type the
// call returned: an empty list gives "lista 0", the number 0 gives "id 0", an empty object gives
// "map {}". Whatever matches none of the three must be joinable to a string, since the last branch
// puts it between quotes; empty text thus shows as a visible pair of quotes.
template<typename T>
QString rezultatBiblio(T valoare)
{
    if constexpr (std::is_same_v<T, QList<QJsonObject>>)
        return u"lista "_s + QString::number(valoare.size());
    else if constexpr (std::is_same_v<T, QJsonObject>)
        return u"map "_s + jsonText(valoare);
    else if constexpr (std::is_same_v<T, int>)
        return u"id "_s + QString::number(valoare);
    else
        return u"text \""_s + valoare + u'"';
}

// T has to be named by the caller, because it cannot be deduced from a lambda that still needs
// converting to std::function.
template<typename T>
ApelBiblio apel(std::function<QCoro::Task<T>(TestApiBiblioteca &)> f)
{
    // The callable is copied into the closure, so it outlives the function that built the table.
    // Nothing is sent until the closure is run with a client; it then waits for the task and
    // formats its value.
    return [f](TestApiBiblioteca &a) { return rezultatBiblio(await(f(a))); };
}

// Counterpart of apel for tasks without a value. The fixed word is returned only after awaitVoid
// comes back, so an exception leaving it never yields "nimic".
ApelBiblio apelGol(std::function<QCoro::Task<>(TestApiBiblioteca &)> f)
{
    return [f](TestApiBiblioteca &a) {
        awaitVoid(f(a));
        return u"nimic"_s;
    };
}

// The query a request sent, less "action", in its order.
QString interogare(const demo::RecordedRequest &r)
{
    // Pairs keep the order in which they were sent, so a change of order fails the comparison too.
    // A key with an empty value stays visible as "q=", which differs from a key left out. For
    // example action=biblio_titluri&q=ion&tip=carte becomes "q=ion&tip=carte".
    QStringList perechi;
    for (const auto &[k, v] : r.query.queryItems(QUrl::FullyDecoded))
        if (k != u"action")
            perechi << k + u'=' + v;
    return perechi.join(u'&');
}

// Turns the way a call ends into one string, so a table column can state the expected failure.
// Kinds without a checked text get a marker in angle brackets, which keeps them apart from
// messages. Other exception types pass through to the caller.
QString mesajBiblio(const std::function<void()> &call)
{
    // Handlers are tried from top to bottom, so an exception that fitted more than one would be
    // reported by the first.
    try {
        call();
    } catch (const net::TransportError &) {
        return u"<transport>"_s;
    } catch (const AppError &error) {
        return error.message();
    } catch (const ApiRaspunsInvalid &) {
        return u"<invalid>"_s;
    }
    // Reached only when the call returned normally, so a row that expects a failure cannot match
    // by accident.
    return u"<fără eșec>"_s;
}

// Success with no keys at all: whatever a call returns for it is its fallback for missing data.
const QByteArray kGol = R"({"success":true,"data":{}})";

} // namespace

// Lets the std::function type be stored in a QVariant, which is how QTest keeps its table cells.
// It must stand at global scope, because the macro specialises a Qt template.
Q_DECLARE_METATYPE(ApelBiblio)

class TstApiBiblioteca : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // A pointer, because the client is built only once the demo server's address can be asked for.
    // Declared after the fixture, it is destroyed before it, so the client does not outlive its
    // server.
    std::unique_ptr<TestApiBiblioteca> m_api;

private Q_SLOTS:
    // QTest runs this once, before the first test, so the session set here holds for all of them.
    void initTestCase()
    {
        m_api = std::make_unique<TestApiBiblioteca>(m_demo.baseUrl());
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
    }
    // QTest runs this before each test function and again before each data row. Without it, a
    // lookup of the last request for an action could find one from an earlier row, and an injected
    // reply could leak into the next.
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    // Every operation: its method and action, the keys it sends (optional ones left out
    // when empty or 0) and what it reads from a reply whose "data" is empty.
    void requests_data()
    {
        // The order of the columns must match the order in which the rand helper streams its
        // values, and names and types must match the QFETCH lines in requests().
        QTest::addColumn<ApelBiblio>("apelOp");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("rezultat");
        using A = TestApiBiblioteca;
        using L = QCoro::Task<QList<QJsonObject>>;
        using M = QCoro::Task<QJsonObject>;
        using I = QCoro::Task<int>;
        // Takes plain UTF-16 literals and converts them in one place, which keeps each row on one
        // line. The order is name, call, action, whether it is a POST, query, body, result.
        const auto rand = [](const char *nume, ApelBiblio f, const char16_t *action, bool post, const char16_t *query,
                             const char16_t *body, const char16_t *rezultat) {
            QTest::newRow(nume) << f << QString::fromUtf16(action) << post << QString::fromUtf16(query)
                                << QString::fromUtf16(body) << QString::fromUtf16(rezultat);
        };
        // These four short wrappers fix the return type for a lambda: l for lists, m for objects,
        // i for numbers, g for calls without a value. Text results use apel<QString> directly.
        const auto l = [](std::function<L(A &)> f) { return apel<QList<QJsonObject>>(std::move(f)); };
        const auto m = [](std::function<M(A &)> f) { return apel<QJsonObject>(std::move(f)); };
        const auto i = [](std::function<I(A &)> f) { return apel<int>(std::move(f)); };
        const auto g = [](std::function<QCoro::Task<>(A &)> f) { return apelGol(std::move(f)); };
        // A record with an arbitrary key, to show that save calls pass the caller's object on
        // unchanged. The lambdas must capture it by value, since they run in requests(), after
        // this function has returned and the local is gone.
        const QJsonObject rec{{u"x"_s, 1}};

        rand("titluri q tip", l([](A &a) { return a.biblioTitluri(u"ion"_s, u"carte"_s); }), u"biblio_titluri", false, u"q=ion&tip=carte", u"", u"lista 0");
        // Here both the empty search text and the omitted type must be absent from the query, not
        // sent as empty values.
        rand("titluri empty", l([](A &a) { return a.biblioTitluri(QString()); }), u"biblio_titluri", false, u"", u"", u"lista 0");
        rand("titlu get", m([](A &a) { return a.biblioTitluGet(7); }), u"biblio_titlu_get", false, u"id_titlu=7", u"", u"map {}");
        rand("titlu save", m([rec](A &a) { return a.biblioTitluSaveCheck(rec); }), u"biblio_titlu_save", true, u"", u"{\"x\":1}", u"map {}");
        rand("czu q", l([](A &a) { return a.biblioCzu(u"82"_s); }), u"biblio_czu", false, u"q=82", u"", u"lista 0");
        rand("czu empty", l([](A &a) { return a.biblioCzu(QString()); }), u"biblio_czu", false, u"", u"", u"lista 0");
        // The fallback is 1 here, while the other calls returning a number fall back to 0.
        rand("next inventar", i([](A &a) { return a.biblioNextInventar(); }), u"biblio_next_inventar", false, u"", u"", u"id 1");
        rand("exemplar save", i([rec](A &a) { return a.biblioExemplarSave(rec); }), u"biblio_exemplar_save", true, u"", u"{\"x\":1}", u"id 0");
        rand("exemplar del", g([](A &a) { return a.biblioExemplarDel(4); }), u"biblio_exemplar_del", true, u"", u"{\"id_exemplar\":4}", u"nimic");
        // Unlike the title search, this call sends its search key even when the text is empty,
        // hence "q=" and not an empty query.
        rand("exemplar cauta", l([](A &a) { return a.biblioExemplarCauta(QString()); }), u"biblio_exemplar_cauta", false, u"q=", u"", u"lista 0");
        // A title id of 0 means the key is left out and only the range is sent; the next row is
        // the reverse, with the range left at its defaults.
        rand("etichete range", l([](A &a) { return a.biblioExemplareEtichete(0, 10, 20); }), u"biblio_exemplare_etichete", false, u"dela=10&pana_la=20", u"", u"lista 0");
        rand("etichete title", l([](A &a) { return a.biblioExemplareEtichete(3); }), u"biblio_exemplare_etichete", false, u"id_titlu=3", u"", u"lista 0");
        rand("clienti", l([](A &a) { return a.biblioClienti(u"ana"_s, u"elev"_s); }), u"biblio_clienti", false, u"q=ana&tip=elev", u"", u"lista 0");
        rand("clienti empty", l([](A &a) { return a.biblioClienti(QString()); }), u"biblio_clienti", false, u"", u"", u"lista 0");
        rand("client save", i([rec](A &a) { return a.biblioClientSave(rec); }), u"biblio_client_save", true, u"", u"{\"x\":1}", u"id 0");
        // The empty search text drops out from between the two other keys; the next row shows
        // that, when given, it sits in the middle.
        rand("roster", l([](A &a) { return a.biblioRosterCauta(u"cadru"_s, QString(), 5); }), u"biblio_roster_cauta", false, u"tip=cadru&id_an_scolar=5", u"", u"lista 0");
        rand("roster q", l([](A &a) { return a.biblioRosterCauta(u"elev"_s, u"pop"_s, 5); }), u"biblio_roster_cauta", false, u"tip=elev&q=pop&id_an_scolar=5", u"", u"lista 0");
        rand("inroleaza", g([](A &a) { return a.biblioClientInroleaza(u"elev"_s, u"6090315047891"_s, 5); }), u"biblio_client_inroleaza", true, u"", u"{\"tip\":\"elev\",\"cnp\":\"6090315047891\",\"id_an_scolar\":5}", u"nimic");
        rand("imprumuturi none", l([](A &a) { return a.biblioImprumuturi(QString(), 0, QString()); }), u"biblio_imprumuturi", false, u"", u"", u"lista 0");
        rand("imprumuturi all", l([](A &a) { return a.biblioImprumuturi(u"toate"_s, 12, u"ana"_s); }), u"biblio_imprumuturi", false, u"stare=toate&id_client=12&q=ana", u"", u"lista 0");
        rand("imprumut nou", m([](A &a) { return a.biblioImprumutNou(3, 123); }), u"biblio_imprumut_nou", true, u"", u"{\"id_client\":3,\"inventar\":123}", u"map {}");
        // The loan id is optional: nullopt leaves its key out, as opposed to sending 0 or null.
        // The two rows after this cover both keys together and the loan id alone.
        rand("retur inventar", m([](A &a) { return a.biblioRetur(std::nullopt, 123); }), u"biblio_retur", true, u"", u"{\"inventar\":123}", u"map {}");
        rand("retur both", m([](A &a) { return a.biblioRetur(9, 123); }), u"biblio_retur", true, u"", u"{\"id_imprumut\":9,\"inventar\":123}", u"map {}");
        rand("retur loan", m([](A &a) { return a.biblioRetur(9); }), u"biblio_retur", true, u"", u"{\"id_imprumut\":9}", u"map {}");
        rand("prelungire", g([](A &a) { return a.biblioPrelungire(9); }), u"biblio_prelungire", true, u"", u"{\"id_imprumut\":9}", u"nimic");
        rand("imprumut sterge", g([](A &a) { return a.biblioImprumutSterge(9); }), u"biblio_imprumut_sterge", true, u"", u"{\"id_imprumut\":9}", u"nimic");
        rand("seturi", l([](A &a) { return a.biblioSeturi(); }), u"biblio_seturi", false, u"", u"", u"lista 0");
        rand("set get", m([](A &a) { return a.biblioSetGet(2); }), u"biblio_set_get", false, u"id_set=2", u"", u"map {}");
        rand("set save", i([rec](A &a) { return a.biblioSetSave(rec); }), u"biblio_set_save", true, u"", u"{\"x\":1}", u"id 0");
        rand("set del", g([](A &a) { return a.biblioSetDel(2); }), u"biblio_set_del", true, u"", u"{\"id_set\":2}", u"nimic");
        rand("imprumut set", m([](A &a) { return a.biblioImprumutSet(2, 3); }), u"biblio_imprumut_set", true, u"", u"{\"id_set\":2,\"id_client\":3}", u"map {}");
        rand("rezervari active", l([](A &a) { return a.biblioRezervari(QString()); }), u"biblio_rezervari", false, u"", u"", u"lista 0");
        rand("rezervari all", l([](A &a) { return a.biblioRezervari(u"toate"_s); }), u"biblio_rezervari", false, u"stare=toate", u"", u"lista 0");
        rand("rezervare nou", i([](A &a) { return a.biblioRezervareNou(3, 7); }), u"biblio_rezervare_nou", true, u"", u"{\"id_client\":3,\"id_titlu\":7}", u"id 0");
        rand("onoreaza", m([](A &a) { return a.biblioRezervareOnoreaza(5); }), u"biblio_rezervare_onoreaza", true, u"", u"{\"id_rezervare\":5}", u"map {}");
        rand("anuleaza", g([](A &a) { return a.biblioRezervareAnuleaza(5); }), u"biblio_rezervare_anuleaza", true, u"", u"{\"id_rezervare\":5}", u"nimic");
        rand("gestiuni", l([](A &a) { return a.biblioGestiuni(); }), u"biblio_gestiuni", false, u"", u"", u"lista 0");
        rand("gestiune save", i([rec](A &a) { return a.biblioGestiuneSave(rec); }), u"biblio_gestiune_save", true, u"", u"{\"x\":1}", u"id 0");
        rand("gestiune del", g([](A &a) { return a.biblioGestiuneDel(1); }), u"biblio_gestiune_del", true, u"", u"{\"id_gestiune\":1}", u"nimic");
        rand("locatii", l([](A &a) { return a.biblioLocatii(); }), u"biblio_locatii", false, u"", u"", u"lista 0");
        rand("locatie save", i([rec](A &a) { return a.biblioLocatieSave(rec); }), u"biblio_locatie_save", true, u"", u"{\"x\":1}", u"id 0");
        rand("locatie del", g([](A &a) { return a.biblioLocatieDel(1); }), u"biblio_locatie_del", true, u"", u"{\"id_locatie\":1}", u"nimic");
        // The caller supplies the pairs itself, and they must arrive in the order given.
        rand("raport", m([](A &a) {
            net::Query p{{u"tip"_s, u"inventar"_s}, {u"dela"_s, u"2026-01-01"_s}};
            return a.biblioRaport(std::move(p));
        }), u"biblio_raport", false, u"tip=inventar&dela=2026-01-01", u"", u"map {}");
        rand("setari", m([](A &a) { return a.biblioSetari(); }), u"biblio_setari", false, u"", u"", u"map {}");
        rand("setari set", g([rec](A &a) { return a.biblioSetariSet(rec); }), u"biblio_setari_set", true, u"", u"{\"x\":1}", u"nimic");
        rand("fisiere", m([](A &a) { return a.biblioFisiere(7); }), u"biblio_fisiere", false, u"id_titlu=7", u"", u"map {}");
        rand("fisier del", g([](A &a) { return a.biblioFisierDel(8); }), u"biblio_fisier_del", true, u"", u"{\"id_fisier\":8}", u"nimic");
        rand("coduri", l([](A &a) { return a.biblioCoduriAcces(8); }), u"biblio_coduri_acces", false, u"id_fisier=8", u"", u"lista 0");
        // The two limits are not passed, so their keys must be missing from the body; the next row
        // passes 45 and 3 and expects both.
        rand("cod nou plain", apel<QString>([](A &a) { return a.biblioCodAccesNou(8, 30); }), u"biblio_cod_acces_nou", true, u"", u"{\"id_fisier\":8,\"zile_valabil\":30}", u"text \"\"");
        rand("cod nou limits", apel<QString>([](A &a) { return a.biblioCodAccesNou(8, 30, 45, 3); }), u"biblio_cod_acces_nou", true, u"", u"{\"id_fisier\":8,\"zile_valabil\":30,\"durata_min\":45,\"max_accesari\":3}", u"text \"\"");
        rand("cod revoke", g([](A &a) { return a.biblioCodAccesRevoke(6); }), u"biblio_cod_acces_revoke", true, u"", u"{\"id_cod\":6}", u"nimic");
        // The body column stays empty because this request is a form and not JSON; requests()
        // skips its JSON check for this action, and uploadIsMultipart() examines the form.
        rand("upload", m([](A &a) { return a.biblioFisierUpload("abc", u"Capitolul 1"_s, u"cap1.pdf"_s, 7); }), u"biblio_fisier_upload", true, u"", u"", u"map {}");
    }
    void requests()
    {
        QFETCH(ApelBiblio, apelOp);
        QFETCH(QString, action);
        QFETCH(bool, post);
        QFETCH(QString, query);
        QFETCH(QString, body);
        QFETCH(QString, rezultat);
        // Must come before the call, since it decides what the server answers for this action.
        m_demo.server.injectFault(action, fault(200, kGol));
        // Runs the call to its end, so the request has been recorded by the time it is looked up
        // below.
        QCOMPARE(apelOp(*m_api), rezultat);
        const demo::RecordedRequest r = m_demo.server.last(action);
        QCOMPARE(r.path, QString::fromUtf16(demo::kScoala));
        QCOMPARE(r.method, post ? QByteArray("POST") : QByteArray("GET"));
        QCOMPARE(r.query.queryItemValue(u"action"_s), action);
        // An exact string comparison: an extra key, a missing one or a different order fails.
        QCOMPARE(interogare(r), query);
        // Bodies are compared as parsed objects, so spacing and key order do not matter, while a
        // number sent as text would fail. GET rows leave the column empty and get no body check.
        if (!body.isEmpty())
            QCOMPARE(r.json.toObject(), QJsonDocument::fromJson(body.toUtf8()).object());
        else if (post && action != u"biblio_fisier_upload")
            QCOMPARE(r.json.toObject(), QJsonObject());
    }

    // A reply with the keys read: numbers truncated, lists copied, the code as text.
    void readsTheKeys()
    {
        // The number arrives as text and must still be read as 57.
        m_demo.server.injectFault(u"biblio_next_inventar"_s, fault(200, R"({"success":true,"data":{"inventar":"57"}})"));
        QCOMPARE(await(m_api->biblioNextInventar()), 57);
        // 12.9 must give 12, where rounding would give 13.
        m_demo.server.injectFault(u"biblio_set_save"_s, fault(200, R"({"success":true,"data":{"id_set":12.9}})"));
        QCOMPARE(await(m_api->biblioSetSave({})), 12);
        // The reverse case: a code sent as a number must come back as the text "48213".
        m_demo.server.injectFault(u"biblio_cod_acces_nou"_s, fault(200, R"({"success":true,"data":{"cod":48213}})"));
        QCOMPARE(await(m_api->biblioCodAccesNou(1, 2)), u"48213"_s);
        // The caller gets the inner "setari" object and not the whole "data", so the key is found
        // at the top level of the result.
        m_demo.server.injectFault(u"biblio_setari"_s, fault(200, R"({"success":true,"data":{"setari":{"zile_imprumut_elev":14}}})"));
        QCOMPARE(await(m_api->biblioSetari()).value(u"zile_imprumut_elev"_s).toInt(), 14);
        // A reported duplicate comes with success true, so it is an ordinary result that the
        // caller has to inspect, not an exception.
        m_demo.server.injectFault(u"biblio_titlu_save"_s, fault(200, R"({"success":true,"data":{"duplicat":true,"id_existent":4}})"));
        QCOMPARE(await(m_api->biblioTitluSaveCheck({})).value(u"id_existent"_s).toInt(), 4);
        // The list is found under its own key inside "data"; two entries must give a size of 2.
        m_demo.server.injectFault(u"biblio_imprumuturi"_s,
                                  fault(200, R"({"success":true,"data":{"imprumuturi":[{"id_imprumut":1},{"id_imprumut":2}]}})"));
        QCOMPARE(await(m_api->biblioImprumuturi(QString())).size(), 2);
    }

    // A title or a set comes back as the server sent its "data", whichever id it carries.
    void aRecordIsReadAsSent_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("data");
        // The test asks for title 7 and set 2, so this row answers with a different id than
        // requested. It must be passed on without an error or a correction.
        QTest::newRow("another title") << u"biblio_titlu_get"_s << QByteArray(R"({"titlu":{"id_titlu":8},"exemplare":[]})");
        QTest::newRow("the title, its id as text") << u"biblio_titlu_get"_s << QByteArray(R"({"titlu":{"id_titlu":"7"}})");
        QTest::newRow("a title without its id") << u"biblio_titlu_get"_s << QByteArray(R"({"titlu":{}})");
        QTest::newRow("another set") << u"biblio_set_get"_s << QByteArray(R"({"id_set":3,"titluri":[{"id_titlu":1}]})");
        QTest::newRow("the set") << u"biblio_set_get"_s << QByteArray(R"({"id_set":2})");
    }
    void aRecordIsReadAsSent()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, data);
        // The row's text is spliced into the envelope and the last brace closes it: {"id_set":2}
        // becomes {"success":true,"data":{"id_set":2}}.
        m_demo.server.injectFault(action, fault(200, R"({"success":true,"data":)" + data + '}'));
        // The action picks the call, and any action other than the title one leads to the set
        // call, so a row for a third action would need its own branch.
        const QJsonObject primit = action == u"biblio_titlu_get" ? await(m_api->biblioTitluGet(7))
                                                                 : await(m_api->biblioSetGet(2));
        // Compares the whole object, so a dropped key, an added one or an id changed from text to
        // number would show.
        QCOMPARE(primit, QJsonDocument::fromJson(data).object());
    }

    // The upload reads 200–299 only; its own refusal text; the family's refusals.
    void failures_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("mesaj");
        // The status decides before the body does: the reply carries a readable message, yet the
        // transport marker is expected.
        QTest::newRow("upload 413") << u"biblio_fisier_upload"_s << 413 << QByteArray(R"({"success":false,"message":"Prea mare"})") << u"<transport>"_s;
        QTest::newRow("upload no message") << u"biblio_fisier_upload"_s << 200 << QByteArray(R"({"success":false})") << u"Eroare la încărcare."_s;
        QTest::newRow("upload message") << u"biblio_fisier_upload"_s << 200 << QByteArray(R"({"success":false,"message":"Tip nepermis."})") << u"Tip nepermis."_s;
        // Valid JSON whose top level is an array, which must count as an invalid reply and not as
        // a refusal.
        QTest::newRow("upload not object") << u"biblio_fisier_upload"_s << 200 << QByteArray("[1]") << u"<invalid>"_s;
        QTest::newRow("family refusal") << u"biblio_titluri"_s << 200 << QByteArray(R"({"success":false,"message":"Nu ai drept."})") << u"Nu ai drept."_s;
        // The same reply as in "upload no message", but with a different default text, so the two
        // paths must keep separate fallbacks.
        QTest::newRow("family no message") << u"biblio_titluri"_s << 200 << QByteArray(R"({"success":false})") << u"Eroare server"_s;
        // In contrast to the upload, a 500 here yields a message, made of the default text, a
        // colon and the plain body.
        QTest::newRow("family 500 text") << u"biblio_titluri"_s << 500 << QByteArray("Fatal error") << u"Eroare server: Fatal error"_s;
    }
    void failures()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, mesaj);
        m_demo.server.injectFault(action, fault(status, body));
        // Both calls are awaited inside the lambda, so what they throw surfaces within mesajBiblio
        // and is caught there. Their results are dropped, as only the failure matters.
        QCOMPARE(mesajBiblio([this, action] {
                     if (action == u"biblio_fisier_upload")
                         await(m_api->biblioFisierUpload("x", u"d"_s, u"f.pdf"_s, 1));
                     else
                         await(m_api->biblioTitluri(QString()));
                 }),
                 mesaj);
    }

    // The upload is a multipart form of three fields.
    void uploadIsMultipart()
    {
        // The reply carries an id so that the same call also shows that the "data" object is what
        // the upload returns.
        m_demo.server.injectFault(u"biblio_fisier_upload"_s, fault(200, R"({"success":true,"data":{"id_fisier":3}})"));
        QCOMPARE(await(m_api->biblioFisierUpload("%PDF-1.4 demo", u"Capitolul 1"_s, u"cap1.pdf"_s, 7)).value(u"id_fisier"_s).toInt(), 3);
        const demo::RecordedRequest r = m_demo.server.last(u"biblio_fisier_upload"_s);
        // Only the start is compared, because the boundary parameter follows the media type.
        QVERIFY(r.header("Content-Type").startsWith("multipart/form-data"));
        // In a multipart body a blank line separates a part's headers from its value, and a line
        // break ends the value. Matching all of it ties 7 to its field and rules out 70 or stray
        // headers in between.
        QVERIFY(r.body.contains("name=\"id_titlu\"\r\n\r\n7\r\n"));
        QVERIFY(r.body.contains("name=\"denumire\"\r\n\r\nCapitolul 1\r\n"));
        // The file name belongs to the part's header. The content is checked on its own in the
        // next line, so other headers may stand between the two.
        QVERIFY(r.body.contains("name=\"fisier\"; filename=\"cap1.pdf\""));
        QVERIFY(r.body.contains("%PDF-1.4 demo"));
    }
};

// Supplies main() with an application object, which Qt's event-driven networking needs. The moc
// output is included below it because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TstApiBiblioteca)
#include "tst_api_biblioteca.moc"
