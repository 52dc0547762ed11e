// The canteen stand-in's menus keep what a server must: a component's current price is its
// latest by date, a menu's total follows those prices in bani, a save replaces the links and
// keeps a stored act unless a new PDF comes, a deletion takes the links only, and every
// record stays inside its unit.

#include "cantina_stand_in_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the menu, component and price actions of the server held by m_fixture and checks the JSON
// it answers. Requests go through cereMeniu; dataMeniu unpacks an accepted reply, refuzMeniu a
// refused one, while componenta and rezumat look a record up in a freshly fetched list. The tests
// share m_fixture and m_token, and init renews both the store and the token before each test, so
// the demo data's ids and prices can be relied on. What an accepted save did is judged by reading
// back through another action.
class TstCantinaMeniuStandIn : public QObject
{
    Q_OBJECT
    DemoFixture m_fixture;
    QString m_token;

    // An empty token means the default account in m_token, so a request without a token can't be
    // sent through this helper.
    net::HttpReply cereMeniu(const QString &action, const QJsonObject &body = {}, QString token = {})
    {
        return cantina_stand_in::cere(m_fixture, token.isEmpty() ? m_token : token, action, body);
    }
    // A refusal is only logged and gives an empty object. The test goes on, so the caller must
    // compare something afterwards for the failure to show.
    QJsonObject dataMeniu(const QString &action, const QJsonObject &body = {})
    {
        const QJsonObject o = cereMeniu(action, body).object();
        if (!o.value(u"success"_s).toBool())
            qWarning() << action << o.value(u"message"_s).toString();
        return o.value(u"data"_s).toObject();
    }
    // Gives 0 and an empty message when the action was accepted; the store has then really been
    // changed. A reply without a success key counts as a refusal.
    std::pair<int, QString> refuzMeniu(const QString &action, const QJsonObject &body)
    {
        const net::HttpReply r = cereMeniu(action, body);
        if (r.object().value(u"success"_s).toBool())
            return {0, QString()};
        return {r.status, r.object().value(u"message"_s).toString()};
    }
    // Fetches the list anew on each call, so it shows the state after the last save. An id that
    // isn't listed gives an empty object, which the tests read as "hidden from this unit".
    QJsonObject componenta(int id)
    {
        for (const QJsonValue &v : dataMeniu(u"cantina_componente"_s).value(u"componente"_s).toArray())
            if (v.toObject().value(u"id_componenta"_s).toInt() == id)
                return v.toObject();
        return {};
    }
    QJsonObject rezumat(int idMeniu)
    {
        for (const QJsonValue &v : dataMeniu(u"cantina_meniuri"_s).value(u"meniuri"_s).toArray())
            if (v.toObject().value(u"id_meniu"_s).toInt() == idMeniu)
                return v.toObject();
        return {};
    }
    // Has no id_meniu, so saving it adds a menu; with one inserted, the save overwrites that menu.
    // The day is one after menu 1's, and menusOfAPeriodNewestDayFirst needs it to be the newest.
    static QJsonObject meniuNou(const QJsonArray &componente)
    {
        return {{u"data"_s, u"2026-12-16"_s}, {u"titlu"_s, u"Test"_s}, {u"observatii"_s, u""_s}, {u"ca_nr"_s, u""_s},
                {u"ca_data"_s, u""_s},        {u"componente"_s, componente}};
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Qt Test runs this before each test function and each data row, so nothing saved or deleted
    // by one test reaches the next.
    void init()
    {
        m_fixture.server.store() = demo::DemoStore();
        m_token = cantina_stand_in::token(m_fixture, u"veridan3"_s, 101);
    }

    void onlyASchoolUnitReachesItsOwnMenus()
    {
        const QStringList actiuni{u"cantina_componente"_s,         u"cantina_componenta_save"_s,
                                  u"cantina_componenta_preturi"_s, u"cantina_componenta_pret_save"_s,
                                  u"cantina_componenta_pret_sterge"_s, u"cantina_meniuri"_s,
                                  u"cantina_meniu_get"_s,          u"cantina_meniu_save"_s,
                                  u"cantina_meniu_sterge"_s,       u"cantina_meniu_act"_s,
                                  u"cantina_antet"_s};
        // The first account has the right type but no unit (0), the second has the unit but the
        // wrong type: neither condition alone is enough.
        const QString faraUnitate = cantina_stand_in::token(m_fixture, u"veridan3"_s, 0);
        const QString profesor = cantina_stand_in::token(m_fixture, u"cadre"_s, 101, u"2810309044566"_s);
        // The same body goes to each action, whatever fields it needs. A component save, for one,
        // lacks its name here, so the 403 shows that the account is judged before the body.
        for (const QString &t : {faraUnitate, profesor})
            for (const QString &a : actiuni)
                QCOMPARE(cereMeniu(a, {{u"id_meniu"_s, 1}}, t).status, 403);

        // Another unit's component (5), price (5) and menu (3): not listed, refused by id.
        QVERIFY(componenta(5).isEmpty());
        QVERIFY(rezumat(3).isEmpty());
        // Component 1 is the unit's own; one foreign component among the links is enough to refuse
        // the whole menu.
        QCOMPARE(refuzMeniu(u"cantina_meniu_save"_s, meniuNou({1, 5})).first, 403);
        QCOMPARE(refuzMeniu(u"cantina_meniu_get"_s, {{u"id_meniu"_s, 3}}).first, 403);
        QCOMPARE(refuzMeniu(u"cantina_meniu_sterge"_s, {{u"id_meniu"_s, 3}}).first, 403);
        QCOMPARE(refuzMeniu(u"cantina_componenta_preturi"_s, {{u"id_componenta"_s, 5}}).first, 403);
        QCOMPARE(refuzMeniu(u"cantina_componenta_pret_save"_s,
                            {{u"id_componenta"_s, 5}, {u"pret"_s, 1}, {u"data_aplicare"_s, u"2026-12-01"_s}})
                     .first,
                 403);
        QCOMPARE(refuzMeniu(u"cantina_componenta_pret_sterge"_s, {{u"id_cpret"_s, 5}}).first, 403);
        // An id found nowhere is 404, while one that belongs to another unit is 403.
        QCOMPARE(refuzMeniu(u"cantina_meniu_save"_s, meniuNou({1, 777})).first, 404);

        // The other unit sees its own header, not ours.
        const QString bacau = cantina_stand_in::token(m_fixture, u"veridan3"_s, 401);
        const QJsonObject antet =
            cereMeniu(u"cantina_antet"_s, {}, bacau).object().value(u"data"_s).toObject().value(u"antet"_s).toObject();
        QCOMPARE(antet.value(u"denumire"_s).toString(), u"Liceul Demo Bacău"_s);
    }

    void currentPriceIsTheLatestByDateAndTotalsFollowIt()
    {
        QCOMPARE(componenta(1).value(u"pret_curent"_s).toDouble(), 5.2);
        QVERIFY(!componenta(4).contains(u"pret_curent"_s)); // no price yet
        const QJsonArray preturi =
            dataMeniu(u"cantina_componenta_preturi"_s, {{u"id_componenta"_s, 1}}).value(u"preturi"_s).toArray();
        QCOMPARE(preturi.size(), 2);
        QCOMPARE(preturi.at(0).toObject().value(u"data_aplicare"_s).toString(), u"2026-09-01"_s);
        QCOMPARE(rezumat(1).value(u"total"_s).toDouble(), 19.45); // 5.20 + 12.75 + 1.50
        QCOMPARE(rezumat(1).value(u"nr_componente"_s).toInt(), 3);

        // An older price entered later is not the current one; a newer date is.
        dataMeniu(u"cantina_componenta_pret_save"_s,
                  {{u"id_componenta"_s, 1}, {u"pret"_s, 9}, {u"data_aplicare"_s, u"2024-01-01"_s}});
        // The 9.00 is dated 2024-01-01, before the stored 2026-09-01, so it loses although it was
        // entered last.
        QCOMPARE(componenta(1).value(u"pret_curent"_s).toDouble(), 5.2);
        const int nou = dataMeniu(u"cantina_componenta_pret_save"_s,
                                  {{u"id_componenta"_s, 1}, {u"pret"_s, 7.8}, {u"data_aplicare"_s, u"2026-12-01"_s}})
                            .value(u"id_cpret"_s)
                            .toInt();
        // Today's date plays no part in the choice: this has to hold on whichever day the tests
        // run.
        QCOMPARE(componenta(1).value(u"pret_curent"_s).toDouble(), 7.8);
        // 7.80 + 12.75 + 1.50: the stored menu follows the new price without being saved again.
        QCOMPARE(rezumat(1).value(u"total"_s).toDouble(), 22.05);
        // Edited in place, then deleted: the previous latest is current again.
        dataMeniu(u"cantina_componenta_pret_save"_s,
                  {{u"id_componenta"_s, 1}, {u"id_cpret"_s, nou}, {u"pret"_s, 0.1}, {u"data_aplicare"_s, u"2026-12-01"_s}});
        // Sending id_cpret edits that price instead of adding one: 10 + 1275 + 150 = 1435 bani.
        QCOMPARE(rezumat(1).value(u"total"_s).toDouble(), 14.35);
        dataMeniu(u"cantina_componenta_pret_sterge"_s, {{u"id_cpret"_s, nou}});
        // Back to 5.20 and not to 9.00, which was entered later but has the older date.
        QCOMPARE(componenta(1).value(u"pret_curent"_s).toDouble(), 5.2);

        QCOMPARE(refuzMeniu(u"cantina_componenta_pret_save"_s,
                            {{u"id_componenta"_s, 1}, {u"pret"_s, 1}, {u"data_aplicare"_s, u""_s}})
                     .first,
                 422);
        // A name made of spaces counts as empty.
        QCOMPARE(refuzMeniu(u"cantina_componenta_save"_s, {{u"denumire"_s, u"  "_s}}).second, u"Denumirea e obligatorie."_s);
    }

    void saveReplacesTheLinksAndKeepsTheAct()
    {
        // With 3 before 1, a list sorted by id would fail the check on index 0 below: the links
        // keep the order they were sent in.
        QJsonObject corp = meniuNou({3, 1});
        corp.insert(u"id_meniu"_s, 1);
        // The body has no act_base64, and its absence is what leaves the stored act in place.
        dataMeniu(u"cantina_meniu_save"_s, corp);
        const QJsonObject detaliu = dataMeniu(u"cantina_meniu_get"_s, {{u"id_meniu"_s, 1}});
        const QJsonArray componente = detaliu.value(u"componente"_s).toArray();
        QCOMPARE(componente.size(), 2);
        QCOMPARE(componente.at(0).toObject().value(u"id_componenta"_s).toInt(), 3);
        QCOMPARE(componente.at(0).toObject().value(u"pret"_s).toDouble(), 1.5);
        // 1.50 + 5.20; the 12.75 of the component left out of the new links no longer counts.
        QCOMPARE(detaliu.value(u"total"_s).toDouble(), 6.7);
        // are_act is a number, 0 or 1, so a JSON true would not be equal to it.
        QCOMPARE(detaliu.value(u"meniu"_s).toObject().value(u"are_act"_s), QJsonValue(1));
        const QJsonObject act = dataMeniu(u"cantina_meniu_act"_s, {{u"id_meniu"_s, 1}});
        QCOMPARE(act.value(u"fisier"_s).toString(), u"Act nr 3/2025.pdf"_s);
        QVERIFY(QByteArray::fromBase64(act.value(u"continut_base64"_s).toString().toLatin1()).startsWith("%PDF-"));

        // A new act replaces the stored one.
        corp.insert(u"act_base64"_s, QString::fromLatin1(QByteArray("%PDF-1.4 nou").toBase64()));
        corp.insert(u"act_nume"_s, u"nou.pdf"_s);
        dataMeniu(u"cantina_meniu_save"_s, corp);
        const QJsonObject inlocuit = dataMeniu(u"cantina_meniu_act"_s, {{u"id_meniu"_s, 1}});
        QCOMPARE(inlocuit.value(u"fisier"_s).toString(), u"nou.pdf"_s);
        QCOMPARE(QByteArray::fromBase64(inlocuit.value(u"continut_base64"_s).toString().toLatin1()), QByteArray("%PDF-1.4 nou"));

        // A menu without an act has none to give.
        QCOMPARE(dataMeniu(u"cantina_meniu_get"_s, {{u"id_meniu"_s, 2}}).value(u"meniu"_s).toObject().value(u"are_act"_s),
                 QJsonValue(0));
        QCOMPARE(refuzMeniu(u"cantina_meniu_act"_s, {{u"id_meniu"_s, 2}}).first, 404);
    }

    // The status column holds what refuzMeniu returns, so 0 stands for an accepted save. The limit
    // is 2 × 1024 × 1024 = 2097152 bytes; the first two rows lie on it and one byte past it.
    void actsThatAreTooLargeOrNotPdfAreRefused_data()
    {
        QTest::addColumn<QByteArray>("act");
        QTest::addColumn<int>("status");
        // The 5 taken off is the length of "%PDF-", so the act has exactly the size in the row's
        // name. Its base64 text is longer, 2796204 characters, so the limit applies to the decoded
        // bytes.
        QTest::newRow("2,097,152 bytes") << QByteArray("%PDF-").append(QByteArray(2097152 - 5, 'x')) << 0;
        QTest::newRow("2,097,153 bytes") << QByteArray("%PDF-").append(QByteArray(2097153 - 5, 'x')) << 413;
        // The length is given because the last byte is zero, where QByteArray would otherwise stop
        // and keep only 3 bytes.
        QTest::newRow("not a PDF") << QByteArray("MZ\x90\x00", 4) << 422;
    }
    void actsThatAreTooLargeOrNotPdfAreRefused()
    {
        QFETCH(QByteArray, act);
        QJsonObject corp = meniuNou({1});
        corp.insert(u"act_base64"_s, QString::fromLatin1(act.toBase64()));
        corp.insert(u"act_nume"_s, u"a.pdf"_s);
        const int inainte = dataMeniu(u"cantina_meniuri"_s).value(u"meniuri"_s).toArray().size();
        QTEST(refuzMeniu(u"cantina_meniu_save"_s, corp).first, "status");
        QFETCH(int, status);
        // A refused act refuses the whole save: no menu may be left behind without its act.
        QCOMPARE(dataMeniu(u"cantina_meniuri"_s).value(u"meniuri"_s).toArray().size(), inainte + (status == 0 ? 1 : 0));
    }

    void deletingAMenuKeepsItsComponents()
    {
        const int inainte = dataMeniu(u"cantina_componente"_s).value(u"componente"_s).toArray().size();
        dataMeniu(u"cantina_meniu_sterge"_s, {{u"id_meniu"_s, 1}});
        QVERIFY(rezumat(1).isEmpty());
        QCOMPARE(dataMeniu(u"cantina_componente"_s).value(u"componente"_s).toArray().size(), inainte);
        // A deleted menu answers 404, not the 403 of another unit's menu.
        QCOMPARE(refuzMeniu(u"cantina_meniu_get"_s, {{u"id_meniu"_s, 1}}).first, 404);
    }

    void menusOfAPeriodNewestDayFirst()
    {
        // A menu without components is accepted, and its total is 0.
        dataMeniu(u"cantina_meniu_save"_s, meniuNou({}));
        const QJsonArray toate = dataMeniu(u"cantina_meniuri"_s).value(u"meniuri"_s).toArray();
        QCOMPARE(toate.size(), 3);
        QCOMPARE(toate.at(0).toObject().value(u"data"_s).toString(), u"2026-12-16"_s);
        QCOMPARE(toate.at(0).toObject().value(u"total"_s).toDouble(), 0.0);
        // Both ends are the same day and that day's menu is found, so de_la and pana_la are
        // inclusive; the menu of the 16th falls outside.
        const QJsonArray ziua =
            dataMeniu(u"cantina_meniuri"_s, {{u"de_la"_s, u"2026-12-15"_s}, {u"pana_la"_s, u"2026-12-15"_s}})
                .value(u"meniuri"_s)
                .toArray();
        QCOMPARE(ziua.size(), 1);
        QCOMPARE(ziua.at(0).toObject().value(u"id_meniu"_s).toInt(), 1);
    }

    // The school's own identity heads its canteen's reports; the canteen's contact is its own.
    void headerCarriesTheSchoolsIdentity()
    {
        const QJsonObject antet = dataMeniu(u"cantina_antet"_s).value(u"antet"_s).toObject();
        QCOMPARE(antet.value(u"denumire"_s).toString(), u"Școala Gimnazială Nr. 1 Demo"_s);
        QCOMPARE(antet.value(u"adresa"_s).toString(), u"Str. Școlii nr. 1, Demo"_s);
        QCOMPARE(antet.value(u"cif"_s).toString(), u"12345678"_s);
        QCOMPARE(antet.value(u"director"_s).toString(), u"Prof. Marinescu Ioan"_s);
        QCOMPARE(antet.value(u"telefon"_s).toString(), u"0234 000 000"_s);
        QVERIFY(!antet.contains(u"id_unitate"_s));
    }
};

// Makes a main() with a QCoreApplication, so no display is needed. The .moc include must follow
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TstCantinaMeniuStandIn)
#include "tst_cantina_meniu_stand_in.moc"
