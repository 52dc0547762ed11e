#include "platform/system/document_names.h"

#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDocumentNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cleansNameParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clean");
        QTest::newRow("blank comma blank, final stop") << u"Popescu, Ion."_s << u"Popescu_Ion_"_s;
        QTest::newRow("hyphens, digits, diacritics stay") << u"Țară-Ștefan 2"_s << u"Țară-Ștefan_2"_s;
        QTest::newRow("cedilla forms stay") << u"Şerban Ţuţu"_s << u"Şerban_Ţuţu"_s;
        QTest::newRow("one run, one underscore") << u"a / \\ : b"_s << u"a_b"_s;
        QTest::newRow("combining accent composed") << u"s\u0326a"_s << u"șa"_s;
        QTest::newRow("other scripts") << u"Ελένη № 5"_s << u"Ελένη_5"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void cleansNameParts()
    {
        QFETCH(QString, text);
        QFETCH(QString, clean);
        QCOMPARE(platform::cleanNamePart(text), clean);
    }

    void keepsANamePartAsGiven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("dots, blanks, diacritics stay") << u"2024.2025 anul Școlii"_s << u"2024.2025 anul Școlii"_s;
        QTest::newRow("both slashes") << u"2025/2026\\x"_s << u"2025_2026_x"_s;
        QTest::newRow("what Windows refuses") << u"a<b>c:d\"e|f?g*h"_s << u"a_b_c_d_e_f_g_h"_s;
        QTest::newRow("control and direction marks") << u"an\u0007\u202Efdp.exe"_s << u"an__fdp.exe"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void keepsANamePartAsGiven()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(platform::namePartAsGiven(text), kept);
    }

    void namesSavedDocuments()
    {
        const QDateTime when(QDate(2026, 3, 5), QTime(9, 7, 3));
        QCOMPARE(platform::documentFileName(u"SITUATIE_SCOLARA"_s, u"Pop, Ana."_s, u"pdf"_s, when),
                 u"SITUATIE_SCOLARA_Pop_Ana__20260305_090703.pdf"_s);
        QCOMPARE(platform::documentFileName(u"Carnet elev"_s, u"Ion"_s, QString(), when), u"Carnet_elev_Ion_20260305_090703"_s);
    }

    void makesServerNamesSafe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << u"factura 12.pdf"_s << u"factura 12.pdf"_s;
        QTest::newRow("unix path") << u"/etc/passwd"_s << u"passwd"_s;
        QTest::newRow("climbing out") << u"../../x.pdf"_s << u"x.pdf"_s;
        QTest::newRow("windows path") << u"C:\\Windows\\evil.pdf"_s << u"evil.pdf"_s;
        QTest::newRow("only dots") << u".."_s << u"document"_s;
        QTest::newRow("hidden") << u".bashrc"_s << u"bashrc"_s;
        QTest::newRow("trailing dots and blanks") << u"raport.pdf. . "_s << u"raport.pdf"_s;
        QTest::newRow("reserved characters") << u"a<b>c:d\"e|f?g*.pdf"_s << u"a_b_c_d_e_f_g_.pdf"_s;
        QTest::newRow("control characters") << u"a\u0001\nb.pdf"_s << u"a__b.pdf"_s;
        QTest::newRow("device name") << u"con.pdf"_s << u"_con.pdf"_s;
        QTest::newRow("right-to-left override") << u"factura\u202Efdp.exe"_s << u"factura_fdp.exe"_s;
        QTest::newRow("isolates and marks") << u"a\u2066b\u200Fc.pdf"_s << u"a_b_c.pdf"_s;
        QTest::newRow("zero width space") << u"a\u200Bb.pdf"_s << u"a_b.pdf"_s;
        QTest::newRow("byte order mark") << u"\uFEFFraport.pdf"_s << u"_raport.pdf"_s;
        QTest::newRow("C1 control") << u"a\u0085b.pdf"_s << u"a_b.pdf"_s;
        QTest::newRow("line separator") << u"a\u2028b.pdf"_s << u"a_b.pdf"_s;
        QTest::newRow("diacritics stay") << u"Adeverință școlară.pdf"_s << u"Adeverință școlară.pdf"_s;
        QTest::newRow("empty") << QString() << u"document"_s;
    }

    void makesServerNamesSafe()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(platform::safeServerFileName(name, u"document"_s), safe);
    }

    // A name offered for a file of a known kind always ends in that kind's extension.
    void serverNamesEndInTheExpectedExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("already") << u"stadiu.pdf"_s << u"stadiu.pdf"_s;
        QTest::newRow("other case") << u"STADIU.PDF"_s << u"STADIU.PDF"_s;
        QTest::newRow("other kind") << u"raport.exe"_s << u"raport.exe.pdf"_s;
        QTest::newRow("none") << u"raport"_s << u"raport.pdf"_s;
        QTest::newRow("climbing out") << u"../../.bashrc"_s << u"bashrc.pdf"_s;
        QTest::newRow("nothing usable") << u"../"_s << u"document.pdf"_s;
    }
    void serverNamesEndInTheExpectedExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(platform::safeServerFileName(name, u"document.pdf"_s, u".pdf"_s), safe);
    }

    void longServerNamesKeepTheirExtension()
    {
        const QString safe = platform::safeServerFileName(QString(300, u'a') + u".xlsx"_s, u"x"_s);
        QVERIFY(safe.size() <= 180);
        QVERIFY(safe.endsWith(u".xlsx"_s));
    }

    // A name kept as the server wrote it: only what a file system refuses is changed.
    void keepsServerNamesAsSent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << u"Plan de lucru.docx"_s << u"Plan de lucru.docx"_s;
        QTest::newRow("leading dot") << u".Plan.docx"_s << u".Plan.docx"_s;
        QTest::newRow("leading dots and blank") << u".. plan.docx"_s << u".. plan.docx"_s;
        QTest::newRow("only dots") << u".."_s << u"template.docx"_s;
        QTest::newRow("climbing out") << u"../../.docx"_s << u".docx"_s;
        QTest::newRow("windows path") << u"C:\\x\\plan.docx"_s << u"plan.docx"_s;
        QTest::newRow("reserved characters") << u"a<b>c:d|e?f*.docx"_s << u"a_b_c_d_e_f_.docx"_s;
        QTest::newRow("right-to-left override") << u"plan\u202Excod.exe"_s << u"plan_xcod.exe"_s;
        QTest::newRow("trailing dots and blanks") << u"plan.docx. ."_s << u"plan.docx"_s;
        QTest::newRow("device name") << u"aux.docx"_s << u"_aux.docx"_s;
        QTest::newRow("200 letters stay") << QString(195, u'a') + u".docx"_s << QString(195, u'a') + u".docx"_s;
        QTest::newRow("255 bytes stay") << QString(250, u'a') + u".docx"_s << QString(250, u'a') + u".docx"_s;
        QTest::newRow("256 bytes cut") << QString(251, u'a') + u".docx"_s << QString(250, u'a') + u".docx"_s;
        // "ș" is two bytes: 125 of them and the extension fill 255.
        QTest::newRow("two-byte letters") << QString(200, u'ș') + u".docx"_s << QString(125, u'ș') + u".docx"_s;
        QTest::newRow("odd room keeps whole letters") << u"a"_s + QString(200, u'ș') + u".docx"_s
                                                      << u"a"_s + QString(124, u'ș') + u".docx"_s;
        // A letter with a combining accent is one character: never split from its accent.
        QTest::newRow("combining accents") << u"ab"_s + QString(200, u'ș').normalized(QString::NormalizationForm_D) + u".docx"_s
                                           << u"ab"_s + QString(82, u'ș').normalized(QString::NormalizationForm_D) + u".docx"_s;
        QTest::newRow("no extension") << QString(300, u'b') << QString(255, u'b');
        QTest::newRow("empty") << QString() << u"template.docx"_s;
    }
    void keepsServerNamesAsSent()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        const QString out = platform::serverFileNameAsSent(name, u"template.docx"_s);
        QCOMPARE(out, kept);
        QVERIFY(out.toUtf8().size() <= 255);
    }

    void emojiAreNeverSplit()
    {
        const QString emoji = u"\U0001F4C4"_s; // four bytes, two UTF-16 units
        const QString out = platform::serverFileNameAsSent(u"x"_s + emoji.repeated(100) + u".docx"_s, u"t"_s);
        QCOMPARE(out, u"x"_s + emoji.repeated(62) + u".docx"_s);
    }

    void opensOnlyDocuments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("openable");
        QTest::newRow("pdf") << u"a.pdf"_s << true;
        QTest::newRow("upper case") << u"A.XLSX"_s << true;
        QTest::newRow("invoice xml") << u"factura.xml"_s << true;
        QTest::newRow("program") << u"setup.exe"_s << false;
        QTest::newRow("script") << u"run.bat"_s << false;
        QTest::newRow("double extension") << u"nota.pdf.exe"_s << false;
        QTest::newRow("shortcut") << u"x.lnk"_s << false;
        QTest::newRow("no extension") << u"pdf"_s << false;
        QTest::newRow("dot only") << u".pdf"_s << false;
    }

    void opensOnlyDocuments()
    {
        QFETCH(QString, name);
        QFETCH(bool, openable);
        QCOMPARE(platform::isOpenableDocument(name), openable);
    }

    void personalFoldersAreTheUsers()
    {
        const QString docs = platform::personalDocumentFolder(platform::PersonalFolder::Documents, u"Rapoarte"_s);
        QVERIFY(QFileInfo(docs).isDir());
        QVERIFY(docs.endsWith(u"/Rapoarte"_s));
        QVERIFY(!docs.startsWith(QCoreApplication::applicationDirPath()));
        // A sub-folder name cannot climb out of the user's folder.
        const QString climbed = platform::personalDocumentFolder(platform::PersonalFolder::Temporary, u"../../x"_s);
        QVERIFY(climbed.endsWith(u"/x"_s));
        QVERIFY(!climbed.contains(u".."_s));
    }
};

QTEST_GUILESS_MAIN(TestDocumentNames)
#include "tst_document_names.moc"
