/*
 * Checks the work-group rules with values built in memory, so each slot makes its own objects and
 * shares only the small builders and the subject list below. QtTest runs a slot once per row of
 * the slot with the same name plus _data, and QFETCH reads the columns by name. The list tests go
 * from JSON through citesteLista to FormularGrupa, its CerereSalvare and then urmareSalvare. The
 * editor tests follow one order of calls: porneste loads the classes and members, selecteaza hands
 * back a key when a fetch is due, and primesteElevi or primesteEsec returns the answer under that
 * key. The remaining tests cover GrupaEleviModel on top of AlegereMembri and the rows of the
 * detail list.
 */
#include "core/cadre/grupa_detail_logic.h"
#include "support/json_fixture.h"
#include "core/cadre/grupa_elevi_model.h"
#include "core/cadre/grupa_membri_logic.h"
#include "core/cadre/grupe_virtuale_logic.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::obj;

// Classes built with just a name and a number share year 5 and unit 101, so their keys differ by
// number alone. The optionals let a test leave out a number or a year, which is not the same as
// passing 0.
ClassRoom clasa(const QString &nume, std::optional<int> numar, std::optional<int> anull = 5,
                std::optional<int> unitate = 101)
{
    ClassRoom c;
    c.nume_clasa = nume;
    c.numar_clasa = numar;
    c.anull = anull;
    c.id_unit_sc = unitate;
    return c;
}

Student elev(int id, const QString &nume, bool blocat = false)
{
    Student e;
    e.id_elevi_siiir = id;
    e.nume_complet = nume;
    e.blocat = blocat;
    return e;
}

GrupaMembru membru(const Student &e, const ClassRoom &c, bool inClase = true)
{
    return GrupaMembru{e, c, inClase};
}

// The initialiser is positional: the empty string is the subject's name, then come the year, the
// pupil count 0 and the simultaneous flag. Tests that need one of these set it afterwards by field
// name.
GrupaVirtuala grupa(int id, const QString &nume, std::optional<int> disciplina = std::nullopt, int anull = 5)
{
    return GrupaVirtuala{id, nume, disciplina, QString(), anull, 0, false};
}

// The forms are offered subjects 21 and 22. A row that wants a subject outside the teacher's list
// must use another id, as 99 does below.
const QList<Subject> kDiscipline{{21, u"Limba engleză"_s}, {22, u"Limba franceză"_s}};

} // namespace

// The rules of the work-group list, its form, the members editor's choice and the detail's list.
class TstGrupeLogic final : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test. Test mode moves the QStandardPaths locations
    // to separate test folders, so a run does not touch the user's own settings or data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void simultanDisponibil_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("disponibil");
        // The flag counts as set for 1 as a number or as text. A JSON true does not count, so a
        // reader that simply converted the value to bool would fail the fourth row.
        QTest::newRow("number 1") << QByteArray(R"({"simultan_disponibil": 1})") << true;
        QTest::newRow("text 1") << QByteArray(R"({"simultan_disponibil": "1"})") << true;
        QTest::newRow("text 2") << QByteArray(R"({"simultan_disponibil": "2"})") << false;
        QTest::newRow("true") << QByteArray(R"({"simultan_disponibil": true})") << false;
        QTest::newRow("missing") << QByteArray(R"({})") << false;
    }
    void simultanDisponibil()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, disponibil);
        QCOMPARE(grupe_logic::citesteLista(QJsonDocument::fromJson(data).object()).simultanDisponibil, disponibil);
    }

    void listReading()
    {
        // The second class has no clasa_denumire, so its label falls back to clasa_siiir, "5012".
        // Its count "abc" is not a number and adds nothing, which leaves the total at 12 + 0 = 12.
        const grupe_logic::ListaGrupe lista = grupe_logic::citesteLista(obj(R"({
            "grupe": [{"id": 3, "nume": "Cerc", "nr_elevi": 4}],
            "clase_diriginte": [{"clasa_denumire": "a V-a A", "nr_elevi": "12"}, 7,
                                {"clasa_siiir": "5012", "nr_elevi": "abc"}]})"));
        QCOMPARE(lista.grupe.size(), 1);
        QCOMPARE(lista.grupe.at(0).nume, u"Cerc"_s);
        QCOMPARE(lista.claseDiriginte.size(), 2);   // the element that is not a map is left out
        QCOMPARE(grupe_logic::etichetaClaseDiriginte(lista.claseDiriginte), u"a V-a A + 5012"_s);
        QCOMPARE(grupe_logic::totalEleviDiriginte(lista.claseDiriginte), 12);

        // A map where a list is expected reads as an empty list, and so does a missing key.
        QVERIFY(grupe_logic::citesteLista(obj(R"({"clase_diriginte": {"a": 1}})")).claseDiriginte.isEmpty());
        QVERIFY(grupe_logic::citesteLista(QJsonObject()).grupe.isEmpty());
        // The two lists differ in strictness: an element that is not a map is skipped among the
        // classes but throws among the groups.
        QVERIFY_THROWS_EXCEPTION(std::exception, grupe_logic::citesteLista(obj(R"({"grupe": [1]})")));
    }

    void cardAndDeleteTexts()
    {
        GrupaVirtuala g = grupa(1, u"Cerc"_s);
        g.nr_elevi = 4;
        QCOMPARE(grupe_logic::subtitluGrupa(g), u"4 elevi"_s);
        g.nume_disciplina = u"Limba engleză"_s;
        g.simultan = true;
        // The parts are joined in a fixed order: count, simultaneous note, subject. The first
        // check shows that a part which does not apply disappears together with its separator.
        QCOMPARE(grupe_logic::subtitluGrupa(g),
                 u"4 elevi · clasele de diriginte, catalog comun generat de secretar · disciplină implicită: Limba engleză"_s);
        QCOMPARE(grupe_logic::textStergere(g),
                 u"Sigur ștergi grupa „Cerc\" (4 elevi)?\n\nNotele și absențele deja puse rămân în cataloagele "
                 u"claselor — se șterge doar lista."_s);
    }

    void formOfAnExistingGroup_data()
    {
        QTest::addColumn<std::optional<int>>("disciplinaGrupei");
        QTest::addColumn<std::optional<int>>("aleasa");
        QTest::newRow("one of the teacher's") << std::optional<int>(22) << std::optional<int>(22);
        // Subject 99 is not in kDiscipline, so the form starts with no subject chosen, and a save
        // made from it carries none either.
        QTest::newRow("no longer graded") << std::optional<int>(99) << std::optional<int>();
        QTest::newRow("none") << std::optional<int>() << std::optional<int>();
    }
    void formOfAnExistingGroup()
    {
        QFETCH(std::optional<int>, disciplinaGrupei);
        QFETCH(std::optional<int>, aleasa);
        const grupe_logic::FormularGrupa f(grupa(7, u"Cerc"_s, disciplinaGrupei), kDiscipline, {});
        QVERIFY(!f.nou());
        QCOMPARE(f.idDisciplina(), aleasa);
        const grupe_logic::CerereSalvare cerere = f.cerere();
        QCOMPARE(cerere.id, std::optional<int>(7));
        QCOMPARE(cerere.idDisciplina, aleasa);
        // This tests whether the optional holds a value, not the bool inside it. An optional
        // holding false would fail here, because "not sent" and "sent as false" are different
        // requests.
        QVERIFY(!cerere.simultan);   // not offered: nothing sent
    }

    void simultanOffer_data()
    {
        QTest::addColumn<bool>("disponibil");
        QTest::addColumn<bool>("cuClase");
        QTest::addColumn<bool>("oferit");
        QTest::newRow("available with classes") << true << true << true;
        QTest::newRow("available, no classes") << true << false << false;
        QTest::newRow("not available") << false << true << false;
    }
    void simultanOffer()
    {
        QFETCH(bool, disponibil);
        QFETCH(bool, cuClase);
        QFETCH(bool, oferit);
        grupe_logic::ListaGrupe lista;
        lista.simultanDisponibil = disponibil;
        // The offer needs both the flag and at least one class. With the flag alone the list stays
        // empty and nothing is offered.
        if (cuClase)
            lista.claseDiriginte = {obj(R"({"clasa_denumire": "a V-a A", "nr_elevi": "4"})")};
        grupe_logic::FormularGrupa f(std::nullopt, kDiscipline, lista);
        QCOMPARE(f.simultanOferit(), oferit);
        // The name is set before the tick because ticking fills in a blank name. The padded text
        // also shows that the request carries the name trimmed.
        f.setNume(u"  Cerc  "_s);
        // The tick is set even in the rows where it is not offered. The request must then leave
        // the field empty instead of passing the tick on.
        f.setSimultan(true);
        QCOMPARE(f.cerere().simultan, oferit ? std::optional<bool>(true) : std::nullopt);
        QCOMPARE(f.cerere().nume, u"Cerc"_s);
    }

    void tickingSimultanNamesABlankGroup_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("dupa");
        QTest::newRow("empty") << QString() << u"Simultan a V-a A + a VI-a A"_s;
        QTest::newRow("blanks") << u"   "_s << u"Simultan a V-a A + a VI-a A"_s;
        QTest::newRow("typed") << u"Cerc"_s << u"Cerc"_s;
    }
    void tickingSimultanNamesABlankGroup()
    {
        QFETCH(QString, nume);
        QFETCH(QString, dupa);
        grupe_logic::ListaGrupe lista;
        lista.simultanDisponibil = true;
        lista.claseDiriginte = {obj(R"({"clasa_denumire": "a V-a A", "nr_elevi": "4"})"),
                                obj(R"({"clasa_denumire": "a VI-a A", "nr_elevi": 2})")};
        grupe_logic::FormularGrupa f(std::nullopt, kDiscipline, lista);
        // The name has to be in place before the tick, since the tick decides whether to generate
        // one. Three blanks count as no name and are replaced, while "Cerc" is kept.
        f.setNume(nume);
        f.setSimultan(true);
        QCOMPARE(f.nume(), dupa);
        f.setSimultan(false);   // unticking changes nothing else
        QCOMPARE(f.nume(), dupa);
        // The count adds text "4" and number 2 to 6, so both JSON forms are accepted. The text
        // comes from the classes and is the same after the tick is removed.
        QCOMPARE(f.subtitluSimultan(), u"Se adaugă automat toți elevii din a V-a A + a VI-a A (6 elevi). Secretarul va "
                                       u"genera din ea catalogul comun al simultanului."_s);
    }

    void blankNameCannotBeSaved()
    {
        grupe_logic::FormularGrupa f(std::nullopt, kDiscipline, {});
        QVERIFY(!f.poateSalva());
        // A tab is as blank as a space here, so a name made only of whitespace does not enable
        // saving.
        f.setNume(u" \t "_s);
        QVERIFY(!f.poateSalva());
        f.setNume(u"x"_s);
        QVERIFY(f.poateSalva());
    }

    void whatFollowsASave()
    {
        GrupaVirtuala incarcata = grupa(40, u"Cerc"_s, 21);
        incarcata.nr_elevi = 6;
        // A new ordinary group opens its members editor, with the reloaded record when there is one.
        grupe_logic::CerereSalvare nou{std::nullopt, 21, u"Cerc"_s, std::nullopt};
        // Id 40 is found in the reloaded list, so the whole loaded record is passed on, with its
        // count of 6 and its year.
        grupe_logic::UrmareSalvare u = grupe_logic::urmareSalvare(nou, 40, {incarcata});
        QCOMPARE(u.tip, grupe_logic::UrmareSalvare::Tip::Membri);
        QCOMPARE(u.grupa, incarcata);
        u = grupe_logic::urmareSalvare(nou, 41, {incarcata});
        // Id 41 is not in the reloaded list, so the record is put together from the request: name
        // and subject are known, year and count stay 0. The outer parentheses are needed because
        // the preprocessor would split the macro's arguments at the commas inside the braces.
        QCOMPARE(u.grupa, (GrupaVirtuala{41, u"Cerc"_s, 21, QString(), 0, 0, false}));
        // A new simultaneous group names the count the server filled in.
        nou.simultan = true;
        u = grupe_logic::urmareSalvare(nou, 40, {incarcata});
        QCOMPARE(u.tip, grupe_logic::UrmareSalvare::Tip::Mesaj);
        QCOMPARE(u.mesaj, u"Grupa de simultan „Cerc\" a fost creată cu 6 elevi"_s);
        // With no reloaded record there is no count to name, and the message says 0 instead of
        // failing.
        QCOMPARE(grupe_logic::urmareSalvare(nou, 41, {}).mesaj, u"Grupa de simultan „Cerc\" a fost creată cu 0 elevi"_s);
        // Unticked on a new group: the editor as for any group.
        nou.simultan = false;
        QCOMPARE(grupe_logic::urmareSalvare(nou, 40, {incarcata}).tip, grupe_logic::UrmareSalvare::Tip::Membri);
        // An id in the request marks an edit, and that outweighs the simultaneous flag: even with
        // true set, the result is the plain update message and not the one about creation.
        const grupe_logic::CerereSalvare edit{40, 21, u"Cerc"_s, true};
        u = grupe_logic::urmareSalvare(edit, 40, {incarcata});
        QCOMPARE(u.tip, grupe_logic::UrmareSalvare::Tip::Mesaj);
        QCOMPARE(u.mesaj, u"Grupa a fost actualizată"_s);
    }

    // ---- members editor

    void eligibleClasses_data()
    {
        QTest::addColumn<int>("anullGrupa");
        QTest::addColumn<QStringList>("afisate");
        // Both classes of year 5 are kept although their units are 101 and 102. The class without
        // a year is left out as long as some class matches.
        QTest::newRow("the group's year, both schools") << 5 << QStringList{u"a V-a A"_s, u"a IX-a B"_s};
        // No class has year 9, so the filter gives way and the whole list is shown, including the
        // class without a year. Year 0 ends the same way, and the editor is not left without
        // classes.
        QTest::newRow("a year of no class") << 9 << QStringList{u"a V-a A"_s, u"a IX-a B"_s, u"a X-a A"_s};
        QTest::newRow("no year") << 0 << QStringList{u"a V-a A"_s, u"a IX-a B"_s, u"a X-a A"_s};
    }
    void eligibleClasses()
    {
        QFETCH(int, anullGrupa);
        QFETCH(QStringList, afisate);
        const QList<ClassRoom> clase{clasa(u"a V-a A"_s, 5011, 5, 101), clasa(u"a IX-a B"_s, 7021, 5, 102),
                                     clasa(u"a X-a A"_s, 7031, std::nullopt, 102)};
        QStringList nume;
        for (const ClassRoom &c : AlegereMembri::claseEligibile(clase, anullGrupa))
            nume.append(c.nume_clasa);
        QCOMPARE(nume, afisate);
    }

    void classKey()
    {
        // The key is year, unit and number joined by bars. The name is not part of it, so renaming
        // a class keeps its key, as the next check shows.
        QCOMPARE(AlegereMembri::cheie(clasa(u"x"_s, 5011, 5, 101)), u"5|101|5011"_s);
        QCOMPARE(AlegereMembri::cheie(clasa(u"y"_s, 5011, 5, 101)), AlegereMembri::cheie(clasa(u"x"_s, 5011, 5, 101)));
        // A missing number must not be written as 0, or two different classes would share one key
        // and with it one cached list of pupils.
        QVERIFY(AlegereMembri::cheie(clasa(u"x"_s, std::nullopt)) != AlegereMembri::cheie(clasa(u"x"_s, 0)));
    }

    void chosenSetKeepsFirstInsertionOrder()
    {
        const ClassRoom va = clasa(u"a V-a A"_s, 5011);
        const ClassRoom plecata = clasa(u"a VII-a C"_s, 5033);
        AlegereMembri a(grupa(1, u"G"_s));
        // ZETA belongs to a class that is not among the offered ones. Such a member is still kept
        // in the chosen set.
        a.porneste({va}, {membru(elev(9, u"ZETA"_s), plecata), membru(elev(1, u"ANA"_s), va)});
        QCOMPARE(a.idAlesi(), (QList<int>{9, 1}));
        // comuta records the class selected at that moment, so a class has to be selected before
        // pupils are ticked.
        a.selecteaza(va);
        a.comuta(elev(2, u"BOGDAN"_s), true);
        // Ticking id 9 again updates the name, and the class changes from "a VII-a C" to the
        // selected "a V-a A". The id keeps its first position in idAlesi.
        a.comuta(elev(9, u"ZETA NOUĂ"_s), true);   // replaced in place
        QCOMPARE(a.idAlesi(), (QList<int>{9, 1, 2}));
        // Chips are sorted, unlike idAlesi. With the three pupils now in one class, ZETA NOUĂ
        // comes after ANA and BOGDAN.
        QCOMPARE(a.cipuri().constLast().second, (ElevAles{u"ZETA NOUĂ"_s, u"a V-a A"_s}));
        a.comuta(elev(1, u"ANA"_s), false);
        a.scoate(9);
        QCOMPARE(a.idAlesi(), QList<int>{2});
    }

    void allButTheBlocked()
    {
        const ClassRoom va = clasa(u"a V-a A"_s, 5011);
        AlegereMembri a(grupa(1, u"G"_s));
        a.porneste({va}, {membru(elev(4, u"POPA"_s, true), va)});
        // The first selection of a class not yet fetched returns its key, so the optional can be
        // dereferenced. A second selection would return nothing, and dereferencing that is
        // undefined behaviour.
        const QString s = *a.selecteaza(va);
        QVERIFY(a.primesteElevi(s, {elev(1, u"ANA"_s), elev(4, u"POPA"_s, true), elev(5, u"DINU"_s)}));
        a.toateDinClasa(false);
        QCOMPARE(a.idAlesi(), QList<int>{4});   // the blocked member keeps his place
        // Id 4 is already chosen and stays first, then 1 and 5 are appended in the order of the
        // class list.
        a.toateDinClasa(true);
        QCOMPARE(a.idAlesi(), (QList<int>{4, 1, 5}));
        QCOMPARE(a.nrAlesiInClasa(va), 3);
    }

    void countOfAClass()
    {
        const ClassRoom ixb = clasa(u"a IX-a B"_s, 7021, 5, 102);
        const ClassRoom ixbAltaScoala = clasa(u"a IX-a B"_s, 8021, 5, 103);
        AlegereMembri a(grupa(1, u"G"_s));
        a.porneste({ixb, ixbAltaScoala}, {membru(elev(7, u"STOICA"_s), ixb)});
        // Before the pupils are fetched the count goes by name, so namesakes share it.
        QCOMPARE(a.nrAlesiInClasa(ixb), 1);
        QCOMPARE(a.nrAlesiInClasa(ixbAltaScoala), 1);
        // Once a class has its pupils, its count goes by id. Pupil 70 is not chosen, so this class
        // drops from 1 to 0, while its namesake is still counted by name and stays at 1.
        const QString s = *a.selecteaza(ixbAltaScoala);
        QVERIFY(a.primesteElevi(s, {elev(70, u"ALTUL"_s)}));
        QCOMPARE(a.nrAlesiInClasa(ixbAltaScoala), 0);
        QCOMPARE(a.nrAlesiInClasa(ixb), 1);
    }

    void chipsByClassThenNameInCodeOrder()
    {
        const ClassRoom ixb = clasa(u"IX B"_s, 1);
        const ClassRoom xa = clasa(u"X A"_s, 2);
        AlegereMembri a(grupa(1, u"G"_s));
        a.porneste({ixb, xa}, {membru(elev(1, u"ANA"_s), xa), membru(elev(2, u"ȘERBAN"_s), ixb),
                               membru(elev(3, u"ZOE"_s), ixb)});
        QStringList texte;
        for (const auto &[id, ales] : a.cipuri())
            texte.append(ales.nume + u" · "_s + ales.clasa);
        // The order is by character code, not by the Romanian alphabet: Z is U+005A and Ș is
        // U+0218, so ZOE precedes ȘERBAN. A locale-aware sort would swap them. Class comes first,
        // which puts ANA last.
        QCOMPARE(texte, (QStringList{u"ZOE · IX B"_s, u"ȘERBAN · IX B"_s, u"ANA · X A"_s}));
    }

    // Overlapping fetches: each answer is kept under the class that asked for it.
    void replyToAnEarlierChoiceIsKeptForItsClass()
    {
        const ClassRoom va = clasa(u"a V-a A"_s, 5011);
        const ClassRoom ixb = clasa(u"a IX-a B"_s, 7021, 5, 102);
        const ClassRoom xa = clasa(u"a X-a A"_s, 7031, 5, 102);
        AlegereMembri a(grupa(1, u"G"_s));
        a.porneste({va, ixb, xa}, {membru(elev(1, u"ANA"_s), va)});
        const std::optional<QString> s1 = a.selecteaza(va);
        QCOMPARE(s1, AlegereMembri::cheie(va));
        // An empty result means that no request should be sent, either because one is on its way
        // or because the pupils are cached. eleviSeIncarca tells the two apart.
        QVERIFY(!a.selecteaza(va));   // the same class again: its fetch is still on its way
        const std::optional<QString> s2 = a.selecteaza(ixb);
        QCOMPARE(s2, AlegereMembri::cheie(ixb));
        QVERIFY(a.eleviSeIncarca());
        // The result says whether the answer concerns the class on screen. False means the caller
        // has nothing to redraw, yet the pupils are stored under their own key.
        QVERIFY(!a.primesteElevi(*s1, {elev(1, u"ANA"_s), elev(2, u"BOGDAN"_s)}));   // not the shown class
        QVERIFY(a.eleviSeIncarca());
        QVERIFY(a.eleviClasa().isEmpty());
        // This count now goes by the stored ids: of pupils 1 and 2 only ANA is chosen.
        QCOMPARE(a.nrAlesiInClasa(va), 1);
        QVERIFY(a.primesteElevi(*s2, {elev(7, u"STOICA"_s)}));
        QVERIFY(!a.eleviSeIncarca());
        QCOMPARE(a.eleviClasa().at(0).id_elevi_siiir, 7);
        // Neither class is asked again; the late one shows what it brought.
        QVERIFY(!a.selecteaza(va));
        QVERIFY(!a.eleviSeIncarca());
        QCOMPARE(a.eleviClasa().size(), 2);
        QVERIFY(!a.selecteaza(ixb));
        // A failure of a class left meanwhile is not the shown class's and leaves it uncached.
        const std::optional<QString> s3 = a.selecteaza(xa);
        a.selecteaza(va);
        QVERIFY(!a.primesteEsec(*s3));
        // The failure was noted for the class that had been left, so selecting it again asks for a
        // new fetch and returns its key.
        QCOMPARE(a.selecteaza(xa), AlegereMembri::cheie(xa));
        // The key names the class and not the single request, so the old s3 fits the second fetch
        // as well. The class is now the shown one, and the result is true.
        QVERIFY(a.primesteEsec(*s3));
    }

    void failedFetchLeavesTheClassUncached()
    {
        const ClassRoom va = clasa(u"a V-a A"_s, 5011);
        AlegereMembri a(grupa(1, u"G"_s));
        a.porneste({va}, {});
        const QString s = *a.selecteaza(va);
        QVERIFY(a.primesteEsec(s));
        QVERIFY(!a.eleviSeIncarca());
        QVERIFY(a.eleviClasa().isEmpty());
        const std::optional<QString> again = a.selecteaza(va);
        QVERIFY(again);
        // An empty list is a valid answer and must be told apart from "not fetched". Otherwise a
        // class without pupils would be requested at each selection.
        QVERIFY(a.primesteElevi(*again, {}));   // an empty answer is cached
        QVERIFY(!a.selecteaza(va));
    }

    void pupilsModel()
    {
        const ClassRoom va = clasa(u"a V-a A"_s, 5011);
        AlegereMembri a(grupa(1, u"G"_s));
        a.porneste({va}, {membru(elev(4, u"POPA"_s, true), va)});
        // The model works on the same AlegereMembri object, as the checks on it further down show.
        // It is declared after that object and so destroyed before it.
        GrupaEleviModel model(a);
        // The tester watches the model's signals and checks its consistency as rows change,
        // reporting a breach as a failure of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        a.primesteElevi(*a.selecteaza(va), {elev(1, u"ANA"_s), elev(4, u"POPA"_s, true)});
        // The choice object is filled directly, so the model is told to reload before its rows are
        // read.
        model.reincarca();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1).data().toString(), u"2. POPA"_s);
        QCOMPARE(model.index(1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(model.index(1).data(Qt::FontRole).value<QFont>().strikeOut());
        // A blocked member is guarded twice: the flag takes the checkbox away, and setData refuses
        // the change even when it is called directly. He stays chosen.
        QVERIFY(!(model.flags(model.index(1)) & Qt::ItemIsUserCheckable));
        QVERIFY(!model.setData(model.index(1), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(a.esteAles(4));

        // The spy is created after the refused change, so the count of 1 belongs to the accepted
        // tick alone.
        QSignalSpy schimbat(&model, &GrupaEleviModel::alegereSchimbata);
        QVERIFY(model.setData(model.index(0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(schimbat.size(), 1);
        QCOMPARE(a.idAlesi(), (QList<int>{4, 1}));
        QCOMPARE(a.cipuri().constLast().second.clasa, u"a V-a A"_s);
    }

    // ---- detail

    void headingsWhenTheClassChanges()
    {
        const ClassRoom ixa = clasa(u"IX A"_s, 1);
        const ClassRoom xb = clasa(u"X B"_s, 2);
        const QList<grupa_detail::Rand> randuri = grupa_detail::randuri(
            {membru(elev(1, u"A"_s), ixa), membru(elev(2, u"B"_s), ixa), membru(elev(3, u"C"_s), xb),
             membru(elev(4, u"D"_s), ixa)});
        QStringList antete;
        QList<int> numere;
        for (const grupa_detail::Rand &r : randuri) {
            if (r.antet)
                antete.append(*r.antet);
            numere.append(r.numar);
        }
        // A heading opens each run of neighbouring rows with the same class, and members are not
        // regrouped. IX A therefore appears again after X B, while the numbering runs on from 1 to
        // 4 across the headings.
        QCOMPARE(antete, (QStringList{u"Clasa IX A"_s, u"Clasa X B"_s, u"Clasa IX A"_s}));
        QCOMPARE(numere, (QList<int>{1, 2, 3, 4}));
    }

    void disabledMembers_data()
    {
        QTest::addColumn<bool>("blocat");
        QTest::addColumn<bool>("inClase");
        QTest::addColumn<bool>("dezactivat");
        // One reason is enough to disable a member: being blocked, or belonging to a class that is
        // no longer taught.
        QTest::newRow("open") << false << true << false;
        QTest::newRow("blocked") << true << true << true;
        QTest::newRow("class no longer taught") << false << false << true;
    }
    void disabledMembers()
    {
        QFETCH(bool, blocat);
        QFETCH(bool, inClase);
        QFETCH(bool, dezactivat);
        QCOMPARE(grupa_detail::dezactivat(membru(elev(1, u"A"_s, blocat), clasa(u"X"_s, 1), inClase)), dezactivat);
    }

    void lineAboveTheList()
    {
        GrupaVirtuala g = grupa(1, u"G"_s);
        // The count comes from the argument and not from the record, whose nr_elevi is 0 here.
        QCOMPARE(grupa_detail::linieSus(g, 3), u"3 elevi"_s);
        g.nume_disciplina = u"Limba engleză"_s;
        QCOMPARE(grupa_detail::linieSus(g, 3), u"3 elevi · disciplină implicită: Limba engleză"_s);
    }
};

// The model test reads a QFont, which needs a GUI application object, hence this macro and not the
// guiless one. The moc file is included because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstGrupeLogic)
#include "tst_grupe_logic.moc"
