// The canteen stand-in's stock keeps what a server must: quantities in exact thousandths
// through entries, their edits and deletions and through productions (below 0 allowed),
// money in bani, recipes costed from the reference prices, and every record inside its unit.

#include "cantina_stand_in_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks how the stock of ingredients moves in the server held by m_fixture: entries add to it,
// their edits and deletions correct it, and producing a recipe takes from it. Tests create an
// ingredient with ingredientNou, send entries or recipes built from linie, and read the result
// with stoc, which asks the server again. dataStoc is for actions expected to pass, refuzStoc for
// those whose refusal matters. init gives each test a new store and token, so the amounts of the
// demo data are known at its start.
class TstCantinaStocStandIn : public QObject
{
    Q_OBJECT
    DemoFixture m_fixture;
    QString m_token;

    net::HttpReply cereStoc(const QString &action, const QJsonObject &body = {}, QString token = {})
    {
        return cantina_stand_in::cere(m_fixture, token.isEmpty() ? m_token : token, action, body);
    }
    // A refusal only leaves a warning in the log and an empty object here, so a failed step shows
    // up in a later comparison of the stock or of an id.
    QJsonObject dataStoc(const QString &action, const QJsonObject &body = {})
    {
        const QJsonObject o = cereStoc(action, body).object();
        if (!o.value(u"success"_s).toBool())
            qWarning() << action << o.value(u"message"_s).toString();
        return o.value(u"data"_s).toObject();
    }
    // A first of 0 means the action was accepted and carried out, so some tests use this helper
    // both to do a step and to check that it was allowed.
    std::pair<int, QString> refuzStoc(const QString &action, const QJsonObject &body)
    {
        const net::HttpReply r = cereStoc(action, body);
        if (r.object().value(u"success"_s).toBool())
            return {0, QString()};
        return {r.status, r.object().value(u"message"_s).toString()};
    }
    QJsonObject ingredientStoc(int id)
    {
        for (const QJsonValue &v : dataStoc(u"cantina_ingrediente"_s).value(u"ingrediente"_s).toArray())
            if (v.toObject().value(u"id_ingredient"_s).toInt() == id)
                return v.toObject();
        return {};
    }
    // An ingredient that isn't listed also gives 0, so its absence has to be checked with
    // ingredientStoc.
    double stoc(int id) { return ingredientStoc(id).value(u"stoc_curent"_s).toDouble(); }
    // The stock and price go as text, with a comma or a point, so the digits reach the server as
    // written. Returns 0 if the save is refused.
    int ingredientNou(const QString &stocInitial, const QString &pret)
    {
        return dataStoc(u"cantina_ingredient_save"_s, {{u"denumire"_s, u"Morcovi"_s},
                                                       {u"um"_s, u"kg"_s},
                                                       {u"pret_referinta"_s, pret},
                                                       {u"stoc_curent"_s, stocInitial}})
            .value(u"id_ingredient"_s)
            .toInt();
    }
    // A null pret leaves pret_unitar out, as recipe lines do, since recipes are costed from the
    // reference price. Entry lines pass the price paid.
    static QJsonObject linie(int id, const QString &cant, const QString &pret = {})
    {
        QJsonObject l{{u"id_ingredient"_s, id}, {u"cantitate"_s, cant}};
        if (!pret.isNull())
            l.insert(u"pret_unitar"_s, pret);
        return l;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_fixture.server.store() = demo::DemoStore();
        m_token = cantina_stand_in::token(m_fixture, u"veridan3"_s, 101);
    }

    void onlyASchoolUnitReachesItsOwnStock()
    {
        const QStringList actiuni{u"cantina_furnizori"_s,      u"cantina_furnizor_save"_s,   u"cantina_furnizor_del"_s,
                                  u"cantina_ingrediente"_s,    u"cantina_ingredient_save"_s, u"cantina_ingredient_sterge"_s,
                                  u"cantina_intrari"_s,        u"cantina_intrare_get"_s,     u"cantina_intrare_save"_s,
                                  u"cantina_intrare_sterge"_s, u"cantina_retete"_s,          u"cantina_reteta_get"_s,
                                  u"cantina_reteta_save"_s,    u"cantina_reteta_produce"_s};
        const QString faraUnitate = cantina_stand_in::token(m_fixture, u"veridan3"_s, 0);
        const QString profesor = cantina_stand_in::token(m_fixture, u"cadre"_s, 101, u"2810309044566"_s);
        // The body names just a recipe, whatever the action needs, so the 403 must come from the
        // account and not from a missing field.
        for (const QString &t : {faraUnitate, profesor})
            for (const QString &a : actiuni)
                QCOMPARE(cereStoc(a, {{u"id_reteta"_s, 1}}, t).status, 403);

        // Another unit's ingredient (4) and supplier (3): never listed, refused on every line.
        for (const QJsonValue &v : dataStoc(u"cantina_ingrediente"_s).value(u"ingrediente"_s).toArray())
            QVERIFY(v.toObject().value(u"id_ingredient"_s).toInt() != 4);
        for (const QJsonValue &v : dataStoc(u"cantina_furnizori"_s).value(u"furnizori"_s).toArray())
            QVERIFY(v.toObject().value(u"id_furnizor"_s).toInt() != 3);
        const double inainte = stoc(1);
        // The unit's own ingredient comes first, the foreign one second. If lines were applied as
        // they are read, 2 would be added to ingredient 1 before the refusal, so the lines have to
        // be checked before the stock moves.
        const QJsonObject cuStrain{{u"data"_s, u"2026-12-01"_s},
                                   {u"furnizor"_s, u""_s},
                                   {u"document"_s, u""_s},
                                   {u"linii"_s, QJsonArray{linie(1, u"2"_s, u"1"_s), linie(4, u"1"_s, u"1"_s)}}};
        QCOMPARE(refuzStoc(u"cantina_intrare_save"_s, cuStrain).first, 403);
        QCOMPARE(stoc(1), inainte);   // nothing of the refused entry reached the stock
        // Here the line is the unit's own and the supplier alone is foreign.
        QJsonObject cuFurnizorStrain{{u"data"_s, u"2026-12-01"_s},
                                     {u"id_furnizor"_s, 3},
                                     {u"linii"_s, QJsonArray{linie(1, u"2"_s, u"1"_s)}}};
        QCOMPARE(refuzStoc(u"cantina_intrare_save"_s, cuFurnizorStrain).first, 403);
        QCOMPARE(refuzStoc(u"cantina_reteta_save"_s, {{u"denumire"_s, u"Pâine"_s},
                                                      {u"portii_baza"_s, 1},
                                                      {u"linii"_s, QJsonArray{linie(4, u"1"_s)}}})
                     .first,
                 403);
        QCOMPARE(refuzStoc(u"cantina_ingredient_sterge"_s, {{u"id_ingredient"_s, 4}}).first, 403);
    }

    void entriesMoveTheStockExactly()
    {
        // The decimal comma is read like a point: "1,5" is 1.5, not 15.
        const int id = ingredientNou(u"1,5"_s, u"4"_s);
        QCOMPARE(stoc(id), 1.5);
        const QJsonObject corp{{u"data"_s, u"2026-12-02"_s},
                               {u"id_furnizor"_s, 1},
                               {u"furnizor"_s, u"Demo Legume SRL"_s},
                               {u"document"_s, u"F 77"_s},
                               {u"linii"_s, QJsonArray{linie(id, u"2.5"_s, u"4"_s), linie(2, u"0.333"_s, u"3.10"_s)}}};
        const int idIntrare = dataStoc(u"cantina_intrare_save"_s, corp).value(u"id_intrare"_s).toInt();
        QVERIFY(idIntrare > 0);
        // 1.5 at the start + 2.5 from the entry.
        QCOMPARE(stoc(id), 4.0);
        // Ingredient 2 starts at 12.5; the three decimals of 0.333 must not be cut to two.
        QCOMPARE(stoc(2), 12.833);
        // 10.00 + 1.0323 in bani, rounded once.
        bool gasit = false;
        // The flag is needed because the loop compares nothing when the entry isn't in the list.
        for (const QJsonValue &v : dataStoc(u"cantina_intrari"_s).value(u"intrari"_s).toArray())
            if (v.toObject().value(u"id_intrare"_s).toInt() == idIntrare) {
                gasit = true;
                QCOMPARE(v.toObject().value(u"total"_s).toDouble(), 11.03);
            }
        QVERIFY(gasit);

        // An edit moves the stock by the difference only.
        QJsonObject editat = corp;
        editat.insert(u"id_intrare"_s, idIntrare);
        // The new lines replace both old ones: ingredient id goes from 2.5 to 1.25, and the line
        // for ingredient 2 is dropped.
        editat.insert(u"linii"_s, QJsonArray{linie(id, u"1.25"_s, u"4"_s)});
        dataStoc(u"cantina_intrare_save"_s, editat);
        // 4.0 - 2.5 + 1.25; adding the edited line on top of the old one would give 5.25.
        QCOMPARE(stoc(id), 2.75);
        // A line dropped by the edit takes its quantity back out: 12.833 - 0.333.
        QCOMPARE(stoc(2), 12.5);
        const QJsonObject citit = dataStoc(u"cantina_intrare_get"_s, {{u"id_intrare"_s, idIntrare}});
        QCOMPARE(citit.value(u"linii"_s).toArray().size(), 1);
        // The line was sent with the id only, so the name comes from the ingredient's record.
        QCOMPARE(citit.value(u"linii"_s).toArray().at(0).toObject().value(u"denumire"_s).toString(), u"Morcovi"_s);

        // A deleted supplier stays named on its entry and out of the list.
        dataStoc(u"cantina_furnizor_del"_s, {{u"id_furnizor"_s, 1}});
        for (const QJsonValue &v : dataStoc(u"cantina_furnizori"_s).value(u"furnizori"_s).toArray())
            QVERIFY(v.toObject().value(u"id_furnizor"_s).toInt() != 1);
        QCOMPARE(dataStoc(u"cantina_intrare_get"_s, {{u"id_intrare"_s, idIntrare}})
                     .value(u"intrare"_s).toObject().value(u"furnizor_nume"_s).toString(),
                 u"Demo Legume SRL"_s);
        // and the entry can still be saved with it
        QCOMPARE(refuzStoc(u"cantina_intrare_save"_s, editat).first, 0);

        // The ingredient is in use: it cannot go while the entry names it.
        QVERIFY(!refuzStoc(u"cantina_ingredient_sterge"_s, {{u"id_ingredient"_s, id}}).second.isEmpty());
        dataStoc(u"cantina_intrare_sterge"_s, {{u"id_intrare"_s, idIntrare}});
        // Deleting the entry takes back its last 1.25, which leaves the initial 1.5. It also frees
        // the ingredient, so the next line can delete it.
        QCOMPARE(stoc(id), 1.5);
        QCOMPARE(refuzStoc(u"cantina_ingredient_sterge"_s, {{u"id_ingredient"_s, id}}).first, 0);
        QVERIFY(ingredientStoc(id).isEmpty());
    }

    void editingAnIngredientKeepsItsStock()
    {
        const int id = ingredientNou(u"3"_s, u"2"_s);
        // stoc_curent counts only when the ingredient is created; the 99 sent with this edit is
        // ignored while the price changes. After that, the stock moves through entries and
        // production.
        dataStoc(u"cantina_ingredient_save"_s, {{u"id_ingredient"_s, id},
                                                {u"denumire"_s, u"Morcovi"_s},
                                                {u"um"_s, u"kg"_s},
                                                {u"pret_referinta"_s, 2.5},
                                                {u"stoc_curent"_s, 99}});
        QCOMPARE(stoc(id), 3.0);
        QCOMPARE(ingredientStoc(id).value(u"pret_referinta"_s).toDouble(), 2.5);
    }

    void recipesAreCostedAndProductionTakesFromStock()
    {
        const int id = ingredientNou(u"1.5"_s, u"4"_s);
        // The 0.7 on the line is for the whole base of 10 portions, not for one.
        const int idReteta = dataStoc(u"cantina_reteta_save"_s, {{u"denumire"_s, u"Morcovi sote"_s},
                                                                  {u"portii_baza"_s, 10},
                                                                  {u"observatii"_s, u""_s},
                                                                  {u"linii"_s, QJsonArray{linie(id, u"0.7"_s)}}})
                                 .value(u"id_reteta"_s)
                                 .toInt();
        const QJsonObject r = dataStoc(u"cantina_reteta_get"_s, {{u"id_reteta"_s, idReteta}});
        // 0.7 × 4 = 2.80 for the base, and 2.80 ÷ 10 = 0.28 per portion.
        QCOMPARE(r.value(u"cost_total"_s).toDouble(), 2.8);
        QCOMPARE(r.value(u"cost_portie"_s).toDouble(), 0.28);

        const QJsonObject p = dataStoc(u"cantina_reteta_produce"_s,
                                       {{u"id_reteta"_s, idReteta}, {u"portii"_s, 20}, {u"data"_s, u"2026-12-03"_s}});
        QCOMPARE(p.value(u"portii"_s).toInt(), 20);
        // 20 portions take 0.7 × 20 ÷ 10 = 1.4, which costs 1.4 × 4 = 5.60 and leaves 1.5 - 1.4 =
        // 0.1 in stock.
        QCOMPARE(p.value(u"cost_total"_s).toDouble(), 5.6);
        QCOMPARE(stoc(id), 0.1);
        // 0.7 × 3 ÷ 10 = 0.21: the stock may fall below 0.
        dataStoc(u"cantina_reteta_produce"_s, {{u"id_reteta"_s, idReteta}, {u"portii"_s, 3}, {u"data"_s, u"2026-12-03"_s}});
        // 0.1 - 0.21: a shortage does not stop production, so code that reads the stock must
        // expect negative values.
        QCOMPARE(stoc(id), -0.11);
        // No entry names this ingredient, yet it can't be deleted while the recipe is there.
        QVERIFY(!refuzStoc(u"cantina_ingredient_sterge"_s, {{u"id_ingredient"_s, id}}).second.isEmpty());
    }

    // Each row spoils one value and keeps the other valid, so the refusal has a single cause. The
    // columns are QJsonValue so that numbers and text go into the body as they are.
    void productionRefusesWhatCannotBeCooked_data()
    {
        QTest::addColumn<QJsonValue>("portii");
        QTest::addColumn<QJsonValue>("data");
        QTest::newRow("no portions") << QJsonValue(0) << QJsonValue(u"2026-12-03"_s);
        QTest::newRow("negative portions") << QJsonValue(-5) << QJsonValue(u"2026-12-03"_s);
        QTest::newRow("a Romanian date") << QJsonValue(10) << QJsonValue(u"03.12.2026"_s);
        // This date has the right form, so checking the pattern alone would let it through; the
        // day itself must exist.
        QTest::newRow("no such day") << QJsonValue(10) << QJsonValue(u"2026-02-30"_s);
        QTest::newRow("no date") << QJsonValue(10) << QJsonValue(u""_s);
    }
    void productionRefusesWhatCannotBeCooked()
    {
        QFETCH(QJsonValue, portii);
        QFETCH(QJsonValue, data);
        // Read before the request, to show at the end that a refused production took nothing.
        const double inainte = stoc(1);
        const auto [status, mesaj] =
            refuzStoc(u"cantina_reteta_produce"_s, {{u"id_reteta"_s, 1}, {u"portii"_s, portii}, {u"data"_s, data}});
        QCOMPARE(status, 422);
        QVERIFY(!mesaj.isEmpty());
        QCOMPARE(stoc(1), inainte);
    }

    void suppliersAreSearchedByKindAndText()
    {
        // A record without a kind counts as a company.
        dataStoc(u"cantina_furnizor_save"_s, {{u"denumire"_s, u"Fără Tip SRL"_s}, {u"cui"_s, u"RO123"_s}});
        // Returns the names in the order the server lists them, so comparing whole lists also
        // checks that order.
        auto ids = [this](const QJsonObject &body) {
            QList<QString> out;
            for (const QJsonValue &v : dataStoc(u"cantina_furnizori"_s, body).value(u"furnizori"_s).toArray())
                out.append(v.toObject().value(u"denumire"_s).toString());
            return out;
        };
        QCOMPARE(ids({{u"tip"_s, u"PF"_s}}), QList<QString>{u"Moraru Ion"_s});
        // The extra parentheses are needed: the macro would split its arguments at the comma
        // inside the braces. The supplier saved without a tip shows up here and not under PF.
        QCOMPARE(ids({{u"tip"_s, u"PJ"_s}}), (QList<QString>{u"Demo Legume SRL"_s, u"Fără Tip SRL"_s}));
        // The search ignores case and matches part of a name.
        QCOMPARE(ids({{u"q"_s, u"mora"_s}}), QList<QString>{u"Moraru Ion"_s});
        // A company needs its name; a person its surname, and is shown by it when unnamed.
        QVERIFY(!refuzStoc(u"cantina_furnizor_save"_s, {{u"tip"_s, u"PJ"_s}, {u"denumire"_s, u" "_s}}).second.isEmpty());
        // No denumire is sent, so the shown name is made of surname, then first name: "Dinu Vlad".
        dataStoc(u"cantina_furnizor_save"_s, {{u"tip"_s, u"PF"_s}, {u"nume"_s, u"Dinu"_s}, {u"prenume"_s, u"Vlad"_s}});
        QVERIFY(ids({{u"tip"_s, u"PF"_s}}).contains(u"Dinu Vlad"_s));
    }
};

// The class has no base in a header of its own, so its moc output is included right after this
// line; without it the Q_OBJECT class would not link.
QTEST_GUILESS_MAIN(TstCantinaStocStandIn)
#include "tst_cantina_stoc_stand_in.moc"
