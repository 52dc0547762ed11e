#pragma once

#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

namespace test_fixture {

// A path in `dir` that cannot be written: its folder `piedica` is a file. Empty when even that
// file cannot be made.
inline QString caleNescrisa(const QString &dir, const QString &nume)
{
    QFile piedica(QDir(dir).filePath(QStringLiteral("piedica")));
    if (!piedica.exists() && !piedica.open(QIODevice::WriteOnly))
        return {};
    return QDir(dir).filePath(QStringLiteral("piedica/") + nume);
}

// A click on a save button whose save-as dialog answers such a path: the path it was given.
inline QString salveazaNescris(platform::FakeFileDialogs &dialoguri, QAbstractButton *buton, const QString &dir,
                               const QString &nume)
{
    const QString cale = caleNescrisa(dir, nume);
    if (cale.isEmpty() || !buton)
        return {};
    dialoguri.pathAnswers = {cale};
    QTest::mouseClick(buton, Qt::LeftButton);
    return cale;
}

// The user's folders under `acasa`, whose Downloads has a folder where the file `nume` would go,
// so that writing it fails; back to the real folders when this goes.
class DescarcariBlocate
{
    Q_DISABLE_COPY_MOVE(DescarcariBlocate)
public:
    DescarcariBlocate(const QString &acasa, const QString &nume)
        : cale(QDir(acasa).filePath(QStringLiteral("Downloads/") + nume))
    {
        if (QDir().mkpath(cale))
            platform::setUserFoldersRootForTests(acasa);
    }
    ~DescarcariBlocate() { platform::setUserFoldersRootForTests(std::nullopt); }
    bool gata() const { return QFileInfo(cale).isDir(); }

    const QString cale;
};

} // namespace test_fixture
