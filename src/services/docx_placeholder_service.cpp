#include "services/docx_placeholder_service.h"

#include "platform/docs/zip_archive.h"
#include "services/docx_xml.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression &expresiePlaceholder()
{
    static const QRegularExpression re(uR"(\{\{(\w+)\}\})"_s);
    return re;
}

// The run properties may not reach past the end of their run ("</w:r>"): a join then
// removes only the markup between two texts, never text, and the scan stays linear.
const QRegularExpression &expresieCap()
{
    static const QRegularExpression re(
        uR"((\{\{?[^<{}]{0,40})</w:t></w:r>(<w:r[^>]*>)?<w:r[^>]*>(<w:rPr>(?:(?!</w:r>).)*?</w:rPr>)?<w:t[^>]*>)"_s);
    return re;
}

const QRegularExpression &expresieCoada()
{
    static const QRegularExpression re(
        uR"(</w:t></w:r>(<w:r[^>]*>)?<w:r[^>]*>(<w:rPr>(?:(?!</w:r>).)*?</w:rPr>)?<w:t[^>]*>([^<{}]{0,40}\}\}))"_s);
    return re;
}

constexpr int kTreceriMaxime = 5;
constexpr int kContextCaractere = 30;

// A template is a few pages and its pictures; its parts are held as text and copied while
// being filled, so the whole read of one is kept far below the archive reader's own limit.
constexpr platform::ZipBudget kBugetSablon{2'000, 64LL * 1024 * 1024};

platform::ZipReader deschideSablon(const QByteArray &docx)
{
    return platform::ZipReader::fromBytes(docx, kBugetSablon);
}

QString textParte(const platform::ZipReader &zip, const QString &nume)
{
    // Invalid UTF-8 turns into replacement characters rather than failing.
    return QString::fromUtf8(zip.read(nume));
}

} // namespace

bool DocxPlaceholderService::_shouldProcessFile(const QString &nume)
{
    if (nume.endsWith(u'/'))
        return false;
    return nume == u"word/document.xml"_s || nume.startsWith(u"word/header"_s) || nume.startsWith(u"word/footer"_s)
           || nume == u"word/footnotes.xml"_s || nume == u"word/endnotes.xml"_s;
}

QString DocxPlaceholderService::_normalizeRunsForPlaceholders(const QString &xml)
{
    QString text = xml;
    for (int trecere = 0; trecere < kTreceriMaxime; ++trecere) {
        QString urmator = text;
        urmator.replace(expresieCap(), u"\\1"_s);
        urmator.replace(expresieCoada(), u"\\3"_s);
        if (urmator == text)
            break;
        text = std::move(urmator);
    }
    return text;
}

QString DocxPlaceholderService::_replacePlaceholders(const QString &xml, const QMap<QString, QString> &valori)
{
    // One pass over the matches: inserted text is never searched again.
    QString out;
    out.reserve(xml.size());
    qsizetype dupaUltimul = 0;
    auto it = expresiePlaceholder().globalMatch(xml);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const auto gasit = valori.constFind(m.captured(1));
        if (gasit == valori.constEnd())
            continue;
        out.append(QStringView(xml).mid(dupaUltimul, m.capturedStart() - dupaUltimul));
        out.append(docx::esc(docx::doarCaractereXml(gasit.value())));
        dupaUltimul = m.capturedEnd();
    }
    out.append(QStringView(xml).mid(dupaUltimul));
    return out;
}

QByteArray DocxPlaceholderService::substitute(const QByteArray &docx, const QMap<QString, QString> &valori)
{
    const platform::ZipReader zip = deschideSablon(docx);
    platform::ZipWriter iesire;
    for (const QString &nume : zip.names()) {
        if (nume.endsWith(u'/'))
            iesire.add(nume, {});
        else if (_shouldProcessFile(nume))
            iesire.add(nume, _replacePlaceholders(_normalizeRunsForPlaceholders(textParte(zip, nume)), valori).toUtf8());
        else
            iesire.add(nume, zip.read(nume));
    }
    return iesire.finish();
}

QStringList DocxPlaceholderService::extractPlaceholders(const QByteArray &docx)
{
    const platform::ZipReader zip = deschideSablon(docx);
    QSet<QString> nume;
    for (const QString &intrare : zip.names()) {
        if (!_shouldProcessFile(intrare))
            continue;
        const QString text = _normalizeRunsForPlaceholders(textParte(zip, intrare));
        auto it = expresiePlaceholder().globalMatch(text);
        while (it.hasNext())
            nume.insert(it.next().captured(1));
    }
    QStringList lista(nume.cbegin(), nume.cend());
    // QString's operator< compares UTF-16 code units, as the listing wants.
    std::sort(lista.begin(), lista.end());
    return lista;
}

QList<ContextPlaceholder> DocxPlaceholderService::extractPlaceholdersWithContext(const QByteArray &docx)
{
    const platform::ZipReader zip = deschideSablon(docx);
    const QString principal = u"word/document.xml"_s;
    if (!zip.contains(principal))
        return {};
    static const QRegularExpression eticheta(uR"(<[^>]+>)"_s);
    static const QRegularExpression spatii(uR"(\s+)"_s);
    QString text = _normalizeRunsForPlaceholders(textParte(zip, principal));
    text.replace(eticheta, u" "_s);
    text.replace(spatii, u" "_s);

    QList<ContextPlaceholder> rezultat;
    QHash<QString, qsizetype> pozitie;
    auto it = expresiePlaceholder().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype start = std::max<qsizetype>(0, m.capturedStart() - kContextCaractere);
        const qsizetype sfarsit = std::min<qsizetype>(text.size(), m.capturedEnd() + kContextCaractere);
        const QString fragment = u"…"_s + text.mid(start, sfarsit - start).trimmed() + u"…"_s;
        const QString nume = m.captured(1);
        auto gasit = pozitie.constFind(nume);
        if (gasit == pozitie.constEnd()) {
            gasit = pozitie.insert(nume, rezultat.size());
            rezultat.append({nume, {}});
        }
        rezultat[gasit.value()].fragmente.append(fragment);
    }
    return rezultat;
}
