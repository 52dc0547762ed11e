#include "services/word_editor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kStamp = 1700000000000;   // the files' own time stamp
constexpr qint64 kMinute = 60'000;
constexpr qint64 kDay = 24 * 60 * kMinute;

} // namespace

class TstWordEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void removesOnlyUnchangedOldCopies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("modifiedAfterStamp");
        QTest::addColumn<qint64>("ageDays");   // now minus the modification, in days
        QTest::addColumn<qint64>("extraMs");
        QTest::addColumn<bool>("deleted");
        const QString stamped = u"Decizie_t42_"_s + QString::number(kStamp) + u".docx"_s;
        QTest::newRow("unchanged, 7 days") << stamped << 0LL << 7LL << 0LL << true;
        QTest::newRow("unchanged, 6 days 23 h") << stamped << 0LL << 6LL << 23 * 60 * kMinute << false;
        QTest::newRow("changed 2:59 after") << stamped << 2 * kMinute + 59'000 << 10LL << 0LL << true;
        QTest::newRow("changed 3:00 after") << stamped << 3 * kMinute << 10LL << 0LL << false;
        QTest::newRow("modified before the stamp") << stamped << -5 * kMinute << 10LL << 0LL << true;
        QTest::newRow("lock file") << u"~$"_s + stamped << 0LL << 10LL << 0LL << false;
        QTest::newRow("other name") << u"raport.docx"_s << 0LL << 10LL << 0LL << false;
        QTest::newRow("capitals") << u"RAPORT_T42_"_s + QString::number(kStamp) + u".DOCX"_s << 0LL << 8LL << 0LL
                                  << true;
        QTest::newRow("12-digit stamp") << u"x_t1_170000000000.docx"_s << 0LL << 10LL << 0LL << false;
        QTest::newRow("not docx") << u"x_t1_"_s + QString::number(kStamp) + u".pdf"_s << 0LL << 10LL << 0LL << false;
    }
    void removesOnlyUnchangedOldCopies()
    {
        QFETCH(QString, name);
        QFETCH(qint64, modifiedAfterStamp);
        QFETCH(qint64, ageDays);
        QFETCH(qint64, extraMs);
        QFETCH(bool, deleted);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QDateTime modified = QDateTime::fromMSecsSinceEpoch(kStamp + modifiedAfterStamp);
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        const QDateTime now = modified.addMSecs(ageDays * kDay + extraMs);
        QCOMPARE(WordEditor::cleanupOldDocxFiles(dir.path(), now), deleted ? 1 : 0);
        QCOMPARE(QFile::exists(path), !deleted);
    }

    void subfoldersAndMissingFolders()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
        const QString inner = dir.filePath(u"sub/Decizie_t42_"_s + QString::number(kStamp) + u".docx"_s);
        QFile file(inner);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(QDateTime::fromMSecsSinceEpoch(kStamp), QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(WordEditor::cleanupOldDocxFiles(dir.path(), QDateTime::fromMSecsSinceEpoch(kStamp + 30 * kDay)), 0);
        QVERIFY(QFile::exists(inner));
        QCOMPARE(WordEditor::cleanupOldDocxFiles(dir.filePath(u"lipsa"_s), QDateTime::currentDateTime()), 0);
    }
};

QTEST_GUILESS_MAIN(TstWordEditor)
#include "tst_word_editor.moc"
