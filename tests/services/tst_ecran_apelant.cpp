#include "services/ecran_apelant.h"
#include "services/ecran_proba.h"
#include "platform/system/app_error.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The generators' common last step: the PDF written whole, then opened while its screen is shown.
class TstEcranApelant final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void scrieSiDeschide_data()
    {
        QTest::addColumn<bool>("cuEcran");
        QTest::addColumn<bool>("afisat");
        QTest::addColumn<bool>("deschis");
        QTest::newRow("screen shown") << true << true << true;
        QTest::newRow("screen closed") << true << false << false;
        QTest::newRow("no screen") << false << false << false;
    }
    void scrieSiDeschide()
    {
        QFETCH(bool, cuEcran);
        QFETCH(bool, afisat);
        QFETCH(bool, deschis);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString cale = dir.filePath(u"document.pdf"_s);
        EcranProba ecran;
        ecran.afisat = afisat;
        QCOMPARE(scriePdfSiDeschide(cuEcran ? &ecran : nullptr, cale, "%PDF-1.4 x"), cale);
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("%PDF-1.4 x"));
        QCOMPARE(ecran.deschise, deschis ? QStringList{cale} : QStringList());
        QCOMPARE(ecran.mesaje, deschis ? QStringList{u"Nu s-a putut deschide PDF: nicio aplicație"_s} : QStringList());
    }

    // A folder that is not there: nothing is opened and the message names the path.
    void scriereEsuata()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString cale = dir.filePath(u"lipsa/document.pdf"_s);
        EcranProba ecran;
        try {
            scriePdfSiDeschide(&ecran, cale, "%PDF-1.4 x");
            QFAIL("the write should have failed");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), u"Fișierul PDF nu a putut fi scris: %1"_s.arg(cale));
        }
        QVERIFY(ecran.deschise.isEmpty());
        QVERIFY(!QFile::exists(cale));
    }
};

QTEST_MAIN(TstEcranApelant)
#include "tst_ecran_apelant.moc"
