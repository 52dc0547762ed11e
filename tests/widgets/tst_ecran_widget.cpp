/*
 * Drives kit::EcranWidget over plain QWidget screens: when the screen counts as shown, how a file
 * is opened, and what the user sees when that fails. For the whole run the desktop's URL opener is
 * replaced by a lambda that records the URL in m_deschise and answers with m_reuseste, so nothing
 * is really launched. Both are reset before each test function and data row, so a test that needs
 * a refusal sets m_reuseste to false itself before opening.
 */
#include "widgets/ecran_widget.h"

#include "platform/system/desktop_opener.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestEcranWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QList<QUrl> m_deschise;
    bool m_reuseste = true;

    // Writes just a PDF header line, as the tests need the file to exist and not to be read.
    // WriteOnly truncates, so the same name can be asked for again; f closes when it goes out of
    // scope, before the path is used.
    QString fisier(const QString &nume)
    {
        const QString cale = m_dir.filePath(nume);
        QFile f(cale);
        if (f.open(QIODevice::WriteOnly))
            f.write("%PDF-1.4\n");
        return cale;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        // The lambda holds this, so it must not outlive the test object; cleanupTestCase()
        // replaces it with an empty function.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url);
            return m_reuseste;
        });
    }
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    void init()
    {
        m_deschise.clear();
        m_reuseste = true;
    }

    void shownWhileTheWidgetLivesAndIsVisible()
    {
        // Held by a unique_ptr so that the screen can be destroyed below while e, which was given
        // its raw pointer, is still alive.
        auto ecran = std::make_unique<QWidget>();
        kit::EcranWidget e(ecran.get());
        QVERIFY(!e.esteAfisat());
        ecran->show();
        QVERIFY(e.esteAfisat());
        ecran->hide();
        QVERIFY(!e.esteAfisat());
        ecran.reset();
        QVERIFY(!e.esteAfisat());
        e.arataMesaj(u"nimeni nu vede"_s);   // a screen that is gone shows nothing, and nothing breaks
    }

    void opensAWrittenFile()
    {
        QWidget ecran;
        kit::EcranWidget e(&ecran);
        const QString cale = fisier(u"raport.pdf"_s);
        // Filled beforehand to prove that a successful opening leaves the caller's reason as it
        // was.
        QString motiv = u"neatins"_s;
        QVERIFY(e.deschide(cale, &motiv));
        QCOMPARE(m_deschise, QList<QUrl>{QUrl::fromLocalFile(cale)});
        QCOMPARE(motiv, u"neatins"_s);
    }

    void failureNamesThePath_data()
    {
        QTest::addColumn<QString>("cale");
        QTest::addColumn<bool>("reuseste");
        // Tells whether the opener is expected to be called. The last three rows let it succeed,
        // so their failure has to come from the check made before it.
        QTest::addColumn<bool>("ajungeLaSistem");
        QTest::addColumn<QString>("inceput");
        QTest::newRow("no application") << u"exista.pdf"_s << false << true << u"nicio aplicație nu a putut deschide "_s;
        QTest::newRow("missing file") << u"lipsa.pdf"_s << true << false << u"fișierul nu există: "_s;
        // The empty name stands for the temporary folder itself: it exists, but is refused as it
        // is no file.
        QTest::newRow("a folder") << QString() << true << false << u"fișierul nu există: "_s;
        QTest::newRow("relative path") << u"rel"_s << true << false << u"fișierul nu există: "_s;
    }
    void failureNamesThePath()
    {
        QFETCH(QString, cale);
        QFETCH(bool, reuseste);
        QFETCH(bool, ajungeLaSistem);
        QFETCH(QString, inceput);
        QString tinta;
        if (cale == u"exista.pdf")
            tinta = fisier(cale);
        else if (cale == u"lipsa.pdf")
            tinta = m_dir.filePath(cale);
        else if (cale.isEmpty())
            tinta = m_dir.path();
        else
            tinta = u"raport.pdf"_s;
        m_reuseste = reuseste;
        QWidget ecran;
        kit::EcranWidget e(&ecran);
        QString motiv;
        QVERIFY(!e.deschide(tinta, &motiv));
        QVERIFY2(motiv.startsWith(inceput), qPrintable(motiv));
        QVERIFY2(motiv.endsWith(QDir::toNativeSeparators(tinta)), qPrintable(motiv));
        // An opener that was asked has left a URL here even when it answered false, because the
        // lambda records before it returns.
        QCOMPARE(m_deschise.isEmpty(), !ajungeLaSistem);
    }

    void messageIsASnackOnTheScreen()
    {
        QWidget ecran;
        ecran.resize(600, 400);
        ecran.show();
        kit::EcranWidget e(&ecran);
        e.arataMesaj(u"Nu s-a putut deschide PDF: nicio aplicație"_s);
        auto *snack = ecran.findChild<QLabel *>(u"snack"_s);
        QVERIFY(snack);
        QCOMPARE(snack->text(), u"Nu s-a putut deschide PDF: nicio aplicație"_s);
    }

    // A generator's file that no program opens: the reason names it, and its folder is offered.
    void unopenedFileOffersItsFolder()
    {
        QWidget ecran;
        ecran.resize(600, 400);
        ecran.show();
        kit::EcranWidget e(&ecran);
        const QString cale = fisier(u"foaie.pdf"_s);
        m_reuseste = false;
        deschideDacaAfisat(e, cale);
        auto *snack = ecran.findChild<kit::SnackBar *>(u"snack"_s);
        QVERIFY(snack);
        QCOMPARE(snack->text(), u"Nu s-a putut deschide PDF: nicio aplicație nu a putut deschide "_s
                                    + QDir::toNativeSeparators(cale));
        QVERIFY(snack->buton());
        QCOMPARE(snack->buton()->text(), u"Arată în folder"_s);
        // Drops the failed attempt at the file, so that the comparison below sees only the folder.
        // The opener still refuses here, but the URL is recorded all the same.
        m_deschise.clear();
        QTest::mouseClick(snack->buton(), Qt::LeftButton);
        QCOMPARE(m_deschise, QList<QUrl>{QUrl::fromLocalFile(m_dir.path())});
    }
};

QTEST_MAIN(TestEcranWidget)
#include "tst_ecran_widget.moc"
