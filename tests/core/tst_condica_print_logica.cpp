/*
 * Checks how a JSON answer with structures and staff counts becomes options, labels and the
 * request for one print. The fixture passes its JSON through citesteOptiuni, so the lookup tests
 * exercise the parser as well. Where a test has a twin ending in _data, Qt Test runs that first
 * and then repeats the test once per row, with QFETCH and QTEST reading the row's columns by name.
 * No state is shared: optiuniPl parses anew on each call.
 */
#include "core/condica/condica_print_logica.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "support/metatipuri_test.h"

using namespace Qt::StringLiterals;

namespace {

QJsonObject obiectPl(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Two structures, persons counted under both, under a code no structure has and under none.
condica_print::OptiuniPrint optiuniPl()
{
    // The rows are chosen to collide: auxiliar for code 2 comes with 3 and then 5, code 9 is in no
    // structure, one code is empty, and counts come as numbers, as the text "2" and as "x". The
    // expected values below depend on this order, so moving a row can change several tests.
    return condica_print::citesteOptiuni(obiectPl(R"({
        "structuri": [{"cod": "1", "denumire": "Școala", "statut": "PJ"}, {"cod": "2", "denumire": "Sat", "statut": "ARL"}],
        "personal_numar": [
            {"categorie": "nedidactic", "cod_structura": "", "nr": 1},
            {"categorie": "auxiliar", "cod_structura": "9", "nr": "2"},
            {"categorie": "auxiliar", "cod_structura": "2", "nr": 3},
            {"categorie": "educator", "cod_structura": "2", "nr": 4},
            {"categorie": "auxiliar", "cod_structura": "1", "nr": 0},
            {"categorie": "nedidactic", "cod_structura": "1", "nr": "x"},
            {"categorie": "auxiliar", "cod_structura": "2", "nr": 5}
        ]})"));
}

} // namespace

// The macro has to stand at global scope, outside the anonymous namespace; it lets the struct be a
// test-data column that QFETCH reads back.
Q_DECLARE_METATYPE(condica_print::Comutatoare)

class TstCondicaPrintLogica : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coduriCuInStructureOrderThenTheRest_data()
    {
        QTest::addColumn<QStringList>("categorii");
        QTest::addColumn<QStringList>("coduri");
        QTest::newRow("educators") << QStringList{u"educator"_s} << QStringList{u"2"_s};
        // Structures first (1 has no one: 0 and "x"), then "9" and "" as the counts met them.
        QTest::newRow("auxiliary and non-teaching") << QStringList{u"auxiliar"_s, u"nedidactic"_s}
                                                    << QStringList{u"2"_s, u"9"_s, u""_s};
        // The JSON has the row with the empty code before the one with 9, yet the row above
        // expects 9 first. The tail therefore follows the order of the categories asked for: here
        // nedidactic brings the empty code, then auxiliar brings 9. Code 2 stays in front as a
        // known structure.
        QTest::newRow("non-teaching first") << QStringList{u"nedidactic"_s, u"auxiliar"_s}
                                            << QStringList{u"2"_s, u""_s, u"9"_s};
        QTest::newRow("nobody") << QStringList{u"altceva"_s} << QStringList{};
    }
    void coduriCuInStructureOrderThenTheRest()
    {
        QFETCH(QStringList, categorii);
        QTEST(condica_print::_coduriCu(optiuniPl(), categorii), "coduri");
    }

    void nrLaSumsCategoriesAndTheLaterRowWins_data()
    {
        QTest::addColumn<QStringList>("categorii");
        QTest::addColumn<QString>("cod");
        QTest::addColumn<int>("nr");
        // Code 2 has auxiliar rows with 3 and 5; the result is 5, not 8, because a later row for
        // the same category and code replaces the earlier one.
        QTest::newRow("later row replaces") << QStringList{u"auxiliar"_s} << u"2"_s << 5;
        // Across categories the counts add up: 5 auxiliar + 4 educator = 9.
        QTest::newRow("two categories") << QStringList{u"auxiliar"_s, u"educator"_s} << u"2"_s << 9;
        QTest::newRow("text count") << QStringList{u"auxiliar"_s} << u"9"_s << 2;
        QTest::newRow("unreadable count") << QStringList{u"nedidactic"_s} << u"1"_s << 0;
        QTest::newRow("empty code") << QStringList{u"nedidactic"_s} << QString() << 1;
        QTest::newRow("none recorded") << QStringList{u"educator"_s} << u"1"_s << 0;
    }
    void nrLaSumsCategoriesAndTheLaterRowWins()
    {
        QFETCH(QStringList, categorii);
        QFETCH(QString, cod);
        QFETCH(int, nr);
        QCOMPARE(condica_print::_nrLa(optiuniPl().numar, categorii, cod), nr);
    }

    void structureNamesAndSectionTexts()
    {
        const auto o = optiuniPl();
        QCOMPARE(condica_print::_numeStructura(o.structuri, u"1"_s), u"PJ · Școala"_s);
        QCOMPARE(condica_print::_numeStructura(o.structuri, u"2"_s), u"Structură · Sat"_s);
        QCOMPARE(condica_print::_numeStructura(o.structuri, u"9"_s), u"9"_s);
        QCOMPARE(condica_print::_numeStructura(o.structuri, QString()), u"(fără structură)"_s);
        // cod_structura is a number here and a string in the fixture; the key still has to read
        // "1:primar", so both forms must give the same text.
        const QJsonObject s = obiectPl(R"({"cod_structura": 1, "nivel": "primar", "nivel_label": "Primar",
                                           "statut": "PJ", "structura": "Școala", "nr_clase": 1, "nr_clase_cu_orar": 0})");
        QCOMPARE(condica_print::_cheieSectiune(s), u"1:primar"_s);
        QCOMPARE(condica_print::titluSectiune(s), u"Primar  —  PJ · Școala"_s);
        QCOMPARE(condica_print::subtitluSectiune(s), u"1 clasă • 0 cu orar în condică  —  fără orar, condica va ieși goală"_s);
        QJsonObject doua = s;
        doua.insert(u"nr_clase"_s, 2);
        doua.insert(u"nr_clase_cu_orar"_s, 2);
        QCOMPARE(condica_print::subtitluSectiune(doua), u"2 clase • 2 cu orar în condică"_s);
        QCOMPARE(condica_print::sectiuniCuOrar({s, doua}), QStringList{u"1:primar"_s});
        // Seven names go in, one more than the message spells out: the total stays 7 while the
        // list stops after f.
        const QStringList sapte{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s};
        QCOMPARE(condica_print::avertismentNeincadrate(sapte),
                 u"Atenție: 7 formațiuni cu orar nu au putut fi încadrate la un nivel (a, b, c, d, e, f) și nu apar în "
                 u"condicile pe niveluri."_s);
    }

    void directorKeyAndStaffTable_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<bool>("cunoscut");
        QTest::addColumn<QString>("director");
        QTest::addColumn<bool>("arePersonal");
        QTest::newRow("name") << QByteArray(R"({"director": "POP ANA", "are_personal": true})") << true << u"POP ANA"_s << true;
        // For are_personal the number 1 does not count as true, nor does the text "true" in the
        // next row; the JSON boolean does.
        QTest::newRow("empty") << QByteArray(R"({"director": "", "are_personal": 1})") << true << QString() << false;
        QTest::newRow("null") << QByteArray(R"({"director": null, "are_personal": "true"})") << true << QString() << false;
        // Only the missing key makes the director unknown; empty and null, in the rows above, are
        // both known and empty.
        QTest::newRow("absent") << QByteArray(R"({})") << false << QString() << false;
    }
    void directorKeyAndStaffTable()
    {
        QFETCH(QByteArray, raspuns);
        const auto o = condica_print::citesteOptiuni(QJsonDocument::fromJson(raspuns).object());
        QTEST(o.directorCunoscut, "cunoscut");
        QTEST(o.director, "director");
        QTEST(o.arePersonal, "arePersonal");
    }

    // What one print asks for, by kind and switches.
    void printQuery_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<condica_print::Comutatoare>("c");
        QTest::addColumn<bool>("pix");
        QTest::addColumn<bool>("vacanta");
        QTest::addColumn<bool>("peOre");
        QTest::addColumn<bool>("alfabetic");
        QTest::addColumn<std::optional<QString>>("director");
        const condica_print::Comutatoare implicit;
        condica_print::Comutatoare toate;
        toate.peOre = true;
        toate.directorCunoscut = true;
        toate.director = u"  POP ANA "_s;
        condica_print::Comutatoare faraPix = toate;
        faraPix.pix = false;
        condica_print::Comutatoare scris;
        scris.director = u"ION"_s;
        condica_print::Comutatoare cunoscutGol;
        // Known with an empty name has to give an optional that holds an empty string, whereas the
        // defaults give no value at all. A comparison through value_or would lose this difference.
        cunoscutGol.directorCunoscut = true;
        using D = std::optional<QString>;
        // The vacation text is expected just for cadre with pix on, and alfabetic just for the
        // other two kinds. peOre follows its switch for all three.
        QTest::newRow("teachers, defaults") << u"cadre"_s << implicit << true << true << false << false << D();
        QTest::newRow("teachers, hours switch on") << u"cadre"_s << toate << true << true << true << false << D(u"POP ANA"_s);
        QTest::newRow("teachers, digital") << u"cadre"_s << faraPix << false << false << true << false << D(u"POP ANA"_s);
        QTest::newRow("educators") << u"educatori"_s << toate << true << false << true << true << D(u"POP ANA"_s);
        // Switching pix off has an effect only for cadre: the same faraPix switches that gave
        // false two rows above give true here.
        QTest::newRow("educators, pen off ignored") << u"educatori"_s << faraPix << true << false << true << true
                                                    << D(u"POP ANA"_s);
        QTest::newRow("auxiliary, hours switch on") << u"auxiliar"_s << toate << true << false << true << true
                                                    << D(u"POP ANA"_s);
        QTest::newRow("typed, unknown") << u"auxiliar"_s << scris << true << false << false << true << D(u"ION"_s);
        QTest::newRow("known, empty") << u"cadre"_s << cunoscutGol << true << true << false << false << D(QString());
    }
    void printQuery()
    {
        QFETCH(QString, tip);
        QFETCH(condica_print::Comutatoare, c);
        const QStringList sectiuni{u"1:primar"_s};
        const QStringList structuri{u"2"_s, QString()};
        const condica_print::CererePrint r = condica_print::cererePrint(tip, c, sectiuni, structuri);
        QTEST(r.pix, "pix");
        QTEST(r.optiuni.vacantaText, "vacanta");
        QTEST(r.optiuni.peOre, "peOre");
        QTEST(r.optiuni.alfabetic, "alfabetic");
        QTEST(r.optiuni.director, "director");
        QCOMPARE(r.optiuni.tip, tip);
        // Both lists are passed in for each kind, and one survives: sections for cadre, structures
        // for the others. The empty code in structuri has to be kept, since it stands for people
        // without a structure.
        QCOMPARE(r.optiuni.sectiuni, tip == u"cadre" ? sectiuni : QStringList());
        QCOMPARE(r.optiuni.structuri, tip == u"cadre" ? QStringList() : structuri);
        // Untouched binding options still travel.
        QCOMPARE(r.optiuni.legare, std::optional<int>(30));
        QCOMPARE(r.optiuni.fataVerso, std::optional<bool>(true));
    }

    void bookFileNames()
    {
        QCOMPARE(condica_nivel::numeFisier(u"cadre"_s, 2025, u"bc"_s), u"condica_cadre_2025-2026_bc.pdf"_s);
        QCOMPARE(condica_nivel::numeFisier(u"auxiliar"_s, 2025, u"dd"_s), u"condica_auxiliar_2025-2026_dd.pdf"_s);
        QVERIFY(!condica_nivel::estePdf("%PDF"));
        QVERIFY(!condica_nivel::estePdf(R"({"success":true})"));
        QVERIFY(condica_nivel::estePdf("%PDF-1"));
        // 1536 / 1024 is 1.5, shown as 2 KB: the size is not cut down to whole kilobytes.
        QCOMPARE(condica_nivel::textNedeschis(1536, u"/tmp/a.pdf"_s), u"PDF generat (2 KB). Deschideți manual: /tmp/a.pdf"_s);
    }
};

QTEST_GUILESS_MAIN(TstCondicaPrintLogica)
#include "tst_condica_print_logica.moc"
