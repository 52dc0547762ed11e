/*
 * Drives the registry's dialogs (an entry's detail, the cancellation reason, the attachment, the
 * printout) through their real widgets against a local demo server. Each test gets a fresh server,
 * a fixed clock of 16 December 2026 at 10:00, a temporary home folder and replacements for the
 * file dialogs and the URL opener. A test signs in, may inject a fault that replaces the server's
 * next answer to an action, opens a dialog, clicks or types, and then checks the widgets, the
 * request bodies, the saved files and the opened URLs. Children are found by object name, so
 * renaming a widget breaks these tests. The detail's load counter tells whether an action reloaded
 * the entry: 1 after opening, 2 after an action that changed it.
 */
#include "core/ceas.h"
#include "core/registru/registru_sesiune.h"
#include "core/router.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"
#include "screens/registru/registru_atasare_dialog.h"
#include "screens/registru/registru_comun.h"
#include "screens/registru/registru_document_dialog.h"
#include "screens/registru/registru_form_dialog.h"
#include "screens/registru/registru_motiv_anulare.h"
#include "screens/registru/registru_printare_dialog.h"
#include "widgets/inel_progres.h"
#include "registru_fixture.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/card_pliabil.h"
#include "widgets/snack_bar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The order counts: vizibileDetaliu walks this list, so the button lists expected in the test data
// must follow the same order or the comparison fails.
const QStringList kButoaneDetaliu{u"anuleazaNumarul"_s, u"ataseaza"_s, u"duplica"_s, u"modifica"_s,
                                  u"deschideAtasat"_s, u"stergeDocumentul"_s, u"inchide"_s};

QStringList vizibileDetaliu(QWidget *dialog)
{
    QStringList out;
    // isVisibleTo asks whether the button would show if the dialog did, so the answer does not
    // depend on the dialog's own window state. A button that does not exist and one that is hidden
    // are treated alike.
    for (const QString &nume : kButoaneDetaliu)
        if (auto *b = dialog->findChild<QPushButton *>(nume); b && b->isVisibleTo(dialog))
            out.append(nume);
    return out;
}

QString textDetaliuEcran(QWidget *root, const QString &nume)
{
    // Several labels can share a name, so the first one that is visible wins. An empty result
    // means either that no such label is visible or that its text is empty; the tests use it as
    // "nothing shown".
    for (auto *l : root->findChildren<QLabel *>(nume))
        if (l->isVisibleTo(root))
            return l->text();
    return {};
}

// An entry as the server sends it, with the changes of a case.
QByteArray intrareDetaliu(const QJsonObject &schimbari)
{
    // The base case is an ordinary entry with a file and every permission granted, so a test row
    // names just what differs from it.
    QJsonObject d{{u"id_document"_s, 77}, {u"id_anul"_s, 9}, {u"numarul"_s, 77}, {u"data"_s, u"2026-03-02"_s},
                  {u"emitent"_s, u"Primăria Demo"_s}, {u"continut_pe_scurt"_s, u"Adresă"_s},
                  {u"utilizator_nume"_s, u"Popescu Maria"_s}, {u"anulat"_s, false}, {u"rezervat"_s, false},
                  {u"are_fisier"_s, true}, {u"poate_modifica"_s, true}, {u"poate_anula"_s, true},
                  {u"poate_atasa"_s, true}, {u"poate_sterge_fisier"_s, true}};
    // insert overwrites a key that is already there and adds one that is not: {"numarul": 31}
    // replaces 77, while "istoric" becomes a new field.
    for (auto it = schimbari.begin(); it != schimbari.end(); ++it)
        d.insert(it.key(), it.value());
    return QJsonDocument(QJsonObject{{u"success"_s, true}, {u"data"_s, d}}).toJson(QJsonDocument::Compact);
}

// Writes a file of exactly `marime` bytes that begins with `inceput` and is filled up with 'x':
// 1000 bytes starting with the 8 of "%PDF-1.7" get 992 fillers. `marime` must not be smaller than
// the beginning. An empty path comes back if the file cannot be opened, and the content is flushed
// when `f` is destroyed on return.
QString scrieFisierDetaliu(const QTemporaryDir &dir, const QString &nume, const QByteArray &inceput, qint64 marime)
{
    const QString cale = dir.filePath(nume);
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(inceput);
    f.write(QByteArray(marime - inceput.size(), 'x'));
    return cale;
}

} // namespace

// The entry's detail, the reason of a cancellation, the attachment and the printout,
// offscreen against the stand-in.
class TestRegistruDetaliuEcrane : public QObject
{
    Q_OBJECT

    std::unique_ptr<DemoFixture> fixture;
    // Stands in for the user's home during one test, so saved documents land here and vanish with
    // the directory.
    std::unique_ptr<QTemporaryDir> acasa;
    // The URLs handed to the replaced opener, in order; its size tells how many times a test would
    // have opened a document.
    QList<QUrl> deschise;
    // Answers the file choosers without showing them: pathAnswers holds the paths to return, in
    // order, and requests keeps what was asked.
    platform::FakeFileDialogs dialoguri;

    std::unique_ptr<RegistruSesiune> semneaza(const QString &email)
    {
        // The dialogs hold on to the session by reference, so a test must declare the session
        // before the dialog; locals are destroyed in reverse order and the dialog then goes first.
        auto sesiune = std::make_unique<RegistruSesiune>(fixture->baseUrl());
        awaitVoid(sesiune->login(email, u"demo1234"_s));
        return sesiune;
    }

    // Returns the detail once its first load has ended, well or badly: failedFirstLoad relies on a
    // refused load being counted too. Faults meant for that first load must be injected before
    // this call.
    std::unique_ptr<RegistruDocumentDialog> deschide(RegistruSesiune &sesiune, int id)
    {
        auto dialog = std::make_unique<RegistruDocumentDialog>(sesiune, id);
        dialog->show();
        const int dupa = 1;
        // On failure QTRY_COMPARE runs a bare `return;`, which does not compile in a function that
        // returns a pointer, hence the lambda. A timeout therefore marks the test as failed but
        // the dialog is still returned and the test goes on.
        [&] { QTRY_COMPARE(dialog->incarcari(), dupa); }();
        return dialog;
    }

    // The chosen year's printout dialog over `gazda`, shown.
    static RegistruPrintareDialog *printare(RegistruSesiune &sesiune, QWidget &gazda)
    {
        // The dialog is a child of `gazda`, which owns it; `gazda` must be declared after the
        // session so that both go before it. The session must already have a chosen year, since
        // anAles() is dereferenced unchecked.
        gazda.show();
        auto *dialog = new RegistruPrintareDialog(sesiune, *sesiune.anAles(), &gazda);
        dialog->show();
        return dialog;
    }

    QStringList fisiereSalvate() const
    {
        // A folder that does not exist gives an empty list, so "nothing was saved" can be checked
        // without creating it.
        return QDir(platform::documentsFolder() + u"/Registru"_s).entryList(QDir::Files);
    }

private Q_SLOTS:
    // Makes QStandardPaths use test locations for settings and data, so a run does not touch the
    // user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        fixture = std::make_unique<DemoFixture>();
        // The server's day and the program's clock on the next line are set to the same date. The
        // fixed time also ends up in the names of saved files, as the stamp 20261216_100000 that
        // several tests expect.
        fixture->server.store().setAzi(QDate(2026, 12, 16));
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        acasa = std::make_unique<QTemporaryDir>();
        platform::setUserFoldersRootForTests(acasa->path());
        deschise.clear();
        // Returning true reports a successful opening to the caller while nothing is launched; the
        // URL is just recorded.
        platform::setUrlOpenerForTests([this](const QUrl &u) {
            deschise.append(u);
            return true;
        });
        // Clears the answers and the recorded requests of the test before, so a path left unused
        // there cannot be served in this one.
        dialoguri = {};
        setDialoguriRegistruPentruTeste(&dialoguri);
    }
    void cleanup()
    {
        // Catches dialogs a test left behind, for instance after an early return from a failed
        // check.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(w))
                w->deleteLater();
        // The router outlives a test, and one that opens a preview may leave its page on the
        // stack, so the pages are popped here.
        while (routerProvider().canPop())
            routerProvider().pop();
        QVERIFY(test_fixture::clientInactiv(fixture->server));   // no request left for the server about to go
        // The hooks are taken back before the objects behind them go: the opener's lambda captures
        // this object, and the folder root points into `acasa`, which is deleted a few lines
        // below.
        setDialoguriRegistruPentruTeste(nullptr);
        platform::setUrlOpenerForTests({});
        platform::setUserFoldersRootForTests(std::nullopt);
        fixture.reset();
        acasa.reset();
        ceas::setAcumPentruTeste(std::nullopt);
    }

    // The server's flags decide the buttons; the states decide bands and the note.
    void flagsAgainstButtons_data()
    {
        QTest::addColumn<QJsonObject>("intrare");
        QTest::addColumn<QStringList>("butoane");
        // An empty label here or in the next column skips the text comparison. A non-empty one is
        // compared even if the button is hidden: "nothing allowed" expects the texts of two hidden
        // buttons, so these must exist as widgets.
        QTest::addColumn<QString>("modifica");
        QTest::addColumn<QString>("ataseaza");
        // Empty when no band is expected, because textDetaliuEcran returns an empty string for a
        // label that is not visible.
        QTest::addColumn<QString>("banda");
        QTest::addColumn<bool>("nota");
        const QString plin = u"Înlocuiește PDF-ul (max. 5 MB)"_s;
        QTest::newRow("everything allowed") << QJsonObject{} << kButoaneDetaliu << u"Modifică"_s << plin << QString()
                                            << false;
        QTest::newRow("nothing allowed")
            << QJsonObject{{u"poate_modifica"_s, false}, {u"poate_anula"_s, false}, {u"poate_atasa"_s, false},
                           {u"poate_sterge_fisier"_s, false}}
            << QStringList{u"duplica"_s, u"deschideAtasat"_s, u"inchide"_s} << u"Modifică"_s << plin << QString() << true;
        // The base entry still carries poate_sterge_fisier = true, yet neither the delete nor the
        // open button is expected: both need a file. The attach button changes from replacing to
        // attaching.
        QTest::newRow("no file, delete flag ignored")
            << QJsonObject{{u"are_fisier"_s, false}}
            << QStringList{u"anuleazaNumarul"_s, u"ataseaza"_s, u"duplica"_s, u"modifica"_s, u"inchide"_s} << u"Modifică"_s
            << u"Atașează PDF (max. 5 MB)"_s << QString() << false;
        // A reserved number has no content to copy, so "duplica" is missing although nothing
        // forbids it, and the edit button reads "Completează".
        QTest::newRow("reserved, may complete")
            << QJsonObject{{u"rezervat"_s, true}, {u"are_fisier"_s, false}}
            << QStringList{u"anuleazaNumarul"_s, u"ataseaza"_s, u"modifica"_s, u"inchide"_s} << u"Completează"_s
            << u"Atașează PDF (max. 5 MB)"_s
            << u"Număr rezervat, încă necompletat. Completați-l sau anulați-l dacă nu îl mai folosiți."_s << false;
        // With poate_modifica off, the band names who completes the number and the note appears.
        // Attaching has its own flag, which stays on, so that button remains.
        QTest::newRow("reserved, completed by the chief")
            << QJsonObject{{u"rezervat"_s, true}, {u"are_fisier"_s, false}, {u"poate_modifica"_s, false},
                           {u"poate_anula"_s, false}}
            << QStringList{u"ataseaza"_s, u"inchide"_s} << QString() << u"Atașează PDF (max. 5 MB)"_s
            << u"Număr rezervat, încă necompletat. Îl completează secretarul-șef."_s << true;
        // Cancelled wins over reserved: the band gives the cancellation with its reason, and the
        // edit button goes back to "Modifică" instead of "Completează".
        QTest::newRow("cancelled and reserved")
            << QJsonObject{{u"anulat"_s, true}, {u"rezervat"_s, true}, {u"motiv_anulare"_s, u"Document retras"_s},
                           {u"are_fisier"_s, false}, {u"poate_anula"_s, false}, {u"poate_atasa"_s, false}}
            << QStringList{u"modifica"_s, u"inchide"_s} << u"Modifică"_s << QString()
            << u"Număr anulat: Document retras"_s << false;
        // The flags are off much as in "nothing allowed", but there the note is expected and here
        // it is not. Without a reason the band ends after "anulat", with no colon.
        QTest::newRow("cancelled, never the note")
            << QJsonObject{{u"anulat"_s, true}, {u"are_fisier"_s, false}, {u"poate_modifica"_s, false},
                           {u"poate_anula"_s, false}, {u"poate_atasa"_s, false}}
            << QStringList{u"inchide"_s} << QString() << QString() << u"Număr anulat"_s << false;
    }
    void flagsAgainstButtons()
    {
        QFETCH(QJsonObject, intrare);
        QFETCH(QStringList, butoane);
        QFETCH(QString, modifica);
        QFETCH(QString, ataseaza);
        QFETCH(QString, banda);
        QFETCH(bool, nota);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // Must come before the dialog is opened, because the opening itself sends the request this
        // answer is meant for. Thanks to it the demo data need not hold an entry 77 in each of
        // these states.
        fixture->server.injectFault(u"registru_document"_s, test_fixture::fault(200, intrareDetaliu(intrare)));
        auto dialog = deschide(*sesiune, 77);
        // Rows rebuilt on arrival show one pass of the loop later.
        QTRY_COMPARE(vizibileDetaliu(dialog.get()), butoane);
        if (!modifica.isEmpty())
            QCOMPARE(dialog->findChild<QPushButton *>(u"modifica"_s)->text(), modifica);
        if (!ataseaza.isEmpty())
            QCOMPARE(dialog->findChild<QPushButton *>(u"ataseaza"_s)->text(), ataseaza);
        QTRY_COMPARE(textDetaliuEcran(dialog.get(), u"textBanda"_s), banda);
        // Just the presence of the note is compared, as a bool, so its wording can change without
        // touching the table.
        QTRY_COMPARE(!textDetaliuEcran(dialog.get(), u"notaSecretar"_s).isEmpty(), nota);
        // The server's 2026-03-02 is shown day first, as 02-03-2026.
        QCOMPARE(textDetaliuEcran(dialog.get(), u"titluDocument"_s), u"Nr. 77 din 02-03-2026"_s);
    }

    void valuesAndHistory()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // The two events differ on purpose: the first has a time, a person and old values, while
        // the second has a bare date, an empty name and no old values.
        const QJsonArray istoric{
            QJsonObject{{u"actiune"_s, u"modificare"_s}, {u"la"_s, u"2026-03-04 09:05:00"_s}, {u"cine"_s, u"Popescu Maria"_s},
                        {u"date_vechi"_s, QJsonObject{{u"emitent"_s, u"ISJ"_s}}}},
            QJsonObject{{u"actiune"_s, u"Rezervare"_s}, {u"la"_s, u"2026-03-02"_s}, {u"cine"_s, u""_s}}};
        fixture->server.injectFault(u"registru_document"_s,
                                    test_fixture::fault(200, intrareDetaliu({{u"istoric"_s, istoric}})));
        auto dialog = deschide(*sesiune, 77);
        const QList<QLabel *> valori = dialog->findChildren<QLabel *>(u"valoareRand"_s);
        // The count and the positions fix the order of the rows: index 2 is the issuer from the
        // base entry, and index 3 is a field the entry does not carry, shown as dashes. A row
        // inserted before them shifts these indexes.
        QCOMPARE(valori.size(), 12);
        QCOMPARE(valori.at(2)->text(), u"Primăria Demo"_s);
        QCOMPARE(valori.at(3)->text(), u"-------"_s);
        QVERIFY(valori.at(2)->textInteractionFlags() & Qt::TextSelectableByMouse);
        auto *card = dialog->findChild<kit::CardPliabil *>(u"istoric"_s);
        QVERIFY(card);
        QCOMPARE(card->titlu()->text(), u"Istoric (2)"_s);
        // The history starts folded and is opened before its lines are read.
        QVERIFY(!card->deschis());
        card->setDeschis(true);
        // The action "modificare" is reworded as "Modificat" while "Rezervare" stays as sent. A
        // date without a time gets no time, and an empty name becomes a dash.
        QTRY_COMPARE(test_fixture::texte(dialog.get(), u"istoricTitlu"_s),
                     (QStringList{u"Modificat · 04-03-2026 09:05 · Popescu Maria"_s, u"Rezervare · 02-03-2026 · —"_s}));
        // One line for two events: the event without date_vechi adds no "Înainte" line.
        QCOMPARE(test_fixture::texte(dialog.get(), u"istoricInainte"_s), QStringList{u"Înainte: Emitent: ISJ"_s});
    }

    void failedFirstLoad()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // The refusal arrives with HTTP status 200; it is the success field that makes it one, and
        // the message is shown as the server wrote it.
        fixture->server.injectFault(u"registru_document"_s,
                                    test_fixture::fault(200, R"({"success":false,"message":"Înregistrarea nu există."})"));
        auto dialog = deschide(*sesiune, 77);
        // With no entry to name, the title stays general and closing is the one button left.
        QCOMPARE(textDetaliuEcran(dialog.get(), u"titluDocument"_s), u"Înregistrare"_s);
        QTRY_COMPARE(vizibileDetaliu(dialog.get()), QStringList{u"inchide"_s});
        QCOMPARE(dialog->findChild<MesajRegistru *>(u"eroareDocument"_s)->text(), u"Înregistrarea nu există."_s);
    }

    // The entry the server returns is the one shown, whether opened from a row or by its id.
    void returnedEntryIsShown_data()
    {
        QTest::addColumn<int>("numarRand"); // 0: opened by the id alone
        QTest::newRow("by id") << 0;
        QTest::newRow("from a row of another number") << 12;
    }
    void returnedEntryIsShown()
    {
        QFETCH(int, numarRand);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // The server answers with number 31, which differs both from the row's 12 and from the
        // base entry's 77, so the title shows which source was used.
        fixture->server.injectFault(u"registru_document"_s,
                                    test_fixture::fault(200, intrareDetaliu({{u"numarul"_s, 31}})));
        std::unique_ptr<RegistruDocumentDialog> dialog;
        if (numarRand > 0) {
            const DocumentRegistru rand
                = DocumentRegistru::fromJson(QJsonObject{{u"id_document"_s, 77}, {u"numarul"_s, numarRand}});
            // Opened from a row, the dialog already has an entry to show, so the title may read 12
            // for a moment; the QTRY below waits for the server's 31 to replace it.
            dialog = std::make_unique<RegistruDocumentDialog>(*sesiune, rand);
            dialog->show();
        } else {
            dialog = deschide(*sesiune, 77);
        }
        QTRY_COMPARE(textDetaliuEcran(dialog.get(), u"titluDocument"_s), u"Nr. 31 din 02-03-2026"_s);
        // Both ways of opening must ask by id_document, 77, and not by the number on the row.
        QCOMPARE(fixture->server.last(u"registru_document"_s).json.toObject().value(u"id_document"_s).toInt(), 77);
        QVERIFY(dialog->document());
        QCOMPARE(dialog->document()->numarul, 31);
        QVERIFY(dialog->findChild<MesajRegistru *>(u"eroareDocument"_s)->text().isEmpty());
    }

    void reasonDialog_data()
    {
        QTest::addColumn<QStringList>("motive");
        // An index into the radio rows, which are the listed reasons followed by "Alt motiv". With
        // n reasons, n is the free-text row: 0 for an empty list, 1 for a list of one.
        QTest::addColumn<int>("rand");     // -1: nothing chosen
        QTest::addColumn<QString>("scris");
        QTest::addColumn<QString>("motiv"); // empty: refused
        QTest::newRow("listed reason") << QStringList{u"Înregistrare greșită"_s, u"Document retras"_s} << 1 << QString()
                                       << u"Document retras"_s;
        QTest::newRow("nothing chosen") << QStringList{u"Document retras"_s} << -1 << QString() << QString();
        // The surrounding blanks must be gone from the result. The next case has nothing but
        // blanks, which leaves no reason at all and is refused like an empty choice.
        QTest::newRow("no reasons: only the other") << QStringList{} << 0 << u"  Dublură  "_s << u"Dublură"_s;
        QTest::newRow("other of blanks") << QStringList{u"Document retras"_s} << 1 << u"   "_s << QString();
    }
    void reasonDialog()
    {
        QFETCH(QStringList, motive);
        QFETCH(int, rand);
        QFETCH(QString, scris);
        QFETCH(QString, motiv);
        // The second argument is true here, and the note checked below ends with the sentence that
        // the attached document is deleted too.
        _MotivAnulare dialog(motive, true);
        dialog.show();
        const QList<QRadioButton *> randuri = dialog.findChildren<QRadioButton *>(u"motiv"_s);
        QCOMPARE(randuri.size(), motive.size() + 1);
        QCOMPARE(randuri.last()->text(), u"Alt motiv"_s);
        QVERIFY(textDetaliuEcran(&dialog, u"notaAnulare"_s).endsWith(u" Documentul atașat se șterge definitiv de pe server."_s));
        auto *camp = dialog.findChild<QLineEdit *>(u"scrieMotivul"_s);
        QVERIFY(!camp->isVisibleTo(&dialog));
        // A radio button reacts on its indicator and text, not over its whole width, so the click
        // goes to the left end at half height; the middle of a wide row could miss.
        if (rand >= 0)
            QTest::mouseClick(randuri.at(rand), Qt::LeftButton, {}, QPoint(8, randuri.at(rand)->height() / 2));
        // The free-text field shows up for the last row alone: with one listed reason, row 1 shows
        // it and row 0 does not.
        QCOMPARE(camp->isVisibleTo(&dialog), rand == motive.size());
        QCOMPARE(camp->maxLength(), 145);
        test_fixture::tasteaza(camp, scris);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"anuleazaNumarul"_s), Qt::LeftButton);
        if (motiv.isEmpty()) {
            // A refused confirmation keeps the dialog open with the message; an accepted one
            // closes it and leaves the reason in motiv().
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.findChild<MesajRegistru *>()->text(), u"Alegeți sau scrieți motivul anulării."_s);
        } else {
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.motiv(), std::optional(motiv));
        }
    }

    // A listed reason and a written one both reach the server; the entry comes back cancelled.
    void cancellationRuns_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("rand");
        QTest::addColumn<QString>("scris");
        QTest::addColumn<QString>("motiv");
        QTest::newRow("listed") << 141 << 0 << QString() << u"Înregistrare greșită"_s;
        // Row 2 has to be "Alt motiv", so this case relies on the demo server offering exactly two
        // listed reasons.
        QTest::newRow("other") << 142 << 2 << u"Rezervat din greșeală"_s << u"Rezervat din greșeală"_s;
    }
    void cancellationRuns()
    {
        QFETCH(int, id);
        QFETCH(int, rand);
        QFETCH(QString, scris);
        QFETCH(QString, motiv);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto dialog = deschide(*sesiune, id);
        // Read before the action, because the check at the end is that the session's version has
        // grown; that is how the change is announced outside this dialog.
        const int versiune = sesiune->versiune();
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"anuleazaNumarul"_s), Qt::LeftButton);
        _MotivAnulare *motivDialog = nullptr;
        // The extra parentheses keep the assignment a single macro argument. It is repeated on
        // each try, so the pointer is set as soon as the reason dialog is found.
        QTRY_VERIFY((motivDialog = test_fixture::dialogDeschis<_MotivAnulare>(dialog.get(), u"motivAnulare"_s)));
        QRadioButton *randMotiv = motivDialog->findChildren<QRadioButton *>(u"motiv"_s).at(rand);
        QTest::mouseClick(randMotiv, Qt::LeftButton, {}, QPoint(8, randMotiv->height() / 2));
        test_fixture::tasteaza(motivDialog->findChild<QLineEdit *>(u"scrieMotivul"_s), scris);
        QTest::mouseClick(motivDialog->findChild<QPushButton *>(u"anuleazaNumarul"_s), Qt::LeftButton);
        // One load from opening and one after the cancellation: the dialog asks the server for the
        // entry again rather than marking its own copy as cancelled.
        QTRY_COMPARE(dialog->incarcari(), 2);
        QTRY_VERIFY(!dialog->ocupat());
        QCOMPARE(fixture->server.last(u"registru_anuleaza"_s).json.toObject().value(u"motiv"_s).toString(), motiv);
        QVERIFY(dialog->document()->anulat);
        QCOMPARE(dialog->findChild<MesajRegistru *>(u"succesDocument"_s)->text(), u"Numărul a fost anulat."_s);
        QVERIFY(sesiune->versiune() > versiune);
        QTRY_COMPARE(textDetaliuEcran(dialog.get(), u"textBanda"_s), u"Număr anulat: "_s + motiv);
    }

    void fileDeletionIsConfirmed_data()
    {
        QTest::addColumn<QString>("buton");
        QTest::addColumn<bool>("sters");
        QTest::newRow("declined") << u"renunta"_s << false;
        QTest::newRow("confirmed") << u"confirma"_s << true;
    }
    void fileDeletionIsConfirmed()
    {
        QFETCH(QString, buton);
        QFETCH(bool, sters);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto dialog = deschide(*sesiune, 6);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"stergeDocumentul"_s), Qt::LeftButton);
        QDialog *intrebare = nullptr;
        QTRY_VERIFY((intrebare = test_fixture::dialogDeschis<QDialog>(dialog.get(), u"confirmaActiune"_s)));
        // The question must name the number and say that the deletion is final, since after
        // "confirma" the server removes the file.
        QCOMPARE(registru_fixture::textIntrebare(intrebare), u"Documentul atașat la nr. 6 se șterge definitiv de pe server și nu mai poate fi "
                                    u"recuperat. Continuați?"_s);
        QTest::mouseClick(intrebare->findChild<QAbstractButton *>(buton), Qt::LeftButton);
        if (sters) {
            QTRY_COMPARE(dialog->incarcari(), 2);
            QVERIFY(!dialog->document()->areFisier);
            QCOMPARE(dialog->findChild<MesajRegistru *>(u"succesDocument"_s)->text(),
                     u"Documentul atașat a fost șters definitiv."_s);
        } else {
            // The count is meaningful once the client has nothing in flight; a deletion still on
            // its way would otherwise be missed.
            QVERIFY(test_fixture::clientInactiv(fixture->server));
            QCOMPARE(fixture->server.count(u"registru_fisier_sterge"_s), 0);
        }
    }

    // The deletion's question opens on "Renunță": Enter and Space there delete nothing.
    void fileDeletionQuestionOpensOnRenunta()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto dialog = deschide(*sesiune, 6);
        // Keys and focus work in the active window, so the test waits for the activation before it
        // opens the question.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"stergeDocumentul"_s), Qt::LeftButton);
        QDialog *intrebare = test_fixture::dialogDeschis<QDialog>(dialog.get(), u"confirmaActiune"_s);
        QVERIFY(intrebare);
        test_fixture::declinaDinPrimulFocus(intrebare, u"Renunță"_s);
        // A failed check inside the helper returns from the helper alone, so the test has to look
        // at the failure itself before going on.
        if (QTest::currentTestFailed())
            return;
        // Gives a wrongly sent deletion the time to reach the server before the count is read.
        VERIDAN_AWAIT_LATE_REPLIES(fixture->server);
        QCOMPARE(fixture->server.count(u"registru_fisier_sterge"_s), 0);
        QVERIFY(dialog->document()->areFisier);
    }

    // A refused deletion or a download answered without a document leaves the entry as shown,
    // with the message in the error line and the controls free again.
    void refusedActionsKeepTheEntry_data()
    {
        // Names the server action that fails and, further down, also selects the button to press.
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("deletion refused") << u"registru_fisier_sterge"_s
                                          << QByteArray(R"({"success":false,"message":"Fișierul este folosit."})")
                                          << u"Fișierul este folosit."_s;
        // The answer claims success but its data is empty. The missing document must be taken as a
        // failure, with the program's own message since the server sent none.
        QTest::newRow("download without a document")
            << u"registru_fisier"_s << QByteArray(R"({"success":true,"data":{}})")
            << u"Documentul nu a putut fi descărcat. Încercați din nou."_s;
    }
    void refusedActionsKeepTheEntry()
    {
        QFETCH(QString, actiune);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, mesaj);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto dialog = deschide(*sesiune, 6);
        const int versiune = sesiune->versiune();
        fixture->server.injectFault(actiune, test_fixture::fault(200, raspuns));
        if (actiune == u"registru_fisier") {
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"deschideAtasat"_s), Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"stergeDocumentul"_s), Qt::LeftButton);
            QDialog *intrebare = nullptr;
            QTRY_VERIFY((intrebare = test_fixture::dialogDeschis<QDialog>(dialog.get(), u"confirmaActiune"_s)));
            // The confirming button of a destructive question is coloured red; the test pins the
            // exact shade in its style sheet.
            QVERIFY(intrebare->findChild<QAbstractButton *>(u"confirma"_s)->styleSheet().contains(u"#b71c1c"_s));
            QTest::mouseClick(intrebare->findChild<QAbstractButton *>(u"confirma"_s), Qt::LeftButton);
        }
        QTRY_COMPARE(dialog->findChild<MesajRegistru *>(u"eroareDocument"_s)->text(), mesaj);
        QTRY_VERIFY(!dialog->ocupat());
        // Still the load from opening: a refused action does not fetch the entry again, so what
        // was shown stays in place.
        QCOMPARE(dialog->incarcari(), 1);
        QVERIFY(dialog->document()->areFisier);
        QCOMPARE(sesiune->versiune(), versiune); // nothing changed, nothing announced
        QVERIFY(fisiereSalvate().isEmpty());
        // The button is searched for on each try instead of being kept in a pointer, because the
        // rows may be rebuilt and an old pointer would then dangle.
        QTRY_VERIFY(dialog->findChild<QPushButton *>(u"deschideAtasat"_s)
                    && dialog->findChild<QPushButton *>(u"deschideAtasat"_s)->isEnabled());
        QVERIFY(dialog->findChild<QPushButton *>(u"anuleazaNumarul"_s)->isEnabled());
    }

    // After an action ends and the entry is loaded again, the focus is back on the control it
    // was started from, or on "Închide" when that control is gone or cancels or deletes:
    // Space there then sends nothing and opens no question.
    void focusAfterAnAction_data()
    {
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("refuzat");
        // The name of the button expected to hold the focus. Safe actions get it back; deleting
        // and cancelling pass it to "inchide" even when refused, although their button is still
        // there, so that a second Space cannot repeat them.
        QTest::addColumn<QString>("focus");
        QTest::newRow("file opened") << u"deschideAtasat"_s << 6 << false << u"deschideAtasat"_s;
        QTest::newRow("entry changed") << u"modifica"_s << 6 << false << u"modifica"_s;
        QTest::newRow("file replaced") << u"ataseaza"_s << 6 << false << u"ataseaza"_s;
        QTest::newRow("file deleted") << u"stergeDocumentul"_s << 6 << false << u"inchide"_s;
        QTest::newRow("file deletion refused") << u"stergeDocumentul"_s << 6 << true << u"inchide"_s;
        QTest::newRow("number cancelled") << u"anuleazaNumarul"_s << 141 << false << u"inchide"_s;
        QTest::newRow("cancellation refused") << u"anuleazaNumarul"_s << 141 << true << u"inchide"_s;
    }
    void focusAfterAnAction()
    {
        QFETCH(QString, actiune);
        QFETCH(int, id);
        QFETCH(bool, refuzat);
        QFETCH(QString, focus);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto dialog = deschide(*sesiune, id);
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QTemporaryDir dir;
        // Prepared for every case, but just the "ataseaza" one opens a file chooser and takes it.
        dialoguri.pathAnswers = {scrieFisierDetaliu(dir, u"scan.pdf"_s, "%PDF-1.7", 1000)};
        // Two actions have a refused case, so the choice is between their two server names. The
        // fault is injected after the entry has loaded and before the button is pressed.
        if (refuzat)
            fixture->server.injectFault(actiune == u"stergeDocumentul" ? u"registru_fisier_sterge"_s : u"registru_anuleaza"_s,
                                        test_fixture::fault(200, R"({"success":false,"message":"Refuzat."})"));
        QTRY_VERIFY(dialog->findChild<QPushButton *>(actiune));
        auto *buton = dialog->findChild<QPushButton *>(actiune);
        // The action is started from the keyboard, so the button surely holds the focus at that
        // moment; whether a mouse click moves the focus depends on the platform's button policy.
        buton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(buton, Qt::Key_Space);
        if (actiune == u"stergeDocumentul") {
            QDialog *intrebare = nullptr;
            QTRY_VERIFY((intrebare = test_fixture::dialogDeschis<QDialog>(dialog.get(), u"confirmaActiune"_s)));
            QTest::mouseClick(intrebare->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        } else if (actiune == u"anuleazaNumarul") {
            _MotivAnulare *motiv = nullptr;
            QTRY_VERIFY((motiv = test_fixture::dialogDeschis<_MotivAnulare>(dialog.get(), u"motivAnulare"_s)));
            QRadioButton *rand = motiv->findChildren<QRadioButton *>(u"motiv"_s).first();
            QTest::mouseClick(rand, Qt::LeftButton, {}, QPoint(8, rand->height() / 2));
            QTest::mouseClick(motiv->findChild<QPushButton *>(u"anuleazaNumarul"_s), Qt::LeftButton);
        } else if (actiune == u"modifica") {
            RegistruFormDialog *form = nullptr;
            QTRY_VERIFY((form = test_fixture::dialogDeschis<RegistruFormDialog>(dialog.get(), u"registruFormDialog"_s)));
            // Typing into the field gives the form a real change to save.
            QTest::keyClicks(form->findChild<QLineEdit *>(u"emitent"_s), u" nou"_s);
            QTest::mouseClick(form->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        } else if (actiune == u"ataseaza") {
            RegistruAtasareDialog *atasare = nullptr;
            QTRY_VERIFY((atasare = test_fixture::dialogDeschis<RegistruAtasareDialog>(dialog.get(),
                                                                                      u"registruAtasareDialog"_s)));
            QTest::mouseClick(atasare->findChild<QPushButton *>(u"alegeFisier"_s), Qt::LeftButton);
            QTest::mouseClick(atasare->findChild<QPushButton *>(u"trimite"_s), Qt::LeftButton);
        }
        // Each outcome has its own sign of being finished. A refusal shows its text, an opened
        // file appears on disk without a reload, and the rest load the entry a second time.
        if (refuzat)
            QTRY_COMPARE(dialog->findChild<MesajRegistru *>(u"eroareDocument"_s)->text(), u"Refuzat."_s);
        else if (actiune == u"deschideAtasat")
            QTRY_VERIFY(!fisiereSalvate().isEmpty());
        else
            QTRY_COMPARE(dialog->incarcari(), 2);
        QTRY_VERIFY(!dialog->ocupat());
        // The focus is read after the inner dialogs are gone; while one of them is still modal,
        // the detail's focus may not have been put back yet.
        QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == dialog.get());
        QWidget *unde = dialog->focusWidget();
        QVERIFY(unde);
        QCOMPARE(unde->objectName(), focus);
        // Taken after the action, which may itself have sent a request: a confirmed deletion
        // leaves 1 here, and the Space below must leave it at 1.
        const int anulari = fixture->server.count(u"registru_anuleaza"_s);
        const int stergeri = fixture->server.count(u"registru_fisier_sterge"_s);
        // On a safe button Space may start that action again, which is allowed; what must not
        // follow is a cancellation, a deletion or one of their questions.
        QTest::keyClick(unde, Qt::Key_Space);
        QVERIFY(test_fixture::clientInactiv(fixture->server));
        QVERIFY(!dialog->findChild<_MotivAnulare *>());
        QVERIFY(!dialog->findChild<QDialog *>(u"confirmaActiune"_s));
        QCOMPARE(fixture->server.count(u"registru_anuleaza"_s), anulari);
        QCOMPARE(fixture->server.count(u"registru_fisier_sterge"_s), stergeri);
    }

    // A change saved in the form says so and shows the entry as stored; "Duplică" closes the
    // detail with the entry, for the panel's copy.
    void changeThenDuplicate()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto dialog = deschide(*sesiune, 6);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"modifica"_s), Qt::LeftButton);
        RegistruFormDialog *form = nullptr;
        QTRY_VERIFY((form = test_fixture::dialogDeschis<RegistruFormDialog>(dialog.get(), u"registruFormDialog"_s)));
        QCOMPARE(form->windowTitle(), u"Modifică nr. 6"_s);
        auto *emitent = form->findChild<QLineEdit *>(u"emitent"_s);
        test_fixture::tasteaza(emitent, u"Primăria Nouă"_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // The value checked below comes from this second load, so it shows what the server stored
        // and not what was typed.
        QTRY_COMPARE(dialog->incarcari(), 2);
        QCOMPARE(dialog->findChild<MesajRegistru *>(u"succesDocument"_s)->text(), u"Modificările au fost salvate."_s);
        QCOMPARE(fixture->server.last(u"registru_modifica"_s).json.toObject().value(u"id_document"_s).toInt(), 6);
        QTRY_COMPARE(dialog->findChildren<QLabel *>(u"valoareRand"_s).value(2)->text(), u"Primăria Nouă"_s);

        QTest::mouseClick(dialog->findChild<QPushButton *>(u"duplica"_s), Qt::LeftButton);
        QTRY_VERIFY(!dialog->isVisible());
        // The entry is handed over through duplicat() with the result Accepted; the dialog does
        // not open the copy's form itself.
        QVERIFY(dialog->duplicat());
        QCOMPARE(dialog->duplicat()->idDocument, 6);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    // With "printeaza" the file is saved under the program's name and opened; without it,
    // it is only shown, nothing is written, and the page offers no button.
    void openingTheAttachedFile()
    {
        // The saved file is looked for under Documents/Registru of the temporary home, so the
        // Documents folder is made first.
        QVERIFY(QDir(acasa->path()).mkpath(u"Documents"_s));
        {


            auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
            auto dialog = deschide(*sesiune, 6);
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"deschideAtasat"_s), Qt::LeftButton);
            // The name is built from the entry's number and the fixed clock: 6, then
            // 20261216_100000.
            QTRY_COMPARE(fisiereSalvate(), QStringList{u"registru_nr_6_20261216_100000.pdf"_s});
            QTRY_VERIFY(!dialog->ocupat());
            QCOMPARE(deschise.size(), 1);
            // Where it went, by its full path.
            QCOMPARE(test_fixture::snackuri(dialog->window()),
                     QStringList{u"Salvat: "_s + QDir::toNativeSeparators(QDir(acasa->path()).filePath(
                                                      u"Documents/Registru/registru_nr_6_20261216_100000.pdf"_s))});
        }
        // The block above has ended the first dialog and session, and this user lacks the
        // "printeaza" permission. The file saved and the URL opened up there remain, which is why
        // both counts at the end are 1 and not 0.
        auto sesiune = semneaza(u"utilizator@scoala1-demo.ro"_s);
        auto dialog = deschide(*sesiune, 30);
        const qsizetype pagini = routerProvider().stack().size();
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"deschideAtasat"_s), Qt::LeftButton);
        // The document is shown as a page pushed on the router, and the detail stays busy for as
        // long as that page is open.
        QTRY_COMPARE(routerProvider().stack().size(), pagini + 1);
        QVERIFY(dialog->ocupat());
        // The router's entry builds its page on request; created without a parent, it belongs to
        // the test, so a unique_ptr holds it.
        std::unique_ptr<QWidget> pagina(routerProvider().stack().last().direct(nullptr));
        auto *preview = qobject_cast<RegistruPdfPreview *>(pagina.get());
        QVERIFY(preview);
        QCOMPARE(preview->pagini(), 1);
        QVERIFY(!preview->findChild<QToolButton *>(u"deschidePdf"_s));
        // Popping the page is what ends the action and frees the detail's controls.
        routerProvider().pop();
        QTRY_VERIFY(!dialog->ocupat());
        QVERIFY(dialog->isVisible());
        QCOMPARE(fisiereSalvate().size(), 1);
        QCOMPARE(deschise.size(), 1);
    }

    void attachmentLimits()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto dialog = deschide(*sesiune, 7);
        QTemporaryDir dir;
        // The answers of four clicks in turn: one byte over the limit, a cancelled chooser (empty
        // path), a PNG under a .pdf name, and a file of exactly the limit. Their order must match
        // the clicks below.
        dialoguri.pathAnswers = {scrieFisierDetaliu(dir, u"mare.pdf"_s, "%PDF-1.4", 5120001),
                                 QString(),
                                 scrieFisierDetaliu(dir, u"poza.pdf"_s, "\x89PNG\r\n", 300),
                                 scrieFisierDetaliu(dir, u"exact.pdf"_s, "%PDF-1.4", 5120000)};
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"ataseaza"_s), Qt::LeftButton);
        RegistruAtasareDialog *atasare = nullptr;
        QTRY_VERIFY((atasare = test_fixture::dialogDeschis<RegistruAtasareDialog>(dialog.get(), u"registruAtasareDialog"_s)));
        QCOMPARE(atasare->windowTitle(), u"Atașează documentul la nr. 7"_s);
        auto *trimite = atasare->findChild<QPushButton *>(u"trimite"_s);
        auto *alege = atasare->findChild<QPushButton *>(u"alegeFisier"_s);
        QCOMPARE(alege->text(), u"Alege fișierul PDF…"_s);
        QVERIFY(!trimite->isEnabled());

        QTest::mouseClick(alege, Qt::LeftButton);
        QCOMPARE(dialoguri.requests.last().filters, QStringList{u"Documente PDF (*.pdf)"_s});
        // The file is one byte over 5120000, yet the text says 0,01 MB over and the size reads
        // 5,01 MB: the amounts are rounded up, so a file that is refused does not appear to be
        // just at the limit.
        QVERIFY(textDetaliuEcran(atasare, u"textStare"_s).startsWith(u"Depășește limita de 5 MB cu 0,01 MB"_s));
        QCOMPARE(textDetaliuEcran(atasare, u"marimeFisier"_s), u"5,01 MB din 5 MB"_s);
        QVERIFY(!trimite->isEnabled());
        QCOMPARE(alege->text(), u"Alege alt fișier…"_s);

        QTest::mouseClick(alege, Qt::LeftButton); // cancelled: the earlier choice stays
        QCOMPARE(atasare->numeFisier(), u"mare.pdf"_s);

        QTest::mouseClick(alege, Qt::LeftButton);
        // The name ends in .pdf and the size is small, so it is the first bytes of the content
        // that give the file away.
        QCOMPARE(textDetaliuEcran(atasare, u"textStare"_s), u"Fișierul ales nu este un document PDF. Alegeți un PDF."_s);
        QVERIFY(!trimite->isEnabled());

        QTest::mouseClick(alege, Qt::LeftButton);
        // The limit itself is allowed: 5120000 bytes pass where 5120001 did not.
        QCOMPARE(textDetaliuEcran(atasare, u"textStare"_s), u"Se încadrează în limita de 5 MB."_s);
        QVERIFY(trimite->isEnabled());
        // The information icon stands on its text's first line, whatever room the row takes.
        auto *info = atasare->findChild<QLabel *>(u"infoAtasare"_s);
        auto *semn = info->parentWidget()->findChild<QLabel *>(u"pictograma"_s);
        QVERIFY(semn);
        // Both heights are mapped into the dialog's coordinates, since the icon and the text are
        // different widgets. Half a line's height from the label's top is the middle of its first
        // line, and 3 px of difference are tolerated.
        const int mijlocSemn = semn->mapTo(atasare, semn->rect().center()).y();
        const int mijlocRand = info->mapTo(atasare, QPoint(0, info->fontMetrics().height() / 2)).y();
        QVERIFY2(std::abs(mijlocSemn - mijlocRand) <= 3, qPrintable(u"%1 %2"_s.arg(mijlocSemn).arg(mijlocRand)));
        // The attachment dialog is deleted after a successful upload, so the end is awaited
        // through a QPointer that turns null; the plain pointer must not be used after the click.
        const QPointer<RegistruAtasareDialog> inchis(atasare);
        QTest::mouseClick(trimite, Qt::LeftButton);
        QTRY_VERIFY(!inchis);
        QTRY_COMPARE(dialog->incarcari(), 2);
        QVERIFY(dialog->document()->areFisier);
        QCOMPARE(dialog->findChild<MesajRegistru *>(u"succesDocument"_s)->text(), u"Documentul a fost atașat."_s);
        // The reloaded entry now has a file, so the same button offers to replace it.
        QCOMPARE(dialog->findChild<QPushButton *>(u"ataseaza"_s)->text(), u"Înlocuiește PDF-ul (max. 5 MB)"_s);
    }

    // A refused upload keeps the dialog and the file; "Renunță" then returns nothing.
    void refusedUploadKeepsTheChoice()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto dialog = deschide(*sesiune, 6);
        QTemporaryDir dir;
        dialoguri.pathAnswers = {scrieFisierDetaliu(dir, u"scan.pdf"_s, "%PDF-1.7", 1000)};
        // The last argument delays the answer by 300 ms; without it the upload could end before
        // the ring is ever seen turning.
        fixture->server.injectFault(u"registru_incarca"_s,
                                    test_fixture::fault(200, R"({"success":false,"message":"Spațiu plin pe server."})", 300));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"ataseaza"_s), Qt::LeftButton);
        RegistruAtasareDialog *atasare = nullptr;
        QTRY_VERIFY((atasare = test_fixture::dialogDeschis<RegistruAtasareDialog>(dialog.get(), u"registruAtasareDialog"_s)));
        QCOMPARE(atasare->windowTitle(), u"Înlocuiește documentul la nr. 6"_s);
        QCOMPARE(textDetaliuEcran(atasare, u"notaAtasare"_s),
                 u"Documentul atașat acum se șterge definitiv de pe server; rămâne doar cel nou."_s);
        QTest::mouseClick(atasare->findChild<QPushButton *>(u"alegeFisier"_s), Qt::LeftButton);
        QTest::mouseClick(atasare->findChild<QPushButton *>(u"trimite"_s), Qt::LeftButton);
        // While the file goes, the small ring turns beside the buttons.
        auto *inel = atasare->findChild<kit::InelProgres *>(u"cercTrimitere"_s);
        QVERIFY(inel);
        QTRY_VERIFY(inel->isVisible());
        QCOMPARE(inel->size(), QSize(16, 16));
        QTRY_COMPARE(atasare->findChild<MesajRegistru *>(u"eroareAtasare"_s)->text(), u"Spațiu plin pe server."_s);
        QVERIFY(!inel->isVisible());
        // The upload must have ended before the button is checked, since sending is blocked while
        // one is under way.
        QTRY_VERIFY(!atasare->trimite());
        QVERIFY(atasare->isVisible());
        QCOMPARE(atasare->numeFisier(), u"scan.pdf"_s);
        QVERIFY(atasare->findChild<QPushButton *>(u"trimite"_s)->isEnabled());
        QTest::mouseClick(atasare->findChild<QPushButton *>(u"renunta"_s), Qt::LeftButton);
        QVERIFY(test_fixture::clientInactiv(fixture->server));
        // Giving up returns no file, so the detail neither reloads nor claims success.
        QCOMPARE(dialog->incarcari(), 1);
        QVERIFY(dialog->findChild<MesajRegistru *>(u"succesDocument"_s)->text().isEmpty());
    }

    void exportWritesTheWorkbook()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        QWidget gazda;
        auto *dialog = printare(*sesiune, gazda);
        const QPointer<RegistruPrintareDialog> d(dialog);
        QCOMPARE(dialog->windowTitle(), u"Printare și export — registrul 2026"_s);
        dialog->findChild<QRadioButton *>(u"modNumere"_s)->click();
        // The range is typed backwards, 25 to 10. The dialog must refuse it by itself, which the
        // count of 0 requests confirms.
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"nrDeLa"_s), u"25"_s);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"nrPanaLa"_s), u"10"_s);
        dialog->findChild<QPushButton *>(u"exportaExcel"_s)->click();
        QCOMPARE(dialog->findChild<MesajRegistru *>(u"eroarePrintare"_s)->text(),
                 u"Scrieți numărul de început și pe cel de sfârșit (primul mai mic)."_s);
        QCOMPARE(fixture->server.count(u"registru_excel"_s), 0);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"nrDeLa"_s), u"10"_s);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"nrPanaLa"_s), u"25"_s);
        dialog->findChild<QPushButton *>(u"exportaExcel"_s)->click();
        QTRY_VERIFY(!dialog->isVisible());
        // The name carries the year, the range and the clock's stamp, so exports of different
        // ranges do not overwrite each other.
        QCOMPARE(fisiereSalvate(), QStringList{u"registru_2026_nr_10_25_20261216_100000.xlsx"_s});
        // The whole body is compared, so an extra field, such as a date left over from another
        // mode, would fail the test as well.
        QCOMPARE(fixture->server.last(u"registru_excel"_s).json.toObject(),
                 (QJsonObject{{u"id_anul"_s, 9}, {u"nr_de_la"_s, 10}, {u"nr_pana_la"_s, 25}}));
        QCOMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().toLocalFile().endsWith(u"/Registru/registru_2026_nr_10_25_20261216_100000.xlsx"_s));
        // The dialog may already have deleted itself on closing. The QPointer is null in that
        // case, and deleting null does nothing.
        delete d.data();
    }

    // A day picked for "De la" or "Până la" shows in its field (it kept "necompletat" while the
    // picked day was sent).
    void pickedDatesShowInTheirFields()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        QWidget gazda;
        auto *dialog = printare(*sesiune, gazda);
        const QPointer<RegistruPrintareDialog> d(dialog);
        auto *modDate = dialog->findChild<QRadioButton *>(u"modDate"_s);
        QTest::mouseClick(modDate, Qt::LeftButton, {}, QPoint(8, modDate->height() / 2));
        QVERIFY(modDate->isChecked());
        // Picks a day `zileInapoi` days before the one the calendar opens on. That is the fixed 16
        // December 2026, so 2 gives the 14th and 0 the 16th. A check that fails in here ends the
        // lambda, not the test.
        const auto alege = [dialog](const QString &camp, int zileInapoi) {
            auto *c = dialog->findChild<CampDataRegistru *>(camp);
            QCOMPARE(c->textAfisat(), u"necompletat"_s);
            QTest::mouseClick(c, Qt::LeftButton);
            QDialog *picker = nullptr;
            QTRY_VERIFY((picker = dialog->findChild<QDialog *>(u"alegeData"_s)));
            auto *calendar = picker->findChild<QCalendarWidget *>(u"calendar"_s);
            // The day grid is an item view inside the calendar, and it is the widget that handles
            // the arrow keys.
            QWidget *zile = calendar->findChild<QAbstractItemView *>();
            for (int i = 0; i < zileInapoi; ++i)
                QTest::keyClick(zile, Qt::Key_Left);
            QTest::mouseClick(picker->findChild<QPushButton *>(u"ok"_s), Qt::LeftButton);
            // The picker must be gone before the next call, which searches by the same object name
            // and could otherwise find the old one.
            QTRY_VERIFY(!dialog->findChild<QDialog *>(u"alegeData"_s));
        };
        alege(u"deLa"_s, 2);
        QTRY_COMPARE(dialog->findChild<CampDataRegistru *>(u"deLa"_s)->textAfisat(), u"14-12-2026"_s);
        alege(u"panaLa"_s, 0);
        QTRY_COMPARE(dialog->findChild<CampDataRegistru *>(u"panaLa"_s)->textAfisat(), u"16-12-2026"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"exportaExcel"_s), Qt::LeftButton);
        QTRY_COMPARE(fixture->server.count(u"registru_excel"_s), 1);
        const QJsonObject body = fixture->server.last(u"registru_excel"_s).json.toObject();
        // Shown day first in the fields, the dates travel to the server as year, month, day.
        QCOMPARE(body.value(u"de_la"_s).toString(), u"2026-12-14"_s);
        QCOMPARE(body.value(u"pana_la"_s).toString(), u"2026-12-16"_s);
        QTRY_VERIFY(!d || !d->isVisible());
        delete d.data();
    }

    // A "Registru" folder that cannot be made is a failure said in red: the workbook is not
    // put in the temporary folder and announced as saved, and nothing is opened.
    void blockedFolderIsAFailure()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        QVERIFY(QDir().mkpath(platform::documentsFolder()));
        // A plain file takes the name the folder needs, so creating "Registru" fails on any
        // platform, without playing with permissions.
        QFile blocker(platform::documentsFolder() + u"/Registru"_s);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QWidget gazda;
        auto *dialog = printare(*sesiune, gazda);
        dialog->findChild<QRadioButton *>(u"modNumere"_s)->click();
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"nrDeLa"_s), u"10"_s);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"nrPanaLa"_s), u"25"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"exportaExcel"_s), Qt::LeftButton);
        QTRY_COMPARE(fixture->server.count(u"registru_excel"_s), 1);
        // The messages are collected from the host window and its children, and read again on each
        // try because the bar appears after the download ends.
        const auto mesaje = [&gazda] {
            QStringList out;
            for (kit::SnackBar *bar : gazda.findChildren<kit::SnackBar *>())
                out << bar->text();
            return out;
        };
        QTRY_COMPARE(mesaje(), QStringList{u"Fișierul nu a putut fi salvat în Documente. Verificați spațiul liber și "
                                           "încercați din nou."_s});
        QVERIFY(deschise.isEmpty());
        // These two checks rule out a silent fallback: neither a workbook nor a "Registru" folder
        // may turn up in the temporary folder.
        QVERIFY(QDir(platform::temporaryFolder()).entryList({u"registru_*"_s}, QDir::Files).isEmpty());
        QVERIFY(!QDir(platform::temporaryFolder() + u"/Registru"_s).exists());
    }

    // While the stand-in holds the workbook the export button turns its ring and the three
    // buttons wait; a success saves and opens it and closes the dialog, a refusal or an HTTP
    // error keeps the numbers typed under the server's text.
    void exportWaitsForItsFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("refused") << 200 << false;
        QTest::newRow("HTTP 500") << 500 << false;
    }
    void exportWaitsForItsFile()
    {
        QFETCH(int, status);
        QFETCH(bool, acceptat);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        QWidget gazda;
        gazda.show();
        QPointer<RegistruPrintareDialog> d = new RegistruPrintareDialog(*sesiune, *sesiune->anAles(), &gazda);
        d->open();
        auto *numere = d->findChild<QRadioButton *>(u"modNumere"_s);
        numere->setFocus();
        QTest::keyClick(numere, Qt::Key_Space);
        auto *deLa = d->findChild<QLineEdit *>(u"nrDeLa"_s);
        test_fixture::tasteaza(deLa, u"10"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"nrPanaLa"_s), u"25"_s);
        // Both kinds of answer are held back for 400 ms, which leaves time to inspect the waiting
        // state below.
        fixture->server.injectFault(u"registru_excel"_s,
                                    acceptat ? test_fixture::raspunsLent(400)
                                             : test_fixture::fault(status, R"({"success":false,"message":"Registrul nu are intrări."})", 400));
        auto *excel = d->findChild<QPushButton *>(u"exportaExcel"_s);
        QTest::mouseClick(excel, Qt::LeftButton);
        QTRY_COMPARE(fixture->server.count(u"registru_excel"_s), 1);
        // The ring sits inside the button that was pressed, and the PDF button must have none,
        // though both are disabled.
        QVERIFY(excel->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QVERIFY(!d->findChild<QPushButton *>(u"genereazaPdf"_s)->findChild<kit::InelProgres *>());
        for (QPushButton *b : d->findChildren<QPushButton *>())
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        VERIDAN_AWAIT_LATE_REPLIES(fixture->server);
        if (acceptat) {
            // A closed dialog may be hidden or already deleted, and either counts as closed.
            QTRY_VERIFY(!d || !d->isVisible());
            QCOMPARE(deschise.size(), 1);
            return;
        }
        auto *eroare = d->findChild<MesajRegistru *>(u"eroarePrintare"_s);
        QTRY_VERIFY(!eroare->text().isEmpty());
        // The server's text is compared for the refusal with status 200; for the HTTP 500 it is
        // enough that some message appears.
        if (status == 200)
            QCOMPARE(eroare->text(), u"Registrul nu are intrări."_s);
        QVERIFY(d->isVisible());
        QCOMPARE(deLa->text(), u"10"_s);
        QTRY_VERIFY(d->findChild<QPushButton *>(u"exportaExcel"_s)->isEnabled());
        QVERIFY(deschise.isEmpty());
    }

    // Esc during the export closes the dialog; the workbook that comes after is neither
    // saved nor opened.
    void escapeDuringTheExportDropsTheFile()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        QWidget gazda;
        gazda.show();
        QPointer<RegistruPrintareDialog> d = new RegistruPrintareDialog(*sesiune, *sesiune->anAles(), &gazda);
        // Esc then destroys the dialog while its request is still running, so the late answer
        // finds no dialog to report to.
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->open();
        fixture->server.injectFault(u"registru_excel"_s, test_fixture::raspunsLent(400));
        QTest::mouseClick(d->findChild<QPushButton *>(u"exportaExcel"_s), Qt::LeftButton);
        // The request must have reached the server before Esc is pressed; otherwise the test would
        // cover an export that had not started.
        QTRY_COMPARE(fixture->server.count(u"registru_excel"_s), 1);
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!d || !d->isVisible());
        VERIDAN_AWAIT_LATE_REPLIES(fixture->server);
        // Lets whatever the late answer has queued run before the checks that nothing was opened
        // or saved.
        QCoreApplication::processEvents();
        QVERIFY(deschise.isEmpty());
        QVERIFY(fisiereSalvate().isEmpty());
    }

    void pdfGoesToThePreview()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruPrintareDialog dialog(*sesiune, *sesiune->anAles());
        dialog.show();
        // The mode is set while both dates are still empty, so the first click must be refused in
        // the dialog with no page pushed.
        dialog.alegeMod(registru::ModPrintare::Date);
        dialog.findChild<QPushButton *>(u"genereazaPdf"_s)->click();
        QCOMPARE(dialog.findChild<MesajRegistru *>(u"eroarePrintare"_s)->text(), u"Alegeți ambele date."_s);
        dialog.setDate(QDate(2026, 2, 1), QDate(2026, 3, 31));
        const qsizetype pagini = routerProvider().stack().size();
        dialog.findChild<QPushButton *>(u"genereazaPdf"_s)->click();
        QTRY_COMPARE(routerProvider().stack().size(), pagini + 1);
        QVERIFY(!dialog.isVisible());
        std::unique_ptr<QWidget> pagina(routerProvider().stack().last().direct(nullptr));
        auto *preview = qobject_cast<RegistruPdfPreview *>(pagina.get());
        QVERIFY(preview);
        // This account may print, so the preview offers the button that the other user's preview
        // lacks in openingTheAttachedFile.
        QVERIFY(preview->findChild<QToolButton *>(u"deschidePdf"_s));
        QCOMPARE(fixture->server.last(u"registru_pdf"_s).json.toObject(),
                 (QJsonObject{{u"id_anul"_s, 9}, {u"de_la"_s, u"2026-02-01"_s}, {u"pana_la"_s, u"2026-03-31"_s}}));
        // Generating the PDF only shows it; the file is written and opened by this button. Its
        // name has the two dates day first, unlike the request.
        preview->findChild<QToolButton *>(u"deschidePdf"_s)->click();
        QCOMPARE(fisiereSalvate(), QStringList{u"registru_2026_01-02-2026_31-03-2026_20261216_100000.pdf"_s});
        QVERIFY(fisiereSalvate().size() == 1 && !deschise.isEmpty());
    }

    // A number range typed with a letter or a decimal shows the reason beside its field at
    // once; the export then refuses, names the range, sends nothing and puts the focus there.
    void typedRangeMarkedAtOnce_data()
    {
        // The object name of the field to spoil; its error label has the same name with "_eroare"
        // added.
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("motiv");
        QTest::newRow("letter in the start") << u"nrDeLa"_s << u"12a"_s << u"„12a” nu este un număr întreg."_s;
        QTest::newRow("decimal in the end") << u"nrPanaLa"_s << u"2,5"_s << u"„2,5” nu este un număr întreg."_s;
    }
    void typedRangeMarkedAtOnce()
    {
        QFETCH(QString, camp);
        QFETCH(QString, text);
        QFETCH(QString, motiv);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        QWidget gazda;
        RegistruPrintareDialog *dialog = printare(*sesiune, gazda);
        QTest::mouseClick(dialog->findChild<QRadioButton *>(u"modNumere"_s), Qt::LeftButton, {}, QPoint(8, 8));
        // The number fields show once their mode is chosen, and keys should not be sent before
        // that.
        QTRY_VERIFY(dialog->findChild<QLineEdit *>(u"nrDeLa"_s)->isVisible());
        // Both fields first get valid numbers, 1 and 30, so that the one spoiled next is the sole
        // cause of the refusal.
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"nrDeLa"_s), u"1"_s);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"nrPanaLa"_s), u"30"_s);
        auto *gresit = dialog->findChild<QLineEdit *>(camp);
        gresit->clear();
        QTest::keyClicks(gresit, text);
        auto *mesaj = dialog->findChild<QLabel *>(camp + u"_eroare"_s);
        QVERIFY(mesaj && mesaj->isVisible());
        QCOMPARE(mesaj->text(), motiv);
        // The reason is also set as the field's accessible description, so that a screen reader
        // can announce it.
        QCOMPARE(gresit->accessibleDescription(), motiv);
        const int cereri = fixture->server.count(u"registru_excel"_s);
        // The focus starts on the first field, so in the case of the second one the check below
        // shows that the refusal moved it.
        dialog->findChild<QLineEdit *>(u"nrDeLa"_s)->setFocus();
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"exportaExcel"_s), Qt::LeftButton);
        QCOMPARE(dialog->findChild<MesajRegistru *>(u"eroarePrintare"_s)->text(),
                 u"Scrieți numărul de început și pe cel de sfârșit (primul mai mic)."_s);
        QCOMPARE(dialog->focusWidget(), gresit);
        QVERIFY(test_fixture::clientInactiv(fixture->server));
        QCOMPARE(fixture->server.count(u"registru_excel"_s), cereri);
        gresit->clear();
        QTest::keyClicks(gresit, u"20"_s);
        // The mark goes as soon as the field holds a whole number again, without another export.
        QVERIFY(!mesaj->isVisible());
    }

    // A failed download leaves the dialog open with its choices.
    void failedDownloadStays()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruPrintareDialog dialog(*sesiune, *sesiune->anAles());
        dialog.show();
        fixture->server.injectFault(u"registru_pdf"_s, test_fixture::fault(200, R"({"success":true,"data":{}})"));
        // No mode is chosen here: the selection the dialog opens with already passes its checks,
        // so the request is sent and meets the empty answer.
        dialog.findChild<QPushButton *>(u"genereazaPdf"_s)->click();
        QTRY_COMPARE(dialog.findChild<MesajRegistru *>(u"eroarePrintare"_s)->text(),
                     u"Documentul nu a putut fi descărcat. Încercați din nou."_s);
        QTRY_VERIFY(!dialog.genereaza());
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.findChild<QPushButton *>(u"genereazaPdf"_s)->isEnabled());
    }
};

QTEST_MAIN(TestRegistruDetaliuEcrane)
#include "tst_registru_detaliu_ecrane.moc"
