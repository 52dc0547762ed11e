/*
 * Checks the pure functions that turn a pupil's data into what the screens show, with no server
 * and no session. Small JSON texts are parsed into the same types the client returns, passed
 * through elev_vedere or the password check, and the results compared as short strings. The tests
 * share no state, so they can run in any order.
 */
#include "core/elev/elev_vedere.h"
#include "core/verificare_parola.h"
#include "support/json_fixture.h"

#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

namespace {

// A group in short: "name: item|item".
QStringList grupuriZi(const elev_vedere::Ziua &ziua)
{
    // Flattens the groups to text, so one comparison covers the order of the groups, the order
    // inside them and the kind of each item. A mark shows its value and an absence its date, so a
    // wrong kind changes the text.
    QStringList out;
    for (const elev_vedere::GrupZi &g : ziua.grupuri) {
        QStringList elemente;
        for (const elev_vedere::ElementZi &e : g.elemente)
            elemente.append(e.esteNota ? u"nota "_s + e.nota : u"absenta "_s + e.data);
        out.append(g.disciplina + u": "_s + elemente.join(u'|'));
    }
    return out;
}

// Events are built through fromJson and not field by field, so the tests also cover how it reads 1
// and "1", or a missing key.
NotaCatalog evenimentElev(const char *json)
{
    return NotaCatalog::fromJson(obj(json));
}

} // namespace

// What the pupil's screens work out before they draw: the day's groups, the year's groups
// and chips, dates, the record book's file name and the password checks.
class TstElevVedere final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void ziuaGrupata()
    {
        // Marks first, then absences; a discipline with only absences after every one with a mark.
        const elev_vedere::Ziua ziua = elev_vedere::grupeazaZiua(obj(R"({
            "note": [{"disciplina": "Mate", "nota": 9, "data": "2026-12-16"},
                     {"disciplina": "Mate", "nota": "10", "data": "2026-12-16"}],
            "absente": [{"disciplina": "Sport", "data": "a"}, {"disciplina": "Mate", "data": "b"}]})"));
        // The header counts items, not groups: two marks and two absences in two groups.
        QCOMPARE(ziua.antet(), u"2 note, 2 absențe"_s);
        QCOMPARE(grupuriZi(ziua), (QStringList{u"Mate: nota 9|nota 10|absenta b"_s, u"Sport: absenta a"_s}));
        QVERIFY(!ziua.goala());
    }

    void ziuaCazuriLimita_data()
    {
        // Missing, null and wrongly typed lists must all give the same empty day and not an error.
        QTest::addColumn<QByteArray>("zi");
        QTest::addColumn<QString>("antet");
        QTest::addColumn<QStringList>("grupuri");
        QTest::newRow("no keys") << QByteArray("{}") << u"0 note, 0 absențe"_s << QStringList{};
        QTest::newRow("null lists") << QByteArray(R"({"note": null, "absente": null})") << u"0 note, 0 absențe"_s
                                    << QStringList{};
        QTest::newRow("not lists") << QByteArray(R"({"note": 3, "absente": {}})") << u"0 note, 0 absențe"_s << QStringList{};
        // A missing and a null discipline fall into one group, "Altele", and the absence without a
        // date leaves its text empty after the blank.
        QTest::newRow("no discipline") << QByteArray(R"({"note": [{"nota": 7}], "absente": [{"disciplina": null}]})")
                                       << u"1 note, 1 absențe"_s << QStringList{u"Altele: nota 7|absenta "_s};
        // An item of the marks whose mark is null draws as an absence.
        QTest::newRow("null mark") << QByteArray(R"({"note": [{"disciplina": "X", "nota": null, "data": "d"}]})")
                                   << u"1 note, 0 absențe"_s << QStringList{u"X: absenta d"_s};
    }
    void ziuaCazuriLimita()
    {
        QFETCH(QByteArray, zi);
        const elev_vedere::Ziua ziua = elev_vedere::grupeazaZiua(obj(zi.constData()));
        QTEST(ziua.antet(), "antet");
        QTEST(grupuriZi(ziua), "grupuri");
    }

    void situatiaInOrdineaCodurilor()
    {
        // The events come out of order, with Zoologie spread over four of them, so both the
        // sorting and the gathering are needed to pass.
        const QList<NotaCatalog> evenimente{
            evenimentElev(R"({"disciplina": "Șah", "nota": "9", "data": "2024-10-07"})"),
            evenimentElev(R"({"disciplina": "biologie", "nota": "8", "data": "2024-10-08"})"),
            evenimentElev(R"({"disciplina": "Zoologie", "absenta": 1, "motivata": 1, "data": "2024-10-09"})"),
            evenimentElev(R"({"nota": "7", "data": "x"})"),
            evenimentElev(R"({"disciplina": "Zoologie", "absenta": "1", "data": "2024-10-10"})"),
            evenimentElev(R"({"disciplina": "Zoologie", "absenta": 1, "motivata": 0, "data": "2024-10-11"})"),
            evenimentElev(R"({"disciplina": "Zoologie", "nota": "", "data": "2024-10-12"})"),
        };
        const QList<elev_vedere::GrupSituatie> grupuri = elev_vedere::grupeazaSituatie(evenimente);
        // The order is by character code, not by the Romanian alphabet: N is U+004E, Z U+005A, b
        // U+0062 and Ș U+0218. An event without a discipline is sorted under the name
        // "Necunoscut", not put last.
        QStringList nume;
        for (const auto &g : grupuri)
            nume.append(g.nume);
        // Upper case before lower case, letters with diacritics after both.
        QCOMPARE(nume, (QStringList{u"Necunoscut"_s, u"Zoologie"_s, u"biologie"_s, u"Șah"_s}));
        // A reference into the list, valid as long as grupuri is neither changed nor destroyed.
        const elev_vedere::GrupSituatie &zoologie = grupuri[1];
        // Of the four events three are absences, given as 1 or "1"; the one with an empty mark
        // counts neither as a mark nor as an absence.
        QCOMPARE(zoologie.subtitlu(), u"0 note • 3 absențe"_s);
        QCOMPARE(zoologie.motivate, 1);
        // Only motivata 1 excuses an absence. A 0 and a missing key both leave it unexcused, so 3
        // - 1 = 2.
        QCOMPARE(zoologie.nemotivate(), 2);
        QCOMPARE(grupuri[3].subtitlu(), u"1 note • 0 absențe"_s);
    }

    // The chip is the mark, the date in brackets and a T for a thesis only; another kind adds
    // nothing.
    void chipNota_data()
    {
        QTest::addColumn<QByteArray>("eveniment");
        QTest::addColumn<QString>("chip");
        QTest::newRow("mark") << QByteArray(R"({"nota": "9", "data": "2024-10-07"})") << u"9 (07.10.2024)"_s;
        QTest::newRow("thesis") << QByteArray(R"({"nota": 10, "tip": "teza", "data": "2024-12-02"})") << u"10 (02.12.2024) T"_s;
        QTest::newRow("other kind") << QByteArray(R"({"nota": "8", "tip": "oral", "data": "2024-12-02"})")
                                    << u"8 (02.12.2024)"_s;
        // A mark may be letters, and a date that cannot be read is shown as it came.
        QTest::newRow("date not iso") << QByteArray(R"({"nota": "FB", "data": "7 oct"})") << u"FB (7 oct)"_s;
    }
    void chipNota()
    {
        QFETCH(QByteArray, eveniment);
        QTEST(elev_vedere::textChipNota(evenimentElev(eveniment.constData())), "chip");
    }

    // Any time of day is dropped here, unlike format_ro::dataDinText, which keeps hours and
    // minutes and also rewrites dates with slashes.
    void dataAfisata_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("afisat");
        QTest::newRow("date") << u"2024-10-07"_s << u"07.10.2024"_s;
        QTest::newRow("date and time") << u"2024-10-07T08:30:00"_s << u"07.10.2024"_s;
        QTest::newRow("date, blank, time") << u"2024-10-07 08:30:00"_s << u"07.10.2024"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("not iso") << u"07/10/2024"_s << u"07/10/2024"_s;
        // The shape is right but the day does not exist, so the text is left alone and not moved
        // to 1 March.
        QTest::newRow("impossible day") << u"2024-02-30"_s << u"2024-02-30"_s;
    }
    void dataAfisata()
    {
        QFETCH(QString, text);
        QTEST(elev_vedere::dataAfisata(text), "afisat");
    }

    // Each run of characters other than ASCII letters, digits, "_" and "-" becomes a single "_".
    // In "Țăran Ană" the first two letters give one "_", the blank another and the last letter a
    // third, next to the "_" that precedes the stamp.
    void numeFisierCarnet_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("fisier");
        // The blank and the Ș together give one "_".
        QTest::newRow("diacritic after blank") << u"Popescu Ștefan"_s << u"carnet_Popescu_tefan_20241007_083005.pdf"_s;
        QTest::newRow("diacritics inside") << u"Țăran Ană"_s << u"carnet__ran_An__20241007_083005.pdf"_s;
        QTest::newRow("kept characters") << u"Ion-Vasile_2"_s << u"carnet_Ion-Vasile_2_20241007_083005.pdf"_s;
        QTest::newRow("path characters") << u"../a/b"_s << u"carnet__a_b_20241007_083005.pdf"_s;
    }
    void numeFisierCarnet()
    {
        QFETCH(QString, nume);
        // The moment is a parameter, so the stamp can be fixed: 7 October 2024, 08:30:05 gives
        // 20241007_083005, with each part padded to two digits.
        const QDateTime cand(QDate(2024, 10, 7), QTime(8, 30, 5));
        QTEST(elev_vedere::numeFisierCarnet(nume, cand), "fisier");
    }

    void numeCarnetSiInitiale()
    {
        DetaliiElev d;
        d.nume = u"Georgescu"_s;
        // Set only to show that the father's initial stays out of the record book's name.
        d.initialaTata = u"M"_s;
        d.prenume = u"Ana"_s;
        QCOMPARE(elev_vedere::numeCarnet(d), u"Georgescu Ana"_s);
        // With no surname the first name must stand alone, without a leading blank.
        d.nume.clear();
        QCOMPARE(elev_vedere::numeCarnet(d), u"Ana"_s);
        // The first letter is raised to upper case beyond ASCII too, and an empty name gives "?"
        // so the badge is not blank.
        QCOMPARE(elev_vedere::initiala(u"ștefan"_s), u"Ș"_s);
        QCOMPARE(elev_vedere::initiala(QString()), u"?"_s);
        QCOMPARE(elev_vedere::insignaAn(AnScolar{1, 2024}), u"24"_s);
        // A year of 0 gives a single "0", not "00".
        QCOMPARE(elev_vedere::insignaAn(AnScolar{1, 0}), u"0"_s);
    }

    void verificariParola_data()
    {
        QTest::addColumn<QString>("actuala");
        QTest::addColumn<QString>("noua");
        QTest::addColumn<QString>("confirmare");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("text");
        // Verdicts are stored as int, a type QTest can hold in a column and print without
        // registering the enum.
        const int nimic = int(VerdictParola::Nimic);
        QTest::newRow("empty current, whatever the rest") << QString() << u"abc"_s << u"xyz"_s << nimic << QString();
        QTest::newRow("empty new") << u"veche"_s << QString() << u"x"_s << nimic << QString();
        // "abc" and "abd" are both different and too short; the mismatch is reported, so the order
        // of the checks is part of the rule.
        QTest::newRow("mismatch before length") << u"veche"_s << u"abc"_s << u"abd"_s << int(VerdictParola::Nepotrivire)
                                                << u"Parolele noi nu coincid"_s;
        QTest::newRow("short") << u"veche"_s << u"abc"_s << u"abc"_s << int(VerdictParola::PreaScurta)
                               << u"Parola nouă trebuie să aibă minim 4 caractere"_s;
        // Four is the lowest length accepted: "abc" above fails, "abcd" passes.
        QTest::newRow("four characters") << u"veche"_s << u"abcd"_s << u"abcd"_s << int(VerdictParola::Bun) << QString();
        // Nothing is trimmed: a single blank counts as a current password, and "ab  " has four
        // characters.
        QTest::newRow("blanks count") << u" "_s << u"ab  "_s << u"ab  "_s << int(VerdictParola::Bun) << QString();
    }
    void verificariParola()
    {
        QFETCH(QString, actuala);
        QFETCH(QString, noua);
        QFETCH(QString, confirmare);
        const VerdictParola verdict = verificaParolaNoua(actuala, noua, confirmare);
        // The verdict and its text are checked apart, as Nimic and Bun both give an empty text and
        // the text alone could not tell them apart.
        QTEST(int(verdict), "verdict");
        QTEST(textVerdictParola(verdict), "text");
    }
};

QTEST_MAIN(TstElevVedere)
#include "tst_elev_vedere.moc"
