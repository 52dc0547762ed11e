#include "widgets/snack_bar.h"

#include "support/deschizator_fixture.h"
#include "support/snack_fixture.h"
#include "platform/system/folder_in_words.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

// The one notice after a file is written: where it is, and the action that opens it or its folder.
class TestAnuntFisier : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_host;
    test_fixture::DeschizatorProba m_sistem;
    QString m_cale;

    QString nativ() const { return QDir::toNativeSeparators(m_cale); }
    QString folderNativ() const { return QDir::toNativeSeparators(QFileInfo(m_cale).absolutePath()); }

    // The bar on screen now, and the texts of every bar shown since the case began.
    kit::SnackBar *ultimaBara() const
    {
        const QList<kit::SnackBar *> bare = m_host->findChildren<kit::SnackBar *>();
        return bare.isEmpty() ? nullptr : bare.constLast();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        m_sistem.deschise.clear();
        m_sistem.reuseste = true;
        m_cale = m_dir.filePath(u"Raport absențe IX A.pdf"_s);
        QFile f(m_cale);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        f.close();
        m_host = std::make_unique<QWidget>();
        m_host->resize(800, 600);
        m_host->show();
    }
    void cleanup() { m_host.reset(); }

    // Saved and not opened: "Salvat: " and the full path, with "Deschide" that hands the
    // file (never its folder) to its program; nothing is opened before the click.
    void savedNoticeNamesThePathAndOpens()
    {
        QPointer<kit::SnackBar> bara = kit::anuntaSalvat(m_host.get(), m_cale, {.fond = QColor(0x2E, 0x7D, 0x32)});
        QVERIFY(bara);
        QCOMPARE(bara->text(), u"Salvat: "_s + nativ());
        QVERIFY(m_sistem.deschise.isEmpty());
        QVERIFY(bara->buton());
        QCOMPARE(bara->buton()->text(), u"Deschide"_s);
        QTest::mouseClick(bara->buton(), Qt::LeftButton);
        QCOMPARE(m_sistem.deschise, QList<QUrl>{QUrl::fromLocalFile(m_cale)});
        QTRY_VERIFY(!bara);
        QVERIFY(test_fixture::snackuri(m_host.get()).isEmpty());
    }

    // "Deschide" with no program for the file: said so with the path, and its folder offered.
    void openActionWithoutAProgramOffersTheFolder()
    {
        m_sistem.reuseste = false;
        kit::SnackBar *prima = kit::anuntaSalvat(m_host.get(), m_cale, {.text = u"Exportat: "_s + nativ()});
        QCOMPARE(prima->text(), u"Exportat: "_s + nativ());
        QTest::mouseClick(prima->buton(), Qt::LeftButton);
        kit::SnackBar *a_doua = ultimaBara();
        QVERIFY(a_doua && a_doua != prima);
        QCOMPARE(a_doua->text(), u"Salvat: "_s + nativ() + u"\nNiciun program nu l-a deschis."_s);
        QCOMPARE(a_doua->buton()->text(), u"Arată în folder"_s);
        m_sistem.deschise.clear();
        m_sistem.reuseste = true;
        QTest::mouseClick(a_doua->buton(), Qt::LeftButton);
        QCOMPARE(m_sistem.deschise, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(m_cale).absolutePath())});
    }

    // A folder that cannot be shown either: its path, so that it can be reached by hand.
    void folderThatCannotBeShownIsNamed()
    {
        m_sistem.reuseste = false;
        QVERIFY(!kit::deschideSiAnunta(m_host.get(), m_cale));
        QTest::mouseClick(ultimaBara()->buton(), Qt::LeftButton);
        QCOMPARE(test_fixture::ultimulSnack(m_host.get()), u"Folderul nu a putut fi deschis: "_s + folderNativ());
    }

    // The program opens the file itself: what each notice says, by whether it opened. A text
    // that says "deschis" shows only once the file did open.
    void openedByTheProgram_data()
    {
        QTest::addColumn<int>("cand");
        QTest::addColumn<bool>("reuseste");
        QTest::addColumn<bool>("spuneNedeschis");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("nedeschis");
        QTest::addColumn<QStringList>("aratate");   // every bar, oldest first; "@" is the path
        const int laScriere = int(kit::AnuntFisier::Cand::LaScriere);
        const int dupa = int(kit::AnuntFisier::Cand::DupaDeschidere);
        const int niciodata = int(kit::AnuntFisier::Cand::Niciodata);
        const QString faraProgram = u"Salvat: @\nNiciun program nu l-a deschis."_s;
        QTest::newRow("opened, default notice") << laScriere << true << true << QString() << QString()
                                                << QStringList{u"Salvat: @"_s};
        QTest::newRow("not opened, default notices") << laScriere << false << true << QString() << QString()
                                                     << QStringList{u"Salvat: @"_s, faraProgram};
        QTest::newRow("not opened, screen's own words")
            << laScriere << false << true << u"Raport salvat: a.pdf"_s << u"Salvat în folder. Deschide-l manual."_s
            << QStringList{u"Raport salvat: a.pdf"_s, u"Salvat în folder. Deschide-l manual."_s};
        QTest::newRow("not opened, opening not examined")
            << laScriere << false << false << QString() << QString() << QStringList{u"Salvat: @"_s};
        QTest::newRow("says opened, and it did") << dupa << true << true << u"PDF deschis."_s << QString()
                                                 << QStringList{u"PDF deschis."_s};
        QTest::newRow("says opened, and it did not") << dupa << false << true << u"PDF deschis."_s << QString()
                                                     << QStringList{faraProgram};
        QTest::newRow("no notice when it opens") << niciodata << true << true << QString() << QString() << QStringList();
        QTest::newRow("no notice, not opened")
            << niciodata << false << true << QString() << u"PDF generat (@), dar nu s-a deschis automat."_s
            << QStringList{u"PDF generat (@), dar nu s-a deschis automat."_s};
    }
    void openedByTheProgram()
    {
        QFETCH(int, cand);
        QFETCH(bool, reuseste);
        QFETCH(bool, spuneNedeschis);
        QFETCH(QString, text);
        QFETCH(QString, nedeschis);
        QFETCH(QStringList, aratate);
        m_sistem.reuseste = reuseste;
        const QString cale = nativ();
        nedeschis.replace(u'@', cale);
        for (QString &t : aratate)
            t.replace(u'@', cale);
        const kit::AnuntFisier anunt{.text = text,
                                     .nedeschis = nedeschis,
                                     .spuneNedeschis = spuneNedeschis,
                                     .cand = kit::AnuntFisier::Cand(cand)};
        QCOMPARE(kit::deschideSiAnunta(m_host.get(), m_cale, anunt), reuseste);
        QCOMPARE(m_sistem.deschise, QList<QUrl>{QUrl::fromLocalFile(m_cale)});
        QCOMPARE(test_fixture::snackuri(m_host.get()), aratate);
        if (aratate.isEmpty())
            return;
        // Only the newest stays in view, and it offers the folder (the file is open, or cannot be).
        QCOMPARE(test_fixture::snackuri(m_host.get(), test_fixture::Snackuri::Vizibile), QStringList{aratate.last()});
        QCOMPARE(ultimaBara()->buton()->text(), u"Arată în folder"_s);
        if (!reuseste)
            for (const QString &t : test_fixture::snackuri(m_host.get()))
                QVERIFY2(!t.contains(u"deschis."_s) || t.contains(u"nu l-a deschis"_s), qPrintable(t));
    }

    // A screen with a band of its own: the notices go there (the unopened one as not ok), not to
    // the message bar.
    void aScreensOwnBandTakesTheNotices_data()
    {
        QTest::addColumn<bool>("reuseste");
        QTest::newRow("opened") << true;
        QTest::newRow("not opened") << false;
    }
    void aScreensOwnBandTakesTheNotices()
    {
        QFETCH(bool, reuseste);
        m_sistem.reuseste = reuseste;
        QList<std::pair<QString, bool>> banda;
        const kit::AnuntFisier anunt{.text = u"Excel salvat în Descărcări: a.xlsx."_s,
                                     .inBanda = [&banda](const QString &text, bool ok) {
                                         banda.append({text, ok});
                                     }};
        QCOMPARE(kit::deschideSiAnunta(m_host.get(), m_cale, anunt), reuseste);
        QCOMPARE(m_sistem.deschise, QList<QUrl>{QUrl::fromLocalFile(m_cale)});
        QVERIFY(test_fixture::snackuri(m_host.get()).isEmpty());
        QList<std::pair<QString, bool>> asteptat{{u"Excel salvat în Descărcări: a.xlsx."_s, true}};
        if (!reuseste)
            asteptat.append({platform::notOpenedMessage(m_cale), false});
        QCOMPARE(banda, asteptat);
        // A hidden screen shows nothing, in its band either.
        m_host->hide();
        banda.clear();
        kit::deschideSiAnunta(m_host.get(), m_cale, anunt);
        QVERIFY(banda.isEmpty());
    }

    // A screen already gone, or hidden: the file is handed over and nothing is shown.
    void hiddenHostOnlyOpens()
    {
        m_host->hide();
        QVERIFY(kit::deschideSiAnunta(m_host.get(), m_cale));
        QCOMPARE(m_sistem.deschise.size(), 1);
        QVERIFY(test_fixture::snackuri(m_host.get()).isEmpty());
        QVERIFY(kit::deschideSiAnunta(nullptr, m_cale));
        QCOMPARE(m_sistem.deschise.size(), 2);
    }
};

QTEST_MAIN(TestAnuntFisier)
#include "tst_anunt_fisier.moc"
