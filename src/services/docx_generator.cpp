#include "services/docx_generator.h"

#include "platform/docs/zip_archive.h"
#include "services/docx_xml.h"

#include <QXmlStreamWriter>

#include <functional>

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

    // `_para` and `_paraCenter`: the paragraph mark and the one run carry the same properties.
    void paragraf(const QString &text, bool bold = false, int marime = 22, int spatiuInainte = 0, bool centrat = false)
    {
        start(u"p"_s);
        start(u"pPr"_s);
        if (centrat)
            gol(u"jc"_s, {{u"val"_s, u"center"_s}});
        if (spatiuInainte >= 1)
            gol(u"spacing"_s, {{u"before"_s, QString::number(spatiuInainte)}});
        proprietatiRun(bold, marime);
        end();
        start(u"r"_s);
        proprietatiRun(bold, marime);
        x.writeStartElement(kNsW, u"t"_s);
        x.writeAttribute(u"xml:space"_s, u"preserve"_s);
        x.writeCharacters(docx::doarCaractereXml(text));
        x.writeEndElement();
        end();
        end();
    }
    void paragrafCentrat(const QString &text, int marime) { paragraf(text, true, marime, 0, true); }
    void paragrafGol()
    {
        start(u"p"_s);
        gol(u"pPr"_s);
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

QByteArray documentPrincipal(const QString &beneficiar, const QString &data, const QList<QVariantMap> &module,
                             const QString &numar, const CadruDocx &cadru)
{
    ParteDocx p;
    QXmlStreamWriter &x = p.xml();
    ScriitorW w(x);
    x.writeNamespace(kNsW, u"w"_s);
    w.start(u"document"_s);
    w.start(u"body"_s);

    w.paragrafCentrat(cadru.titlu, 32);
    w.paragrafCentrat(u"NR: "_s + numar + u" din "_s + data, 26);
    w.paragrafGol();
    for (const QVariantMap &modul : module) {
        w.paragraf(campModul(modul, u"titlu"_s), true, 24, 200);
        // Line feeds only: a carriage return stays at the end of its piece.
        const QStringList bucati = campModul(modul, u"continut"_s).split(u'\n');
        for (const QString &bucata : bucati)
            w.paragraf(bucata);
    }
    w.paragrafGol();
    w.paragrafGol();

    const QString linie(25, u'_');
    w.start(u"tbl"_s);
    w.start(u"tblPr"_s);
    w.gol(u"tblW"_s, {{u"w"_s, u"5000"_s}, {u"type"_s, u"pct"_s}});
    w.start(u"tblBorders"_s);
    for (const QString &latura : {u"top"_s, u"left"_s, u"bottom"_s, u"right"_s, u"insideH"_s, u"insideV"_s})
        w.gol(latura, {{u"val"_s, u"none"_s}, {u"sz"_s, u"0"_s}, {u"space"_s, u"0"_s}, {u"color"_s, u"auto"_s}});
    w.end();
    w.end();
    // The format requires the grid; readers that follow it strictly refuse a table without one.
    w.start(u"tblGrid"_s);
    w.gol(u"gridCol"_s, {{u"w"_s, u"4513"_s}});
    w.gol(u"gridCol"_s, {{u"w"_s, u"4513"_s}});
    w.end();
    w.start(u"tr"_s);
    const auto celula = [&](const std::function<void()> &paragrafe) {
        w.start(u"tc"_s);
        w.start(u"tcPr"_s);
        w.gol(u"tcW"_s, {{u"w"_s, u"2500"_s}, {u"type"_s, u"pct"_s}});
        w.end();
        paragrafe();
        w.end();
    };
    celula([&] {
        w.paragraf(cadru.semnaturaStanga, true, 20);
        w.paragrafGol();
        w.paragrafGol();
        w.paragraf(linie);
    });
    celula([&] {
        w.paragraf(cadru.semnaturaDreapta, true, 20);
        w.paragraf(beneficiar);
        w.paragraf(cadru.functieDreapta);
        w.paragrafGol();
        w.paragraf(linie);
    });
    w.end();
    w.end();

    w.end();
    w.end();
    return p.gata();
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
