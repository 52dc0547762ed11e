// The stand-in's volume mode: the demo unit's lists grow by the number asked, with valid
// and distinct CNPs, and the client reads them as it reads the demo's own.

#include "core/api_service.h"
#include "core/cadre/cadre_api_provider.h"
#include "foundation/cnp_validator.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/contracte/contracte_service.h"
#include "core/documente_word/templates_service.h"
#include "core/registru/registru_sesiune.h"
#include "core/sesiune/auth_provider.h"
#include "demo_server/handlers/scoala_comuna.h"
#include "demo_server/volum/volum.h"
#include "models/registru_modele.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

// Seeds the demo server's store with synthetic records and checks the result twice: in the stored
// documents and through the client's own services over HTTP. Most cases count a list, seed, and
// count again, so they rest on the difference and not on the demo's own totals. One fixture serves
// the whole class, so what a case seeds stays for the later ones, except where a case replaces the
// store or makes a local one. Client calls need a login first, and the library and the canteen
// each need a session of their own module. Synthetic records are told from the demo's by their
// high ids.
class TstVolum : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

private Q_SLOTS:
    // Sends the standard paths to Qt's test locations, so the run does not touch the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The validator returns a message for a bad CNP and nothing for a good one, so an empty
    // optional is the pass. The set drops repeats: it reaches 20000 only if no two indices give
    // the same CNP.
    void syntheticCnpsAreValidAndDistinct()
    {
        QSet<QString> vazute;
        for (int i = 0; i < 20000; ++i) {
            const QString cnp = demo::cnpSintetic(i);
            const std::optional<QString> m = CnpValidator::valideaza(cnp);
            QVERIFY2(!m, qPrintable(cnp + u": "_s + m.value_or(QString())));
            vazute.insert(cnp);
        }
        QCOMPARE(vazute.size(), 20000);
    }

    void listsGrowByTheNumberAsked()
    {
        demo::DemoStore &store = m_demo.server.store();
        // Reads the document anew on each call. JSON values are copies, so an object fetched
        // before the seeding would still show the old sizes.
        const auto unitate = [&store] {
            return store.document(u"biblioteca"_s).value(u"unitati"_s).toObject().value(u"101"_s).toObject();
        };
        const qsizetype titluri = unitate().value(u"titluri"_s).toArray().size();
        const qsizetype imprumuturi = unitate().value(u"imprumuturi"_s).toArray().size();
        const qsizetype rezervari = unitate().value(u"rezervari"_s).toArray().size();
        const qsizetype facturi = store.list(u"cantina"_s, u"facturi"_s).size();
        // Unit 102 is the control: its titles must number the same after the seeding as before it.
        const qsizetype alteUnitati = store.document(u"biblioteca"_s).value(u"unitati"_s).toObject().value(u"102"_s)
                                          .toObject().value(u"titluri"_s).toArray().size();
        demo::seedVolum(store, 0);
        // Zero is a valid number to ask for and adds no title, so the next call still starts from
        // the counts taken above.
        QCOMPARE(unitate().value(u"titluri"_s).toArray().size(), titluri);
        demo::seedVolum(store, 300);
        QCOMPARE(unitate().value(u"titluri"_s).toArray().size(), titluri + 300);
        QCOMPARE(store.list(u"cantina"_s, u"facturi"_s).size(), facturi + 300);
        // A loan for every synthetic copy; a reservation for every tenth.
        QCOMPARE(unitate().value(u"imprumuturi"_s).toArray().size(), imprumuturi + 300);
        // One in ten of the 300 copies: 30 reservations.
        QCOMPARE(unitate().value(u"rezervari"_s).toArray().size(), rezervari + 30);
        // Titles whose loan is still active, taken from the store. They are the expected answer
        // for the availability the client reads further down.
        QSet<int> titluriScoase;
        for (const QJsonValue &v : unitate().value(u"imprumuturi"_s).toArray())
            if (v.toObject().value(u"stare"_s).toString() == u"activ")
                titluriScoase.insert(v.toObject().value(u"id_titlu"_s).toInt());
        // Without an active loan the availability check below would only ever expect 1.
        QVERIFY(!titluriScoase.isEmpty());
        QCOMPARE(store.document(u"biblioteca"_s).value(u"unitati"_s).toObject().value(u"102"_s).toObject()
                     .value(u"titluri"_s).toArray().size(),
                 alteUnitati);
        // Counts the invoices that belong to the volume's unit. The bound is a minimum because the
        // list can also hold invoices of the demo's own for that unit.
        qsizetype aleUnitatii = 0;
        for (const QJsonValue &f : store.list(u"cantina"_s, u"facturi"_s))
            aleUnitatii += f.toObject().value(u"id_unitate"_s).toInt() == demo::kUnitateVolum ? 1 : 0;
        QVERIFY(aleUnitatii >= 300);

        // The client reads the grown lists through its ordinary operations.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
        const QList<QJsonObject> lista = await(ApiService::instance().biblioTitluri(QString()));
        QCOMPARE(lista.size(), titluri + 300);
        // Each synthetic title has one copy, out while its loan is.
        int titluriSintetice = 0;
        for (const QJsonObject &t : lista) {
            const int id = t.value(u"id_titlu"_s).toInt();
            // Ids from 100000 up are the volume's; the demo's own titles may have other numbers of
            // copies and are left out.
            if (id < 100000)
                continue;
            ++titluriSintetice;
            // With one copy per title, an active loan leaves 0 available. A returned loan is not
            // in the set, so its title shows 1.
            QCOMPARE(t.value(u"nr_disponibile"_s).toInt(), titluriScoase.contains(id) ? 0 : 1);
        }
        // Guards the loop above: had no id reached 100000, its comparisons would all have been
        // skipped.
        QCOMPARE(titluriSintetice, 300);
        // Searches by a name in small letters with a Romanian diacritic, so the reader search has
        // to find synthetic names as a user would type them.
        const QList<QJsonObject> cititori = await(ApiService::instance().biblioClienti(u"ștefan"_s));
        QVERIFY(!cititori.isEmpty());
        for (const QJsonObject &c : cititori)
            QVERIFY(CnpValidator::esteValid(c.value(u"cnp"_s).toString()));
        // Some loans are late against today, some returned; every reservation names its reader.
        const std::optional<int> oricine;
        QVERIFY(!await(ApiService::instance().biblioImprumuturi(u"intarziat"_s, oricine, QString())).isEmpty());
        QVERIFY(!await(ApiService::instance().biblioImprumuturi(u"returnat"_s, oricine, QString())).isEmpty());
        const QList<QJsonObject> toateRez = await(ApiService::instance().biblioRezervari(u"toate"_s));
        QCOMPARE(toateRez.size(), rezervari + 30);
        for (const QJsonObject &r : toateRez)
            QVERIFY(!r.value(u"nume_client"_s).toString().isEmpty());

        // The products, each with its mark: only the meal that the invoices sell is invoiced.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::cantina)));
        // Adds up the invoiced marks of the synthetic products. The sum must stay 0, while product
        // 1, the one the invoices sell, must carry the mark 1.
        int facturate = 0;
        int sintetice = 0;
        for (const QJsonValue &v : await(ApiService::instance().cantinaProduse(QString()))) {
            const QJsonObject p = v.toObject();
            const int id = p.value(u"id_produs"_s).toInt();
            sintetice += id >= 100000 ? 1 : 0;
            if (id >= 100000)
                facturate += p.value(u"facturat"_s).toInt();
            if (id == 1)
                QCOMPARE(p.value(u"facturat"_s).toInt(), 1);
        }
        QCOMPARE(sintetice, 300);
        QCOMPARE(facturate, 0);
    }

    // The attendance book: 120 teachers whatever the number, the staff and fills grown by it,
    // each fill naming a teacher of the book, and the staff read by the client for its year.
    void attendanceBookGrows()
    {
        demo::DemoStore &store = m_demo.server.store();
        // Earlier cases may already have grown these lists, so the sizes are taken here, just
        // before the seeding.
        const qsizetype personal = store.list(u"condica"_s, u"personal"_s).size();
        const qsizetype motivari = store.list(u"condica"_s, u"motivari"_s).size();
        demo::volumCondica(store, 600);
        const QJsonArray cadre = store.list(u"condica"_s, u"cadre"_s);
        // An absolute count, not a rise: 600 asked still gives 120 teachers in the whole list,
        // with the 120 distinct CNPs checked below.
        QCOMPARE(cadre.size(), 120);
        QSet<QString> cnpCadre;
        for (const QJsonValue &c : cadre)
            cnpCadre.insert(c.toObject().value(u"cnp"_s).toString());
        QCOMPARE(cnpCadre.size(), 120);
        const QJsonArray fills = store.list(u"condica"_s, u"motivari"_s);
        QCOMPARE(fills.size(), motivari + 600);
        // New fills are appended, so those from the old size onwards are the ones just added. With
        // 10 fills before, indices 10 to 609 would be checked.
        for (qsizetype i = motivari; i < fills.size(); ++i)
            QVERIFY(cnpCadre.contains(fills.at(i).toObject().value(u"cnp_cadru"_s).toString()));
        QCOMPARE(store.list(u"condica"_s, u"personal"_s).size(), personal + 600);

        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        const QJsonObject lista = await(ApiService::instance().condicaSecPersonalLista(5));
        const QJsonArray citite = lista.value(u"personal"_s).toArray();
        // A minimum, because the reply also holds staff who were there before this seeding.
        QVERIFY(citite.size() >= 600);
        QSet<QString> cnpPersonal;
        for (const QJsonValue &p : citite) {
            const QString cnp = p.toObject().value(u"cnp"_s).toString();
            QVERIFY2(CnpValidator::esteValid(cnp), qPrintable(cnp));
            // Staff and teachers are separate people: no CNP may be in both lists.
            QVERIFY(!cnpCadre.contains(cnp));
            cnpPersonal.insert(cnp);
        }
        // Compared with the number read and not with 600, so a CNP repeated anywhere in the reply
        // is caught.
        QCOMPARE(cnpPersonal.size(), citite.size());
    }

    // The school grows to 1,500 pupils in 60 classes and 120 teachers and no further; below
    // that it holds the number asked, in classes of 25.
    void schoolScalesWithTheNumberAsked_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("elevi");
        QTest::addColumn<int>("clase");
        QTest::addColumn<int>("cadre");
        // 60 pupils fill two classes of 25 and leave 10 for a third. Teachers keep the full
        // school's proportion: 60 × 120 / 1500 = 4.8, so 5 are expected.
        QTest::newRow("small") << 60 << 60 << 3 << 5;
        QTest::newRow("full") << 1500 << 1500 << 60 << 120;
        QTest::newRow("beyond") << 5000 << 1500 << 60 << 120;
    }
    void schoolScalesWithTheNumberAsked()
    {
        QFETCH(int, n);
        QFETCH(int, elevi);
        QFETCH(int, clase);
        QFETCH(int, cadre);
        // Each row has a store of its own with only the demo's data, so the rows do not add up and
        // no server is involved.
        demo::DemoStore store;
        const auto numar = [&store](const QString &doc, const QString &cheie) {
            return static_cast<int>(store.list(doc, cheie).size());
        };
        const int eleviInainte = numar(u"cadre_catalog"_s, u"elevi"_s);
        const int claseInainte = numar(u"cadre_catalog"_s, u"clase"_s);
        const int cadreInainte = numar(u"cadre_clase"_s, u"cadre"_s);
        // Counts the unit's classes through the function that the server's handlers share. A class
        // added to the catalogue but not recognised as the unit's would raise the first count and
        // not this one.
        const auto claseUnitatii = [&store] { return static_cast<int>(demo::scoala::claseUnitatii(store).size()); };
        const int unitateInainte = claseUnitatii();
        demo::volumScoala(store, n);
        QCOMPARE(numar(u"cadre_catalog"_s, u"elevi"_s) - eleviInainte, elevi);
        QCOMPARE(numar(u"cadre_catalog"_s, u"clase"_s) - claseInainte, clase);
        QCOMPARE(numar(u"cadre_clase"_s, u"cadre"_s) - cadreInainte, cadre);
        QCOMPARE(claseUnitatii() - unitateInainte, clase);
        // Every pupil has grades and absences of its own.
        QVERIFY(numar(u"cadre_catalog"_s, u"note"_s) >= 4 * elevi);
        QVERIFY(numar(u"cadre_catalog"_s, u"absente"_s) >= 2 * elevi);
        // The tutor's absences are the school's: one list, one id each; the tutor keeps none,
        // nor a pupil's name or class of its own.
        QSet<int> iduri;
        // An id used twice is kept once, so the set would come out smaller than the list.
        for (const QJsonValue &a : store.list(u"cadre_catalog"_s, u"absente"_s))
            iduri.insert(a.toObject().value(u"id_absenta"_s).toInt());
        QCOMPARE(iduri.size(), numar(u"cadre_catalog"_s, u"absente"_s));
        // A second copy under the form tutor could drift from the school's list, so the key itself
        // must be missing and not merely hold an empty array.
        QVERIFY(!store.document(u"cadre_diriginte"_s).contains(u"absente"_s));
        for (const QJsonValue &e : store.list(u"cadre_diriginte"_s, u"elevi"_s))
            QVERIFY(!e.toObject().contains(u"nume"_s) && !e.toObject().contains(u"clasa_siiir"_s));
    }

    // The county's units get chairs of their own before the school's staff allocation is made:
    // the school still has a chair for each of its teachers, the county's beside them.
    void schoolKeepsItsChairsBesideTheCountys()
    {
        demo::DemoStore store;
        // The full seeding is used, not volumScoala alone, because the case is about the order in
        // which its parts give out chairs.
        demo::seedVolum(store, 1500);
        const QJsonArray catedre = store.list(u"incadrare"_s, u"catedre"_s);
        const auto aleScolii = std::count_if(catedre.cbegin(), catedre.cend(), [](const QJsonValue &c) {
            return c.toObject().value(u"id_unit_sc"_s).toInt() == demo::kUnitateVolum;
        });
        QCOMPARE(int(aleScolii), demo::kProfesoriVolum);
        // With the school holding exactly kProfesoriVolum chairs, more than twice that in all
        // means that the other units hold more than the school does.
        QVERIFY(catedre.size() > 2 * demo::kProfesoriVolum);
    }

    // The teacher, the form tutor and the pupil read the school through their own operations;
    // its pupils have valid, distinct CNPs and no name of a demo pupil.
    void schoolReadsAsTheDemosOwn()
    {
        demo::DemoStore &store = m_demo.server.store();
        // The reference is to the server's own store, so this assignment replaces the data behind
        // the running server. The names, CNPs and marks collected next are then the demo's alone.
        store = demo::DemoStore();   // the demo's own data, without the earlier case's volume
        QStringList numeDemo;
        QSet<QString> cnpDemo;
        for (const QJsonValue &v : store.list(u"cadre_catalog"_s, u"elevi"_s)) {
            numeDemo.append(v.toObject().value(u"nume"_s).toString() + u' ' + v.toObject().value(u"prenume"_s).toString());
            cnpDemo.insert(v.toObject().value(u"cnp"_s).toString());
        }
        // Counts the marks of pupil 1 before the seeding, as the base for the comparison at the
        // end.
        const int noteDemo = [&store] {
            int k = 0;
            for (const QJsonValue &v : store.list(u"cadre_catalog"_s, u"note"_s))
                k += v.toObject().value(u"id_elevi_siiir"_s).toInt() == 1 ? 1 : 0;
            return k;
        }();
        demo::seedVolum(store, 1500);

        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        CadreApiService &cadre = *cadreApiProvider();
        const QList<ClassRoom> clase = await(cadre.getClasses(false));
        QList<ClassRoom> aleScolii;
        // A class number above 60000 marks a class of the volume. A class without a number counts
        // as 0 and is left out with the demo's own.
        for (const ClassRoom &c : clase)
            if (c.numar_clasa.value_or(0) > 60000)
                aleScolii.append(c);
        QCOMPARE(aleScolii.size(), 60);
        QSet<QString> cnp;
        int total = 0;
        // Reads the first and last of the 60 classes, 50 pupils in all, since each pupil costs a
        // further request for the grades. The CNP set spans both classes, so a pupil repeated
        // between them shows up.
        for (const ClassRoom &c : {aleScolii.first(), aleScolii.last()}) {
            const QList<Student> elevi = await(cadre.getStudents(c));
            QCOMPARE(elevi.size(), 25);
            total += static_cast<int>(elevi.size());
            for (const Student &e : elevi) {
                QVERIFY2(CnpValidator::esteValid(e.cnp), qPrintable(e.cnp));
                QVERIFY(!cnpDemo.contains(e.cnp));
                cnp.insert(e.cnp);
                // Compares surname and given name together: a synthetic pupil may share one of
                // them with a demo pupil, but not both.
                QVERIFY2(!numeDemo.contains(e.nume + u' ' + e.prenume), qPrintable(e.nume + u' ' + e.prenume));
                QVERIFY(!await(cadre.getGrades(e.id_elevi_siiir)).isEmpty());
            }
        }
        QCOMPARE(cnp.size(), total);
        // The demo pupil's own marks grew too (the pupil's screens).
        int note = 0;
        for (const QJsonValue &v : store.list(u"cadre_catalog"_s, u"note"_s))
            note += v.toObject().value(u"id_elevi_siiir"_s).toInt() == 1 ? 1 : 0;
        // The seeding with 1500 is expected to add 150 marks to this one pupil, who existed before
        // it.
        QCOMPARE(note, noteDemo + 150);
    }

    // The shorter lists grow by the number asked, read through the client's own operations:
    // a count before and after, per list.
    void shorterListsGrowByTheNumberAsked()
    {
        constexpr int n = 40;
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        const UserSession &sesiune = *authProvider().state().session;
        // The contracts service has a login of its own, made from the main session's token and
        // county, and the first entries of the table depend on it.
        awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(sesiune.token, sesiune.judetCod));
        ApiService &api = ApiService::instance();
        const std::optional<QString> nimic;
        // Each entry pairs a name for the failure message with a function that asks the server for
        // the list's size now. The order matters: 0 to 5 are the secretariat's lists, 6 to 8 the
        // library's and 9 to 15 the canteen's, and numara changes session at those borders.
        const QList<std::pair<const char *, std::function<qsizetype()>>> liste = {
            {"categorii", [] { return await(contracte::ContracteService::getCategorii()).items.size(); }},
            {"servicii", [] { return await(contracte::ContracteService::getServicii()).items.size(); }},
            {"module", [] { return await(contracte::ContracteService::getModule()).items.size(); }},
            {"biblioteca mea", [] { return await(contracte::TemplateUriService::list()).size(); }},
            {"biblioteca globala", [nimic] { return await(contracte::TemplatesService::list(nimic)).size(); }},
            {"documentele mele",
             [nimic] { return await(contracte::DocumenteService::list(nimic, nimic, nimic, nimic)).size(); }},
            {"seturi", [&api] { return await(api.biblioSeturi()).size(); }},
            {"gestiuni", [&api] { return await(api.biblioGestiuni()).size(); }},
            {"locatii", [&api] { return await(api.biblioLocatii()).size(); }},
            {"incasari", [&api] { return await(api.cantinaIncasari(QString())).size(); }},
            {"furnizori", [&api] { return await(api.cantinaFurnizori(QString())).size(); }},
            {"ingrediente", [&api] { return await(api.cantinaIngrediente()).size(); }},
            {"intrari", [&api] { return await(api.cantinaIntrari()).size(); }},
            {"retete", [&api] { return await(api.cantinaRetete()).size(); }},
            {"componente", [&api] { return await(api.cantinaComponente()).size(); }},
            {"meniuri", [&api] { return await(api.cantinaMeniuri()).size(); }},
        };
        // A size of -1 means not counted.
        QList<qsizetype> inainte(liste.size(), -1);
        // The library's and the canteen's operations go to their own module's session.
        const auto intra = [](Veridan3Mod mod) {
            return await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3, mod));
        };
        // A QVERIFY that fails in here leaves only this lambda: the test is marked as failed, but
        // the caller goes on with the entries not yet filled.
        const auto numara = [&](QList<qsizetype> &into) {
            for (qsizetype i = 0; i < liste.size(); ++i) {
                // Index 6 is the first library list and index 9 the first canteen list. An entry
                // added or moved in the table has to move these two numbers as well.
                if (i == 6)
                    QVERIFY(intra(Veridan3Mod::biblioteca));
                if (i == 9)
                    QVERIFY(intra(Veridan3Mod::cantina));
                into[i] = liste.at(i).second();
            }
        };
        numara(inainte);
        // The payments have no entry in the table, so they are counted in the store.
        const QJsonArray plati = m_demo.server.store().list(u"cantina"_s, u"plati"_s);
        demo::volumListe(m_demo.server.store(), n);
        // Starts as a copy of the old sizes: a list that the second count does not reach shows no
        // growth and fails below.
        QList<qsizetype> dupa = inainte;
        // The first count ended in the canteen's session, while the table starts again with the
        // secretariat's lists. The contracts login is renewed too, with the new session's token.
        QVERIFY(intra(Veridan3Mod::secretar));
        awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(
            authProvider().state().session->token, authProvider().state().session->judetCod));
        numara(dupa);
        for (qsizetype i = 0; i < liste.size(); ++i)
            QVERIFY2(dupa.at(i) == inainte.at(i) + n,
                     qPrintable(u"%1: %2 -> %3"_s.arg(QString::fromUtf8(liste.at(i).first)).arg(inainte.at(i)).arg(dupa.at(i))));
        QCOMPARE(m_demo.server.store().list(u"cantina"_s, u"plati"_s).size(), plati.size() + n);
    }

    // The secretariat's lists: contracts, letters and minutes of the demo unit's subscriber,
    // the registry's year, the own pupil base, transcripts and register, read by the client.
    void secretariatListsGrowByTheNumberAsked()
    {
        constexpr int n = 200;
        demo::DemoStore &store = m_demo.server.store();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        const UserSession &sesiune = *authProvider().state().session;
        awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(sesiune.token, sesiune.judetCod));
        // The registry has a session of its own, separate from the login above, with its own
        // account.
        RegistruSesiune registru(m_demo.baseUrl());
        awaitVoid(registru.login(u"registru@scoala1-demo.ro"_s, u"demo1234"_s));
        // The login must leave a year chosen: its id is read on the next line and every count
        // below is limited to it.
        QVERIFY(registru.anAles());
        const int idAnul = registru.anAles()->idAnul;
        // Asks for the first page but uses the total that comes with it, since the entries on one
        // page need not be all of the year's.
        const auto totalRegistru = [&registru, idAnul] {
            const std::function<QCoro::Task<PaginaDocumente>(RegistruApi &)> operatie = [idAnul](RegistruApi &api) {
                return api.documente(QString(), idAnul, 1, u"toate"_s);
            };
            return await(registru.apel<PaginaDocumente>(operatie)).total;
        };
        // The total can arrive as text or as a number. toInt on a text value would give 0, so text
        // is converted by way of QString.
        const auto totalBaza = [] {
            const QJsonValue t = await(ApiService::instance().fmBazaLista(1)).value(u"total"_s);
            return t.isString() ? t.toString().toInt() : t.toInt();
        };
        // All the counts are taken before the seeding: four through the client, and three straight
        // from the store.
        const qsizetype contracteInainte = await(contracte::ContracteService::getContracte()).items.size();
        const int registruInainte = totalRegistru();
        const int bazaInainte = totalBaza();
        const qsizetype registreInainte = await(ApiService::instance().registruGimnazialLista()).size();
        const qsizetype foi = store.list(u"foi_matricole"_s, u"documente"_s).size();
        const qsizetype adrese = store.list(u"adrese_pv"_s, u"adrese"_s).size();
        const qsizetype procese = store.list(u"adrese_pv"_s, u"procese_verbale"_s).size();

        demo::seedVolumSecretariat(store, n);
        const contracte::Lista<Contract> lista = await(contracte::ContracteService::getContracte());
        QCOMPARE(lista.items.size(), contracteInainte + n);
        // The seeded contracts come with their client's name, as the demo's own do.
        for (const Contract &c : lista.items)
            QVERIFY2(!c.clientDenumire.value_or(QString()).isEmpty(), qPrintable(c.numarContract));
        QCOMPARE(totalRegistru(), registruInainte + n);
        QCOMPARE(totalBaza(), bazaInainte + n);
        QCOMPARE(await(ApiService::instance().registruGimnazialLista()).size(), registreInainte + n);
        QCOMPARE(store.list(u"foi_matricole"_s, u"documente"_s).size(), foi + n);
        QCOMPARE(store.list(u"adrese_pv"_s, u"adrese"_s).size(), adrese + n);
        QCOMPARE(store.list(u"adrese_pv"_s, u"procese_verbale"_s).size(), procese + n);
        // Added, never replaced: every pupil of the base is one record with a CNP of its own.
        QSet<qint64> cnpuri;
        // Holds the ids of the whole base, the demo's own included, so a synthetic record that
        // took over a demo id would leave the set short.
        QSet<int> iduri;
        qsizetype sintetici = 0;
        const QJsonArray baza = store.list(u"foi_matricole"_s, u"baza_proprie"_s);
        for (const QJsonValue &v : baza) {
            const QJsonObject e = v.toObject();
            iduri.insert(e.value(u"id_baza"_s).toInt());
            if (e.value(u"id_baza"_s).toInt() < 100000)
                continue;   // the demo's own
            // The CNP is stored as a number. Its 13 digits do not fit an int, but a double holds
            // whole numbers exactly up to 2^53, about 9 × 10^15. A CNP never starts with 0, so
            // turning it back into text loses no digit.
            const auto cnp = static_cast<qint64>(e.value(u"cnp"_s).toDouble());
            QVERIFY(CnpValidator::esteValid(QString::number(cnp)));
            cnpuri.insert(cnp);
            ++sintetici;
        }
        QCOMPARE(iduri.size(), baza.size());
        // Compared with the number of synthetic records found and not with 200, as an earlier
        // seeding may have left some in the base.
        QCOMPARE(cnpuri.size(), sintetici);
    }

    // The volume's entries follow the demo's own ids past the first ids the registry gives its
    // new entries: an entry added or reserved afterwards still gets an id of its own, and
    // opening it by that id opens it.
    void registryEntriesAfterTheVolumeGetIdsOfTheirOwn()
    {
        demo::DemoStore &store = m_demo.server.store();
        RegistruSesiune registru(m_demo.baseUrl());
        awaitVoid(registru.login(u"registru@scoala1-demo.ro"_s, u"demo1234"_s));
        QVERIFY(registru.anAles());
        const int idAnul = registru.anAles()->idAnul;
        // The number has to be high enough for the volume's ids to run past the first id of a new
        // entry; with only a few records the two ranges would not meet and the case would prove
        // nothing.
        demo::seedVolumSecretariat(store, 2500);

        const QJsonObject intrare{{u"emitent"_s, u"Primăria Demo"_s}, {u"continut_pe_scurt"_s, u"Adresă nouă"_s},
                                  {u"compartmentul"_s, 1}, {u"modul_de_rezolvare"_s, 1}, {u"destinatar"_s, 1},
                                  {u"id_anul"_s, idAnul}};
        const std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> adauga = [intrare](RegistruApi &api) {
            return api.adauga(intrare);
        };
        const DocumentRegistru nou = await(registru.apel<DocumentRegistru>(adauga));
        const std::function<QCoro::Task<QList<int>>(RegistruApi &)> rezerva = [idAnul](RegistruApi &api) {
            return api.rezerva(idAnul, 3);
        };
        // The reservation gives ids after the new entry has taken its own, so the check below
        // covers both ways of making an entry.
        QCOMPARE(await(registru.apel<QList<int>>(rezerva)).size(), 3);

        QSet<int> iduri;
        const QJsonArray toate = store.list(u"registru_documente"_s, u"documente"_s);
        for (const QJsonValue &v : toate)
            iduri.insert(v.toObject().value(u"id_document"_s).toInt());
        // Covers the demo's, the volume's, the added and the reserved entries together: one shared
        // id makes the set smaller than the list.
        QCOMPARE(iduri.size(), toate.size());
        // Copied out so that the lambda holds a plain number and not the whole document.
        const int idNou = nou.idDocument;
        const std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> deschide = [idNou](RegistruApi &api) {
            return api.document(idNou);
        };
        const DocumentRegistru deschis = await(registru.apel<DocumentRegistru>(deschide));
        // The number and the sender identify the entry. If its id were also held by one of the
        // volume's, opening it could bring back that one, with other values here.
        QCOMPARE(deschis.numarul, nou.numarul);
        QCOMPARE(deschis.emitent, nou.emitent);
    }
};

QTEST_MAIN(TstVolum)
#include "tst_volum.moc"
