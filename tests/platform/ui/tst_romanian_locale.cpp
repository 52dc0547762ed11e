/*
 * Checks that the toolkit's own texts, dates and numbers appear in Romanian once the locale is
 * installed, while data formats stay with the C locale. A recording translator, installed after
 * the application's own, is asked first for each text; it looks the text up in its own copy of the
 * catalogue, notes a miss, and returns null so that the normal lookup goes on. The list of misses
 * is emptied before each test and must still be empty after it, so a control is checked for more
 * than the texts its test names. The tests therefore mostly show a real widget and compare a few
 * samples.
 */
#include "platform/ui/romanian_locale.h"

#include <QStandardPaths>
#include <QTest>
#include <QtWidgets>
#include <QtPrintSupport>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Sits in front of the application's catalogues and notes every toolkit text that our Romanian
// catalogue cannot answer, so a control that would show English is caught by name.
class MissRecorder final : public QTranslator
{
public:
    // The result is kept because a constructor cannot fail a test; initTestCase checks it, or else
    // a missing catalogue would make each toolkit text look untranslated.
    MissRecorder() { loaded = romanian.load(u":/i18n/qtbase_ro.qm"_s); }

    // This object has no catalogue loaded into itself and would count as empty, and for an empty
    // translator installTranslator returns false and sends no LanguageChange event.
    bool isEmpty() const override { return false; }

    // Qt calls this for each text it looks up. The count n is passed on so that plural forms are
    // searched as the real lookup would search them. A miss is a null answer, which is how
    // QTranslator says it has no such text.
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        if (context && sourceText && *sourceText && isToolkitContext(context)
            && romanian.translate(context, sourceText, disambiguation, n).isNull())
            misses.emplace(QString::fromUtf8(context), QString::fromUtf8(sourceText));
        // A null string makes QCoreApplication::translate go on to the next translator, so
        // recording a text does not change what is shown.
        return {};
    }

    // Hands over the misses as "context / text" and forgets them. The set has already sorted them
    // and dropped repeats, so a text asked for many times while a widget is painted is reported
    // once.
    QStringList takeMisses()
    {
        QStringList out;
        for (const auto &[context, text] : misses)
            out << context + u" / "_s + text;
        misses.clear();
        return out;
    }

    bool loaded = false;

private:
    // Decides by the translation context whose text it is. Classes such as QFileDialog pass by
    // their first letter; the two other forms are named because they do not start with Q. Anything
    // else is left out of the check.
    static bool isToolkitContext(const char *context)
    {
        const QByteArrayView name(context);
        // Reading a shortcut text asks for every key name; only the names shown are checked,
        // in keyNamesInMenus.
        if (name == "QShortcut")
            return false;
        return name.startsWith('Q') || name == "CloseButton" || name.startsWith("Print Device");
    }

    // Not installed in the application, just asked directly, so a miss speaks about this catalogue
    // alone and not about what another translator could answer.
    QTranslator romanian;
    // QTranslator::translate is const, yet the recorder has to write from inside it.
    mutable std::set<std::pair<QString, QString>> misses;
};

// Gives the entries as shown, with their mnemonic ampersands but without separators: "&Copiere"
// followed by a tab and "Ctrl+C" comes back as "&Copiere".
QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    const auto actions = menu.actions();
    for (const QAction *action : actions) {
        // Standard edit menus append the shortcut after a tab.
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    }
    return texts;
}

// Makes "&Da" and "Da" compare alike, for the tests where the mnemonic is not the point. The text
// is taken by value, so the caller's string stays whole.
QString stripMnemonic(QString text)
{
    return text.remove(u'&');
}

// Opens the context menu a widget shows on right click and returns its entries.
QStringList popupContextMenu(QWidget *target)
{
    QStringList texts;
    // Queued before the event is sent, because the menu may run its own event loop and keep
    // sendEvent from returning. The timer fires inside that loop, reads the entries while the menu
    // still exists and closes it, which lets sendEvent return. Without a popup the list stays
    // empty and the caller's comparison fails.
    QTimer::singleShot(0, target, [&texts] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            texts = actionTexts(*menu);
            menu->close();
        }
    });
    // The handler needs both positions: the one inside the widget and the one on the screen, where
    // the menu opens.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &event);
    return texts;
}

// Set VERIDAN_SCREENSHOT_DIR to look at a control as a person would.
void saveScreenshot(QWidget &widget, const QString &name)
{
    // An unset variable reads as an empty string, and then no picture is taken. A failed save
    // marks the test as failed but leaves just this helper; the calling test runs on.
    const QString dir = qEnvironmentVariable("VERIDAN_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(widget.grab().save(QDir(dir).filePath(name)));
}

} // namespace

class TestRomanianLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void installsOnce();
    void numbersOnTheWireKeepTheCLocale_data();
    void numbersOnTheWireKeepTheCLocale();
    void datesUseRomanianNames();
    void dialogButtonBoxStandardButtons_data();
    void dialogButtonBoxStandardButtons();
    void messageBox();
    void textFieldContextMenus_data();
    void textFieldContextMenus();
    void rightClickMenus_data();
    void rightClickMenus();
    void calendar();
    void fileDialog();
    void printProperties();
    void otherStandardDialogs_data();
    void otherStandardDialogs();
    void keyNamesInMenus();

private:
    // Owned through the parent set in initTestCase and null before that. If initTestCase fails, Qt
    // Test runs no test function, so init and cleanup do not meet the null pointer.
    MissRecorder *recorder = nullptr;
};

void TestRomanianLocale::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // What QCoreApplication may have taken from a Romanian environment.
    std::setlocale(LC_NUMERIC, "C.UTF-8");
    // Where the platform knows the locale set above, the numeric category now reads "C.UTF-8".
    // numbersOnTheWireKeepTheCLocale later expects plain "C", so the change has to come after this
    // point.
    QVERIFY(platform::installRomanianLocale(*qApp));
    recorder = new MissRecorder;
    recorder->setParent(this);
    QVERIFY(recorder->loaded);
    // Qt asks the translator installed last first. Coming after the application's own, the
    // recorder sees a text even when that one can answer it.
    QCoreApplication::installTranslator(recorder);
}

void TestRomanianLocale::init()
{
    // Drops what was asked for outside the test, such as by the installation itself. It runs
    // before each data row too, so a miss is reported under the row that caused it.
    recorder->takeMisses();
}

// Every toolkit text a test brought up must have had a Romanian answer.
void TestRomanianLocale::cleanup()
{
    const QStringList misses = recorder->takeMisses();
    QVERIFY2(misses.isEmpty(), qPrintable(u"English left in: "_s + misses.join(u"; "_s)));
}

void TestRomanianLocale::installsOnce()
{
    // This is the second call, after the one in initTestCase. It must succeed again without adding
    // another translator; the recorder is a child of the test object, so it does not count among
    // the application's children.
    QVERIFY(platform::installRomanianLocale(*qApp));
    QCOMPARE(qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(QLocale().name(), u"ro_RO"_s);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Anulare"_s);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

void TestRomanianLocale::numbersOnTheWireKeepTheCLocale_data()
{
    // "wire" is the form used in data, with a decimal point; "display" is the Romanian form, with
    // a decimal comma and a point between thousands.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("display");

    QTest::newRow("fraction") << 3.5 << u"3.5"_s << u"3,5"_s;
    QTest::newRow("negative") << -0.25 << u"-0.25"_s << u"-0,25"_s;
    // Six significant digits are the most that QString::number and "%g" give by default. 1234.75
    // just fits; 12345.75 would come out as 12345.8 and the comparisons would fail.
    QTest::newRow("thousands") << 1234.75 << u"1234.75"_s << u"1.234,75"_s;
}

void TestRomanianLocale::numbersOnTheWireKeepTheCLocale()
{
    QFETCH(double, value);
    QFETCH(QString, wire);
    QFETCH(QString, display);

    const QByteArray json = QJsonDocument(QJsonObject{{u"nota"_s, value}}).toJson(QJsonDocument::Compact);
    QCOMPARE(json, "{\"nota\":" + wire.toLatin1() + '}');
    QCOMPARE(QJsonDocument::fromJson(json).object().value(u"nota"_s).toDouble(), value);

    QCOMPARE(QString::number(value), wire);
    QCOMPARE(u"%1"_s.arg(value), wire);
    bool ok = false;
    QCOMPARE(wire.toDouble(&ok), value);
    QVERIFY(ok);

    QCOMPARE(QLocale().toString(value), display);
    // Just the L in the marker brings in the default locale; the plain %1 above keeps the C form.
    QCOMPARE(u"%L1"_s.arg(value), display);
    QCOMPARE(QLocale().toDouble(display, &ok), value);
    QVERIFY(ok);
    // A display text is not a wire number.
    display.toDouble(&ok);
    QVERIFY(!ok);

    // Nor does the C library, which the workbook and barcode libraries format with, follow it.
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), "C");
    char buffer[32];
    // snprintf and strtod take their decimal sign from LC_NUMERIC. Under a Romanian setting 3.5
    // would print as "3,5", and strtod would stop at the point of "3.5" and give 3.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    QCOMPARE(QString::fromLatin1(buffer), wire);
    QCOMPARE(std::strtod(wire.toLatin1().constData(), nullptr), value);
}

void TestRomanianLocale::datesUseRomanianNames()
{
    // A Monday, so one string checks the names of both the day and the month.
    const QDate date(2026, 3, 2);
    QCOMPARE(QLocale().toString(date, u"dddd, d MMMM yyyy"_s), u"luni, 2 martie 2026"_s);
    QCOMPARE(QLocale().firstDayOfWeek(), Qt::Monday);
    QCOMPARE(date.toString(Qt::ISODate), u"2026-03-02"_s);
    // QDate's own formatting is the C locale's, English names included.
    QCOMPARE(date.toString(u"d MMMM"_s), u"2 March"_s);
}

void TestRomanianLocale::dialogButtonBoxStandardButtons_data()
{
    // The expected texts carry no ampersand, since the test strips the mnemonic before it
    // compares.
    QTest::addColumn<QDialogButtonBox::StandardButton>("button");
    QTest::addColumn<QString>("text");

    QTest::newRow("ok") << QDialogButtonBox::Ok << u"OK"_s;
    QTest::newRow("cancel") << QDialogButtonBox::Cancel << u"Anulare"_s;
    QTest::newRow("yes") << QDialogButtonBox::Yes << u"Da"_s;
    QTest::newRow("no") << QDialogButtonBox::No << u"Nu"_s;
    QTest::newRow("yes to all") << QDialogButtonBox::YesToAll << u"Da la toate"_s;
    QTest::newRow("no to all") << QDialogButtonBox::NoToAll << u"Nu la toate"_s;
    QTest::newRow("save") << QDialogButtonBox::Save << u"Salvare"_s;
    QTest::newRow("save all") << QDialogButtonBox::SaveAll << u"Salvare totală"_s;
    QTest::newRow("open") << QDialogButtonBox::Open << u"Deschidere"_s;
    QTest::newRow("close") << QDialogButtonBox::Close << u"Închidere"_s;
    QTest::newRow("apply") << QDialogButtonBox::Apply << u"Aplicare"_s;
    QTest::newRow("reset") << QDialogButtonBox::Reset << u"Resetare"_s;
    QTest::newRow("help") << QDialogButtonBox::Help << u"Ajutor"_s;
    QTest::newRow("discard") << QDialogButtonBox::Discard << u"Renunțare"_s;
    QTest::newRow("abort") << QDialogButtonBox::Abort << u"Abandonare"_s;
    QTest::newRow("retry") << QDialogButtonBox::Retry << u"Reîncercare"_s;
    QTest::newRow("ignore") << QDialogButtonBox::Ignore << u"Ignorare"_s;
    QTest::newRow("restore defaults") << QDialogButtonBox::RestoreDefaults << u"Restabilire valori implicite"_s;
}

void TestRomanianLocale::dialogButtonBoxStandardButtons()
{
    QFETCH(QDialogButtonBox::StandardButton, button);
    QFETCH(QString, text);

    // The box is made with just the button under test, so looking it up by its enum value finds
    // it.
    QDialogButtonBox box(button);
    box.show();
    QCOMPARE(stripMnemonic(box.button(button)->text()), text);
}

void TestRomanianLocale::messageBox()
{
    QMessageBox box(QMessageBox::Question, u"Confirmare"_s, u"Salvați modificările?"_s,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The detailed text makes QMessageBox add a button of its own for showing and hiding it, which
    // is searched for below.
    box.setDetailedText(u"Elevul „Ionescu Ștefan” are note nesalvate."_s);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QCOMPARE(stripMnemonic(box.button(QMessageBox::Yes)->text()), u"Da"_s);
    QCOMPARE(stripMnemonic(box.button(QMessageBox::No)->text()), u"Nu"_s);
    // Compared without stripping, so this text must also come without a mnemonic.
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), u"Anulare"_s);

    // The details button has no value among the standard buttons, so it is recognised by its
    // action role; the three others have the yes, no and reject roles.
    QAbstractButton *details = nullptr;
    const auto buttons = box.buttons();
    for (QAbstractButton *candidate : buttons) {
        if (box.buttonRole(candidate) == QMessageBox::ActionRole)
            details = candidate;
    }
    QVERIFY(details);
    QCOMPARE(details->text(), u"Afișare detalii..."_s);
    saveScreenshot(box, u"messagebox_ro.png"_s);
    // The click opens the details and swaps the button's text, so both wordings are checked.
    details->click();
    QCOMPARE(details->text(), u"Ascundere detalii..."_s);
}

void TestRomanianLocale::textFieldContextMenus_data()
{
    QTest::addColumn<QString>("widget");
    QTest::newRow("line edit") << u"QLineEdit"_s;
    QTest::newRow("text edit") << u"QTextEdit"_s;
    QTest::newRow("plain text edit") << u"QPlainTextEdit"_s;
}

void TestRomanianLocale::textFieldContextMenus()
{
    QFETCH(QString, widget);

    const QString text = u"Clasa a IX-a"_s;
    std::unique_ptr<QWidget> field;
    // Declared after the field so that it is destroyed first. The caller owns the menu, but it may
    // also be a child of the edit, which would then delete it a second time.
    std::unique_ptr<QMenu> menu;
    if (widget == u"QLineEdit") {
        auto *edit = new QLineEdit(text);
        field.reset(edit);
        menu.reset(edit->createStandardContextMenu());
    } else if (widget == u"QTextEdit") {
        auto *edit = new QTextEdit(text);
        field.reset(edit);
        menu.reset(edit->createStandardContextMenu());
    } else {
        auto *edit = new QPlainTextEdit(text);
        field.reset(edit);
        menu.reset(edit->createStandardContextMenu());
    }
    QVERIFY(menu);

    const QStringList texts = actionTexts(*menu);
    // Each of these must be present; further entries are allowed. The ampersands are part of the
    // comparison, so a moved mnemonic fails the test.
    const QStringList expected{u"&Anulare acțiune"_s, u"&Refacere"_s, u"&Decupare"_s, u"&Copiere"_s,
                               u"&Lipire"_s, u"Ștergere"_s, u"Selectare totală"_s};
    for (const QString &entry : expected)
        QVERIFY2(texts.contains(entry), qPrintable(texts.join(u" | "_s)));
    // The raw text is read here, since actionTexts cuts off the tab and the shortcut after it.
    QCOMPARE(menu->actions().constFirst()->text(), u"&Anulare acțiune\tCtrl+Z"_s);
}

void TestRomanianLocale::rightClickMenus_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("spin box") << u"QSpinBox"_s
                              << QStringList{u"&Selectare totală"_s, u"&Creștere"_s, u"&Descreștere"_s, u"&Copiere"_s};
    QTest::newRow("scroll bar") << u"QScrollBar"_s
                                << QStringList{u"Derulare aici"_s, u"Sus"_s, u"Jos"_s, u"Pagină în sus"_s,
                                               u"Pagină în jos"_s, u"Derulare în sus"_s, u"Derulare în jos"_s};
}

void TestRomanianLocale::rightClickMenus()
{
    QFETCH(QString, widget);
    QFETCH(QStringList, expected);

    std::unique_ptr<QWidget> target;
    if (widget == u"QSpinBox") {
        auto spin = std::make_unique<QSpinBox>();
        // 5 lies inside the default range of 0 to 99, so a step up and a step down are both
        // possible.
        spin->setValue(5);
        target = std::move(spin);
    } else {
        // The expected entries speak of up and down; a horizontal bar offers left and right in
        // their place.
        target = std::make_unique<QScrollBar>(Qt::Vertical);
    }
    target->show();
    QVERIFY(QTest::qWaitForWindowExposed(target.get()));

    const QStringList texts = popupContextMenu(target.get());
    for (const QString &entry : std::as_const(expected))
        QVERIFY2(texts.contains(entry), qPrintable(texts.join(u" | "_s)));
}

void TestRomanianLocale::calendar()
{
    QCalendarWidget calendar;
    // A fixed date makes the month button's text known, whatever the day the test runs.
    calendar.setSelectedDate(QDate(2026, 3, 2));
    calendar.resize(320, 240);
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));

    auto *month = calendar.findChild<QToolButton *>(u"qt_calendar_monthbutton"_s);
    QVERIFY(month);
    QCOMPARE(month->text(), u"martie"_s);
    QStringList monthMenu = actionTexts(*month->menu());
    QCOMPARE(monthMenu.size(), 12);
    QCOMPARE(monthMenu.first(), u"ianuarie"_s);
    QCOMPARE(monthMenu.last(), u"decembrie"_s);

    auto *view = calendar.findChild<QTableView *>(u"qt_calendar_calendarview"_s);
    QVERIFY(view);
    // Column 0 holds the week numbers; the week starts on Monday.
    const int firstDay = calendar.verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    // Row 0 of the calendar's model holds the weekday names, so the cell at the first day column
    // is the heading for Monday.
    const QString monday = view->model()->index(0, firstDay).data().toString();
    QCOMPARE(monday, QLocale().dayName(1, QLocale::ShortFormat));
    QCOMPARE(QLocale().dayName(1), u"luni"_s);

    // No exact tooltip is expected here; the loop just rules out the English word on each tool
    // button, the previous and next arrows included.
    const auto buttons = calendar.findChildren<QToolButton *>();
    for (const QToolButton *button : buttons)
        QVERIFY2(!button->toolTip().contains(u"Month"_s), qPrintable(button->toolTip()));
    saveScreenshot(calendar, u"calendar_ro.png"_s);
}

void TestRomanianLocale::fileDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(u"catalog.xlsx"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    QFileDialog dialog(nullptr, u"Deschidere catalog"_s, dir.path());
    // A native dialog is drawn by the platform and has none of the child widgets looked up below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The detail view is the one with column headings, which are read further down.
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // A missing widget yields "(no lookInLabel)" or the like, so the comparison fails with its
    // name instead of following a null pointer.
    const auto label = [&dialog](const char *name) {
        auto *widget = dialog.findChild<QLabel *>(QLatin1StringView(name));
        return widget ? widget->text() : u"(no %1)"_s.arg(QLatin1StringView(name));
    };
    QCOMPARE(label("lookInLabel"), u"Caută în:"_s);
    QCOMPARE(label("fileNameLabel"), u"&Nume fișier:"_s);
    QCOMPARE(label("fileTypeLabel"), u"Fișiere de tipul:"_s);

    const auto toolTip = [&dialog](const char *name) {
        auto *widget = dialog.findChild<QWidget *>(QLatin1StringView(name));
        return widget ? widget->toolTip() : u"(no %1)"_s.arg(QLatin1StringView(name));
    };
    QCOMPARE(toolTip("backButton"), u"Înapoi"_s);
    QCOMPARE(toolTip("forwardButton"), u"Înainte"_s);
    QCOMPARE(toolTip("toParentButton"), u"Dosarul părinte"_s);
    QCOMPARE(toolTip("newFolderButton"), u"Creare dosar nou"_s);
    QCOMPARE(toolTip("listModeButton"), u"Vizualizare listă"_s);
    QCOMPARE(toolTip("detailModeButton"), u"Vizualizare detaliată"_s);

    auto *box = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(box);
    QCOMPARE(box->button(QDialogButtonBox::Open)->text(), u"&Deschidere"_s);
    QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), u"Anulare"_s);
    auto *fileType = dialog.findChild<QComboBox *>(u"fileTypeCombo"_s);
    QVERIFY(fileType);
    // No name filter was set, so this is the text Qt puts in by itself.
    QCOMPARE(fileType->currentText(), u"Toate fișierele (*)"_s);

    auto *tree = dialog.findChild<QTreeView *>(u"treeView"_s);
    QVERIFY(tree);
    QStringList columns;
    for (int column = 0; column < tree->model()->columnCount(); ++column)
        columns << tree->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(columns, (QStringList{u"Nume"_s, u"Dimensiune"_s, u"Tip"_s, u"Data modificării"_s}));

    QStringList actions;
    // The context menu's actions are children of the dialog from the start, so they can be read
    // without opening the menu.
    const auto dialogActions = dialog.findChildren<QAction *>();
    for (const QAction *action : dialogActions)
        actions << action->text();
    for (const QString &entry : {u"&Redenumire"_s, u"Șt&ergere"_s, u"Afișare fișiere &ascunse"_s, u"Dosar &nou"_s})
        QVERIFY2(actions.contains(entry), qPrintable(actions.join(u" | "_s)));

    // Changing the mode replaces Open with Save in the same button box, so the pointer found
    // earlier still serves.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QCOMPARE(box->button(QDialogButtonBox::Save)->text(), u"&Salvare"_s);
}

// The printer's properties open in a dialog of their own from the print dialog.
void TestRomanianLocale::printProperties()
{
    QPrinter printer;
    // With PDF as the output the test does not depend on a printer being installed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintDialog dialog(&printer);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *properties = dialog.findChild<QPushButton *>(u"properties"_s);
    QVERIFY(properties);
    QCOMPARE(properties->text(), u"P&roprietăți"_s);

    QString title;
    QStringList groups;
    // Queued before the click, which does not return while the properties dialog runs its modal
    // loop. The callback skips the print dialog itself, copies the texts and rejects the inner
    // dialog so that the click can return. If no such dialog opened, the title stays empty and the
    // check after the click fails.
    QTimer::singleShot(0, &dialog, [&] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()); modal && modal != &dialog) {
            title = modal->windowTitle();
            const auto boxes = modal->findChildren<QGroupBox *>();
            for (const QGroupBox *group : boxes)
                groups << group->title();
            modal->reject();
        }
    });
    properties->click();
    QCOMPARE(title, u"Proprietăți imprimantă"_s);
    QVERIFY2(groups.contains(u"Orientare"_s) && groups.contains(u"Margini"_s), qPrintable(groups.join(u" | "_s)));
}

void TestRomanianLocale::otherStandardDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    // One sample text for each dialog, enough to show that the right one was built; cleanup covers
    // the other toolkit texts it asks for.
    QTest::addColumn<QString>("expected");

    QTest::newRow("input") << u"QInputDialog"_s << u"OK"_s;
    QTest::newRow("progress") << u"QProgressDialog"_s << u"Anulare"_s;
    QTest::newRow("colour") << u"QColorDialog"_s << u"Culori de &bază"_s;
    QTest::newRow("wizard") << u"QWizard"_s << u"&Următorul >"_s;
    QTest::newRow("print") << u"QPrintDialog"_s << u"&Imprimare"_s;
    QTest::newRow("page setup") << u"QPageSetupDialog"_s << u"Orientare"_s;
    QTest::newRow("print preview") << u"QPrintPreviewDialog"_s << u"Configurare pagină"_s;
    QTest::newRow("error message") << u"QErrorMessage"_s << u"&Afișează din nou acest mesaj"_s;
}

void TestRomanianLocale::otherStandardDialogs()
{
    QFETCH(QString, dialog);
    QFETCH(QString, expected);

    // Declared before the dialog because three of the branches hand over its address, so it has to
    // outlive the dialog.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    std::unique_ptr<QDialog> shown;
    if (dialog == u"QInputDialog") {
        shown = std::make_unique<QInputDialog>();
    } else if (dialog == u"QProgressDialog") {
        auto progress = std::make_unique<QProgressDialog>();
        // By default a progress dialog holds back for four seconds; 0 takes that wait away.
        progress->setMinimumDuration(0);
        shown = std::move(progress);
    } else if (dialog == u"QColorDialog") {
        auto colour = std::make_unique<QColorDialog>();
        colour->setOption(QColorDialog::DontUseNativeDialog);
        shown = std::move(colour);
    } else if (dialog == u"QWizard") {
        auto wizard = std::make_unique<QWizard>();
        // The wording on the Next button depends on the wizard style; the expected text, with its
        // ">", belongs to this one.
        wizard->setWizardStyle(QWizard::ClassicStyle);
        // Two pages are needed: on a single, last page the wizard offers Finish in place of Next.
        wizard->addPage(new QWizardPage);
        wizard->addPage(new QWizardPage);
        shown = std::move(wizard);
    } else if (dialog == u"QPrintDialog") {
        shown = std::make_unique<QPrintDialog>(&printer);
    } else if (dialog == u"QPageSetupDialog") {
        shown = std::make_unique<QPageSetupDialog>(&printer);
    } else if (dialog == u"QPrintPreviewDialog") {
        shown = std::make_unique<QPrintPreviewDialog>(&printer);
    } else {
        auto message = std::make_unique<QErrorMessage>();
        message->showMessage(u"Conexiunea a eșuat."_s);
        shown = std::move(message);
    }
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));

    QStringList texts;
    const auto widgets = shown->findChildren<QWidget *>();
    // Collects whatever text the kind of widget shows, so that one test serves dialogs with
    // different structures. Tab titles are read from the tab widget, which is neither a button nor
    // a label, and tooltips are taken from each widget.
    for (const QWidget *widget : widgets) {
        if (auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        else if (auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        else if (auto *group = qobject_cast<const QGroupBox *>(widget))
            texts << group->title();
        else if (auto *tabs = qobject_cast<const QTabWidget *>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        texts << widget->toolTip();
    }
    // Toolbar and menu texts may exist just as actions, so these are gathered as well.
    const auto actions = shown->findChildren<QAction *>();
    for (const QAction *action : actions)
        texts << action->text();
    QVERIFY2(texts.contains(expected), qPrintable(texts.join(u" | "_s)));
}

void TestRomanianLocale::keyNamesInMenus()
{
    QCOMPARE(QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText), u"Ctrl+C"_s);
    // MissRecorder skips the QShortcut context, so the key names that are shown in menus are
    // compared here by value.
    QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_Space).toString(QKeySequence::NativeText), u"Ctrl+Spațiu"_s);
    // Shortcuts kept in settings use the portable form, which never changes with the language.
    QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_Space).toString(QKeySequence::PortableText), u"Ctrl+Space"_s);
}

// Creates the QApplication that initTestCase passes to the installation as qApp, then runs the
// slots.
QTEST_MAIN(TestRomanianLocale)
#include "tst_romanian_locale.moc"
