/*
 * Builds one small tree from JSON in memory and asks it for names, paths, levels and search hits.
 * The answers are plain lists of ids, and the tick functions work on such lists without knowing
 * the tree. discipline_alese turns a selection into text and back, and needs the tree to drop ids
 * that no longer belong. The shared tree is only read, so the order of the slots does not matter.
 */
#include "foundation/api_errors.h"
#include "core/curriculum/arbore_discipline.h"
#include "core/curriculum/discipline_alese.h"
#include "support/json_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

namespace {

// Two levels above the disciplines; "parinte" given bare, as text and as a record; an
// orphan discipline, a classification under an unknown tip, two disciplines named alike.
QJsonObject nomenclatorArbore()
{
    // Tip 3 has no classifications. Classification 21 points at tip 8 and discipline 50 at
    // classification 77, neither of which is listed. 30 and 40 share a name but stand under
    // different tips.
    return obj(R"({
        "tip":[{"id":1,"text":"Național"},{"id":"2","text":"Decizia școlii"},{"id":3,"text":"Gol"}],
        "clasificari":[{"id":10,"text":"Limbă","parinte":1},{"id":11,"text":"Științe","parinte":{"id":1}},
                       {"id":20,"text":"Opționale","parinte":"2"},{"id":21,"text":"Fără tip","parinte":8}],
        "discipline":[{"id":12,"text":"Limba și literatura română","parinte":10},{"id":15,"text":"Limba germană","parinte":10},
                      {"id":30,"text":"Matematică","parinte":11},{"id":40,"text":"Matematică","parinte":{"id":"20"}},
                      {"id":41,"text":"Educație financiară","parinte":21},{"id":50,"text":"Media","parinte":77}]})");
}

} // namespace

// The discipline tree read from the server and the questions the screens ask of it.
class TstArboreDiscipline : public QObject
{
    Q_OBJECT
    ArboreDiscipline m_arbore{nomenclatorArbore()};

private Q_SLOTS:
    void readsIds_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<int>("id");
        QTest::newRow("number") << QJsonValue(12) << 12;
        // The fraction is cut, not rounded: 12.9 gives 12.
        QTest::newRow("fraction") << QJsonValue(12.9) << 12;
        QTest::newRow("text") << QJsonValue(u" 15 "_s) << 15;
        QTest::newRow("record") << QJsonValue(obj(R"({"id":"7"})")) << 7;
        // A record is followed through its id until a plain value is reached, so two levels still
        // end at 3.
        QTest::newRow("nested record") << QJsonValue(obj(R"({"id":{"id":3}})")) << 3;
        // 0 means no usable id, for unreadable text and for a missing value alike.
        QTest::newRow("not a number") << QJsonValue(u"x"_s) << 0;
        QTest::newRow("absent") << QJsonValue() << 0;
    }
    void readsIds()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(int, id);
        QCOMPARE(ArboreDiscipline::_id(valoare), id);
    }

    void refusesListsThatDoNotFit_data()
    {
        QTest::addColumn<QString>("raspuns");
        QTest::newRow("list not a list") << uR"({"discipline":{"id":1}})"_s;
        // One bad item refuses the whole reply; it is not skipped with the rest kept.
        QTest::newRow("item not a map") << uR"({"tip":[1]})"_s;
    }
    void refusesListsThatDoNotFit()
    {
        QFETCH(QString, raspuns);
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, ArboreDiscipline(obj(raspuns.toUtf8().constData())));
        // Missing lists are empty.
        QVERIFY(ArboreDiscipline(QJsonObject{}).discipline().isEmpty());
    }

    void answersNamesAndPaths()
    {
        QVERIFY(m_arbore.exista(50));
        // exista knows disciplines only: 10 is in the tree, but as a classification. The orphan 50
        // counts although its parent is missing.
        QVERIFY(!m_arbore.exista(10));
        QCOMPARE(m_arbore.nume(12), u"Limba și literatura română"_s);
        QCOMPARE(m_arbore.nume(99), QString());
        QCOMPARE(m_arbore.cale(12), u"Național › Limbă"_s);
        QCOMPARE(m_arbore.cale(30), u"Național › Științe"_s);
        QCOMPARE(m_arbore.cale(40), u"Decizia școlii › Opționale"_s);
        // A missing level is left out together with its separator. 41 has a classification without
        // a tip, so only one name remains; 50 has neither, so its path is empty.
        QCOMPARE(m_arbore.cale(41), u"Fără tip"_s);
        QCOMPARE(m_arbore.cale(50), QString());
        // The order of the argument is not kept: 12 comes last and is named first. The unknown 99
        // is dropped, and Matematică appears once though both 30 and 40 are chosen.
        QCOMPARE(m_arbore.numeAlese({40, 30, 99, 12}),
                 (QStringList{u"Limba și literatura română"_s, u"Matematică"_s}));
    }

    void groupsTheLevels()
    {
        QCOMPARE(m_arbore.clasificariDin(1).size(), 2);
        QCOMPARE(m_arbore.clasificariDin(3).size(), 0);
        QCOMPARE(m_arbore.idDinClasificare(10), (QList<int>{12, 15}));
        // Goes through the classifications of the tip: 10 brings 12 and 15, then 11 brings 30.
        QCOMPARE(m_arbore.idDinTip(1), (QList<int>{12, 15, 30}));
        QCOMPARE(m_arbore.idDinTip(2), (QList<int>{40}));
        QCOMPARE(m_arbore.idDinTip(3), QList<int>{});
    }

    void searchesFolded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("ids");
        // Case, diacritics and extra blanks are ignored on both sides, so ROMANA finds română.
        QTest::newRow("capitals and blanks") << u"  LIMBA   ROMANA "_s << QList<int>{12};
        // Words may be parts and stand in any order: rom and lim both occur in the name of 12,
        // while 15 lacks rom.
        QTest::newRow("order and parts") << u"rom lim"_s << QList<int>{12};
        // limba alone would match 12 and 15; germana leaves only 15.
        QTest::newRow("every word") << u"limba germana"_s << QList<int>{15};
        QTest::newRow("same name twice") << u"matematica"_s << QList<int>{30, 40};
        QTest::newRow("orphan found") << u"media"_s << QList<int>{50};
        // Blank text finds nothing, where a search with no words could as easily match the whole
        // list.
        QTest::newRow("no words") << u"   "_s << QList<int>{};
    }
    void searchesFolded()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, ids);
        QList<int> gasite;
        for (const QJsonObject &d : m_arbore.cauta(text))
            gasite.append(ArboreDiscipline::_id(d.value(u"id"_s)));
        QCOMPARE(gasite, ids);
    }

    void ticksALevelInThreeStates()
    {
        const QList<int> nivel{12, 15, 30};
        QList<int> sel;
        QCOMPARE(stareBifa(nivel, sel), StareBifa::Nebifat);
        // An empty level is unticked. A bare test that all its ids are selected would hold for it
        // and show it as ticked.
        QCOMPARE(stareBifa({}, QList<int>{12}), StareBifa::Nebifat);
        sel = {15};
        QCOMPARE(stareBifa(nivel, sel), StareBifa::Partial);
        // From the partial state the toggle fills the level: the missing 12 and 30 are added after
        // the 15 already there, so the selection keeps its order.
        comutaBifa(nivel, sel);
        QCOMPARE(sel, (QList<int>{15, 12, 30}));
        QCOMPARE(stareBifa(nivel, sel), StareBifa::Bifat);
        sel.append(40);
        // From the full state it removes the ids of this level only; 40, ticked elsewhere, stays.
        comutaBifa(nivel, sel);
        QCOMPARE(sel, QList<int>{40});
        comutaBifa({}, sel);
        QCOMPARE(sel, QList<int>{40});
        QCOMPARE(textNumarBifate(0), u"Nicio disciplină bifată"_s);
        QCOMPARE(textNumarBifate(1), u"1 disciplină bifată"_s);
        QCOMPARE(textNumarBifate(2), u"2 discipline bifate"_s);
    }

    void keepsOnlyStoredIdsOfTheTree()
    {
        // x is no number, 99999 is not in the tree and the second 12 repeats the first, which
        // leaves 12 and 50 in stored order.
        QCOMPARE(discipline_alese::dinStocate({u"12"_s, u"x"_s, u"99999"_s, u"12"_s, u"50"_s}, m_arbore),
                 (QList<int>{12, 50}));
        QCOMPARE(discipline_alese::dinStocate({u"10"_s, u""_s}, m_arbore), QList<int>{});
        QCOMPARE(discipline_alese::unite(discipline_alese::sortate({30, 12, 15})), u"12,15,30"_s);
        QCOMPARE(discipline_alese::_cheiePref(u"dd"_s, u"ana"_s), u"curriculum_discipline_dd_ana"_s);
        // Both parts belong to the key, so the same ana under dd and under bc keeps two separate
        // selections.
        QVERIFY(discipline_alese::_cheiePref(u"dd"_s, u"ana"_s) != discipline_alese::_cheiePref(u"bc"_s, u"ana"_s));
    }
};

QTEST_MAIN(TstArboreDiscipline)
#include "tst_arbore_discipline.moc"
