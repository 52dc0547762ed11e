#pragma once

// What a PDF shows, read back with poppler's tools: one run per document, so that a group of
// test cases lays out and reads one document once instead of once per case.

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>

#include "platform/system/standard_folders.h"
#include "support/outside_tool.h"

namespace pdf_pagini {

struct Cuvant
{
    int pagina = 0; // from 1
    QRectF loc;     // points from the page's top-left corner
    QString text;
};

struct Citire
{
    outside_tool::Result unealta; // pdftotext's run: check it with VERIDAN_CHECK_TOOL first
    QList<Cuvant> cuvinte;
    QStringList pagini; // each page's words joined by blanks; element 0 is page 1
};

// Every word with its place, and the text of every page, from one run.
inline Citire citeste(const QByteArray &pdf)
{
    Citire out;
    out.unealta = outside_tool::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-"), QStringLiteral("-")}, pdf);
    QXmlStreamReader xml(out.unealta.out);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            out.pagini.append(QString());
        } else if (xml.name() == u"word" && !out.pagini.isEmpty()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF stanga(a.value(QLatin1StringView("xMin")).toDouble(), a.value(QLatin1StringView("yMin")).toDouble());
            const QPointF dreapta(a.value(QLatin1StringView("xMax")).toDouble(), a.value(QLatin1StringView("yMax")).toDouble());
            const QString text = xml.readElementText();
            out.cuvinte.append({int(out.pagini.size()), QRectF(stanga, dreapta), text});
            QString &pagina = out.pagini.last();
            pagina += (pagina.isEmpty() ? QString() : QStringLiteral(" ")) + text;
        }
    }
    return out;
}

// A page's words in reading order: lines from the top (words whose middles lie within 2 pt),
// each from the left, all joined by blanks; a table's row reads as one line.
inline QString textInOrdine(const QList<Cuvant> &cuvinte, int pagina)
{
    QList<Cuvant> pe;
    for (const Cuvant &c : cuvinte)
        if (c.pagina == pagina)
            pe.append(c);
    std::stable_sort(pe.begin(), pe.end(), [](const Cuvant &a, const Cuvant &b) { return a.loc.center().y() < b.loc.center().y(); });
    QList<QList<Cuvant>> linii;
    for (const Cuvant &c : pe) {
        if (linii.isEmpty() || qAbs(linii.last().first().loc.center().y() - c.loc.center().y()) > 2)
            linii.append(QList<Cuvant>());
        linii.last().append(c);
    }
    QStringList out;
    for (QList<Cuvant> &l : linii) {
        std::stable_sort(l.begin(), l.end(), [](const Cuvant &a, const Cuvant &b) { return a.loc.left() < b.loc.left(); });
        for (const Cuvant &c : l)
            out.append(c.text);
    }
    return out.join(QStringLiteral(" "));
}

// Whether the page carries this number alone, centred at its foot (A4 portrait).
inline bool numarLaSubsol(const QList<Cuvant> &cuvinte, int pagina, const QString &numar)
{
    for (const Cuvant &c : cuvinte)
        if (c.pagina == pagina && c.text == numar && qAbs(c.loc.center().x() - 595.28 / 2) < 10 && c.loc.top() > 790)
            return true;
    return false;
}

// Whether the two words stand on one line of the page (the two cells of a table row).
inline bool peAceeasiLinie(const QList<Cuvant> &cuvinte, int pagina, const QString &a, const QString &b)
{
    for (const Cuvant &x : cuvinte)
        for (const Cuvant &y : cuvinte)
            if (x.pagina == pagina && y.pagina == pagina && x.text == a && y.text == b
                && qAbs(x.loc.center().y() - y.loc.center().y()) < 2 && x.loc.left() < y.loc.left())
                return true;
    return false;
}

// The title that pdfinfo's output names.
inline QString titlu(const QString &pdfinfo)
{
    for (const QString &l : pdfinfo.split(u'\n'))
        if (l.startsWith(u"Title:"))
            return l.mid(6).trimmed();
    return {};
}

// A home of its own with a Downloads folder, for the cases that check where a register is
// written: the expected place is this fixed folder, not the program's own rule for it.
class AcasaCuDescarcari
{
public:
    AcasaCuDescarcari()
    {
        QDir(m_acasa.path()).mkpath(QStringLiteral("Downloads"));
        platform::setUserFoldersRootForTests(m_acasa.path());
    }
    ~AcasaCuDescarcari() { platform::setUserFoldersRootForTests(std::nullopt); }
    AcasaCuDescarcari(const AcasaCuDescarcari &) = delete;
    AcasaCuDescarcari &operator=(const AcasaCuDescarcari &) = delete;

    QString descarcari() const { return m_acasa.path() + QStringLiteral("/Downloads"); }

private:
    QTemporaryDir m_acasa;
};

} // namespace pdf_pagini
