#pragma once

// Small helpers for the Word tests: packages built in memory, parts read back as trees, and
// Debian's python3-docx as an independent reader.

#include "platform/docs/zip_archive.h"
#include "support/outside_tool.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <utility>

namespace docx_fixture {

using namespace Qt::StringLiterals;

// The element tree of an XML text in one line: "{ns}name[attr=value ...](children)", text as
// 'text'. Layout white space between elements is ignored; the text of "t" elements is kept
// whole, so an empty or blank text still shows.
inline QString arbore(const QByteArray &xml, QString *eroare = nullptr)
{
    QXmlStreamReader r(xml);
    QString out;
    QStringList stiva;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            out += u'{' + r.namespaceUri().toString() + u'}' + r.name().toString();
            QStringList atribute;
            for (const QXmlStreamAttribute &a : r.attributes())
                atribute << u'{' + a.namespaceUri().toString() + u'}' + a.name().toString() + u'=' + a.value().toString();
            if (!atribute.isEmpty())
                out += u'[' + atribute.join(u' ') + u']';
            out += u'(';
            stiva << r.name().toString();
        } else if (r.isEndElement()) {
            out += u')';
            stiva.removeLast();
        } else if (r.isCharacters()) {
            if (!stiva.isEmpty() && stiva.last() == u"t")
                out += u'\'' + r.text().toString() + u'\'';
            else if (!r.isWhitespace())
                out += u"!text:" + r.text().toString();
        }
    }
    if (r.hasError() && eroare)
        *eroare = r.errorString();
    return out;
}

inline QByteArray arhiva(const QList<std::pair<QString, QByteArray>> &intrari)
{
    platform::ZipWriter zip;
    for (const auto &[nume, continut] : intrari)
        zip.add(nume, continut);
    return zip.finish();
}

// A main part around the given body XML (paragraphs and runs).
inline QByteArray documentCu(const QString &corp)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"_s
            + corp + u"</w:body></w:document>"_s)
        .toUtf8();
}

// Reads a package with python3-docx and prints one line a paragraph ("P:text") and one a
// table cell ("C:r,c:text" with its paragraphs joined by "|").
// Debian's own interpreter: the package installs its module there, whatever python3 comes first
// on the path.
inline QString pythonDebian()
{
    return QFile::exists(u"/usr/bin/python3"_s) ? u"/usr/bin/python3"_s : u"python3"_s;
}

inline outside_tool::Result citesteCuPythonDocx(const QByteArray &pachet)
{
    outside_tool::Result verificare = outside_tool::run(pythonDebian(), {u"-c"_s, u"import docx"_s});
    if (verificare.missing || !verificare.error.isEmpty()) {
        verificare.missing = true;
        verificare.error = u"python3-docx is not installed"_s;
        return verificare;
    }
    QTemporaryDir dir;
    const QString cale = dir.filePath(u"doc.docx"_s);
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly) || f.write(pachet) != pachet.size()) {
        outside_tool::Result r;
        r.error = u"cannot write "_s + cale;
        return r;
    }
    f.close();
    const QString script = uR"(import sys, docx
d = docx.Document(sys.argv[1])
for p in d.paragraphs:
    print("P:" + p.text.replace("\n", "\\n").replace("\r", "\\r"))
for t in d.tables:
    for ri, row in enumerate(t.rows):
        for ci, cell in enumerate(row.cells):
            print("C:%d,%d:" % (ri, ci) + "|".join(p.text for p in cell.paragraphs))
)"_s;
    return outside_tool::run(pythonDebian(), {u"-c"_s, script, cale});
}

} // namespace docx_fixture
