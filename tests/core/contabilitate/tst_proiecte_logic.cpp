/*
 * Checks the accounting rules that need no server: how the register's JSON is read into texts,
 * lists and names, and which bodies the dialogs send. Most reading cases start from one small
 * register built afresh by registruProiecte, so they share no state. The writing cases follow the
 * dialogs' path, from a form filled from an entry or left new, through its cleaned result, to the
 * JSON body. Ids and flags may arrive as numbers or as text, and much of the data is there to hold
 * that tolerance within its exact bounds.
 */
#include "core/contabilitate/proiecte_logic.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace contabilitate;

namespace {

// Text that does not parse gives an empty object and no error, so a slip in a literal shows up as
// missing data in the comparison.
QJsonObject obiectProiecte(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// A small register: two units (one invalid), projects, contracts and nomenclatures.
QJsonObject registruProiecte()
{
    // The shapes are mixed on purpose: flags come as "1", "0" and 1, project 21 has no contracts
    // key, fund 4 has a text id and no name, agent has no values and reforma is absent. The totals
    // are 1 + 2 = 3 projects and 3 + 0 + 1 = 4 contracts. Changing an entry shifts the expected
    // results of several cases.
    return obiectProiecte(R"({
      "unitati": [
        {"id": 1, "id_unit_sc": 501, "unitate": "Școala Gimnazială Nr. 1", "valid": "1", "proiecte": [
          {"id": 11, "denumire": "A", "valid": 1, "contracte": [{"id": 1}, {"id": 2}, {"id": 3}]}]},
        {"id": 2, "id_unit_sc": 502, "unitate": "Liceul Tehnologic", "valid": "0", "proiecte": [
          {"id": 21, "denumire": "B"}, {"id": 22, "denumire": "C", "contracte": [{"id": 4}]}]}
      ],
      "unitati_de_ales": [{"id_unit_sc": 505, "unitate": "Colegiul Național"}, {"id_unit_sc": 506, "unitate": "Școala Țigănești"}],
      "coordonatori": [{"id": 1, "denumire": "Ministerul", "valid": "1"}, {"id": 2, "denumire": "Vechi", "valid": "0"}],
      "nomenclatoare": {
        "fond": {"titlu": "Fonduri", "are_valid": "1", "valori": [
          {"id": 1, "denumire": "PNRR", "valid": "1"}, {"id": 2, "denumire": "Vechi", "valid": "0"},
          {"id": 3, "denumire": "Local", "valid": 1}, {"id": "4", "valid": "1"}]},
        "agent": {"titlu": "Agenții"}
      }
    })");
}

} // namespace

// The register's reading rules and the bodies its changes send.
class TstProiecteLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A flag counts as set only when its value, written as text, is exactly "1". The boolean true
    // would be written "true", so it is not set, and neither is any other number.
    void flagsAreSetOnlyByTheTextOne_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<bool>("setat");
        QTest::newRow("number 1") << QJsonValue(1) << true;
        QTest::newRow("text 1") << QJsonValue(u"1"_s) << true;
        // JSON has a single number type, so 1.0 and 1 are the same value.
        QTest::newRow("1.0 reads as 1") << QJsonValue(1.0) << true;
        QTest::newRow("true") << QJsonValue(true) << false;
        QTest::newRow("text true") << QJsonValue(u"true"_s) << false;
        QTest::newRow("0") << QJsonValue(0) << false;
        QTest::newRow("text 0") << QJsonValue(u"0"_s) << false;
        QTest::newRow("2") << QJsonValue(2) << false;
        // Blanks are not trimmed: " 1" differs from "1".
        QTest::newRow(" 1 with blanks") << QJsonValue(u" 1"_s) << false;
        QTest::newRow("empty") << QJsonValue(u""_s) << false;
        QTest::newRow("null") << QJsonValue() << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void flagsAreSetOnlyByTheTextOne()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(bool, setat);
        QCOMPARE(_da(valoare), setat);
    }

    // A date is shown as day.month.year, or as an empty text when it cannot be read. A period with
    // one readable end puts an ellipsis in place of the other; with neither, the whole text is
    // empty and not a pair of ellipses.
    void datesAndPeriods_data()
    {
        QTest::addColumn<QJsonValue>("start");
        QTest::addColumn<QJsonValue>("stop");
        QTest::addColumn<QString>("dataStart");
        QTest::addColumn<QString>("perioada");
        QTest::newRow("both") << QJsonValue(u"2024-03-01"_s) << QJsonValue(u"2025-12-31"_s) << u"01.03.2024"_s
                              << u"01.03.2024 – 31.12.2025"_s;
        QTest::newRow("start only") << QJsonValue(u"2024-03-01"_s) << QJsonValue() << u"01.03.2024"_s
                                    << u"01.03.2024 – …"_s;
        QTest::newRow("stop only") << QJsonValue(u""_s) << QJsonValue(u"2025-01-05"_s) << QString()
                                   << u"… – 05.01.2025"_s;
        // Whatever follows the day is dropped, whether a blank or a T separates it.
        QTest::newRow("with a time") << QJsonValue(u"2024-03-01 10:30:00"_s) << QJsonValue(u"2024-03-02T08:00:00"_s)
                                     << u"01.03.2024"_s << u"01.03.2024 – 02.03.2024"_s;
        // The display format is not accepted as input: "31.12.2025" is as unreadable as plain
        // words.
        QTest::newRow("neither parses") << QJsonValue(u"nu-e-data"_s) << QJsonValue(u"31.12.2025"_s) << QString()
                                        << QString();
        // The day must exist in the calendar; 30 February is not moved on to 1 March.
        QTest::newRow("an impossible day") << QJsonValue(u"2024-02-30"_s) << QJsonValue() << QString() << QString();
        // A number is not taken apart into year, month and day, even when its digits would allow
        // it.
        QTest::newRow("a number") << QJsonValue(20240301) << QJsonValue() << QString() << QString();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined)
                                 << QString() << QString();
    }
    void datesAndPeriods()
    {
        QFETCH(QJsonValue, start);
        QFETCH(QJsonValue, stop);
        QFETCH(QString, dataStart);
        QFETCH(QString, perioada);
        QCOMPARE(_data(start), dataStart);
        QJsonObject r;
        // Undefined means that the key is left out of the object, while a null is inserted and
        // stays there as null. Both must read as no date.
        if (!start.isUndefined())
            r.insert(u"data_start"_s, start);
        if (!stop.isUndefined())
            r.insert(u"data_stop"_s, stop);
        QCOMPARE(_perioada(r), perioada);
    }

    void countsAndTheUnitLines()
    {
        // Only 1 takes the singular; 0 goes with the plural.
        QCOMPARE(_proiecte(0), u"0 proiecte"_s);
        QCOMPARE(_proiecte(1), u"1 proiect"_s);
        QCOMPARE(_proiecte(2), u"2 proiecte"_s);
        QCOMPARE(_contracte(1), u"1 contract"_s);
        QCOMPARE(_contracte(3), u"3 contracte"_s);
        const QJsonObject r = registruProiecte();
        const QList<QJsonObject> unitati = mapuri(r.value(u"unitati"_s));
        // Contracts are summed over the unit's projects: 3 for the first unit, 0 + 1 for the
        // second, whose project 21 has no contracts key.
        QCOMPARE(linieUnitate(unitati.at(0)), u"1 proiect · 3 contracte"_s);
        QCOMPARE(linieUnitate(unitati.at(1)), u"2 proiecte · 1 contract · invalidă"_s);
        // The invalid unit is counted along with its projects and contracts, so the summary covers
        // the whole register.
        QCOMPARE(textSumar(sumar(r)), u"2 unități cu proiecte · 3 proiecte · 4 contracte"_s);
        QCOMPARE(textSumar(sumar(QJsonObject{})), u"0 unități cu proiecte · 0 proiecte · 0 contracte"_s);
    }

    // The search text is trimmed and lower-cased, then looked for as one piece in the unit's name.
    // Diacritics are kept, so they have to be typed.
    void theUnitSearchLowerCasesWithoutFolding_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QList<int>>("gasite");
        // Nothing but blanks is the same as no search: all the units come back, the invalid one
        // too.
        QTest::newRow("empty") << u"  "_s << QList<int>{501, 502};
        // " ȘCOALA " becomes "școala", which is found in "Școala Gimnazială Nr. 1" once that is
        // lower-cased as well.
        QTest::newRow("capitals find") << u" ȘCOALA "_s << QList<int>{501};
        QTest::newRow("without the diacritic it does not") << u"scoala"_s << QList<int>{};
        QTest::newRow("one piece, not words") << u"nr. 1"_s << QList<int>{501};
        // Both words occur in the register, but no single name holds them side by side.
        QTest::newRow("words apart do not") << u"liceul nr"_s << QList<int>{};
    }
    void theUnitSearchLowerCasesWithoutFolding()
    {
        QFETCH(QString, cautare);
        QFETCH(QList<int>, gasite);
        QList<int> ids;
        for (const QJsonObject &u : unitatiGasite(registruProiecte(), cautare))
            ids.append(u.value(u"id_unit_sc"_s).toInt());
        QCOMPARE(ids, gasite);
    }

    void theSelectedUnitIsFoundAmongAll()
    {
        const QJsonObject r = registruProiecte();
        // The search goes by id_unit_sc and not by id: 502 leads to the unit whose id is 2. That
        // unit is invalid and can still be selected.
        QCOMPARE(unitateAleasa(r, 502)->value(u"id"_s).toInt(), 2);
        QVERIFY(!unitateAleasa(r, 999));
        QVERIFY(!unitateAleasa(r, std::nullopt));
        // The units to add follow the same search rule: "ȚIG" is lower-cased and found inside
        // "Școala Țigănești", and an empty search keeps both.
        QCOMPARE(unitatiDeAles(r, u"ȚIG"_s).size(), 1);
        QCOMPARE(unitatiDeAles(r, {}).size(), 2);
    }

    // A readable day is held between 1 January 2015 and 1 January 2040, both included; an empty or
    // unreadable text opens on today.
    void thePickerOpensInsideItsLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("zi");
        QTest::newRow("a day inside") << u"2024-05-06"_s << QDate(2024, 5, 6);
        QTest::newRow("empty: today") << QString() << QDate(2026, 12, 16);
        QTest::newRow("unreadable: today") << u"06.05.2024"_s << QDate(2026, 12, 16);
        QTest::newRow("before: the first day") << u"2010-03-03"_s << QDate(2015, 1, 1);
        QTest::newRow("after: the last day") << u"2050-03-03"_s << QDate(2040, 1, 1);
        QTest::newRow("with a time") << u"2030-01-02 00:00:00"_s << QDate(2030, 1, 2);
    }
    void thePickerOpensInsideItsLimits()
    {
        QFETCH(QString, text);
        QFETCH(QDate, zi);
        // Today is passed in as a constant, so the rows that fall back to it do not depend on the
        // day the tests are run.
        QCOMPARE(ziInitiala(text, QDate(2026, 12, 16)), zi);
        // Month and day are padded to two digits, the form in which the bodies carry their dates.
        QCOMPARE(iso(QDate(2024, 3, 5)), u"2024-03-05"_s);
    }

    // The name is checked first and the dates only after it, so one message is shown at a time.
    // Dates are compared only when both are there.
    void theProjectDialogChecks_data()
    {
        QTest::addColumn<QString>("denumire");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("eroare");
        // Starting and stopping on the same day is allowed, and the blanks around the name do not
        // count.
        QTest::newRow("fine") << u"  Proiect  "_s << u"2024-01-02"_s << u"2024-01-02"_s << QString();
        QTest::newRow("blank name") << u"   "_s << QString() << QString() << u"Scrieți denumirea proiectului."_s;
        QTest::newRow("stop a day before") << u"P"_s << u"2024-01-02"_s << u"2024-01-01"_s
                                           << u"Data stop este înaintea datei de start."_s;
        QTest::newRow("both faults: the name first") << u""_s << u"2024-01-02"_s << u"2024-01-01"_s
                                                     << u"Scrieți denumirea proiectului."_s;
        QTest::newRow("no start is never an error") << u"P"_s << QString() << u"2020-01-01"_s << QString();
        QTest::newRow("no stop is never an error") << u"P"_s << u"2020-01-01"_s << QString() << QString();
    }
    void theProjectDialogChecks()
    {
        QFETCH(QString, denumire);
        QFETCH(QString, start);
        QFETCH(QString, stop);
        QFETCH(QString, eroare);
        FormularProiect f;
        f.denumire = denumire;
        f.start = start;
        f.stop = stop;
        QCOMPARE(verificaProiect(f), eroare);
        FormularContract c;
        c.nr = denumire;
        c.start = start;
        c.stop = stop;
        // The contract dialog follows the same rules, with its number in the place of the name.
        // Only the noun in the first message differs, so the replacement leaves the date message
        // and the empty text as they are.
        QCOMPARE(verificaContract(c), eroare.replace(u"denumirea proiectului"_s, u"numărul contractului de finanțare"_s));
    }

    // The bodies are built here, while the rows are added, from a form through its rezultat
    // function to the corp function. QJsonObject writes its keys sorted, which is why the expected
    // texts are in alphabetical order. Id 0 stands for an entry that does not exist yet.
    void everyBody_data()
    {
        QTest::addColumn<QJsonObject>("corp");
        QTest::addColumn<QByteArray>("asteptat");
        QTest::newRow("add a unit") << corpUnitateNoua(505) << QByteArray(R"({"id":0,"id_unit_sc":505,"valid":1})");
        QTest::newRow("a unit invalid") << corpUnitateValid(3, false) << QByteArray(R"({"id":3,"valid":0})");
        QTest::newRow("a unit valid") << corpUnitateValid(3, true) << QByteArray(R"({"id":3,"valid":1})");
        QTest::newRow("delete") << corpSterge(7) << QByteArray(R"({"id":7})");
        QTest::newRow("delete a value") << corpStergeValoare(u"fond"_s, 2) << QByteArray(R"({"id":2,"lista":"fond"})");
        // The result is trimmed, " Lab " to "Lab"; the text flag "0" is sent as the number 0, and
        // the missing stop date as an empty text.
        FormularProiect p = formularProiect(obiectProiecte(
            R"({"denumire":" Lab ","data_start":"2024-01-01","valid":"0"})"));
        QTest::newRow("edit a project")
            << corpProiect(rezultatProiect(p), 11, 501)
            << QByteArray(R"({"data_start":"2024-01-01","data_stop":"","denumire":"Lab","id":11,"id_unit_sc":501,"valid":0})");
        // Without an entry to edit the form starts out valid, so a new project is sent with 1.
        FormularProiect nou = formularProiect(std::nullopt);
        nou.denumire = u"Nou"_s;
        QTest::newRow("a new project is valid")
            << corpProiect(rezultatProiect(nou), 0, 502)
            << QByteArray(R"({"data_start":"","data_stop":"","denumire":"Nou","id":0,"id_unit_sc":502,"valid":1})");
        // Each choice takes a different path: "3" becomes 3, 2 stays 2, 99 is kept although no
        // list is consulted for it, and "", "abc" and the missing reforma are all sent as 0.
        FormularContract c = formularContract(obiectProiecte(
            R"({"contract":" CF-1 ","cod_proiect":" X ","fond":"3","coordonator":2,"agent":"","acord":99,
                "componenta":"abc","data_start":"2024-01-01","data_stop":"2025-01-01","valid":1})"));
        QTest::newRow("edit a contract: ids kept, unreadable as 0")
            << corpContract(rezultatContract(c), 101, 11)
            << QByteArray(R"({"acord":99,"agent":0,"cod_proiect":"X","componenta":0,"contract":"CF-1","coordonator":2,)"
                          R"("data_start":"2024-01-01","data_stop":"2025-01-01","fond":3,"id":101,"id_denumire_proiect":11,)"
                          R"("reforma":0,"valid":1})");
        // Choices never made are sent as 0 and not left out, so the body has the same keys whether
        // a contract is new or edited.
        FormularContract gol = formularContract(std::nullopt);
        gol.nr = u"N"_s;
        QTest::newRow("a new contract with nothing chosen")
            << corpContract(rezultatContract(gol), 0, 12)
            << QByteArray(R"({"acord":0,"agent":0,"cod_proiect":"","componenta":0,"contract":"N","coordonator":0,)"
                          R"("data_start":"","data_stop":"","fond":0,"id":0,"id_denumire_proiect":12,"reforma":0,"valid":1})");
        // Only the name is changed in the form; the flag read from the entry must go back as it
        // was, or a rename would make the value valid again.
        FormularValoare v = formularValoare(obiectProiecte(R"({"denumire":"PNRR","valid":"0"})"));
        v.denumire = u" PNRR 2 "_s;
        QTest::newRow("rename a value, its flag kept")
            << corpValoare(rezultatValoare(v), u"fond"_s, 1)
            << QByteArray(R"({"denumire":"PNRR 2","id":1,"lista":"fond","valid":0})");
        FormularValoare noua = formularValoare(std::nullopt);
        noua.denumire = u"X"_s;
        QTest::newRow("a new value is valid")
            << corpValoare(rezultatValoare(noua), u"agent"_s, 0)
            << QByteArray(R"({"denumire":"X","id":0,"lista":"agent","valid":1})");
    }
    void everyBody()
    {
        QFETCH(QJsonObject, corp);
        QFETCH(QByteArray, asteptat);
        // Comparing the written bytes also checks the types: 1 and "1" would differ here.
        QCOMPARE(QJsonDocument(corp).toJson(QJsonDocument::Compact), asteptat);
    }

    void theValueDialogWantsAName()
    {
        // A name made of blanks counts as missing, while a single letter is enough.
        QCOMPARE(verificaValoare({u"  "_s, true}), u"Scrieți denumirea."_s);
        QCOMPARE(verificaValoare({u"a"_s, true}), QString());
    }

    // A dialog offers the valid entries, plus the one chosen now even if it has become invalid;
    // otherwise opening an old contract would lose its choice. The list's own order is kept.
    void theChoiceEntries_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QJsonValue>("curent");
        QTest::addColumn<QList<int>>("oferite");
        QTest::newRow("only the valid ones") << u"fond"_s << QJsonValue() << QList<int>{1, 3, 4};
        // The current id arrives as the text "2" and still matches the number 2 in the list.
        QTest::newRow("the invalid current one kept in place") << u"fond"_s << QJsonValue(u"2"_s) << QList<int>{1, 2, 3, 4};
        QTest::newRow("an unknown current one adds nothing") << u"fond"_s << QJsonValue(77) << QList<int>{1, 3, 4};
        // Coordinators are kept in the register's own coordonatori list, outside nomenclatoare,
        // and are reached by the same function through their key.
        QTest::newRow("coordinators") << u"coordonator"_s << QJsonValue() << QList<int>{1};
        QTest::newRow("an invalid coordinator while current") << u"coordonator"_s << QJsonValue(2) << QList<int>{1, 2};
        QTest::newRow("a list without values") << u"agent"_s << QJsonValue(1) << QList<int>{};
        QTest::newRow("a missing list") << u"reforma"_s << QJsonValue(1) << QList<int>{};
    }
    void theChoiceEntries()
    {
        QFETCH(QString, cheie);
        QFETCH(QJsonValue, curent);
        QFETCH(QList<int>, oferite);
        QList<int> ids;
        // An id that cannot be read would appear as -1 and fail the comparison, where leaving it
        // out could pass unnoticed. Fund 4, whose id is text, must come out as 4.
        for (const QJsonObject &v : intrariOferite(_valori(registruProiecte(), cheie), idDin(curent)))
            ids.append(idDin(v.value(u"id"_s)).value_or(-1));
        QCOMPARE(ids, oferite);
    }

    // A name is looked up by list and id, with the id given as a number or as text. A list or an
    // id that is not there gives an empty name and no error.
    void namesOfTheChosenEntries_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<QString>("nume");
        QTest::newRow("a number") << u"fond"_s << QJsonValue(1) << u"PNRR"_s;
        QTest::newRow("numeric text") << u"fond"_s << QJsonValue(u"3"_s) << u"Local"_s;
        // Fund 4 has no denumire, so there is no name to give.
        QTest::newRow("text id in the list") << u"fond"_s << QJsonValue(4) << QString();
        // Unlike the choices a dialog offers, names ignore the flag, so old contracts can still be
        // described.
        QTest::newRow("an invalid one still has its name") << u"fond"_s << QJsonValue(2) << u"Vechi"_s;
        QTest::newRow("unknown") << u"fond"_s << QJsonValue(99) << QString();
        QTest::newRow("none") << u"fond"_s << QJsonValue(0) << QString();
        QTest::newRow("a coordinator") << u"coordonator"_s << QJsonValue(u"1"_s) << u"Ministerul"_s;
        QTest::newRow("a missing list") << u"reforma"_s << QJsonValue(1) << QString();
    }
    void namesOfTheChosenEntries()
    {
        QFETCH(QString, cheie);
        QFETCH(QJsonValue, id);
        QFETCH(QString, nume);
        QCOMPARE(_nume(registruProiecte(), cheie, id), nume);
    }

    void theContractLine()
    {
        const QJsonObject r = registruProiecte();
        // The contract's number is not part of this line; with no choices and no dates nothing is
        // left.
        QCOMPARE(linieContract(r, obiectProiecte(R"({"contract":"1"})")), QString());
        // Fund 99 has no name, so its label is dropped as well and the line begins with the
        // coordinator.
        QCOMPARE(linieContract(r, obiectProiecte(R"({"fond":99,"coordonator":"1","data_start":"2024-01-02"})")),
                 u"Coordonator: Ministerul · 02.01.2024 – …"_s);
        QCOMPARE(linieContract(r, obiectProiecte(R"({"fond":1,"coordonator":2})")), u"Fond: PNRR · Coordonator: Vechi"_s);
        // An id given as text or number alike, none as "" or 0.
        const FormularContract f = formularContract(obiectProiecte(R"({"fond":"","coordonator":0,"agent":"5"})"));
        // The choices are held by position: 0 is the fund, 1 the coordinator, 2 the agent. The
        // order must stay in step with the keys, since the form stores no names beside them.
        QCOMPARE(f.alese.size(), 6);
        QCOMPARE(f.alese.at(0), std::nullopt);
        // A 0 is read as the id 0, while an empty text is read as no id at all. Neither leads to a
        // name.
        QCOMPARE(f.alese.at(1), std::optional<int>(0));
        QCOMPARE(f.alese.at(2), std::optional<int>(5));
        // An existing contract without the flag is read as invalid; only a new form is valid by
        // default.
        QVERIFY(!f.valid);
        QVERIFY(formularContract(std::nullopt).valid);
    }

    // The use count has three wordings, for 0, 1 and more, and an invalid value gets one more part
    // after the dot.
    void valueUseTexts_data()
    {
        QTest::addColumn<QByteArray>("valoare");
        QTest::addColumn<QString>("text");
        QTest::newRow("unused") << QByteArray(R"({"folosit":0,"valid":"1"})") << u"nefolosită"_s;
        QTest::newRow("one") << QByteArray(R"({"folosit":1,"valid":"1"})") << u"într-un contract"_s;
        QTest::newRow("four") << QByteArray(R"({"folosit":4,"valid":1})") << u"în 4 contracte"_s;
        QTest::newRow("unused and invalid") << QByteArray(R"({"folosit":0,"valid":"0"})") << u"nefolosită · invalidă"_s;
        QTest::newRow("missing counts as unused") << QByteArray(R"({"valid":"1"})") << u"nefolosită"_s;
    }
    void valueUseTexts()
    {
        QFETCH(QByteArray, valoare);
        QFETCH(QString, text);
        QCOMPARE(textFolosire(obiectProiecte(valoare.constData())), text);
    }

    // The lists come in the order the server wrote them, whatever Qt's order is.
    void theNomenclaturesInTheServersOrder_data()
    {
        QTest::addColumn<QStringList>("ordine");
        QTest::addColumn<QStringList>("chei");
        // Fond before agent is the reverse of the sorted order, so the order passed in is what
        // decides.
        QTest::newRow("as written") << QStringList{u"fond"_s, u"agent"_s} << QStringList{u"fond"_s, u"agent"_s};
        // Without an order the lists come as the object holds them, sorted by key.
        QTest::newRow("no order read: Qt's") << QStringList{} << QStringList{u"agent"_s, u"fond"_s};
        // A key of the order that the map lacks is skipped; one it does not name follows.
        QTest::newRow("partial") << QStringList{u"reforma"_s, u"fond"_s} << QStringList{u"fond"_s, u"agent"_s};
        // A repeated key gives one list, at the place where it was first named.
        QTest::newRow("a key written twice") << QStringList{u"fond"_s, u"agent"_s, u"fond"_s}
                                             << QStringList{u"fond"_s, u"agent"_s};
    }
    void theNomenclaturesInTheServersOrder()
    {
        QFETCH(QStringList, ordine);
        QFETCH(QStringList, chei);
        const QList<Nomenclator> n = nomenclatoare(registruProiecte(), ordine);
        QStringList citite;
        for (const Nomenclator &x : n)
            citite.append(x.cheie);
        QCOMPARE(citite, chei);
        // The key travels with its own description, so moving the lists about must not mix up
        // their titles.
        QCOMPARE(n.at(citite.indexOf(u"fond"_s)).descriere.value(u"titlu"_s).toString(), u"Fonduri"_s);
        // The order only arranges lists the register has; names in it do not create any.
        QCOMPARE(nomenclatoare(QJsonObject{}, ordine).size(), 0);
    }
};

// These cases need no GUI. As in any source file that defines a Q_OBJECT class, the moc output has
// to be included after it.
QTEST_GUILESS_MAIN(TstProiecteLogic)
#include "tst_proiecte_logic.moc"
