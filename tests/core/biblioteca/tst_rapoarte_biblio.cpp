/*
 * Checks what the library reports send, say and write, with no server involved. Two helpers feed
 * the query tests: one fills the filters of a choice, the other flattens the built query to
 * key=value strings, so one list comparison covers content, order and trimming at once. The
 * workbook tests go full circle, from column and row objects through the Excel service to bytes
 * and back through the reader. The remaining tests call plain functions for summary lines, file
 * names, labels and the settings body, and share no state.
 */
#include "core/biblioteca/rapoarte_biblio.h"
#include "platform/docs/xlsx_reader.h"
#include "services/biblio_raport_service.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace biblioteca;

namespace {

// Every filter filled, so a row shows which of them the kind sends.
AlegereRaport alegereCompletaRb(const QString &tip)
{
    // The blanks around czu, dela, panaLa and dataLa matter: the expected lists hold the bare
    // values, so a lost trim fails the comparison. Sort stays unset, which is why no list in
    // params_data has a sort pair.
    AlegereRaport a;
    a.tip = tip;
    a.gestiune = 2;
    a.locatie = 1;
    a.tipMaterial = u"carte"_s;
    a.stare = u"intarziat"_s;
    a.tipClient = u"elev"_s;
    a.czu = u" 821 "_s;
    a.dela = u"100 "_s;
    a.panaLa = u" 120"_s;
    a.dataDe = u"2026-01-01"_s;
    a.dataLa = u" 2026-01-31 "_s;
    return a;
}

QStringList perechiRb(const net::Query &q)
{
    // The items keep the order in which the query holds them, so two queries with the same pairs
    // in another order compare as different.
    QStringList out;
    for (const net::QueryItem &i : q.items())
        out.append(i.key + u'=' + i.value);
    return out;
}

} // namespace

class TstRapoarteBiblio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The query of each kind: only what it shows, in the fixed order, texts trimmed.
    void params_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QStringList>("asteptat");
        // Shared by the three kinds that describe single copies. The loan state, client type and
        // dates are filled in the choice too, so their absence here proves that these kinds drop
        // them.
        const QStringList ex{u"gestiune=2"_s, u"locatie=1"_s, u"czu=821"_s, u"tip_material=carte"_s, u"dela=100"_s,
                             u"pana_la=120"_s};
        QTest::newRow("fise") << kFise << (QStringList{u"tip=fise_catalog"_s} + ex);
        QTest::newRow("registru") << u"registru_inventar"_s << (QStringList{u"tip=registru_inventar"_s} + ex);
        QTest::newRow("necirculate") << u"necirculate"_s << (QStringList{u"tip=necirculate"_s} + ex);
        // The catalogue kinds keep just the czu and the material: gestiune, locatie and the
        // dela/pana_la range are set in the choice but must not be sent.
        QTest::newRow("autor") << u"catalog_autor"_s
                               << QStringList{u"tip=catalog_autor"_s, u"czu=821"_s, u"tip_material=carte"_s};
        QTest::newRow("domenii") << u"catalog_domenii"_s
                                 << QStringList{u"tip=catalog_domenii"_s, u"czu=821"_s, u"tip_material=carte"_s};
        QTest::newRow("imprumuturi") << u"imprumuturi"_s
                                     << QStringList{u"tip=imprumuturi"_s, u"stare=intarziat"_s,
                                                    u"data_de=2026-01-01"_s, u"data_la=2026-01-31"_s};
        QTest::newRow("top") << u"top_imprumutate"_s
                             << QStringList{u"tip=top_imprumutate"_s, u"data_de=2026-01-01"_s, u"data_la=2026-01-31"_s};
        QTest::newRow("cititori") << u"cititori"_s << QStringList{u"tip=cititori"_s, u"tip_client=elev"_s};
        // All ten filled filters are dropped for this kind, which leaves the tip pair alone.
        QTest::newRow("fond doar tip") << u"fond_gestiune"_s << QStringList{u"tip=fond_gestiune"_s};
    }
    void params()
    {
        QFETCH(QString, tip);
        QFETCH(QStringList, asteptat);
        QCOMPARE(perechiRb(_params(alegereCompletaRb(tip))), asteptat);
    }

    void paramsSortSiGoluri()
    {
        // Gestiune and locatie are left at their defaults, and the expected lists show that an
        // untouched choice sends neither of them. The czu of three blanks is empty once trimmed,
        // so its pair is left out instead of being sent with no value.
        AlegereRaport a;
        a.tip = u"registru_inventar"_s;
        a.sort = u"cota"_s;
        a.czu = u"   "_s;
        a.dela = u"12a"_s; // sent as typed: the server judges it
        a.tipMaterial = QString();
        QCOMPARE(perechiRb(_params(a)), (QStringList{u"tip=registru_inventar"_s, u"sort=cota"_s, u"dela=12a"_s}));
        // Clearing the sort removes its pair and leaves the others as they were. When present, it
        // stands between tip and the filters.
        a.sort = QString();
        QCOMPARE(perechiRb(_params(a)), (QStringList{u"tip=registru_inventar"_s, u"dela=12a"_s}));
    }

    void grupuriSiSortari()
    {
        int cuFiltre = 0;
        // Of nine kinds eight have filters, so exactly one has none, and the check after the
        // counts names it. A new kind changes these numbers.
        for (const FelRaport &f : feluriRaport())
            cuFiltre += _areFiltre(f.cheie) ? 1 : 0;
        QCOMPARE(feluriRaport().size(), 9);
        QCOMPARE(feluriRaport().first().cheie, kFise);
        QCOMPARE(cuFiltre, 8);
        QVERIFY(!_areFiltre(u"fond_gestiune"_s));
        QVERIFY(sortariRaport(u"fond_gestiune"_s).isEmpty());
        QVERIFY(sortariRaport(u"top_imprumutate"_s).isEmpty());
        QCOMPARE(sortariRaport(u"catalog_domenii"_s).first().valoare, u"cota"_s);
        QCOMPARE(sortariRaport(u"registru_inventar"_s).size(), 5);
    }

    void raportSiTexte()
    {
        // An empty reply must give an empty report rather than fail.
        const Raport gol = raportDin(QJsonObject{});
        QVERIFY(gol.coloane.isEmpty() && gol.randuri.isEmpty() && gol.titlu.isEmpty());
        Raport r;
        r.titlu = u"Cititori"_s;
        // The rows are empty objects because the line depends on their number alone. 100 rows is
        // the last count without the preview note, and the row appended afterwards makes 101, the
        // first count with it.
        for (int i = 0; i < 100; ++i)
            r.randuri.append(QJsonObject{});
        QCOMPARE(linieRaport(r), u"Cititori — 100 înregistrări"_s);
        r.randuri.append(QJsonObject{});
        QCOMPARE(linieRaport(r), u"Cititori — 101 înregistrări (preview: primele 100)"_s);
        QCOMPARE(textFise(0), u"0 fișe de catalog pregătite (A5, câte 2 pe o coală A4). Apasă „Tipărește fișele "
                              u"(PDF)\" pentru previzualizare și tipărire."_s);
        QCOMPARE(numePdfRaport(u"cititori"_s, 1700000000123), u"cititori_1700000000123.pdf"_s);
        QCOMPARE(numeXlsxRaport(u"cititori"_s, QDate(2026, 1, 9)), u"cititori_2026-01-09.xlsx"_s);
        // An existing extension is recognised in either letter case and kept as typed. With .xls
        // the new extension is appended, not swapped, which gives r.xls.xlsx.
        QCOMPARE(cuExtensieXlsx(u"/t/r.XLSX"_s), u"/t/r.XLSX"_s);
        QCOMPARE(cuExtensieXlsx(u"/t/r"_s), u"/t/r.xlsx"_s);
        QCOMPARE(cuExtensieXlsx(u"/t/r.xls"_s), u"/t/r.xls.xlsx"_s);
    }

    void numeFoaie_data()
    {
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("nume");
        // The slash turns into a blank and the blanks beside it stay, hence three in a row in the
        // expected name.
        QTest::newRow("slash") << u"Împrumuturi / Restanțieri"_s << u"Împrumuturi   Restanțieri"_s;
        // Once the forbidden characters are blanks and the ends are trimmed nothing is left, so
        // the fallback name is used, as for an empty title.
        QTest::newRow("doar interzise") << u" /\\*?:[] "_s << u"Raport"_s;
        QTest::newRow("gol") << QString() << u"Raport"_s;
        // Excel allows at most 31 characters in a sheet name; the 40 here are cut inside the third
        // long word.
        QTest::newRow("40 de caractere") << u"Registru inventar al bibliotecii școlare"_s
                                         << u"Registru inventar al bibliotecii școlare"_s.left(31);
    }
    void numeFoaie()
    {
        QFETCH(QString, titlu);
        QFETCH(QString, nume);
        QCOMPARE(BiblioRaportExcelService::numeFoaie(titlu), nume);
        // In a column object "k" is the key looked up in each row and "e" is the heading written
        // in row 0.
        const QList<QJsonObject> coloane{QJsonObject{{u"k"_s, u"a"_s}, {u"e"_s, u"A"_s}}};
        const auto carte = platform::XlsxReader::fromBytes(BiblioRaportExcelService::genereaza(coloane, {}, titlu));
        QCOMPARE(carte.sheetNames(), QStringList{nume});
        // Columns and no rows: the heading row alone.
        const platform::XlsxSheetData foaie = carte.readSheet(nume);
        QCOMPARE(foaie.rows.size(), 1);
        QCOMPARE(foaie.cell(0, 0).text, u"A"_s);
    }

    // The typed cells as a workbook holds them, read back.
    void celule_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("citit");
        using T = platform::XlsxCellType;
        // The column key decides the type, not just the text: the same 000123 stays text under
        // inventar, where the zeros count, and becomes the integer 123 under nr in the next row.
        QTest::newRow("inventar ramane text") << u"inventar"_s << QJsonValue(u"000123"_s) << int(T::Text) << u"000123"_s;
        QTest::newRow("in rest intreg") << u"nr"_s << QJsonValue(u"000123"_s) << int(T::Integer) << u"123"_s;
        QTest::newRow("virgula zecimala") << u"pret"_s << QJsonValue(u"12,50"_s) << int(T::Real) << u"12.5"_s;
        QTest::newRow("doua puncte") << u"pret"_s << QJsonValue(u"12.5.3"_s) << int(T::Text) << u"12.5.3"_s;
        QTest::newRow("semn si blancuri") << u"nr"_s << QJsonValue(u" -3 "_s) << int(T::Integer) << u"-3"_s;
        // 15 digits is the longest number stored as one. Excel keeps 15 significant digits, so the
        // 16-digit text of the next row would lose its last digit and stays text.
        QTest::newRow("15 cifre") << u"nr"_s << QJsonValue(u"123456789012345"_s) << int(T::Integer)
                                  << u"123456789012345"_s;
        QTest::newRow("16 cifre raman text") << u"nr"_s << QJsonValue(u"1234567890123456"_s) << int(T::Text)
                                             << u"1234567890123456"_s;
        // Here the reply holds a number, yet the cell must be text, written in full with no
        // exponent or decimal part.
        QTest::newRow("cnp numar") << u"cnp"_s << QJsonValue(5000229040052.0) << int(T::Text) << u"5000229040052"_s;
        QTest::newRow("numar real") << u"valoare"_s << QJsonValue(25.5) << int(T::Real) << u"25.5"_s;
        QTest::newRow("cota cu cifre") << u"cota"_s << QJsonValue(u"51"_s) << int(T::Text) << u"51"_s;
        QTest::newRow("text") << u"titlu"_s << QJsonValue(u"Luceafărul"_s) << int(T::Text) << u"Luceafărul"_s;
    }
    void celule()
    {
        QFETCH(QString, cheie);
        QFETCH(QJsonValue, valoare);
        QFETCH(int, tip);
        QFETCH(QString, citit);
        const QList<QJsonObject> coloane{QJsonObject{{u"k"_s, cheie}, {u"e"_s, u"Col"_s}}};
        const QList<QJsonObject> randuri{QJsonObject{{cheie, valoare}}};
        const auto carte =
            platform::XlsxReader::fromBytes(BiblioRaportExcelService::genereaza(coloane, randuri, u"R"_s));
        // Row 0 holds the heading, so the only data row is row 1.
        const platform::XlsxCell c = carte.readSheet(u"R"_s).cell(1, 0);
        QCOMPARE(int(c.type), tip);
        QCOMPARE(c.toString(), citit);
    }

    void etichete()
    {
        // The three widths agree with a row 194 wide and gaps of 2.5 between labels: (194 - 2 x
        // 2.5) / 3 = 63, (194 - 3 x 2.5) / 4 = 46.625 and (194 - 4 x 2.5) / 5 = 36.8.
        QCOMPARE(latimeEticheta(3), 63.0);
        QCOMPARE(latimeEticheta(4), 46.625);
        QCOMPARE(latimeEticheta(5), 36.8);
        // The barcode wins over the inventory number, but a barcode of blanks counts as missing. A
        // numeric inventory becomes text, and one given as text keeps its leading zeros. With
        // neither, the code is empty.
        QCOMPARE(codEticheta(QJsonObject{{u"cod_bare"_s, u" B12 "_s}, {u"inventar"_s, 7}}), u"B12"_s);
        QCOMPARE(codEticheta(QJsonObject{{u"cod_bare"_s, u"  "_s}, {u"inventar"_s, 7}}), u"7"_s);
        QCOMPARE(codEticheta(QJsonObject{{u"inventar"_s, u" 0042 "_s}}), u"0042"_s);
        QCOMPARE(codEticheta(QJsonObject{{u"cod_bare"_s, QJsonValue()}}), QString());
        const QString t22 = u"Amintiri din copilărie"_s;
        // Guards the sample itself: the limit is 22 characters, so one more must be cut to 21 plus
        // the ellipsis, again 22.
        QCOMPARE(t22.size(), 22);
        QCOMPARE(titluEticheta(t22), t22);
        QCOMPARE(titluEticheta(t22 + u'!'), t22.left(21) + QChar(0x2026));
    }

    void numereSetari_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("numar");
        // Text that is not a whole number reads as 0, so 7.5 is not cut to 7. A negative number
        // passes through unchanged; no range is applied here.
        QTest::newRow("blancuri") << u" 21 "_s << 21;
        QTest::newRow("zecimal") << u"7.5"_s << 0;
        QTest::newRow("litere") << u"zece"_s << 0;
        QTest::newRow("gol") << QString() << 0;
        QTest::newRow("negativ") << u"-3"_s << -3;
    }
    void numereSetari()
    {
        QFETCH(QString, text);
        QFETCH(int, numar);
        QCOMPARE(numarSetare(text), numar);
    }

    void corpSetariToateCheile()
    {
        // The body is built by asking this function for the text of each setting. Two keys answer
        // with padded text and the rest with nothing, so both the conversion and the handling of
        // empty fields are visible.
        const QJsonObject corp = corpSetari([](const QString &cheie) {
            return cheie == u"zile_imprumut_elev" ? u" 21 "_s : cheie == u"nume_bibliotecar" ? u" Rusu "_s : QString();
        });
        // All ten keys are present even when their field is empty: a number is then sent as 0 and
        // a text as an empty string.
        QCOMPARE(corp.size(), 10);
        QCOMPARE(corp.value(u"zile_imprumut_elev"_s), QJsonValue(21));
        QCOMPARE(corp.value(u"max_imprumuturi_cadru"_s), QJsonValue(0));
        QCOMPARE(corp.value(u"nume_bibliotecar"_s), QJsonValue(u"Rusu"_s));
        QCOMPARE(corp.value(u"sablon_email_intarziere"_s), QJsonValue(QString()));
    }
};

QTEST_MAIN(TstRapoarteBiblio)
#include "tst_rapoarte_biblio.moc"
