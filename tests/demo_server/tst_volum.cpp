// The stand-in's volume mode: the demo unit's lists grow by the number asked, with valid
// and distinct CNPs, and the client reads them as it reads the demo's own.

#include "core/api_service.h"
#include "core/cnp_validator.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/contracte/contracte_service.h"
#include "core/providers/auth_provider.h"
#include "core/providers/registru_sesiune.h"
#include "models/registru_modele.h"
#include "demo_server/volum/volum.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

class TstVolum : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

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
        const auto unitate = [&store] {
            return store.document(u"biblioteca"_s).value(u"unitati"_s).toObject().value(u"101"_s).toObject();
        };
        const qsizetype titluri = unitate().value(u"titluri"_s).toArray().size();
        const qsizetype facturi = store.list(u"cantina"_s, u"facturi"_s).size();
        const qsizetype alteUnitati = store.document(u"biblioteca"_s).value(u"unitati"_s).toObject().value(u"102"_s)
                                          .toObject().value(u"titluri"_s).toArray().size();
        demo::seedVolum(store, 0);
        QCOMPARE(unitate().value(u"titluri"_s).toArray().size(), titluri);
        demo::seedVolum(store, 300);
        QCOMPARE(unitate().value(u"titluri"_s).toArray().size(), titluri + 300);
        QCOMPARE(store.list(u"cantina"_s, u"facturi"_s).size(), facturi + 300);
        QCOMPARE(store.document(u"biblioteca"_s).value(u"unitati"_s).toObject().value(u"102"_s).toObject()
                     .value(u"titluri"_s).toArray().size(),
                 alteUnitati);
        qsizetype aleUnitatii = 0;
        for (const QJsonValue &f : store.list(u"cantina"_s, u"facturi"_s))
            aleUnitatii += f.toObject().value(u"id_unitate"_s).toInt() == demo::kUnitateVolum ? 1 : 0;
        QVERIFY(aleUnitatii >= 300);

        // The client reads the grown lists through its ordinary operations.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
        const QList<QJsonObject> lista = await(ApiService::instance().biblioTitluri(QString()));
        QCOMPARE(lista.size(), titluri + 300);
        const QList<QJsonObject> cititori = await(ApiService::instance().biblioClienti(u"ștefan"_s));
        QVERIFY(!cititori.isEmpty());
        for (const QJsonObject &c : cititori)
            QVERIFY(CnpValidator::esteValid(c.value(u"cnp"_s).toString()));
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
        RegistruSesiune registru(m_demo.baseUrl());
        awaitVoid(registru.login(u"registru@scoala1-demo.ro"_s, u"demo1234"_s));
        QVERIFY(registru.anAles());
        const int idAnul = registru.anAles()->idAnul;
        const auto totalRegistru = [&registru, idAnul] {
            const std::function<QCoro::Task<PaginaDocumente>(RegistruApi &)> operatie = [idAnul](RegistruApi &api) {
                return api.documente(QString(), idAnul, 1, u"toate"_s);
            };
            return await(registru.apel<PaginaDocumente>(operatie)).total;
        };
        const auto totalBaza = [] {
            const QJsonValue t = await(ApiService::instance().fmBazaLista(1)).value(u"total"_s);
            return t.isString() ? t.toString().toInt() : t.toInt();
        };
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
        QSet<int> iduri;
        qsizetype sintetici = 0;
        const QJsonArray baza = store.list(u"foi_matricole"_s, u"baza_proprie"_s);
        for (const QJsonValue &v : baza) {
            const QJsonObject e = v.toObject();
            iduri.insert(e.value(u"id_baza"_s).toInt());
            if (e.value(u"id_baza"_s).toInt() < 100000)
                continue;   // the demo's own
            const auto cnp = static_cast<qint64>(e.value(u"cnp"_s).toDouble());
            QVERIFY(CnpValidator::esteValid(QString::number(cnp)));
            cnpuri.insert(cnp);
            ++sintetici;
        }
        QCOMPARE(iduri.size(), baza.size());
        QCOMPARE(cnpuri.size(), sintetici);
    }
};

QTEST_MAIN(TstVolum)
#include "tst_volum.moc"
