/*
 * Checks what is built from a letter's or minutes' record without a server: replaced placeholders,
 * detail rows, dates and file names, signer entries, the record after a save, and the PDFs. Many
 * tests start from one standard record in JSON and lay a small JSON patch over it, so a row shows
 * only what differs and "{}" means the record as it stands. The PDFs are judged by their layout,
 * through page text and the rectangles of tagged items, not by their bytes. Tests share only
 * constants and helpers, so their order doesn't matter.
 */
#include "core/adrese_pv/adrese_pv_text.h"
#include "core/contracte/pregatire_text.h"
#include "support/json_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

namespace {

// The standard letter. Its signature flag is the number 1, not true, and must be read as on;
// signerEntries relies on that.
const char *const kAdresaText = R"({"id":7,"client_id":2,"numar_adresa":"12/2025","subiect":"Ofertă",)"
                                R"("data_adresa":"2025-03-07","destinatar":"Către Alfa","status":"trimisa","aplica_semnatura":1})";
// The standard minutes: a full reference period, a value with one decimal and a contract, so that
// each row can take one of them away. The signature flag is 0 here.
const char *const kPvText =
    R"({"id":3,"client_id":2,"numar_pv":"PV-3","titlu":"Recepție","data_pv":"2025-03-07","perioada_referinta_luna":3,)"
    R"("perioada_referinta_an":2025,"valoare_totala":1234.5,"moneda":"EUR","contract_numar":"1/2026",)"
    R"("contract_titlu":"Mentenanță","status":"draft","aplica_semnatura":0})";
// Of the address only the town is given, which is why {{client_adresa}} gives just "Iași".
const char *const kClientText = R"({"id":2,"denumire":"Alfa SRL","cif":"RO1","nume_contact":"Ion Pop","localitate":"Iași"})";

// Lays the keys of a patch over a base record. A null in the patch is stored as a JSON null, and
// that is how rows unset a field: {"destinatar":null} leaves a letter without a recipient. Text
// that doesn't parse yields an empty object and acts like "{}".
QJsonObject pesteText(const char *baza, const QString &peste)
{
    QJsonObject o = obj(baza);
    const QJsonObject p = QJsonDocument::fromJson(peste.toUtf8()).object();
    for (auto it = p.begin(); it != p.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// An empty string means there is no client at all. That is a different case from {"id":2}, a
// client whose name is missing, and the placeholders treat the two differently.
std::optional<Client> clientText(const QString &json)
{
    if (json.isEmpty())
        return std::nullopt;
    return Client::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
}

// A picture of a given size for the signature and stamp tests, encoded in memory so that no image
// file is needed.
QByteArray pngText(QSize marime)
{
    QImage img(marime, QImage::Format_ARGB32);
    // A new QImage starts with undefined pixels, so it is filled before it is saved.
    img.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// The number of chapters is the means of steering the page count: 2 fit on one page, 32 take the
// minutes to three.
QList<QJsonObject> moduleText(int numar)
{
    QList<QJsonObject> out;
    for (int i = 0; i < numar; ++i)
        out.append(QJsonObject{{u"titlu"_s, u"Capitol %1"_s.arg(i + 1)},
                               {u"continut"_s, u"Un rând de text al procesului verbal, destul de lung. "_s.repeated(3)}});
    return out;
}

// Keeps a PDF for looking at by eye, but only when VERIDAN_SCREENSHOTS names a folder. A missing
// variable, or a folder or file that can't be made, is passed over in silence, so no test result
// hangs on it.
void scrieLangaCapturi(const QString &nume, const QByteArray &bytes)
{
    const QString dir = qEnvironmentVariable("VERIDAN_SCREENSHOTS");
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    QFile f(QDir(dir).filePath(nume));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace

// A letter's and a minutes' own text: the detail rows, both placeholder tables, dates, file
// names, the signer entries, the records after a save and both PDFs.
class TstAdresePvText final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void letterPlaceholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("adresa");   // over the standard letter
        QTest::addColumn<QString>("client");   // empty: none
        QTest::addColumn<QString>("asteptat");
        const QString client = QString::fromUtf8(kClientText);
        // The contact and address come from "nume_contact" and "localitate"; the record has no
        // other address part to add.
        QTest::newRow("client fields")
            << u"{{client_denumire}}|{{client_cif}}|{{client_contact}}|{{client_adresa}}"_s << u"{}"_s << client
            << u"Alfa SRL|RO1|Ion Pop|Iași"_s;
        QTest::newRow("no client: the recipient stands in")
            << u"{{client_denumire}}|{{client_cif}}|{{client_contact}}|{{client_adresa}}"_s << u"{}"_s << QString()
            << u"Către Alfa|_________|____________________|____________________"_s;
        // With neither a client nor a recipient there is nothing left to stand in, so both names
        // end as blank lines.
        QTest::newRow("no client, no recipient") << u"{{client_denumire}}|{{destinatar}}"_s
                                                 << uR"({"destinatar":null})"_s << QString()
                                                 << u"____________________|____________________"_s;
        // The choice rests on whether there is a client, not on whether its name has text: with a
        // client present the name gives an empty string, neither the recipient nor a blank line.
        QTest::newRow("a client without a name: empty, not the recipient")
            << u"[{{client_denumire}}]|{{destinatar}}"_s << u"{}"_s << uR"({"id":2})"_s << u"[]|Către Alfa"_s;
        QTest::newRow("no recipient: the client's name") << u"{{destinatar}}"_s << uR"({"destinatar":null})"_s
                                                         << client << u"Alfa SRL"_s;
        QTest::newRow("number, subject, date") << u"{{numar_adresa}} {{subiect}} {{data_adresa}}"_s << u"{}"_s
                                               << client << u"12/2025 Ofertă 07.03.2025"_s;
        QTest::newRow("a date not a date is kept") << u"{{data_adresa}}"_s << uR"({"data_adresa":"martie"})"_s
                                                   << client << u"martie"_s;
        // A name in exact double braces that the table doesn't know is shown in square brackets;
        // with blanks inside the braces it is not taken for a placeholder and stays untouched.
        // numar_pv belongs to the minutes' table, so a letter doesn't know it.
        QTest::newRow("unknown names in brackets, blanks inside left alone")
            << u"{{necunoscut}} {{ necunoscut }} {{numar_pv}}"_s << u"{}"_s << client
            << u"[necunoscut] {{ necunoscut }} [numar_pv]"_s;
    }

    void letterPlaceholders()
    {
        QFETCH(QString, text);
        QFETCH(QString, adresa);
        QFETCH(QString, client);
        QFETCH(QString, asteptat);
        // Goes through fromJson instead of setting fields, so a null or missing key reaches the
        // replacement the way a server answer would.
        const Adresa a = Adresa::fromJson(pesteText(kAdresaText, adresa));
        QCOMPARE(contracte::inlocuiestePlaceholdereAdresa(text, a, clientText(client)), asteptat);
    }

    void minutesPlaceholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pv");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("asteptat");
        const QString client = QString::fromUtf8(kClientText);
        // The three names are tested in one text because they stand or fall together.
        const QString perioada = u"{{perioada_referinta}}|{{luna_referinta}}|{{an_referinta}}"_s;
        // Month 3 is written as its name, "Martie".
        QTest::newRow("reference period") << perioada << u"{}"_s << client << u"Martie 2025|Martie|2025"_s;
        // The year, or in the next row the month, is there but is not used alone: one missing half
        // blanks all three, even the placeholder whose own value is known.
        QTest::newRow("a month without a year") << perioada << uR"({"perioada_referinta_an":null})"_s << client
                                                << u"____________________|________|____"_s;
        QTest::newRow("a year without a month") << perioada << uR"({"perioada_referinta_luna":null})"_s << client
                                                << u"____________________|________|____"_s;
        // The document text has two decimals, 1234.5 as "1234.50". The detail rows format values
        // differently and show 1500 as "1500.0".
        QTest::newRow("value with two decimals") << u"{{valoare_totala}} {{moneda}}"_s << u"{}"_s << client
                                                 << u"1234.50 EUR"_s;
        QTest::newRow("no value") << u"{{valoare_totala}}"_s << uR"({"valoare_totala":null})"_s << client
                                  << u"________"_s;
        // Unlike a letter, the minutes have no recipient field, so a missing client leaves the
        // name itself as a blank line.
        QTest::newRow("no client: no recipient to stand in")
            << u"{{client_denumire}}|{{client_cif}}"_s << u"{}"_s << QString() << u"____________________|_________"_s;
        QTest::newRow("number, title, date, contract")
            << u"{{numar_pv}} {{titlu_pv}} {{data_pv}} {{contract_numar}} {{contract_titlu}}"_s << u"{}"_s << client
            << u"PV-3 Recepție 07.03.2025 1/2026 Mentenanță"_s;
        QTest::newRow("no contract") << u"{{contract_numar}}|{{contract_titlu}}"_s
                                     << uR"({"contract_numar":null,"contract_titlu":null})"_s << client
                                     << u"____|____________________"_s;
        // Each document has its own table: "destinatar" works in a letter but is bracketed here as
        // unknown. Blanks inside the braces are left alone, as in a letter.
        QTest::newRow("a letter's names are unknown here") << u"{{destinatar}} {{ x }}"_s << u"{}"_s << client
                                                           << u"[destinatar] {{ x }}"_s;
    }

    void minutesPlaceholders()
    {
        QFETCH(QString, text);
        QFETCH(QString, pv);
        QFETCH(QString, client);
        QFETCH(QString, asteptat);
        const ProcesVerbal p = ProcesVerbal::fromJson(pesteText(kPvText, pv));
        QCOMPARE(contracte::inlocuiestePlaceholderePv(text, p, clientText(client)), asteptat);
    }

    void letterRows_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<QString>("randuri");   // label=value, joined by "|"
        // When the recipient only repeats the client's name it is shown once. The date stays in
        // its stored form, not the dotted one used in the document.
        QTest::newRow("recipient equal to the client's name")
            << uR"({"destinatar":"Alfa SRL","client_denumire":"Alfa SRL","categorie_tip":"Servicii"})"_s
            << u"Număr adresă=12/2025|Data=2025-03-07|Subiect=Ofertă|Destinatar=Alfa SRL|Categorie=Servicii|Status=Trimisă"_s;
        // The client's name takes the "Destinatar" row and the recipient, being different, moves
        // to a row of its own. A category object is joined to its type with a dash, and remarks
        // get a row because they have text.
        QTest::newRow("a different recipient, an object, remarks")
            << uR"({"client_denumire":"Alfa SRL","categorie_tip":"Servicii","categorie_obiect":"IT","observatii":"x"})"_s
            << u"Număr adresă=12/2025|Data=2025-03-07|Subiect=Ofertă|Destinatar=Alfa SRL|Detalii destinatar=Către Alfa|"
               u"Categorie=Servicii — IT|Status=Trimisă|Observații=x"_s;
        QTest::newRow("no client: the recipient; empty remarks left out")
            << uR"({"observatii":"","status":"draft"})"_s
            << u"Număr adresă=12/2025|Data=2025-03-07|Subiect=Ofertă|Destinatar=Către Alfa|Categorie=-|Status=Ciornă"_s;
        // A status without a label is shown as stored. Without a client and a recipient the row
        // stays and holds "-".
        QTest::newRow("neither") << uR"({"destinatar":null,"status":"altceva"})"_s
                                 << u"Număr adresă=12/2025|Data=2025-03-07|Subiect=Ofertă|Destinatar=-|Categorie=-|Status=altceva"_s;
    }

    void letterRows()
    {
        QFETCH(QString, adresa);
        QFETCH(QString, randuri);
        QStringList out;
        // Each row is a label and a value; joining them into one line lets a single comparison
        // check the texts, the order and which rows are left out.
        for (const auto &[e, v] : contracte::randuriDetaliiAdresa(Adresa::fromJson(pesteText(kAdresaText, adresa))))
            out.append(e + u'=' + v);
        QCOMPARE(out.join(u'|'), randuri);
    }

    void minutesRows_data()
    {
        QTest::addColumn<QString>("pv");
        QTest::addColumn<QString>("randuri");
        // 1500 is shown as "1500.0" with the currency after it. The client comes from the joined
        // name in the record, as no client object is passed here.
        QTest::newRow("everything") << uR"({"client_denumire":"Alfa SRL","valoare_totala":1500})"_s
                                    << u"Număr PV=PV-3|Data PV=2025-03-07|Client=Alfa SRL|Contract referință=1/2026 — Mentenanță|"
                                       u"Categorie=-|Perioada referință=Martie 2025|Status=Ciornă|Valoare=1500.0 EUR"_s;
        // A missing contract drops its row altogether, while a missing client, category, period or
        // value keeps the row with "-". Without a value the currency is left out too.
        QTest::newRow("a month without a year, no contract, no value")
            << uR"({"perioada_referinta_an":null,"contract_numar":null,"valoare_totala":null,"status":"finalizat"})"_s
            << u"Număr PV=PV-3|Data PV=2025-03-07|Client=-|Categorie=-|Perioada referință=-|Status=Finalizat|Valoare=-"_s;
        // Month 13 has no name, so the period counts as missing. A contract without a title keeps
        // the dash after its number, and 1500.25 keeps both decimals.
        QTest::newRow("a month out of range, a contract without title")
            << uR"({"perioada_referinta_luna":13,"contract_titlu":null,"valoare_totala":1500.25,"status":"trimis"})"_s
            << u"Număr PV=PV-3|Data PV=2025-03-07|Client=-|Contract referință=1/2026 — |Categorie=-|"
               u"Perioada referință=-|Status=Trimis|Valoare=1500.25 EUR"_s;
    }

    void minutesRows()
    {
        QFETCH(QString, pv);
        QFETCH(QString, randuri);
        QStringList out;
        for (const auto &[e, v] : contracte::randuriDetaliiPv(ProcesVerbal::fromJson(pesteText(kPvText, pv))))
            out.append(e + u'=' + v);
        QCOMPARE(out.join(u'|'), randuri);
    }

    // One stored date, two written forms: dots for a letter, hyphens for the minutes. The
    // {{data_pv}} placeholder uses dots all the same, so the two ways of writing the minutes' date
    // are not interchangeable.
    void dateForms_data()
    {
        QTest::addColumn<QString>("stocat");
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<QString>("pv");
        QTest::newRow("a day") << u"2025-03-07"_s << u"07.03.2025"_s << u"07-03-2025"_s;
        // The time after the day is ignored; text that is no date is returned unchanged, and empty
        // stays empty.
        QTest::newRow("a day with a time") << u"2025-03-07 10:15:00"_s << u"07.03.2025"_s << u"07-03-2025"_s;
        QTest::newRow("not a date") << u"7 martie"_s << u"7 martie"_s << u"7 martie"_s;
        QTest::newRow("empty") << QString() << QString() << QString();
    }

    void dateForms()
    {
        QFETCH(QString, stocat);
        Adresa a;
        a.dataAdresa = stocat;
        ProcesVerbal p;
        p.dataPv = stocat;
        // QTEST fetches the expected value from the named column of the current row, so one stored
        // date is checked against both columns.
        QTEST(contracte::formatDataAdresa(a), "adresa");
        QTEST(contracte::formatDataPv(p), "pv");
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("numar");
        QTest::addColumn<QString>("extensie");
        QTest::addColumn<QString>("asteptat");
        // The number may hold a slash, which would split the name into folders, so it becomes an
        // underscore: 12/2025 gives 12_2025.
        QTest::newRow("a slash") << u"Adresa_"_s << u"12/2025"_s << u".pdf"_s << u"Adresa_12_2025.pdf"_s;
        QTest::newRow("Word") << u"Adresa_"_s << u"12/2025"_s << u".docx"_s << u"Adresa_12_2025.docx"_s;
        QTest::newRow("hyphen kept") << u"PV_"_s << u"PV-1"_s << u".pdf"_s << u"PV_PV-1.pdf"_s;
        // Backslashes and the colon are replaced as well. The dots stay, but with no separator
        // left the result is a single file name.
        QTest::newRow("a path is never one") << u"PV_"_s << u"..\\..\\x:y"_s << u".docx"_s << u"PV_.._.._x_y.docx"_s;
        QTest::newRow("dot and blank kept") << u"Adresa_"_s << u"12.2025 b"_s << u".pdf"_s << u"Adresa_12.2025 b.pdf"_s;
    }

    void fileNames()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, numar);
        QFETCH(QString, extensie);
        QTEST(contracte::numeFisierDocument(prefix, numar, extensie), "asteptat");
    }

    // A letter's block travels as "semnatar" and "functie" only; a minutes' as the three lines.
    void signerEntries()
    {
        const Adresa a = Adresa::fromJson(obj(kAdresaText));
        // For a letter whose flag is on, signature and stamp both start switched on; the role is
        // preset and the name is left for the user.
        contracte::Semnatari s = contracte::semnatariInitialeAdresa(a);
        QCOMPARE(s.beneficiarFunctie, u"Director,"_s);
        QVERIFY(s.beneficiar.isEmpty());
        QVERIFY(s.aplicaSemnatura && s.aplicaStampila);
        s.beneficiar = u"Ana Pop"_s;
        s.aplicaStampila = false;
        // The key set decides which lines are written. A letter's entry has no "prestator" key,
        // although Semnatari has a field for it.
        QCOMPARE(contracte::intrareSemnatari(s, contracte::kCheiSemnatariAdresa),
                 obj(R"({"_semnatari":true,"semnatar":"Ana Pop","functie":"Director,","aplica_semnatura":true,)"
                     R"("aplica_stampila":false})"));

        const QList<QJsonObject> salvat{obj(R"({"titlu":"A","continut":"x"})"),
                                        obj(R"({"_semnatari":true,"semnatar":"Ion","aplica_semnatura":true,"prestator":"P"})")};
        // Sorts the saved list in two: entries marked "_semnatari" fill the signers, the rest are
        // chapters. The starting values passed in serve as defaults for missing texts but not for
        // missing flags: the stamp started on and comes back off.
        const contracte::ContinutCitit citit =
            contracte::citesteContinut(salvat, contracte::semnatariInitialeAdresa(a), contracte::kCheiSemnatariAdresa);
        QCOMPARE(citit.module.size(), 1);
        QVERIFY(citit.semnatari);
        QCOMPARE(citit.semnatari->beneficiar, u"Ion"_s);
        QCOMPARE(citit.semnatari->beneficiarFunctie, u"Director,"_s);   // missing: kept
        QVERIFY(citit.semnatari->prestator.isEmpty());                   // not a letter's key
        QVERIFY(citit.semnatari->aplicaSemnatura);
        QVERIFY(!citit.semnatari->aplicaStampila);                       // missing: off

        const ProcesVerbal p = ProcesVerbal::fromJson(obj(kPvText));
        // Without a client the beneficiary's name is left empty; with one, the next call fills in
        // the client's name.
        QCOMPARE(contracte::semnatariInitialePv(p, std::nullopt).beneficiar, QString());
        const contracte::Semnatari pv = contracte::semnatariInitialePv(p, clientText(QString::fromUtf8(kClientText)));
        QCOMPARE(pv.prestator, u"PRESTATORUL,"_s);
        QCOMPARE(pv.beneficiar, u"Alfa SRL"_s);
        QVERIFY(!pv.aplicaSemnatura);
        // No key set is passed, so the default one applies, and it reads the three text lines of
        // the minutes.
        const contracte::ContinutCitit doarSemnatari = contracte::citesteContinut(
            {obj(R"({"_semnatari":true,"prestator":"X","beneficiar":"Y","beneficiar_functie":"Z","aplica_stampila":true})")},
            pv);
        QVERIFY(doarSemnatari.module.isEmpty());
        // Joining the three fields checks in one step that each value landed in its own place; a
        // swap would give another order of letters.
        QCOMPARE(doarSemnatari.semnatari->prestator + doarSemnatari.semnatari->beneficiar
                     + doarSemnatari.semnatari->beneficiarFunctie,
                 u"XYZ"_s);
        QVERIFY(doarSemnatari.semnatari->aplicaStampila);
    }

    void recordsAfterSave_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<QString>("pv");
        // Saving closes draft minutes, which become "finalizat", but leaves a letter a draft.
        // Other statuses pass through unchanged in both.
        QTest::newRow("draft") << u"draft"_s << u"draft"_s << u"finalizat"_s;
        QTest::newRow("sent") << u"trimis"_s << u"trimis"_s << u"trimis"_s;
        QTest::newRow("done") << u"finalizat"_s << u"finalizat"_s << u"finalizat"_s;
    }

    void recordsAfterSave()
    {
        QFETCH(QString, status);
        Adresa a = Adresa::fromJson(obj(kAdresaText));
        a.status = status;
        // The second argument replaces the record's own signature flag: the standard letter has it
        // on and must come out with it off.
        const Adresa dupa = contracte::adresaDupaSalvare(a, false);
        QTEST(dupa.status, "adresa");
        QVERIFY(!dupa.aplicaSemnatura);
        // Built from the source with one field changed, so comparing whole records catches any
        // other field the save might touch.
        Adresa asteptata = a;
        asteptata.aplicaSemnatura = false;
        QCOMPARE(dupa, asteptata);   // nothing else changes
        ProcesVerbal p = ProcesVerbal::fromJson(obj(kPvText));
        p.status = status;
        // The opposite direction: the standard minutes have the flag off and must come out with it
        // on.
        const ProcesVerbal pv = contracte::pvDupaSalvare(p, true);
        QTEST(pv.status, "pv");
        QVERIFY(pv.aplicaSemnatura);
        QCOMPARE(pv.numarPv, p.numarPv);
    }

    void letterPdf()
    {
        contracte::DocumentPdfAdresaPv d;
        d.numar = u"12/2025"_s;
        d.data = u"07.03.2025"_s;
        d.titlu = u"Ofertă de colaborare"_s;
        d.destinatar = u"Alfa SRL"_s;
        d.module = moduleText(2);
        d.semnatari = contracte::semnatariInitialeAdresa(Adresa());
        d.semnatari.beneficiar = u"Ana Pop"_s;
        d.semnatari.aplicaSemnatura = true;   // on, but no image: the empty space
        // Each call lays out a new document, so results can be compared side by side. The items
        // are recorded so that the checks can find text by page and rectangles by tag.
        const auto aranjeaza = [](const contracte::DocumentPdfAdresaPv &doc) {
            pdf::Document pdfDoc;
            contracte::construiestePdfAdresa(pdfDoc, doc);
            return pdfDoc.layout(pdf::Document::Record::Items);
        };
        const pdf::LayoutInfo fara = aranjeaza(d);
        QCOMPARE(fara.pageCount, 1);
        const QString text = fara.pageText(1);
        for (const QString &s : {u"Destinatar:"_s, u"Alfa SRL"_s, u"Nr. 12/2025"_s, u"din 07.03.2025"_s,
                                 u"Ofertă de colaborare"_s, u"Capitol 2"_s, u"Director,"_s, u"Ana Pop"_s,
                                 u"Pagina 1 din 1"_s})
            QVERIFY2(text.contains(s), qPrintable(s));
        // The switch alone gives no box; it takes an image as well. Until then the block only
        // keeps room for signing by hand.
        QVERIFY(fara.tagged(u"casetaSemnatura"_s).isEmpty());
        // Kept for later: the height of the block without an image is what the version with one is
        // measured against.
        const QRectF bloc = fara.tagged(u"blocSemnatar"_s).first().rect;
        // The page is 595.28 pt wide with a margin of 50, so the block must end at 545.28. Half a
        // point is allowed for rounding.
        QVERIFY(qAbs(bloc.right() - (595.28 - 50)) < 0.5);   // against the right margin
        QCOMPARE(fara.tagged(u"linieSemnatar"_s).first().rect.width(), 150.0);

        // The picture is four times as wide as it is high, but the box keeps its fixed 170 by 85,
        // so its size doesn't follow the image.
        d.semnatura = pngText(QSize(400, 100));
        const pdf::LayoutInfo cu = aranjeaza(d);
        QCOMPARE(cu.tagged(u"casetaSemnatura"_s).size(), 1);
        QCOMPARE(cu.tagged(u"casetaSemnatura"_s).first().rect.size(), QSizeF(170, 85));
        // The box takes the place of the 40 pt.
        QCOMPARE(cu.tagged(u"blocSemnatar"_s).first().rect.height() - bloc.height(), 85.0 - 40.0);

        // Enough chapters to run past one page. The exact count is left open here, so the footer
        // is compared with the count the layout reports.
        d.module = moduleText(40);
        const pdf::LayoutInfo lung = aranjeaza(d);
        QVERIFY(lung.pageCount >= 2);
        QVERIFY(!lung.pageText(2).contains(u"12/2025"_s));   // no heading on a letter
        QVERIFY(lung.pageText(2).contains(u"Pagina 2 din %1"_s.arg(lung.pageCount)));
        // The argument is evaluated before the call, so the PDF bytes are generated on every run,
        // even when nothing is written to disk.
        scrieLangaCapturi(u"adresa_lunga.pdf"_s, contracte::genereazaPdfAdresa(d));
    }

    void minutesPdf()
    {
        contracte::DocumentPdfAdresaPv d;
        d.numar = u"3"_s;
        d.data = u"07.03.2025"_s;
        d.titlu = u"Proces verbal de predare"_s;
        d.module = moduleText(2);
        // An empty record is enough, since the beneficiary's name comes from the client that is
        // passed in.
        d.semnatari = contracte::semnatariInitialePv(ProcesVerbal(), clientText(QString::fromUtf8(kClientText)));
        const auto aranjeaza = [](const contracte::DocumentPdfAdresaPv &doc) {
            pdf::Document pdfDoc;
            contracte::construiestePdfPv(pdfDoc, doc);
            return pdfDoc.layout(pdf::Document::Record::Items);
        };
        const pdf::LayoutInfo unu = aranjeaza(d);
        QCOMPARE(unu.pageCount, 1);
        const QString text = unu.pageText(1);
        // The "PV nr." line belongs to the pages after the first, which has the title and number
        // in full instead.
        QVERIFY(!text.contains(u"PV nr."_s));
        for (const QString &s : {u"Proces verbal de predare"_s, u"Nr. 3 din 07.03.2025"_s, u"PRESTATORUL,"_s,
                                 u"BENEFICIAR,"_s, u"Alfa SRL"_s, u"Pagina 1 din 1"_s})
            QVERIFY2(text.contains(s), qPrintable(s));
        // The separator runs from margin to margin: it starts at 45 and is 595.28 - 90 = 505.28 pt
        // wide. The minutes use a margin of 45, the letter one of 50.
        const QRectF linie = unu.tagged(u"linieSeparare"_s).first().rect;
        QVERIFY(qAbs(linie.left() - 45) < 0.5);
        QVERIFY(qAbs(linie.width() - (595.28 - 90)) < 0.5);
        QVERIFY(unu.tagged(u"casetaSemnatura"_s).isEmpty());
        // The second signer's line must end at the right margin, 595.28 - 45 = 550.28.
        const QRectF dreapta = unu.tagged(u"linieDreapta"_s).first().rect;
        QVERIFY(qAbs(dreapta.right() - (595.28 - 45)) < 0.5);

        // Only the stamp is switched on and given a picture; the signature stays off. That is
        // enough for a box, and exactly one is expected.
        d.semnatari.aplicaStampila = true;
        d.stampila = pngText(QSize(200, 200));
        // 32 chapters give exactly three pages with the present fonts and spacing. A change to the
        // layout can move that count, and then this number has to be chosen anew.
        d.module = moduleText(32);
        const pdf::LayoutInfo trei = aranjeaza(d);
        QCOMPARE(trei.pageCount, 3);
        // Starts at page 2 because the first page has no running line; the later ones must begin
        // with it.
        for (int pagina = 2; pagina <= 3; ++pagina) {
            QVERIFY(trei.pageText(pagina).startsWith(u"PV nr. 3"_s));
            QVERIFY(trei.pageText(pagina).contains(u"Pagina %1 din 3"_s.arg(pagina)));
        }
        const QList<pdf::PlacedItem> caseta = trei.tagged(u"casetaSemnatura"_s);
        QCOMPARE(caseta.size(), 1);
        QVERIFY(qAbs(caseta.first().rect.left() - 45) < 0.5);   // the provider's side
        // The signers close the document, so the box is on the last page and is not repeated on
        // the others.
        QCOMPARE(caseta.first().page, 3);
        scrieLangaCapturi(u"pv_trei_pagini.pdf"_s, contracte::genereazaPdfPv(d));
    }
};

QTEST_MAIN(TstAdresePvText)
#include "tst_adrese_pv_text.moc"
