#include "services/docx_generator.h"
#include "services/docx_xml.h"

#include "docx_fixture.h"
#include "platform/docs/zip_archive.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kDocxDeclaratie = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"_s;
const QString kDocxFonturi = u"<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\"/>"_s;
const QString kDocxNsW = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"_s;

// The main part as the document format's text forms give it, built independently of the
// writer (plain strings, escaped by hand) so the two can be compared as trees and as text.
struct DocxAsteptat
{
    static QString proprietati(bool bold, int marime)
    {
        return kDocxFonturi + (bold ? u"<w:b/>"_s : QString()) + u"<w:sz w:val=\"%1\"/>"_s.arg(marime);
    }
    static QString para(const QString &text, bool bold = false, int marime = 22, int inainte = 0)
    {
        return u"<w:p>\n  <w:pPr>"_s + (inainte >= 1 ? u"<w:spacing w:before=\"%1\"/>"_s.arg(inainte) : QString())
               + u"<w:rPr>"_s + proprietati(bold, marime) + u"</w:rPr></w:pPr>\n  <w:r><w:rPr>"_s + proprietati(bold, marime)
               + u"</w:rPr><w:t xml:space=\"preserve\">"_s + text + u"</w:t></w:r>\n</w:p>\n"_s;
    }
    static QString paraCentru(const QString &text, int marime)
    {
        return u"<w:p>\n  <w:pPr><w:jc w:val=\"center\"/><w:rPr>"_s + proprietati(true, marime)
               + u"</w:rPr></w:pPr>\n  <w:r><w:rPr>"_s + proprietati(true, marime)
               + u"</w:rPr><w:t xml:space=\"preserve\">"_s + text + u"</w:t></w:r>\n</w:p>\n"_s;
    }
    static QString paraGol() { return u"<w:p><w:pPr/></w:p>\n"_s; }

    static QString document(const QString &beneficiar, const QString &data, const QList<QVariantMap> &module,
                            const QString &numar, const CadruDocx &cadru = {})
    {
        QString s = kDocxDeclaratie + u"<w:document xmlns:w=\""_s + kDocxNsW + u"\">\n<w:body>\n"_s;
        s += paraCentru(cadru.titlu, 32);
        s += paraCentru(u"NR: "_s + docx::esc(numar) + u" din "_s + docx::esc(data), 26);
        s += paraGol();
        for (const QVariantMap &m : module) {
            s += para(docx::esc(m.value(u"titlu"_s).toString()), true, 24, 200);
            for (const QString &bucata : m.value(u"continut"_s).toString().split(u'\n'))
                s += para(docx::esc(bucata));
        }
        s += paraGol() + paraGol();
        const QString linie(25, u'_');
        s += u"<w:tbl>\n  <w:tblPr>\n    <w:tblW w:w=\"5000\" w:type=\"pct\"/>\n    <w:tblBorders>\n"_s;
        for (const char *latura : {"top", "left", "bottom", "right", "insideH", "insideV"})
            s += u"      <w:%1 w:val=\"none\" w:sz=\"0\" w:space=\"0\" w:color=\"auto\"/>\n"_s.arg(QLatin1StringView(latura));
        s += u"    </w:tblBorders>\n  </w:tblPr>\n"_s
             u"  <w:tblGrid><w:gridCol w:w=\"4513\"/><w:gridCol w:w=\"4513\"/></w:tblGrid>\n  <w:tr>\n"_s;
        const QString tc = u"    <w:tc>\n      <w:tcPr><w:tcW w:w=\"2500\" w:type=\"pct\"/></w:tcPr>\n      "_s;
        const QString intre = u"\n      "_s;
        const QString sfarsitTc = u"\n    </w:tc>\n"_s;
        s += tc + para(cadru.semnaturaStanga, true, 20) + intre + paraGol() + intre + paraGol() + intre + para(linie)
             + sfarsitTc;
        s += tc + para(cadru.semnaturaDreapta, true, 20) + intre + para(docx::esc(beneficiar)) + intre
             + para(cadru.functieDreapta) + intre + paraGol() + intre + para(linie) + sfarsitTc;
        s += u"  </w:tr>\n</w:tbl>\n</w:body>\n</w:document>"_s;
        return s;
    }
};

QVariantMap docxModul(const QString &titlu, const QString &continut)
{
    return {{u"titlu"_s, titlu}, {u"continut"_s, continut}};
}

QByteArray docxParte(const QByteArray &pachet, const QString &nume)
{
    return platform::ZipReader::fromBytes(pachet).read(nume);
}

} // namespace

Q_DECLARE_METATYPE(QList<QVariantMap>)

class TstDocxGenerator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void packageHasTheFivePartsInOrder()
    {
        const QByteArray pachet = DocxGenerator::genereaza(u"Școala 1"_s, u"01.09.2026"_s, {docxModul(u"A"_s, u"b"_s)}, u"7"_s);
        const platform::ZipReader zip = platform::ZipReader::fromBytes(pachet);
        QCOMPARE(zip.names(), QStringList({u"[Content_Types].xml"_s, u"_rels/.rels"_s, u"word/_rels/document.xml.rels"_s,
                                           u"word/styles.xml"_s, u"word/document.xml"_s}));
        for (const QString &nume : zip.names()) {
            const QByteArray parte = zip.read(nume);
            QVERIFY2(parte.startsWith(kDocxDeclaratie.toUtf8()), qPrintable(nume));
            QVERIFY2(!parte.startsWith("\xEF\xBB\xBF"), qPrintable(nume));
            QVERIFY2(!parte.endsWith('\n') && parte.endsWith('>'), qPrintable(nume));
        }
    }

    void fixedPartsMatchTheFormat()
    {
        const QByteArray pachet = DocxGenerator::genereaza({}, {}, {}, {});
        const QString tipuri = kDocxDeclaratie
            + u"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
              u"  <Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
              u"  <Default Extension=\"xml\" ContentType=\"application/xml\"/>\n"
              u"  <Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>\n"
              u"  <Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>\n"
              u"</Types>"_s;
        const QString rels = kDocxDeclaratie
            + u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"_s;
        const QString docRels = kDocxDeclaratie
            + u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/></Relationships>"_s;
        const QString stiluri = kDocxDeclaratie + u"<w:styles xmlns:w=\""_s + kDocxNsW + u"\">"_s
            + u"<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:rPr>"_s
            + kDocxFonturi + u"<w:sz w:val=\"22\"/></w:rPr><w:pPr><w:spacing w:after=\"120\" w:line=\"276\" w:lineRule=\"auto\"/></w:pPr></w:style>"_s
            + u"<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:pPr><w:jc w:val=\"center\"/><w:spacing w:before=\"240\" w:after=\"120\"/></w:pPr><w:rPr>"_s
            + kDocxFonturi + u"<w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"_s
            + u"<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/><w:pPr><w:spacing w:before=\"200\" w:after=\"80\"/></w:pPr><w:rPr>"_s
            + kDocxFonturi + u"<w:b/><w:sz w:val=\"24\"/></w:rPr></w:style></w:styles>"_s;
        const QList<std::pair<QString, QString>> asteptate = {
            {u"[Content_Types].xml"_s, tipuri}, {u"_rels/.rels"_s, rels},
            {u"word/_rels/document.xml.rels"_s, docRels}, {u"word/styles.xml"_s, stiluri}};
        for (const auto &[nume, xml] : asteptate) {
            QString eroare;
            const QString real = docx_fixture::arbore(docxParte(pachet, nume), &eroare);
            QVERIFY2(eroare.isEmpty(), qPrintable(nume + u": "_s + eroare));
            QCOMPARE(real, docx_fixture::arbore(xml.toUtf8()));
        }
        // The fixed parts put one element on a line, two spaces a level.
        QVERIFY(docxParte(pachet, u"[Content_Types].xml"_s).contains("\n  <Default Extension=\"rels\""));
    }

    void mainPartMatchesTheFormat_data()
    {
        QTest::addColumn<QString>("beneficiar");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QList<QVariantMap>>("module");
        QTest::addColumn<QString>("numar");

        QTest::newRow("blank middle line") << u"Școala Gimnazială nr. 1"_s << u"01-09-2026"_s
                                           << QList<QVariantMap>{docxModul(u"Obiectul"_s, u"Prima\n\nA treia"_s)} << u"12"_s;
        QTest::newRow("slash in number") << u"X"_s << u"02.09.2026"_s << QList<QVariantMap>{docxModul(u"T"_s, u"c"_s)}
                                         << u"12/2026"_s;
        QTest::newRow("escapes everywhere")
            << u"Popescu & Fiii <SRL> \"Alfa\" 'B'"_s << u"<azi>"_s
            << QList<QVariantMap>{docxModul(u"Art. 1 & <2>"_s, u"a \"b\" & 'c' <d>"_s)} << u"1&2"_s;
        QTest::newRow("no modules") << u"Y"_s << u"d"_s << QList<QVariantMap>{} << u"3"_s;
        QTest::newRow("no beneficiary") << QString() << u"d"_s << QList<QVariantMap>{docxModul(u"T"_s, u"c"_s)} << u"4"_s;
        QTest::newRow("carriage return kept") << u"Z"_s << u"d"_s << QList<QVariantMap>{docxModul(u"T"_s, u"r1\r\nr2"_s)}
                                              << u"5"_s;
        QTest::newRow("missing fields and empty body")
            << u"Z"_s << u"d"_s << QList<QVariantMap>{QVariantMap{}, docxModul(QString(), QString())} << u"6"_s;
    }
    void mainPartMatchesTheFormat()
    {
        QFETCH(QString, beneficiar);
        QFETCH(QString, data);
        QFETCH(QList<QVariantMap>, module);
        QFETCH(QString, numar);
        const QByteArray real = docxParte(DocxGenerator::genereaza(beneficiar, data, module, numar), u"word/document.xml"_s);
        QString eroare;
        const QString arbore = docx_fixture::arbore(real, &eroare);
        QVERIFY2(eroare.isEmpty(), qPrintable(eroare));
        QCOMPARE(arbore, docx_fixture::arbore(DocxAsteptat::document(beneficiar, data, module, numar).toUtf8()));
        // Line for line as the format's text forms lay it out.
        QCOMPARE(QString::fromUtf8(real), DocxAsteptat::document(beneficiar, data, module, numar));
    }

    void emptyModuleListHasThreeEmptyParagraphs()
    {
        const QByteArray xml = docxParte(DocxGenerator::genereaza(u"B"_s, u"d"_s, {}, u"1"_s), u"word/document.xml"_s);
        const QString arbore = docx_fixture::arbore(xml);
        const QString gol = u"{%1}p({%1}pPr())"_s.arg(kDocxNsW);
        // One after the number line, two before the table; the table's cells add three more.
        QCOMPARE(arbore.count(gol), 6);
    }

    void ownFrameReplacesTheContractTexts()
    {
        CadruDocx cadru;
        cadru.titlu = u"Adresă"_s;
        cadru.semnaturaStanga = u"EMITENT,"_s;
        cadru.semnaturaDreapta = u"DESTINATAR,"_s;
        cadru.functieDreapta = u"Inspector,"_s;
        const QList<QVariantMap> module{docxModul(u"T"_s, u"c"_s)};
        const QByteArray xml = docxParte(DocxGenerator::genereaza(u"B"_s, u"d"_s, module, u"1"_s, cadru), u"word/document.xml"_s);
        QCOMPARE(QString::fromUtf8(xml), DocxAsteptat::document(u"B"_s, u"d"_s, module, u"1"_s, cadru));
        QVERIFY(!xml.contains("Contract prestări"));
    }

    // Text that XML cannot hold would make a package no word processor opens.
    void forbiddenCharactersAreDropped()
    {
        const QString urat = u"a\u0001b\u000Bc\uFFFEd"_s + QChar(0xD800) + u"e\U0001F600f\tg"_s;
        const QByteArray pachet = DocxGenerator::genereaza(urat, urat, {docxModul(urat, urat)}, urat);
        QString eroare;
        const QString arbore = docx_fixture::arbore(docxParte(pachet, u"word/document.xml"_s), &eroare);
        QVERIFY2(eroare.isEmpty(), qPrintable(eroare));
        QVERIFY(arbore.contains(u"'NR: abcde\U0001F600f\tg din abcde\U0001F600f\tg'"_s));
        QCOMPARE(docx::doarCaractereXml(urat), u"abcde\U0001F600f\tg"_s);
    }

    void escapeReplacesAmpersandFirst()
    {
        QCOMPARE(docx::esc(u"&lt; <a href=\"x\">'&'</a>"_s),
                 u"&amp;lt; &lt;a href=&quot;x&quot;&gt;&apos;&amp;&apos;&lt;/a&gt;"_s);
    }

    // An independent reader (python3-docx) opens the package and finds its texts.
    void independentReaderFindsTheTexts()
    {
        const QList<QVariantMap> module{docxModul(u"Art. 1 & <obiect>"_s, u"Rândul unu\n\nRândul „trei”"_s)};
        const outside_tool::Result r = docx_fixture::citesteCuPythonDocx(
            DocxGenerator::genereaza(u"Liceul \"Ion\" & Co"_s, u"15-12-2026"_s, module, u"7/2026"_s));
        VERIDAN_CHECK_TOOL(r);
        const QStringList linii = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(linii.mid(0, 8), QStringList({u"P:Contract prestări servicii informatice"_s, u"P:NR: 7/2026 din 15-12-2026"_s,
                                               u"P:"_s, u"P:Art. 1 & <obiect>"_s, u"P:Rândul unu"_s, u"P:"_s,
                                               u"P:Rândul „trei”"_s, u"P:"_s}));
        QVERIFY(linii.contains(u"C:0,0:PRESTATORUL DE SERVICII INFORMATICE,|||_________________________"_s));
        QVERIFY(linii.contains(u"C:0,1:BENEFICIAR,|Liceul \"Ion\" & Co|Director,||_________________________"_s));

        const outside_tool::Result gol = docx_fixture::citesteCuPythonDocx(DocxGenerator::genereaza({}, u"d"_s, {}, u"1"_s));
        VERIDAN_CHECK_TOOL(gol);
        QVERIFY(QString::fromUtf8(gol.out).contains(u"C:0,1:BENEFICIAR,||Director,||_________________________"_s));
    }
};

QTEST_MAIN(TstDocxGenerator)
#include "tst_docx_generator.moc"
