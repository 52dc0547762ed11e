/*
 * Drives PdfMartorService through its building blocks and then through whole documents. The early
 * tests feed single strings, numbers or byte arrays to the static helpers and compare what comes
 * back. The later ones build a Date with dateMartor, pass it to _compune and read the text back,
 * from the layout's recorded items or from the finished PDF. Most tests are a pair, where the
 * _data slot fills rows and Qt Test runs the slot of the same name once per row. The fixture's
 * ids, points and correct flags are what the expected page texts are worked out from.
 */
#include "services/pdf_martor_service.h"

#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_layout.h"
#include "pdf_pagini.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Flattens styled pieces into one string, so a row can state text, order and shift together: x^2 +
// y_{10} gives "x|^2| + y|_10". Just the sign of shiftValue counts, so the expected strings do not
// depend on how far a piece is moved.
QString textPiese(const QList<pdf::Span> &piese)
{
    // "^" before a raised piece, "_" before a lowered one, "|" between pieces.
    QStringList out;
    for (const pdf::Span &s : piese)
        out << (s.shiftValue > 0 ? u"^"_s : s.shiftValue < 0 ? u"_"_s : QString()) + s.text;
    return out.join(u'|');
}

// Encodes a plain picture of the given size in memory. QBuffer writes straight into out, so the
// PNG bytes are there as soon as save returns.
QByteArray pngMartor(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

OptiuneDB optiuneMartor(int id, QString eticheta, bool corecta)
{
    OptiuneDB o;
    o.id = id;
    o.eticheta = std::move(eticheta);
    o.este_corecta = corecta;
    return o;
}

IntrebareDB intrebareMartorTest(int id, QString enunt, QString tip, double punctaj, QList<OptiuneDB> optiuni)
{
    IntrebareDB q;
    q.id = id;
    q.enunt = std::move(enunt);
    q.tip_intrebare = std::move(tip);
    q.punctaj_intrebare = punctaj;
    q.optiuni = std::move(optiuni);
    return q;
}

PdfMartorService::Date dateMartor(int numarIntrebari)
{
    PdfMartorService::Date d;
    d.titlu = u"Ecuații"_s;
    d.disciplina = u"Matematică"_s;
    d.inceput = u"2026-03-05T08:30:00.000"_s;
    // Not a date on purpose: continut expects this text to be printed unchanged after the
    // formatted start time.
    d.sfarsit = u"nu e o dată"_s;
    d.profesor = u"Ionescu Ana"_s;
    d.titluDocument = u"Ecuații"_s;
    d.generat = QDateTime(QDate(2026, 3, 5), QTime(8, 30));
    for (int i = 0; i < numarIntrebari; ++i)
        d.intrebari << intrebareMartorTest(i + 1, u"Cât face x^2 + y_{10} pentru întrebarea %1?"_s.arg(i + 1),
                                           i % 2 ? u"checkbox"_s : u"radio"_s, i % 3 ? 1.0 : 2.5,
                                           {optiuneMartor(10 * i + 1, u"\\frac{1}{2}"_s, true),
                                            optiuneMartor(10 * i + 2, u"a \\cdot b"_s, false),
                                            optiuneMartor(10 * i + 3, u"x²"_s, i % 2 == 1)});
    return d;
}

} // namespace

// The answer key: the formula renderer, points, image sniffing and SVG rasterising, pages.
class TstPdfMartor final : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the first test and points QStandardPaths at test locations, away from the user's
    // own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cleanLatex_data()
    {
        QTest::addColumn<QString>("intrare");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("power in braces") << u"x^{10}"_s << u"x\u000110\u0002"_s;
        QTest::newRow("power one char") << u"x^2"_s << u"x\u00012\u0002"_s;
        QTest::newRow("index") << u"y_{10}"_s << u"y\u000310\u0004"_s;
        // Without braces a single character is lowered, so the e goes down and levi stays on the
        // line.
        QTest::newRow("underscore in a word") << u"nr_elevi"_s << u"nr\u0003e\u0004levi"_s;
        // The unbraced form takes an ASCII word character; before ă the caret stays in the text as
        // typed.
        QTest::newRow("non-ASCII after ^ is not a word char") << u"a^ă"_s << u"a^ă"_s;
        QTest::newRow("fraction") << u"\\frac{1}{2}"_s << u"1/2"_s;
        QTest::newRow("sqrt") << u"\\sqrt{2}"_s << u"sqrt2"_s;
        QTest::newRow("cdot") << u"a \\cdot b"_s << u"a * b"_s;
        QTest::newRow("operators") << u"\\pm \\leq \\geq \\neq \\approx \\infty \\div \\times"_s
                                   << u"+/- <= >= != ~ inf / x"_s;
        QTest::newRow("greek") << u"\\alpha+\\beta+\\pi"_s << u"alpha+beta+pi"_s;
        // The thin space command becomes an ordinary blank, and \text gives way to its content.
        QTest::newRow("text") << u"5\\,\\text{cm}"_s << u"5 cm"_s;
        QTest::newRow("mathrm and left/right") << u"\\left(\\mathrm{kg}\\right)"_s << u"(kg)"_s;
        QTest::newRow("escaped brace kept") << u"\\{a\\}"_s << u"\\{a\\}"_s;
        QTest::newRow("double backslash") << u"a\\\\b"_s << u"ab"_s;
        // An unknown command takes its braced argument with it. The blank left at the front then
        // goes in the trimming, which is why the result starts at the equals sign.
        QTest::newRow("a command and its braced word dropped") << u"\\vec{v} = 3"_s << u"= 3"_s;
        QTest::newRow("trimmed") << u"  \\quad x  "_s << u"x"_s;
    }
    void cleanLatex()
    {
        QFETCH(QString, intrare);
        QFETCH(QString, asteptat);
        QCOMPARE(PdfMartorService::_cleanLatex(intrare), asteptat);
    }

    // Expected values use the notation of textPiese. Input may raise or lower text by LaTeX marks
    // or by Unicode characters, and both must end as shifted pieces holding ordinary characters.
    void richText_data()
    {
        QTest::addColumn<QString>("intrare");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("plain") << u"Ce este H2O?"_s << u"Ce este H2O?"_s;
        QTest::newRow("raised and lowered") << u"x^2 + y_{10}"_s << u"x|^2| + y|_10"_s;
        QTest::newRow("unicode superscript") << u"x²"_s << u"x|^2"_s;
        // Neighbouring Unicode superscripts merge into one raised piece instead of four, and each
        // is replaced by its plain character.
        QTest::newRow("unicode run") << u"e⁻ⁿ⁺¹"_s << u"e|^-n+1"_s;
        QTest::newRow("unicode subscript") << u"H₂O"_s << u"H|_2|O"_s;
        QTest::newRow("starts raised") << u"^{3}x"_s << u"^3|x"_s;
        // An opening mark with no closing one still splits the text, but the piece after it is not
        // raised: the expected b carries no ^.
        QTest::newRow("lone opening mark dropped") << u"a\u0001b"_s << u"a|b"_s;
        QTest::newRow("lone closing mark printed as is") << u"a\u0002b"_s << u"a\u0002b"_s;
    }
    void richText()
    {
        QFETCH(QString, intrare);
        QFETCH(QString, asteptat);
        // Bold, size 10 and red are passed in so that the loop below can check that splitting the
        // text loses none of them.
        const QList<pdf::Span> piese = PdfMartorService::_richText(intrare, true, 10, Qt::red);
        QCOMPARE(textPiese(piese), asteptat);
        for (const pdf::Span &s : piese) {
            // The layer scales raised and lowered pieces; each keeps the given look.
            QCOMPARE(s.sizeValue, 10.0);
            QCOMPARE(s.boldValue, 1);
            QCOMPARE(s.colorValue, QColor(Qt::red));
        }
    }

    // Whole values print without decimals and others with exactly two, so 2.5 becomes 2.50 while
    // 2.0 becomes 2. Sign and zero follow the same rule.
    void formatPunctaj_data()
    {
        QTest::addColumn<double>("punctaj");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("whole") << 1.0 << u"1"_s;
        QTest::newRow("two") << 2.0 << u"2"_s;
        QTest::newRow("half") << 2.5 << u"2.50"_s;
        QTest::newRow("quarter") << 0.25 << u"0.25"_s;
        QTest::newRow("total") << 3.75 << u"3.75"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
        QTest::newRow("negative half") << -0.5 << u"-0.50"_s;
    }
    void formatPunctaj()
    {
        QFETCH(double, punctaj);
        QFETCH(QString, asteptat);
        QCOMPARE(PdfMartorService::_formatPunctaj(punctaj), asteptat);
    }

    // Each row is an HTTP status and a body. PNG and JPEG must pass through untouched, SVG must
    // come back as PNG, and the rest must give no result.
    void imagineDinRaspuns_data()
    {
        const QByteArray png = pngMartor(20, 10);
        // Four signature bytes and filler, not a decodable picture: a JPEG is accepted by how it
        // starts, without being decoded.
        const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0") + QByteArray(60, 'j');
        const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                               "<rect width='40' height='20' fill='red'/></svg>";
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<int>("asteptat");   // 0 nothing, 1 as it is, 2 converted
        QTest::newRow("png") << 200 << png << 1;
        QTest::newRow("jpeg") << 200 << jpeg << 1;
        QTest::newRow("svg") << 200 << svg << 2;
        QTest::newRow("svg after xml and blanks") << 200 << QByteArray("  \n<?xml version='1.0'?>") + svg << 2;
        // Still begins with the PNG signature and has status 200, so it is the length that gets it
        // refused.
        QTest::newRow("49 bytes") << 200 << png.left(49) << 0;
        QTest::newRow("404") << 404 << png << 0;
        // Padded to 66 bytes, more than the short PNG above, so the format and not the length
        // decides.
        QTest::newRow("gif") << 200 << QByteArray("GIF89a") + QByteArray(60, 'g') << 0;
        QTest::newRow("svg without width")
            << 200 << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='0' height='20'>") + QByteArray(40, ' ')
                   + "</svg>"
            << 0;
        QTest::newRow("html") << 200 << QByteArray("<html><body>") + QByteArray(60, 'x') + "</body></html>" << 0;
    }
    void imagineDinRaspuns()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(int, asteptat);
        const std::optional<PdfMartorService::ImageResult> r = PdfMartorService::_imagineDinRaspuns(status, corp);
        QCOMPARE(r.has_value(), asteptat != 0);
        // The comparison above has already confirmed that an empty result was expected, and there
        // is nothing further to read from it.
        if (!r)
            return;
        QCOMPARE(r->dinSvg, asteptat == 2);
        // Bytes taken as they are must equal the body exactly. A converted picture is checked by
        // signature alone, since its encoding may vary.
        if (asteptat == 1)
            QCOMPARE(r->bytes, corp);
        else
            QVERIFY(PdfMartorService::_isPng(r->bytes));
    }

    // The width becomes 400 and the height follows in proportion, held between 1 and 2000. So 200
    // by 50 doubles to 400 by 100; 10 by 1000 would be 40000 high and is cut to 2000; 4000 by 1
    // would be 0.1 high and is raised to 1.
    void svgToPngMarime_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QSize>("asteptat");
        QTest::newRow("scaled to 400 wide")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='50'/>") << QSize(400, 100);
        QTest::newRow("cut at 2000")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='1000'/>") << QSize(400, 2000);
        QTest::newRow("at least 1 high")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='4000' height='1'/>") << QSize(400, 1);
    }
    void svgToPngMarime()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QSize, asteptat);
        const std::optional<QByteArray> png = PdfMartorService::_svgToPng(svg);
        QVERIFY(png);
        QCOMPARE(QImage::fromData(*png).size(), asteptat);
    }

    // References that lead out of the SVG must be removed while embedded data pictures stay. The
    // input mixes a document type with an entity, a stylesheet instruction, a file URL, a network
    // share path and a sibling file.
    void svgFaraReferinte()
    {
        QTemporaryDir dir;
        const QString local = dir.filePath(u"secret.png"_s);
        QVERIFY(QImage::fromData(pngMartor(8, 8)).save(local));   // stands for a file the SVG must not reach
        const QString dataUri = u"data:image/png;base64,"_s + QString::fromLatin1(pngMartor(4, 4).toBase64());
        // The > inside the stylesheet's href would leave b.css'?> behind if the instruction were
        // cut at its first >. In the second use element, taking out href='#q' joins hr and ef into
        // a new href to joined.svg, so one pass of removal is not enough. Both values go into arg
        // together, so a percent sign in the path is not taken for a placeholder.
        const QByteArray ostil = QString(
            u"<?xml version='1.0'?>\n<!DOCTYPE svg [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>\n"
            u"<?xml-stylesheet type='text/css' href='file:///a>b.css'?>\n"
            u"<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' height='50'>"
            u"<image x='0' y='0' width='50' height='50' xlink:href='file://%1'/>"
            u"<image x='0' y='0' width='50' height='50' href=\"\\\\server\\share\\a.png\"></image>"
            u"<use href='other.svg#a'/>"
            u"<use hr href='#q'ef='joined.svg'/>"   // a reference that the first removal forms
            u"<image x='50' y='0' width='50' height='50' href='%2'/>"
            u"</svg>"_s).arg(local, dataUri).toUtf8();
        const QByteArray curat = PdfMartorService::_svgFaraReferinte(ostil);
        QVERIFY(!curat.contains("DOCTYPE"));
        QVERIFY(!curat.contains("ENTITY"));
        QVERIFY(!curat.contains("stylesheet"));
        QVERIFY(!curat.contains("file:"));
        QVERIFY(!curat.contains("share"));
        QVERIFY(!curat.contains("other.svg"));
        QVERIFY(!curat.contains("joined.svg"));
        QVERIFY(curat.contains("data:image/png"));   // inline pictures stay
        // Takes the uncleaned text and must still give a picture, so the references do not make
        // the whole drawing fail.
        QVERIFY(PdfMartorService::_svgToPng(ostil));

        // The limit is 1 MiB, 1048576 bytes; one byte more gives an empty result.
        QVERIFY(PdfMartorService::_svgFaraReferinte(QByteArray(1024 * 1024 + 1, ' ')).isEmpty());
        // Well-formed SVG with blanks as padding, so its size alone is the reason that no PNG may
        // come out.
        const QByteArray mare = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
            + QByteArray(1024 * 1024, ' ') + "</svg>";
        QVERIFY(!PdfMartorService::_svgToPng(mare));
    }

    // The footer counts the pages of both sections; the scheme starts on a page of its own.
    void paginiSiSubsol()
    {
        // Reading the laid-out items gives the page text without writing a PDF or running a
        // reader.
        pdf::Document doc;
        PdfMartorService::_compune(doc, dateMartor(1));
        const pdf::LayoutInfo info = doc.layout(pdf::Document::Record::Items);
        QCOMPARE(info.pageCount, 2);
        QVERIFY(info.pageText(1).contains(u"CHESTIONAR ELEV"_s));
        QVERIFY(info.pageText(2).contains(u"BAREM EVALUARE"_s));
        QVERIFY(info.pageText(2).contains(u"Pagina 2 / 2"_s));

        // The first fixture long enough for three pages: the count covers both sections.
        for (int n = 2; n <= 12; ++n) {
            pdf::Document lung;
            PdfMartorService::_compune(lung, dateMartor(n));
            const pdf::LayoutInfo info3 = lung.layout(pdf::Document::Record::Items);
            if (info3.pageCount < 3)
                continue;
            QCOMPARE(info3.pageCount, 3);
            QVERIFY(info3.pageText(1).contains(u"Pagina 1 / 3"_s));
            QVERIFY(info3.pageText(3).contains(u"Pagina 3 / 3"_s));
            return;
        }
        QFAIL("no fixture reached three pages");
    }

    // The recipients' line counts the launch's pupils, in Romanian.
    void destinatari_data()
    {
        QTest::addColumn<qint64>("numar");
        QTest::addColumn<QString>("linie");
        QTest::newRow("one") << qint64(1) << u"Destinatari: 1 elev"_s;
        QTest::newRow("three") << qint64(3) << u"Destinatari: 3 elevi"_s;
        QTest::newRow("twenty") << qint64(20) << u"Destinatari: 20 de elevi"_s;
        QTest::newRow("none yet") << qint64(0) << u"Destinatari: 0 elevi"_s;
    }
    void destinatari()
    {
        QFETCH(qint64, numar);
        QFETCH(QString, linie);
        PdfMartorService::Date d = dateMartor(1);
        d.destinatari = numar;
        pdf::Document doc;
        PdfMartorService::_compune(doc, d);
        const QString pagina = doc.layout(pdf::Document::Record::Items).pageText(1);
        QVERIFY2(pagina.contains(linie), qPrintable(pagina));
        // Guards against the line being printed twice, which contains alone would not notice.
        QCOMPARE(pagina.count(u"Destinatari"_s), 1);
    }

    // What the pages say, read back from the file.
    void continut()
    {
        PdfMartorService::Date d = dateMartor(2);
        // Pictures are keyed by id, in separate maps for questions and options. Key 1 is thus the
        // first question here and that question's option A in the next line.
        d.imagini.intrebari.insert(1, pngMartor(200, 100));
        d.imagini.optiuni.insert(1, pngMartor(60, 30));
        d.imagini.intrebariDinSvg.insert(1);
        pdf::Document doc;
        PdfMartorService::_compune(doc, d);
        const QByteArray bytes = doc.toPdf();
        // Keeps a copy to look at when the variable names a folder; otherwise nothing is written.
        if (const QString dir = qEnvironmentVariable("VERIDAN_SCREENSHOTS"); !dir.isEmpty()) {
            QFile f(QDir(dir).filePath(u"martor.pdf"_s));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const pdf_pagini::Citire citire = pdf_pagini::citeste(bytes);
        VERIDAN_CHECK_TOOL(citire.unealta);
        // value returns an empty string when the page does not exist, so a short document fails
        // the checks below instead of reading past the list.
        const QString elev = citire.pagini.value(0);
        QVERIFY(elev.contains(u"Chestionar: Ecuații"_s));
        QVERIFY(elev.contains(u"Perioada: 05.03.2026 08:30 - nu e o dată"_s));
        // The editor's preview comes before any launch: none yet.
        QVERIFY(elev.contains(u"Destinatari: 0 elevi"_s));
        QVERIFY(elev.contains(u"Alegere unica — 2.50 pct"_s));
        QVERIFY(elev.contains(u"Alegere multipla — 1 pct"_s));
        QVERIFY(elev.contains(u"1/2"_s));
        QVERIFY(elev.contains(u"a * b"_s));
        // The confidential heading belongs to the scheme's page and must not appear on the
        // pupil's.
        QVERIFY(!elev.contains(u"CONFIDENTIAL"_s));
        const QString barem = citire.pagini.value(1);
        QVERIFY(barem.contains(u"DOCUMENT CONFIDENTIAL"_s));
        QVERIFY(barem.contains(u"CENTRALIZATOR PUNCTAJE"_s));
        QVERIFY(barem.contains(u"A, C"_s));   // the checkbox question's correct letters
        // The reader takes the table's columns in its own order: the total's two cells.
        QVERIFY2(barem.contains(u"TOTAL"_s) && barem.contains(u"3.50"_s), qPrintable(barem));
    }

    void imagineCareNuSeCitesteOpresteDocumentul()
    {
        PdfMartorService::Date d = dateMartor(1);
        // Correct PNG signature, then bytes that cannot be decoded. Composing must throw rather
        // than produce a document without the picture.
        d.imagini.intrebari.insert(1, QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(60, 'z'));
        pdf::Document doc;
        QVERIFY_THROWS_EXCEPTION(std::exception, PdfMartorService::_compune(doc, d));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here for Q_OBJECT to
// link.
QTEST_MAIN(TstPdfMartor)
#include "tst_pdf_martor.moc"
