// The stand-in refuses records outside a token's scope, as the real server does, so the
// client's handling of a refusal is tested against a refusal and not against a leak.

#include "demo_server/demo_server.h"
#include "platform/net/http_client.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Sends one table of requests to a demo server owned by the test, under tokens of differing scope,
// and checks how each is answered. Both tests pick a request by its position, so the table has to
// come out in the same order on each call. A session is opened straight on the server object,
// without a login, and its token then travels with the request over HTTP. The refused callers
// differ from the served one in person, unit, county or kind of account; the last test sends the
// same requests under the right caller.
const QString kProfesor = u"2810309044566"_s; // the catalogue's teacher (demo data)

// One request to try. An empty action means that no action parameter is sent, and the body counts
// only when post is set.
struct Actiune
{
    QString path;
    QString action;
    bool post = false;
    QJsonObject body;
    QList<std::pair<QString, QString>> query;
    bool tutore = false;   // a form tutor's script: a teacher of the unit who is not the tutor is refused in the reply
};

// Builds the table afresh on each call. The ids in it have to be within reach of the caller in
// scope, because inScopeIsServed expects 200 for the same rows.
QList<std::pair<QString, Actiune>> actiuni()
{
    const QString cadre = u"/cataloage/api_cadre/"_s;
    const QString scoala = u"/cataloage/api/veridan3/api.php"_s;
    return {
        {u"observations: read"_s, {cadre + u"observatii.php"_s, u"get_observatii"_s, false, {}, {{u"elev_cnp"_s, u"6090315047891"_s}}}},
        {u"observations: add"_s,
         {cadre + u"observatii.php"_s, u"add_observatie"_s, true,
          QJsonObject{{u"elev_cnp"_s, u"6090315047891"_s}, {u"categorie"_s, u"Lăudat"_s}, {u"mesaj"_s, u"x"_s}}, {}}},
        {u"observations: delete"_s, {cadre + u"observatii.php"_s, u"delete_observatie"_s, true, {}, {{u"observatie_id"_s, u"1"_s}}}},
        {u"excusing absences"_s, {cadre + u"motiveaza_absenta.php"_s, {}, true, QJsonObject{{u"absente"_s, QJsonArray{1, 2}}}, {}, true}},
        {u"pupil record"_s, {cadre + u"carnet_elev.php"_s, {}, false, {}, {{u"id_elevi_siiir"_s, u"1"_s}}}},
        {u"form tutor: class pupils"_s, {cadre + u"elevi_clasa.php"_s, {}, false, {}, {}, true}},
        {u"form tutor: unexcused absences"_s, {cadre + u"absente_nemotivate.php"_s, {}, false, {}, {}, true}},
        {u"form tutor: addresses"_s, {cadre + u"diriginte_date.php"_s, u"adrese"_s, false, {}, {}, true}},
        {u"form tutor: contacts"_s, {cadre + u"diriginte_date.php"_s, u"contacte"_s, false, {}, {}, true}},
        {u"form tutor: observations"_s, {cadre + u"diriginte_date.php"_s, u"observatii"_s, false, {}, {}}},
        {u"form tutor: save a contact"_s,
         {cadre + u"diriginte_date.php"_s, u"contact_save"_s, true, QJsonObject{{u"id_elevi_siiir"_s, 1}}, {}, true}},
        {u"form tutor: register numbers"_s, {cadre + u"diriginte_date.php"_s, u"registru"_s, false, {}, {}, true}},
        {u"form tutor: remarks"_s, {cadre + u"mentiuni_elev.php"_s, u"lista"_s, false, {}, {}, true}},
        {u"form tutor: timetable"_s, {u"/cataloage/api/veridan3/condica_electronica/condica_orar_api.php"_s, u"lista"_s, false, {}, {}, true}},
        {u"work groups: list"_s, {cadre + u"grupe_virtuale.php"_s, u"lista"_s, false, {}, {}}},
        {u"work groups: members"_s, {cadre + u"grupe_virtuale.php"_s, u"membri"_s, false, {}, {{u"id"_s, u"32"_s}}}},
        {u"school: class pupils with CNPs"_s,
         {scoala, u"elevi"_s, false, {}, {{u"id_clasa_siiir"_s, u"5011"_s}, {u"id_an_scolar"_s, u"5"_s}}}},
    };
}

} // namespace

class TestDemoScope : public QObject
{
    Q_OBJECT

    DemoFixture fixture;

    // Opens a session with exactly the scope given, so a test can act as a teacher, unit or county
    // without an account for it. The mode is filled in only for veridan3.
    QString token(const QString &tip, const QString &judet, int unitate, const QString &cnp)
    {
        demo::Session session;
        session.tip = tip;
        session.judet = judet;
        session.idUnitate = unitate;
        session.cnp = cnp;
        session.mod = tip == u"veridan3" ? u"secretar"_s : QString();
        return fixture.server.openSession(session).token;
    }

    int status(const Actiune &a, const QString &token, const QString &judet)
    {
        return raspuns(a, token, judet).status;
    }

    net::HttpReply raspuns(const Actiune &a, const QString &token, const QString &judet)
    {
        // The rule accepts every code, so a 403 comes back as a reply whose status can be
        // compared.
        net::HttpClient client({.baseUrl = fixture.server.baseUrl() + a.path, .statusRule = [](int) { return true; }});
        net::HttpRequest request;
        request.method = a.post ? net::HttpRequest::Method::Post : net::HttpRequest::Method::Get;
        if (!a.action.isEmpty())
            request.query.set({u"action"_s, a.action});
        for (const auto &[key, value] : a.query)
            request.query.set({key, value});
        // The body goes only with a POST. Deleting an observation is a POST with an empty body:
        // its id travels in the query.
        if (a.post)
            request.json = a.body;
        request.headers = {{"Authorization", "Bearer " + token.toUtf8()}, {"X-Judet", judet.toUtf8()}};
        return await(client.send(request));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // 17 requests by 3 callers make 51 rows; the index leads the test back to its request.
    void outOfScopeIs403_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("cine");
        int i = 0;
        for (const auto &[name, a] : actiuni()) {
            for (const char16_t *cine : {u"another teacher", u"another unit", u"another county"})
                QTest::newRow(qPrintable(name + u" — "_s + QString::fromUtf16(cine))) << a.path << i << QString::fromUtf16(cine);
            ++i;
        }
    }
    void outOfScopeIs403()
    {
        QFETCH(int, index);
        QFETCH(QString, cine);
        const Actiune a = actiuni().at(index).second;
        // The school's script serves a veridan3 account, the others a teacher's, so the callers
        // below depend on it.
        const bool scoala = a.path.endsWith(u"/veridan3/api.php"_s);
        // The same kind of account as the one that may ask, but outside its scope.
        QString t;
        QString judet = u"dd"_s;
        // For the school's script this is the catalogue's own teacher, in the right unit and
        // county but with the wrong kind of account. For the others it is a different CNP in the
        // same unit.
        if (cine == u"another teacher")
            t = scoala ? token(u"cadre"_s, u"dd"_s, 101, kProfesor) : token(u"cadre"_s, u"dd"_s, 101, u"1900101000011"_s);
        else if (cine == u"another unit")
            t = scoala ? token(u"veridan3"_s, u"dd"_s, 102, {}) : token(u"cadre"_s, u"dd"_s, 102, kProfesor);
        else {
            // The header changes together with the session's county, so the two agree and the row
            // tests the county itself, not a mismatch between them.
            judet = u"bc"_s;
            t = scoala ? token(u"veridan3"_s, u"bc"_s, 101, {}) : token(u"cadre"_s, u"bc"_s, 101, kProfesor);
        }
        if (cine == u"another teacher" && a.tutore) {
            const net::HttpReply r = raspuns(a, t, judet);
            QCOMPARE(r.status, 200);
            // The default is true, so a reply with no success field fails here instead of passing
            // for a refusal.
            QCOMPARE(r.object().value(u"success"_s).toBool(true), false);
            return;
        }
        QCOMPARE(status(a, t, judet), 403);
    }

    // The token in scope is served (the refusals above are about scope, not a broken action).
    void inScopeIsServed_data()
    {
        QTest::addColumn<int>("index");
        int i = 0;
        for (const auto &[name, a] : actiuni())
            QTest::newRow(qPrintable(name)) << i++;
    }
    void inScopeIsServed()
    {
        QFETCH(int, index);
        const Actiune a = actiuni().at(index).second;
        const bool scoala = a.path.endsWith(u"/veridan3/api.php"_s);
        const QString t = scoala ? token(u"veridan3"_s, u"dd"_s, 101, {}) : token(u"cadre"_s, u"dd"_s, 101, kProfesor);
        QCOMPARE(status(a, t, u"dd"_s), 200);
    }
};

QTEST_GUILESS_MAIN(TestDemoScope)
#include "tst_demo_scope.moc"
