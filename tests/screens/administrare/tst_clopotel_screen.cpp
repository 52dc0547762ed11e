/*
 * Exercises the school bell screen on a bell service with a set clock, a temporary folder and
 * faked dialogs, downloads and calendar. EcranClopotel holds the service fixture and the screen: a
 * test adjusts the settings or failure flags first, calls deschide(), then works the widgets by
 * object name. What it expects is read back in three places: the visible texts, the service's
 * settings in memory, and the JSON kept in the fixture's store. A change can redraw the page and
 * replace its widgets, so the tests look fields up again after an action.
 */
#include "platform/system/app_error.h"
#include "platform/ui/file_dialogs.h"
#include "screens/administrare/clopotel_screen.h"
#include "services/clopotel/clopotel_fixtura.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::obj;
using test_fixture::texte;

// The server's calendar: the main seat with a long break after lesson 3, and a structure.
QJsonObject calendarServer()
{
    // Wednesday (zi 3) is the one day with lessons, 08:00 to 12:50, and the fixture's date of 5
    // March 2025 is a Wednesday. The next-ring text, the list of days and today's card all rest on
    // this.
    return obj(R"({"program":[
        {"structura":"","schimb":1,"ora_start":"08:00","pauza_mare_dupa_ora":3,"nr_ore_max":5},
        {"structura":"Sat Nou","schimb":1,"ora_start":"08:30","nr_ore_max":4}],
      "module":[],"zile_libere":[],
      "interval_zile":[{"structura":"","schimb":1,"zi":3,"start":"08:00","stop":"12:50"}]})");
}

// The screen with all it depends on. The members' order matters: ecran is declared last and so is
// destroyed first, while the service, the dialogs and the flags that its callbacks use still
// exist. The callbacks hold this, so an object must stay where it was made.
struct EcranClopotel
{
    ClopotelFixtura f;
    platform::FakeFileDialogs dialoguri;
    QStringList foldereDeschise;
    int cereri = 0;
    bool serverCade = false;
    bool folderCade = false;
    std::unique_ptr<ClopotelScreen> ecran;

    // Sets the clock to 09:30, in the middle of the second lesson; the "peste 20 min" expected
    // later is counted from here to 09:50.
    explicit EcranClopotel(ClopotelService::Deps deps = {}) : f(std::move(deps)) { f.la(9, 30); }

    // Builds and shows the screen. Settings and failure flags that should affect the first load
    // have to be set before this call.
    void deschide()
    {
        ClopotelScreen::Deps d;
        d.clopotel = &f.s();
        d.calendar = [this](int) -> QCoro::Task<QJsonObject> {
            ++cereri;
            // The flag is read on each call, so a test can let the opening succeed and make a
            // later refresh fail. As this is a coroutine, the exception reaches whoever awaits the
            // task.
            if (serverCade)
                throw AppError(u"Eroare server"_s);
            co_return calendarServer();
        };
        d.idAnScolar = [] { return 5; };
        d.dialoguri = &dialoguri;
        // Records the folder before it answers, so a refused folder appears in the list too; a
        // folder missing from it was not handed over at all.
        d.deschideFolder = [this](const QString &folder) {
            foldereDeschise.append(folder);
            return !folderCade;
        };
        // Copied sounds and music land under the fixture's folder, in "clopotel" and
        // "clopotel/muzica".
        d.folderDate = f.dir.path();
        d.ceas = [this] { return f.acum; };
        ecran = std::make_unique<ClopotelScreen>(std::move(d), nullptr);
        ecran->resize(900, 1600);
        ecran->show();
        // Gives the refresh that starts on opening time to run before the test reads anything.
        QTest::qWait(30);
    }

    template<typename T>
    T *gaseste(const QString &nume) const { return ecran->findChild<T *>(nume); }
    // The last text found under this name, or an empty string when there is none. An empty result
    // therefore does not tell a missing widget from a blank one.
    QString text(const QString &nume) const
    {
        const QStringList t = texte(ecran.get(), nume);
        return t.isEmpty() ? QString() : t.last();
    }
    QString snack() const { return text(u"snack"_s); }
    kit::ListaCarduri *melodii() const { return lista_fixture::lista(ecran.get(), u"listaMelodii"_s); }
    // The trailing text of the track's row ("" without one or without the row).
    QString stare(const QString &nume) const
    {
        kit::ListaCarduri *l = melodii();
        const int r = l ? lista_fixture::rand(l, nume) : -1;
        return r < 0 ? QString() : l->model()->rand(r).dreapta;
    }
    // Clicks and then waits for the work it started, so a caller can compare at once.
    // QAbstractButton covers the check boxes as well as the push buttons.
    void apasa(const QString &nume)
    {
        auto *b = gaseste<QAbstractButton>(nume);
        QVERIFY2(b, qPrintable(nume));
        b->click();
        QVERIFY(test_fixture::clientInactiv());
    }
};

} // namespace

class TstClopotelScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Points Qt's standard paths to test locations, away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void withoutProgrammeTheSwitchIsOff()
    {
        EcranClopotel e;
        // Set before opening: the very first read fails and no earlier programme is stored, so
        // there is nothing to fall back on.
        e.serverCade = true;
        e.deschide();
        QVERIFY(!e.gaseste<QCheckBox>(u"comutatorActiv"_s)->isEnabled());
        QVERIFY(e.text(u"faraProgram"_s).startsWith(u"Nu există încă „Programul școlii”."_s));
        QVERIFY(!e.gaseste<QLabel>(u"linieOrar"_s));
        QVERIFY(!e.gaseste<QComboBox>(u"variante"_s));
        QVERIFY(!e.gaseste<QLineEdit>(u"camp_o1s"_s));
        // The sentence ends after the failure, with its trailing blank. Once a programme has been
        // read, a note on the saved one follows, as the next test shows.
        QCOMPARE(e.text(u"eroareProgram"_s), u"Nu am putut citi programul școlii. "_s);
        QVERIFY(e.gaseste<QPushButton>(u"actualizeaza"_s)->isEnabled());
        saveScreenshot(e.ecran.get(), u"clopotel_fara_program"_s);
    }

    void openingRefreshesSilentlyAndPicksAVariant()
    {
        EcranClopotel e;
        // The settings name a structure that the server's list does not have, so opening has to
        // choose a valid one in its place.
        e.f.s().setari.structura = u"Dispărută"_s;
        e.deschide();
        QCOMPARE(e.cereri, 1);
        QVERIFY(e.snack().isEmpty());
        QCOMPARE(e.f.s().setari.structura, QString());   // the first variant, saved
        // The choice is looked for in the store too, as a change in memory alone would be lost at
        // the next start.
        QVERIFY(e.f.store->value(ClopotelService::kCheieSetari).toString().contains(u"\"structura\":\"\""_s));
        auto *variante = e.gaseste<QComboBox>(u"variante"_s);
        QVERIFY(variante);
        QCOMPARE(variante->itemText(0), u"Sediul — schimbul 1"_s);
        QCOMPARE(variante->itemText(1), u"Sat Nou — schimbul 1"_s);
        QCOMPARE(variante->currentIndex(), 0);
        QCOMPARE(e.text(u"linieOrar"_s),
                 u"Sună doar între prima și ultima oră din orarul încărcat în condică: luni fără ore · marți fără ore · "
                 "miercuri 08:00–12:50 · joi fără ore · vineri fără ore."_s);
        QVERIFY(e.gaseste<QCheckBox>(u"comutatorActiv"_s)->isEnabled());
        // The second lesson ends at 09:50, which is 20 minutes after the fixture's 09:30.
        QCOMPARE(e.text(u"urmatorulSunet"_s), u"Următorul sunet: miercuri 09:50 — Începe pauza după ora 2 (peste 20 min)"_s);
        saveScreenshot(e.ecran.get(), u"clopotel_ecran"_s);

        // The same refresh as on opening, but asked for by the user, so this time it reports its
        // success.
        e.apasa(u"actualizeaza"_s);
        QCOMPARE(e.snack(), u"Programul și calendarul au fost actualizate."_s);
        // The failed refresh keeps the two programme rows read before and names the moment of that
        // reading. The clock has not moved, hence 09:30.
        e.serverCade = true;
        e.apasa(u"actualizeaza"_s);
        QCOMPARE(e.text(u"eroareProgram"_s), u"Nu am putut citi programul școlii. Se folosește varianta din 05.03.2025 09:30."_s);
        QCOMPARE(e.f.s().program().size(), 2);

        // Another variant empties the corrections.
        e.f.s().setari.corecturi = {{u"o1s"_s, u"8:05"_s}};
        awaitVoid(e.f.s().salveaza());
        // Calls the signal as a user's choice would emit it; changing the index from code would
        // not emit activated.
        e.gaseste<QComboBox>(u"variante"_s)->activated(1);
        QVERIFY(test_fixture::clientInactiv());
        QCOMPARE(e.f.s().setari.structura, u"Sat Nou"_s);
        QVERIFY(e.f.s().setari.corecturi.isEmpty());
    }

    void timeToGo_data()
    {
        QTest::addColumn<int>("secunde");
        QTest::addColumn<QString>("text");
        // The limits of the wording: 59 s is still "acum"; 59 * 60 + 30 = 3570 s gives 59 whole
        // minutes, with the half minute dropped; 125 minutes split into 2 h 5 min; a full day
        // gives no text at all.
        QTest::newRow("under a minute") << 59 << u" (acum)"_s;
        QTest::newRow("59 minutes") << 59 * 60 + 30 << u" (peste 59 min)"_s;
        QTest::newRow("125 minutes") << 125 * 60 << u" (peste 2 h 5 min)"_s;
        QTest::newRow("a day") << 24 * 3600 << QString();
    }
    void timeToGo()
    {
        QFETCH(int, secunde);
        QFETCH(QString, text);
        // A fixed starting moment keeps the result free of the real clock and of a change of day
        // in the short cases.
        const QDateTime acum(QDate(2025, 3, 5), QTime(8, 0));
        QCOMPARE(ClopotelScreen::peste(acum, acum.addSecs(secunde)), text);
    }

    void switchAndStopForToday()
    {
        EcranClopotel e;
        e.deschide();
        // The bare switch is named, and its tooltip says what a click does.
        QCOMPARE(e.gaseste<QCheckBox>(u"comutatorActiv"_s)->accessibleName(), u"Clopoțel pornit"_s);
        QCOMPARE(e.gaseste<QCheckBox>(u"comutatorActiv"_s)->toolTip(), u"Pornește clopoțelul pe acest calculator"_s);
        // Turning the bell on has three effects checked below: the setting, the service's running
        // tick, and the texts of the page, with the tooltip now offering the opposite action.
        e.apasa(u"comutatorActiv"_s);
        QVERIFY(e.f.s().setari.activ);
        QCOMPARE(e.gaseste<QCheckBox>(u"comutatorActiv"_s)->toolTip(), u"Oprește clopoțelul pe acest calculator"_s);
        QVERIFY(e.f.s().ticPornit());
        QCOMPARE(e.text(u"titluStare"_s), u"Clopoțelul este PORNIT pe acest calculator"_s);
        QCOMPARE(e.gaseste<QPushButton>(u"nuSunaAzi"_s)->text(), u"Nu suna azi"_s);
        e.apasa(u"nuSunaAzi"_s);
        // The silence is kept as a date and not as a flag, so it concerns 5 March alone.
        QCOMPARE(e.f.s().setari.nuSunaData, u"2025-03-05"_s);
        QCOMPARE(e.text(u"motivAzi"_s), u"Azi nu sună: oprit pentru azi."_s);
        QCOMPARE(e.text(u"nuSunaAziText"_s), u"Nu sună azi (oprit pentru azi)."_s);
        // The same button under a new caption: a second press removes the date again.
        e.apasa(u"nuSunaAzi"_s);   // "Sună din nou azi"
        QVERIFY(e.f.s().setari.nuSunaData.isEmpty());

        e.f.ziua(QDate(2025, 3, 8));   // a Saturday
        // With no date set, the missing button below is due to the Saturday itself, a day without
        // lessons. The button that stops a sound stays.
        e.f.s().setari.nuSunaData.clear();
        awaitVoid(e.f.s().salveaza());
        QVERIFY(!e.gaseste<QPushButton>(u"nuSunaAzi"_s));
        QVERIFY(e.gaseste<QPushButton>(u"opresteSunetul"_s));
    }

    void correctionsOfLessonTimes()
    {
        EcranClopotel e;
        e.deschide();
        auto *camp = e.gaseste<QLineEdit>(u"camp_o2s"_s);
        QCOMPARE(camp->text(), u"09:00"_s);
        // A dot in place of the colon is refused: the snack bar explains the format and no
        // correction is stored.
        camp->setText(u"9.05"_s);
        QTest::keyClick(camp, Qt::Key_Return);
        QCOMPARE(e.snack(), u"Scrieți ora ca HH:MM, de exemplu 08:05."_s);
        QVERIFY(e.f.s().setari.corecturi.isEmpty());
        camp = e.gaseste<QLineEdit>(u"camp_o2s"_s);
        // Blanks and a one-digit hour are accepted. The value is stored trimmed as "9:05" and
        // shown filled up to "09:05".
        camp->setText(u" 9:05 "_s);
        QTest::keyClick(camp, Qt::Key_Return);
        QVERIFY(test_fixture::clientInactiv());
        QCOMPARE(e.f.s().setari.corecturi.value(u"o2s"_s), u"9:05"_s);
        QCOMPARE(e.gaseste<QLineEdit>(u"camp_o2s"_s)->text(), u"09:05"_s);
        QVERIFY(e.gaseste<QLineEdit>(u"camp_o2s"_s)->styleSheet().contains(u"bold"_s));
        // The start of lesson 3 stays at 10:00: a correction changes its own time and does not
        // shift those after it.
        QCOMPARE(e.gaseste<QLineEdit>(u"camp_o3s"_s)->text(), u"10:00"_s);
        e.apasa(u"revinoLaProgram"_s);
        QVERIFY(e.f.s().setari.corecturi.isEmpty());
        // The button to return to the programme exists only while there are corrections, so it
        // disappears with the last one.
        QVERIFY(!e.gaseste<QPushButton>(u"revinoLaProgram"_s));
    }

    // A lesson time that is no HH:MM is marked as it is typed, with the reason, and stays
    // marked across a redraw; one that is, is not.
    void aBadTimeIsMarkedAsTyped()
    {
        EcranClopotel e;
        e.deschide();
        auto *camp = e.gaseste<QLineEdit>(u"camp_o2s"_s);
        camp->setFocus();
        // End, Backspace and "x" turn "09:00" into "09:0x". The mark has to appear from typing
        // alone, with no Return.
        QTest::keyClick(camp, Qt::Key_End);
        QTest::keyClick(camp, Qt::Key_Backspace);
        QTest::keyClicks(camp, u"x"_s);
        QCOMPARE(camp->accessibleDescription(), u"Scrieți ora ca HH:MM, de exemplu 08:05."_s);
        QVERIFY(camp->property("error").toBool());
        // Emitted by hand to force the redraw that a service event would cause while someone is
        // typing.
        Q_EMIT e.f.s().schimbat();
        QVERIFY(test_fixture::clientInactiv());
        // Looked up again, as the redraw may have put a new field in place of the old one; both
        // the text and the mark must have been carried over.
        camp = e.gaseste<QLineEdit>(u"camp_o2s"_s);
        QCOMPARE(camp->text(), u"09:0x"_s);
        QVERIFY(camp->property("error").toBool());
        // Replaces the "x" by a 5, giving "09:05"; the mark and the explanation must go as soon as
        // the text is valid.
        QTest::keyClick(camp, Qt::Key_Backspace);
        QTest::keyClicks(camp, u"5"_s);
        QVERIFY(camp->accessibleDescription().isEmpty());
        QVERIFY(!camp->property("error").toBool());
    }

    void typingSurvivesARedraw()
    {
        EcranClopotel e;
        e.deschide();
        // A half-typed value is neither a correction nor the programme's time, so the redraw has
        // to keep it explicitly or it is lost.
        auto *camp = e.gaseste<QLineEdit>(u"camp_o4f"_s);
        camp->setFocus();
        QTest::keyClicks(camp, u"1"_s);
        // The redraw may replace the field: read what was typed before it.
        const QString tastat = camp->text();
        Q_EMIT e.f.s().schimbat();
        QVERIFY(test_fixture::clientInactiv());
        QCOMPARE(e.gaseste<QLineEdit>(u"camp_o4f"_s)->text(), tastat);
    }

    void warningChoices()
    {
        EcranClopotel e;
        // Starts without a warning, where the choice about the first lesson has no meaning and is
        // not shown.
        e.f.s().setari.avertizareMin = 0;
        e.deschide();
        auto *minute = e.gaseste<QComboBox>(u"avertizareMin"_s);
        QCOMPARE(minute->itemText(0), u"— fără avertizare —"_s);
        // The index in the list equals the number of minutes, and one minute takes the singular.
        // Choosing index 3 below therefore stores 3.
        QCOMPARE(minute->itemText(1), u"1 minut"_s);
        QCOMPARE(minute->itemText(2), u"2 minute"_s);
        QCOMPARE(minute->itemText(5), u"5 minute"_s);
        QVERIFY(!e.gaseste<QCheckBox>(u"avertizarePrimaOra"_s));
        minute->activated(3);
        QVERIFY(test_fixture::clientInactiv());
        QCOMPARE(e.f.s().setari.avertizareMin, 3);
        QVERIFY(e.gaseste<QCheckBox>(u"avertizarePrimaOra"_s));
    }

    void soundsAreHeardAndOwnFilesCopied()
    {
        EcranClopotel e;
        e.deschide();
        QCOMPARE(e.gaseste<QComboBox>(u"sunet_pauza"_s)->currentText(), u"Carillon (4 note)"_s);
        e.apasa(u"asculta_avertizare"_s);
        // Built-in sounds are played under a "res::" name, while an own file, further down, is
        // played as "file:" with its path.
        QCOMPARE(e.f.clopotel->played.last(), u"res::/assets/sounds/avertizare.wav"_s);

        // The same file name is picked twice with different content: the second copy has to
        // overwrite the first, so "a doua" is what is read back.
        for (const QByteArray &continut : {QByteArray("prima"), QByteArray("a doua")}) {
            e.dialoguri.openAnswers.append({platform::PickedFile{uR"(C:\Sunete\sirena.mp3)"_s, u"sirena.mp3"_s, continut}});
            e.apasa(u"fisierPropriu_pauza"_s);
        }
        const QString copie = e.f.dir.path() + u"/clopotel/sirena.mp3"_s;
        // The setting refers to the copy in the bell's folder and not to the picked path, so the
        // sound still works when the original is moved.
        QCOMPARE(e.f.s().setari.sunetPauza, u"fisier:"_s + copie);
        QFile f(copie);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("a doua"));
        QCOMPARE(e.gaseste<QComboBox>(u"sunet_pauza"_s)->currentText(), u"🎵 sirena.mp3"_s);
        QCOMPARE(e.gaseste<QComboBox>(u"sunet_ora"_s)->count(), 5);
        e.apasa(u"asculta_pauza"_s);
        QCOMPARE(e.f.clopotel->played.last(), u"file:"_s + copie);

        // No answer is queued in the faked dialogs, which stands for a cancelled choice; the
        // lesson sound keeps its value.
        e.apasa(u"fisierPropriu_ora"_s);   // cancelled
        QCOMPARE(e.f.s().setari.sunetOra, u"clopotel_clasic.wav"_s);
        // A name outside the built-in list is shown as it is and not as an empty text.
        QCOMPARE(ClopotelScreen::numeSunet(u"necunoscut.wav"_s), u"necunoscut.wav"_s);
    }

    // The copy's folder cannot be made (a file stands in its place): the error snack bar, and the
    // sound stays as it was.
    void anOwnSoundThatCannotBeCopied()
    {
        EcranClopotel e;
        QFile blocat(e.f.dir.path() + u"/clopotel"_s);
        QVERIFY(blocat.open(QIODevice::WriteOnly));
        // Closed at once: the empty file is enough to keep a folder of that name from being
        // created.
        blocat.close();
        e.deschide();
        e.dialoguri.openAnswers.append({platform::PickedFile{uR"(C:\Sunete\sirena.mp3)"_s, u"sirena.mp3"_s, "sunet"}});
        e.apasa(u"fisierPropriu_pauza"_s);
        QTRY_COMPARE(e.snack(), u"Fișierul nu a putut fi copiat."_s);
        QCOMPARE(e.f.s().setari.sunetPauza, u"carillon.wav"_s);
        QCOMPARE(e.gaseste<QComboBox>(u"sunet_pauza"_s)->currentText(), u"Carillon (4 note)"_s);
    }

    // A drag moves the volume and saves it when it ends; a key moves and saves it at once.
    void volumeSavesWhenTheDragEnds()
    {
        EcranClopotel e;
        e.deschide();
        auto *slider = e.gaseste<QSlider>(u"volum"_s);
        QVERIFY(slider);
        QCOMPARE(e.text(u"volumProcent"_s), u"100%"_s);
        const auto stocat = [&e] { return e.f.store->value(ClopotelService::kCheieSetari).toString(); };
        // Asks the style where it draws the handle, since its place depends on the style and on
        // the value. A press beside the handle would not start a drag.
        QStyleOptionSlider opt;
        opt.initFrom(slider);
        opt.orientation = slider->orientation();
        opt.minimum = slider->minimum();
        opt.maximum = slider->maximum();
        opt.sliderPosition = slider->value();
        opt.sliderValue = slider->value();
        const QRect maner = slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
        QTest::mousePress(slider, Qt::LeftButton, {}, maner.center());
        for (int x = maner.center().x(); x >= 0; x -= 10) {
            // Each move reports the left button as held, as in a real drag, and goes 10 pixels to
            // the left until the edge is reached.
            QMouseEvent mutare(QEvent::MouseMove, QPointF(x, maner.center().y()), slider->mapToGlobal(QPointF(x, maner.center().y())),
                               Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(slider, &mutare);
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(e.text(u"volumProcent"_s), u"10%"_s);
        // The setting follows the drag in memory; that it is not yet in the store is checked
        // further down, before the button is released.
        QCOMPARE(e.f.s().setari.volum, 0.1);
        // A notice of the bell during the drag (an event rang) does not take the slider away.
        Q_EMIT e.f.s().schimbat();
        QCoreApplication::processEvents();
        // The slider has to sit in the page now shown. A pointer that is still valid proves too
        // little, because a replaced page may live on until its deletion is processed.
        auto *pagina = e.ecran->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(pagina && pagina->widget()->isAncestorOf(slider));
        QVERIFY(slider->isSliderDown());
        QVERIFY(!stocat().contains(u"\"volum\":0.1"_s));
        // Releasing ends the drag, and with it the value is stored.
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(0, maner.center().y()));
        QTRY_VERIFY(stocat().contains(u"\"volum\":0.1"_s));

        // Looked up again, since saving may redraw the page now that no drag holds it back.
        slider = e.gaseste<QSlider>(u"volum"_s);
        slider->setFocus();
        QTRY_VERIFY(slider->hasFocus());
        // One key step goes from 10% to 20% and is stored at once, as a key press has no end to
        // wait for. End goes to the full 100%, stored as 1.0.
        QTest::keyClick(slider, Qt::Key_Right);
        QTRY_COMPARE(e.text(u"volumProcent"_s), u"20%"_s);
        QTRY_VERIFY(stocat().contains(u"\"volum\":0.2"_s));
        QTest::keyClick(e.gaseste<QSlider>(u"volum"_s), Qt::Key_End);
        QTRY_VERIFY(stocat().contains(u"\"volum\":1.0"_s));
        QCOMPARE(e.text(u"volumProcent"_s), u"100%"_s);
    }

    void musicCardLists()
    {
        EcranClopotel e;
        e.deschide();
        QVERIFY(e.text(u"folderGol"_s).startsWith(u"Nu sunt melodii în folder."_s));
        // The carried list names its music; it holds nothing to fetch yet, and says so.
        QCOMPARE(e.gaseste<QPushButton>(u"descarcaMuzica"_s)->text(),
                 u"Descarcă muzică de relaxare (Johann Sebastian Bach, 81 min, 98 MB)"_s);
        QVERIFY(e.text(u"creditMuzica"_s).startsWith(
            u"Piesele propuse (Johann Sebastian Bach, Variațiunile Goldberg, pian: Kimiko Ishizaka) sunt în domeniul public (CC0)."_s));
        e.apasa(u"descarcaMuzica"_s);
        QTRY_COMPARE(e.snack(), u"Descărcarea nu a reușit. Verificați conexiunea la internet și încercați din nou."_s);
        QVERIFY(e.text(u"folderGol"_s).startsWith(u"Nu sunt melodii în folder."_s));
        QCOMPARE(e.text(u"doarPauzaMare"_s), QString());
        QCOMPARE(e.gaseste<QCheckBox>(u"doarPauzaMare"_s)->text(), u"Doar în pauza mare (după ora 3)"_s);

        // The files are put into the folder behind the screen's back, so they appear only after
        // the folder is read again.
        for (const char16_t *n : {u"a.mp3", u"b.mp3", u"c.mp3"})
            e.f.fisier(u"clopotel/muzica/"_s + QString::fromUtf16(n));
        e.apasa(u"recitesteFolder"_s);
        QCOMPARE(e.text(u"antetMelodii"_s), u"3 melodii, în ordinea numelui:"_s);
        QCOMPARE(lista_fixture::titluri(e.melodii()), (QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}));
        QCOMPARE(lista_fixture::actiuni(e.melodii(), 0), QStringList{u"asculta"_s});
        QCOMPARE(e.melodii()->model()->rand(0).actiuni.first().icon, u"play_circle"_s);
        QCOMPARE(e.stare(u"a.mp3"_s), QString());
        e.apasa(u"ascultaUrmatoarea"_s);
        // Playing in order starts with the first name. The playing row differs in its text, icon,
        // bold title and colour, all checked here.
        QCOMPARE(e.stare(u"a.mp3"_s), u"se aude"_s);
        QCOMPARE(e.text(u"seAude"_s), u"♪ Se aude: a.mp3"_s);
        QCOMPARE(e.melodii()->model()->rand(0).actiuni.first().icon, u"volume_up"_s);
        QVERIFY(e.melodii()->model()->rand(0).titluBold);
        QCOMPARE(e.melodii()->model()->rand(0).culoareDreapta, QColor(0x00, 0x79, 0x6B));
        QVERIFY(e.melodii()->model()->rand(0).chip.isEmpty());   // plain text, no badge
        e.apasa(u"opresteMuzica"_s);
        // After a stop the row tells where the order will go on, so "next" does not start again at
        // the top.
        QCOMPARE(e.stare(u"a.mp3"_s), u"ultima redată — urmează următoarea"_s);
        // The row's button plays its track; from the keyboard, arrow to a row and Enter.
        QVERIFY(lista_fixture::apasaActiune(e.melodii(), 2, u"asculta"_s));
        QTRY_COMPARE(e.f.s().melodieCurenta(), u"c.mp3"_s);
        QTRY_COMPARE(e.stare(u"c.mp3"_s), u"se aude"_s);
        QListView *v = e.melodii()->vedere();
        v->setFocus();
        QTRY_VERIFY(v->hasFocus());
        // From row 2 the Up key leads to row 1, b.mp3, and Return plays it.
        e.melodii()->setRandCurent(2);
        QTest::keyClick(v, Qt::Key_Up);
        QTest::keyClick(v, Qt::Key_Return);
        QTRY_COMPARE(e.f.s().melodieCurenta(), u"b.mp3"_s);
        // Drawn again, the list keeps the keyboard's row.
        QTRY_COMPARE(e.stare(u"b.mp3"_s), u"se aude"_s);
        QCOMPARE(e.melodii()->randCurent(), 1);
        e.apasa(u"opresteMuzica"_s);

        e.apasa(u"amestecat"_s);
        QVERIFY(e.f.s().setari.muzicaAmestecat);
        QVERIFY(e.gaseste<QPushButton>(u"ascultaUrmatoarea"_s)->text() == u"Ascultă alta la întâmplare"_s);
        e.apasa(u"ascultaUrmatoarea"_s);
        // The first pick is random, so the test remembers it instead of expecting a given name.
        const QString prima = e.f.s().melodieCurenta();
        e.apasa(u"opresteMuzica"_s);
        e.apasa(u"ascultaUrmatoarea"_s);
        // With three tracks, the one heard before and the one playing now leave 3 - 2 = 1 unheard
        // in this round. The current track already counts as heard.
        QCOMPARE(e.stare(prima), u"redată în turul acesta"_s);
        QVERIFY(e.text(u"antetMelodii"_s).endsWith(u"— 1 neauzite încă în turul acesta:"_s));
        e.apasa(u"peRand"_s);
        // Rounds belong to the shuffled mode, so going back to the order by name removes the mark
        // from the row.
        QCOMPARE(e.stare(prima), QString());

        e.apasa(u"deschideFolder"_s);
        QTRY_COMPARE(e.foldereDeschise, QStringList{e.f.dir.path() + u"/clopotel/muzica"_s});
        // The answer for the folder dialog has to be queued before the press that opens it.
        e.dialoguri.pathAnswers.append(e.f.dir.filePath(u"alt"_s));
        e.apasa(u"alegeFolder"_s);
        QCOMPARE(e.f.s().setari.muzicaFolder, e.f.dir.filePath(u"alt"_s));
        QVERIFY(e.text(u"folderMuzica"_s).startsWith(u"Folder ales: "_s));
        e.apasa(u"folderulAplicatiei"_s);
        QVERIFY(e.f.s().setari.muzicaFolder.isEmpty());
        // Back in the application's folder the three files are listed again, without a separate
        // press on the re-read button.
        QCOMPARE(e.text(u"antetMelodii"_s), u"3 melodii, în ordinea numelui:"_s);
        saveScreenshot(e.ecran.get(), u"clopotel_muzica"_s);
    }

    void downloadShowsProgressAndItsResult()
    {
        ClopotelService::Deps d;
        // Replaces the carried list by three small pieces, so that the button, the credit line and
        // the progress texts have known values.
        d.listaMuzica = []() -> QCoro::Task<QByteArray> {
            QJsonArray piese;
            for (int i = 1; i <= 3; ++i)
                piese.append(QJsonObject{{u"nr"_s, i}, {u"titlu"_s, u"Piesa %1"_s.arg(i)}, {u"url"_s, u"mem://x"_s},
                                         {u"marime"_s, 4}, {u"md5"_s, u"00000000000000000000000000000000"_s}});
            const QJsonObject album{{u"compozitor"_s, u"J. S. Bach"_s}, {u"lucrare"_s, u"Variațiunile Goldberg"_s},
                                    {u"pianist"_s, u"X"_s}, {u"minute"_s, 81}, {u"mb"_s, 98}, {u"piese"_s, piese}};
            co_return QJsonDocument(QJsonObject{{u"albume"_s, QJsonArray{album}}}).toJson();
        };
        // Both are captured by reference in the download callback and so are declared before the
        // screen, which is destroyed first. The pointer stays null until the screen exists,
        // because the callback has to be made earlier.
        QStringList vazute;
        QPointer<ClopotelScreen> *ecranPtr = nullptr;
        d.descarca = [&vazute, &ecranPtr](QString, QString tinta) -> QCoro::Task<> {
            if (ecranPtr && *ecranPtr) {
                QStringList t = texte(ecranPtr->data(), u"textDescarcare"_s);
                // Notes the progress text at the moment each piece is fetched. For an empty list
                // the index is -1, for which value() gives an empty string.
                vazute.append(t.value(t.size() - 1));
            }
            QFile f(tinta);
            f.open(QIODevice::WriteOnly);
            f.write("abcd");
            co_return;
        };
        EcranClopotel e(std::move(d));
        e.deschide();
        QPointer<ClopotelScreen> paza(e.ecran.get());
        ecranPtr = &paza;
        QCOMPARE(e.gaseste<QPushButton>(u"descarcaMuzica"_s)->text(),
                 u"Descarcă muzică de relaxare (J. S. Bach, 81 min, 98 MB)"_s);
        QVERIFY(e.text(u"creditMuzica"_s).startsWith(u"Piesele propuse (J. S. Bach, Variațiunile Goldberg, pian: X) sunt în domeniul public (CC0)."_s));
        // One expected warning for each of the three pieces. Qt Test also fails a test whose
        // announced message does not come, so these lines check the number as well.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Muzică: "_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Muzică: "_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Muzică: "_s));
        e.apasa(u"descarcaMuzica"_s);
        QVERIFY(test_fixture::clientInactiv());
        // The text counts from 1, and the file name is made of the two-digit number and the title:
        // number 1 becomes "01 - Piesa 1.mp3".
        QCOMPARE(vazute, (QStringList{u"Se descarcă 1 din 3: 01 - Piesa 1.mp3"_s, u"Se descarcă 2 din 3: 02 - Piesa 2.mp3"_s,
                                      u"Se descarcă 3 din 3: 03 - Piesa 3.mp3"_s}));
        // Failed pieces do not stop the others: all three were tried, and the result gives their
        // number.
        QCOMPARE(e.snack(), u"3 piese nu au putut fi descărcate. Apăsați din nou butonul: continuă de unde a rămas."_s);
        QVERIFY(e.gaseste<QPushButton>(u"descarcaMuzica"_s));
    }

    // A proposed list that cannot be read fails the whole download; a folder the system cannot
    // open says so; both in red, and the download button is offered again.
    void musicFailures()
    {
        ClopotelService::Deps d;
        d.listaMuzica = []() -> QCoro::Task<QByteArray> {
            const QJsonObject piesa{{u"nr"_s, 1}, {u"titlu"_s, u"Piesa"_s}, {u"url"_s, u"mem://x"_s}, {u"marime"_s, 4},
                                    {u"md5"_s, u"00000000000000000000000000000000"_s}};
            co_return QJsonDocument(QJsonObject{{u"albume"_s, QJsonArray{QJsonObject{{u"piese"_s, QJsonArray{piesa}}}}}}).toJson();
        };
        EcranClopotel e(std::move(d));
        // The chosen music folder cannot be made: a file stands where its parent would be.
        QFile blocat(e.f.dir.filePath(u"blocat"_s));
        QVERIFY(blocat.open(QIODevice::WriteOnly));
        blocat.close();
        // Set before opening, so the screen works with the impossible folder from the start.
        e.f.s().setari.muzicaFolder = e.f.dir.filePath(u"blocat/muzica"_s);
        e.deschide();
        QPushButton *descarca = nullptr;
        // The assignment within the condition repeats the search on each try and leaves the found
        // button in descarca. The extra parentheses keep it a single macro argument that is
        // plainly meant as an assignment.
        QTRY_VERIFY((descarca = e.gaseste<QPushButton>(u"descarcaMuzica"_s)));
        QVERIFY(descarca->text().startsWith(u"Descarcă muzică de relaxare ("_s));
        QTest::mouseClick(descarca, Qt::LeftButton);
        QTRY_COMPARE(e.snack(), u"Descărcarea nu a reușit. Verificați conexiunea la internet și încercați din nou."_s);
        QVERIFY(e.gaseste<QPushButton>(u"descarcaMuzica"_s));
        QVERIFY(!e.gaseste<QWidget>(u"progresDescarcare"_s));

        // A folder that cannot be made is not handed to the system; one the system refuses says so too.
        QTest::mouseClick(e.gaseste<QPushButton>(u"deschideFolder"_s), Qt::LeftButton);
        QTRY_COMPARE(e.snack(), u"Folderul nu a putut fi deschis."_s);
        // Shows that the message came from the folder that could not be made: the system was not
        // asked to open anything.
        QVERIFY(e.foldereDeschise.isEmpty());
        QTest::mouseClick(e.gaseste<QPushButton>(u"folderulAplicatiei"_s), Qt::LeftButton);
        QTRY_VERIFY(e.text(u"folderMuzica"_s).startsWith(u"Folderul aplicației: "_s));
        // The second failure has the same text as the first, so the recorded folder is what proves
        // that this time the system was asked and refused.
        e.folderCade = true;
        QTest::mouseClick(e.gaseste<QPushButton>(u"deschideFolder"_s), Qt::LeftButton);
        QTRY_COMPARE(e.foldereDeschise.size(), 1);
        QTRY_COMPARE(e.snack(), u"Folderul nu a putut fi deschis."_s);
    }

    void todaysCard()
    {
        EcranClopotel e;
        // Without warnings the list holds bell events for lessons alone: five lessons with a start
        // and an end each give ten events, numbered 0 to 9. Hence number 0 starts lesson 1 and
        // number 9 ends the last one.
        e.f.s().setari.avertizareMin = 0;
        e.deschide();
        QCOMPARE(e.text(u"titluAzi"_s), u"Azi, miercuri"_s);
        QCOMPARE(e.text(u"eveniment_0"_s), u"Începe ora 1"_s);
        QCOMPARE(texte(e.ecran.get(), u"eveniment_9"_s).value(0), u"Sfârșitul ultimei ore"_s);
    }
};

QTEST_MAIN(TstClopotelScreen)
#include "tst_clopotel_screen.moc"
