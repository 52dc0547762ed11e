/*
 * Checks the rules for launches on the demo server by calling it as two teachers, each with a
 * session and a service of their own. Data goes from the class and pupil lists into a new launch,
 * then back through the launch list and its results, while refusals are read as message text by
 * refuzLansareDemo. Both services work on the same server state and the slots run in declaration
 * order. The exact count of launches must be checked first, because later slots add one and delete
 * another.
 */
#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/chestionare/chestionare_api_provider.h"
#include "foundation/json_ordonat.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString kProfesorLansare = u"2810309044566"_s;
const QString kAltProfesorLansare = u"1750101123456"_s;

// Gives "ok" on success, so a call that should have been refused shows up in the comparison. An
// exception other than ApiMesajError is not caught and passes on to the test.
template<typename T>
QString refuzLansareDemo(QCoro::Task<T> &&task)
{
    try {
        // Chosen at compile time: a void task has no value to hand back and goes through
        // awaitVoid, and the branch not taken is discarded for that T.
        if constexpr (std::is_void_v<T>)
            awaitVoid(std::move(task));
        else
            await(std::move(task));
        return u"ok"_s;
    } catch (const ApiMesajError &e) {
        return e.message();
    }
}

// Builds a pupil as the launch call expects it, with the keys in the order they are set. Note that
// "anull" is text here, while getEleviClasa takes the year as a number.
JsonOrdonat elevLansareDemo(const QString &cnp, const QString &nume, const QString &clasa)
{
    JsonOrdonat o = JsonOrdonat::obiect();
    o.set(u"cnp"_s, cnp);
    o.set(u"nume_prenume"_s, nume);
    o.set(u"clasa"_s, clasa);
    o.set(u"anull"_s, u"2025"_s);
    return o;
}

ClasaLansare clasaLansareDemo(const QList<ClasaLansare> &clase, const QString &nume)
{
    for (const ClasaLansare &c : clase)
        if (c.nume_clasa == nume)
            return c;
    // An unknown name gives a default ClasaLansare and no failure, so a misspelt class shows up
    // only in the later calls and comparisons.
    return {};
}

// A copy: the lists are temporaries of the calls.
std::optional<Trimitere> lansareDemo(const QList<Trimitere> &toate, int id)
{
    for (const Trimitere &t : toate)
        if (t.id == id)
            return t;
    // An empty result is a normal answer: tests use it to show that a launch is hidden from a
    // teacher or has been deleted.
    return std::nullopt;
}

} // namespace

// The stand-in's launches: who sees and changes them, and what a new launch must name.
class TstChestionareLansareDemo final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    std::unique_ptr<ChestionareApiService> m_api;
    // The second teacher, used to show that what belongs to m_api's teacher is neither listed for
    // nor changeable by someone else.
    std::unique_ptr<ChestionareApiService> m_altul;

    // Each call opens a new session. The two teachers get the same judet and idUnitate and differ
    // by cnp alone, so a refusal between them depends on the person and not on the school or role.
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
        ApiService::instance();
        m_api = std::make_unique<ChestionareApiService>(u"dd"_s, token(kProfesorLansare), kProfesorLansare,
                                                        std::nullopt);
        m_altul = std::make_unique<ChestionareApiService>(u"dd"_s, token(kAltProfesorLansare), kAltProfesorLansare,
                                                          std::nullopt);
    }

    // Two schools, two years and one without; the password and the answer key only to the
    // launch's own teacher, the key as an absolute address.
    void lansariSiScoli()
    {
        const QList<Trimitere> ale = await(m_api->getTrimiteri());
        QCOMPARE(ale.size(), 3);
        // Sets, because three launches share two schools. value(0) gives 0 for a launch without a
        // school, which would then fail the comparison with {1, 2}; in the years, 0 is the
        // expected mark of the launch without one.
        QSet<int> scoli, ani;
        for (const Trimitere &t : ale) {
            scoli.insert(t.unitati_ids.value(0));
            ani.insert(t.anull);
        }
        QCOMPARE(scoli, (QSet<int>{1, 2}));
        QCOMPARE(ani, (QSet<int>{0, 2024, 2025}));
        const std::optional<Trimitere> arii = lansareDemo(ale, 2);
        // Has to come before the dereferences below; QVERIFY returns from the test when the launch
        // is absent.
        QVERIFY(arii);
        QCOMPARE(arii->parola.value_or(QString()), u"arii7"_s);
        // A relative address would have an empty scheme, so this check is what proves the address
        // absolute.
        QCOMPARE(QUrl(arii->pdf_martor.value_or(QString())).scheme(), u"http"_s);

        const QList<Trimitere> altele = await(m_altul->getTrimiteri());
        QCOMPARE(altele.size(), 1);
        QVERIFY(!lansareDemo(altele, 2));
        QCOMPARE(altele.first().parola.value_or(QString()), u"lentile"_s);
    }

    void claseSiElevi()
    {
        const QList<ClasaLansare> clase = await(m_api->getClaseLansare());
        QCOMPARE(clase.size(), 3);
        QSet<int> scoli;
        for (const ClasaLansare &c : clase)
            scoli.insert(c.id_unit_sc);
        QCOMPARE(scoli.size(), 2);
        const ClasaLansare a = clasaLansareDemo(clase, u"7A"_s);
        const ClasaLansare b = clasaLansareDemo(clase, u"8A"_s);
        // Pupils are reduced to their cnp, which identifies the same person across two classes.
        QList<QString> cnpA, cnpB;
        for (const QJsonObject &e : await(m_api->getEleviClasa(a.id_clasa, a.anull, a.id_unit_sc, a.id_judet)))
            cnpA << e.value(u"cnp"_s).toString();
        for (const QJsonObject &e : await(m_api->getEleviClasa(b.id_clasa, b.anull, b.id_unit_sc, b.id_judet)))
            cnpB << e.value(u"cnp"_s).toString();
        // One pupil in both classes.
        QCOMPARE(QSet<QString>(cnpA.begin(), cnpA.end()).intersect(QSet<QString>(cnpB.begin(), cnpB.end())).size(), 1);
        // Another teacher's class, asked by this teacher.
        QCOMPARE(refuzLansareDemo(m_api->getEleviClasa(901, 2025, 1, 10)), u"Nu predați la această clasă."_s);
    }

    // Every name in a launch must be the teacher's; a good one is stored with its window and
    // a "noua" paper per pupil.
    void lansare()
    {
        const QList<ClasaLansare> clase = await(m_api->getClaseLansare());
        const ClasaLansare a = clasaLansareDemo(clase, u"7A"_s);
        const QList<JsonOrdonat> elevi{elevLansareDemo(u"5100101000011"_s, u"Popescu Andrei"_s, u"7A"_s)};
        // The window travels as text and is compared as the same text after storing, so the server
        // must not reformat it.
        const QString start = u"2026-12-01 08:00:00"_s;
        const QString sfarsit = u"2099-12-01 08:00:00"_s;

        // Each of the three refused launches breaks one rule and keeps the rest valid, so the
        // message points to that rule. Here it is the questionnaire, which belongs to another
        // teacher.
        QCOMPARE(refuzLansareDemo(m_api->lansareChestionar(4, u"T"_s, {}, start, sfarsit, true, {}, {a}, elevi)),
                 u"Nu aveți acces la această înregistrare."_s);
        // A copy of 7A with only the id changed: name, school and year still match a class of this
        // teacher, so the check has to go by id.
        ClasaLansare straina = a;
        straina.id_clasa = 901;
        QCOMPARE(refuzLansareDemo(m_api->lansareChestionar(1, u"T"_s, {}, start, sfarsit, true, {}, {straina}, elevi)),
                 u"Nu predați la această clasă."_s);
        // The class is valid this time, but the pupil is not in it.
        const QList<JsonOrdonat> strain{elevLansareDemo(u"5100101000066"_s, u"Georgescu Dan"_s, u"9A"_s)};
        QCOMPARE(refuzLansareDemo(m_api->lansareChestionar(1, u"T"_s, {}, start, sfarsit, true, {}, {a}, strain)),
                 u"Elevul nu este în clasele alese."_s);

        const QJsonObject r = await(
            m_api->lansareChestionar(1, u"Ecuații 7A"_s, u"Fără calculator"_s, start, sfarsit, true, u"x1"_s, {a}, elevi));
        QCOMPARE(r.value(u"nr_destinatari"_s).toInt(), 1);
        // The id from the reply links the steps below: it finds the launch in the list and asks
        // for its results.
        const int id = r.value(u"trimitere_id"_s).toInt();
        const std::optional<Trimitere> noua = lansareDemo(await(m_api->getTrimiteri()), id);
        QVERIFY(noua);
        QCOMPARE(noua->incepe_la, start);
        QCOMPARE(noua->expira_la, sfarsit);
        QCOMPARE(noua->clase.value_or(QString()), u"7A"_s);
        QCOMPARE(noua->unitati_ids, QList<int>{1});
        QVERIFY(noua->este_activa);
        const QJsonArray rezultate = await(m_api->getRezultateTrimmitere(id)).value(u"rezultate"_s).toArray();
        QCOMPARE(rezultate.size(), 1);
        QCOMPARE(rezultate.first().toObject().value(u"status"_s).toString(), u"noua"_s);
    }

    // Extend, edit and delete are kept; another teacher's launch is refused each time.
    void schimbari()
    {
        // Extends the launch before editing it. The edit sends no expiry, so the date compared
        // further down also shows that editing leaves the extension alone.
        awaitVoid(m_api->prelungesteTriimitere(3, u"2099-12-31 23:59:00"_s));
        JsonOrdonat campuri = JsonOrdonat::obiect();
        campuri.set(u"titlu_afisat"_s, u"Feedback nou"_s);
        // The note and password are sent as empty text, not left out of the fields.
        campuri.set(u"nota_profesor"_s, QString());
        campuri.set(u"parola"_s, QString());
        awaitVoid(m_api->editTriimitere(3, campuri));
        const std::optional<Trimitere> t = lansareDemo(await(m_api->getTrimiteri()), 3);
        QVERIFY(t);
        QCOMPARE(t->titlu_afisat, u"Feedback nou"_s);
        QCOMPARE(t->expira_la, u"2099-12-31 23:59:00"_s);

        QCOMPARE(refuzLansareDemo(m_altul->deleteTriimitere(3)), u"Nu aveți acces la această înregistrare."_s);
        QCOMPARE(refuzLansareDemo(m_altul->prelungesteTriimitere(3, u"2099-01-01 00:00:00"_s)),
                 u"Nu aveți acces la această înregistrare."_s);
        // Sent by the launch's own teacher, so the ownership check passes and the date itself is
        // what gets refused.
        QCOMPARE(refuzLansareDemo(m_api->prelungesteTriimitere(3, u"mâine"_s)), u"Dată de expirare invalidă."_s);

        awaitVoid(m_api->deleteTriimitere(1));
        QVERIFY(!lansareDemo(await(m_api->getTrimiteri()), 1));
        // Deleting again is an error and not a silent success, and its message differs from the
        // one for another teacher's launch.
        QCOMPARE(refuzLansareDemo(m_api->deleteTriimitere(1)), u"Lansare inexistentă."_s);
    }
};

QTEST_MAIN(TstChestionareLansareDemo)
#include "tst_chestionare_lansare_demo.moc"
