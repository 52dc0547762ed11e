#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Saves `bytes` as `name` in $VERIDAN_SCREENSHOTS when that is set, beside the screenshots, so
// that a document a test makes can be looked at (pdftoppm -png). Does nothing otherwise, and
// never writes into the shared temporary folder.
inline void saveSample(const QString &name, const QByteArray &bytes)
{
    const QString dir = qEnvironmentVariable("VERIDAN_SCREENSHOTS");
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    QFile out(QDir(dir).filePath(name));
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
}
