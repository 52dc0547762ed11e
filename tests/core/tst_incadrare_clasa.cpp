/*
 * Qt Test suite for the state and text functions behind the class dialog, the teaching plan view,
 * the post remarks and the discipline form. Most checks are table driven: a slot ending in _data
 * adds the rows, and the slot with the same base name runs once per row. Records are written as
 * JSON text and parsed by the incadrare_test helpers, while small local helpers turn lists and
 * optionals into short strings that a row can state. The tests share constant fixtures but no
 * mutable state. Inside a longer test one dialog state is often carried through several steps, so
 * the order of those lines matters.
 */
#include "core/incadrare/incadrare_clasa.h"

#include "incadrare_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace incadrare;

namespace {

// An empty list gives an empty text, which is how the rows below state that no years were found.
QString aniText(const QList<int> &ani)
{
    QStringList out;
    for (int a : ani)
        out.append(QString::number(a));
    return out.join(u',');
}

// "5A,6-" : year and letter of each part, "-" for none.
QString partiText(const PartiSimultan &p)
{
    // The two lists are parallel: litere is read at every index of ani, so it must be at least as
    // long.
    QStringList out;
    for (qsizetype i = 0; i < p.ani.size(); ++i)
        out.append((p.ani.at(i) ? QString::number(*p.ani.at(i)) : u"-"_s)
                   + (p.litere.at(i) ? QString(*p.litere.at(i)) : u"-"_s));
    return out.join(u',');
}

// Reads the notation back: the last character of a piece is the letter and everything before it
// the year, so "13A" gives 13 and A, and "-B" gives no year but letter B. A piece must not be
// empty, since its first and last characters are read unchecked.
PartiSimultan partiDin(const QString &text)
{
    PartiSimultan p;
    for (const QString &bucata : text.split(u',')) {
        p.ani.append(bucata.at(0) == u'-' ? std::nullopt : std::optional<int>(bucata.chopped(1).toInt()));
        p.litere.append(bucata.back() == u'-' ? std::nullopt : std::optional<QChar>(bucata.back()));
    }
    return p;
}

// The Romanian entry is second and partly in capitals, so an expected default of 5 proves a choice
// by text in any case, not by position.
const char *const kLimbiClasa = R"([{"id":2,"text":"Maghiară"},{"id":5,"text":"Limba ROMÂNĂ"}])";
const char *const kStructuriClasa = R"([{"id":1,"text":"Şcoala"}])";
// Formation 7 has two years and a code, formation 8 a single year and code 0. The tests rely on
// both differences: several years set anStudiu, one year does not.
const char *const kFormatiuniClasa = R"([{"id_formatiune":7,"denumire":"V/VI B","ani_studiu":"5+6","cod_clasa_siiir":1002},
                                        {"id_formatiune":8,"denumire":"a IX-a A","ani_studiu":"9","cod_clasa_siiir":0}])";

// A null rand opens a new class, while any other text is an edited record. The 44 is the parent
// discipline's id, which comes back as id_cds when cds is true.
StareDialogClasa deschideClasa(const char *rand, const char *formatiuni = kFormatiuniClasa, bool cds = false)
{
    const std::optional<QJsonObject> r = rand ? std::optional<QJsonObject>(incadrare_test::obj(rand)) : std::nullopt;
    return stareDialogClasa(r, 44, cds, incadrare_test::randuri(kStructuriClasa), incadrare_test::randuri(kLimbiClasa),
                            incadrare_test::randuri(formatiuni), {});
}

} // namespace

// QTEST_MAIN runs the private slots as tests. Slots ending in _data are not tests themselves: they
// run before their namesake and give it its rows, so the two names must stay paired.
class TstIncadrareClasa : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Years come from Roman numerals split at "+", "/" or "&", with PREG read as 0. Unlike
    // potrivesteSimultan below, this reader has no limit of three parts and skips what it can't
    // read.
    void yearsFromName_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("ani");
        QTest::newRow("two parts with letters") << u"V A + VI A"_s << u"5,6"_s;
        QTest::newRow("one numeral") << u"IX"_s << u"9"_s;
        // The numeral must stand apart from the letter: "V A" gives 5, but "Va" gives nothing.
        QTest::newRow("letter glued to numeral") << u"Va"_s << QString();
        QTest::newRow("preparatory and slash") << u"PREG/I"_s << u"0,1"_s;
        QTest::newRow("lower case, ampersand") << u"preg & iii b"_s << u"0,3"_s;
        QTest::newRow("four parts, repeats kept") << u"V/VI/VII/V"_s << u"5,6,7,5"_s;
        // A reader that stopped at the first fitting numeral would see X in XIII and return 10
        // instead of 13.
        QTest::newRow("longest numeral first") << u"XIII+VIII"_s << u"13,8"_s;
        QTest::newRow("free text") << u"Grupa mică"_s << QString();
        QTest::newRow("empty pieces skipped") << u"++X"_s << u"10"_s;
        QTest::newRow("blank") << u"   "_s << QString();
    }
    void yearsFromName()
    {
        QFETCH(QString, nume);
        QFETCH(QString, ani);
        QCOMPARE(aniText(aniDinDenumire(nume)), ani);
    }

    // Stricter than aniDinDenumire: two or three parts match, each needs a readable year, and a
    // single unreadable or empty part rejects the whole name.
    void simultaneousNames_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("parti");   // empty: not simultaneous
        // A letter on the last part alone is shared with the parts before it. It does not work the
        // other way: in "V A+VI" below, VI stays without a letter.
        QTest::newRow("last letter shared") << u"V+VI A"_s << u"5A,6A"_s;
        QTest::newRow("own letters") << u"V A/VI B"_s << u"5A,6B"_s;
        QTest::newRow("first letter only") << u"V A+VI"_s << u"5A,6-"_s;
        QTest::newRow("no letters") << u"I+III"_s << u"1-,3-"_s;
        QTest::newRow("three years, blanks") << u"  i  +  ii &iii   c "_s << u"1C,2C,3C"_s;
        QTest::newRow("preparatory forms") << u"Pregătitoare+PREG.+pregatitoare A"_s << u"0A,0A,0A"_s;
        // aniDinDenumire still reads four years from a name like this one, so a class can have
        // years without being in the simultaneous mode.
        QTest::newRow("four parts") << u"V+VI+VII+VIII"_s << QString();
        QTest::newRow("two letters") << u"IX+X ab"_s << QString();
        QTest::newRow("no separator") << u"V A"_s << QString();
        // The empty piece after "+" is an error here, while yearsFromName skips such pieces.
        QTest::newRow("one part empty") << u"V+"_s << QString();
        QTest::newRow("not a numeral") << u"V+Grupa"_s << QString();
    }
    void simultaneousNames()
    {
        QFETCH(QString, nume);
        QFETCH(QString, parti);
        const std::optional<PartiSimultan> p = potrivesteSimultan(nume);
        // Each part prints at least two characters ("--" when it holds nothing), so an empty text
        // can stand for a name that did not match.
        QCOMPARE(p ? partiText(*p) : QString(), parti);
    }

    // The potriveste column separates two results that look alike: a blank name matches with
    // nothing chosen, whereas "V AB" does not match at all.
    void yearAndLetterNames_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<bool>("potriveste");
        QTest::addColumn<QString>("an");
        QTest::addColumn<QString>("litera");
        QTest::newRow("empty accepted, nothing chosen") << u" "_s << true << QString() << QString();
        QTest::newRow("year and letter") << u"V A"_s << true << u"V"_s << u"A"_s;
        QTest::newRow("lower case") << u"v a"_s << true << u"V"_s << u"A"_s;
        QTest::newRow("two blanks") << u"V  A"_s << true << u"V"_s << u"A"_s;
        QTest::newRow("year alone") << u"XII"_s << true << u"XII"_s << QString();
        // Matching ignores case and diacritics, but the result carries the option's own spelling,
        // so the name is normalised on the way.
        QTest::newRow("no diacritics") << u"grupa mica"_s << true << u"Grupa mică"_s << QString();
        // The option itself contains blanks, so the name can't simply be cut at the first one: the
        // trailing "b" is the letter, returned as a capital.
        QTest::newRow("group with letter") << u"Grupa mijlocie creșă b"_s << true << u"Grupa mijlocie creșă"_s << u"B"_s;
        QTest::newRow("two letters") << u"V AB"_s << false << QString() << QString();
        QTest::newRow("digit for a letter") << u"V 1"_s << false << QString() << QString();
        QTest::newRow("simultaneous") << u"V+VI A"_s << false << QString() << QString();
    }
    void yearAndLetterNames()
    {
        QFETCH(QString, nume);
        QFETCH(bool, potriveste);
        QFETCH(QString, an);
        QFETCH(QString, litera);
        // The expected spellings come from optiuniAnRezerva(), so editing those options can break
        // these rows.
        const std::optional<AnLitera> r = potrivesteAnLitera(nume, optiuniAnRezerva());
        QCOMPARE(r.has_value(), potriveste);
        // Guards the dereference: for a rejected name the an and litera columns are not compared.
        if (r) {
            QCOMPARE(r->an.value_or(QString()), an);
            QCOMPARE(r->litera ? QString(*r->litera) : QString(), litera);
        }
    }

    // The reverse of potrivesteSimultan. A letter common to all the parts is written once at the
    // end; otherwise each part carries its own.
    void simultaneousComposition_data()
    {
        QTest::addColumn<QString>("parti");
        QTest::addColumn<QString>("nume");
        QTest::newRow("same letter") << u"1A,3A"_s << u"I+III A"_s;
        QTest::newRow("different letters") << u"1A,3B"_s << u"I A+III B"_s;
        QTest::newRow("second without letter") << u"1A,3-"_s << u"I A+III"_s;
        QTest::newRow("no letters") << u"1-,3-"_s << u"I+III"_s;
        QTest::newRow("preparatory") << u"0B,2B"_s << u"Pregătitoare+II B"_s;
        // A simultaneous name needs at least two years; with one the result is empty, and
        // aplicaSimultan() reports no name.
        QTest::newRow("one year set") << u"5A,-A"_s << QString();
        // The middle row has no year, so its B is ignored too. The remaining rows, 5A and 13A,
        // agree on the letter and share it.
        QTest::newRow("rows without year skipped") << u"5A,-B,13A"_s << u"V+XIII A"_s;
    }
    void simultaneousComposition()
    {
        QFETCH(QString, parti);
        QFETCH(QString, nume);
        QCOMPARE(compuneSimultan(partiDin(parti)), nume);
    }

    void yearOptionsFromRows()
    {
        // Seven rows go in and four come out. The second "V" repeats the first once blanks are
        // trimmed, the third starts with a null character, and the fourth has no name.
        const QList<OptiuneAn> o = OptiuneAn::din(incadrare_test::randuri(R"([
            {"denumire":" V ","eticheta":"","an":5},
            {"denumire":"V","eticheta":"a doua","an":6},
            {"denumire":"\u0000Gimnaziu","an":5},
            {"denumire":"","an":1},
            {"denumire":"Grupa X","eticheta":" Grupa X (mixtă) ","grup":" Grădiniţă ","detaliu":"3 ani","an":14,"nota":" vezi "},
            {"denumire":"Y","an":-1},
            {"denumire":"Z","an":"7.9"}])"));
        QCOMPARE(o.size(), 4);
        QCOMPARE(o.at(0).denumire, u"V"_s);
        // An empty label falls back to the name.
        QCOMPARE(o.at(0).eticheta, u"V"_s);
        QCOMPARE(o.at(0).an, std::optional<int>(5));
        QCOMPARE(o.at(1).eticheta, u"Grupa X (mixtă)"_s);
        QCOMPARE(o.at(1).grup, u"Grădiniţă"_s);
        QCOMPARE(o.at(1).nota, u"vezi"_s);
        // A year outside the range is dropped but its option stays: 14 here and -1 in the next
        // one, while 0 and 13 are valid in the built-in list below.
        QVERIFY(!o.at(1).an);
        QVERIFY(!o.at(2).an);
        // A year given as text is cut, not rounded: "7.9" becomes 7.
        QCOMPARE(o.at(3).an, std::optional<int>(7));

        // Nothing usable: the built-in list.
        const QList<OptiuneAn> rezerva = OptiuneAn::din(incadrare_test::randuri(R"([{"denumire":"\u0000X"},{"an":3}])"));
        // These checks pin the order of the built-in list as well as its length. Position 0 holds
        // year 0 and position 13 year 13, and position 14 has no year, so inserting an option
        // early would shift them.
        QCOMPARE(rezerva.size(), 22);
        QCOMPARE(rezerva.at(0).denumire, u"Pregătitoare"_s);
        QCOMPARE(rezerva.at(0).an, std::optional<int>(0));
        QCOMPARE(rezerva.at(13).eticheta, u"a XIII-a"_s);
        QCOMPARE(rezerva.at(13).an, std::optional<int>(13));
        QCOMPARE(rezerva.at(18).eticheta, u"Grupa mică — creșă"_s);
        QCOMPARE(rezerva.at(18).detaliu, u"0–12 luni"_s);
        QVERIFY(!rezerva.at(14).an);
        QCOMPARE(OptiuneAn::din({}).size(), 22);
    }

    // How a stored name decides the opening mode. A formation found by id or name wins, then year
    // and letter or simultaneous, and a name that fits none of these opens as plain text.
    void classDialogSetUp_data()
    {
        QTest::addColumn<QString>("rand");   // empty: a new class
        QTest::addColumn<int>("mod");
        QTest::addColumn<QString>("aniClasa");
        QTest::addColumn<int>("anStudiu");   // -1: none
        QTest::addColumn<int>("formatiune"); // -1: none
        QTest::addColumn<QString>("ales");   // option and letter
        QTest::addColumn<int>("limba");
        QTest::newRow("new class") << QString() << int(ModClasa::anLitera) << QString() << -1 << -1 << u"|"_s << 5;
        QTest::newRow("V A") << uR"({"litera":"V A","limba":2})"_s << int(ModClasa::anLitera) << QString() << -1 << -1
                             << u"V|A"_s << 2;
        // anStudiu takes the first year of a class with several, here 5 from 5 and 6. With a
        // single year it stays empty, as the "formation by id" row shows.
        QTest::newRow("V+VI A") << uR"({"litera":"V+VI A"})"_s << int(ModClasa::simultan) << u"5,6"_s << 5 << -1
                                << u"|"_s << 5;
        // Four parts are too many for the simultaneous mode, so the name opens as text, yet its
        // years are still read and 5 is taken for the plan.
        QTest::newRow("four years as text") << uR"({"litera":"V/VI/VII/VIII"})"_s << int(ModClasa::text)
                                            << u"5,6,7,8"_s << 5 << -1 << u"|"_s << 5;
        // The record has no formation id: the trimmed name equals formation 7's name and that
        // links them.
        QTest::newRow("formation by name") << uR"({"litera":" V/VI B "})"_s << int(ModClasa::formatiune) << u"5,6"_s
                                           << 5 << 7 << u"|"_s << 5;
        // The id decides even though the name "x" matches no formation. The years then come from
        // the formation, not from the name.
        QTest::newRow("formation by id, one year") << uR"({"litera":"x","id_formatiune":8})"_s
                                                   << int(ModClasa::formatiune) << u"9"_s << -1 << 8 << u"|"_s << 5;
        // Language 9 is not in the list, so the default, 5, replaces it.
        QTest::newRow("unknown language") << uR"({"litera":"Grupa mare","limba":9})"_s << int(ModClasa::anLitera)
                                          << QString() << -1 << -1 << u"Grupa mare|"_s << 5;
    }
    void classDialogSetUp()
    {
        QFETCH(QString, rand);
        QFETCH(int, mod);
        QFETCH(QString, aniClasa);
        QFETCH(int, anStudiu);
        QFETCH(int, formatiune);
        QFETCH(QString, ales);
        QFETCH(int, limba);
        // Keeps the UTF-8 bytes alive while deschideClasa reads them through a plain pointer.
        const QByteArray json = rand.toUtf8();
        const StareDialogClasa s = deschideClasa(rand.isEmpty() ? nullptr : json.constData());
        QCOMPARE(int(s.mod), mod);
        QCOMPARE(aniText(s.aniClasa), aniClasa);
        // The sentinel for "none" is -1 because 0 is a real year, the preparatory one.
        QCOMPARE(s.anStudiu.value_or(-1), anStudiu);
        QCOMPARE(s.idFormatiune.value_or(-1), formatiune);
        // Option and letter are joined by a bar, so "V|A" has both and a lone "|" means neither is
        // chosen.
        QCOMPARE(s.anAles.value_or(QString()) + u'|' + (s.literaAleasa ? QString(*s.literaAleasa) : QString()), ales);
        QCOMPARE(s.limba.value_or(-1), limba);
    }

    void setUpEdgeCases()
    {
        // A formation id while the unit has none: year-and-letter, the link kept.
        StareDialogClasa s = deschideClasa(R"({"litera":"V A","id_formatiune":7})", "[]");
        QCOMPARE(s.mod, ModClasa::anLitera);
        QCOMPARE(s.idFormatiune, std::optional<int>(7));
        // "siiir" 0: no code; hours written by the screen's rule.
        s = deschideClasa(R"({"litera":"V A","siiir":0,"ore_tc":"4.5"})");
        QCOMPARE(s.cod, QString());
        QCOMPARE(s.ore, u"4.50"_s);
        // cerePlan() returns what to ask for the plan, or nothing. Without a code it sends 0
        // together with the class name.
        std::optional<CererePlan> c = s.cerePlan();
        QVERIFY(c);
        QCOMPARE(c->codClasa, 0);
        QCOMPARE(c->clasa, u"V A"_s);
        // "V A" is a class with one year, so no year goes into the request. The simultaneous class
        // below sends its first, 5.
        QVERIFY(!c->anStudiu);
        QVERIFY(s.seIncarcaPlan);
        s = deschideClasa(R"({"litera":"V+VI A","siiir":1234})");
        c = s.cerePlan();
        QCOMPARE(c->codClasa, 1234);
        QCOMPARE(c->anStudiu, std::optional<int>(5));
        // A new class asks nothing.
        s = deschideClasa(nullptr);
        QVERIFY(!s.cerePlan());
        // In these cases the loading flag agrees with cerePlan(): it is set when the dialog opens
        // only if there is a request to wait for.
        QVERIFY(!s.seIncarcaPlan);
        // A nursery group: its note, no request.
        s = deschideClasa(R"({"litera":"Grupa mică"})");
        QVERIFY(!s.cerePlan());
        QVERIFY(s.notaPlan->startsWith(u"La creșă și la grădiniță"_s));
        QVERIFY(!s.seIncarcaPlan);
    }

    void missingItemsAndRecord()
    {
        // A new class of an optional discipline.
        StareDialogClasa s = deschideClasa(nullptr, kFormatiuniClasa, true);
        // The order of the texts is part of the expectation. The language is not listed because
        // the default was already chosen when the dialog opened.
        QCOMPARE(s.lipsuri(), (QStringList{u"clasa"_s, u"orele pe săptămână"_s, u"structura"_s}));
        // The fields hold what was typed. Trimming and the change from decimal comma to point
        // happen when the record is built, so " V A " and "4,5" leave as "V A" and "4.5".
        s.litera = u" V A "_s;
        s.ore = u"4,5"_s;
        s.idStructuri = 1;
        QVERIFY(s.lipsuri().isEmpty());
        QCOMPARE(s.inregistrare(), incadrare_test::obj(R"({"cds":true,"id_cds":44,"litera":"V A","ore_tc":"4.5",
                                                 "id_structuri":1,"limba":5,"siiir":0})"));
        s.ore = u"0"_s;
        // Zero hours count as missing, just like the unreadable "4..5" below.
        QCOMPARE(s.lipsuri(), QStringList{u"orele pe săptămână"_s});
        s.ore = u"4..5"_s;
        QCOMPARE(s.lipsuri(), QStringList{u"orele pe săptămână"_s});

        // An edited class: its id only, the formation kept, the code read.
        s = deschideClasa(R"({"id_clase":91,"litera":"V/VI B","ore_tc":2,"id_structuri":1,"limba":2,"siiir":" 77 "})");
        s.cod = u" 77 "_s;
        // An edited class sends id_clase and neither id_cds nor id_curs. The formation id 7 was
        // not in the record: it was found by name at opening. The typed code " 77 " becomes the
        // number 77.
        QCOMPARE(s.inregistrare(), incadrare_test::obj(R"({"id_clase":91,"id_formatiune":7,"litera":"V/VI B","ore_tc":"2",
                                                 "id_structuri":1,"limba":2,"siiir":77})"));

        // No structures and no language: only the language is missing, 0 sent for both.
        s = stareDialogClasa(std::nullopt, 3, false, {}, {}, {}, {});
        s.litera = u"X"_s;
        s.ore = u"1"_s;
        QCOMPARE(s.lipsuri(), QStringList{u"limba de predare"_s});
        // With cds false the parent id 3 goes under id_curs; the optional class above used id_cds.
        QCOMPARE(s.inregistrare(), incadrare_test::obj(R"({"cds":false,"id_curs":3,"litera":"X","ore_tc":"1",
                                                 "id_structuri":0,"limba":0,"siiir":0})"));
    }

    void modeSwitches()
    {
        // V B chosen, then the simultaneous link: the first row keeps year 5 and B.
        StareDialogClasa s = deschideClasa(R"({"litera":"V B"})");
        // A plan is put in by hand so that its removal by the switch can be seen.
        s.plan = QJsonObject{{u"plan"_s, 1}};
        // linkMod returns whether the plan has to be requested again. Here the name becomes empty,
        // so there is nothing to ask for.
        QVERIFY(!s.linkMod(ModClasa::simultan));
        // Only the first of the two rows is filled, and one year can't form a simultaneous name.
        // That is why the name and the plan are cleared next.
        QCOMPARE(partiText(s.sim), u"5B,--"_s);
        QCOMPARE(s.litera, QString());
        QVERIFY(!s.plan);
        QVERIFY(!s.cerePlan());

        // A name that already reads as simultaneous keeps everything.
        s = deschideClasa(R"({"litera":"x"})");
        s.litera = u"I+III A"_s;
        // Writing to litera does not update the values derived from it; reciteste() reads the name
        // again and fills the years.
        QVERIFY(s.reciteste());
        QCOMPARE(aniText(s.aniClasa), u"1,3"_s);
        s.linkMod(ModClasa::simultan);
        QCOMPARE(s.litera, u"I+III A"_s);
        QCOMPARE(partiText(s.sim), u"1A,3A"_s);
        QCOMPARE(aniText(s.aniClasa), u"1,3"_s);

        // Back to one class: an unreadable name is cleared with the plan.
        s.linkMod(ModClasa::anLitera);
        // "I+III A" does not fit year and letter, so keeping it would leave a name that the mode
        // can't show.
        QCOMPARE(s.litera, QString());
        QVERIFY(s.aniClasa.isEmpty());
        QVERIFY(!s.anStudiu);

        // A group name stays and asks again for its note.
        s.litera = u"grupa mare"_s;
        // The mode is set directly so that the next call is a real switch into year and letter,
        // not a call for the mode already active.
        s.mod = ModClasa::text;
        QVERIFY(s.linkMod(ModClasa::anLitera));
        QCOMPARE(s.anAles, std::optional<QString>(u"Grupa mare"_s));

        // The formation link: the chosen formation's name, code and years.
        s = deschideClasa(nullptr);
        s.linkMod(ModClasa::formatiune);
        QVERIFY(s.alegeFormatiune(7));
        QCOMPARE(s.litera, u"V/VI B"_s);
        // The class had no code yet, so it takes the formation's 1002.
        QCOMPARE(s.cod, u"1002"_s);
        QCOMPARE(s.anStudiu, std::optional<int>(5));
        s.cod = u"5"_s;
        s.alegeFormatiune(8);
        QCOMPARE(s.cod, u"5"_s);   // a code already there is kept
        QVERIFY(!s.anStudiu);
        // Leaving the formation mode unlinks it.
        s.linkMod(ModClasa::text);
        QVERIFY(!s.idFormatiune);
        // Leaving the mode removes the link only: the name copied from the formation stays as
        // editable text.
        QCOMPARE(s.litera, u"a IX-a A"_s);

        // Simultaneous rows: one year gives no name and drops the plan.
        s = deschideClasa(nullptr);
        s.linkMod(ModClasa::simultan);
        // An empty object still counts as a plan being present, which is enough to show that it is
        // dropped.
        s.plan = QJsonObject{};
        // Entering the simultaneous mode has already made two rows, so indexes 0 and 1 can be
        // written.
        s.sim.ani[0] = 1;
        QVERIFY(!s.aplicaSimultan());
        QVERIFY(!s.plan);
        s.sim.ani[1] = 3;
        // Both letters are replaced together, keeping this list as long as the list of years.
        s.sim.litere = {u'A', u'A'};
        QVERIFY(s.aplicaSimultan());
        QCOMPARE(s.litera, u"I+III A"_s);
        QCOMPARE(s.anStudiu, std::optional<int>(1));

        // Year and letter: composed, the years for the plan emptied.
        s.linkMod(ModClasa::anLitera);
        // The choices are only fields until aplicaAnLitera() composes the name from them, here
        // "Pregătitoare" and "C".
        s.anAles = u"Pregătitoare"_s;
        s.literaAleasa = u'C';
        QVERIFY(s.aplicaAnLitera());
        QCOMPARE(s.litera, u"Pregătitoare C"_s);
        QVERIFY(s.aniClasa.isEmpty());
    }

    void formationTexts()
    {
        // The suffix appears only for a formation with several years. The two blanks before the
        // bracket belong to the text.
        QCOMPARE(textFormatiune(incadrare_test::obj(R"({"denumire":"V/VI B","ani_studiu":"5+6"})")), u"V/VI B  (simultan 5+6)"_s);
        QCOMPARE(textFormatiune(incadrare_test::obj(R"({"denumire":"a V-a A","ani_studiu":"5"})")), u"a V-a A"_s);
        // Pieces that are not a valid year are dropped one by one: "x" and -1 go, 5 and 7 stay in
        // order.
        QCOMPARE(aniText(aniFormatiune(QJsonValue(u" 5 + x + -1 + 7"_s))), u"5,7"_s);
    }

    void defaultLanguage()
    {
        // The search is for the word "română" in any case and anywhere in the text, so 4 is chosen
        // although "Germană" comes first.
        QCOMPARE(limbaImplicita(incadrare_test::randuri(R"([{"id":"3","text":"Germană"},{"id":4,"text":"română"}])")),
                 std::optional<int>(4));
        QCOMPARE(limbaImplicita(incadrare_test::randuri(R"([{"id":3,"text":"Limba Română, ROMÂNĂ"}])")), std::optional<int>(3));
        // Without a match there is no fallback to the first row, and the dialog then reports the
        // language as missing.
        QVERIFY(!limbaImplicita(incadrare_test::randuri(R"([{"id":3,"text":"Germană"}])")));
    }

    void planLines()
    {
        // Without a comparison the plan's rows are the lines, without marks.
        QList<LiniePlan> l = liniiPlan(incadrare_test::obj(R"({"plan":{},"alocari":[
            {"denumire":"Matematică","tip":"TC","ore_min":4,"ore_max":4},
            {"denumire_scurta":"CDŞ","tip":"CD","ore_min":1,"ore_max":2},
            {"tip":"","ore_min":1.5,"ore_max":"1.5"}]})"));
        QCOMPARE(l.size(), 3);
        // The short name is used when the full one is absent; with neither, as in the next line,
        // the discipline stays empty.
        QCOMPARE(l.at(1).disciplina, u"CDŞ"_s);
        QCOMPARE(l.at(2).disciplina, QString());
        // Equal limits are written once and different ones as a range. They are compared as
        // numbers, so 1.5 and the text "1.5" count as equal.
        QCOMPARE(orePlan(l.at(0)), u"4"_s);
        QCOMPARE(orePlan(l.at(1)), u"1–2"_s);
        QCOMPARE(orePlan(l.at(2)), u"1.5"_s);
        QVERIFY(!l.at(0).oreRepartizate);
        QCOMPARE(marcaPlan(l.at(0).stare), MarcaPlan::nimic);
        // The type is shown for CD but not for TC or an empty type.
        QVERIFY(!tipAfisat(l.at(0).tip));
        QVERIFY(tipAfisat(l.at(1).tip));
        QVERIFY(!tipAfisat(l.at(2).tip));

        // An empty "linii" falls back to the rows as well.
        QCOMPARE(liniiPlan(incadrare_test::obj(R"({"alocari":[{"denumire":"A"}],"comparatie":{"linii":[]}})")).size(), 1);

        l = liniiPlan(incadrare_test::obj(R"({"alocari":[{"denumire":"A"}],"comparatie":{"linii":[
            {"disciplina":"Română","ore_min":4,"ore_max":4,"ore_repartizate":4,"stare":"ok"},
            {"disciplina":"Istorie","ore_min":1,"ore_repartizate":null,"stare":"lipsa"},
            {"disciplina":"Engleză","ore_repartizate":"x","stare":"sub"},
            {"disciplina":"Mate","ore_repartizate":"5.5","stare":"peste"},
            {"disciplina":"Altă","ore_repartizate":0,"stare":"necunoscut"}]}})"));
        // When the comparison has lines they replace the plan's rows: five lines here, not the
        // single row in "alocari".
        QCOMPARE(l.size(), 5);
        QCOMPARE(l.at(0).oreRepartizate, std::optional<double>(4));
        // Null and unreadable text both mean no assigned hours. A 0, checked on the last line, is
        // a real value and must stay distinct from them.
        QVERIFY(!l.at(1).oreRepartizate);
        QVERIFY(!l.at(2).oreRepartizate);
        QCOMPARE(l.at(3).oreRepartizate, std::optional<double>(5.5));
        QCOMPARE(l.at(4).oreRepartizate, std::optional<double>(0));
        // A missing upper limit reads as 0 and is still printed, giving "1–0".
        QCOMPARE(orePlan(l.at(1)), u"1–0"_s);
        const QList<quint32> culori{culoareMarca(marcaPlan(l.at(0).stare)), culoareMarca(marcaPlan(l.at(1).stare)),
                                    culoareMarca(marcaPlan(l.at(2).stare)), culoareMarca(marcaPlan(l.at(3).stare)),
                                    culoareMarca(marcaPlan(l.at(4).stare))};
        // The colours follow the order of the lines: ok, lipsa, sub, peste and an unrecognised
        // state, which has colour 0. That last one maps to alta, while a line with no state maps
        // to nimic.
        QCOMPARE(culori, (QList<quint32>{0xFF2E7D32, 0x42000000, 0xFF42A5F5, 0xFFE65100, 0}));
        QCOMPARE(marcaPlan(l.at(4).stare), MarcaPlan::alta);
    }

    // Plan figures show at most one decimal, rounded: 2.26 becomes 2.3, and 18.0 loses its decimal
    // part.
    void planNumbers_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << QJsonValue(4) << u"4"_s;
        QTest::newRow("whole decimal") << QJsonValue(18.0) << u"18"_s;
        QTest::newRow("half") << QJsonValue(4.5) << u"4.5"_s;
        QTest::newRow("text") << QJsonValue(u"2.26"_s) << u"2.3"_s;
        // Here a comma makes the text unreadable and gives 0, unlike the hour fields of the
        // dialogs, which accept it.
        QTest::newRow("comma is unreadable") << QJsonValue(u"2,5"_s) << u"0"_s;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << u"0"_s;
    }
    void planNumbers()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QString, text);
        QCOMPARE(fPlan(valoare), text);
    }

    void planHeader()
    {
        const QJsonObject r = incadrare_test::obj(R"({"an_studiu":5,"plan":{"emitent":"OMEN","numar":"3590","an_act":2016,
                                           "nivel":"Gimnazial","filiera":" ","profil":"Real"}})");
        QCOMPARE(titluPlan(r.value(u"plan"_s).toObject()), u"OMEN nr. 3590/2016"_s);
        // Blank parts are left out together with their separator, so the empty "filiera" leaves no
        // gap.
        QCOMPARE(scopPlan(r), u"anul 5 · Gimnazial · Real"_s);
        // The fixed words stay even when the plan has no fields, so an empty plan does not give an
        // empty title.
        QCOMPARE(titluPlan(QJsonObject{}), u" nr. /"_s);
        QCOMPARE(scopPlan(incadrare_test::obj(R"({"plan":{"nivel":"  "}})")), QString());
    }

    void postRemarksSetUpAndRecord()
    {
        const QList<QJsonObject> statut = incadrare_test::randuri(R"([{"id":1,"text":"Titular"},{"id":"3","text":"REZERVAT"}])");
        const QList<QJsonObject> viab = incadrare_test::randuri(R"([{"id":4,"ani":4}])");
        // Ids may come as text: "3" matches the list's "3" and "4.0" matches 4. Both are checked
        // against the lists before they are kept.
        StareObsPost s = stareObsPost(incadrare_test::obj(R"({"id_statut":"3","viabilitate":"4.0","ore_tc":4.5,"ore_opt":18,
                                                    "complet":" DA ","transferabil":"poate","detalii":"d"})"),
                                      9, statut, viab);
        QCOMPARE(s.idStatut, std::optional<int>(3));
        QCOMPARE(s.viabilitate, std::optional<int>(4));
        QCOMPARE(s.oreTc, u"4.5"_s);
        QCOMPARE(s.oreOpt, u"18"_s);
        QCOMPARE(s.bife.size(), 15);
        // The positions in bife follow the keys: 0 is "complet", 1 "transferabil" and, as the
        // record below shows, 2 "sedinta_pub". Values are trimmed but not limited to DA and NU, so
        // "poate" survives.
        QCOMPARE(s.bife.at(0), u"DA"_s);
        QCOMPARE(s.bife.at(1), u"poate"_s);
        QVERIFY(s.completa());
        s.oreTc = u"2,5"_s;
        s.bife[2] = u"NU"_s;
        const QJsonObject r = s.inregistrare();
        // Eight fields of the form plus the fifteen marks. The exact size also catches a key added
        // by mistake.
        QCOMPARE(r.size(), 8 + 15);
        QCOMPARE(r.value(u"id_cadre_did"_s), QJsonValue(9));
        QCOMPARE(r.value(u"ore_tc"_s), QJsonValue(u"2.5"_s));
        QCOMPARE(r.value(u"ore_opt"_s), QJsonValue(u"18"_s));
        QCOMPARE(r.value(u"complet"_s), QJsonValue(u"DA"_s));
        QCOMPARE(r.value(u"sedinta_pub"_s), QJsonValue(u"NU"_s));
        // A mark without a value is sent as an empty text, not left out of the record.
        QCOMPARE(r.value(u"aziz_seminar_teo"_s), QJsonValue(u""_s));
        QCOMPARE(r.value(u"detalii"_s), QJsonValue(u"d"_s));
        for (const CheieObsPost &c : cheiObsPost())
            QVERIFY2(r.contains(c.cheie), qPrintable(c.cheie));

        // Ids the lists no longer hold are dropped; no record gives empty fields.
        s = stareObsPost(incadrare_test::obj(R"({"id_statut":2,"viabilitate":1})"), 9, statut, viab);
        QVERIFY(!s.idStatut);
        QVERIFY(!s.viabilitate);
        QVERIFY(!s.completa());
        s = stareObsPost(std::nullopt, 9, statut, viab);
        // An unchosen id is sent as 0, while unfilled hours are sent as an empty text.
        QCOMPARE(s.inregistrare().value(u"id_statut"_s), QJsonValue(0));
        QCOMPARE(s.inregistrare().value(u"ore_tc"_s), QJsonValue(u""_s));
    }

    // This judges the characters typed, not a finished number. An empty field must pass, or it
    // could not be cleared while editing.
    void hoursInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("digits") << u"18"_s << true;
        QTest::newRow("comma") << u"2,5"_s << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("letters") << u"2a"_s << false;
        QTest::newRow("minus") << u"-1"_s << false;
        QTest::newRow("blank") << u"1 "_s << false;
    }
    void hoursInput()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(textOreValid(text), valid);
    }

    // A post's hours go as typed, words too; only a plainly mistyped figure is refused.
    void postHoursMistyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("decimal comma") << u"2,5"_s << false;
        QTest::newRow("decimal point") << u" 2.5 "_s << false;
        QTest::newRow("a word") << u"variabil"_s << false;
        // The blank separates the figure from the word, so this counts as a remark. In "2,5a"
        // below they touch, which marks a typing error.
        QTest::newRow("words with a figure") << u"2 ore"_s << false;
        QTest::newRow("digits and letters") << u"2,5a"_s << true;
        QTest::newRow("letter first") << u"o18"_s << true;
        QTest::newRow("diacritic") << u"2ş"_s << true;
        QTest::newRow("three parts") << u"1.2.3"_s << true;
        QTest::newRow("two separators") << u"1.2,"_s << true;
        QTest::newRow("lone comma") << u","_s << false;
    }
    void postHoursMistyped()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        const QString motiv = motivOreGresite(text);
        // motivOreGresite returns the reason for refusal, so an empty text means accepted.
        QCOMPARE(!motiv.isEmpty(), refused);
        if (refused)
            QCOMPARE(motiv, u"„"_s + text.trimmed() + u"” nu este un număr."_s);
    }

    void disciplineBodyAndQuestion()
    {
        const QJsonObject cds = incadrare_test::obj(R"({"id_cds":31,"disciplina":"Educaţie financiară","CDS_OPTIONAL":"109",
                                              "CDS_ORE_NORMA_1":"2.5","CDS_ORE_PLATA_ORA_1":4.5,"tit":1,
                                              "clase_lista":[{"id_clase":1}]})");
        // For an optional discipline the id is read from CDS_OPTIONAL; the ordinary one further
        // down uses id_disciplina.
        StareDisciplina s = stareDisciplina(cds, true);
        QCOMPARE(s.idDisciplina, std::optional<int>(109));
        QVERIFY(s.titular);
        QCOMPARE(s.normaCds, u"2.50"_s);
        s.normaCds = u"1,5"_s;
        // The body joins the edited state with the original record, which supplies only the record
        // id, 31. The hours typed as "1,5" leave as "1.5".
        QCOMPARE(corpDisciplina(s, cds, true, 501), incadrare_test::obj(R"({"id_cadre_did":501,"id_disciplina":109,"tit":true,
                                                                 "CDS_ORE_NORMA_1":"1.5","id_cds":31})"));
        // The hours shown are those of CDS_ORE_PLATA_ORA_1, not the 2.5 of the norm, and the class
        // count is the length of clase_lista.
        QCOMPARE(subtitluDisciplina(cds, true), u"4.50 ore · 1 clase"_s);
        QCOMPARE(intrebareStergereDisciplina(cds, true),
                 u"Ştergeţi „Educaţie financiară\" împreună cu cele 1 clase ale ei?"_s);

        // An optional discipline whose id is not a whole number opens with none.
        QVERIFY(!stareDisciplina(incadrare_test::obj(R"({"CDS_OPTIONAL":"12.5"})"), true).idDisciplina);

        const QJsonObject tc = incadrare_test::obj(R"({"id_curs":7,"disciplina":"Matematică","id_disciplina":104,"ORE_NORMA":18,"tit":0})");
        s = stareDisciplina(tc, false);
        QCOMPARE(s.idDisciplina, std::optional<int>(104));
        QVERIFY(!s.titular);
        // An ordinary discipline sends id_curs and no CDS_ORE_NORMA_1.
        QCOMPARE(corpDisciplina(s, tc, false, 501),
                 incadrare_test::obj(R"({"id_cadre_did":501,"id_disciplina":104,"tit":false,"id_curs":7})"));
        QCOMPARE(subtitluDisciplina(tc, false), u"18 ore · 0 clase"_s);
        // With no classes the question leaves out the part about deleting them.
        QCOMPARE(intrebareStergereDisciplina(QJsonObject{}, false), u"Ştergeţi „\"?"_s);

        // A new one carries no record id.
        s = stareDisciplina(std::nullopt, false);
        s.idDisciplina = 101;
        QCOMPARE(corpDisciplina(s, std::nullopt, false, 5), incadrare_test::obj(R"({"id_cadre_did":5,"id_disciplina":101,"tit":false})"));
    }

    void classRowDetails()
    {
        QCOMPARE(detaliiClasa(incadrare_test::obj(R"({"structura":"Şcoala","limba_predare":"Română","siiir":12})")),
                 u"Şcoala · Română · cod 12"_s);
        // A code of 0 means no code, so it is dropped like the blank structure and no separator is
        // left behind.
        QCOMPARE(detaliiClasa(incadrare_test::obj(R"({"structura":" ","limba_predare":"Română","siiir":0})")), u"Română"_s);
        QCOMPARE(detaliiClasa(QJsonObject{}), QString());
    }

    void disciplineSuggestions()
    {
        QList<QJsonObject> rows;
        // Seventy matching rows, so that the limit of 60 suggestions checked below is really
        // reached.
        for (int i = 0; i < 70; ++i)
            rows.append(QJsonObject{{u"id"_s, i}, {u"text"_s, u"Limba %1"_s.arg(i)}});
        rows.append(QJsonObject{{u"id"_s, 99}, {u"text"_s, u"Ştiinţe"_s}});
        // One letter after trimming is too short to search for, although every "Limba" row
        // contains it.
        QVERIFY(sugestiiDisciplina(rows, u" l "_s).isEmpty());
        QCOMPARE(sugestiiDisciplina(rows, u"LIMBA"_s).size(), 60);
        // The match may start inside a word: "ba 6" finds "Limba 6" and "Limba 60" to "Limba 69",
        // 1 + 10 = 11 rows.
        QCOMPARE(sugestiiDisciplina(rows, u"ba 6"_s).size(), 11);
        QCOMPARE(sugestiiDisciplina(rows, u"ştiin"_s).size(), 1);
        QVERIFY(sugestiiDisciplina(rows, u"stiin"_s).isEmpty());   // no folding here
    }
};

// Generates main(). The .moc file is included after it because the Q_OBJECT class is defined in
// this source file, not in a header.
QTEST_MAIN(TstIncadrareClasa)
#include "tst_incadrare_clasa.moc"
