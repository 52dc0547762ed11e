#include "platform/docs/zip_archive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>

#include "platform/docs/document_error.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

const QString &notArchiveMessage()
{
    static const QString message = u"Fișierul nu este o arhivă ZIP validă."_s;
    return message;
}

[[noreturn]] void failArchiveDamaged()
{
    throw DocumentError(u"Arhiva ZIP este deteriorată și nu poate fi citită."_s);
}

QString zipNumber(qint64 n)
{
    return QLocale(QLocale::Romanian, QLocale::Romania).toString(n);
}

[[noreturn]] void failTooManyEntries(const ZipBudget &budget)
{
    throw DocumentError(u"Fișierul are prea multe părți pentru a fi citit (peste %1)."_s
                            .arg(zipNumber(budget.entries)));
}

[[noreturn]] void failTooLarge(const ZipBudget &budget)
{
    constexpr qint64 mb = 1024 * 1024;
    const QString marime = budget.totalBytes >= mb ? zipNumber(budget.totalBytes / mb) + u" MB"_s
                                                   : zipNumber(budget.totalBytes / 1024) + u" KB"_s;
    throw DocumentError(u"Fișierul este prea mare pentru a fi citit: conținutul lui are peste %1 după "
                        u"dezarhivare."_s.arg(marime));
}

[[noreturn]] void failWrite()
{
    throw DocumentError(u"Arhiva ZIP nu a putut fi scrisă."_s);
}

} // namespace

// ---- ZipWriter ---------------------------------------------------------------------------

struct ZipWriter::Impl
{
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<QSaveFile> file;
    QuaZip zip;
    bool finished = false;

    void start(QIODevice *device)
    {
        zip.setIoDevice(device);
        zip.setUtf8Enabled(true);
        // The device stays ours: QSaveFile must be committed, not closed, by us.
        zip.setAutoClose(false);
        if (!zip.open(QuaZip::mdCreate))
            failWrite();
    }

    QuaZipFile *openEntry(QuaZipFile &entry, const QString &name, bool folder)
    {
        if (finished)
            failWrite();
        QuaZipNewInfo info(name);
        if (folder)
            info.externalAttr = 0x10; // the DOS directory flag
        if (!entry.open(QIODevice::WriteOnly, info, nullptr, 0, folder ? 0 : Z_DEFLATED, folder ? 0 : Z_DEFAULT_COMPRESSION))
            failWrite();
        return &entry;
    }

    void closeEntry(QuaZipFile &entry)
    {
        entry.close();
        if (entry.getZipError() != ZIP_OK)
            failWrite();
    }
};

ZipWriter::ZipWriter() : d(std::make_unique<Impl>())
{
    d->buffer.setBuffer(&d->bytes);
    d->buffer.open(QIODevice::WriteOnly);
    d->start(&d->buffer);
}

ZipWriter::ZipWriter(const QString &path) : d(std::make_unique<Impl>())
{
    d->file = std::make_unique<QSaveFile>(path);
    if (!d->file->open(QIODevice::WriteOnly))
        throw DocumentError(u"Fișierul „%1” nu poate fi scris."_s.arg(QDir::toNativeSeparators(path)));
    d->start(d->file.get());
}

ZipWriter::~ZipWriter()
{
    if (!d->finished && d->zip.isOpen())
        d->zip.close();
    // An unfinished QSaveFile is discarded on destruction, leaving any older file in place.
}

void ZipWriter::add(const QString &name, const QByteArray &data)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\'))
        throw DocumentError(u"Numele „%1” nu poate intra într-o arhivă ZIP."_s.arg(name));
    QuaZipFile entry(&d->zip);
    d->openEntry(entry, name, name.endsWith(u'/') && data.isEmpty());
    if (entry.write(data) != data.size())
        failWrite();
    d->closeEntry(entry);
}

void ZipWriter::addFile(const QString &name, const QString &sourcePath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        throw DocumentError(u"Fișierul „%1” nu poate fi deschis."_s.arg(QDir::toNativeSeparators(sourcePath)));
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.endsWith(u'/'))
        throw DocumentError(u"Numele „%1” nu poate intra într-o arhivă ZIP."_s.arg(name));
    QuaZipFile entry(&d->zip);
    d->openEntry(entry, name, false);
    QByteArray chunk;
    while (!(chunk = source.read(1 << 16)).isEmpty()) {
        if (entry.write(chunk) != chunk.size())
            failWrite();
    }
    if (source.error() != QFileDevice::NoError)
        throw DocumentError(u"Fișierul „%1” nu poate fi citit."_s.arg(QDir::toNativeSeparators(sourcePath)));
    d->closeEntry(entry);
}

QByteArray ZipWriter::finish()
{
    if (d->finished)
        failWrite();
    d->finished = true;
    d->zip.close();
    if (d->zip.getZipError() != ZIP_OK)
        failWrite();
    if (d->file) {
        if (!d->file->commit())
            throw DocumentError(u"Fișierul „%1” nu a putut fi salvat."_s.arg(QDir::toNativeSeparators(d->file->fileName())));
        return {};
    }
    d->buffer.close();
    return d->bytes;
}

// ---- ZipReader ---------------------------------------------------------------------------

struct ZipReader::Impl
{
    QByteArray bytes;
    QBuffer buffer;
    QFile file;
    QuaZip zip;
    QStringList names;

    // Every entry is counted and its declared size summed before anything is unpacked; `read`
    // refuses data that differs from the declared size, so the sum bounds all reads together.
    void open(QIODevice *device, const ZipBudget &budget)
    {
        if (!device->peek(2).startsWith("PK"))
            throw DocumentError(notArchiveMessage());
        zip.setIoDevice(device);
        if (!zip.open(QuaZip::mdUnzip))
            throw DocumentError(notArchiveMessage());
        if (zip.getEntriesCount() > budget.entries)
            failTooManyEntries(budget);
        quint64 total = 0;
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            if (names.size() >= budget.entries)
                failTooManyEntries(budget);
            QuaZipFileInfo64 info;
            if (!zip.getCurrentFileInfo(&info))
                failArchiveDamaged();
            total += std::min<quint64>(info.uncompressedSize, static_cast<quint64>(budget.totalBytes) + 1);
            if (total > static_cast<quint64>(budget.totalBytes))
                failTooLarge(budget);
            names.append(info.name);
        }
        if (zip.getZipError() != UNZ_OK)
            failArchiveDamaged();
    }
};

ZipReader::ZipReader(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
ZipReader::ZipReader(ZipReader &&) noexcept = default;
ZipReader &ZipReader::operator=(ZipReader &&) noexcept = default;
ZipReader::~ZipReader() = default;

ZipReader ZipReader::fromFile(const QString &path, ZipBudget budget)
{
    auto impl = std::make_unique<Impl>();
    impl->file.setFileName(path);
    if (!impl->file.open(QIODevice::ReadOnly))
        throw DocumentError(u"Fișierul „%1” nu poate fi deschis."_s.arg(QDir::toNativeSeparators(path)));
    impl->open(&impl->file, budget);
    return ZipReader(std::move(impl));
}

ZipReader ZipReader::fromBytes(const QByteArray &bytes, ZipBudget budget)
{
    auto impl = std::make_unique<Impl>();
    impl->bytes = bytes;
    impl->buffer.setBuffer(&impl->bytes);
    impl->buffer.open(QIODevice::ReadOnly);
    impl->open(&impl->buffer, budget);
    return ZipReader(std::move(impl));
}

QStringList ZipReader::names() const
{
    return d->names;
}

bool ZipReader::contains(const QString &name) const
{
    return d->names.contains(name);
}

QByteArray ZipReader::read(const QString &name, qint64 maxSize) const
{
    if (!d->names.contains(name) || !d->zip.setCurrentFile(name, QuaZip::csSensitive))
        throw DocumentError(u"Arhiva nu conține fișierul „%1”."_s.arg(name));
    QuaZipFileInfo64 info;
    if (!d->zip.getCurrentFileInfo(&info))
        failArchiveDamaged();
    if (info.isEncrypted())
        throw DocumentError(u"Fișierul „%1” din arhivă este protejat cu parolă."_s.arg(name));
    if (info.uncompressedSize > static_cast<quint64>(maxSize))
        throw DocumentError(u"Fișierul „%1” din arhivă este prea mare."_s.arg(name));
    QuaZipFile entry(&d->zip);
    if (!entry.open(QIODevice::ReadOnly))
        failArchiveDamaged();
    // The stored size bounds what inflating may produce, so this read is bounded too.
    QByteArray data = entry.read(static_cast<qint64>(info.uncompressedSize) + 1);
    entry.close();
    if (entry.getZipError() != UNZ_OK || data.size() != static_cast<qsizetype>(info.uncompressedSize))
        failArchiveDamaged();
    return data;
}

} // namespace platform
