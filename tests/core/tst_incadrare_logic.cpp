/*
 * Checks the rules behind a teacher and teaching-post staffing screen without any window: reading
 * loose JSON values, checking personal codes, folding and searching text, resolving cascading
 * choices, filtering chairs and filling the dialog's record. Most inputs are small JSON snippets
 * turned into objects by the incadrare_test helpers, passed to one function, and compared with an
 * exact result. Where many cases share one check, a _data slot fills a table and its partner slot
 * runs once per row. The cases share no state, so they can run in any order or singly. Many rows
 * pin down how odd input is read, such as numbers sent as text, nulls and zero dates, so a changed
 * expectation here means changed behaviour for users.
 */
#include "core/incadrare/incadrare_logic.h"

#include "incadrare_json.h"
#include "support/metatipuri_test.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace incadrare;

namespace {

// Reduces a result to its displayed names, so one string list comparison checks both which rows
// were kept and their order. The names come from numeAfisat, not from the raw field, which is why
// a vacant post shows up as "POST VACANT" whatever its JSON name says.
QStringList numeCatedre(const QList<QJsonObject> &rows)
{
    QStringList out;
    for (const QJsonObject &r : rows)
        out.append(numeAfisat(r, false, {}));
    return out;
}

// Writes a selection as one line with "-" for a level without a choice, so {nullopt, 13, 104}
// becomes "-,13,104". Empty levels keep their place, and a failed comparison shows the whole
// chain.
QString textSel(const QList<std::optional<int>> &sel)
{
    QStringList out;
    for (const auto &v : sel)
        out.append(v ? QString::number(*v) : u"-"_s);
    return out.join(u',');
}

using OptInt = std::optional<int>;

} // namespace


// The class has no fields; each slot builds its own input. Qt Test finds the private slots through
// the meta-object, so a new check has to be a private slot here to be run.
class TstIncadrareLogic : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void intSauNulReads_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<OptInt>("expected");
        QTest::newRow("integer") << QJsonValue(12) << OptInt(12);
        // Fractions are cut toward zero, not rounded or floored: 12.9 gives 12 and -3.7 gives -3,
        // where flooring would give -4.
        QTest::newRow("decimal truncated") << QJsonValue(12.9) << OptInt(12);
        QTest::newRow("negative decimal toward zero") << QJsonValue(-3.7) << OptInt(-3);
        QTest::newRow("text trimmed") << QJsonValue(u" 12 "_s) << OptInt(12);
        // Text goes through the same number reading as JSON numbers, so "12.0" is 12. The decimal
        // sign must be a point: "1,5" further down gives no value instead of 1.
        QTest::newRow("decimal text") << QJsonValue(u"12.0"_s) << OptInt(12);
        QTest::newRow("empty text") << QJsonValue(u"  "_s) << OptInt();
        QTest::newRow("word") << QJsonValue(u"doi"_s) << OptInt();
        QTest::newRow("decimal comma") << QJsonValue(u"1,5"_s) << OptInt();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << OptInt();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << OptInt();
        // A JSON boolean must not turn into id 1, which would silently point at a real row.
        QTest::newRow("true is no id") << QJsonValue(true) << OptInt();
        QTest::newRow("object") << QJsonValue(QJsonObject{{u"a"_s, 1}}) << OptInt();
    }
    void intSauNulReads()
    {
        QFETCH(QJsonValue, value);
        QFETCH(OptInt, expected);
        QCOMPARE(intSauNul(value), expected);
    }

    void validareCnpRules_data()
    {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("message");
        // An empty message stands for a code that passes, since the partner slot turns a missing
        // error into an empty string.
        QTest::newRow("valid") << u"2810309044566"_s << QString();
        QTest::newRow("trimmed") << u" 2810309044566 "_s << QString();
        // The one-digit codes 1 and 2 mark the vacant and the reserved post, not people. They have
        // to pass before the 13-digit rule, and blanks around them are trimmed first.
        QTest::newRow("fictive vacant") << u"1"_s << QString();
        QTest::newRow("fictive reserved") << u" 2"_s << QString();
        QTest::newRow("empty") << u"  "_s << u"CNP-ul este obligatoriu."_s;
        QTest::newRow("12 digits") << u"281030904456"_s << u"CNP-ul trebuie să aibă exact 13 cifre."_s;
        QTest::newRow("letter") << u"28103090445A6"_s << u"CNP-ul trebuie să aibă exact 13 cifre."_s;
        // Both parts are wrong here: after the sex digit and the year 90 come month 13 and day 00.
        // The expected message names the day, so the day is tested before the month.
        QTest::newRow("day before month") << u"1901300040076"_s << u"CNP greşit: ziua (0)."_s;
        QTest::newRow("day 32") << u"1900232040076"_s << u"CNP greşit: ziua (32)."_s;
        QTest::newRow("month 13") << u"1901301040076"_s << u"CNP greşit: luna (13)."_s;
        // The last digit is wrong here too, yet the county is reported, so the county range is
        // tested before the control digit.
        QTest::newRow("county 83") << u"1900228830000"_s << u"CNP greşit: judeţul (83)."_s;
        QTest::newRow("county 00") << u"1900228000000"_s << u"CNP greşit: judeţul (0)."_s;
        // 82 is the highest county number these rows accept; the control digit fits as well,
        // because the weighted sum is 165, which leaves 0 when divided by 11.
        QTest::newRow("county 82 passes") << u"1900228820000"_s << QString();
        // Day and month are checked as separate ranges, not as a calendar date, so 31 with month
        // 02 gets through.
        QTest::newRow("31 February passes") << u"1900231040005"_s << QString();
        // With the weights 2 7 9 1 4 6 3 5 8 2 7 9 the first twelve digits sum to 186, and 186 mod
        // 11 is 10. A remainder of 10 cannot be one digit, so the control digit is 1 by rule; the
        // next row has the same twelve digits ending in 0 and is refused.
        QTest::newRow("remainder 10 wants 1") << u"1900228040051"_s << QString();
        QTest::newRow("remainder 10 refuses 0") << u"1900228040050"_s
                                                << u"CNP greşit: cifra de control nu se potriveşte."_s;
    }
    void validareCnpRules()
    {
        QFETCH(QString, cnp);
        QFETCH(QString, message);
        // validareCnp returns an optional message, with no value for a valid code; the empty
        // default lets both outcomes fit one column.
        QCOMPARE(validareCnp(cnp).value_or(QString()), message);
    }

    void foldingAndWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("match");
        QTest::newRow("cedilla by plain") << u"Ştefan Andrei"_s << u"stefan"_s << true;
        QTest::newRow("capitals") << u"Ştefan"_s << u"ŞTEFAN"_s << true;
        // Romanian Ş is stored in two forms, with a cedilla or with a comma below. Both fold to
        // plain s, so text typed in one form finds data saved in the other.
        QTest::newRow("comma below by cedilla") << u"Ștefan"_s << u"ştefan"_s << true;
        QTest::newRow("ă and â by a") << u"Mărculescu Ioana"_s << u"marculescu"_s << true;
        // The query is split into words and each must occur somewhere in the text, even in the
        // middle of a word and in any order. "eng lim" matches, while "eng fra" below fails
        // because of "fra" alone.
        QTest::newRow("words any order, inside words") << u"Limba engleză"_s << u"eng lim"_s << true;
        QTest::newRow("ştiinţe both spellings") << u"Ştiinţe și științe"_s << u"stiinte"_s << true;
        QTest::newRow("one word missing") << u"Limba engleză"_s << u"eng fra"_s << false;
        // A query of blanks has no words left to look for, so it matches any text; the list search
        // relies on this to show every row while the box is blank.
        QTest::newRow("blanks match all") << u"orice"_s << u"   "_s << true;
        QTest::newRow("tab, no-break space and new line part words")
            << u"Limba engleză"_s << u"\teng\u00A0\nlim "_s << true;
        // Despite the row's name, ü does fold to u, so "muller" finds "Müller". The next row shows
        // the limit: ä is not folded.
        QTest::newRow("other accents kept") << u"Müller"_s << u"muller"_s << true;
        QTest::newRow("ä stays") << u"Bär"_s << u"bar"_s << false;
    }
    void foldingAndWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(bool, match);
        QCOMPARE(potrivesteCuvinte(text, query), match);
    }

    void foldKeepsLength()
    {
        // Sixteen letters go in and sixteen come out: folding replaces letter for letter, so a
        // position in the folded text is also valid in the original.
        QCOMPARE(textNormalizat(u"ĂÂÎȘŞȚŢáàéèíóúüö"_s), u"aaissttaaeeiouuo"_s);
        // Null folds to empty text and a number to its digits, so callers can pass a JSON field
        // without checking its type.
        QCOMPARE(textNormalizat(QJsonValue(QJsonValue::Null)), QString());
        QCOMPARE(textNormalizat(QJsonValue(12)), u"12"_s);
    }

    void alphabeticalOrderFolds()
    {
        const QList<QJsonObject> rows = incadrare_test::randuri(
            R"([{"id":1,"text":"Tehnologie"},{"id":2,"text":"Şah"},{"id":3,"text":"Sport"},{"id":4},
                {"id":5,"text":"Ab"},{"id":6,"text":"abc"},{"id":7,"text":"Sa"}])");
        QStringList ids;
        for (const QJsonObject &r : ordonatAlfabetic(rows))
            ids.append(QString::number(r.value(u"id"_s).toInt()));
        // Ş sorts with S (as "sah"), not after every S; a missing text first; a prefix first.
        QCOMPARE(ids.join(u','), u"4,5,6,7,2,3,1"_s);
        QCOMPARE(rows.first().value(u"id"_s).toInt(), 1);   // the input is untouched
    }

    void deduLantCases_data()
    {
        QTest::addColumn<QString>("levels");
        QTest::addColumn<OptInt>("value");
        QTest::addColumn<QString>("sel");
        QTest::addColumn<bool>("orfan");
        // Three levels, top first, each row naming its parent in the level above. Parents appear
        // as a number, as text "2" and as 12.0, and all three forms must match the same integer
        // id. Rows 103 and 13 have no parent, 14 points to an unlisted 99, and id 101 occurs twice
        // with different parents.
        const QString trei = uR"([[{"id":1},{"id":2}],
            [{"id":11,"parinte":1},{"id":12,"parinte":"2"},{"id":13},{"id":14,"parinte":99}],
            [{"id":101,"parinte":11},{"id":102,"parinte":12.0},{"id":103},{"id":104,"parinte":13},
             {"id":105,"parinte":14},{"id":101,"parinte":12}]])"_s;
        QTest::newRow("no value") << trei << OptInt() << u"-,-,-"_s << false;
        // The chain is worked out upward from the lowest level: 101 has parent 11, and 11 has
        // parent 1, giving "1,11,101".
        QTest::newRow("complete chain") << trei << OptInt(101) << u"1,11,101"_s << false;
        QTest::newRow("text and decimal parents") << trei << OptInt(102) << u"2,12,102"_s << false;
        QTest::newRow("row without parent") << trei << OptInt(103) << u"-,-,103"_s << true;
        // An unknown value stays selected at its own level instead of being dropped, with the
        // levels above left empty and the orphan mark set.
        QTest::newRow("value no row has") << trei << OptInt(999) << u"-,-,999"_s << true;
        // The climb stops halfway: 104 leads to 13, which names no parent, so the top slot stays
        // empty and the value counts as an orphan.
        QTest::newRow("parent without its parent") << trei << OptInt(104) << u"-,13,104"_s << true;
        // The top id comes from the parent field of row 14 and is not looked up in the first
        // level. 99 fills the top slot, so the chain is not an orphan even though no row has that
        // id.
        QTest::newRow("top parent not listed") << trei << OptInt(105) << u"99,14,105"_s << false;
        // The first row with id 101 has parent 11 and the later one parent 12. A search that kept
        // the last match would give "2,12,101".
        QTest::newRow("first of equal ids decides") << trei << OptInt(101) << u"1,11,101"_s << false;
        // With a single level there is no parent to miss, so 77 is accepted although the list
        // holds just 5.
        QTest::newRow("one level never orphan") << uR"([[{"id":5}]])"_s << OptInt(77) << u"77"_s << false;
    }
    void deduLantCases()
    {
        QFETCH(QString, levels);
        QFETCH(OptInt, value);
        QFETCH(QString, sel);
        QFETCH(bool, orfan);
        RanduriNiveluri niveluri;
        // randuri takes JSON text, so each level of the parsed array is written back to text
        // before it becomes a list of rows.
        for (const QJsonValue &nivel : QJsonDocument::fromJson(levels.toUtf8()).array())
            niveluri.append(incadrare_test::randuri(QJsonDocument(nivel.toArray()).toJson().constData()));
        const LantCascada lant = deduLant(niveluri, value);
        QCOMPARE(textSel(lant.sel), sel);
        QCOMPARE(lant.orfan, orfan);
    }

    void optiuniNivelAndRandPe()
    {
        const RanduriNiveluri niveluri{incadrare_test::randuri(R"([{"id":1},{"id":2}])"),
                                      incadrare_test::randuri(R"([{"id":11,"parinte":1},{"id":12,"parinte":"2"},
                                                        {"id":13,"parinte":1.0},{"id":14}])")};
        QCOMPARE(optiuniNivel(niveluri, {std::nullopt, std::nullopt}, 0).size(), 2);
        // A lower level offers nothing until its parent is chosen; the top level, checked just
        // above, offers its rows without any choice.
        QCOMPARE(optiuniNivel(niveluri, {std::nullopt, std::nullopt}, 1).size(), 0);
        const QList<QJsonObject> copii = optiuniNivel(niveluri, {1, std::nullopt}, 1);
        // Under parent 1 come 11 and 13, as 1.0 equals 1. Row 12 belongs to parent 2, and row 14
        // has no parent and so is not offered.
        QCOMPARE(copii.size(), 2);
        QCOMPARE(copii.at(1).value(u"id"_s).toInt(), 13);
        QCOMPARE(optiuniNivel(niveluri, {3, std::nullopt}, 1).size(), 0);
        QVERIFY(randPe(niveluri, 1, 12).has_value());
        QVERIFY(!randPe(niveluri, 1, 99).has_value());
        // A level past the end gives no row instead of reading outside the list.
        QVERIFY(!randPe(niveluri, 5, 1).has_value());
    }

    // The list: filter, order, tie-break, reversal and the pinned new chair.
    void chairList_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<int>("unde");
        QTest::addColumn<int>("ordine");
        QTest::addColumn<bool>("desc");
        QTest::addColumn<int>("fixat");
        QTest::addColumn<bool>("lipsuri");
        QTest::addColumn<QStringList>("nume");
        // The enums travel through the table as plain ints and are cast back in the test slot.
        const int ambele = int(UndeCaut::ambele), cadru = int(UndeCaut::cadru);
        const int oCadru = int(Ordine::cadru), oCatedra = int(Ordine::catedra), oNorma = int(Ordine::norma);
        QTest::newRow("by teacher, vacant among names")
            << QString() << ambele << oCadru << false << 0 << false
            << QStringList{u"Bălan Dan"_s, u"Ionescu Ion"_s, u"POST VACANT"_s, u"Ştefan Ana"_s, u"Zamfir Radu"_s};
        QTest::newRow("stefan finds Ştefan") << u"stefan"_s << ambele << oCadru << false << 0 << false
                                             << QStringList{u"Ştefan Ana"_s};
        // With both fields searched, the words may be split between them: "mat" is found in the
        // chair Matematică and "ion" in the teacher's name. Searching teachers alone, two rows
        // below, therefore finds nothing.
        QTest::newRow("mat ion both") << u"mat ion"_s << ambele << oCadru << false << 0 << false
                                      << QStringList{u"Ionescu Ion"_s};
        QTest::newRow("mat ion apart by a tab") << u"mat\tion"_s << ambele << oCadru << false << 0 << false
                                               << QStringList{u"Ionescu Ion"_s};
        QTest::newRow("mat ion teacher only") << u"mat ion"_s << cadru << oCadru << false << 0 << false << QStringList{};
        QTest::newRow("blanks filter nothing") << u"   "_s << ambele << oCatedra << false << 0 << false
            << QStringList{u"POST VACANT"_s, u"Ştefan Ana"_s, u"Zamfir Radu"_s, u"Ionescu Ion"_s, u"Bălan Dan"_s};
        QTest::newRow("chair search, by chair") << u"ic"_s << int(UndeCaut::catedra) << oCatedra << false << 0 << false
                                                << QStringList{u"Ştefan Ana"_s, u"Ionescu Ion"_s};
        QTest::newRow("both searched, by chair") << u"ma"_s << ambele << oCatedra << false << 0 << false
                                                 << QStringList{u"Ionescu Ion"_s, u"Bălan Dan"_s};
        QTest::newRow("missing data only") << QString() << ambele << oCadru << false << 0 << true
                                           << QStringList{u"Ionescu Ion"_s, u"Zamfir Radu"_s};
        // The norms read as 0, 0, 0.5, 0.5 and 1, since "0,75" has a comma and counts as 0. Equal
        // norms are ordered by displayed name, which puts POST VACANT before Zamfir and Bălan
        // before Ştefan.
        QTest::newRow("norm, ties by name, comma is 0")
            << QString() << ambele << oNorma << false << 0 << false
            << QStringList{u"POST VACANT"_s, u"Zamfir Radu"_s, u"Bălan Dan"_s, u"Ştefan Ana"_s, u"Ionescu Ion"_s};
        // Descending is the exact reverse of the ascending list, so names within equal norms run
        // backwards too.
        QTest::newRow("norm descending reverses ties too")
            << QString() << ambele << oNorma << true << 0 << false
            << QStringList{u"Ionescu Ion"_s, u"Ştefan Ana"_s, u"Bălan Dan"_s, u"Zamfir Radu"_s, u"POST VACANT"_s};
        // Row 5 would come last by name but moves to the front, while the others keep their order.
        // Pinning does not get round the search, as the next row shows.
        QTest::newRow("pinned first") << QString() << ambele << oCadru << false << 5 << false
            << QStringList{u"Zamfir Radu"_s, u"Bălan Dan"_s, u"Ionescu Ion"_s, u"POST VACANT"_s, u"Ştefan Ana"_s};
        QTest::newRow("pinned but filtered out") << u"stefan"_s << ambele << oCadru << false << 5 << false
                                                 << QStringList{u"Ştefan Ana"_s};
    }
    void chairList()
    {
        QFETCH(QString, cautare);
        QFETCH(int, unde);
        QFETCH(int, ordine);
        QFETCH(bool, desc);
        QFETCH(int, fixat);
        QFETCH(bool, lipsuri);
        QFETCH(QStringList, nume);
        // Row 3 carries the name "X" together with post_vacant true, so a result showing "X" would
        // mean the flag was ignored. "0.5" and "0.50" differ as text but must tie as numbers.
        const QList<QJsonObject> catedre = incadrare_test::randuri(R"([
            {"id_cadre_did":1,"doar_nume_si_prenume":"Ştefan Ana","catedra_completa":"Fizică","norma":"0.5"},
            {"id_cadre_did":2,"doar_nume_si_prenume":"Ionescu Ion","catedra_completa":"Matematică","norma":1,"lipsuri":["data"]},
            {"id_cadre_did":3,"post_vacant":true,"doar_nume_si_prenume":"X","catedra_completa":"Chimie","norma":0},
            {"id_cadre_did":4,"doar_nume_si_prenume":"Bălan Dan","catedra_completa":"Română","norma":"0.50"},
            {"id_cadre_did":5,"doar_nume_si_prenume":"Zamfir Radu","catedra_completa":"Istorie","norma":"0,75","lipsuri":["mod"]}])");
        FiltruCatedre f;
        f.cautare = cautare;
        f.unde = UndeCaut(unde);
        f.ordine = Ordine(ordine);
        f.descrescator = desc;
        // 0 in the table means nothing is pinned, so the optional stays empty instead of holding
        // id 0.
        if (fixat)
            f.fixat = fixat;
        f.doarLipsuri = lipsuri;
        QCOMPARE(numeCatedre(catedreFiltrate(catedre, f)), nume);
    }

    void displayRules()
    {
        // Whole numbers are shown without decimals and others with two, so 18 stays "18" and "0.5"
        // becomes "0.50". Text that is not a number, such as "1,5", shows as "0".
        QCOMPARE(fmt(QJsonValue(18)), u"18"_s);
        QCOMPARE(fmt(QJsonValue(u"0.5"_s)), u"0.50"_s);
        QCOMPARE(fmt(QJsonValue(1.056)), u"1.06"_s);
        QCOMPARE(fmt(QJsonValue(u"1,5"_s)), u"0"_s);
        QCOMPARE(fmt(QJsonValue()), u"0"_s);
        QCOMPARE(culoareNorma(QJsonValue(0)), 0x61000000u);
        QCOMPARE(culoareNorma(QJsonValue(u"1.01"_s)), 0xFFE65100u);
        // A value a hair under 1 must not get the colour of a part norm such as 0.5; the
        // comparison with 1 has to allow for small rounding errors in summed fractions.
        QCOMPARE(culoareNorma(QJsonValue(0.99995)), 0xFF2E7D32u);
        QCOMPARE(culoareNorma(QJsonValue(0.5)), 0xFF42A5F5u);
        QCOMPARE(dataRo(QJsonValue(u"2024-09-01"_s)), u"01.09.2024"_s);
        // The database's zero date and text that is no date both show as nothing, not as an
        // invalid date.
        QCOMPARE(dataRo(QJsonValue(u"0000-00-00"_s)), QString());
        QCOMPARE(dataRo(QJsonValue(u"ieri"_s)), QString());
        // The word "null" arriving as text is treated as a missing value and shown as a dash.
        QCOMPARE(valoareInfo(QJsonValue(u"null"_s)), u"—"_s);
        // A known key is replaced by its Romanian label, while an unknown one is shown as it came,
        // so a new server key stays visible.
        QCOMPARE(textLipsuri({u"mod"_s, u"x"_s}), u"modul de încadrare, x"_s);
        QVERIFY(obsIncomplet(std::nullopt));
        QVERIFY(obsIncomplet(incadrare_test::obj(R"({"id_statut":3,"viabilitate":0})")));
        QVERIFY(!obsIncomplet(incadrare_test::obj(R"({"id_statut":"3","viabilitate":2})")));
    }

    void writeGateFollowsBooleanOnly()
    {
        // Editing needs a real JSON true: 1 and "true" are refused, so a loosely typed answer
        // cannot open the form. The first argument overrides the record, and when it is true even
        // an editable record stays closed.
        QVERIFY(editabil(false, incadrare_test::obj(R"({"editabil":true})")));
        QVERIFY(!editabil(false, incadrare_test::obj(R"({"editabil":1})")));
        QVERIFY(!editabil(false, incadrare_test::obj(R"({"editabil":"true"})")));
        QVERIFY(!editabil(true, incadrare_test::obj(R"({"editabil":true})")));
    }

    void completionNotes()
    {
        QVERIFY(notaCompletare({}, u"catedra"_s).startsWith(u"Director / director adjunct"_s));
        QCOMPARE(notaCompletare({}, u"altceva"_s), QString());
        // A server note wins over the built-in text only if something is left after trimming. A
        // blank note, or a note_completare that is not an object, falls back to the built-in text;
        // an unknown key without a note gives an empty string.
        QVERIFY(notaCompletare(incadrare_test::obj(R"({"note_completare":{"obs_post":"   "}})"), u"obs_post"_s)
                    .startsWith(u"Post rezervat"_s));
        QCOMPARE(notaCompletare(incadrare_test::obj(R"({"note_completare":{"catedra":" Nota serverului "}})"), u"catedra"_s),
                 u"Nota serverului"_s);
        QVERIFY(notaCompletare(incadrare_test::obj(R"({"note_completare":"text"})"), u"catedra"_s).startsWith(u"Director"_s));
    }

    // The chair dialog's start values, checks and record.
    void chairDialogStart()
    {
        const QJsonObject lookups = incadrare_test::obj(R"({"ore_norma_completa":[{"id":1,"ore":18},{"id":7,"ore":"x"},{"id":2,"ore":"20"}]})");
        StareDialogCatedra nou = stareDialogCatedra(std::nullopt, lookups);
        // The expected value is the row's id, not its hours: the row with "20" is picked over the
        // one with 18, and the unreadable "x" is passed over. With no lookup rows, nothing is
        // preselected.
        QCOMPARE(nou.oreNormaCompleta, OptInt(2));
        QVERIFY(!nou.idCadre());
        QVERIFY(!stareDialogCatedra(std::nullopt, {}).oreNormaCompleta);

        const StareDialogCatedra ed = stareDialogCatedra(incadrare_test::obj(R"({"id_cadre_did":9,"id_cadre":12.0,"CNP":"2810309044566",
            "ore_norma_completa":1,"functie_de_conducere":2,"DATA_EM":"0000-00-00","DECIZIA":5})"), lookups);
        // When editing, the stored value 1 is kept; the default worked out for a new chair must
        // not replace it.
        QCOMPARE(ed.oreNormaCompleta, OptInt(1));
        QCOMPARE(ed.idCadre(), OptInt(12));
        // 2 is not read as yes; the box is ticked for 1, as checked below.
        QVERIFY(!ed.functieConducere);
        QVERIFY(!ed.dataEm);
        QCOMPARE(ed.decizia, u"5"_s);
        QVERIFY(stareDialogCatedra(incadrare_test::obj(R"({"functie_de_conducere":1})"), lookups).functieConducere);
        QCOMPARE(stareDialogCatedra(incadrare_test::obj(R"({"DATA_EM":"2024-09-01"})"), lookups).dataEm, QDate(2024, 9, 1));
        QVERIFY(!stareDialogCatedra(incadrare_test::obj(R"({"DATA_EM":"nu"})"), lookups).dataEm);
        // A null teacher id leaves no teacher chosen, so the dialog does not hold an object
        // without a usable id.
        QVERIFY(!stareDialogCatedra(incadrare_test::obj(R"({"id_cadre":null})"), lookups).cadruAles);
    }

    void chairDialogChecksAndRecord()
    {
        StareDialogCatedra s = stareDialogCatedra(std::nullopt, {});
        s.cadruAles = incadrare_test::obj(R"({"id_cadre":10})");
        // A chosen teacher is not enough; the check keeps failing until the function, level and
        // staffing mode are set as well.
        QVERIFY(s.lipsesteObligatoriu());
        s.idFuncDidactica = 1;
        s.idNivelInvPost = 3;
        s.idModIncadrare = 11;
        QVERIFY(!s.lipsesteObligatoriu());
        s.decizia = u"   "_s;
        // A decision number made of blanks counts as missing here, although the record further
        // down still sends those blanks unchanged.
        QCOMPARE(s.lipsuriDecizie(), (QStringList{u"numărul deciziei"_s, u"data deciziei"_s, u"emitentul deciziei"_s}));
        const QJsonObject r = s.inregistrare();
        // A new chair leaves the key out altogether, whereas an edited one always carries it, as
        // null when the source row had no id. The server can thus tell the two cases apart by the
        // key's presence.
        QVERIFY(!r.contains(u"id_cadre_did"_s));
        QCOMPARE(r.value(u"id_cadre"_s), QJsonValue(10));
        QCOMPARE(r.value(u"DECIZIA"_s), QJsonValue(u"   "_s));       // sent as typed
        QCOMPARE(r.value(u"DATA_EM"_s), QJsonValue(u""_s));
        QCOMPARE(r.value(u"ore_norma_completa"_s), QJsonValue(1));     // no row chosen: the server's default row
        QCOMPARE(r.value(u"functie_de_conducere"_s), QJsonValue(0));
        // The flag goes out as the number 0 or 1, not as a JSON boolean.
        QVERIFY(r.value(u"functie_de_conducere"_s).isDouble());

        s.cadruAles = incadrare_test::obj(R"({"id_cadre":1,"post_vacant":true})");
        QVERIFY(s.fictiv());
        // The decision fields are still blank at this point; the list is empty because a fictive
        // post needs no decision. The flag must be a JSON true, so the same record with
        // post_vacant 1 is treated as a person.
        QVERIFY(s.lipsuriDecizie().isEmpty());
        s.cadruAles = incadrare_test::obj(R"({"id_cadre":1,"post_vacant":1})");
        QVERIFY(!s.fictiv());

        StareDialogCatedra ed = stareDialogCatedra(incadrare_test::obj(R"({"id_cadre":10,"DATA_EM":"2024-09-01"})"), {});
        ed.functieConducere = true;
        QCOMPARE(ed.inregistrare().value(u"id_cadre_did"_s), QJsonValue(QJsonValue::Null));
        QCOMPARE(ed.inregistrare().value(u"DATA_EM"_s), QJsonValue(u"2024-09-01"_s));
        QCOMPARE(ed.inregistrare().value(u"functie_de_conducere"_s), QJsonValue(1));
    }

    // The first row of the post's CNP, whatever its flags; none without one.
    void fictivePostsByTheirCnp()
    {
        const QList<QJsonObject> rows = incadrare_test::randuri(R"([{"id_cadre":6,"CNP":"3","post_vacant":true},
            {"id_cadre":5,"CNP":"1","post_vacant":1},{"id_cadre":7,"CNP":"1","post_vacant":true},
            {"id_cadre":9,"CNP":2,"post_rezervat":true}])");
        // The row with id 5 has post_vacant as 1, not true, and still wins over row 7, because the
        // code "1" decides and the first match is taken. The reserved post is found through code 2
        // even when it is sent as a number.
        QCOMPARE(postFictiv(rows, true)->value(u"id_cadre"_s).toInt(), 5);
        QCOMPARE(postFictiv(rows, false)->value(u"id_cadre"_s).toInt(), 9);
        // The single row left is flagged vacant but has code "3", so the flag alone does not make
        // it the vacant post.
        QVERIFY(!postFictiv(rows.mid(0, 1), true));
        QVERIFY(!postFictiv(rows.mid(0, 3), false));
    }

    void newTeacherStartValues()
    {
        // What was typed in the search starts the new teacher's form: digits alone go to the CNP
        // and leave the name empty, while anything else becomes the name in capitals, including ş
        // to Ş.
        QCOMPARE(startCadruNou(u"2810"_s).cnp, u"2810"_s);
        QCOMPARE(startCadruNou(u"2810"_s).nume, QString());
        QCOMPARE(startCadruNou(u"ştefan 12"_s).nume, u"ŞTEFAN 12"_s);
        QCOMPARE(startCadruNou(QString()).nume, QString());
    }
};

// Generates main(), which runs the slots. The moc include after it is needed because a Q_OBJECT
// class is defined in this source file, not in a header; without it the meta-object code would be
// missing at link time.
QTEST_MAIN(TstIncadrareLogic)
#include "tst_incadrare_logic.moc"
