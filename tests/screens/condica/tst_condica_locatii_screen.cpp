#include "screens/condica/condica_locatii_screen.h"
#include "screens/condica/condica_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/veridan_app_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::dialogDeschis;
using test_fixture::fault;
using test_fixture::texte;

namespace {

// Goes through all recorded requests, so a later one overwrites an earlier one and the last in the
// list wins. With no request for the PDF the result is an empty query, which the test without
// levels relies on.
QUrlQuery ultimaCondicaLc(demo::DemoServer &server)
{
    QUrlQuery q;
    for (const demo::RecordedRequest &r : server.requests())
        if (r.path.endsWith(u"/condica_pdf.php"_s))
            q = r.query;
    return q;
}

// Compares whole messages, not parts of them; a message with a variable ending has to be searched
// in another way.
bool snackLc(QWidget *root, const QString &text)
{
    return texte(root, u"snack"_s).contains(text);
}

// Clicks a print button of the book by level and waits until its request has ended.
void printeaza(CondicaScreen &ecran, const QString &buton)
{
    auto *b = ecran.findChild<QPushButton *>(buton);
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    // Read straight after the click: generation must have begun within the click itself. A click
    // refused before any request fails here, so this helper suits only prints that really start.
    QVERIFY(ecran.stare().genereaza);
    // Allows ten seconds instead of the usual five, and waits for the button too, so that the next
    // print can be clicked at once.
    QTRY_VERIFY_WITH_TIMEOUT(!ecran.stare().genereaza && b->isEnabled(), 10000);
}

} // namespace

// The signing locations (as a page and as the catalogue administration's tab) and the book
// by level on "/condica", over the stand-in.
class TstCondicaLocatiiScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The addresses handed to the opener, in order, since the start of the current test.
    QList<QUrl> m_deschise;
    // What the replaced opener answers; false plays a system that could not open the file.
    bool m_deschide = true;

private Q_SLOTS:
    void initTestCase()
    {
        // The function keeps a pointer to this object, so cleanupTestCase has to take it out
        // again.
        platform::setUrlOpenerForTests([this](const QUrl &u) {
            m_deschise.append(u);
            return m_deschide;
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
    }
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_deschise.clear();
        m_deschide = true;
    }

    void pageAddsEditsDeletesAndSavesSettings()
    {
        CondicaLocatiiScreen ecran(false);
        QVERIFY(ecran.findChild<VeridanAppBar *>());
        QVERIFY(!ecran.findChild<QLabel *>(u"antetLocatii"_s));
        ecran.resize(800, 900);
        ecran.show();
        QTRY_VERIFY(!ecran.stare().incarcare);
        // Nothing stored for the unit: the check on, 300 m.
        QVERIFY(ecran.stare().gpsObligatoriu);
        QCOMPARE(ecran.stare().razaDefault, 300);
        QCOMPARE(texte(&ecran, u"unitatea"_s).value(0), u"Unitatea: Școala Gimnazială Nr. 1 Demo (cod 101)"_s);
        QCOMPARE(texte(&ecran, u"numarLocatii"_s).value(0), u"Locații (2)"_s);
        // The second demo location is inactive, which is shown as a suffix to its radius and by
        // the marker checked below.
        QCOMPARE(texte(&ecran, u"razaLocatie"_s), (QStringList{u"Rază: 300 m"_s, u"Rază: 300 m   •  INACTIVĂ"_s}));
        QCOMPARE(texte(&ecran, u"coordLocatie"_s).value(0), u"Lat: 46.567000,  Lng: 26.914500"_s);
        QVERIFY(ecran.findChild<QLabel *>(u"markerInactiv"_s));
        saveScreenshot(&ecran, u"condica_locatii"_s);

        // A new one pasted as a map link, its name and radius emptied.
        auto task = ecran._deschideFormular();
        QPointer<LocatieFormDialog> d = dialogDeschis<LocatieFormDialog>(&ecran, u"locatieFormDialog"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Adaugă locație"_s);
        // Saving with no coordinates must show the error and keep the form open.
        apasa(d, u"salveaza"_s);
        QCOMPARE(texte(d, u"eroareCoordonate"_s).value(0), u"⚠ Introduceți coordonate valide din Google Maps."_s);
        auto *coord = d->findChild<QPlainTextEdit *>(u"coordonate"_s);
        // Two readable numbers, but a latitude cannot exceed 90, so 95.0 gives the range error and
        // not the "not found" one.
        coord->setPlainText(u"95.0, 20.0"_s);
        QCOMPARE(texte(d, u"eroareCoordonate"_s).value(0), u"⚠ Coordonate în afara intervalului valid."_s);
        apasa(d, u"golesteCoordonate"_s);
        QVERIFY(!d->findChild<QLabel *>(u"eroareCoordonate"_s)->isVisible());
        QVERIFY(!d->findChild<QLabel *>(u"recunoscut"_s)->isVisible());
        // The link holds two positions, 47.1585, 27.6014 after the @ and 47.1590, 27.6020 in the
        // data part. The one after the @ is taken, shown with six decimals as 47.158500 and
        // 27.601400.
        coord->setPlainText(u"https://www.google.com/maps/place/Scoala/@47.1585,27.6014,17z/data=!3d47.1590!4d27.6020"_s);
        QCOMPARE(texte(d, u"recunoscut"_s).value(0), u"✓ Recunoscut:  Lat 47.158500 · Lng 27.601400"_s);
        // Both fields are emptied to show what is saved in their place: the name "Locație școală"
        // and a radius of 300.
        d->findChild<QLineEdit *>(u"denumire"_s)->clear();
        d->findChild<QLineEdit *>(u"raza"_s)->clear();
        apasa(d, u"salveaza"_s);
        QTRY_COMPARE(ecran.stare().locatii.size(), 3);
        // The form has to be deleted and not just hidden, since only deletion turns the QPointer
        // null.
        QTRY_VERIFY(!d);
        QJsonObject trimis = m_demo.server.last(u"locatii_salveaza"_s).json.toObject();
        QCOMPARE(trimis.value(u"denumire"_s).toString(), u"Locație școală"_s);
        QCOMPARE(trimis.value(u"raza_metri"_s).toInt(), 300);
        QCOMPARE(trimis.value(u"gps_lat"_s).toDouble(), 47.1585);
        QCOMPARE(trimis.value(u"activ"_s).toInt(), 1);
        // A new location is sent without an id; the edit further down sends the row's id. An
        // address is likewise sent only where the row has one.
        QVERIFY(!trimis.contains(u"id"_s));
        QVERIFY(!trimis.contains(u"adresa"_s));

        // Edited: the form starts from the row.
        const QJsonObject prima = ecran.stare().locatii.first();
        auto edit = ecran._deschideFormular(prima);
        d = dialogDeschis<LocatieFormDialog>(&ecran, u"locatieFormDialog"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Editează locația"_s);
        QCOMPARE(d->findChild<QPlainTextEdit *>(u"coordonate"_s)->toPlainText(), u"46.567000, 26.914500"_s);
        d->findChild<QCheckBox *>(u"activ"_s)->setChecked(false);
        // A refusal keeps the form open with what was typed; while it waits the button turns a ring.
        m_demo.server.injectFault(u"locatii_salveaza"_s, fault(200, R"({"success":false})", 300));
        auto *salveaza = d->findChild<QPushButton *>(u"salveaza"_s);
        apasa(d, u"salveaza"_s);
        // The ring is a child widget that exists only during the save, so finding it shows that
        // the request is still waiting.
        QTRY_VERIFY(salveaza->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(!salveaza->isEnabled());
        QCOMPARE(salveaza->text(), u"Se salvează..."_s);
        // The refusal carries no message, so the form shows its own general text.
        QTRY_VERIFY(snackLc(d, u"Eroare la salvarea locației."_s));
        QVERIFY(d->isVisible());
        QVERIFY(!salveaza->findChild<QWidget *>(u"inelProgres"_s) && salveaza->isEnabled());
        QCOMPARE(salveaza->text(), u"Salvează"_s);
        // The injected refusal was used up by the first press, so the same form now saves normally
        // without being filled in again.
        apasa(d, u"salveaza"_s);
        QTRY_VERIFY(!d);
        trimis = m_demo.server.last(u"locatii_salveaza"_s).json.toObject();
        QCOMPARE(trimis.value(u"id"_s).toInt(), prima.value(u"id"_s).toInt());
        QCOMPARE(trimis.value(u"activ"_s).toInt(), 0);
        // The address was never touched in the form, yet it must go back to the server, or editing
        // would lose it.
        QCOMPARE(trimis.value(u"adresa"_s).toString(), u"Str. Școlii nr. 1"_s);
        QTRY_COMPARE(texte(&ecran, u"razaLocatie"_s).value(0), u"Rază: 300 m   •  INACTIVĂ"_s);

        // Deleted after the question.
        auto sterge = ecran._sterge(ecran.stare().locatii.last());
        auto *box = dialogDeschis<QMessageBox>(&ecran, u"confirmareStergeLocatie"_s);
        QVERIFY(box);
        QCOMPARE(box->text(), u"Ștergeți locația „Locație școală\"?"_s);
        apasa(box, u"confirma"_s);
        QTRY_COMPARE(ecran.stare().locatii.size(), 2);

        // Settings go only with the button, and stay.
        ecran.findChild<QCheckBox *>(u"gpsObligatoriu"_s)->setChecked(false);
        QCOMPARE(texte(&ecran, u"gpsSub"_s).value(0), u"Profesorii pot semna de oriunde (NU se verifică locația)."_s);
        auto *raza = ecran.findChild<QLineEdit *>(u"razaDefault"_s);
        raza->clear();
        // The letter is dropped and the digits kept, so "15a0" becomes 150.
        QTest::keyClicks(raza, u"15a0"_s);   // letters cannot be typed
        QCOMPARE(ecran.stare().razaDefault, 150);
        // With no such request recorded, last gives a record whose action is empty: ticking and
        // typing change the screen's state but send nothing.
        QVERIFY(m_demo.server.last(u"setari_salveaza"_s).action.isEmpty());
        apasa(&ecran, u"salveazaSetari"_s);
        QTRY_VERIFY(snackLc(&ecran, u"Setări salvate."_s));
        awaitVoid(ecran._incarca());
        QVERIFY(!ecran.stare().gpsObligatoriu);
        QCOMPARE(ecran.stare().razaDefault, 150);
    }

    // Refusals by mouse and keys: the settings keep what the user set, a refused delete keeps
    // the location, and a form opened from its button takes typed coordinates.
    void refusalsKeepWhatWasChosen()
    {
        CondicaLocatiiScreen ecran(false);
        ecran.resize(800, 900);
        ecran.show();
        QTRY_VERIFY(!ecran.stare().incarcare);
        auto *gps = ecran.findChild<QCheckBox *>(u"gpsObligatoriu"_s);
        // Taken as the opposite of whatever is stored, because an earlier test may have changed
        // the setting.
        const bool ales = !gps->isChecked();
        gps->setFocus();
        QTest::keyClick(gps, Qt::Key_Space);
        QCOMPARE(ecran.stare().gpsObligatoriu, ales);
        m_demo.server.injectFault(u"setari_salveaza"_s, fault(200, R"({"success":false})"));
        apasa(&ecran, u"salveazaSetari"_s);
        QTRY_VERIFY(snackLc(&ecran, u"Eroare la salvarea setărilor."_s));
        // Both the box and the state are checked, since a refusal could put back one and leave the
        // other.
        QCOMPARE(ecran.findChild<QCheckBox *>(u"gpsObligatoriu"_s)->isChecked(), ales);
        QCOMPARE(ecran.stare().gpsObligatoriu, ales);

        const qsizetype inainte = ecran.stare().locatii.size();
        // This refusal brings a message, which must be shown as it came instead of a general text.
        m_demo.server.injectFault(u"locatii_sterge"_s, fault(200, R"({"success":false,"message":"Locația are semnături."})"));
        QTest::mouseClick(ecran.findChildren<QAbstractButton *>(u"sterge"_s).first(), Qt::LeftButton);
        auto *box = dialogDeschis<QMessageBox>(&ecran, u"confirmareStergeLocatie"_s);
        QVERIFY(box);
        apasa(box, u"confirma"_s);
        QTRY_VERIFY(snackLc(&ecran, u"Locația are semnături."_s));
        QCOMPARE(ecran.stare().locatii.size(), inainte);

        QTest::mouseClick(ecran.findChild<QAbstractButton *>(u"adaugaLocatie"_s), Qt::LeftButton);
        QPointer<LocatieFormDialog> d = dialogDeschis<LocatieFormDialog>(&ecran, u"locatieFormDialog"_s);
        QVERIFY(d);
        auto *coord = d->findChild<QPlainTextEdit *>(u"coordonate"_s);
        // The form puts the keyboard in the coordinates box by itself; waiting for it ensures that
        // the keys typed next arrive there.
        QTRY_VERIFY(coord->hasFocus());
        // Whole numbers are not taken for coordinates: "46, 26" gives the "not found" error, while
        // the pair with decimals typed next is recognised.
        QTest::keyClicks(coord, u"46, 26"_s);
        QCOMPARE(texte(d, u"eroareCoordonate"_s).value(0), u"⚠ Nu am găsit coordonate. Lipiți „46.5670, 26.9145\"."_s);
        coord->selectAll();
        QTest::keyClick(coord, Qt::Key_Backspace);
        // A negative latitude and a longitude above 90 are both valid, so the sign must be read
        // and the two limits kept apart.
        QTest::keyClicks(coord, u"-33.8688, 151.2093"_s);
        QCOMPARE(texte(d, u"recunoscut"_s).value(0), u"✓ Recunoscut:  Lat -33.868800 · Lng 151.209300"_s);
        apasa(d, u"anuleaza"_s);
        QTRY_VERIFY(!d || !d->isVisible());
        // Cancelling after valid coordinates were typed must send no save at all.
        QCOMPARE(m_demo.server.count(u"locatii_salveaza"_s), 0);
    }

    // A location deleted from the keyboard: once the list is drawn again the keyboard is on
    // "Adaugă locație", not lost nor on another location's delete.
    void keyboardDeleteLeavesNoDeleteFocused()
    {
        // The cases after this one read the stand-in's locations as the demo has them.
        const QJsonObject document = m_demo.server.store().document(u"condica"_s);
        // The guard runs on every way out, including the early return of a failed check, so the
        // deleted location comes back in any case.
        const auto restabileste = qScopeGuard([&] { m_demo.server.store().setDocument(u"condica"_s, document); });
        CondicaLocatiiScreen ecran(false);
        ecran.resize(800, 900);
        ecran.show();
        ecran.activateWindow();
        // A widget gets the keyboard focus only in the active window, so the focus checks below
        // need this wait.
        QVERIFY(QTest::qWaitForWindowActive(&ecran));
        QTRY_VERIFY(!ecran.stare().incarcare);
        const qsizetype inainte = ecran.stare().locatii.size();
        // At least one other location must remain after the deletion, otherwise there would be no
        // other delete button for the focus to land on.
        QVERIFY(inainte >= 2);
        auto *sterge = ecran.findChildren<QAbstractButton *>(u"sterge"_s).first();
        sterge->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sterge, Qt::Key_Space);
        auto *box = dialogDeschis<QMessageBox>(&ecran, u"confirmareStergeLocatie"_s);
        QVERIFY(box);
        apasa(box, u"confirma"_s);
        QTRY_COMPARE(ecran.stare().locatii.size(), inainte - 1);
        // Waited for, because the focused button disappears with its row and the focus is placed
        // only after the list is redrawn.
        QTRY_VERIFY(ecran.focusWidget() && ecran.focusWidget()->objectName() == u"adaugaLocatie");
        // A second Space, as from a user who keeps pressing the key, must not raise another delete
        // question.
        QTest::keyClick(ecran.focusWidget(), Qt::Key_Space);
        QVERIFY(!ecran.findChild<QMessageBox *>(u"confirmareStergeLocatie"_s));
    }

    // The same screen built as a tab: it has a heading in place of the app bar and waits to be
    // shown before it loads.
    void embeddedLoadsWhenShownAndShowsErrors()
    {
        CondicaLocatiiScreen tab(true);
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QVERIFY(m_demo.server.last(u"whoami"_s).action.isEmpty());   // nothing until shown
        QVERIFY(!tab.findChild<VeridanAppBar *>());
        QCOMPARE(texte(&tab, u"antetLocatii"_s).value(0), u"Locații GPS condică electronică"_s);
        // Injected before the tab is shown, because showing it is what starts the load.
        m_demo.server.injectFault(u"setari_get"_s, fault(500, R"({"message":"x"})"));
        tab.resize(700, 600);
        tab.show();
        QTRY_VERIFY(!tab.stare().incarcare);
        QVERIFY(tab.stare().eroare);
        QVERIFY(tab.findChild<QWidget *>(u"paginaEroare"_s)->isVisible());
        // The fault answered only one request, so the retry gets the real settings and both
        // locations.
        apasa(&tab, u"reincearca"_s);
        QTRY_COMPARE(tab.stare().locatii.size(), 2);
        QVERIFY(!tab.stare().eroare);
        QVERIFY(tab.findChild<QPushButton *>(u"adaugaLocatie"_s)->isVisible());
        saveScreenshot(&tab, u"condica_locatii_tab"_s);
        // Another unit's location is refused.
        try {
            // A refusal arrives as a thrown AppError, so reaching the next line means that the
            // deletion was accepted.
            awaitVoid(ApiService::instance().condicaLocatieSterge(9));
            QFAIL("no refusal");
        } catch (const AppError &) {
        }
        QCOMPARE(m_demo.server.last(u"locatii_sterge"_s).json.toObject().value(u"id"_s).toInt(), 9);
    }

    // Prints the book several times with one screen, following the file on disk through a first
    // write, a replacement, a failed write and empty replies. The order matters: each step clears
    // away or reuses the file left by the one before.
    void bookByLevel()
    {
        // Fixes today as 20 November 2025, so the default interval can be compared exactly: it
        // ends today and starts 30 days earlier, on 21 October.
        ceas::setAcumPentruTeste(QDateTime(QDate(2025, 11, 20), QTime(10, 0)));
        CondicaScreen ecran;
        ecran.resize(900, 600);
        ecran.show();
        QTRY_VERIFY(ecran.stare().nivel.has_value());
        QCOMPARE(ecran.stare().dStart, QDate(2025, 10, 21));
        QCOMPARE(ecran.stare().dStop, QDate(2025, 11, 20));
        QCOMPARE(*ecran.stare().nivel, u"Primar"_s);
        QCOMPARE(ecran.findChild<QComboBox *>(u"structura"_s)->itemText(0), u"(Toate structurile)"_s);
        saveScreenshot(&ecran, u"condica_nivel"_s);
        // The name is made of the kind, the school year and the county. The second path, ending in
        // _2, is one that must never appear.
        const QString tinta = QDir(platform::privateTemporaryFolder()).filePath(u"condica_cadre_2025-2026_dd.pdf"_s);
        const QString alta = QDir(platform::privateTemporaryFolder()).filePath(u"condica_cadre_2025-2026_dd_2.pdf"_s);
        // Files left by an earlier run would make the checks on existence and content meaningless.
        QFile::remove(tinta);
        QFile::remove(alta);

        test_fixture::tasteaza(ecran.findChild<QLineEdit *>(u"director"_s), u"Pop Ana"_s);
        printeaza(ecran, u"printCadre"_s);
        QUrlQuery q = ultimaCondicaLc(m_demo.server);
        QCOMPARE(q.queryItemValue(u"id_unitate"_s), u"101"_s);
        QCOMPARE(q.queryItemValue(u"id_an_scolar"_s), QString::number(anScolarProvider().state().idSelectat));
        QCOMPARE(q.queryItemValue(u"judet"_s), u"dd"_s);
        QCOMPARE(q.queryItemValue(u"data_start"_s), u"2025-10-21"_s);
        QCOMPARE(q.queryItemValue(u"data_stop"_s), u"2025-11-20"_s);
        QCOMPARE(q.queryItemValue(u"nivel"_s), u"Primar"_s);
        QCOMPARE(q.queryItemValue(u"director"_s, QUrl::FullyDecoded), u"Pop Ana"_s);   // as typed
        QCOMPARE(q.queryItemValue(u"tip"_s), u"cadre"_s);
        QCOMPARE(q.queryItemValue(u"output"_s), u"inline"_s);
        // With all structures chosen the key is absent, not sent empty.
        QVERIFY(!q.hasQueryItem(u"id_structura"_s));
        QCOMPARE(ecran.ultimulFisier(), tinta);
        QCOMPARE(m_deschise.value(0).toLocalFile(), tinta);

        // A structure chosen is sent; the same kind again replaces the file under the same name.
        auto *structura = ecran.findChild<QComboBox *>(u"structura"_s);
        // Entry 0 stands for all structures, so entry 2 is a real one, and its id 2 is what the
        // request must carry.
        QVERIFY(test_fixture::alegeInLista(structura, structura->itemText(2)));
        {
            // The block closes the file before printing starts. The old text in it makes a
            // replacement visible, since the content must begin with %PDF afterwards.
            QFile vechi(tinta);
            QVERIFY(vechi.open(QIODevice::WriteOnly));
            vechi.write("vechi");
        }
        // With the opener failing, the file is still written, and the message has to tell the user
        // where it is.
        m_deschide = false;
        printeaza(ecran, u"printCadre"_s);
        QCOMPARE(ultimaCondicaLc(m_demo.server).queryItemValue(u"id_structura"_s), u"2"_s);
        QCOMPARE(ecran.ultimulFisier(), tinta);
        {
            QFile scris(tinta);
            QVERIFY(scris.open(QIODevice::ReadOnly));
            QVERIFY(scris.readAll().startsWith("%PDF"));
        }
        // The size shown is in KB rounded to the nearest whole number, so 1536 bytes, or 1.5 KB,
        // would read 2 KB.
        const qint64 marime = QFileInfo(tinta).size();
        QVERIFY(snackLc(&ecran, u"PDF generat ("_s + QString::number(qRound(marime / 1024.0)) + u" KB). Deschideți manual: "_s
                                    + QDir::toNativeSeparators(tinta)));
        // A file that cannot be written is a generation error, never another name.
        QFile::remove(tinta);
        QVERIFY(QDir().mkpath(tinta));   // a folder in the file's place cannot be replaced
        m_deschide = true;
        const int deschiseInainte = m_deschise.size();
        printeaza(ecran, u"printCadre"_s);
        QTRY_VERIFY(snackLc(&ecran, u"Eroare generare: Fișierul nu a putut fi scris: "_s + tinta));
        QVERIFY(!QFile::exists(alta));
        // A failed write must not hand anything to the opener, not even the path of the file that
        // was meant to be there.
        QCOMPARE(m_deschise.size(), deschiseInainte);
        // Takes the folder away again, so that the path is free for a file.
        QDir().rmdir(tinta);
        // Back to all structures: the key is left out again.
        QVERIFY(test_fixture::alegeInLista(structura, u"(Toate structurile)"_s));
        m_deschide = true;
        printeaza(ecran, u"printAuxiliar"_s);
        QCOMPARE(ultimaCondicaLc(m_demo.server).queryItemValue(u"tip"_s), u"auxiliar"_s);
        QVERIFY(!ultimaCondicaLc(m_demo.server).hasQueryItem(u"id_structura"_s));
        // Removed so that the loop below, which expects no file under this name, looks only at
        // what the empty replies do.
        QFile::remove(QDir(platform::privateTemporaryFolder()).filePath(u"condica_auxiliar_2025-2026_dd.pdf"_s));

        // A JSON reply with a success status, or four bytes, is no data and writes nothing.
        const QList<demo::Fault> goale{fault(200, R"({"success":true,"data":[]})"), fault(200, "%PDF", "application/pdf")};
        for (const demo::Fault &gol : goale) {
            m_demo.server.injectFault(QString(), gol);
            printeaza(ecran, u"printAuxiliar"_s);
            QVERIFY(snackLc(&ecran, u"Nu s-au găsit date pentru intervalul și nivelul selectat."_s));
            QVERIFY(!QFile::exists(QDir(platform::privateTemporaryFolder()).filePath(u"condica_auxiliar_2025-2026_dd.pdf"_s)));
        }
        // A refusal is a generation error.
        m_demo.server.injectFault(QString(), fault(500, R"({"message":"Căzut."})"));
        printeaza(ecran, u"printAuxiliar"_s);
        // Only the start of the message is fixed, so the texts are joined and searched for a part,
        // which snackLc cannot do.
        QVERIFY(texte(&ecran, u"snack"_s).join(u'|').contains(u"Eroare generare: "_s));
        QVERIFY(ecran.findChild<QPushButton *>(u"printCadre"_s)->isEnabled());
        // Removes the fixed date, which would otherwise stay in force for the tests that follow.
        ceas::setAcumPentruTeste(std::nullopt);
    }

    void bookByLevelWithoutLevels()
    {
        // A failed list is said in red; printing then asks for a level.
        m_demo.server.injectFault(u"niveluri"_s, fault(500, R"({"message":"x"})"));
        CondicaScreen ecran;
        ecran.show();
        QTRY_VERIFY(!ecran.stare().incarcare);
        QTRY_VERIFY(!texte(&ecran, u"snack"_s).isEmpty());
        // With no entries there is no level to preselect, which is what the refused print below
        // depends on.
        QCOMPARE(ecran.findChild<QComboBox *>(u"nivel"_s)->count(), 0);
        m_demo.server.clearRequests();
        // Refused before any request: nothing to wait for.
        QTest::mouseClick(ecran.findChild<QPushButton *>(u"printCadre"_s), Qt::LeftButton);
        QVERIFY(snackLc(&ecran, u"Selectați nivelul de învățământ."_s));
        // Nothing was started, so the printeaza helper could not be used here: it requires
        // generation to be under way after the click.
        QVERIFY(!ecran.stare().genereaza);
        QVERIFY(ultimaCondicaLc(m_demo.server).isEmpty());
    }
};

QTEST_MAIN(TstCondicaLocatiiScreen)
#include "tst_condica_locatii_screen.moc"
