/*
 * Checks the functions that prepare a teacher's class page and the school tabs: the title and its
 * counts, the split into sections, the grid columns, the lookup of a group and the cleaning of
 * text. Each case builds its input in memory, passes it straight to a function and compares the
 * result, so the cases share no state and need no window. The rows come from one helper, and a
 * second flattens tabs to text for comparison.
 */
#include "core/scoli_tabs.h"
#include "screens/cadre/home_cadre_state.h"

#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The sign of numar decides the kind of row: the tests pass positive numbers for classes and
// negative ones for work groups.
ClassRoom rand(int numar, int unitate, const QString &scoala, const QString &nume = u"X"_s)
{
    ClassRoom c;
    c.nume_clasa = nume;
    c.numar_clasa = numar;
    c.id_unit_sc = unitate;
    c.nume_unitate = scoala;
    c.numar_elevi = 20;
    return c;
}

// Turns each tab into text such as "7=Școala 7", so one list comparison covers ids, names and
// order together.
QStringList nume(const QList<ScoalaTab> &schools)
{
    QStringList out;
    for (const ScoalaTab &s : schools)
        out.append(QString::number(s.id) + u'=' + s.name);
    return out;
}

} // namespace

class TstHomeCadreState final : public QObject
{
    Q_OBJECT
private slots:
    // Test mode moves the standard paths to separate test locations, away from the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void titlu_data()
    {
        QTest::addColumn<int>("clase");
        QTest::addColumn<int>("grupe");
        QTest::addColumn<bool>("cuGrupe");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << 3 << 2 << true << u"Clasele mele (3) și grupele de lucru (2)"_s;
        // A zero count drops the groups part of the title, while the classes part stays even at
        // zero, as the last row shows.
        QTest::newRow("no group") << 3 << 0 << true << u"Clasele mele (3)"_s;
        QTest::newRow("groups switched off") << 3 << 2 << false << u"Clasele mele (3)"_s;
        QTest::newRow("only groups, off") << 0 << 2 << false << u"Clasele mele (0)"_s;
    }
    void titlu()
    {
        QFETCH(int, clase);
        QFETCH(int, grupe);
        QFETCH(bool, cuGrupe);
        QFETCH(QString, expected);
        QList<ClassRoom> rows;
        for (int i = 0; i < clase; ++i)
            rows.append(rand(10 + i, 1, u"A"_s));
        // Groups get -1, -2 and so on, while the classes above start at 10, so no two rows share a
        // number.
        for (int i = 0; i < grupe; ++i)
            rows.append(rand(-1 - i, 1, u"A"_s));
        QCOMPARE(home_cadre::titluClase(rows, cuGrupe), expected);
        // The rows shown must agree with the title: 3 classes and 2 groups give 5 rows, or 3 with
        // groups off.
        QCOMPARE(home_cadre::claseAfisate(rows, cuGrupe).size(), cuGrupe ? clase + grupe : clase);
    }

    void sectiuni()
    {
        // Only one real school occurs, so a single section without a school holds all three rows,
        // even the one with unit 0.
        const QList<ClassRoom> una{rand(1, 7, u"Școala 7"_s), rand(2, 7, u"Școala 7"_s), rand(3, 0, QString())};
        QCOMPARE(home_cadre::sectiuni(una).size(), 1);
        QVERIFY(!home_cadre::sectiuni(una).first().scoala);
        QCOMPARE(home_cadre::sectiuni(una).first().clase.size(), 3);

        // Two schools give one section each, ordered by name: "Liceul 9" comes first although its
        // row is second.
        const QList<ClassRoom> doua{rand(1, 7, u"Școala 7"_s), rand(2, 9, u"Liceul 9"_s), rand(3, 0, QString())};
        const QList<home_cadre::Sectiune> s = home_cadre::sectiuni(doua);
        QCOMPARE(s.size(), 2);
        QCOMPARE(s.at(0).scoala->name, u"Liceul 9"_s);
        QCOMPARE(s.at(1).clase.size(), 1);   // the row without a school is in no section
    }

    void coloane()
    {
        // 600 itself still belongs to the two-column range.
        QCOMPARE(home_cadre::coloaneGrila(600), 2);
        QCOMPARE(home_cadre::coloaneGrila(601), 3);
    }

    void grupaPentru()
    {
        // With no loaded group to match, one is built from the row: -7 becomes id 7 and the
        // "Grupă: " prefix is cut from the name.
        ClassRoom row = rand(-7, 1, u"A"_s, u"Grupă: Robotică"_s);
        row.anull = 5;
        row.numar_elevi = 12;
        const GrupaVirtuala facuta = home_cadre::grupaPentru(row, {});
        QCOMPARE(facuta.id, 7);
        QCOMPARE(facuta.nume, u"Robotică"_s);
        QCOMPARE(facuta.nr_elevi, 12);
        QCOMPARE(facuta.anull, 5);
        QVERIFY(!facuta.id_disciplina);
        // A loaded group with the same id 7 is returned whole, so its own name wins over the one
        // in the row.
        const GrupaVirtuala incarcata{7, u"Robotică avansați"_s, 21, u"Informatică"_s, 5, 3, true};
        QCOMPARE(home_cadre::grupaPentru(row, {incarcata}), incarcata);
    }

    void tutor()
    {
        QCOMPARE(home_cadre::subtitluTutor(0), u"Nicio absență nemotivată"_s);
        QCOMPARE(home_cadre::subtitluTutor(5), u"5 absențe nemotivate"_s);
    }

    void notare_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Each br tag becomes one line break, so a pair leaves an empty line between the texts.
        QTest::newRow("breaks and entity") << u"Întâi<br><br>Doi<br>Trei&nbsp;patru"_s << u"Întâi\n\nDoi\nTrei patru"_s;
        QTest::newRow("only blanks") << u"  <br><br> <br> "_s << QString();
    }
    void notare()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(rescrieNotare(input), expected);
    }

    void scoliDin_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        // Records with the same id merge into one tab; the empty first name is filled from the
        // later record, with its outer blanks trimmed.
        QTest::newRow("name from a later record") << QList<int>{7, 7} << QStringList{QString(), u" Școala 7 "_s}
                                                  << QStringList{u"7=Școala 7"_s};
        QTest::newRow("placeholder") << QList<int>{7} << QStringList{QString()} << QStringList{u"7=Unitatea 7"_s};
        // Zero and negative ids give no tab, even when they carry a name.
        QTest::newRow("no school ids") << QList<int>{0, -2} << QStringList{u"A"_s, u"B"_s} << QStringList{};
        QTest::newRow("same name, two ids") << QList<int>{1, 2} << QStringList{u"A"_s, u"A"_s}
                                            << QStringList{u"1=A"_s, u"2=A"_s};
        // Plain code-point order would put "Sz" before "az" and "Ărbore"; the expected order
        // ignores case and places Ă after A and Ș after S.
        QTest::newRow("Romanian order") << QList<int>{1, 2, 3, 4} << QStringList{u"Școala"_s, u"Sz"_s, u"Ărbore"_s, u"az"_s}
                                        << QStringList{u"4=az"_s, u"3=Ărbore"_s, u"2=Sz"_s, u"1=Școala"_s};
    }
    void scoliDin()
    {
        QFETCH(QList<int>, ids);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QList<ScoalaRecord> records;
        for (int i = 0; i < ids.size(); ++i)
            records.append({ids.at(i), names.at(i)});
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        QCOMPARE(nume(::scoliDin(records)), expected);
    }

    void unesteScoli()
    {
        const QList<ScoalaTab> placeholder{{7, u"Unitatea 7"_s}};
        const QList<ScoalaTab> proper{{7, u"Școala 7"_s}};
        // A real name replaces the placeholder whichever list it comes from; between two real
        // names the first list wins.
        QCOMPARE(nume(::unesteScoli(placeholder, proper)), QStringList{u"7=Școala 7"_s});
        QCOMPARE(nume(::unesteScoli(proper, placeholder)), QStringList{u"7=Școala 7"_s});
        QCOMPARE(nume(::unesteScoli(proper, {{7, u"Alt nume"_s}})), QStringList{u"7=Școala 7"_s});
        // The key is built from the ids alone, in tab order, so a changed school name leaves it
        // the same.
        QCOMPARE(cheieTaburi({{12, u"A"_s}, {40, u"B"_s}}), u"scoli-12-40"_s);
    }
};

// A core application is enough here. The moc include below is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TstHomeCadreState)
#include "tst_home_cadre_state.moc"
