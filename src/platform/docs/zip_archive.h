#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

// Writes a ZIP archive (Deflate, UTF-8 entry names) to a file or to bytes. Failures throw
// `DocumentError`.
class ZipWriter final
{
public:
    ZipWriter();                            // into memory; take the result with `finish()`
    explicit ZipWriter(const QString &path); // into a file, replaced only when `finish()` succeeds
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // `name` uses "/" between folders; "folder/" with no data adds an empty folder.
    void add(const QString &name, const QByteArray &data);
    // Copies a file from disk in pieces, so large files never sit in memory whole.
    void addFile(const QString &name, const QString &sourcePath);
    // Closes the archive; returns its bytes when it was written to memory.
    QByteArray finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// What one archive may make the reader hold. A small archive can list far more entries, or
// declare far more unpacked bytes, than any real document; past a limit opening it fails.
struct ZipBudget
{
    qsizetype entries = 10'000;               // entries listed, folders included
    qint64 totalBytes = 1024LL * 1024 * 1024; // the unpacked sizes of all entries together
};

// Reads a ZIP archive from a file or from bytes. Failures throw `DocumentError`.
class ZipReader final
{
public:
    static ZipReader fromFile(const QString &path, ZipBudget budget = {});
    static ZipReader fromBytes(const QByteArray &bytes, ZipBudget budget = {});
    ZipReader(ZipReader &&) noexcept;
    ZipReader &operator=(ZipReader &&) noexcept;
    ~ZipReader();

    // Entry names as stored, folders included (they end with "/").
    QStringList names() const;
    bool contains(const QString &name) const;
    // Refuses entries larger than `maxSize` bytes once unpacked, so a crafted archive
    // cannot exhaust memory.
    QByteArray read(const QString &name, qint64 maxSize = 256 * 1024 * 1024) const;

private:
    struct Impl;
    explicit ZipReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace platform
