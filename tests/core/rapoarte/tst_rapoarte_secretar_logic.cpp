/*
 * Follows the report hub's rules from a tap to the reply, with no window and no server. selecteaza
 * changes a Stare and says which list must be loaded, pregateste turns that state into a request
 * or into a message with a colour, and verificaBytes decides whether the bytes received are kept
 * as a file. The last tests cover the stored thresholds. Stare is a plain value, so each test
 * builds its own, while the settings file is shared and is redirected to a temporary folder before
 * the first test.
 */
#include "core/bursa_prefs.h"
#include "core/rapoarte/carnet_raport.h"
#include "core/rapoarte/rapoarte_secretar.h"
#include "platform/system/app_settings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace rapoarte_secretar;

namespace {

QJsonObject clasaHub(const QString &id, const QString &nume)
{
    return QJsonObject{{u"id_clasa_siiir"_s, id}, {u"denumire_clasa"_s, nume}};
}

// A hub with the classes of the year and a class chosen.
Stare stareCuClase()
{
    // The other fields keep their defaults, which the tests rely on: the report "toti_elevii", the
    // xlsx format and the whole-unit switch off.
    Stare s;
    s.claseLoading = false;
    s.clase = {clasaHub(u"5011"_s, u"a V-a A"_s), clasaHub(u"5012"_s, u"a VI-a A"_s)};
    s.clasa = s.clase.first();
    return s;
}

} // namespace

// The hub's rules without its window: the catalogue, the taps, the request and the bytes.
class TstRapoarteSecretarLogic : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // The settings must point to the temporary folder before a test reads or writes a threshold;
    // otherwise the tests would use the real settings of whoever runs them.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        platform::setAppSettingsFile(m_dir.filePath(u"setari.ini"_s));
    }
    // Runs after the last test, while m_dir still exists, so the settings stop using setari.ini
    // before the folder is deleted together with it.
    void cleanupTestCase() { platform::setAppSettingsFile(QString()); }

    void theCatalogueHoldsSixteenReportsInThreeGroups()
    {
        QCOMPARE(catalog().size(), 16);
        QCOMPARE(grupuri().size(), 3);
        int ecrane = 0;
        for (const _Raport &r : catalog()) {
            ecrane += r.deschideEcran ? 1 : 0;
            // Reports that open a screen of their own may lack a description; the other eleven
            // must have one.
            QVERIFY2(r.deschideEcran || !r.descriere.isEmpty(), qPrintable(r.cheie));
            // Addresses are compared, so raport must return the catalogue's own entry and not a
            // copy. It also catches a repeated key, because one of the two entries would then not
            // be the one found.
            QCOMPARE(raport(r.cheie), &r);
        }
        QCOMPARE(ecrane, 5);
        QVERIFY(!raport(u"../etc"_s));
    }

    // Each case starts from a state, taps one tile and checks what the tap changed.
    void tileTapRules_data()
    {
        // The first five columns describe the state and the tap, the last six what is expected
        // afterwards. The rows below break their lines at that same point.
        QTest::addColumn<QString>("inainte");
        QTest::addColumn<bool>("comutator");
        QTest::addColumn<QString>("formatInainte");
        QTest::addColumn<bool>("cuCadru");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<QString>("raportDupa");
        QTest::addColumn<bool>("comutatorDupa");
        QTest::addColumn<QString>("formatDupa");
        QTest::addColumn<bool>("clasaRamane");
        QTest::addColumn<bool>("cadruRamane");
        QTest::addColumn<int>("deIncarcat");
        // The enum travels as an int, so it needs no metatype declaration of its own.
        const int nimic = int(DeIncarcat::Nimic), cadre = int(DeIncarcat::Cadre), corig = int(DeIncarcat::ClaseCorig);
        // note_medii works on one class, so the whole-unit switch is turned off. The chosen class
        // and the format survive the tap.
        QTest::newRow("a class report turns the switch off")
            << u"toti_elevii"_s << true << u"xlsx"_s << false << u"note_medii"_s
            << u"note_medii"_s << false << u"xlsx"_s << true << false << nimic;
        QTest::newRow("a unit report leaves the switch")
            << u"toti_elevii"_s << true << u"xlsx"_s << false << u"bursa_risc"_s
            << u"bursa_risc"_s << true << u"xlsx"_s << true << false << nimic;
        // Entering the failing-subject group forces PDF, drops the chosen class and asks for the
        // list of failing classes.
        QTest::newRow("a PDF-only report chooses PDF and clears the class")
            << u"toti_elevii"_s << false << u"xlsx"_s << false << u"corigente_catalog"_s
            << u"corigente_catalog"_s << false << u"pdf"_s << false << false << corig;
        // Leaving the group drops the class as well, but the format is not put back to xlsx.
        // Together with the next row this gives the rule: the class is lost when the group's
        // border is crossed, in either direction, and kept inside it.
        QTest::newRow("leaving PDF-only keeps PDF and clears the class")
            << u"corigente_pv"_s << false << u"pdf"_s << false << u"note_medii"_s
            << u"note_medii"_s << false << u"pdf"_s << false << false << nimic;
        QTest::newRow("between two failing-subject reports the class stays")
            << u"corigente_pv"_s << false << u"pdf"_s << false << u"corigente_macheta"_s
            << u"corigente_macheta"_s << false << u"pdf"_s << true << false << corig;
        QTest::newRow("the teacher analysis loads the teachers")
            << u"toti_elevii"_s << false << u"xlsx"_s << false << u"ritmicitate"_s
            << u"ritmicitate"_s << false << u"xlsx"_s << true << false << cadre;
        // Tapping the same tile again still asks for the teachers to be loaded, but does not lose
        // the one already chosen.
        QTest::newRow("staying on rhythm keeps the teacher")
            << u"ritmicitate"_s << false << u"xlsx"_s << true << u"ritmicitate"_s
            << u"ritmicitate"_s << false << u"xlsx"_s << true << true << cadre;
        QTest::newRow("any other report clears the teacher")
            << u"ritmicitate"_s << false << u"xlsx"_s << true << u"date_elevi"_s
            << u"date_elevi"_s << false << u"xlsx"_s << true << false << nimic;
        // A screen tile leaves the state as it was, the selected report included, because such a
        // tile is not a report to generate.
        QTest::newRow("a screen tile changes nothing")
            << u"toti_elevii"_s << true << u"xlsx"_s << false << u"carnet_note"_s
            << u"toti_elevii"_s << true << u"xlsx"_s << true << false << nimic;
        // An unknown key is ignored, and even the chosen teacher stays, unlike a tap on another
        // valid report.
        QTest::newRow("an unknown key changes nothing")
            << u"ritmicitate"_s << false << u"xlsx"_s << true << u"nu_exista"_s
            << u"ritmicitate"_s << false << u"xlsx"_s << true << true << nimic;
    }
    void tileTapRules()
    {
        QFETCH(QString, inainte);
        QFETCH(bool, comutator);
        QFETCH(QString, formatInainte);
        QFETCH(bool, cuCadru);
        QFETCH(QString, tap);
        Stare s = stareCuClase();
        s.raport = inainte;
        s.toataScoala = comutator;
        s.format = formatInainte;
        if (cuCadru)
            s.cadru = u"1750314041014"_s;
        // The state is changed in place. The return value only says what the caller has to load
        // next; nothing is loaded here.
        const DeIncarcat rezultat = selecteaza(s, tap);
        QTEST(s.raport, "raportDupa");
        QTEST(s.toataScoala, "comutatorDupa");
        QTEST(s.format, "formatDupa");
        // For the class and the teacher it is enough to know whether the choice survived, so
        // presence is compared and not the value.
        QTEST(s.clasa.has_value(), "clasaRamane");
        QTEST(s.cadru.has_value(), "cadruRamane");
        QTEST(int(rezultat), "deIncarcat");
    }

    // The mode is worked out from the report's domain and the switch each time it is asked for.
    // The switch can therefore stay on under a class report without effect, and a unit report
    // needs no switch at all.
    void wholeUnitModeFollowsTheDomain()
    {
        Stare s;
        QVERIFY(!s.scoala());            // "toti_elevii", switch off
        s.toataScoala = true;
        QVERIFY(s.scoala());
        s.raport = u"note_medii"_s;      // "clasa" ignores the switch
        QVERIFY(!s.scoala());
        s.raport = u"centralizator"_s;   // "scoala"
        s.toataScoala = false;
        QVERIFY(s.scoala());
    }

    void fileNamesCleanEachCharacterOnce_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("curat");
        // The blank before the last letter and the letter itself give one underscore each, hence
        // the two at the end. Neighbouring marks are not merged into one.
        QTest::newRow("blanks and diacritics") << u"a V-a Ș"_s << u"a_V-a__"_s;
        // Two dots and a slash become three underscores and the second slash one more, so no
        // separator is left that could lead to another folder.
        QTest::newRow("a path stays one name") << u"../x/y"_s << u"___x_y"_s;
        QTest::newRow("kept as it is") << u"IX_B-2"_s << u"IX_B-2"_s;
        QTest::newRow("two blanks, two marks") << u"Popa  Ion"_s << u"Popa__Ion"_s;
    }
    void fileNamesCleanEachCharacterOnce()
    {
        QFETCH(QString, nume);
        QTEST(carnet_raport::parteNume(nume), "curat");
    }

    void requestsPerMode()
    {
        // Class mode: the class's id and name, no list.
        Stare s = stareCuClase();
        s.clasa = clasaHub(u"5012"_s, u"a VI-a Ă"_s);
        // The second argument says whether there is a session and the third is the school year,
        // which also ends the file name.
        Pregatire p = pregateste(s, true, 5);
        QVERIFY(p.cerere);
        QCOMPARE(p.cerere->cheie, u"toti_elevii"_s);
        QCOMPARE(p.cerere->optiuni.idClasaSiiir, u"5012"_s);
        QVERIFY(p.cerere->optiuni.clase.isEmpty());
        // "a VI-a Ă" is cleaned to "a_VI-a__", and the underscore before the year makes the third
        // in a row.
        QCOMPARE(p.cerere->numeFisier, u"Raport_toti_elevii_a_VI-a___5.xlsx"_s);

        // Whole unit: every class, the subject "scoala".
        s.toataScoala = true;
        p = pregateste(s, true, 5);
        // In whole-unit mode the ids come from the loaded classes and idClasaSiiir stays empty,
        // although a class is still chosen in the state.
        QCOMPARE(p.cerere->optiuni.clase, (QStringList{u"5011"_s, u"5012"_s}));
        QVERIFY(p.cerere->optiuni.idClasaSiiir.isEmpty());
        QCOMPARE(p.cerere->numeFisier, u"Raport_toti_elevii_scoala_5.xlsx"_s);
        // A class record without an id keeps its place in the list.
        s.clase.insert(1, QJsonObject{{u"denumire_clasa"_s, u"a V-a B"_s}});
        QCOMPARE(pregateste(s, true, 5).cerere->optiuni.clase, (QStringList{u"5011"_s, QString(), u"5012"_s}));
        s.clase.removeAt(1);

        // The thresholds and the moment go only with their reports.
        selecteaza(s, u"bursa_risc");
        s.pragCorig = 3;
        p = pregateste(s, true, 5);
        // The changed value reaches the request, while the other threshold, which was not touched,
        // goes out with its default of 20.
        QCOMPARE(p.cerere->pragCorig, 3);
        QCOMPARE(p.cerere->pragAbs, 20);
        QVERIFY(p.cerere->optiuni.momcor.isEmpty());
        selecteaza(s, u"centralizator");
        s.moment = u"an"_s;
        p = pregateste(s, true, 5);
        QCOMPARE(p.cerere->optiuni.momcor, u"an"_s);
        // The threshold of 3 is still in the state, but this report does not use it, so the
        // request leaves it unset.
        QVERIFY(!p.cerere->pragCorig);

        // The teacher analysis: its own key, the CNP and the teacher's name.
        selecteaza(s, u"ritmicitate");
        s.cadre = {QJsonObject{{u"cnp"_s, u"1750314041014"_s}, {u"nume"_s, u"POPA ION"_s}}};
        // Without a chosen teacher the request keeps the tile's key and carries no CNP. Choosing
        // one, a few lines below, changes the key to "analiza_cadru".
        p = pregateste(s, true, 5);
        QCOMPARE(p.cerere->cheie, u"ritmicitate"_s);
        QVERIFY(p.cerere->optiuni.cnp.isEmpty());
        s.cadru = u"1750314041014"_s;
        p = pregateste(s, true, 5);
        QCOMPARE(p.cerere->cheie, u"analiza_cadru"_s);
        QCOMPARE(p.cerere->optiuni.cnp, u"1750314041014"_s);
        QCOMPARE(p.cerere->numeFisier, u"Raport_analiza_cadru_POPA_ION_5.xlsx"_s);
        s.cadre.clear();   // a CNP the list does not know names "cadru"
        QCOMPARE(pregateste(s, true, 5).cerere->numeFisier, u"Raport_analiza_cadru_cadru_5.xlsx"_s);

        // The failing-subject group: always PDF, the failing classes' ids, none before they load.
        selecteaza(s, u"corigente_pv");
        // The tap has already set PDF. Writing xlsx back shows that pregateste does not depend on
        // that and sends PDF for this group whatever the state holds.
        s.format = u"xlsx"_s;
        // The tap also cleared the chosen class, so the whole-unit switch is what lets the request
        // through.
        s.toataScoala = true;
        p = pregateste(s, true, 5);
        QCOMPARE(p.cerere->format, u"pdf"_s);
        // The state still holds the year's classes, but they are not used as a substitute: until
        // claseCorig is loaded the list goes out empty.
        QVERIFY(p.cerere->optiuni.clase.isEmpty());
        QVERIFY(p.cerere->optiuni.idClasaSiiir.isEmpty());
        // The id is a number here and text in clasaHub. Both must reach the request as text, so
        // 5012 becomes "5012".
        s.claseCorig = {QJsonObject{{u"id_clasa_siiir"_s, 5012}, {u"denumire_clasa"_s, u"a VI-a A"_s}}};
        QCOMPARE(pregateste(s, true, 5).cerere->optiuni.clase, QStringList{u"5012"_s});
    }

    // Each stop gives a message and no request. The state is changed step by step, so each call
    // fails for one reason: no session, no chosen class, then no classes at all.
    void requestsThatStopBeforeTheServer()
    {
        Stare s = stareCuClase();
        Pregatire p = pregateste(s, false, 5);
        QVERIFY(!p.cerere);
        QCOMPARE(p.mesaj, u"Sesiune expirată. Reconectați-vă."_s);
        // A missing session is shown in red, while a missing choice, which the user can make on
        // the spot, is shown in orange.
        QCOMPARE(p.culoare, kRosu);
        s.clasa.reset();
        p = pregateste(s, true, 5);
        QCOMPARE(p.mesaj, u"Selectează o clasă."_s);
        QCOMPARE(p.culoare, kPortocaliu);
        // With the switch on no chosen class is needed, but the year must have classes, so the
        // empty list now stops the request.
        s.toataScoala = true;
        s.clase.clear();
        p = pregateste(s, true, 5);
        QCOMPARE(p.mesaj, u"Nu există clase pentru anul selectat."_s);
    }

    void bytesAreCheckedBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("bun");
        QTest::addColumn<QString>("mesaj");
        // The fixed text used when a refusal brings neither an error nor a message of its own;
        // only the last row needs it.
        const QString fix = u"Eroare generare raport: Raportul nu a putut fi generat. Încercaţi din nou peste câteva "
                            u"secunde."_s;
        QTest::newRow("a PDF") << QByteArray("%PDF-1.4 ...") << true << QString();
        QTest::newRow("a workbook") << QByteArray("PK\x03\x04...") << true << QString();
        QTest::newRow("empty") << QByteArray() << false << u"Raportul a venit gol. Verifică datele clasei."_s;
        // Whatever else the script sends is the file, as it came.
        QTest::newRow("an HTML page") << QByteArray("<html><body>Fatal error</body></html>") << true << QString();
        // Being JSON is not enough for a refusal. The rows below show what is: an object whose
        // success is the boolean false, or one with an error text. The string "false" and an
        // object inside an array do not count.
        QTest::newRow("JSON without success") << QByteArray(R"({"date":[1,2]})") << true << QString();
        QTest::newRow("JSON with success true") << QByteArray(R"({"success":true})") << true << QString();
        QTest::newRow("success as text is no refusal") << QByteArray(R"({"success":"false"})") << true << QString();
        QTest::newRow("a JSON array") << QByteArray(R"([{"success":false}])") << true << QString();
        QTest::newRow("an HTTP-200 refusal") << QByteArray(R"({"success":false,"message":"Clasa nu are elevi."})")
                                             << false << u"Eroare generare raport: Clasa nu are elevi."_s;
        // When both texts are present the error is shown and the message ignored. There is no
        // success field here, so the error alone makes it a refusal.
        QTest::newRow("the error before the message")
            << QByteArray(R"({"error":"Limită depășită","message":"x"})") << false
            << u"Eroare generare raport: Limită depășită"_s;
        QTest::newRow("a refusal without words") << QByteArray(R"({"success":false})") << false << fix;
    }
    void bytesAreCheckedBeforeAnythingIsWritten()
    {
        QFETCH(QByteArray, bytes);
        const VerificareBytes v = verificaBytes(bytes);
        QTEST(v.bun, "bun");
        QTEST(v.mesaj, "mesaj");
    }

    // The test stores 7 first, so an expected 7 means the text was rejected and the old value
    // kept. A fraction is rejected too, not cut down to 2.
    void thresholdsStoreOnlyWholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stocat");
        QTest::newRow("negative") << u"-1"_s << 7;
        QTest::newRow("letters") << u"abc"_s << 7;
        QTest::newRow("empty") << QString() << 7;
        QTest::newRow("a fraction") << u"2.5"_s << 7;
        QTest::newRow("blanks around") << u" 3 "_s << 3;
        // Zero is a valid threshold and must not be mistaken for a missing one.
        QTest::newRow("zero") << u"0"_s << 0;
    }
    void thresholdsStoreOnlyWholeNumbers()
    {
        QFETCH(QString, text);
        // The settings file outlives a row, so the key is removed first; otherwise the default of
        // 2 checked next would be hidden by the previous row's value.
        platform::appSettings().remove(u"bursa_prag_corig"_s);
        QCOMPARE(BursaPrefs::getPragCorig(), 2);
        QCOMPARE(BursaPrefs::getPragAbs(), 20);
        BursaPrefs::setPragCorig(7);
        // citestePrag gives no value for text it rejects, and the setter is then skipped. This is
        // how a wrong entry leaves the stored number alone.
        if (const std::optional<int> prag = BursaPrefs::citestePrag(text))
            BursaPrefs::setPragCorig(*prag);
        QTEST(BursaPrefs::getPragCorig(), "stocat");
        // Reads the key directly, to make sure the number was really written to the settings under
        // this name and is the one the getter returns.
        QCOMPARE(platform::appSettings().value(u"bursa_prag_corig"_s).toInt(), BursaPrefs::getPragCorig());
    }
};

QTEST_MAIN(TstRapoarteSecretarLogic)
#include "tst_rapoarte_secretar_logic.moc"
