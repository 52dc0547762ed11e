/*
 * Tests the supplement that accompanies a language certificate, mostly by laying it out in memory
 * instead of reading a finished PDF. A test takes the shared certificate, changes a field or two,
 * passes it through asezare and then asks the returned layout for page counts, page sizes, page
 * text and tagged rectangles. Other tests cover the file name, the folder the file is saved to,
 * and the real PDF bytes turned into images by pdftoppm. Two overrides outlive a single call and
 * must be undone: the chapter III image folder, reset in cleanup, and the user folders root, reset
 * at the end of folderProbe.
 */
#include "services/cert_lingvistic_supliment_service.h"

#include "core/cert_competente/cert_valori.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/probed_folder.h"
#include "platform/system/standard_folders.h"
#include "services/ecran_proba.h"
#include "support/outside_tool.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Supliment = CertLingvisticSuplimentService;

// The values are untidy on purpose and the tests count on them: a blank inside the CNP, an "RO "
// prefix on the CIF, a first name in small letters, one level typed "b2" and the other "B1". The
// competences are JSON text held in a string, not a nested object.
QJsonObject certificatSupliment(const QString &subtip)
{
    return QJsonObject{{u"subtip"_s, subtip},
                       {u"nume"_s, u"Ionescu"_s},
                       {u"initiala"_s, u"D"_s},
                       {u"prenume"_s, u"maria"_s},
                       {u"cnp"_s, u"6081122 412358"_s},
                       {u"cif"_s, u"RO 1234567"_s},
                       {u"nationalitate"_s, u"română"_s},
                       {u"nivel"_s, u"avansat"_s},
                       {u"punctaj_mediu"_s, 82},
                       {u"limba"_s, u"engleză"_s},
                       {u"data_eliberarii"_s, u"2026-06-30"_s},
                       {u"nr_inreg_supliment"_s, u"77"_s},
                       {u"unitate_emitenta"_s, u"Colegiul Național"_s},
                       {u"competente_json"_s, u"{\"citire\":\"b2\",\"scriere\":\"B1\"}"_s}};
}

// "vorbire" has no level in certificatSupliment, so the table also gets a competence without a
// value.
QList<QJsonObject> competenteSupliment()
{
    return {QJsonObject{{u"cheie"_s, u"citire"_s}, {u"eticheta"_s, u"Citire"_s}},
            QJsonObject{{u"cheie"_s, u"scriere"_s}, {u"eticheta"_s, u"Scriere"_s}},
            QJsonObject{{u"cheie"_s, u"vorbire"_s}, {u"eticheta"_s, u"Vorbire"_s}}};
}

// The column count includes the level heading: (3, 2) gives "Nivel" plus two competences, and rows
// N1 and N2. Every row carries three cells whatever the count, so with three headings the cell
// "surplus" has no column of its own.
QJsonObject grilaSupliment(int coloane, int randuri)
{
    QJsonArray antet, rows;
    // With zero columns the heading list stays empty while the rows are still filled, which
    // pageChoice needs for its "rows without headings" cases.
    for (int c = 0; c < coloane; ++c)
        antet.append(c == 0 ? u"Nivel"_s : QString(u"Competența "_s + QString::number(c)));
    for (int r = 0; r < randuri; ++r)
        rows.append(QJsonObject{{u"nivel"_s, QString(u"N"_s + QString::number(r + 1))},
                                {u"celule"_s, QJsonArray{u"descriptor unu"_s, u"descriptor doi"_s, u"surplus"_s}}});
    return QJsonObject{{u"titlu"_s, u"III. Grila"_s}, {u"coloane"_s, antet}, {u"randuri"_s, rows}};
}

// Composes first and lays out afterwards, on a fresh document for each call, so no content carries
// over between layouts. Items are recorded because inCasete and issueDateSplit walk the placed
// items one by one.
pdf::LayoutInfo asezare(const std::optional<QJsonObject> &cap3, const QJsonObject &cert, bool majuscule = false,
                        const QList<QJsonObject> &competente = competenteSupliment())
{
    pdf::Document doc;
    Supliment::compune(doc, cap3, cert, competente, majuscule);
    return doc.layout(pdf::Document::Record::Items);
}

// The characters the layout wrote inside a tagged row of boxes, left to right.
QString inCasete(const pdf::LayoutInfo &info, const QString &tag)
{
    // The tag must exist in the layout, since first() may not be called on an empty list. The 0.1
    // point of slack on each side lets in characters that touch the edge of the row.
    const QRectF loc = info.tagged(tag).first().rect;
    QList<pdf::PlacedItem> litere;
    for (const pdf::PlacedItem &i : info.items)
        if (i.tag.isEmpty() && i.page == 1 && loc.adjusted(-0.1, -0.1, 0.1, 0.1).contains(i.rect))
            litere << i;
    // Sorting by the left edge makes the result independent of the order in which the characters
    // were placed.
    std::sort(litere.begin(), litere.end(), [](const auto &a, const auto &b) { return a.rect.left() < b.rect.left(); });
    QString out;
    for (const pdf::PlacedItem &i : litere)
        out += i.text;
    return out;
}

// A page's text as one line: runs and line breaks joined by single blanks.
QString textPagina(const pdf::LayoutInfo &info, int pagina)
{
    // Without this, a phrase that the layout wraps over two lines would not be found by
    // contains().
    return info.pageText(pagina).replace(u'\n', u' ').simplified();
}

} // namespace

// The image folder is a member so that it lasts for the whole run; it is deleted together with the
// test object.
class TstCertLingvisticSupliment : public QObject
{
    Q_OBJECT
    QTemporaryDir m_imagini;

private Q_SLOTS:
    // Test mode keeps QStandardPaths away from the user's real data and settings folders.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_imagini.isValid());
        // A small upright picture whose file name ends in the subtype "oral_ro", the subtype
        // pageChoice asks for. Only its presence matters to the tests, not what it shows.
        QImage img(60, 85, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(m_imagini.filePath(u"supliment_cap3_oral_ro.jpg"_s), "JPG"));
    }
    // Qt Test calls this after each data row, also after a failed one, so an image folder set by
    // one row cannot decide the pages of the next.
    void cleanup() { cert_valori::setFolderImaginiPentruTeste({}); }

    // The second page comes from the grid when it has both headings and rows, otherwise from the
    // image, and without either there is one page. "peste" tells whether page two lies on its
    // side, which is expected for the grid but not for the image. One-page rows leave the tag
    // empty because it is not looked up.
    void pageChoice_data()
    {
        QTest::addColumn<bool>("cuImagine");
        QTest::addColumn<std::optional<QJsonObject>>("cap3");
        QTest::addColumn<int>("pagini");
        QTest::addColumn<bool>("peste");
        QTest::addColumn<QString>("tag");
        QTest::newRow("grid") << false << std::optional(grilaSupliment(3, 2)) << 2 << true << u"cap3"_s;
        QTest::newRow("grid beats the image") << true << std::optional(grilaSupliment(2, 1)) << 2 << true << u"cap3"_s;
        QTest::newRow("no grid, image") << true << std::optional<QJsonObject>() << 2 << false << u"imagineCap3"_s;
        QTest::newRow("no grid, no image") << false << std::optional<QJsonObject>() << 1 << false << QString();
        QTest::newRow("rows empty, image") << true << std::optional(grilaSupliment(3, 0)) << 2 << false
                                           << u"imagineCap3"_s;
        QTest::newRow("rows without headings") << false << std::optional(grilaSupliment(0, 2)) << 1 << false << QString();
        QTest::newRow("rows without headings, image") << true << std::optional(grilaSupliment(0, 2)) << 2 << false
                                                      << u"imagineCap3"_s;
    }
    void pageChoice()
    {
        QFETCH(bool, cuImagine);
        QFETCH(std::optional<QJsonObject>, cap3);
        QFETCH(int, pagini);
        QFETCH(bool, peste);
        QFETCH(QString, tag);
        // The folder has to be set before the layout is composed. Rows without an image name a
        // folder that should not exist, so that a picture from the default place cannot slip in.
        cert_valori::setFolderImaginiPentruTeste(cuImagine ? m_imagini.path() : QDir::tempPath() + u"/nu_exista"_s);
        const pdf::LayoutInfo info = asezare(cap3, certificatSupliment(u"oral_ro"_s));
        QCOMPARE(info.pageCount, pagini);
        QCOMPARE(info.pageSizes.first(), QSizeF(pdf::kA4Width, pdf::kA4Height));
        // Guards at(1) and the tag lookup, both of which need a second page.
        if (pagini == 2) {
            QCOMPARE(info.pageSizes.at(1), peste ? QSizeF(pdf::kA4Height, pdf::kA4Width) : QSizeF(pdf::kA4Width, pdf::kA4Height));
            QCOMPARE(info.tagged(tag).first().page, 2);
        }
    }

    // The chapter III block: 800 points wide at most, the level column fixed only when narrow.
    void chapterThreeGrid()
    {
        const pdf::LayoutInfo ingust = asezare(grilaSupliment(2, 2), certificatSupliment(u"oral_ro"_s));
        const QRectF bloc = ingust.tagged(u"cap3"_s).first().rect;
        // The grid page lies on its side, so its height is the A4 width. The 32 points are 16 at
        // the top and 16 at the bottom, and 0.01 absorbs rounding.
        QVERIFY(bloc.height() <= pdf::kA4Width - 32 + 0.01);
        const QString text = textPagina(ingust, 2);
        QVERIFY(text.contains(u"III. Grila"_s));
        QVERIFY(text.contains(u"descriptor unu"_s));
        QVERIFY(!text.contains(u"descriptor doi"_s)); // two headings: one competence column
        const pdf::LayoutInfo lat = asezare(grilaSupliment(3, 2), certificatSupliment(u"oral_ro"_s));
        QVERIFY(textPagina(lat, 2).contains(u"descriptor doi"_s));
        QVERIFY(!textPagina(lat, 2).contains(u"surplus"_s)); // cells past the headings are dropped
        // Many rows: scaled down to the page, nothing spills onto a third page.
        const pdf::LayoutInfo mare = asezare(grilaSupliment(4, 40), certificatSupliment(u"oral_ro"_s));
        QCOMPARE(mare.pageCount, 2);
        QVERIFY(mare.tagged(u"cap3"_s).first().rect.bottom() <= pdf::kA4Width - 16 + 0.01);
    }

    // Blanks and dashes are dropped from the CNP, which is shown only with exactly 13 digits: 12
    // or 14 leave its boxes empty. The CIF always fills ten boxes: "RO 1234567" has seven digits,
    // so three dashes go in front, an empty one gives ten dashes, and one of twelve digits keeps
    // its first ten.
    void cnpAndCifBoxes_data()
    {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("cif");
        QTest::addColumn<QString>("casuteCnp");
        QTest::addColumn<QString>("casuteCif");
        QTest::newRow("blanks and dashes") << u" 6081122-412358 "_s << u"RO 1234567"_s << u"6081122412358"_s
                                           << u"---1234567"_s;
        QTest::newRow("12 digits, empty cif") << u"608112241235"_s << QString() << QString() << u"----------"_s;
        QTest::newRow("too long cif") << u"60811224123581"_s << u"123456789012"_s << QString() << u"1234567890"_s;
    }
    void cnpAndCifBoxes()
    {
        QFETCH(QString, cnp);
        QFETCH(QString, cif);
        QFETCH(QString, casuteCnp);
        QFETCH(QString, casuteCif);
        QJsonObject cert = certificatSupliment(u"strain"_s);
        cert.insert(u"cnp"_s, cnp);
        cert.insert(u"cif"_s, cif);
        const pdf::LayoutInfo info = asezare(std::nullopt, cert);
        QCOMPARE(inCasete(info, u"cnp"_s), casuteCnp);
        QCOMPARE(inCasete(info, u"cif"_s), casuteCif);
        // Thirteen boxes of 16 by 18 points make a row 208 wide; the ten CIF boxes of 14 by 16
        // make one 140 wide. The size is the same for every row of data, even when the boxes are
        // empty.
        QCOMPARE(info.tagged(u"cnp"_s).first().rect.size(), QSizeF(13 * 16, 18));
        QCOMPARE(info.tagged(u"cif"_s).first().rect.size(), QSizeF(10 * 14, 16));
    }

    // Only text that begins with year, month and day is split; a time after it is ignored. Any
    // other order, or no date, leaves the printed "20" with blanks to fill in by hand, while the
    // number 77 still appears.
    void issueDateSplit_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("linie");
        QTest::newRow("iso") << u"2026-06-30"_s << u"în anul 2026 , luna 06 , ziua 30 , cu numărul 77"_s;
        QTest::newRow("iso with time") << u"2026-06-30 10:00"_s << u"în anul 2026 , luna 06 , ziua 30 , cu numărul 77"_s;
        QTest::newRow("romanian order") << u"30-06-2026"_s << u"în anul 20 , luna , ziua , cu numărul 77"_s;
        QTest::newRow("empty") << QString() << u"în anul 20 , luna , ziua , cu numărul 77"_s;
    }
    void issueDateSplit()
    {
        QFETCH(QString, data);
        QFETCH(QString, linie);
        QJsonObject cert = certificatSupliment(u"oral_ro"_s);
        cert.insert(u"data_eliberarii"_s, data);
        const pdf::LayoutInfo info = asezare(std::nullopt, cert);
        const QRectF loc = info.tagged(u"dataEliberarii"_s).first().rect;
        // Collects the untagged pieces whose centre lies in the date line, so a piece may stick
        // out a little at the edges. They are not sorted, so the expected text also relies on the
        // order in which they were placed.
        QStringList cuvinte;
        for (const pdf::PlacedItem &i : info.items)
            if (i.tag.isEmpty() && i.page == 1 && loc.contains(i.rect.center()))
                cuvinte << i.text.simplified();
        QCOMPARE(cuvinte.join(u' ').simplified(), linie);
    }

    void levelsAndCapitals()
    {
        // Small letters still print the name and nationality in capitals; levels stay as typed.
        const pdf::LayoutInfo mic = asezare(std::nullopt, certificatSupliment(u"strain"_s));
        const QString p1 = textPagina(mic, 1);
        // The initial "D" gains a full stop between the two names.
        QVERIFY(p1.contains(u"IONESCU D. MARIA"_s));
        QVERIFY(p1.contains(u"ROMÂNĂ"_s));
        QVERIFY(p1.contains(u"ÎN LIMBA ENGLEZĂ"_s));
        QVERIFY(p1.contains(u"b2"_s));
        QVERIFY(mic.tagged(u"competente"_s).size() == 1);
        // With capitals switched on, the level typed "b2" prints as "B2" and the issuing school is
        // in capitals too. "b2" is the level to check, since "B1" would look the same either way.
        const pdf::LayoutInfo mare = asezare(std::nullopt, certificatSupliment(u"strain"_s), true);
        QVERIFY(textPagina(mare, 1).contains(u"B2"_s));
        QVERIFY(textPagina(mare, 1).contains(u"COLEGIUL NAȚIONAL"_s));
        // "digital" has no competence table; the others have one even when empty.
        const pdf::LayoutInfo digital = asezare(std::nullopt, certificatSupliment(u"digital"_s));
        QVERIFY(digital.tagged(u"competente"_s).isEmpty());
        QVERIFY(textPagina(digital, 1).contains(u"82 puncte din 100"_s));
        QCOMPARE(asezare(std::nullopt, certificatSupliment(u"oral_ro"_s), false, {}).tagged(u"competente"_s).size(), 1);
        // The note sits at the page's foot.
        QVERIFY(mic.tagged(u"nota"_s).first().rect.bottom() > pdf::kA4Height - 28 - 40);
    }

    // "nume_prenume" wins over "nume". The printed name is trimmed and put in capitals but keeps
    // its inner double blank. The file name is not trimmed: each run of blanks turns into one
    // underscore, so " Pop " becomes "_Pop_" and doubles the separators around it. Without a name
    // the file uses the CNP, and without that "elev".
    void helpers_data()
    {
        QTest::addColumn<QJsonObject>("cert");
        QTest::addColumn<QString>("numeComplet");
        QTest::addColumn<QString>("fisier");
        QTest::newRow("full name") << QJsonObject{{u"nume_prenume"_s, u" ștefan  Pop "_s}, {u"nume"_s, u"X"_s}}
                                   << u"ȘTEFAN  POP"_s << u"Supliment_lingvistic__ștefan_Pop__20260630_101500.pdf"_s;
        QTest::newRow("parts, no initial") << QJsonObject{{u"nume"_s, u" Pop "_s}, {u"prenume"_s, u"Ana-Maria"_s}}
                                           << u"POP ANA-MARIA"_s << u"Supliment_lingvistic__Pop__20260630_101500.pdf"_s;
        QTest::newRow("cnp only") << QJsonObject{{u"cnp"_s, u"6081122412358"_s}} << QString()
                                  << u"Supliment_lingvistic_6081122412358_20260630_101500.pdf"_s;
        QTest::newRow("null name") << QJsonObject{{u"nume_prenume"_s, QJsonValue()}} << QString()
                                   << u"Supliment_lingvistic_elev_20260630_101500.pdf"_s;
    }
    void helpers()
    {
        QFETCH(QJsonObject, cert);
        QFETCH(QString, numeComplet);
        QFETCH(QString, fisier);
        QCOMPARE(Supliment::_numeComplet(cert), numeComplet);
        // A fixed moment keeps the name predictable: 10:15 on 30 June 2026 gives 20260630_101500.
        QCOMPARE(Supliment::numeFisier(cert, QDateTime(QDate(2026, 6, 30), QTime(10, 15))), fisier);
    }

    // The file goes to Downloads when a probe can be written there, else to Documents.
    void folderProbe()
    {
        // Both folders are made under a temporary root, so the test writes nothing into the user's
        // own. They must differ, or the later checks could not tell Downloads from the fallback.
        QTemporaryDir acasa;
        QVERIFY(QDir(acasa.path()).mkpath(u"Documents"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        const QString documente = platform::documentsFolder();
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads"_s));
        const QString descarcari = platform::downloadsFolder();
        QVERIFY(descarcari != documente);
        QCOMPARE(Supliment::_folderTemporar(), descarcari);
        QVERIFY(QDir(descarcari).entryList(QDir::Files | QDir::Hidden).isEmpty()); // the probe is gone

        EcranProba ecran;
        ecran.reuseste = true;
        const QString cale = Supliment::genereazaSiPreview(std::nullopt, certificatSupliment(u"digital"_s), {}, &ecran, false);
        QCOMPARE(QFileInfo(cale).absolutePath(), descarcari);
        // The screen is handed exactly the path that was returned, and only once.
        QCOMPARE(ecran.deschise, QStringList{cale});
        const QString aDoua = Supliment::genereazaSiPreview(std::nullopt, certificatSupliment(u"digital"_s), {}, &ecran, false);
        QVERIFY(QFile::exists(cale) && QFile::exists(aDoua));

        // Taking away the write permission does not stop every account, an administrator's for
        // one, so the test first tries to create a file itself and expects the fallback only when
        // that fails.
        QFile(descarcari).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool blocat = !QFile(descarcari + u"/x"_s).open(QIODevice::WriteOnly);
        if (blocat)
            QCOMPARE(Supliment::_folderTemporar(), documente);
        // Write permission has to come back before the removal, because entries cannot be deleted
        // from a folder that is read-only.
        QFile(descarcari).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(QDir(descarcari).removeRecursively());
        QCOMPARE(Supliment::_folderTemporar(), documente);
        // The root points into acasa, which is deleted on return, so it must not stay set for
        // later tests.
        platform::setUserFoldersRootForTests(std::nullopt);
    }

    // The pages as a user sees them (VERIDAN_SCREENSHOTS keeps them to look at).
    void pagesRender()
    {
        cert_valori::setFolderImaginiPentruTeste(m_imagini.path());
        const QByteArray pdf = Supliment::genereaza(grilaSupliment(3, 3), certificatSupliment(u"strain"_s),
                                                    competenteSupliment(), false);
        QVERIFY(pdf.startsWith("%PDF"));
        QTemporaryDir dir;
        // With the variable set, the images go to that folder and stay there; otherwise they
        // vanish with the temporary folder.
        const QString tinta = qEnvironmentVariableIsSet("VERIDAN_SCREENSHOTS")
            ? QString::fromLocal8Bit(qgetenv("VERIDAN_SCREENSHOTS")) + u"/supliment"_s
            : dir.filePath(u"supliment"_s);
        QFile f(dir.filePath(u"s.pdf"_s));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size());
        // Closing writes out buffered bytes, so that the outside tool reads a complete file.
        f.close();
        const outside_tool::Result r =
            outside_tool::run(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"60"_s, f.fileName(), tinta});
        VERIDAN_CHECK_TOOL(r);
        // pdftoppm adds the page number to the given prefix, so "-2.png" is the grid page. At 60
        // dots per inch a sideways A4 page is about 702 by 496 pixels.
        QImage p2(tinta + u"-2.png"_s);
        QVERIFY(!p2.isNull());
        QVERIFY(p2.width() > p2.height()); // the grid page is landscape
    }
};

// Supplies main(). The .moc include below is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TstCertLingvisticSupliment)
#include "tst_cert_lingvistic_supliment.moc"
