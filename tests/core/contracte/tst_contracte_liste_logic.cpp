/*
 * Checks the rules behind the contract list, the contract form, duplication, the pickers, modules
 * and services by calling functions of the contracte namespace directly, with no window involved.
 * Table-driven slots come in pairs: Qt Test runs the slot ending in _data first, then calls its
 * partner once per row, and QFETCH reads the columns by name. Fixtures are built from JSON through
 * the fromJson functions, so parsing is exercised as well. Request bodies are compared either as
 * reparsed JSON objects or, where number format and key order matter, as raw bytes. The current
 * day is passed in as an argument, which keeps the results independent of the clock.
 */
#include "core/contracte/liste_alegere.h"
#include "core/contracte/contract_form_logic.h"
#include "core/contracte/contracte_list_logic.h"
#include "core/contracte/liste_documente.h"
#include "core/contracte/module_servicii_logic.h"
#include "support/json_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "support/metatipuri_test.h"

using namespace Qt::StringLiterals;
using test_fixture::obj;


namespace {

// Stands for today in the tests that depend on the date. The expected values are worked out from
// it: an end on 14 or 15 March counts as expired and one on 16 March does not, and a new form
// starts on 2026-03-15. Moving this date means recalculating those rows.
const QDate kAziListe(2026, 3, 15);

// Keys left out of the JSON reach fromJson as missing, which is how the tests describe a contract
// without an end date or a registration date.
Contract contractListe(const char *json)
{
    return Contract::fromJson(obj(json));
}

// Keeps the order of the list, so a single comparison checks both which contracts were kept and
// how they were sorted.
QStringList numereListe(const QList<Contract> &contracte)
{
    QStringList out;
    for (const Contract &c : contracte)
        out.append(c.numarContract);
    return out;
}

// The body as the back office receives it.
QJsonObject trimisListe(const Contract &c)
{
    // Writing and reparsing lets the tests tell a key that is absent from one sent as null. For a
    // missing key value() gives Undefined, whose isNull() is false, so the isNull() checks on this
    // object demand an explicit null. Key order is lost here because QJsonObject sorts its keys.
    return QJsonDocument::fromJson(c.toJson().scrie()).object();
}

// Tests pick these by position: 0 is a firm, 1 a person with a CNP, 2 a person without one. The
// picker tests also count matches over the whole list, so an added client can change their
// expected sizes.
QList<Client> clientiListe()
{
    return {Client::fromJson(obj(R"({"id":1,"tip_persoana":"PJ","denumire":"Alfa SRL","cif":"RO1","localitate":"Bacău"})")),
            Client::fromJson(obj(R"({"id":3,"tip_persoana":"PF","denumire":"Stoica Ioana","cnp":"2860512040010",
                                     "functie":"Profesor metodist","ore_saptamana":18,"salariu_brut":"6200"})")),
            Client::fromJson(obj(R"({"id":4,"tip_persoana":"PF","denumire":"Fara Cnp","functie":"Profesor"})"))};
}

// The ids are the cases of sectionsByCategory: 1 opens the employment section, 2 the inspection
// section, 3 and 4 neither, 5 both. The type decides the first and the object the second.
// pickersSearch expects exactly two of these to match its text, namely 2 and 5.
QList<CategorieContract> categoriiListe()
{
    return {CategorieContract::fromJson(obj(R"({"id":1,"tip":"INDIVIDUAL de munca"})")),
            CategorieContract::fromJson(obj(R"({"id":2,"tip":"Civil furnizare servicii","obiect":"Inspecție"})")),
            CategorieContract::fromJson(obj(R"({"id":3,"tip":"Prestări servicii"})")),
            CategorieContract::fromJson(obj(R"({"id":4,"tip":"Individual de muncă"})")),
            CategorieContract::fromJson(obj(R"({"id":5,"tip":"Individual de munca","obiect":"cu inspecție"})"))};
}

// Builds the smallest form that can be saved: number, title and client are filled, the dates come
// from nou(). The blanks around the number are there to be trimmed, and editKeepsHiddenValues
// expects plain C-1 in the body.
contracte::FormularContract formularListe(std::optional<qint64> categorie)
{
    contracte::FormularContract f = contracte::FormularContract::nou(kAziListe);
    f.numar = u" C-1 "_s;
    f.titlu = u"Titlu"_s;
    f.client = clientiListe().at(0);
    // With no category given, or with an id outside the list, nothing matches and the form keeps
    // an empty category. That is the "none" row of sectionsByCategory.
    for (const CategorieContract &c : categoriiListe())
        if (c.id == categorie)
            f.categorie = c;
    return f;
}

} // namespace

// The contracts list's, form's, modules' and services' rules on a fixed day.
class TstContracteListeLogic final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The end date matters only while the stored status is activ: the contract then turns into
    // expirat once the end is today or earlier. Other statuses pass through unchanged. The end is
    // optional so that a missing one can be told from one that is present but unreadable.
    void statusReal_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<std::optional<QString>>("sfarsit");
        QTest::addColumn<QString>("real");
        QTest::addColumn<QString>("label");
        QTest::addColumn<uint>("culoare");
        QTest::newRow("ended yesterday") << u"activ"_s << std::optional(u"2026-03-14"_s) << u"expirat"_s << u"Expirat"_s << 0xFFF44336u;
        QTest::newRow("last day today") << u"activ"_s << std::optional(u"2026-03-15"_s) << u"expirat"_s << u"Expirat"_s << 0xFFF44336u;
        QTest::newRow("ends tomorrow") << u"activ"_s << std::optional(u"2026-03-16"_s) << u"activ"_s << u"Activ"_s << 0xFF4CAF50u;
        QTest::newRow("no end") << u"activ"_s << std::optional<QString>() << u"activ"_s << u"Activ"_s << 0xFF4CAF50u;
        // This day lies before the fixed date, yet the contract stays active: the text is not in
        // year-month-day form, so it counts as having no end.
        QTest::newRow("unreadable end") << u"activ"_s << std::optional(u"31/12/2025"_s) << u"activ"_s << u"Activ"_s << 0xFF4CAF50u;
        // Only the date part is read. 1 March is before 15 March, so the time behind it must not
        // make the end unreadable.
        QTest::newRow("end with a time") << u"activ"_s << std::optional(u"2026-03-01 00:00:00"_s) << u"expirat"_s << u"Expirat"_s << 0xFFF44336u;
        QTest::newRow("draft past end") << u"draft"_s << std::optional(u"2020-01-01"_s) << u"draft"_s << u"Ciornă"_s << 0xFFFF9800u;
        QTest::newRow("suspended") << u"suspendat"_s << std::optional<QString>() << u"suspendat"_s << u"Suspendat"_s << 0xFFFFC107u;
        QTest::newRow("terminated") << u"reziliat"_s << std::optional<QString>() << u"reziliat"_s << u"Reziliat"_s << 0xFF9E9E9Eu;
        // A status the code does not know is shown under its own stored text, with the same grey
        // as a terminated contract.
        QTest::newRow("unknown") << u"arhivat"_s << std::optional<QString>() << u"arhivat"_s << u"arhivat"_s << 0xFF9E9E9Eu;
    }
    void statusReal()
    {
        QFETCH(QString, status);
        QFETCH(std::optional<QString>, sfarsit);
        QFETCH(QString, real);
        QFETCH(QString, label);
        QFETCH(uint, culoare);
        // The label and the colour are taken from the computed status, not the stored one.
        // Otherwise a contract stored as activ that ended yesterday would still be shown as
        // active.
        const QString r = contracte::_statusReal(status, sfarsit, kAziListe);
        QCOMPARE(r, real);
        QCOMPARE(contracte::_statusLabelReal(r), label);
        QCOMPARE(contracte::_statusColor(r), QRgb(culoare));
    }

    void datesAndMonth()
    {
        QCOMPARE(contracte::_lunaContract(u"2026-03-10"_s), u"Martie 2026"_s);
        QCOMPARE(contracte::_lunaContract(u"2026-12-01"_s), u"Decembrie 2026"_s);
        // Unreadable input is handled differently by the two helpers: the month name comes back
        // empty, while _formatData returns the text as it was. 30 February has the right shape but
        // is no real day, so it too comes back unchanged.
        QCOMPARE(contracte::_lunaContract(u"nu"_s), QString());
        QCOMPARE(contracte::_formatData(u"2026-01-31"_s), u"31/01/2026"_s);
        QCOMPARE(contracte::_formatData(u"2026-02-30"_s), u"2026-02-30"_s);
        QCOMPARE(contracte::_formatData(QString()), QString());
        // The expected text comes from Qt's own formatting. The years 1 and 999 check that zero
        // padding survives: 0001-02-03T10:00:00 must give 03/02/0001, with the time dropped.
        for (const QDate zi : {QDate(2026, 12, 9), QDate(999, 1, 1), QDate(9999, 12, 31), QDate(1, 2, 3)})
            QCOMPARE(contracte::_formatData(zi.toString(Qt::ISODate) + u"T10:00:00"_s), zi.toString(u"dd/MM/yyyy"_s));
    }

    // Two values that both read as whole numbers are ordered by size, the larger first. If either
    // one does not, both are compared as text, also in descending order. This is the order the
    // list uses for contracts with the same date.
    void compareNumar_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("semn");   // -1: a is listed first
        QTest::newRow("12 before 9") << u"12"_s << u"9"_s << -1;
        QTest::newRow("9 after 12") << u"9"_s << u"12"_s << 1;
        // As text the first difference is 9 against 1, and the higher character goes first, so A-9
        // is listed ahead of A-12 although 12 is the larger number.
        QTest::newRow("A-9 before A-12") << u"A-9"_s << u"A-12"_s << -1;
        QTest::newRow("equal") << u"7"_s << u"7"_s << 0;
        QTest::newRow("number and text") << u"10"_s << u"B"_s << 1;
        // Read as numbers, 10 is larger than 9 and goes first. As text the leading 0 would have
        // put it last.
        QTest::newRow("leading zeros as numbers") << u"010"_s << u"9"_s << -1;
        QTest::newRow("spaces around a number") << u" 12 "_s << u"9"_s << -1;
        QTest::newRow("a sign") << u"-3"_s << u"+2"_s << 1;
        // A lone minus has no digits, so the pair is compared as text. The character 5 ranks above
        // the minus and is listed first, hence 1.
        QTest::newRow("a sign alone is text") << u"-"_s << u"5"_s << 1;
        QTest::newRow("non-ASCII digits are text") << u"١٢"_s << u"9"_s << -1;
        QTest::newRow("too long for 64 bits is text") << u"99999999999999999999"_s << u"9"_s << -1;
    }
    void compareNumar()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, semn);
        const int c = contracte::_compareNumar(a, b);
        // Only the sign of the result is checked, because a comparison function may return any
        // negative or positive number.
        QCOMPARE(c < 0 ? -1 : (c > 0 ? 1 : 0), semn);
    }

    // The run of digits at the end is raised by one and the text before it is kept, so 2025/099
    // changes only after the slash. Without digits at the end, or with more than a 64-bit number
    // can hold, "-copie" is appended instead.
    void sugestNumarUrmator_data()
    {
        QTest::addColumn<QString>("numar");
        QTest::addColumn<QString>("urmator");
        QTest::newRow("prefix") << u"CTR-15"_s << u"CTR-16"_s;
        QTest::newRow("carry") << u"2025/099"_s << u"2025/100"_s;
        // The number is read as 7 and written back as 8, so its width is not kept.
        QTest::newRow("leading zeros") << u"007"_s << u"8"_s;
        QTest::newRow("digits inside only") << u"A1B"_s << u"A1B-copie"_s;
        QTest::newRow("no digits") << u"ABC"_s << u"ABC-copie"_s;
        QTest::newRow("empty") << QString() << u"-copie"_s;
        QTest::newRow("too long for 64 bits") << u"X99999999999999999999"_s << u"X99999999999999999999-copie"_s;
    }
    void sugestNumarUrmator()
    {
        QFETCH(QString, numar);
        QFETCH(QString, urmator);
        QCOMPARE(contracte::_sugestNumarUrmator(numar), urmator);
    }

    // Chips, search and order over one small list.
    void filterAndOrder_data()
    {
        QTest::addColumn<QString>("filtru");
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QStringList>("numere");
        // 12 and 9 share the registration date 2 March, A-9 and A-12 share 1 March, and each pair
        // is settled by number. E has no registration date and takes its place by its start, 1
        // February, ahead of L from November 2025 and S from January 2025.
        QTest::newRow("all, newest first, ties by number") << u"toate"_s << QString()
                                                           << QStringList{u"12"_s, u"9"_s, u"A-9"_s, u"A-12"_s, u"E"_s, u"L"_s, u"S"_s};
        // E is stored as activ but ended on 14 March. The chips go by the status worked out for
        // the day, so E is missing here and is the only match of the next row.
        QTest::newRow("active excludes the expired") << u"activ"_s << QString() << QStringList{u"12"_s, u"9"_s, u"A-9"_s, u"A-12"_s};
        QTest::newRow("expired") << u"expirat"_s << QString() << QStringList{u"E"_s};
        // This chip looks at the periodicity instead of the status, so L appears both here and
        // under reziliat.
        QTest::newRow("monthly whatever the status") << u"lunare"_s << QString() << QStringList{u"L"_s};
        QTest::newRow("terminated includes the monthly") << u"reziliat"_s << QString() << QStringList{u"L"_s};
        QTest::newRow("suspended has no chip") << u"suspendat"_s << QString() << QStringList{u"S"_s};
        // The search text is trimmed and matched in any case. E is found through its client's
        // name, S through the object of its category, Alfabetizare.
        QTest::newRow("client and category object") << u"toate"_s << u"  ALFA "_s << QStringList{u"E"_s, u"S"_s};
    }
    void filterAndOrder()
    {
        QFETCH(QString, filtru);
        QFETCH(QString, cautare);
        QFETCH(QStringList, numere);
        // 9 stands before 12 and A-12 before A-9, the reverse of the expected order, so a filter
        // that merely kept the input order would fail the first row.
        const QList<Contract> toate{
            contractListe(R"({"numar_contract":"9","data_inregistrare":"2026-03-02","data_inceput":"2026-03-02","status":"activ"})"),
            contractListe(R"({"numar_contract":"A-12","data_inregistrare":"2026-03-01","data_inceput":"2026-01-01","status":"activ"})"),
            contractListe(R"({"numar_contract":"12","data_inregistrare":"2026-03-02","data_inceput":"2026-03-02","status":"activ"})"),
            contractListe(R"({"numar_contract":"A-9","data_inregistrare":"2026-03-01","data_inceput":"2026-01-01","status":"activ"})"),
            contractListe(R"({"numar_contract":"E","data_inceput":"2026-02-01","data_sfarsit":"2026-03-14","status":"activ",
                              "client_denumire":"Alfa SRL"})"),
            contractListe(R"({"numar_contract":"L","data_inregistrare":"2025-11-01","data_inceput":"2025-11-01",
                              "tip_periodicitate":"lunar","status":"reziliat"})"),
            contractListe(R"({"numar_contract":"S","data_inregistrare":"2025-01-01","data_inceput":"2025-01-01",
                              "status":"suspendat","categorie_obiect":"Alfabetizare"})")};
        QCOMPARE(numereListe(contracte::contracteFiltrate(toate, filtru, cautare, kAziListe)), numere);
    }

    void duplicateDates_data()
    {
        QTest::addColumn<bool>("lunar");
        QTest::addColumn<QString>("inceput");
        QTest::addColumn<std::optional<QString>>("sfarsit");
        QTest::addColumn<QDate>("inceputNou");
        QTest::addColumn<std::optional<QDate>>("sfarsitNou");
        // A monthly copy moves both dates on by one month. 31 January becomes 31 February, which
        // is 3 days past the 28th, so the start lands on 3 March. QDate::addMonths() would stop at
        // 28 February instead and cannot simply replace this arithmetic.
        QTest::newRow("31 January carries into March") << true << u"2026-01-31"_s << std::optional(u"2026-02-28"_s)
                                                       << QDate(2026, 3, 3) << std::optional(QDate(2026, 3, 28));
        // February 2028 has 29 days, so 31 January overshoots by 2 and gives 2 March. A source
        // without an end yields a copy without one.
        QTest::newRow("leap year") << true << u"2028-01-31"_s << std::optional<QString>() << QDate(2028, 3, 2)
                                   << std::optional<QDate>();
        // 31 April is one day too far and becomes 1 May. The end is moved separately, from 30
        // April to 30 May, so the length of the contract may change.
        QTest::newRow("31 March onto 1 May") << true << u"2026-03-31"_s << std::optional(u"2026-04-30"_s)
                                             << QDate(2026, 5, 1) << std::optional(QDate(2026, 5, 30));
        QTest::newRow("a day the month has") << true << u"2026-01-15"_s << std::optional<QString>()
                                             << QDate(2026, 2, 15) << std::optional<QDate>();
        QTest::newRow("December rolls over") << true << u"2026-12-01"_s << std::optional(u"2026-12-31"_s)
                                             << QDate(2027, 1, 1) << std::optional(QDate(2027, 1, 31));
        // A contract that is not monthly is not shifted: the copy starts on the current day and
        // takes over the stored end as it is.
        QTest::newRow("yearly starts today, keeps its end") << false << u"2025-01-10"_s << std::optional(u"2026-12-31"_s)
                                                            << kAziListe << std::optional(QDate(2026, 12, 31));
    }
    void duplicateDates()
    {
        QFETCH(bool, lunar);
        QFETCH(QString, inceput);
        QFETCH(std::optional<QString>, sfarsit);
        QFETCH(QDate, inceputNou);
        QFETCH(std::optional<QDate>, sfarsitNou);
        const std::optional<contracte::DateDuplicat> d = contracte::propuneDateDuplicat(lunar, inceput, sfarsit, kAziListe);
        // Must come before the comparisons: QVERIFY leaves the slot on failure, so an empty
        // optional is not dereferenced below.
        QVERIFY(d);
        QCOMPARE(d->inregistrare, kAziListe);
        QCOMPARE(d->inceput, inceputNou);
        QCOMPARE(d->sfarsit, sfarsitNou);
    }

    void duplicateRefusedForUnreadableDates()
    {
        // No dates are proposed when one of those given cannot be read, so callers have to check
        // the result before using it. The second call is refused because of its end even though
        // its start is readable. A missing end is no reason to refuse, as the rows of
        // duplicateDates show.
        QVERIFY(!contracte::propuneDateDuplicat(true, u"nu"_s, std::nullopt, kAziListe));
        QVERIFY(!contracte::propuneDateDuplicat(false, u"2026-01-01"_s, u""_s, kAziListe));
    }

    void duplicateBody()
    {
        const Contract sursa = contractListe(R"({"id":9,"client_id":2,"categorie_id":1,"numar_contract":"CTR-15","titlu":"T",
            "data_inceput":"2026-01-31","data_sfarsit":"2026-02-28","tip_periodicitate":"lunar","regenerare_automata":1,
            "valoare_totala":800,"moneda":"EUR","status":"activ","observatii":"obs","aplica_semnatura":1,
            "nr_registru_general":"R1","ore_saptamana":40,"cadru_inspectat_id":3,"tarif_orar":100})");
        // The arguments after the source are the new number, the registration day, the start and
        // the end. These replace the source's values, while fields such as currency and notes are
        // carried over.
        const QJsonObject b = trimisListe(contracte::corpDuplicat(sursa, u" CTR-16 "_s, kAziListe, QDate(2026, 2, 28),
                                                                  QDate(2026, 3, 28)));
        // The id has to be absent altogether, not null, since the copy is a new contract.
        QVERIFY(!b.contains(u"id"_s));
        QCOMPARE(b.value(u"numar_contract"_s).toString(), u"CTR-16"_s);
        QCOMPARE(b.value(u"data_inregistrare"_s).toString(), u"2026-03-15"_s);
        QCOMPARE(b.value(u"data_inceput"_s).toString(), u"2026-02-28"_s);
        QCOMPARE(b.value(u"data_sfarsit"_s).toString(), u"2026-03-28"_s);
        // The regeneration month and year follow the new start, 28 February 2026, and not the
        // registration day in March.
        QCOMPARE(b.value(u"luna_regenerare"_s).toInt(), 2);
        QCOMPARE(b.value(u"an_regenerare"_s).toInt(), 2026);
        // The copy starts over as a draft without a signature, although the source is active and
        // signed.
        QCOMPARE(b.value(u"status"_s).toString(), u"draft"_s);
        QCOMPARE(b.value(u"aplica_semnatura"_s), QJsonValue(false));
        // The source holds 1, yet the body must carry a JSON boolean. Comparing whole QJsonValue
        // objects checks the type too, so a number would fail.
        QCOMPARE(b.value(u"regenerare_automata"_s), QJsonValue(true));
        QCOMPARE(b.value(u"moneda"_s).toString(), u"EUR"_s);
        QCOMPARE(b.value(u"observatii"_s).toString(), u"obs"_s);
        // Registry number, weekly hours, inspected teacher and hourly rate are not taken over.
        // Each key must still be present with an explicit null, because a missing key would fail
        // isNull().
        for (const char16_t *k : {u"nr_registru_general", u"ore_saptamana", u"cadru_inspectat_id", u"tarif_orar"})
            QVERIFY2(b.value(QString::fromUtf16(k)).isNull(), qPrintable(QString::fromUtf16(k)));
        // A source without an end gives none, whatever the dialog holds.
        Contract faraSfarsit = sursa;
        // An end date is passed in below all the same, to show that the source decides whether the
        // copy has an end.
        faraSfarsit.dataSfarsit.reset();
        QVERIFY(trimisListe(contracte::corpDuplicat(faraSfarsit, u"X"_s, kAziListe, kAziListe, kAziListe))
                    .value(u"data_sfarsit"_s).isNull());
    }

    void moduleLinksAndNewId()
    {
        // The module id is taken from modul_id, or from id when modul_id is missing or null. A
        // missing or null order becomes 0. Links are rebuilt with just these two keys, so the
        // third one comes out as module 4 with order 0.
        const std::optional<QList<QJsonObject>> l = contracte::legaturiModule(obj(
            R"({"success":true,"data":[{"modul_id":3,"ordine":2},{"id":1},{"modul_id":null,"id":4,"ordine":null}]})"));
        QVERIFY(l);
        QCOMPARE(l->size(), 3);
        QCOMPARE(l->at(0), obj(R"({"modul_id":3,"ordine":2})"));
        QCOMPARE(l->at(1), obj(R"({"modul_id":1,"ordine":0})"));
        QCOMPARE(l->at(2), obj(R"({"modul_id":4,"ordine":0})"));
        // A failed answer gives no value even when it carries an empty list, and so does an answer
        // without data. The caller can thus tell "could not be read" from "has no modules".
        QVERIFY(!contracte::legaturiModule(obj(R"({"success":false,"data":[]})")));
        QVERIFY(!contracte::legaturiModule(obj(R"({"success":true})")));
        // The new id is looked for inside data first and then at the top level, and it may arrive
        // as text, as in "41".
        QCOMPARE(contracte::idContractNou(obj(R"({"success":true,"data":{"id":"41"}})")).value_or(-1), qint64(41));
        QCOMPARE(contracte::idContractNou(obj(R"({"success":true,"data":null,"id":42})")).value_or(-1), qint64(42));
        QVERIFY(!contracte::idContractNou(obj(R"({"success":true})")));
    }

    // Editing: a deleted client stays unchosen, unreadable dates, stored numbers as text.
    void formFilledFromContract()
    {
        const Contract c = contractListe(R"({"id":5,"client_id":99,"categorie_id":1,"numar_contract":"N","titlu":"T",
            "data_inregistrare":null,"data_inceput":"31.01.2026","data_sfarsit":"nu","valoare_totala":40,
            "salariu_brut":3000,"ore_saptamana":"18.5","concediu_zile":21,"cadru_inspectat_id":3,
            "data_inregistrare_registru":"2001-02-03","tip_durata":"nedeterminata","moneda":"CHF","status":"anulat"})");
        // Client 99 is not in the list, which was read successfully, so it is treated as deleted.
        // Category 1 and teacher 3 are found, the teacher among the clients.
        const contracte::FormularContract f = contracte::FormularContract::din(c, clientiListe(), categoriiListe(), kAziListe);
        QVERIFY(!f.client);
        QCOMPARE(f.categorie->id.value_or(-1), qint64(1));
        QCOMPARE(f.cadru->id.value_or(-1), qint64(3));
        // Registration and start fall back to the current day when missing or unreadable, whereas
        // an unreadable end is left empty: a contract may lack an end but not a start.
        QCOMPARE(f.dataInregistrare, kAziListe);
        QCOMPARE(f.dataInceput, kAziListe);
        QVERIFY(!f.dataSfarsit);
        QCOMPARE(f.dataRegistru, std::optional(QDate(2001, 2, 3)));
        // Decimal fields are shown with at least one decimal, so 40 turns into 40.0, while leave
        // days are a whole number and stay 21. These are the texts the form later reads back when
        // saving.
        QCOMPARE(f.valoare, u"40.0"_s);
        QCOMPARE(f.salariu, u"3000.0"_s);
        QCOMPARE(f.ore, u"18.5"_s);
        QCOMPARE(f.concediu, u"21"_s);
        QVERIFY(f.durata == TipDurata::nedeterminata);
        // Lists that could not be read: the stored client, category and teacher stay linked.
        Contract numit = c;
        numit.clientDenumire = u"Client Vechi"_s;
        // The two flags say whether the lists were really loaded. With false, an id that is not
        // found proves nothing, so a record is built from the contract's own id and stored name,
        // and saving does not drop the link.
        const contracte::FormularContract necitit =
            contracte::FormularContract::din(numit, {}, {}, kAziListe, false, false);
        QCOMPARE(necitit.client->id, std::optional<qint64>(99));
        QCOMPARE(necitit.client->denumire, u"Client Vechi"_s);
        QCOMPARE(necitit.categorie->id, std::optional<qint64>(1));
        QCOMPARE(necitit.cadru->id, std::optional<qint64>(3));
        // Here the client list counts as read and is empty, so the missing client is taken as
        // deleted in spite of its stored name.
        QVERIFY(!contracte::FormularContract::din(numit, {}, {}, kAziListe, true, false).client);
        // Values the drop-downs lack are offered as themselves, once.
        const QList<contracte::OptiuneContract> monede = contracte::cuValoareStocata(contracte::optiuniMoneda(), f.moneda);
        // CHF is added behind the three built-in currencies, which makes four. The status activ is
        // already among the five options, so that list does not grow.
        QCOMPARE(monede.size(), 4);
        QCOMPARE(monede.last().valoare, u"CHF"_s);
        QCOMPARE(contracte::cuValoareStocata(contracte::optiuniStatus(), u"activ"_s).size(), 5);
    }

    void sectionsByCategory_data()
    {
        QTest::addColumn<std::optional<qint64>>("categorie");
        QTest::addColumn<bool>("cim");
        QTest::addColumn<bool>("inspectie");
        QTest::newRow("none") << std::optional<qint64>() << false << false;
        QTest::newRow("employment, any case") << std::optional<qint64>(1) << true << false;
        QTest::newRow("inspection") << std::optional<qint64>(2) << false << true;
        QTest::newRow("other") << std::optional<qint64>(3) << false << false;
        // The type ends in ă where the expected prefix has a plain a. Case is ignored but
        // diacritics are not, so no section opens.
        QTest::newRow("diacritic is not the prefix") << std::optional<qint64>(4) << false << false;
        QTest::newRow("both") << std::optional<qint64>(5) << true << true;
    }
    void sectionsByCategory()
    {
        QFETCH(std::optional<qint64>, categorie);
        QFETCH(bool, cim);
        QFETCH(bool, inspectie);
        contracte::FormularContract f = formularListe(categorie);
        // Fields of both sections are filled whatever the category, so a value that slipped out of
        // a hidden section would show up in the body.
        f.ore = u"40"_s;
        f.nrRegistru = u"R-7"_s;
        f.cadru = clientiListe().at(1);
        f.nrOre = u"5"_s;
        const contracte::CorpContract corp = contracte::corpContract(f);
        QVERIFY(corp.contract);
        const QJsonObject b = trimisListe(*corp.contract);
        // A hidden section is sent as explicit nulls, not left out. Both directions are checked:
        // filled when the section is shown, null when it is not.
        QCOMPARE(b.value(u"ore_saptamana"_s).isNull(), !cim);
        QCOMPARE(b.value(u"nr_registru_general"_s).isNull(), !cim);
        QCOMPARE(b.value(u"cadru_inspectat_id"_s).isNull(), !inspectie);
        QCOMPARE(b.value(u"nr_ore_inspectie"_s).isNull(), !inspectie);
        if (cim)
            QCOMPARE(b.value(u"ore_saptamana"_s).toDouble(), 40.0);
    }

    void numberReading_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonValue>("trimis");   // undefined: refused
        // Blanks around the number are dropped and a decimal comma is accepted here, so " 150,5 "
        // is sent as 150.5. The price of a service does not allow the comma.
        QTest::newRow("comma") << u"valoare_totala"_s << u" 150,5 "_s << QJsonValue(150.5);
        QTest::newRow("empty is null") << u"valoare_totala"_s << u"  "_s << QJsonValue(QJsonValue::Null);
        QTest::newRow("letters refused") << u"valoare_totala"_s << u"12a"_s << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("whole number") << u"concediu_zile"_s << u"21"_s << QJsonValue(21);
        // Leave days take whole numbers only: 5.5 is refused and not rounded.
        QTest::newRow("fraction in a whole field") << u"concediu_zile"_s << u"5.5"_s << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("salary") << u"salariu_brut"_s << u"3000"_s << QJsonValue(3000.0);
    }
    void numberReading()
    {
        QFETCH(QString, cheie);
        QFETCH(QString, text);
        QFETCH(QJsonValue, trimis);
        // Category 1 opens the employment section. Under a category without it the leave field is
        // not read at all, and the refusal expected for 5.5 would not happen.
        contracte::FormularContract f = formularListe(1);
        if (cheie == u"valoare_totala")
            f.valoare = text;
        else if (cheie == u"concediu_zile")
            f.concediu = text;
        else
            f.salariu = text;
        const contracte::CorpContract corp = contracte::corpContract(f);
        if (trimis.isUndefined()) {
            QVERIFY(!corp.contract);
            // Errors are stored under the JSON key of the field, so the same text picks the form
            // field above and finds its message here.
            QCOMPARE(corp.erori.value(cheie), u"Număr invalid"_s);
            return;
        }
        QVERIFY(corp.contract);
        QCOMPARE(trimisListe(*corp.contract).value(cheie), trimis);
    }

    void requiredFields()
    {
        contracte::FormularContract f = contracte::FormularContract::nou(kAziListe);
        f.titlu = u"  "_s;
        // The missing fields are reported together in one pass, not just the first one. A title
        // made only of blanks counts as missing.
        const contracte::CorpContract corp = contracte::corpContract(f);
        QVERIFY(!corp.contract);
        QCOMPARE(corp.erori.value(u"numar_contract"_s), u"Obligatoriu"_s);
        QCOMPARE(corp.erori.value(u"titlu"_s), u"Obligatoriu"_s);
        QCOMPARE(corp.erori.value(u"client_id"_s), u"Selectați un client"_s);
        // An unreadable number of a hidden section does not stop the save: it is not sent.
        contracte::FormularContract ascuns = formularListe(3);
        ascuns.concediu = u"abc"_s;
        QVERIFY(contracte::corpContract(ascuns).contract);
    }

    // A new contract sends the defaults; an edited one keeps what the form does not show.
    void editKeepsHiddenValues()
    {
        // A new contract leaves out its id but sends empty optional values as null, so the two are
        // checked in different ways below.
        const QJsonObject nou = trimisListe(*contracte::corpContract(formularListe(3)).contract);
        QVERIFY(!nou.contains(u"id"_s));
        QCOMPARE(nou.value(u"aplica_semnatura"_s), QJsonValue(false));
        QVERIFY(nou.value(u"luna_regenerare"_s).isNull());
        QCOMPARE(nou.value(u"numar_contract"_s).toString(), u"C-1"_s);
        QCOMPARE(nou.value(u"client_id"_s).toInt(), 1);
        QCOMPARE(nou.value(u"data_inceput"_s).toString(), u"2026-03-15"_s);
        QVERIFY(nou.value(u"data_sfarsit"_s).isNull());
        QVERIFY(nou.value(u"observatii"_s).isNull());

        const Contract c = contractListe(R"({"id":"7","client_id":1,"categorie_id":3,"numar_contract":"N","titlu":"T",
            "data_inceput":"2019-05-01","aplica_semnatura":1,"luna_regenerare":5,"an_regenerare":2019,"status":"activ"})");
        const contracte::FormularContract f = contracte::FormularContract::din(c, clientiListe(), categoriiListe(), kAziListe);
        // Goes the full way from stored contract to form to body. The signature and the
        // regeneration month and year must come through unchanged, otherwise saving any edit would
        // reset them.
        const QJsonObject b = trimisListe(*contracte::corpContract(f).contract);
        QCOMPARE(b.value(u"id"_s).toInt(), 7);
        QCOMPARE(b.value(u"aplica_semnatura"_s), QJsonValue(true));
        QCOMPARE(b.value(u"luna_regenerare"_s).toInt(), 5);
        QCOMPARE(b.value(u"an_regenerare"_s).toInt(), 2019);
        // A start before the picker's first day is kept.
        QCOMPARE(b.value(u"data_inceput"_s).toString(), u"2019-05-01"_s);
    }

    void personClientPrefill()
    {
        contracte::FormularContract f = contracte::FormularContract::nou(kAziListe);
        const Client pf = clientiListe().at(1);
        // Hours and salary are copied as text with one decimal, and the title is put together from
        // the person's position and name, joined by an en dash.
        contracte::prefillClient(f, pf);
        QCOMPARE(f.ore, u"18.0"_s);
        QCOMPARE(f.salariu, u"6200.0"_s);
        QCOMPARE(f.titlu, u"Profesor metodist – Stoica Ioana"_s);
        // Typed values stay; a firm fills nothing.
        contracte::FormularContract g = contracte::FormularContract::nou(kAziListe);
        g.ore = u"20"_s;
        g.titlu = u"Propriu"_s;
        // Each field is judged on its own: the typed hours and title stay, while the salary, still
        // empty, is filled from the client.
        contracte::prefillClient(g, pf);
        QCOMPARE(g.ore, u"20"_s);
        QCOMPARE(g.salariu, u"6200.0"_s);
        QCOMPARE(g.titlu, u"Propriu"_s);
        contracte::FormularContract h = contracte::FormularContract::nou(kAziListe);
        contracte::prefillClient(h, clientiListe().at(0));
        QVERIFY(h.ore.isEmpty() && h.titlu.isEmpty());
    }

    void pickersSearch()
    {
        const QList<Client> clienti = clientiListe();
        QCOMPARE(contracte::filtreazaClientiContract(clienti, QString()).size(), 3);
        // The client search covers more than the name: the first text is found in the town and the
        // second in the firm's CIF, both written in another case than stored.
        QCOMPARE(contracte::filtreazaClientiContract(clienti, u"bac"_s).size(), 1);
        QCOMPARE(contracte::filtreazaClientiContract(clienti, u"ro1"_s).size(), 1);
        const QList<Client> pf = contracte::_clientiPF(clienti);
        QCOMPARE(pf.size(), 1);   // a person without a CNP cannot be inspected
        // Teachers can be found by part of their CNP as well as by name in any case.
        QCOMPARE(contracte::filtreazaCadre(pf, u"286"_s).size(), 1);
        QCOMPARE(contracte::filtreazaCadre(pf, u"STOICA"_s).size(), 1);
        QCOMPARE(contracte::etichetaClientContract(clienti.at(0)), u"Alfa SRL (RO1)"_s);
        QCOMPARE(contracte::subtitluClientContract(clienti.at(0)), u"RO1 • Bacău"_s);
        QCOMPARE(contracte::etichetaCadru(pf.at(0)), u"Stoica Ioana (CNP 2860512040010)"_s);
        QCOMPARE(contracte::subtitluCadru(pf.at(0)), u"CNP 2860512040010 · Profesor metodist"_s);
        // The search reads the object of the category, since none of the types contains this text.
        // Categories 2 and 5 match.
        QCOMPARE(contracte::filtreazaCategoriiContract(categoriiListe(), u"INSPEC"_s).size(), 2);
    }

    // A record matched by two of its texts is kept once, in the list's order; case is ignored,
    // blanks are not.
    void searchByTexts_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QStringList>("ramase");
        QTest::newRow("empty keeps all") << QString() << QStringList{u"Ana|Bacău"_s, u"Barbu|Cluj"_s, u"Ion|"_s};
        QTest::newRow("any case") << u"BA"_s << QStringList{u"Ana|Bacău"_s, u"Barbu|Cluj"_s};
        QTest::newRow("second text only") << u"cluj"_s << QStringList{u"Barbu|Cluj"_s};
        // The first record has the letter in both of its texts and the second in one of them. The
        // third has none and drops out.
        QTest::newRow("matched twice, kept once") << u"a"_s << QStringList{u"Ana|Bacău"_s, u"Barbu|Cluj"_s};
        QTest::newRow("a blank is searched for") << u" "_s << QStringList{};
        QTest::newRow("nothing") << u"zz"_s << QStringList{};
    }
    void searchByTexts()
    {
        QFETCH(QString, cautare);
        const QStringList toate{u"Ana|Bacău"_s, u"Barbu|Cluj"_s, u"Ion|"_s};
        // The function receives a callback that lists the searchable texts of a record. Here one
        // string holds both, split at the bar, and the last record has an empty second text.
        const QStringList ramase =
            contracte::cuTextCautat(toate, cautare, [](const QString &r) { return r.split(u'|'); });
        // QTEST reads the expected column itself, so this column needs no QFETCH above.
        QTEST(ramase, "ramase");
    }

    void recordById()
    {
        const QList<Client> clienti = clientiListe();
        const std::optional<qint64> id = clienti.at(1).id;
        QCOMPARE(contracte::dupaId(clienti, id)->denumire, clienti.at(1).denumire);
        // An absent id finds nothing, just like an id that is not in the list and a search in an
        // empty list.
        QVERIFY(!contracte::dupaId(clienti, std::nullopt));
        QVERIFY(!contracte::dupaId(clienti, std::optional<qint64>(987654)));
        QVERIFY(!contracte::dupaId(QList<Client>(), id));
    }

    void moduleCardAndBody()
    {
        const QString optzeci(80, u'a');
        // The limit is 80 characters. A text of exactly 80 stays whole, while one of 81 is cut to
        // 80 and gets three dots, making 83 in all.
        QCOMPARE(contracte::textScurtModul(optzeci), optzeci);
        QCOMPARE(contracte::textScurtModul(optzeci + u'b'), optzeci + u"..."_s);
        ModulContract editat;
        editat.id = 4;
        editat.categorieId = 3;
        // An edited module keeps its id and category, the texts are trimmed, and an order that is
        // no number becomes 0 without an error.
        const JsonOrdonat e = contracte::corpModul(editat, u" T "_s, u" C "_s, u"abc"_s).toJson();
        QCOMPARE(e.scrie(), QByteArray(R"({"id":4,"titlu":"T","continut":"C","ordine":0,"categorie_id":3})"));
        const JsonOrdonat n = contracte::corpModul(std::nullopt, u"T"_s, u"C"_s, u" 7 "_s).toJson();
        // A new module has no id key and a null category. The comparison is on bytes, so the order
        // of the keys is fixed as well.
        QCOMPARE(n.scrie(), QByteArray(R"({"titlu":"T","continut":"C","ordine":7,"categorie_id":null})"));
    }

    void moduleDragWithinList()
    {
        QList<int> l{1, 2, 3};
        // The target is a gap counted before the row is taken out. Removing 1 leaves {2, 3}, so
        // gap 3 becomes position 2, the end of the list. Without that correction the row would be
        // placed one too far down.
        contracte::mutaRand(l, 0, 3);   // the first dropped below the third
        QCOMPARE(l, (QList<int>{2, 3, 1}));
        contracte::mutaRand(l, 2, 0);
        QCOMPARE(l, (QList<int>{1, 2, 3}));
        // Row 5 does not exist, so the list has to stay as it was.
        contracte::mutaRand(l, 5, 0);
        QCOMPARE(l, (QList<int>{1, 2, 3}));
    }

    void serviceBody_data()
    {
        QTest::addColumn<bool>("editat");
        QTest::addColumn<QString>("pret");
        QTest::addColumn<QByteArray>("trimis");   // empty: refused
        // The currency is not an argument of corpServiciu: an edited service keeps its own, here
        // EUR, and a new one gets RON. The blank description is sent as null.
        QTest::newRow("edited keeps its currency")
            << true << u"150.0"_s
            << QByteArray(R"({"id":3,"denumire":"D","descriere":null,"unitate_masura":"oră","pret_unitar":150.0,"moneda":"EUR"})");
        QTest::newRow("new, empty price")
            << false << u" "_s
            << QByteArray(R"({"denumire":"D","descriere":null,"unitate_masura":"oră","pret_unitar":null,"moneda":"RON"})");
        QTest::newRow("point") << false << u"12.5"_s
                               << QByteArray(R"({"denumire":"D","descriere":null,"unitate_masura":"oră","pret_unitar":12.5,"moneda":"RON"})");
        // Unlike the contract form, this field takes only a decimal point.
        QTest::newRow("comma refused") << false << u"12,5"_s << QByteArray();
        QTest::newRow("text refused") << true << u"ieftin"_s << QByteArray();
    }
    void serviceBody()
    {
        QFETCH(bool, editat);
        QFETCH(QString, pret);
        QFETCH(QByteArray, trimis);
        Serviciu s;
        s.id = 3;
        s.moneda = u"EUR"_s;
        const contracte::CorpServiciu corp = contracte::corpServiciu(editat ? std::optional(s) : std::nullopt, u" D "_s,
                                                                     u" "_s, u" oră "_s, pret);
        if (trimis.isEmpty()) {
            // A refused price gives no service but a message in eroarePret. The test demands that
            // there is a message and leaves its wording open.
            QVERIFY(!corp.serviciu);
            QVERIFY(!corp.eroarePret.isEmpty());
            return;
        }
        QVERIFY(corp.serviciu);
        // Compared as bytes because parsed JSON would not tell 150.0 from 150.
        QCOMPARE(corp.serviciu->toJson().scrie(), trimis);
    }

    void serviceLine()
    {
        Serviciu s;
        s.unitateMasura = u"oră"_s;
        // Without a price the separator stays and nothing follows it, not even a currency.
        QCOMPARE(contracte::subtitluServiciu(s), u"oră • "_s);
        s.pretUnitar = 150;
        s.moneda = u"EUR"_s;
        QCOMPARE(contracte::subtitluServiciu(s), u"oră • 150.0 EUR"_s);
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// that follows is needed because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TstContracteListeLogic)
#include "tst_contracte_liste_logic.moc"
