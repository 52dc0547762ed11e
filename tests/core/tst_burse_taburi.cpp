/*
 * Checks what the tabs show and send: filtered rows, their options and totals, the rows and names
 * of exported files, and whether downloaded bytes are the document that was asked for. Rows are
 * parsed from JSON literals, passed through a burse filter and reduced to their cnp values, so
 * that a whole result compares as one ordered list. Slots ending in _data supply the table for the
 * slot of the same name. The two lists of sample rows are constant and parsed anew by each slot
 * that uses them, so no test depends on another.
 */
#include "core/bursa_prefs.h"
#include "core/burse/burse_taburi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Numbers, strings and missing keys stay as written in the literal, which matters because many
// checks are about values of the wrong type.
QList<QJsonObject> randuriTaburi(const char *text)
{
    QList<QJsonObject> randuri;
    for (const QJsonValue &v : QJsonDocument::fromJson(text).array())
        randuri << v.toObject();
    return randuri;
}

// The cnp identifies a row in these samples, and keeping the order lets a comparison also catch
// rows that were moved. A row without one would give an empty string.
QStringList cnpuriTaburi(const QList<QJsonObject> &randuri)
{
    QStringList cnp;
    for (const QJsonObject &r : randuri)
        cnp << r.value(u"cnp"_s).toString();
    return cnp;
}

// A granted list of four rows: two of type 3 under different names, one without a class.
const char *kAcordateTaburi = R"([
  {"cnp":"5010101400011","numele":"Ionescu","prenumele1":"Andrei","id_tip_bursa":"3","tip_bursa":"Socială",
   "clasa_eticheta":"5 A","valoare":"150.50","valid_corectie_manuala":"1","id_luna_anul":3,"numar_zile":20},
  {"cnp":"6020202400022","nume_prenume":"Marin Ioana","id_tip_bursa":"1","tip_bursa":"Merit",
   "clasa_eticheta":"10 A","valoare":"abc"},
  {"cnp":"5030303400033","numele":"Dinu","prenumele1":"Vlad","id_tip_bursa":"3","tip_bursa":"Ajutor social",
   "valoare":100},
  {"cnp":"6040404400044","numele":"Stoica","id_tip_bursa":"x","clasa_eticheta":"—","valoare":"25"}
])";

// The unexcused count comes as a whole number, a fraction and a string, and the last row has no
// name; the filter must cope with each.
const char *kAbsenteTaburi = R"([
  {"nume":"Ionescu Andrei","cnp":"5010101400011","clasa_eticheta":"5 A","nemotivate":0,"total_absente":3},
  {"nume":"Marin Ioana","cnp":"6020202400022","clasa_eticheta":"10 A","nemotivate":4.9},
  {"nume":"Dinu Vlad","cnp":"5030303400033","clasa_eticheta":"5 A","nemotivate":"5"},
  {"cnp":"6040404400044","clasa_eticheta":"—","nemotivate":12}
])";

} // namespace

// Groups the checks by tab, then those for exports, downloaded bytes and typed input; there are no
// members, so nothing has to be reset between slots.
class TstBurseTaburi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The type and class columns are optionals so that "not set" stays distinct from a value; an
    // empty search text means no search.
    void grantedFilters_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<std::optional<int>>("tip");
        QTest::addColumn<std::optional<QString>>("clasa");
        QTest::addColumn<QStringList>("cnp");
        const QStringList toate{u"5010101400011"_s, u"6020202400022"_s, u"5030303400033"_s, u"6040404400044"_s};
        QTest::newRow("nothing set") << QString() << std::optional<int>() << std::optional<QString>() << toate;
        // The rows hold the type as the string "3" and the filter as a number, so the match needs
        // a conversion.
        QTest::newRow("type 3") << QString() << std::optional<int>(3) << std::optional<QString>()
                                << QStringList{u"5010101400011"_s, u"5030303400033"_s};
        // With a class set, the third row, which has no label, and the fourth, whose label is a
        // dash, fall out.
        QTest::newRow("class drops rows without one")
            << QString() << std::optional<int>() << std::optional<QString>(u"5 A"_s) << QStringList{u"5010101400011"_s};
        // The second row has no numele, so the search has to use the full name, and it ignores
        // case.
        QTest::newRow("name part any case, from nume_prenume")
            << u"IOANA"_s << std::optional<int>() << std::optional<QString>() << QStringList{u"6020202400022"_s};
        // The search also looks inside the cnp, not just at its start: 0303 sits within
        // 5030303400033.
        QTest::newRow("cnp part") << u"0303"_s << std::optional<int>() << std::optional<QString>()
                                  << QStringList{u"5030303400033"_s};
        // The third row passes the search and the type but has no class, so the result is empty: a
        // row must meet all three conditions.
        QTest::newRow("all filters together")
            << u"dinu"_s << std::optional<int>(3) << std::optional<QString>(u"5 A"_s) << QStringList{};
    }
    void grantedFilters()
    {
        QFETCH(QString, cautare);
        QFETCH(std::optional<int>, tip);
        QFETCH(std::optional<QString>, clasa);
        QFETCH(QStringList, cnp);
        const burse::FiltreAcordate filtre{cautare, tip, clasa};
        QCOMPARE(cnpuriTaburi(burse::burseFiltrate(randuriTaburi(kAcordateTaburi), filtre)), cnp);
    }

    // Types 3 and 3 give one option named after the later row; "—" never is a class.
    void grantedOptionsAndTexts()
    {
        const QList<QJsonObject> randuri = randuriTaburi(kAcordateTaburi);
        const QList<burse::AlegereTip> tipuri = burse::alegeriTipAcordate(randuri);
        // The unreadable type "x" of the last row gives no option. Type 3 comes before type 1, so
        // the options are not in the order of their ids.
        QCOMPARE(tipuri.size(), 2);
        QCOMPARE(tipuri.at(0).id, 3);
        QCOMPARE(tipuri.at(0).denumire, u"Ajutor social"_s);
        QCOMPARE(tipuri.at(1).id, 1);
        // Plain text order again, which puts "10 A" before "5 A".
        QCOMPARE(burse::alegeriClasa(randuri), (QStringList{u"10 A"_s, u"5 A"_s}));
        // An amount that cannot be read adds 0: 150.50 + 0 + 100 + 25 = 275.5, with strings and
        // numbers summed alike.
        QCOMPARE(burse::totalReal(randuri, u"valoare"_s), 275.5);
        // With nothing to show the text is still complete; the filtered total carries the
        // currency, the total of the year does not.
        QCOMPARE(burse::rezumatAcordate(0, 0, 0, 0),
                 u"0 din 0 burse  •  Total filtrat: 0.00 lei  (total an: 0.00)  •  dublu-clic pe un elev = date personale"_s);
        QCOMPARE(burse::subtitluAcordat(randuri.at(0)),
                 u"Socială  •  clasa 5 A  •  luna 3  •  20 zile  •  corecție manuală"_s);
        // Missing parts are not dropped: class and days become a dash, while the month leaves a
        // blank, hence the three spaces after "luna". The manual mark appears only when it is set.
        QCOMPARE(burse::subtitluAcordat(randuri.at(2)), u"Ajutor social  •  clasa -  •  luna   •  - zile"_s);
    }

    // The minimum and the switch are separate conditions on the unexcused count: 0 as minimum lets
    // each row through, while the switch asks for more than 0.
    void absenceFilters_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<std::optional<QString>>("clasa");
        QTest::addColumn<int>("minim");
        QTest::addColumn<bool>("doarNemotivate");
        QTest::addColumn<QStringList>("cnp");
        QTest::newRow("orice, switch off: every row")
            << QString() << std::optional<QString>() << 0 << false
            << QStringList{u"5010101400011"_s, u"6020202400022"_s, u"5030303400033"_s, u"6040404400044"_s};
        // The first row has 3 absences in total but 0 unexcused, and it is hidden: the total does
        // not count here.
        QTest::newRow("only unexcused hides 0") << QString() << std::optional<QString>() << 0 << true
                                                << QStringList{u"6020202400022"_s, u"5030303400033"_s, u"6040404400044"_s};
        // 4.9 counts as 4: the fraction is dropped.
        QTest::newRow("minimum 5") << QString() << std::optional<QString>() << 5 << false
                                   << QStringList{u"5030303400033"_s, u"6040404400044"_s};
        // Class and count are independent, so the row with 0 unexcused absences stays while the
        // switch is off.
        QTest::newRow("class exact") << QString() << std::optional<QString>(u"5 A"_s) << 0 << false
                                     << QStringList{u"5010101400011"_s, u"5030303400033"_s};
        QTest::newRow("name any case") << u"MARIN"_s << std::optional<QString>() << 0 << false
                                       << QStringList{u"6020202400022"_s};
        // The missing name must not exclude the row, since the search can still match its cnp.
        QTest::newRow("a row without nume is found by cnp")
            << u"0404"_s << std::optional<QString>() << 0 << false << QStringList{u"6040404400044"_s};
    }
    void absenceFilters()
    {
        QFETCH(QString, cautare);
        QFETCH(std::optional<QString>, clasa);
        QFETCH(int, minim);
        QFETCH(bool, doarNemotivate);
        QFETCH(QStringList, cnp);
        const burse::FiltreAbsente filtre{cautare, clasa, minim, doarNemotivate};
        QCOMPARE(cnpuriTaburi(burse::absenteFiltrate(randuriTaburi(kAbsenteTaburi), filtre)), cnp);
    }

    // Covers the personal data tab first, with separate fields for name, given name, cnp and
    // class, then the payroll tab, where one search text covers both name and cnp.
    void personalAndPayrollFilters()
    {
        const QList<QJsonObject> elevi = randuriTaburi(R"([
          {"numele":"Ionescu","prenumele1":"Ana","prenumele2":" ","cnp":"501","clasa_eticheta":"5 A"},
          {"numele":"Pop","prenumele1":"  ","prenumele3":"Ion","cnp":"602","clasa_eticheta":""}])");
        // Given names that are blank are skipped wherever they stand; the next row has its first
        // one blank and takes "Ion" from the third.
        QCOMPARE(burse::prenume(elevi.at(0)), u"Ana"_s);
        QCOMPARE(burse::prenume(elevi.at(1)), u"Ion"_s);
        // The text "ion" finds Ionescu but not Pop Ion, because the first field looks at the
        // family name alone; the next line shows the reverse for given names.
        QCOMPARE(cnpuriTaburi(burse::eleviFiltrate(elevi, {u"ion"_s, {}, {}, {}})), (QStringList{u"501"_s}));
        QCOMPARE(cnpuriTaburi(burse::eleviFiltrate(elevi, {{}, u"ION"_s, {}, {}})), (QStringList{u"602"_s}));
        QCOMPARE(cnpuriTaburi(burse::eleviFiltrate(elevi, {{}, {}, u"60"_s, {}})), (QStringList{u"602"_s}));
        QCOMPARE(burse::alegeriClasa(elevi), (QStringList{u"5 A"_s}));
        // The blank given name adds no trailing space to the title; with no usable name at all,
        // the next line expects a general word.
        QCOMPARE(burse::titluFisa(QJsonObject{{u"numele"_s, u"Pop"_s}, {u"prenumele1"_s, u" "_s}}), u"Pop"_s);
        QCOMPARE(burse::titluFisa(QJsonObject{{u"nume_complet"_s, u"  "_s}}), u"Bursier"_s);
        // A number that is no month is shown as it is, not hidden; a month sent as a string is
        // still recognised.
        QCOMPARE(burse::lunaFisa(QJsonValue(13)), u"13"_s);
        QCOMPARE(burse::lunaFisa(QJsonValue(u"3"_s)), u"Martie"_s);

        const QList<QJsonObject> stat = randuriTaburi(R"([
          {"nume_prenume":"Ionescu Ana","clasa":"5 A","cnp":"5012345","valoare":"150.5"},
          {"nume_prenume":"Pop Ion","clasa":"","cnp":"6099999","valoare":"n/a"},
          {"nume_prenume":"Dinu Vlad","clasa":"10 A","cnp":"5123000","valoare":20}])");
        // The digits 123 occur inside 5012345 and 5123000, so a part of the cnp is enough here
        // too.
        QCOMPARE(cnpuriTaburi(burse::statFiltrat(stat, {u"123"_s, {}})), (QStringList{u"5012345"_s, u"5123000"_s}));
        QCOMPARE(cnpuriTaburi(burse::statFiltrat(stat, {u"POP"_s, {}})), (QStringList{u"6099999"_s}));
        // The search alone finds Pop Ion, as the line above shows, but his class is empty, so
        // adding "5 A" leaves nothing.
        QCOMPARE(cnpuriTaburi(burse::statFiltrat(stat, {u"pop"_s, u"5 A"_s})), QStringList{});
        QCOMPARE(burse::valoriDistincte(stat, u"clasa"_s), (QStringList{u"10 A"_s, u"5 A"_s}));
        // The value "n/a" counts as 0, so the sum is 150.5 + 20 = 170.5.
        QCOMPARE(burse::totalReal(stat, u"valoare"_s), 170.5);
    }

    // The rows sent carry only the listed keys, null where the row had none, in the shown order.
    void exportRows()
    {
        const QList<QJsonObject> randuri = randuriTaburi(kAcordateTaburi);
        // The rows are passed in reverse of the sample, so a function that sorted them or went
        // back to the source order would fail.
        const QJsonArray burse = burse::randuriExportBurse({randuri.at(1), randuri.at(0)});
        QCOMPARE(burse.size(), 2);
        const QJsonObject primul = burse.at(0).toObject();
        const QStringList chei = primul.keys();
        // Compared as a set, so the check fails on a key too many or too few but does not depend
        // on their order.
        QCOMPARE(QSet<QString>(chei.begin(), chei.end()),
                 (QSet<QString>{u"nume"_s, u"cnp"_s, u"clasa_eticheta"_s, u"tip_bursa"_s, u"id_luna_anul"_s,
                                u"numar_zile"_s, u"valoare"_s, u"valid_corectie_manuala"_s}));
        // The exported name is composed: this row has no nume key, and its text comes from
        // nume_prenume.
        QCOMPARE(primul.value(u"nume"_s), QJsonValue(u"Marin Ioana"_s));
        // The amount is sent as it was received; the reading as 0 used for totals must not leak
        // into the export.
        QCOMPARE(primul.value(u"valoare"_s), QJsonValue(u"abc"_s));
        // QJsonValue() is null, while looking up an absent key gives undefined, and the two are
        // not equal; so this proves that the key is there.
        QCOMPARE(primul.value(u"numar_zile"_s), QJsonValue());
        QCOMPARE(burse.at(1).toObject().value(u"id_luna_anul"_s), QJsonValue(3));

        const QJsonArray stat = burse::randuriExportStat(randuriTaburi(R"([{"cnp":"1","valoare":"x","extra":1}])"));
        // Comparing the whole object shows both rules at once: "extra" is gone, and the three keys
        // that the row lacked are null.
        QCOMPARE(stat.at(0).toObject(), (QJsonObject{{u"nume_prenume"_s, QJsonValue()}, {u"clasa"_s, QJsonValue()},
                                                     {u"cnp"_s, u"1"_s}, {u"descriere"_s, QJsonValue()},
                                                     {u"valoare"_s, u"x"_s}}));
        QCOMPARE(burse::randuriExportAbsente(randuriTaburi(kAbsenteTaburi)).at(3).toObject().value(u"nume"_s), QJsonValue());
    }

    // The names are already computed while the table is filled, so the test slot merely compares
    // two strings.
    void fileNames_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("granted, a month") << burse::numeExportBurse(2025, 3, u"xlsx"_s) << u"Burse_acordate_2025_luna3.xlsx"_s;
        // Month 0 stands for the whole year, and the part with the month is left out of the name.
        QTest::newRow("granted, all months") << burse::numeExportBurse(2025, 0, u"pdf"_s) << u"Burse_acordate_2025.pdf"_s;
        QTest::newRow("absences") << burse::numeExportAbsente(2025, QDate(2025, 11, 1), QDate(2025, 12, 3), u"pdf"_s)
                                  << u"Burse_absente_2025_2025-11-01_2025-12-03.pdf"_s;
        QTest::newRow("payroll") << burse::numeExportLuna(u"Stat_plata_"_s, 2025, 3, u"pdf"_s) << u"Stat_plata_2025_luna3.pdf"_s;
        QTest::newRow("orders") << burse::numeExportLuna(u"Burse_OPME_"_s, 2025, 3, u"xlsx"_s)
                                << u"Burse_OPME_2025_luna3.xlsx"_s;
        QTest::newRow("check") << burse::numeExportVerificare(2025, u"xlsx"_s) << u"Burse_verificare_2025.xlsx"_s;
        // With an empty or missing name the file is named from year and month, the month padded to
        // two digits: 3 gives 03.
        QTest::newRow("xml, no server name") << burse::numeXmlPropus(QJsonValue(u""_s), 2025, 3) << u"burse_2025_03.xml"_s;
        QTest::newRow("xml, missing name") << burse::numeXmlPropus(QJsonValue(), 2025, 11) << u"burse_2025_11.xml"_s;
        // Only the last part of the path is kept, so a name from the server cannot choose the
        // folder.
        QTest::newRow("xml, server name with folders") << burse::numeXmlPropus(QJsonValue(u"../../x/OPME_1.xml"_s), 2025, 3)
                                                       << u"OPME_1.xml"_s;
        // The ending is compared without regard to case, so no second one is added and the typed
        // case stays.
        QTest::newRow(".XML kept") << burse::cuExtensie(u"/tmp/plata.XML"_s, u"xml"_s) << u"/tmp/plata.XML"_s;
        // A different ending is not replaced but followed by the right one, which keeps the name
        // as typed.
        QTest::newRow(".txt gets .xml") << burse::cuExtensie(u"/tmp/plata.txt"_s, u"xml"_s) << u"/tmp/plata.txt.xml"_s;
        QTest::newRow("raport.XLSX kept") << burse::cuExtensie(u"raport.XLSX"_s, u"xlsx"_s) << u"raport.XLSX"_s;
        QTest::newRow("raport.pdf with Excel") << burse::cuExtensie(u"raport.pdf"_s, u"xlsx"_s) << u"raport.pdf.xlsx"_s;
    }
    void fileNames()
    {
        QFETCH(QString, nume);
        QFETCH(QString, asteptat);
        QCOMPARE(nume, asteptat);
    }

    // The bytes are judged by how they begin and against the kind asked for. When they do not fit,
    // a message in a JSON body is shown if there is one, and otherwise the fixed text.
    void documentBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The kind travels as an int, so the enum needs no registration as a column type; the test
        // casts it back.
        QTest::addColumn<int>("fel");
        QTest::addColumn<bool>("gol");
        QTest::addColumn<QString>("eroare");
        const int pdf = int(burse::FelDocument::Pdf);
        const int xlsx = int(burse::FelDocument::Xlsx);
        const int xml = int(burse::FelDocument::Xml);
        const QString fix = QString::fromUtf16(burse::kTextNuEDocument);
        QTest::newRow("pdf") << QByteArray("%PDF-1.4 ...") << pdf << false << QString();
        QTest::newRow("workbook") << QByteArray("PK\x03\x04") << xlsx << false << QString();
        // No bytes at all is a state of its own: gol is set and there is no error text, so a
        // caller must look at both.
        QTest::newRow("empty") << QByteArray() << pdf << true << QString();
        // A valid document of the other kind is refused as well, since it would be saved under the
        // wrong extension.
        QTest::newRow("a workbook asked as pdf") << QByteArray("PK\x03\x04") << pdf << false << fix;
        QTest::newRow("a pdf asked as workbook") << QByteArray("%PDF-1.4") << xlsx << false << fix;
        // The server may answer with success and still send a refusal as JSON; its message must
        // reach the user and not be saved as a workbook.
        QTest::newRow("refusal with 200") << QByteArray(R"({"success":false,"message":"Luna nu are burse."})") << xlsx
                                          << false << u"Luna nu are burse."_s;
        QTest::newRow("json without message") << QByteArray(R"({"success":false})") << pdf << false << fix;
        QTest::newRow("html page") << QByteArray("<html>error</html>") << pdf << false << fix;
        // The byte order mark and the blanks before the declaration are skipped, so they do not
        // make a good XML file look wrong.
        QTest::newRow("xml after mark and blanks") << QByteArray("\xEF\xBB\xBF \r\n<?xml version=\"1.0\"?><a/>") << xml
                                                   << false << QString();
        QTest::newRow("xml refusal") << QByteArray(R"({"message":"Nu există fișier"})") << xml << false
                                     << u"Nu există fișier"_s;
        // Plain text is not passed on to the user, although it is readable; just a JSON message
        // is.
        QTest::newRow("xml plain text") << QByteArray("Eroare internă") << xml << false << fix;
    }
    void documentBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fel);
        QFETCH(bool, gol);
        QFETCH(QString, eroare);
        const burse::VerificareDocument v = burse::verificaDocument(bytes, burse::FelDocument(fel));
        QCOMPARE(v.gol, gol);
        QCOMPARE(v.eroare.value_or(QString()), eroare);
        // A document is good when it is neither empty nor refused, so bun() has to be false for
        // the empty row even though that row has no error.
        QCOMPARE(v.bun(), !gol && eroare.isEmpty());
    }

    // Thresholds that are no whole number of 0 or more keep the stored one; amounts take a comma.
    void typedThresholdsAndAmounts()
    {
        // No value tells the caller to keep the stored threshold; empty, text and negative input
        // are treated alike, unlike with amounts.
        QCOMPARE(BursaPrefs::citestePrag(u""_s), std::optional<int>());
        QCOMPARE(BursaPrefs::citestePrag(u"abc"_s), std::optional<int>());
        QCOMPARE(BursaPrefs::citestePrag(u"-1"_s), std::optional<int>());
        // Blanks around the number are accepted, so " 3 " gives 3.
        QCOMPARE(BursaPrefs::citestePrag(u" 3 "_s), std::optional<int>(3));
        QCOMPARE(burse::valoareTastata(u"150,5"_s).valoare, std::optional<double>(150.5));
        QVERIFY(!burse::valoareTastata(u"-1"_s).valoare);
        // For amounts an empty field is reported apart from a wrong one: -1 above gives no value,
        // and here gol is set.
        QVERIFY(burse::valoareTastata(u""_s).gol);
        QCOMPARE(burse::valoareTastata(u"0"_s).valoare, std::optional<double>(0));
    }
};

// Supplies main() for this second test program; the .moc include below brings in the code that
// Q_OBJECT needs for a class defined in a .cpp file.
QTEST_MAIN(TstBurseTaburi)
#include "tst_burse_taburi.moc"
