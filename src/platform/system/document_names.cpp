#include "platform/system/document_names.h"

#include "platform/system/probed_folder.h"
#include "platform/system/standard_folders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace platform {

QString cleanNamePart(const QString &text)
{
    // Composed first, so a letter typed with a combining accent stays one letter.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(composed.size());
    bool inRun = false;
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const QChar c = composed[i];
        const bool high = c.isHighSurrogate() && i + 1 < composed.size();
        const char32_t code = high ? QChar::surrogateToUcs4(c, composed[i + 1]) : c.unicode();
        const bool keep = QChar::isLetter(code) || QChar::isDigit(code) || code == U'_' || code == U'-';
        if (keep) {
            out += high ? composed.mid(i, 2) : QString(c);
            inRun = false;
        } else if (!inRun) {
            out += u'_';
            inRun = true;
        }
        if (high)
            ++i;
    }
    return out;
}

namespace {

// Control and format characters (the bidirectional overrides among them) can make a name read
// other than it is, "fdp.exe" shown as "exe.pdf"; the rest Windows refuses.
bool refusedInName(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph || QStringView(u"<>:\"|?*").contains(c);
}

} // namespace

QString namePartAsGiven(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c == u'/' || c == u'\\' || refusedInName(c))
            c = u'_';
    return out;
}

QString documentFileName(const QString &kind, const QString &subject, const QString &extension, const QDateTime &when)
{
    QString name = cleanNamePart(kind) + u'_' + cleanNamePart(subject) + u'_' + when.toString(u"yyyyMMdd_HHmmss"_s);
    if (!extension.isEmpty())
        name += u'.' + extension;
    return name;
}

QString documentFileName(const QString &kind, const QString &subject, const QString &extension)
{
    return documentFileName(kind, subject, extension, QDateTime::currentDateTime());
}

namespace {

enum class LeadingDots { Drop, Keep };

// The longest start of `base` of whole characters (a letter with its accents, an emoji) that
// fits in `room` bytes of UTF-8.
QString fittingStart(const QString &base, qsizetype room)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, base);
    qsizetype end = 0;
    for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        if (QStringView(base).left(next).toUtf8().size() > room)
            break;
        end = next;
    }
    return base.left(end);
}

// A name over `maxBytes` of UTF-8 cut on a character boundary, its extension kept.
QString cutToBytes(const QString &name, qsizetype maxBytes)
{
    if (name.toUtf8().size() <= maxBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    QString extension = dot > 0 ? name.mid(dot) : QString();
    // A "suffix" that long is part of the name, not a kind of file.
    if (extension.size() > 16)
        extension.clear();
    const QString base = name.left(name.size() - extension.size());
    return fittingStart(base, maxBytes - extension.toUtf8().size()) + extension;
}

QString cleanedServerName(const QString &name, const QString &fallback, LeadingDots leading)
{
    QString base = name;
    const qsizetype slash = std::max(base.lastIndexOf(u'/'), base.lastIndexOf(u'\\'));
    if (slash >= 0)
        base = base.mid(slash + 1);
    QString out;
    for (QChar c : base)
        out += refusedInName(c) ? QChar(u'_') : c;
    // Windows drops trailing dots and blanks.
    while (!out.isEmpty() && (out.endsWith(u'.') || out.endsWith(u' ')))
        out.chop(1);
    // A leading dot hides the file elsewhere.
    while (leading == LeadingDots::Drop && !out.isEmpty() && (out.startsWith(u'.') || out.startsWith(u' ')))
        out.remove(0, 1);
    static const QSet<QString> devices{u"CON"_s,  u"PRN"_s,  u"AUX"_s,  u"NUL"_s,  u"COM1"_s, u"COM2"_s, u"COM3"_s,
                                       u"COM4"_s, u"COM5"_s, u"COM6"_s, u"COM7"_s, u"COM8"_s, u"COM9"_s, u"LPT1"_s,
                                       u"LPT2"_s, u"LPT3"_s, u"LPT4"_s, u"LPT5"_s, u"LPT6"_s, u"LPT7"_s, u"LPT8"_s,
                                       u"LPT9"_s};
    if (devices.contains(out.section(u'.', 0, 0).trimmed().toUpper()))
        out.prepend(u'_');
    if (leading == LeadingDots::Drop && out.size() > 180) {
        const QString suffix = QFileInfo(out).suffix().left(10);
        out = out.left(180 - suffix.size() - 1) + (suffix.isEmpty() ? QString() : u'.' + suffix);
    }
    // The file systems' own limit: 255 bytes to a name.
    out = cutToBytes(out, 255);
    return out.isEmpty() ? fallback : out;
}

} // namespace

QString safeServerFileName(const QString &name, const QString &fallback)
{
    return cleanedServerName(name, fallback, LeadingDots::Drop);
}

QString serverFileNameAsSent(const QString &name, const QString &fallback)
{
    return cleanedServerName(name, fallback, LeadingDots::Keep);
}

QString safeServerFileName(const QString &name, const QString &fallback, const QString &extension)
{
    QString out = safeServerFileName(name, fallback);
    if (!out.endsWith(extension, Qt::CaseInsensitive))
        out += extension;
    return out;
}

bool isOpenableDocument(const QString &fileName)
{
    static const QSet<QString> allowed{u"pdf"_s, u"doc"_s,  u"docx"_s, u"odt"_s, u"rtf"_s, u"txt"_s, u"csv"_s,
                                       u"xls"_s, u"xlsx"_s, u"ods"_s,  u"ppt"_s, u"pptx"_s, u"odp"_s, u"xml"_s,
                                       u"png"_s, u"jpg"_s,  u"jpeg"_s, u"gif"_s, u"bmp"_s, u"tif"_s, u"tiff"_s};
    const QString base = fileName.section(u'/', -1).section(u'\\', -1);
    const qsizetype dot = base.lastIndexOf(u'.');
    return dot > 0 && allowed.contains(base.mid(dot + 1).toLower());
}

QString personalDocumentFolder(PersonalFolder folder, const QString &subfolder)
{
    QString root;
    switch (folder) {
    case PersonalFolder::Documents: root = documentsFolder(); break;
    case PersonalFolder::Downloads: root = downloadsFolder(); break;
    case PersonalFolder::Temporary: root = temporaryFolder(); break;
    }
    const QString sub = safeServerFileName(subfolder, QString());
    if (sub.isEmpty())
        return root;
    QDir dir(root);
    if (dir.mkpath(sub) || folder != PersonalFolder::Temporary)
        // A user's document that cannot go where it belongs is not saved elsewhere as if it
        // were: the caller's write fails there and says so.
        return dir.filePath(sub);
    QDir temp(temporaryFolder());
    return temp.mkpath(sub) ? temp.filePath(sub) : temporaryFolder();
}

QString programOrDocumentsSubfolder(const QString &name, bool *besideProgram)
{
    const QString beside = probedProgramSubfolder(name);
    if (besideProgram)
        *besideProgram = !beside.isEmpty();
    return !beside.isEmpty() ? beside : personalDocumentFolder(PersonalFolder::Documents, name);
}

} // namespace platform
