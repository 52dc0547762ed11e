/*
 * Checks the registry's pure logic with no server: texts for dates, sizes and empty lists, the
 * reload trigger, reading records from JSON, and the body and title of the entry form. Most inputs
 * are literals turned into objects by jsonFormate() and given to a record's fromJson(). The cases
 * share no state and can run in any order. Together they show how lenient the reading is: a single
 * odd value usually falls back to a default, while a list or object of the wrong shape often
 * throws.
 */
#include "core/registru/registru_formate.h"
#include "models/registru_modele.h"
#include "core/api/registru_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Text that does not parse gives an empty object without an error, so a typing mistake in a
// literal would quietly test the defaults instead.
QJsonObject jsonFormate(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

class TestRegistruFormate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dates_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::addColumn<QString>("intrare"); // "<none>" for no text
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("dataRo date") << u"dataRo"_s << u"2025-03-07"_s << u"07-03-2025"_s;
        // What follows the day is dropped, whether a space or a T comes before the time.
        QTest::newRow("dataRo with time") << u"dataRo"_s << u"2025-03-07 14:05:00"_s << u"07-03-2025"_s;
        QTest::newRow("dataRo ISO T") << u"dataRo"_s << u"2025-03-07T10:00:00"_s << u"07-03-2025"_s;
        // Month and day need two digits each; a day that cannot be read becomes seven dashes and
        // is not shown as it came.
        QTest::newRow("dataRo short") << u"dataRo"_s << u"2025-3-7"_s << u"-------"_s;
        QTest::newRow("dataRo dotted") << u"dataRo"_s << u"07.03.2025"_s << u"-------"_s;
        QTest::newRow("dataRo none") << u"dataRo"_s << u"<none>"_s << u"-------"_s;
        QTest::newRow("momentRo date only") << u"momentRo"_s << u"2025-03-07"_s << u"07-03-2025"_s;
        // Unlike dataRo, an unset moment gives an empty text and no dashes.
        QTest::newRow("momentRo none") << u"momentRo"_s << u"<none>"_s << QString();
        QTest::newRow("momentRo minutes") << u"momentRo"_s << u"2025-03-07 14:05"_s << u"07-03-2025 14:05"_s;
        // The seconds are cut off, not rounded: 14:05:31 stays 14:05.
        QTest::newRow("momentRo seconds") << u"momentRo"_s << u"2025-03-07 14:05:31"_s << u"07-03-2025 14:05"_s;
        QTest::newRow("textSauGol blanks") << u"textSauGol"_s << u"   "_s << u"-------"_s;
        QTest::newRow("textSauGol trims") << u"textSauGol"_s << u"  ISJ "_s << u"ISJ"_s;
        QTest::newRow("textSauGol none") << u"textSauGol"_s << u"<none>"_s << u"-------"_s;
        QTest::newRow("dinIso") << u"dinIso"_s << u"2025-03-07 10:00"_s << u"2025-03-07"_s;
        QTest::newRow("dinIso short") << u"dinIso"_s << u"2025-3-7"_s << u"<none>"_s;
        // The text has the right shape, but February has no 30th day, so there is no date.
        QTest::newRow("dinIso not a day") << u"dinIso"_s << u"2025-02-30"_s << u"<none>"_s;
    }
    void dates()
    {
        QFETCH(QString, fel);
        QFETCH(QString, intrare);
        QFETCH(QString, asteptat);
        // Keeps an unset value apart from an empty or blank text, which the functions receive as a
        // real string.
        const std::optional<QString> t = intrare == u"<none>" ? std::nullopt : std::optional(intrare);
        QString rezultat;
        if (fel == u"dataRo")
            rezultat = registru::dataRo(t);
        else if (fel == u"momentRo")
            rezultat = registru::momentRo(t);
        else if (fel == u"textSauGol")
            rezultat = registru::textSauGol(t);
        else {
            // Any other name in the first column ends up here, so a misspelt one would test
            // dinIso.
            const std::optional<QDate> d = registru::dinIso(t);
            rezultat = d ? d->toString(Qt::ISODate) : u"<none>"_s;
        }
        QCOMPARE(rezultat, asteptat);
    }

    // A megabyte is 1024000 bytes, the decimal sign is a comma, and the second decimal is rounded
    // up. 5120001 bytes are 5.000001 MB and read 5,01, so a file one byte over a 5 MB limit does
    // not look as if it fitted.
    void sizes_data()
    {
        QTest::addColumn<qint64>("octeti");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << u"0,00"_s;
        QTest::newRow("1 byte rounds up") << qint64(1) << u"0,01"_s;
        QTest::newRow("1 MB") << qint64(1024000) << u"1,00"_s;
        QTest::newRow("1.5 MB") << qint64(1536000) << u"1,50"_s;
        QTest::newRow("5 MB") << qint64(5120000) << u"5,00"_s;
        QTest::newRow("5 MB and a byte") << qint64(5120001) << u"5,01"_s;
    }
    void sizes()
    {
        QFETCH(qint64, octeti);
        QFETCH(QString, text);
        QCOMPARE(registru::mbRegistru(octeti), text);
    }

    void pagesAndEmptyTexts()
    {
        // There are 100 entries to a page and never fewer than one page: 0 gives 1, 100 gives 1
        // and 101 gives 2.
        QCOMPARE(registru::nrPagini(0), 1);
        QCOMPARE(registru::nrPagini(100), 1);
        QCOMPARE(registru::nrPagini(101), 2);
        // A search text takes precedence over the status filter, and the message shows it trimmed.
        QCOMPARE(registru::textFaraRanduri(u"  abc "_s, u"anulate"_s), u"Nu am găsit înregistrări care să conțină „abc”."_s);
        // Blanks alone still count as a search and leave the quotes empty; only an empty text lets
        // the filter choose the message, as in the lines below.
        QCOMPARE(registru::textFaraRanduri(u"   "_s, u"toate"_s), u"Nu am găsit înregistrări care să conțină „”."_s);
        QCOMPARE(registru::textFaraRanduri({}, u"rezervate"_s), u"Nu există numere rezervate necompletate."_s);
        QCOMPARE(registru::textFaraRanduri({}, u"anulate"_s), u"Nu există numere anulate."_s);
        QCOMPARE(registru::textFaraRanduri({}, u"ale_mele"_s), u"Nu există încă înregistrări. Apăsați „Înregistrare nouă”."_s);
        QCOMPARE(registru::etichetaToate(false), u"Toate ale mele"_s);
    }

    // The first look loads page 1; a moved counter reloads the page shown; another year
    // starts again at page 1; nothing changed loads nothing.
    void reloadTrigger()
    {
        // The trigger remembers the counter and year it saw last, so the order of these calls
        // matters: each result depends on the call before it.
        registru::DeclansatorRegistru d;
        QCOMPARE(d.verifica(0, 9, 1), std::optional<int>(1));
        QCOMPARE(d.verifica(0, 9, 1), std::nullopt);
        QCOMPARE(d.verifica(1, 9, 3), std::optional<int>(3));
        // The counter and the year both moved here, and the year wins: the result is page 1, not
        // the page 3 that was shown.
        QCOMPARE(d.verifica(2, 5, 3), std::optional<int>(1));
        // Losing the chosen year counts as a change too, but only once; the same call again loads
        // nothing.
        QCOMPARE(d.verifica(2, std::nullopt, 1), std::optional<int>(1));
        QCOMPARE(d.verifica(2, std::nullopt, 1), std::nullopt);
        // Each start of a load gets its own ticket, and only the latest one passes ultima(). A
        // reply to an earlier load that arrives late can then be told apart and dropped.
        const int prima = d.incepe();
        const int aDoua = d.incepe();
        QVERIFY(!d.ultima(prima));
        QVERIFY(d.ultima(aDoua));
    }

    void records_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("numarul");
        QTest::addColumn<bool>("anulat");
        QTest::addColumn<int>("istoric");
        QTest::addColumn<int>("dateVechi");
        // Numbers and flags may arrive as text: "12" is read as 12 and "1" as true.
        QTest::newRow("text number") << QByteArray(R"({"numarul":"12","anulat":"1"})") << 12 << true << 0 << 0;
        // A number that is not whole becomes 0 instead of being cut to 12, and the word "true" as
        // text does not count as true.
        QTest::newRow("real number") << QByteArray(R"({"numarul":12.5,"anulat":"true"})") << 0 << false << 0 << 0;
        QTest::newRow("history with old values")
            << QByteArray(R"({"numarul":3,"istoric":[{"actiune":"Modificare","date_vechi":{"emitent":"X"}}]})") << 3
            << false << 1 << 1;
        // Old values are taken only from an object. A list is ignored, but the history item itself
        // stays.
        QTest::newRow("old values as a list")
            << QByteArray(R"({"istoric":[{"actiune":"Modificare","date_vechi":[1]}]})") << 0 << false << 1 << 0;
    }
    void records()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, numarul);
        QFETCH(bool, anulat);
        QFETCH(int, istoric);
        QFETCH(int, dateVechi);
        const DocumentRegistru d = DocumentRegistru::fromJson(jsonFormate(json.constData()));
        QCOMPARE(d.numarul, numarul);
        QCOMPARE(d.anulat, anulat);
        QCOMPARE(d.istoric.size(), istoric);
        // first() must not be called on an empty list, and two rows have no history.
        if (istoric)
            QCOMPARE(d.istoric.first().dateVechi.size(), dateVechi);
    }

    // Years, value lists, profiles and account slots as their replies give them.
    void otherRecords()
    {
        // One reply with mixed quality: "7" as text is read, "x" becomes 0, the absent count of
        // documents is 0, and "true" as text leaves the year not valid.
        const AnRegistru an = AnRegistru::fromJson(
            jsonFormate(R"({"id_anul":"7","anul":2026,"valid":"true","nr_start":"x","nr_nou":143,"rezervate":2})"));
        QCOMPARE(an.idAnul, 7);
        QVERIFY(!an.valid);
        QCOMPARE(an.nrStart, 0);
        QCOMPARE(an.nrNou, 143);
        QCOMPARE(an.nrDocumente, 0);
        QVERIFY(AnRegistru::fromJson(jsonFormate(R"({"valid":1})")).valid);

        // A list that is null or absent is simply empty. Inside a list nothing is dropped: the
        // item without a name keeps an empty one, and among the reasons 12 becomes text and null
        // an empty string.
        const Liste liste = Liste::fromJson(jsonFormate(
            R"({"compartimente":[{"id":"2","denumire":"Secretariat","folosit":1},{"id":3}],"destinatar":null,)"
            R"("motive_anulare":["Greșeală",12,null]})"));
        QCOMPARE(liste.compartimente.size(), 2);
        QCOMPARE(liste.compartimente.at(0).id, 2);
        QVERIFY(liste.compartimente.at(0).folosit);
        QCOMPARE(liste.compartimente.at(1).denumire, QString());
        QVERIFY(liste.modRezolvare.isEmpty() && liste.destinatar.isEmpty());
        QCOMPARE(liste.motiveAnulare, (QStringList{u"Greșeală"_s, u"12"_s, QString()}));
        // Three wrong shapes that must throw and not pass as empty: an object in place of a list,
        // a number in place of an item, and a text in place of a list.
        for (const char *rau : {R"({"compartimente":{}})", R"({"mod_rezolvare":[1]})", R"({"motive_anulare":"x"})"})
            QVERIFY_THROWS_EXCEPTION(RegistruException, Liste::fromJson(jsonFormate(rau)));

        // The secretary flag is enough by itself: with no role name and no rights in the reply,
        // the name becomes "Secretar-șef" and the rights checked are granted.
        const Profil sef = Profil::fromJson(
            jsonFormate(R"({"id_users":"4","secretar":1,"rol_nume":null,"unitate":{"denumire":"Școala 1","mb_fisier":"5"}})"));
        QCOMPARE(sef.idUsers, 4);
        QCOMPARE(sef.rolNume, u"Secretar-șef"_s);
        QVERIFY(sef.drepturi.vedeTot && sef.drepturi.administreaza);
        QCOMPARE(sef.unitate.mbFisier, 5);
        // A right present but null is false; the other rights keep the default.
        const Profil cuNul = Profil::fromJson(
            jsonFormate(R"({"secretar":true,"drepturi":{"rezerva":null},"unitate":{}})"));
        QVERIFY(!cuNul.drepturi.rezerva && cuNul.drepturi.modifica);
        // Rights sent as a list are treated as not sent, so the secretary's defaults apply.
        const Profil listaDrepturi = Profil::fromJson(jsonFormate(R"({"secretar":true,"drepturi":[],"unitate":{}})"));
        QVERIFY(listaDrepturi.drepturi.rezerva);

        // With no user in the slot, an absent "activat" means not active. With a user, as in the
        // next record, its absence means active.
        const ContRegistru liber = ContRegistru::fromJson(jsonFormate(R"({"rol":"secretar","id_users":null})"));
        QVERIFY(!liber.idUsers);
        QVERIFY(!liber.activat);
        QVERIFY(liber.esteSecretarSef());
        const ContRegistru ocupat = ContRegistru::fromJson(jsonFormate(R"({"id_users":"8","nume":"","prenume":"Ana"})"));
        QCOMPARE(ocupat.idUsers, std::optional<int>(8));
        QVERIFY(ocupat.activat);
        // An empty family name must not leave a stray space before the given name.
        QCOMPARE(ocupat.numeComplet(), u"Ana"_s);
        // A value that is sent overrides what the user id would suggest.
        QVERIFY(!ContRegistru::fromJson(jsonFormate(R"({"id_users":8,"activat":0})")).activat);

        // A text field takes any value's text form.
        const DocumentRegistru d = DocumentRegistru::fromJson(jsonFormate(R"({"emitent":12,"numar_emitent":null})"));
        // Unset and empty differ by field: a null issuer's number leaves the optional without a
        // value, while the compartment is a plain text and ends up empty.
        QCOMPARE(d.emitent, std::optional<QString>(u"12"_s));
        QVERIFY(!d.numarEmitent);
        QCOMPARE(d.compartiment, QString());
    }

    void pageRecord()
    {
        // The next number comes from the nested year. An absent or null year is accepted and gives
        // 0, whereas a year that is a number throws in the loop below.
        QCOMPARE(PaginaDocumente::fromJson(jsonFormate(R"({"total":3})")).nrNou, 0);
        QCOMPARE(PaginaDocumente::fromJson(jsonFormate(R"({"an":null})")).nrNou, 0);
        const PaginaDocumente p = PaginaDocumente::fromJson(
            jsonFormate(R"({"total":"101","pagina":2,"an":{"nr_nou":143},"documente":[{"numarul":7}]})"));
        QCOMPARE(p.total, 101);
        QCOMPARE(p.pagina, 2);
        QCOMPARE(p.nrNou, 143);
        QCOMPARE(p.documente.size(), 1);
        // The last text has its mistake one level down, in a document's history, and must still
        // fail the page as a whole. A page is not returned with the faulty entry left out.
        for (const char *rau : {R"({"an":3})", R"({"documente":{}})", R"({"documente":[1]})", R"({"documente":[{"istoric":3}]})"})
            QVERIFY_THROWS_EXCEPTION(RegistruException, PaginaDocumente::fromJson(jsonFormate(rau)));
    }

    void formBodies()
    {
        DocumentRegistru sursa = DocumentRegistru::fromJson(jsonFormate(
            R"({"numarul":41,"emitent":"  ISJ ","data_emitent":"2026-03-02 10:00","continut_pe_scurt":"Adresă",)"
            R"("compartmentul":7,"modul_de_rezolvare":2,"destinatar":1,"data_expedierii":"x"})"));
        // Takes a record as the server sent it and turns it into form fields; corp() then gives
        // the body to send. On the way texts are trimmed and dates cut to the day, so "2026-03-02
        // 10:00" leaves as "2026-03-02".
        registru::CampuriIntrare c = registru::CampuriIntrare::din(sursa);
        const QJsonObject corp = c.corp();
        // The body has nine keys even though the source gives no connected number; a field without
        // a value is expected as empty text.
        QCOMPARE(corp.keys().size(), 9);
        QCOMPARE(corp.value(u"emitent"_s).toString(), u"ISJ"_s);
        QCOMPARE(corp.value(u"data_emitent"_s).toString(), u"2026-03-02"_s);
        QCOMPARE(corp.value(u"data_expedierii"_s).toString(), QString()); // unreadable: unset
        QCOMPARE(corp.value(u"compartmentul"_s).toInt(), 7);              // unknown ids travel unchanged
        QCOMPARE(corp.value(u"nr_de_conexare"_s).toString(), QString());
        QVERIFY(!c.goale());
        c.emitent = u"   "_s;
        // A blank issuer does not make the form empty while the summary still has text. Only when
        // both are blank does goale() hold, whatever the lists are set to.
        QVERIFY(!c.goale());
        c.continutPeScurt = QString();
        QVERIFY(c.goale());
        const registru::CampuriIntrare gol;
        // A form started from nothing already has destination 1 selected.
        QCOMPARE(gol.corp().value(u"destinatar"_s).toInt(), 1);
    }

    void formTitles()
    {
        DocumentRegistru d;
        d.numarul = 12;
        DocumentRegistru rezervat = d;
        rezervat.rezervat = true;
        // Copied from the reserved entry, so both flags are set. The title must then follow the
        // cancelled state and read "Modifică", not "Completează".
        DocumentRegistru anulat = rezervat;
        anulat.anulat = true;
        // The first argument is the entry being edited and the second the one being copied; with
        // neither, the form is for a new entry.
        QCOMPARE(registru::titluFormular(nullptr, nullptr), u"Înregistrare nouă"_s);
        QCOMPARE(registru::titluFormular(nullptr, &d), u"Înregistrare nouă — copie după nr. 12"_s);
        QCOMPARE(registru::titluFormular(&d, nullptr), u"Modifică nr. 12"_s);
        QCOMPARE(registru::titluFormular(&rezervat, nullptr), u"Completează nr. 12"_s);
        QCOMPARE(registru::titluFormular(&anulat, nullptr), u"Modifică nr. 12"_s);
    }
};

// These cases work on values and texts alone, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestRegistruFormate)
#include "tst_registru_formate.moc"
