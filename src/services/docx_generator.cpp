#include "services/docx_generator.h"

#include "platform/docs/zip_archive.h"
#include "services/docx_xml.h"

#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace {

const QString kNsW = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"_s;
const QString kNsTipuri = u"http://schemas.openxmlformats.org/package/2006/content-types"_s;
const QString kNsRelatii = u"http://schemas.openxmlformats.org/package/2006/relationships"_s;
const QString kRelatieOfficeDocument = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"_s;
const QString kRelatieStiluri = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"_s;

// One part: declaration with standalone="yes", two-space indentation, no line feed after the root.
class ParteDocx
{
public:
    ParteDocx() : m_xml(&m_bytes)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(2);
        m_xml.writeStartDocument(u"1.0"_s, true);
    }
    QXmlStreamWriter &xml() { return m_xml; }
    QByteArray gata()
    {
        m_xml.writeEndDocument();
        while (m_bytes.endsWith('\n'))
            m_bytes.chop(1);
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    QXmlStreamWriter m_xml;
};

// Writes the WordprocessingML elements of the main part and of the styles.
class ScriitorW
{
public:
    explicit ScriitorW(QXmlStreamWriter &xml) : x(xml) {}

    void start(const QString &nume) { x.writeStartElement(kNsW, nume); }
    void end() { x.writeEndElement(); }
    void gol(const QString &nume, std::initializer_list<std::pair<QString, QString>> atribute = {})
    {
        x.writeEmptyElement(kNsW, nume);
        for (const auto &[cheie, valoare] : atribute)
            x.writeAttribute(kNsW, cheie, valoare);
    }
    void fonturi() { gol(u"rFonts"_s, {{u"ascii"_s, u"Arial"_s}, {u"hAnsi"_s, u"Arial"_s}, {u"cs"_s, u"Arial"_s}}); }
    void proprietatiRun(bool bold, int marime)
    {
        start(u"rPr"_s);
        fonturi();
        if (bold)
            gol(u"b"_s);
        gol(u"sz"_s, {{u"val"_s, QString::number(marime)}});
        end();
    }

private:
    QXmlStreamWriter &x;
};

QByteArray tipuriContinut()
{
    ParteDocx p;
    QXmlStreamWriter &x = p.xml();
    x.writeDefaultNamespace(kNsTipuri);
    x.writeStartElement(kNsTipuri, u"Types"_s);
    const auto implicit = [&](const QString &extensie, const QString &tip) {
        x.writeEmptyElement(kNsTipuri, u"Default"_s);
        x.writeAttribute(u"Extension"_s, extensie);
        x.writeAttribute(u"ContentType"_s, tip);
    };
    const auto inlocuire = [&](const QString &parte, const QString &tip) {
        x.writeEmptyElement(kNsTipuri, u"Override"_s);
        x.writeAttribute(u"PartName"_s, parte);
        x.writeAttribute(u"ContentType"_s, tip);
    };
    implicit(u"rels"_s, u"application/vnd.openxmlformats-package.relationships+xml"_s);
    implicit(u"xml"_s, u"application/xml"_s);
    inlocuire(u"/word/document.xml"_s, u"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"_s);
    inlocuire(u"/word/styles.xml"_s, u"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"_s);
    x.writeEndElement();
    return p.gata();
}

QByteArray relatii(const QString &tip, const QString &tinta)
{
    ParteDocx p;
    QXmlStreamWriter &x = p.xml();
    x.writeDefaultNamespace(kNsRelatii);
    x.writeStartElement(kNsRelatii, u"Relationships"_s);
    x.writeEmptyElement(kNsRelatii, u"Relationship"_s);
    x.writeAttribute(u"Id"_s, u"rId1"_s);
    x.writeAttribute(u"Type"_s, tip);
    x.writeAttribute(u"Target"_s, tinta);
    x.writeEndElement();
    return p.gata();
}

QByteArray stiluri()
{
    ParteDocx p;
    QXmlStreamWriter &x = p.xml();
    ScriitorW w(x);
    x.writeNamespace(kNsW, u"w"_s);
    w.start(u"styles"_s);

    w.start(u"style"_s);
    x.writeAttribute(kNsW, u"type"_s, u"paragraph"_s);
    x.writeAttribute(kNsW, u"default"_s, u"1"_s);
    x.writeAttribute(kNsW, u"styleId"_s, u"Normal"_s);
    w.gol(u"name"_s, {{u"val"_s, u"Normal"_s}});
    w.proprietatiRun(false, 22);
    w.start(u"pPr"_s);
    w.gol(u"spacing"_s, {{u"after"_s, u"120"_s}, {u"line"_s, u"276"_s}, {u"lineRule"_s, u"auto"_s}});
    w.end();
    w.end();

    const auto titlu = [&](const QString &id, const QString &nume, bool centrat, const QString &inainte,
                           const QString &dupa, int marime) {
        w.start(u"style"_s);
        x.writeAttribute(kNsW, u"type"_s, u"paragraph"_s);
        x.writeAttribute(kNsW, u"styleId"_s, id);
        w.gol(u"name"_s, {{u"val"_s, nume}});
        w.start(u"pPr"_s);
        if (centrat)
            w.gol(u"jc"_s, {{u"val"_s, u"center"_s}});
        w.gol(u"spacing"_s, {{u"before"_s, inainte}, {u"after"_s, dupa}});
        w.end();
        w.proprietatiRun(true, marime);
        w.end();
    };
    titlu(u"Heading1"_s, u"heading 1"_s, true, u"240"_s, u"120"_s, 32);
    titlu(u"Heading2"_s, u"heading 2"_s, false, u"200"_s, u"80"_s, 24);

    w.end();
    return p.gata();
}

QString campModul(const QVariantMap &modul, const QString &cheie)
{
    return modul.value(cheie).toString();
}

// The main part is written as text, line by line, in the layout Word itself reads back.
const QString kFonturi = u"<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\"/>"_s;

QString proprietatiRun(bool bold, int marime)
{
    return kFonturi + (bold ? u"<w:b/>"_s : QString()) + u"<w:sz w:val=\""_s + QString::number(marime) + u"\"/>"_s;
}

// `_para` and `_paraCenter`: the paragraph mark and the one run carry the same properties; the
// text comes escaped.
QString paragraf(const QString &text, bool bold = false, int marime = 22, int spatiuInainte = 0, bool centrat = false)
{
    QString s = u"<w:p>\n  <w:pPr>"_s;
    if (centrat)
        s += u"<w:jc w:val=\"center\"/>"_s;
    if (spatiuInainte >= 1)
        s += u"<w:spacing w:before=\""_s + QString::number(spatiuInainte) + u"\"/>"_s;
    s += u"<w:rPr>"_s + proprietatiRun(bold, marime) + u"</w:rPr></w:pPr>\n  <w:r><w:rPr>"_s
         + proprietatiRun(bold, marime) + u"</w:rPr><w:t xml:space=\"preserve\">"_s + text + u"</w:t></w:r>\n</w:p>\n"_s;
    return s;
}

QString paragrafCentrat(const QString &text, int marime) { return paragraf(text, true, marime, 0, true); }

QString paragrafGol() { return u"<w:p><w:pPr/></w:p>\n"_s; }

QString scapat(const QString &t) { return docx::esc(docx::doarCaractereXml(t)); }

QString celula(const QStringList &paragrafe)
{
    return u"    <w:tc>\n      <w:tcPr><w:tcW w:w=\"2500\" w:type=\"pct\"/></w:tcPr>\n      "_s
           + paragrafe.join(u"\n      "_s) + u"\n    </w:tc>\n"_s;
}

QByteArray documentPrincipal(const QString &beneficiar, const QString &data, const QList<QVariantMap> &module,
                             const QString &numar, const CadruDocx &cadru)
{
    QString s = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\""_s + kNsW
                + u"\">\n<w:body>\n"_s;
    s += paragrafCentrat(scapat(cadru.titlu), 32);
    s += paragrafCentrat(u"NR: "_s + scapat(numar) + u" din "_s + scapat(data), 26);
    s += paragrafGol();
    for (const QVariantMap &modul : module) {
        s += paragraf(scapat(campModul(modul, u"titlu"_s)), true, 24, 200);
        // Line feeds only: a carriage return stays at the end of its piece.
        for (const QString &bucata : campModul(modul, u"continut"_s).split(u'\n'))
            s += paragraf(scapat(bucata));
    }
    s += paragrafGol();
    s += paragrafGol();

    const QString linie(25, u'_');
    s += u"<w:tbl>\n  <w:tblPr>\n    <w:tblW w:w=\"5000\" w:type=\"pct\"/>\n    <w:tblBorders>\n"_s;
    for (const QString &latura : {u"top"_s, u"left"_s, u"bottom"_s, u"right"_s, u"insideH"_s, u"insideV"_s})
        s += u"      <w:"_s + latura + u" w:val=\"none\" w:sz=\"0\" w:space=\"0\" w:color=\"auto\"/>\n"_s;
    s += u"    </w:tblBorders>\n  </w:tblPr>\n"_s;
    // The format requires the grid; readers that follow it strictly refuse a table without one.
    s += u"  <w:tblGrid><w:gridCol w:w=\"4513\"/><w:gridCol w:w=\"4513\"/></w:tblGrid>\n"_s;
    s += u"  <w:tr>\n"_s;
    s += celula({paragraf(scapat(cadru.semnaturaStanga), true, 20), paragrafGol(), paragrafGol(), paragraf(linie)});
    s += celula({paragraf(scapat(cadru.semnaturaDreapta), true, 20), paragraf(scapat(beneficiar)),
                 paragraf(scapat(cadru.functieDreapta)), paragrafGol(), paragraf(linie)});
    s += u"  </w:tr>\n</w:tbl>\n</w:body>\n</w:document>"_s;
    return s.toUtf8();
}

} // namespace

QList<std::pair<QString, QByteArray>> DocxGenerator::parti(const QString &beneficiar, const QString &data,
                                                           const QList<QVariantMap> &module, const QString &numar,
                                                           const CadruDocx &cadru)
{
    return {
        {u"[Content_Types].xml"_s, tipuriContinut()},
        {u"_rels/.rels"_s, relatii(kRelatieOfficeDocument, u"word/document.xml"_s)},
        {u"word/_rels/document.xml.rels"_s, relatii(kRelatieStiluri, u"styles.xml"_s)},
        {u"word/styles.xml"_s, stiluri()},
        {u"word/document.xml"_s, documentPrincipal(beneficiar, data, module, numar, cadru)},
    };
}

QByteArray DocxGenerator::genereaza(const QString &beneficiar, const QString &data, const QList<QVariantMap> &module,
                                    const QString &numar, const CadruDocx &cadru)
{
    platform::ZipWriter zip;
    for (const auto &[nume, continut] : parti(beneficiar, data, module, numar, cadru))
        zip.add(nume, continut);
    return zip.finish();
}
