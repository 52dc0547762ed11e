/*
 * Runs the order rules as plain functions over JSON objects and compares the results with
 * written-out values. A made-up county of five orders, built by judetLogica, feeds the filters,
 * lock lists, totals and the county workbook, so a change to one of its orders shifts expected
 * values in several tests. Filters, summaries and totals run twice, on the raw objects and on the
 * ComandaIsj records from citesteIsj, and both ways have to agree. Workbooks are built to bytes
 * and parsed again with XlsxReader, so the checks see the stored cells and their types.
 */
#include "core/acte_comenzi/acte_comenzi_logic.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/standard_folders.h"
#include "support/sample_file.h"
#include "support/xlsx_coloane.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace ac = acte_comenzi;

namespace {

// Builds one order in JSON form. The number and both flags come in as QJsonValue, so a caller can
// also pass Undefined for a number that is absent.
QJsonObject comandaLogica(int id, int unitate, const QString &unit, const QString &promotia, const QString &tip,
                          QJsonValue numarul, QJsonValue blocat, QJsonValue blocatIsj)
{
    QJsonObject c{{u"id"_s, id},           {u"id_unit_sc"_s, unitate}, {u"unitate"_s, unit},
                  {u"promotia"_s, promotia}, {u"tip"_s, tip},          {u"blocat"_s, blocat},
                  {u"blocat_isj"_s, blocatIsj}};
    // Undefined leaves the key out of the object, which is a different input from a key holding
    // null or 0; order 4 below relies on it.
    if (!numarul.isUndefined())
        c.insert(u"numarul"_s, numarul);
    return c;
}

// A county: three units, every state, one order without a number.
QList<QJsonObject> judetLogica()
{
    // Flags by id, blocat then blocat_isj: 1 has neither, 2 and 5 only the first, 3 both, 4 only
    // the second. The numbers add up to 60 + 30 + 90 + 5 = 185, and units 101 and 102 have two
    // orders apiece, so counts of orders and of units differ.
    return {
        comandaLogica(1, 101, u"Școala Gimnazială Nr. 1"_s, u"2026"_s, u"Foaie matricolă"_s, 60, false, false),
        comandaLogica(2, 101, u"Școala Gimnazială Nr. 1"_s, u"2026"_s, u"Diplomă de bacalaureat"_s, 30, true, false),
        comandaLogica(3, 102, u"Liceul Tehnologic"_s, u"2025"_s, u"Diplomă de bacalaureat"_s, 90, true, true),
        comandaLogica(4, 102, u"Liceul Tehnologic"_s, u"2026"_s, u"Foaie matricolă"_s, QJsonValue::Undefined, false,
                      true),
        comandaLogica(5, 103, u"Colegiul Național"_s, u"2026"_s, u"Certificat"_s, 5, true, false),
    };
}

// Reduces a result to its ids in list order, so one comparison checks both which orders were kept
// and that they were not rearranged.
QList<int> idsLogica(const QList<QJsonObject> &comenzi)
{
    QList<int> ids;
    for (const QJsonObject &c : comenzi)
        ids.append(ac::idComanda(c));
    return ids;
}

} // namespace

// The orders' rules without widgets: states, the form, the county's filters, counts,
// totals and both workbooks.
class TstActeComenziLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyJsonTrueSetsAFlag_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<bool>("setat");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("1") << QJsonValue(1) << false;
        QTest::newRow("\"1\"") << QJsonValue(u"1"_s) << false;
        QTest::newRow("\"true\"") << QJsonValue(u"true"_s) << false;
        QTest::newRow("null") << QJsonValue() << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void onlyJsonTrueSetsAFlag()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(bool, setat);
        QJsonObject c;
        // For the missing row neither key is inserted, so both readers get an empty object.
        // Otherwise both keys hold the same value, which ties blocat and blocatIsj to one rule.
        if (!valoare.isUndefined()) {
            c.insert(u"blocat"_s, valoare);
            c.insert(u"blocat_isj"_s, valoare);
        }
        QCOMPARE(ac::blocat(c), setat);
        QCOMPARE(ac::blocatIsj(c), setat);
    }

    // Read the rows as a truth table: comutator is on when blocat or isj is set; comutatorActiv
    // needs isj and ocupat off; modificaActiv needs all three off; cosRosu ignores ocupat and
    // needs blocat and isj off.
    void rowControlsFollowTheState_data()
    {
        QTest::addColumn<bool>("blocat");
        QTest::addColumn<bool>("isj");
        QTest::addColumn<bool>("ocupat");
        QTest::addColumn<bool>("comutator");
        QTest::addColumn<bool>("comutatorActiv");
        QTest::addColumn<bool>("modificaActiv");
        QTest::addColumn<bool>("cosRosu");
        QTest::addColumn<QString>("tipModifica");
        QTest::addColumn<QString>("tipSterge");
        const QString isj = u"Blocată de inspectorat"_s;
        QTest::newRow("in work") << false << false << false << false << true << true << true << u"Modifică"_s
                                 << u"Șterge"_s;
        QTest::newRow("sent") << true << false << false << true << true << false << false
                              << u"Blocată — scoateți bifa ca s-o modificați"_s
                              << u"Blocată — scoateți bifa ca s-o ștergeți"_s;
        QTest::newRow("locked by ISJ, not sent") << false << true << false << true << false << false << false << isj
                                                 << isj;
        // With both flags set the inspectorate's text wins: taking off the unit's own tick would
        // not free the order while the county's lock stands.
        QTest::newRow("locked by ISJ and sent") << true << true << false << true << false << false << false << isj
                                                << isj;
        // A change under way disables the switch and the edit button but leaves the bin red and
        // both tooltips as they were.
        QTest::newRow("in work, change under way") << false << false << true << false << false << false << true
                                                   << u"Modifică"_s << u"Șterge"_s;
        QTest::newRow("sent, change under way") << true << false << true << true << false << false << false
                                                << u"Blocată — scoateți bifa ca s-o modificați"_s
                                                << u"Blocată — scoateți bifa ca s-o ștergeți"_s;
    }
    void rowControlsFollowTheState()
    {
        QFETCH(bool, blocat);
        QFETCH(bool, isj);
        QFETCH(bool, ocupat);
        // The object holds the two flags and nothing else, so controale must decide without an id,
        // a kind or a number.
        const ac::ControaleRand k =
            ac::controale(QJsonObject{{u"blocat"_s, blocat}, {u"blocat_isj"_s, isj}}, ocupat);
        QTEST(k.comutator, "comutator");
        QTEST(k.comutatorActiv, "comutatorActiv");
        QTEST(k.modificaActiv, "modificaActiv");
        QTEST(k.cosRosu, "cosRosu");
        QCOMPARE(k.blocataIsj, isj);
        QTEST(k.tooltipModifica, "tipModifica");
        QTEST(k.tooltipSterge, "tipSterge");
    }

    // The singular goes with 1 alone; 0 takes the plural, as in „Am blocat 0 comenzi.”
    void countWords()
    {
        QCOMPARE(ac::cuvantComenzi(0), u"comenzi"_s);
        QCOMPARE(ac::cuvantComenzi(1), u"comandă"_s);
        QCOMPARE(ac::cuvantComenzi(2), u"comenzi"_s);
        QVERIFY(ac::textNumarComenzi(1).startsWith(u"1 comandă · bifați „Blocat”"_s));
        QVERIFY(ac::textNumarComenzi(3).startsWith(u"3 comenzi · "_s));
        QCOMPARE(ac::mesajBlocare(1, true), u"Am blocat 1 comandă."_s);
        QCOMPARE(ac::mesajBlocare(0, true), u"Am blocat 0 comenzi."_s);
        QCOMPARE(ac::mesajBlocare(3, false), u"Am deblocat 3 comenzi."_s);
    }

    // The checks stop at the first failure: promotion, then kind, then number. The first row fails
    // all three and still expects the promotion's message; the second has a valid number, so what
    // it reports is the missing kind.
    void formChecksInOrder_data()
    {
        QTest::addColumn<int>("promotia");
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("numar");
        QTest::addColumn<QString>("eroare");
        const QString numar = u"Numărul de acte trebuie să fie un număr întreg, de la 1 în sus."_s;
        // -1 stands for nothing chosen.
        QTest::newRow("nothing chosen") << -1 << -1 << QString() << u"Alegeți promoția."_s;
        QTest::newRow("no kind") << 2 << -1 << u"5"_s << u"Alegeți tipul actului de studii din listă."_s;
        QTest::newRow("empty number") << 2 << 1 << QString() << numar;
        // All digits, but the value is 0 and the lowest accepted number is 1, so testing for
        // digits alone would let this through.
        QTest::newRow("zeros") << 2 << 1 << u"000"_s << numar;
        QTest::newRow("not a number") << 2 << 1 << u"1a"_s << numar;
        // Blanks at the ends are dropped before the test, so this passes as 12. An empty eroare
        // column means that the form is accepted.
        QTest::newRow("blanks around") << 2 << 1 << u" 12 "_s << QString();
        QTest::newRow("one") << 2 << 1 << u"1"_s << QString();
        QTest::newRow("five digits") << 2 << 1 << u"99999"_s << QString();
    }
    void formChecksInOrder()
    {
        QFETCH(int, promotia);
        QFETCH(int, tip);
        QFETCH(QString, numar);
        QFETCH(QString, eroare);
        ac::Formular f;
        // A negative value skips the assignment, so the field keeps its default and verifica sees
        // a choice that was not made, not the number -1.
        if (promotia >= 0)
            f.promotia = promotia;
        if (tip >= 0)
            f.tip = tip;
        f.numar = numar;
        QCOMPARE(ac::verifica(f).value_or(QString()), eroare);
    }

    // The whole text must match a kind's name, ignoring case and blanks at the ends but not
    // diacritics. A half-typed „Foaie” is therefore not taken for a choice.
    void aKindCountsOnlyWhenTheTextNamesOne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tip");
        QTest::newRow("exact") << u"Foaie matricolă"_s << 3;
        QTest::newRow("other case") << u"FOAIE MATRICOLĂ"_s << 3;
        QTest::newRow("blanks around") << u" Diplomă de bacalaureat "_s << 2;
        QTest::newRow("a part only") << u"Foaie"_s << -1;
        QTest::newRow("without diacritics") << u"Foaie matricola"_s << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void aKindCountsOnlyWhenTheTextNamesOne()
    {
        QFETCH(QString, text);
        QFETCH(int, tip);
        // The ids 2 and 3 differ from the list positions 0 and 1, so returning the position in
        // place of the id would fail.
        const QList<QJsonObject> tipuri{QJsonObject{{u"id"_s, 2}, {u"denumire"_s, u"Diplomă de bacalaureat"_s}},
                                        QJsonObject{{u"id"_s, 3}, {u"denumire"_s, u"Foaie matricolă"_s}}};
        QCOMPARE(ac::tipDinText(tipuri, text).value_or(-1), tip);
    }

    void deleteAndLockTexts()
    {
        // Promotion and number are JSON numbers here, and both must print as whole numbers, 2026
        // and 60, with no decimals.
        const QJsonObject c{{u"promotia"_s, 2026}, {u"tip"_s, u"Foaie matricolă"_s}, {u"numarul"_s, 60}};
        QCOMPARE(ac::intrebareStergere(c), u"Promoția 2026 — Foaie matricolă, 60 acte."_s);
        QCOMPARE(ac::mesajBlocat(c, true), u"Comanda 2026 — Foaie matricolă este blocată."_s);
        QCOMPARE(ac::mesajBlocat(c, false),
                 u"Comanda 2026 — Foaie matricolă este deblocată; acum se poate modifica."_s);
    }

    // An empty promotia, tip or cautare means that the filter is not in use. The ids column lists
    // the orders kept, in the same sequence as in judetLogica.
    void filtersKeepTheServersOrder_data()
    {
        QTest::addColumn<QString>("promotia");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("stare");
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QList<int>>("ids");
        const int toate = int(ac::Stare::toate);
        QTest::newRow("nothing chosen") << QString() << QString() << toate << QString() << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("promotion") << u"2025"_s << QString() << toate << QString() << QList<int>{3};
        QTest::newRow("kind") << QString() << u"Foaie matricolă"_s << toate << QString() << QList<int>{1, 4};
        // Order 3 is sent as well, yet it is left out because the inspectorate has locked it.
        QTest::newRow("sent, not locked") << QString() << QString() << int(ac::Stare::trimise) << QString()
                                          << QList<int>{2, 5};
        // The lock plays no part here: order 4 is locked but not sent, so it counts as in work and
        // again under locked by ISJ. The states overlap, and their sizes cannot be added up: 2 + 2
        // + 2 gives 6 for 5 orders.
        QTest::newRow("in work") << QString() << QString() << int(ac::Stare::inLucru) << QString()
                                 << QList<int>{1, 4};
        QTest::newRow("locked by ISJ") << QString() << QString() << int(ac::Stare::blocateIsj) << QString()
                                       << QList<int>{3, 4};
        QTest::newRow("unit, other case, trimmed") << QString() << QString() << toate << u"  LICEUL "_s
                                                   << QList<int>{3, 4};
        // Trimming leaves an empty search, which filters nothing. Without it three spaces would be
        // looked for in the names and no order would match.
        QTest::newRow("a search of spaces only") << QString() << QString() << toate << u"   "_s
                                                 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("diacritics matter") << QString() << QString() << toate << u"scoala"_s << QList<int>{};
        QTest::newRow("with diacritics") << QString() << QString() << toate << u"școala"_s << QList<int>{1, 2};
        // An order must pass all the filters: 2026 leaves 1, 2, 4 and 5, the kind leaves 1 and 4,
        // the state keeps both, and the search leaves 4.
        QTest::newRow("all four") << u"2026"_s << u"Foaie matricolă"_s << int(ac::Stare::inLucru) << u"liceul"_s
                                  << QList<int>{4};
        QTest::newRow("a promotion no order has") << u"2030"_s << QString() << toate << QString() << QList<int>{};
    }
    void filtersKeepTheServersOrder()
    {
        QFETCH(QString, promotia);
        QFETCH(QString, tip);
        QFETCH(int, stare);
        QFETCH(QString, cautare);
        ac::Filtre f;
        if (!promotia.isEmpty())
            f.promotia = promotia;
        if (!tip.isEmpty())
            f.tip = tip;
        f.stare = ac::Stare(stare);
        f.cautare = cautare;
        QTEST(idsLogica(ac::vizibile(judetLogica(), f)), "ids");
        // The screen's path: the orders read once, the names lower-cased before a search.
        QList<ac::ComandaIsj> citite = ac::citesteIsj(judetLogica());
        ac::pregatesteCautarea(citite);
        // obiecte turns the kept records back into JSON objects, so the same helper and the same
        // expected ids judge both overloads of vizibile.
        QTEST(idsLogica(ac::obiecte(ac::vizibile(citite, f))), "ids");
    }

    // An order read once holds what the rules read of it each time, in the same forms.
    void anOrderIsReadOnce_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<QJsonValue>("numarul");
        QTest::addColumn<QJsonValue>("blocat");
        QTest::addColumn<int>("idCitit");
        QTest::addColumn<QString>("numarText");
        QTest::addColumn<qint64>("numar");
        QTest::addColumn<bool>("blocatCitit");
        QTest::newRow("numbers") << QJsonValue(7) << QJsonValue(60) << QJsonValue(true) << 7 << u"60"_s
                                 << qint64(60) << true;
        // The id and the number are parsed past their blanks, giving 8 and 15, while numarulText
        // keeps its blanks. The text "true" does not set the flag.
        QTest::newRow("texts") << QJsonValue(u" 8 "_s) << QJsonValue(u" 15 "_s) << QJsonValue(u"true"_s) << 8
                               << u" 15 "_s << qint64(15) << false;
        // 12.7 is cut to 12, not rounded to 13, while the text keeps the fraction.
        QTest::newRow("a fraction") << QJsonValue(9) << QJsonValue(12.7) << QJsonValue(1) << 9 << u"12.7"_s
                                    << qint64(12) << false;
        // Text that is no number reads as 0 without an error, for the id as well as for the
        // number; numarulText still holds the word.
        QTest::newRow("not a number") << QJsonValue(u"x"_s) << QJsonValue(u"multe"_s) << QJsonValue(false) << 0
                                      << u"multe"_s << qint64(0) << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined)
                                 << QJsonValue(QJsonValue::Undefined) << 0 << QString() << qint64(0) << false;
    }
    void anOrderIsReadOnce()
    {
        QFETCH(QJsonValue, id);
        QFETCH(QJsonValue, numarul);
        QFETCH(QJsonValue, blocat);
        QJsonObject o{{u"unitate"_s, u"Școala Gimnazială ÎNVINGĂTORII"_s}, {u"id_unit_sc"_s, 101},
                      {u"promotia"_s, 2026}, {u"tip"_s, u"Foaie matricolă"_s}, {u"blocat_isj"_s, true}};
        for (const auto &[cheie, v] : {std::pair{u"id"_s, id}, std::pair{u"numarul"_s, numarul},
                                       std::pair{u"blocat"_s, blocat}})
            if (!v.isUndefined())
                o.insert(cheie, v);
        // The empty object in front must give a record too: the size is 2 and the order under test
        // sits at index 1, so records line up with the objects read.
        const QList<ac::ComandaIsj> c = ac::citesteIsj({QJsonObject(), o});
        QCOMPARE(c.size(), 2);
        const ac::ComandaIsj &k = c.at(1);
        QCOMPARE(k.obiect, o);
        QTEST(k.id, "idCitit");
        QTEST(k.numarulText, "numarText");
        QTEST(k.numarul, "numar");
        // The record's number must equal what ac::numarul reads from the raw object, or sums over
        // the two forms would differ.
        QCOMPARE(k.numarul, ac::numarul(o));
        QTEST(k.blocat, "blocatCitit");
        QVERIFY(k.blocatIsj);
        QCOMPARE(k.promotia, u"2026"_s);
        QCOMPARE(k.idUnitate, u"101"_s);
        // Lower-cased only when a search needs it.
        QVERIFY(k.unitateMica.isNull());
        // pregatesteCautarea writes into the list it is given, so it works on a copy; k refers
        // into c, whose records stay as they were read.
        QList<ac::ComandaIsj> cautate = c;
        ac::pregatesteCautarea(cautate);
        // The capitals Î and Ă must be lowered too, or a search for „învingătorii” would miss this
        // school.
        QCOMPARE(cautate.at(1).unitateMica, u"școala gimnazială învingătorii"_s);
    }

    void choicesAreDistinctAndSortedByCharacterCode()
    {
        QList<QJsonObject> c = judetLogica();
        // „2026 seral” and „certificat” nearly equal existing values and must stay entries of
        // their own. In the next order 2024 is a number and has to join the list as text.
        c.append(comandaLogica(6, 103, u"C"_s, u"2026 seral"_s, u"certificat"_s, 1, false, false));
        c.append(QJsonObject{{u"id"_s, 7}, {u"promotia"_s, 2024}, {u"tip"_s, u"Ăsta"_s}});
        // Promotions run downwards: „2026 seral” stands before „2026” because the longer of two
        // texts with the same start is the greater. „2026” occurs in four orders and is listed
        // once.
        QCOMPARE(ac::promotii(c), (QStringList{u"2026 seral"_s, u"2026"_s, u"2025"_s, u"2024"_s}));
        // Upper case before lower case, and "Ă" after every ASCII letter.
        QCOMPARE(ac::tipuri(c), (QStringList{u"Certificat"_s, u"Diplomă de bacalaureat"_s, u"Foaie matricolă"_s,
                                             u"certificat"_s, u"Ăsta"_s}));
    }

    void lockCountsAndTotals()
    {
        const QList<QJsonObject> c = judetLogica();
        // deBlocat takes orders that are sent and not yet locked, so order 1 is missing from it.
        // deSchimbat with true takes the unlocked ones, sent or not, and includes it. For
        // unlocking, both ways give 3 and 4.
        QCOMPARE(ac::deBlocat(c), (QList<int>{2, 5}));
        QCOMPARE(ac::deDeblocat(c), (QList<int>{3, 4}));
        QCOMPARE(ac::deSchimbat(c, true), (QList<int>{1, 2, 5}));
        QCOMPARE(ac::deSchimbat(c, false), (QList<int>{3, 4}));
        QCOMPARE(ac::deBlocat(c.mid(0, 1)), QList<int>{});
        // The missing number adds 0; the units are the visible orders' distinct ids.
        QCOMPARE(ac::rezumat(c), u"5 comenzi · 3 unități · 185 acte"_s);
        // Orders 3 and 4 both belong to unit 102, hence one unit; 90 plus a missing number makes
        // 90.
        QCOMPARE(ac::rezumat(c.mid(2, 2)), u"2 comenzi · 1 unități · 90 acte"_s);
        // Kinds are listed by falling sum: 120, 60, 5. By name „Certificat” would lead, by first
        // appearance „Foaie matricolă”.
        const QList<ac::TotalTip> t = ac::totaluri(c);
        QCOMPARE(t.size(), 3);
        QCOMPARE(t.at(0).tip, u"Diplomă de bacalaureat"_s);
        QCOMPARE(t.at(0).acte, 120);
        QCOMPARE(t.at(0).comenzi, 2);
        QCOMPARE(t.at(1).tip, u"Foaie matricolă"_s);
        // Order 4 has no number, so it adds nothing to this sum but still counts as the second
        // order.
        QCOMPARE(t.at(1).acte, 60);
        QCOMPARE(t.at(1).comenzi, 2);
        QCOMPARE(t.at(2).acte, 5);
        // The same sums over the orders read once.
        const QList<ac::ComandaIsj> citite = ac::citesteIsj(c);
        QCOMPARE(ac::deBlocat(citite), ac::deBlocat(c));
        QCOMPARE(ac::deDeblocat(citite), ac::deDeblocat(c));
        QCOMPARE(ac::rezumat(citite), ac::rezumat(c));
        QCOMPARE(ac::totaluri(citite), t);
    }

    // The bool gives the direction, true for locking, and title and question need the same value
    // to fit together.
    void bulkQuestions()
    {
        QCOMPARE(ac::titluBlocare(true), u"Blocare ISJ"_s);
        QCOMPARE(ac::intrebareBlocare(2, true),
                 u"Blocați 2 comenzi? Unitățile nu le vor mai putea modifica, debloca sau șterge."_s);
        QCOMPARE(ac::titluBlocare(false), u"Deblocare ISJ"_s);
        QCOMPARE(ac::intrebareBlocare(3, false),
                 u"Deblocați 3 comenzi? Unitățile își vor putea scoate bifa „Blocat” și le vor putea corecta."_s);
    }

    void unitWorkbookReadsBack()
    {
        // The second order holds the awkward input: promotion as text, no number, blocat as 1 and
        // the inspectorate's lock set.
        const QList<QJsonObject> c{
            QJsonObject{{u"promotia"_s, 2026}, {u"tip"_s, u"Foaie matricolă"_s}, {u"numarul"_s, 60},
                        {u"blocat"_s, true}},
            QJsonObject{{u"promotia"_s, u"2025"_s}, {u"tip"_s, u"Diplomă"_s}, {u"blocat"_s, 1},
                        {u"blocat_isj"_s, true}}};
        const platform::XlsxReader r = platform::XlsxReader::fromBytes(ac::xlsxUnitate(c));
        QCOMPARE(r.sheetNames(), QStringList{u"Comenzi"_s});
        const platform::XlsxSheetData s = r.readSheet();
        // Row 0 holds the headings, so the first order is in row 1 and two orders make three rows.
        QCOMPARE(s.rows.size(), 3);
        QStringList capete;
        for (const platform::XlsxCell &cel : s.rows.at(0))
            capete.append(cel.text);
        QCOMPARE(capete, (QStringList{u"Nr."_s, u"Promoția"_s, u"Tipul actului de studii"_s, u"Numărul"_s,
                                      u"Blocat"_s}));
        // Column 0 is the running position, stored as a number cell. These orders have no id, so
        // the 2 in the next row can come only from the place in the list.
        QCOMPARE(s.cell(1, 0).type, platform::XlsxCellType::Integer);
        QCOMPARE(s.cell(2, 0).toInteger(), 2);
        QCOMPARE(s.cell(1, 1).type, platform::XlsxCellType::Text);
        QCOMPARE(s.cell(1, 1).text, u"2026"_s);
        QCOMPARE(s.cell(1, 3).toInteger(), 60);
        QCOMPARE(s.cell(1, 4).text, u"da"_s);
        // No number is 0; a flag of 1 and the inspectorate's lock do not make it "da".
        QCOMPARE(s.cell(2, 3).type, platform::XlsxCellType::Integer);
        QCOMPARE(s.cell(2, 3).toInteger(), 0);
        QCOMPARE(s.cell(2, 4).text, u"nu"_s);
    }

    // The position and the counts are numbers; a promotion stays text even when the server
    // sends it as a number, and the flags are words.
    void workbooksColumnsKeepTheirKind_data()
    {
        using T = platform::XlsxCellType;
        // No column is added here, so this helper has to set up the table, and before the first
        // newRow. The rows then give the workbook's bytes, the sheet's name and the expected cell
        // types from left to right.
        test_fixture::coloaneTipuriXlsx();
        const QList<QJsonObject> unitate{
            QJsonObject{{u"promotia"_s, 2026}, {u"tip"_s, u"Foaie matricolă"_s}, {u"numarul"_s, 60}, {u"blocat"_s, true}},
            QJsonObject{{u"promotia"_s, u"2025"_s}, {u"tip"_s, u"Diplomă"_s}, {u"numarul"_s, u"12"_s}}};
        saveSample(u"Comenzi_unitate.xlsx"_s, ac::xlsxUnitate(unitate));
        QTest::newRow("unit's orders") << ac::xlsxUnitate(unitate) << u"Comenzi"_s
                                       << QList<T>{T::Integer, T::Text, T::Text, T::Integer, T::Text};
        // Built once and used for the rows of both sheets. Order 4 has no number, so the 0 written
        // in its place also has to fit the Integer column.
        const QByteArray judet = ac::xlsxIsj(judetLogica());
        saveSample(u"Comenzi_ISJ.xlsx"_s, judet);
        QTest::newRow("county's orders") << judet << u"Comenzi"_s
                                         << QList<T>{T::Integer, T::Text, T::Text, T::Text, T::Integer, T::Text, T::Text};
        QTest::newRow("totals by kind") << judet << u"Totaluri pe tip"_s << QList<T>{T::Text, T::Integer, T::Integer};
    }

    // coloaneAltfel takes no arguments, so it fetches the current row itself; the test passes when
    // it answers with an empty text.
    void workbooksColumnsKeepTheirKind() { QCOMPARE(test_fixture::coloaneAltfel(), QString()); }

    void countyWorkbookHasBothSheets()
    {
        const platform::XlsxReader r = platform::XlsxReader::fromBytes(ac::xlsxIsj(judetLogica()));
        QCOMPARE(r.sheetNames(), (QStringList{u"Comenzi"_s, u"Totaluri pe tip"_s}));
        const platform::XlsxSheetData s = r.readSheet(u"Comenzi"_s);
        // Five orders and the headings. Rows 3 and 4 are therefore orders 3 and 4: one with both
        // flags, one with no number and the inspectorate's lock alone.
        QCOMPARE(s.rows.size(), 6);
        QCOMPARE(s.cell(0, 5).text, u"Trimisă de unitate"_s);
        QCOMPARE(s.cell(0, 6).text, u"Blocată ISJ"_s);
        QCOMPARE(s.cell(3, 1).text, u"Liceul Tehnologic"_s);
        QCOMPARE(s.cell(3, 2).text, u"2025"_s);
        QCOMPARE(s.cell(3, 4).toInteger(), 90);
        QCOMPARE(s.cell(3, 5).text, u"da"_s);
        QCOMPARE(s.cell(3, 6).text, u"da"_s);
        QCOMPARE(s.cell(4, 4).toInteger(), 0);
        QCOMPARE(s.cell(4, 5).text, u"nu"_s);
        QCOMPARE(s.cell(4, 6).text, u"da"_s);
        const platform::XlsxSheetData t = r.readSheet(u"Totaluri pe tip"_s);
        // Headings and three kinds, in the sequence of totaluri. Column 1 counts orders and column
        // 2 sums their numbers.
        QCOMPARE(t.rows.size(), 4);
        QCOMPARE(t.cell(0, 2).text, u"Total acte"_s);
        QCOMPARE(t.cell(1, 0).text, u"Diplomă de bacalaureat"_s);
        QCOMPARE(t.cell(1, 1).toInteger(), 2);
        QCOMPARE(t.cell(1, 2).toInteger(), 120);
        QCOMPARE(t.cell(2, 2).toInteger(), 60);
    }

    void countyFileNameCarriesTheCleanedPromotion_data()
    {
        QTest::addColumn<QString>("promotia");
        QTest::addColumn<QString>("nume");
        QTest::newRow("none") << QString() << u"Comenzi_acte_de_studii.xlsx"_s;
        QTest::newRow("plain") << u"2026"_s << u"Comenzi_acte_de_studii_2026.xlsx"_s;
        // The blank and the slash each become one underscore, while letters with diacritics stay
        // in the name.
        QTest::newRow("runs cleaned") << u"2026 seral/frecvență redusă"_s
                                      << u"Comenzi_acte_de_studii_2026_seral_frecvență_redusă.xlsx"_s;
        // The run "../" becomes one underscore, which follows the one that separates the suffix,
        // hence two in a row. No slash is left, so the result is still a bare file name.
        QTest::newRow("a path") << u"../x"_s << u"Comenzi_acte_de_studii__x.xlsx"_s;
    }
    void countyFileNameCarriesTheCleanedPromotion()
    {
        QFETCH(QString, promotia);
        // The null text of the first row becomes nullopt, for no promotion chosen. The test is
        // isNull, so an empty but non-null text would go through as a promotion.
        QTEST(ac::numeFisierIsj(promotia.isNull() ? std::nullopt : std::optional<QString>(promotia)), "nume");
    }

    void savedMessagesNameTheFolderUsed()
    {
        // The user's folders move under a temporary root, so the result does not depend on the
        // account running the test. Declared before the guard below, acasa outlives it, and the
        // root is reset before the directory is removed.
        QTemporaryDir acasa;
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        // A failing QCOMPARE returns from the function at once; the guard resets the root on that
        // path too. It needs a name, as a temporary would run its reset straight away.
        const auto faraAcasa = qScopeGuard([] { platform::setUserFoldersRootForTests(std::nullopt); });

        const QString descarcari = QDir(platform::downloadsFolder()).filePath(u"Acte_de_studiu_comenzi.xlsx"_s);
        QCOMPARE(ac::mesajExcelUnitate(descarcari), u"Excel salvat în Descărcări: Acte_de_studiu_comenzi.xlsx."_s);
        // Without Downloads: the program's temporary folder by its path, never "Descărcări".
        const QString temp = QDir(platform::privateTemporaryFolder()).filePath(u"Comenzi_acte_de_studii.xlsx"_s);
        // The path is shown with the platform's separators, so the expected text goes through the
        // same conversion. The county's message also carries the number of orders.
        QCOMPARE(ac::mesajExcelIsj(temp, 4), u"Excel salvat în "_s + QDir::toNativeSeparators(platform::privateTemporaryFolder())
                                                 + u": Comenzi_acte_de_studii.xlsx (4 comenzi)."_s);
    }
};

// Runs without a GUI application. The .moc include has to follow the class, because its Q_OBJECT
// stands in a .cpp.
QTEST_GUILESS_MAIN(TstActeComenziLogic)
#include "tst_acte_comenzi_logic.moc"
