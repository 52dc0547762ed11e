/*
 * Covers the file choosers and what surrounds them: completing a name from the chosen filter,
 * reading a picked file, and refusing one that is too large before it is read. FakeFileDialogs
 * stands in for the user, giving prepared answers in order and recording each request. The last
 * test drives the real SystemFileDialogs through a coroutine, so it needs a running event loop and
 * a parent widget.
 */
#include <QFileDialog>
#include <QStandardPaths>
#include <QTest>

#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "platform/system/app_error.h"
#include "platform/ui/file_dialogs.h"

using namespace Qt::StringLiterals;
using platform::FakeFileDialogs;
using platform::PickedFile;

class TestFileDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void extensionFromFilter_data();
    void extensionFromFilter();
    void readsChosenFiles();
    void fakeAnswersAndRecords();
    void sizeChecksBeforeReading_data();
    void sizeChecksBeforeReading();
    void awaitedChooserRunsNoEventLoop();
};

void TestFileDialogs::extensionFromFilter_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");

    const QString xlsx = u"Registre de calcul (*.xlsx)"_s;
    QTest::newRow("added") << u"/d/raport"_s << xlsx << u"/d/raport.xlsx"_s;
    QTest::newRow("kept") << u"/d/raport.xlsx"_s << xlsx << u"/d/raport.xlsx"_s;
    QTest::newRow("kept, other case") << u"/d/raport.XLSX"_s << xlsx << u"/d/raport.XLSX"_s;
    // What follows the last dot, "09", isn't an extension of the filter, so it counts as part of
    // the name and .xlsx is added.
    QTest::newRow("dot in the name") << u"/d/situatia 2024.09"_s << xlsx << u"/d/situatia 2024.09.xlsx"_s;
    // An extension found anywhere in the filter is kept; only a name without one gets the first,
    // as the next row shows.
    QTest::newRow("any of several") << u"/d/a.doc"_s << u"Word (*.docx *.doc)"_s << u"/d/a.doc"_s;
    QTest::newRow("first of several") << u"/d/a"_s << u"Word (*.docx *.doc)"_s << u"/d/a.docx"_s;
    // A bare * offers no extension to add.
    QTest::newRow("every file") << u"/d/a"_s << u"Toate fișierele (*)"_s << u"/d/a"_s;
    QTest::newRow("no filter") << u"/d/a"_s << QString() << u"/d/a"_s;
    // An empty path means the user cancelled and must stay empty; adding .xlsx would turn it into
    // a file name.
    QTest::newRow("cancelled") << QString() << xlsx << QString();
}

void TestFileDialogs::extensionFromFilter()
{
    QFETCH(QString, path);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(platform::withFilterExtension(path, filter), expected);
}

void TestFileDialogs::readsChosenFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Listă elevi.csv"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Nume;Prenume\n");
    file.close();

    const PickedFile picked = platform::readPickedFile(path);
    QCOMPARE(picked.path, path);
    QCOMPARE(picked.name, u"Listă elevi.csv"_s);
    QCOMPARE(picked.bytes, QByteArray("Nume;Prenume\n"));

    try {
        platform::readPickedFile(dir.filePath(u"lipsă.xlsx"_s));
        // Reached only if the read returns normally; a missing file must throw AppError, with just
        // the file name in its message and not the folder.
        QFAIL("no failure");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), u"Fișierul „lipsă.xlsx” nu poate fi deschis."_s);
    }
}

void TestFileDialogs::fakeAnswersAndRecords()
{
    FakeFileDialogs dialogs;
    // Calls go through the FileDialogs interface, the way code that doesn't know about the fake
    // makes them.
    platform::FileDialogs &asked = dialogs;
    // One entry is used up per open request: a single file, then a cancel, then two files. Save
    // and folder requests share pathAnswers in the same way.
    dialogs.openAnswers = {{{u"/a/x.xlsx"_s, u"x.xlsx"_s, "PK"}}, {}, {{u"/a/1.pdf"_s, u"1.pdf"_s, "1"}, {u"/a/2.pdf"_s, u"2.pdf"_s, "2"}}};
    dialogs.pathAnswers = {u"/d/export"_s, u"/d/dosar"_s};

    const QStringList xlsx{u"Registre de calcul (*.xlsx)"_s};
    const auto first = asked.openFile(nullptr, u"Importă"_s, xlsx);
    QVERIFY(first.has_value());
    QCOMPARE(first->bytes, QByteArray("PK"));
    QVERIFY(!asked.openFile(nullptr, u"Importă"_s, xlsx).has_value());
    QCOMPARE(asked.openFiles(nullptr, u"Atașează"_s, {}).size(), 2);
    // The answer was /d/export; the fake completes it from the filter, so the caller gets
    // /d/export.xlsx.
    QCOMPARE(asked.saveAs(nullptr, u"Salvează"_s, u"Raport_20240915_083000.xlsx"_s, xlsx), u"/d/export.xlsx"_s);
    QCOMPARE(asked.pickFolder(nullptr, u"Alege dosarul"_s), u"/d/dosar"_s);
    // Nothing left: the user cancels.
    QVERIFY(asked.openFiles(nullptr, u"Atașează"_s, {}).isEmpty());
    QVERIFY(asked.saveAs(nullptr, u"Salvează"_s, u"a.xlsx"_s, xlsx).isEmpty());

    // Seven calls were made above, and those answered as cancelled are recorded too. Index 3 is
    // the first save and index 4 the folder.
    QCOMPARE(dialogs.requests.size(), 7);
    QCOMPARE(dialogs.requests[0].kind, FakeFileDialogs::Request::OpenFile);
    QCOMPARE(dialogs.requests[0].filters, xlsx);
    QCOMPARE(dialogs.requests[3].kind, FakeFileDialogs::Request::SaveAs);
    QCOMPARE(dialogs.requests[3].suggestedName, u"Raport_20240915_083000.xlsx"_s);
    QCOMPARE(dialogs.requests[4].title, u"Alege dosarul"_s);
}

// The size comes from the file system before anything is read: a sparse file of a hundred
// megabytes and one byte is refused at once, by the reader and by a picker answering with
// its path, with the file's name and both sizes in the message.
void TestFileDialogs::sizeChecksBeforeReading_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("maxBytes"); // 0: the pickers' own limit
    QTest::addColumn<QString>("message"); // empty: read whole
    // One byte over still rounds to 100,0 MB, so both sizes in the message read the same although
    // the file is refused.
    QTest::newRow("one byte past the pickers' limit")
        << platform::kPickedFileLimit + 1 << 0LL
        << u"Fișierul „mare.xlsx” are 100,0 MB, mai mult decât se poate încărca (cel mult 100,0 MB)."_s;
    QTest::newRow("a gigabyte") << 1024LL * 1024 * 1024 << 0LL
                                << u"Fișierul „mare.xlsx” are 1.024,0 MB, mai mult decât se poate încărca (cel mult "
                                   u"100,0 MB)."_s;
    QTest::newRow("one byte past a caller's limit")
        << 3LL * 1024 * 1024 + 1 << 3LL * 1024 * 1024
        << u"Fișierul „mare.xlsx” are 3,0 MB, mai mult decât se poate încărca (cel mult 3,0 MB)."_s;
    // The limit itself is allowed: 3 MB passes with a 3 MB limit, while the row above, one byte
    // larger, doesn't.
    QTest::newRow("exactly a caller's limit") << 3LL * 1024 * 1024 << 3LL * 1024 * 1024 << QString();
    QTest::newRow("empty") << 0LL << 0LL << QString();
}

void TestFileDialogs::sizeChecksBeforeReading()
{
    QFETCH(qint64, size);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"mare.xlsx"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size)); // sparse: costs no disk
    file.close();

    // Turns the outcome into a text to compare: the error's message, or an empty string when the
    // read went through.
    auto refusal = [](const std::function<void()> &read) {
        try {
            read();
        } catch (const AppError &error) {
            return error.message();
        }
        return QString();
    };
    QString read;
    const qint64 limit = maxBytes > 0 ? maxBytes : platform::kPickedFileLimit;
    // The byte count is kept as text so that an empty file, "0", differs from a read that never
    // finished, which leaves the string empty.
    QCOMPARE(refusal([&] { read = QString::number(platform::readPickedFile(path, limit).bytes.size()); }), message);
    if (message.isEmpty())
        QCOMPARE(read, QString::number(size));
    // The fake takes no limit of its own, so only rows that use the pickers' limit apply to it.
    if (maxBytes == 0) {
        FakeFileDialogs dialogs;
        // The answer has a path but no bytes, so a refusal can only come from the size of the file
        // on disk.
        dialogs.openAnswers = {{{path, u"mare.xlsx"_s, {}}}};
        QCOMPARE(refusal([&] { (void)dialogs.openFile(nullptr, u"Importă"_s, {}); }), message);
    }
}

// The awaited chooser opens its dialog and returns to the caller's loop at once; the path
// comes when the dialog closes, and a chooser gone with its parent answers as cancelled.
void TestFileDialogs::awaitedChooserRunsNoEventLoop()
{
    QTemporaryDir dir;
    platform::SystemFileDialogs dialogs;
    // The coroutine outlives the call that starts it. The name and the shared result are therefore
    // taken by value, and nothing is captured, since captures would live in the lambda and not in
    // the coroutine.
    const auto alege = [](platform::FileDialogs &d, QWidget *parinte, QString nume,
                          std::shared_ptr<std::optional<QString>> ales) -> QCoro::Task<> {
        const QStringList filtre{u"Registre de calcul (*.xlsx)"_s};
        *ales = co_await d.saveAsAsync(parinte, u"Salvează"_s, nume, filtre);
    };
    for (const bool parinteInchis : {false, true}) {
        auto parinte = std::make_unique<QWidget>();
        parinte->show();
        // Three states matter: no value while the dialog is open, an empty string when cancelled,
        // a path when chosen.
        const auto ales = std::make_shared<std::optional<QString>>();
        alege(dialogs, parinte.get(), dir.filePath(u"raport"_s), ales);
        // Looked up before any events are processed, so the dialog must already exist when the
        // call returns.
        QFileDialog *chooser = parinte->findChild<QFileDialog *>();
        QVERIFY(chooser);
        QTRY_VERIFY(chooser->isVisible());
        QVERIFY(!ales->has_value());
        if (parinteInchis) {
            // Deleting the parent deletes the dialog with it; the waiting coroutine must still
            // resume, with an empty path, and not hang.
            parinte.reset();
            QTRY_COMPARE(*ales, std::optional<QString>(QString()));
            continue;
        }
        // QFileDialog::accept() is protected. The call goes through QDialog, where it is public,
        // and still reaches the override because it is virtual.
        static_cast<QDialog *>(chooser)->accept(); // as its "Save" button does
        QTRY_COMPARE(*ales, std::optional<QString>(dir.filePath(u"raport.xlsx"_s)));
    }
}

QTEST_MAIN(TestFileDialogs)
#include "tst_file_dialogs.moc"
