// The demo school is one school: its name, its director and its secretary read the same in
// every module that serves them (titles and capitals aside, as each document writes them).

#include "core/api/api_cantina.h"
#include "core/api/api_catalog_ordine.h"
#include "core/api/api_condica.h"
#include "core/api/api_conturi.h"
#include "core/api/api_gen_orar.h"
#include "core/contracte/contracte_admin_service.h"
#include "support/demo_fixture.h"

#include <QJsonObject>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One client that joins the calls of five modules. ApiCore can be initialised here only because it
// is a virtual base, so the modules share a single instance of it, and one setAuth() signs in all
// of them.
class ApiScoala final : public ApiConturi, public ApiCantina, public ApiCondica, public ApiCatalogOrdine, public ApiGenOrar
{
public:
    explicit ApiScoala(QString base) : ApiCore(std::move(base)) {}
};

enum class Rol { Unitate, Director, Secretar };

// What a row's reader gets when it runs. The token is carried beside the client because the
// contracts service takes it as an argument; the reference means the client must outlive the
// reading.
struct Citire
{
    ApiScoala &api;
    QString token;
};

using CitesteNume = std::function<QString(Citire &)>;

// "Prof. Marinescu Ioan", "MARINESCU IOAN" and "Marinescu Ioan" are one name.
QString faraTitlu(QString nume)
{
    nume = nume.trimmed();
    // The 5 is the length of "prof.". The second trim removes the space behind the title, so
    // "Prof. Marinescu Ioan" ends as "marinescu ioan", the same as "MARINESCU IOAN".
    if (nume.startsWith(u"prof."_s, Qt::CaseInsensitive))
        nume = nume.mid(5).trimmed();
    return nume.toCaseFolded();
}

// A missing key or a value that is not text gives an empty string, which the test then reports as
// a name not served.
QString valoare(const QJsonObject &o, const QString &cheie)
{
    return o.value(cheie).toString();
}

} // namespace

Q_DECLARE_METATYPE(Rol)
Q_DECLARE_METATYPE(CitesteNume)

class TstScoalaIdentitate : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<ApiScoala> m_api;
    // The account data from the sign-in reply, kept because two rows read their names from it and
    // the others need its token.
    QJsonObject m_cont;

private Q_SLOTS:
    // Runs once, before any row. The sign-in must come first, as its token authorises the client
    // for the calls that follow.
    void initTestCase()
    {
        m_api = std::make_unique<ApiScoala>(m_demo.baseUrl());
        const QJsonObject r = await(m_api->loginVeridan3(u"secretar"_s, u"demo1234"_s, u"dd"_s, u"secretar"_s));
        m_cont = r.value(u"data"_s).toObject();
        m_api->setAuth(m_cont.value(u"token"_s).toString(), u"dd"_s, UserType::veridan3);
    }

    void oneNamePerRole_data()
    {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<CitesteNume>("citeste");

        // Makes a reader for one key. The key is captured by value because the reader runs later,
        // in oneNamePerRole(), when this function has long returned.
        const auto documente = [](const QString &cheie) {
            return CitesteNume([cheie](Citire &c) {
                const QMap<QString, QString> v = await(
                    contracte::ContracteAdminService::_instance().fetchDateUnitatePentruDocumente(c.token, u"dd"_s));
                return v.value(cheie);
            });
        };
        const auto antetCatalog = [](const QString &cheie) {
            return CitesteNume([cheie](Citire &c) {
                return valoare(await(c.api.catOrdineGet(301)).value(u"header"_s).toObject(), cheie);
            });
        };
        const auto antetCantina = [](const QString &cheie) {
            return CitesteNume([cheie](Citire &c) { return valoare(await(c.api.cantinaAntet()), cheie); });
        };

        // Makes no request: it reads the reply stored by initTestCase(), so it ignores its
        // argument and captures the test object instead.
        QTest::newRow("sign-in: the account's unit") << Rol::Unitate << CitesteNume([this](Citire &) {
            return valoare(m_cont.value(u"user"_s).toObject(), u"unitate_nume"_s);
        });
        QTest::newRow("sign-in: the secretary's account") << Rol::Secretar << CitesteNume([this](Citire &) {
            return valoare(m_cont.value(u"user"_s).toObject(), u"nume_prenume"_s);
        });
        QTest::newRow("canteen header: unit") << Rol::Unitate << antetCantina(u"denumire"_s);
        QTest::newRow("canteen header: director") << Rol::Director << antetCantina(u"director"_s);
        QTest::newRow("canteen settings: the invoices' supplier") << Rol::Unitate << CitesteNume([](Citire &c) {
            return valoare(await(c.api.cantinaSetari()), u"furnizor_denumire"_s);
        });
        QTest::newRow("attendance book: unit") << Rol::Unitate << CitesteNume([](Citire &c) {
            return valoare(await(c.api.condicaLocatiiWhoami()), u"denumire_unit"_s);
        });
        QTest::newRow("attendance book print: director") << Rol::Director << CitesteNume([](Citire &c) {
            return valoare(await(c.api.condicaSecPrintOptiuni(5)), u"director"_s);
        });
        QTest::newRow("contract documents: unit") << Rol::Unitate << documente(u"nume_scoala"_s);
        QTest::newRow("contract documents: legal person") << Rol::Unitate << documente(u"UNITATEA_PJ"_s);
        QTest::newRow("contract documents: director") << Rol::Director << documente(u"DIRECTOR"_s);
        QTest::newRow("contract documents: director's name") << Rol::Director << documente(u"director_nume"_s);
        QTest::newRow("contract documents: secretary") << Rol::Secretar << documente(u"SECRETAR_SEF"_s);
        QTest::newRow("catalogue header: unit") << Rol::Unitate << antetCatalog(u"unitatea_de_invatamant"_s);
        QTest::newRow("catalogue header: director") << Rol::Director << antetCatalog(u"director"_s);
        QTest::newRow("catalogue header: secretary") << Rol::Secretar << antetCatalog(u"secretar"_s);
        QTest::newRow("timetable class header: director") << Rol::Director << CitesteNume([](Citire &c) {
            return valoare(await(c.api.genOrarHeaderGet(7, 501)).value(u"header"_s).toObject(), u"director"_s);
        });
    }

    void oneNamePerRole()
    {
        QFETCH(Rol, rol);
        QFETCH(CitesteNume, citeste);

        // The expected names in full. Both sides go through faraTitlu() before they are compared,
        // so a module may write the director with or without the title, or in capitals.
        const QHash<Rol, QString> scoala{{Rol::Unitate, u"Școala Gimnazială Nr. 1 Demo"_s},
                                        {Rol::Director, u"Prof. Marinescu Ioan"_s},
                                        {Rol::Secretar, u"Popescu Maria"_s}};
        Citire c{*m_api, m_cont.value(u"token"_s).toString()};
        const QString citit = citeste(c);
        // Checked first so that a renamed or missing key fails as "not served" and not as a wrong
        // name.
        QVERIFY2(!citit.isEmpty(), "the name is served");
        QCOMPARE(faraTitlu(citit), faraTitlu(scoala.value(rol)));
    }

    // Another unit of the county keeps its own director: the school's identity is its own.
    void anotherUnitKeepsItsOwnHeader()
    {
        // A client of its own, so that signing in to another unit leaves the shared client's
        // session as the other tests expect it.
        ApiScoala alta(m_demo.baseUrl());
        alta.setAuth(test_fixture::sesiuneUnitate(m_demo.server, 401, u"bc"_s), u"bc"_s, UserType::veridan3);
        const QJsonObject antet = await(alta.cantinaAntet());
        QCOMPARE(antet.value(u"denumire"_s).toString(), u"Liceul Demo Bacău"_s);
        // This unit has no director to show, and the field must stay empty instead of borrowing
        // the first school's.
        QCOMPARE(antet.value(u"director"_s).toString(), QString());
    }
};

QTEST_MAIN(TstScoalaIdentitate)
#include "tst_scoala_identitate.moc"
