// The secretariat's archive road in memory: a 50 MB archive as the reply's Base64 text,
// decoded and checked, then written whole. Prints CPU seconds and peak memory.

#include "../bench_masuri.h"
#include "core/portofoliu/portofoliu_secretariat.h"
#include "platform/system/downloads_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

// Fills a 50 MB buffer with pseudo-random bytes from a fixed seed, wraps it as Base64 in a JSON
// reply, then takes separate CPU readings for the decode and for the write. The exit code is 0
// only when the decoded size equals the original.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr qsizetype kMarime = 50 * 1024 * 1024;
    // The size is a multiple of 4, so the loop below overwrites each uninitialised byte.
    QByteArray arhiva(kMarime, Qt::Uninitialized);
    QRandomGenerator gen(57);
    for (qsizetype i = 0; i < kMarime; i += 4) {
        const quint32 v = gen.generate();
        memcpy(arhiva.data() + i, &v, 4);
    }
    arhiva[0] = 'P';
    arhiva[1] = 'K';
    const QJsonObject raspuns{{u"base64"_s, QString::fromLatin1(arhiva.toBase64())}, {u"nr_docs"_s, 120}};
    // Frees the raw copy, so it isn't held beside the Base64 text and the decoded bytes.
    arhiva.clear();
    QTemporaryDir dir;
    const double start = bench::cpuSeconds();
    const QByteArray decodat = portofoliu_sec::octetiZip(raspuns, true);
    const double decodare = bench::cpuSeconds();
    platform::saveToFile(QDir(dir.path()).filePath(u"arhiva.zip"_s), decodat);
    const double scriere = bench::cpuSeconds();
    std::printf("decode %.3f s, write %.3f s, %lld bytes, peak %ld KB\n", decodare - start, scriere - decodare,
                static_cast<long long>(decodat.size()), bench::peakRssKb());
    return decodat.size() == kMarime ? 0 : 1;
}
