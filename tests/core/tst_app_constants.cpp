/*
 * Checks how package metadata replaces the built-in version and build number, and how the window
 * title shows them. AppConstants keeps both in static variables that the cases overwrite, so
 * init() sets the built-in pair again before each one.
 */
#include "core/app_constants.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestAppConstants : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        AppConstants::version = u"1.11.20"_s;
        AppConstants::buildNumber = 38;
    }

    void metadata_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("expectedVersion");
        QTest::addColumn<int>("expectedBuild");
        QTest::newRow("both") << true << u"2.0.1"_s << u"41"_s << u"2.0.1"_s << 41;
        // The build number is replaced only by a positive whole number: "0", an empty text, "4a"
        // and "-3" leave 38 in place. Version and build are judged separately, so a rejected build
        // does not hold back version 2.0.1.
        QTest::newRow("build zero") << true << u"2.0.1"_s << u"0"_s << u"2.0.1"_s << 38;
        QTest::newRow("build empty") << true << u"2.0.1"_s << QString() << u"2.0.1"_s << 38;
        QTest::newRow("build not a number") << true << u"2.0.1"_s << u"4a"_s << u"2.0.1"_s << 38;
        QTest::newRow("negative build") << true << QString() << u"-3"_s << u"1.11.20"_s << 38;
        QTest::newRow("empty version") << true << QString() << u"40"_s << u"1.11.20"_s << 40;
        QTest::newRow("no metadata") << false << QString() << QString() << u"1.11.20"_s << 38;
    }
    void metadata()
    {
        QFETCH(bool, present);
        QFETCH(QString, version);
        QFETCH(QString, build);
        // An optional without a value means no metadata at all, which differs from metadata with
        // empty fields.
        std::optional<AppConstants::PackageMetadata> metadata;
        if (present)
            metadata = AppConstants::PackageMetadata{version, build};
        AppConstants::applyPackageMetadata(metadata);
        // QTEST reads the expected value from the named column, so these two columns need no
        // QFETCH.
        QTEST(AppConstants::version, "expectedVersion");
        QTEST(AppConstants::buildNumber, "expectedBuild");
    }

    void titleWithBuiltInValues()
    {
        QCOMPARE(AppConstants::windowTitle(), u"VERIDAN III — v1.11.20 (build 38)"_s);
    }

    void buildMetadataIsUsable()
    {
        // The build's own metadata always gives a version and a positive build number.
        AppConstants::initVersionFromPackage();
        QVERIFY(!AppConstants::version.isEmpty());
        QVERIFY(AppConstants::buildNumber > 0);
    }
};

QTEST_GUILESS_MAIN(TestAppConstants)
#include "tst_app_constants.moc"
