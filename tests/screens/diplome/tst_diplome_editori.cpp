/*
 * Opens the editing dialogs of a diploma from its card and follows the typed values into the body
 * of the update request, and in two tests on into the generated PDF. DialogFormularDiploma is
 * opened with its manual or its Excel fields, DialogCampuriOverprint with the fields placed on the
 * printed diploma, either the empty ones or all. The tests pick a diploma by last name through
 * apasaPe(). Saved edits stay on the server from one test to the next, so order matters: Popa's
 * issue date is read by the first test and cleared by the second.
 */
#include "screens/diplome/diplome_bac_screen.h"

#include "core/ceas.h"
#include "screens/diplome/dialog_formular_diploma.h"
#include "screens/diplome/diplome_test_util.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_data.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::dialogDeschis;
using test_fixture::fault;

} // namespace

// The clock is set for the whole class and the four records are imported once, so the tests share
// both. The helpers are kept out of the slots section so that Qt Test does not run them.
class TstDiplomeEditori : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The records as they were right after the import; later edits are not carried into it. The
    // first one is Popa's, whose id the manual form must send.
    QList<QJsonObject> m_diplome;

    std::unique_ptr<DiplomeBacScreen> deschide()
    {
        auto ecran = std::make_unique<DiplomeBacScreen>();
        ecran->resize(1200, 700);
        ecran->show();
        // The lambda takes the bare return that QTRY_VERIFY makes on failure, which this function,
        // returning a pointer, could not hold.
        [&] { QTRY_VERIFY(!ecran->stare().incarca); }();
        return ecran;
    }

    // The row action of the diploma of this last name.
    static void apasaPe(DiplomeBacScreen *ecran, const QString &nume, const QString &actiune)
    {
        // filtrate() is in the order of the cards, so an index found here is also the row to
        // press. A name that is not found fails the test and is printed. Either failure returns
        // only from this helper; the caller notices when no dialog opens.
        const QList<QJsonObject> lista = ecran->filtrate();
        for (qsizetype i = 0; i < lista.size(); ++i)
            if (lista.at(i).value(u"nume"_s).toString() == nume) {
                QVERIFY(lista_fixture::apasaActiune(ecran->lista(), static_cast<int>(i), actiune));
                return;
            }
        QFAIL(qPrintable(nume));
    }

    // Object names in the form are a prefix plus the column: "data_" + "data_eliberarii" here,
    // "stergeData_" for the clear icon and "camp_" for text fields. The chosen day is part of the
    // button's text.
    static QString textData(QDialog *d) { return d->findChild<QPushButton *>(u"data_data_eliberarii"_s)->text(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(diplome_test::pregateste());
        m_diplome = diplome_test::importaDemo();
        QCOMPARE(m_diplome.size(), 4);
        // With the clock held at 10 March 2026, the day on which the date picker opens can be
        // checked as a plain constant.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    }
    // Gives the real clock back, since the fixed time is set globally and not in an object of this
    // test.
    void cleanupTestCase() { ceas::setAcumPentruTeste(std::nullopt); }
    void init() { m_demo.server.clearFaults(); }

    void manualFormSendsEveryFieldTrimmed()
    {
        auto ecran = deschide();
        apasaPe(ecran.get(), u"Popa"_s, u"manual"_s);
        auto *d = dialogDeschis<DialogFormularDiploma>(ecran.get(), u"dialogFormular"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Completare manuală — nu vine din Excel"_s);
        QCOMPARE(test_fixture::texte(d, u"linieElev"_s).first(), u"Popa Andrei — CNP 5060312044568"_s);
        QCOMPARE(textData(d), u"Data eliberării: 14.07.2025"_s);
        QCOMPARE(d->findChildren<QLineEdit *>().size(), 17); // 27 rows: 6 headings, 3 notes, 1 date
        QCOMPARE(d->findChild<QLineEdit *>(u"camp_loc_nastere"_s)->text(), u"Demo"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"camp_prenume_tata"_s), u"  Mihai  "_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"camp_loc_nastere"_s), u"   "_s);
        saveScreenshot(d, u"diplome_formular_manual"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaDialog"_s), Qt::LeftButton);
        // The form goes away only after an accepted save, so its absence shows that the server's
        // reply is in and the last request can be read.
        QTRY_VERIFY(!ecran->findChild<DialogFormularDiploma *>(u"dialogFormular"_s));
        QTRY_COMPARE(ecran->stare().incarca, false);
        const QJsonObject corp = m_demo.server.last(u"update"_s).json.toObject();
        // 19 keys: the id, the 17 text fields and the date. Fields nobody touched are sent too.
        QCOMPARE(corp.size(), 1 + 17 + 1);
        QCOMPARE(corp.value(u"id"_s), m_diplome.first().value(u"id"_s));
        QCOMPARE(corp.value(u"prenume_tata"_s).toString(), u"Mihai"_s);
        // Three spaces over the stored "Demo" are trimmed to empty text, so a field can be emptied
        // by hand.
        QCOMPARE(corp.value(u"loc_nastere"_s).toString(), QString());
        QCOMPARE(corp.value(u"examen_d"_s).toString(), QString());
        QCOMPARE(corp.value(u"data_eliberarii"_s).toString(), u"2025-07-14"_s);
        // Each value except the id must be a JSON string, empty ones included; a null or a missing
        // type would pass the comparisons above, because toString() turns it into empty text.
        for (auto it = corp.begin(); it != corp.end(); ++it)
            if (it.key() != u"id")
                QVERIFY2(it.value().isString(), qPrintable(it.key()));
    }

    // A stored date that is not yyyy-MM-dd counts as none: the plain button, no clear icon,
    // and empty text when saved without a day picked. A stored day can be cleared.
    void aStoredDottedDateOpensWithoutADay()
    {
        auto ecran = deschide();
        apasaPe(ecran.get(), u"Ionescu"_s, u"manual"_s);
        auto *d = dialogDeschis<DialogFormularDiploma>(ecran.get(), u"dialogFormular"_s);
        QVERIFY(d);
        QCOMPARE(textData(d), u"Data eliberării"_s);
        auto *sterge = d->findChild<QToolButton *>(u"stergeData_data_eliberarii"_s);
        // isVisibleTo() tells whether the icon itself was hidden, without depending on the dialog
        // being on screen yet.
        QVERIFY(!sterge->isVisibleTo(d));
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"camp_media_litere"_s), u"nouă 40"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaDialog"_s), Qt::LeftButton);
        // The typed text also marks the request: last() could still return the update of the
        // previous test, and only the body with "nouă 40" is the one sent here.
        QTRY_COMPARE(m_demo.server.last(u"update"_s).json.toObject().value(u"media_litere"_s).toString(), u"nouă 40"_s);
        const QJsonValue trimisa = m_demo.server.last(u"update"_s).json.toObject().value(u"data_eliberarii"_s);
        // Checked apart from the value, because toString() gives empty text for a missing key as
        // well.
        QVERIFY(trimisa.isString());
        QCOMPARE(trimisa.toString(), QString());
        QTRY_VERIFY(!ecran->stare().incarca);
        QTRY_VERIFY(!ecran->findChild<DialogFormularDiploma *>(u"dialogFormular"_s));

        // A stored day shows with its clear icon; cleared, it goes as empty text.
        apasaPe(ecran.get(), u"Popa"_s, u"manual"_s);
        // The first form is gone by now, so the pointer and the clear icon have to be looked up
        // anew.
        d = dialogDeschis<DialogFormularDiploma>(ecran.get(), u"dialogFormular"_s);
        QVERIFY(d);
        QCOMPARE(textData(d), u"Data eliberării: 14.07.2025"_s);
        sterge = d->findChild<QToolButton *>(u"stergeData_data_eliberarii"_s);
        QVERIFY(sterge->isVisibleTo(d));
        QCOMPARE(sterge->toolTip(), u"Șterge data"_s);
        // Clearing changes only the form: the button returns to its plain text and the icon hides.
        // The server learns of it with the save, as empty text.
        QTest::mouseClick(sterge, Qt::LeftButton);
        QCOMPARE(textData(d), u"Data eliberării"_s);
        QVERIFY(!sterge->isVisibleTo(d));
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaDialog"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->findChild<DialogFormularDiploma *>(u"dialogFormular"_s));
        QCOMPARE(m_demo.server.last(u"update"_s).json.toObject().value(u"data_eliberarii"_s).toString(), QString());
    }

    void aPickedDateGoesAsIsoAndThePreviewShowsIt()
    {
        auto ecran = deschide();
        apasaPe(ecran.get(), u"Georgescu"_s, u"manual"_s);
        auto *d = dialogDeschis<DialogFormularDiploma>(ecran.get(), u"dialogFormular"_s);
        QVERIFY(d);
        QCOMPARE(textData(d), u"Data eliberării"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"data_data_eliberarii"_s), Qt::LeftButton);
        auto *picker = dialogDeschis<kit::DialogData>(d, u"alegeData"_s);
        QVERIFY(picker);
        // With no stored day the calendar opens on today, which is the fixed 10 March 2026, inside
        // the range from 2023 to 2030.
        QCOMPARE(picker->calendar()->selectedDate(), QDate(2026, 3, 10));
        QCOMPARE(picker->calendar()->minimumDate(), QDate(2023, 1, 1));
        QCOMPARE(picker->calendar()->maximumDate(), QDate(2030, 1, 1));
        // Emitting the picker's signal stands for the choice of a day, so no cell of the calendar
        // has to be located and clicked.
        Q_EMIT picker->aleasa(QDate(2025, 7, 16));
        picker->close();
        QCOMPARE(textData(d), u"Data eliberării: 16.07.2025"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaDialog"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->findChild<DialogFormularDiploma *>(u"dialogFormular"_s));
        QCOMPARE(m_demo.server.last(u"update"_s).json.toObject().value(u"data_eliberarii"_s).toString(), u"2025-07-16"_s);
        const int id = m_demo.server.last(u"update"_s).json.toObject().value(u"id"_s).toInt();
        const QByteArray pdf = await(ApiService::instance().diplomaPdfBytes({id, 2}));
        // Tj is the PDF operator that shows text. The saved 2025-07-16 must appear as three
        // separate pieces, with the month as the word "iulie".
        QVERIFY(pdf.contains("(16) Tj") && pdf.contains("(iulie) Tj") && pdf.contains("(2025) Tj"));
    }

    void excelFormShowsItsFieldsAndKeepsAFailedSaveOpen()
    {
        auto ecran = deschide();
        apasaPe(ecran.get(), u"Marinescu-Dobre"_s, u"dinExcel"_s);
        auto *d = dialogDeschis<DialogFormularDiploma>(ecran.get(), u"dialogFormular"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Editare completă — date din Excel"_s);
        QCOMPARE(d->findChildren<QLineEdit *>().size(), 97); // 105 rows: 7 headings, 1 note
        // In this form dates are ordinary text fields, so there is no date button and the save
        // body has no extra date key.
        QVERIFY(!d->findChild<QPushButton *>(u"data_data_nasterii"_s));
        // The note sits in a box of the form's orange, faintly, in dark grey text.
        auto *nota = d->findChild<QLabel *>(u"notaFormular"_s);
        QVERIFY(nota);
        // The style is applied to a widget when it is polished; forcing that first makes the
        // picture and the palette read below carry the final colours.
        nota->ensurePolished();
        // The pixel is taken close to the top edge so that it shows the background and not a
        // letter. The bounds describe a pale orange: white, at 255 in each channel, fails because
        // blue must lie more than 10 below red.
        const QColor fond = nota->grab().toImage().pixelColor(nota->width() / 2, 4);
        QVERIFY2(fond.red() > 245 && fond.blue() < fond.red() - 10 && fond.green() < fond.red(),
                 qPrintable(fond.name()));
        QCOMPARE(nota->palette().color(QPalette::WindowText), QColor(0xFF424242));
        auto *status = d->findChild<QLineEdit *>(u"camp_status_final"_s);
        QCOMPARE(status->text(), u"Nepromovat"_s);
        test_fixture::tasteaza(status, u" Promovat "_s);

        // The fault answers one update only. The first click is refused, and the second, with
        // nothing typed again, goes through.
        m_demo.server.injectFault(u"update"_s, fault(200, R"({"success":false,"message":"Diploma este blocată."})"));
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaDialog"_s), Qt::LeftButton);
        QTRY_COMPARE(d->eroare(), u"Diploma este blocată."_s);
        QVERIFY(d->isVisible());
        // The spaces are still in the field after the refusal: trimming is done on what is sent,
        // not on what the user sees.
        QCOMPARE(status->text(), u" Promovat "_s);
        QVERIFY(d->findChild<QPushButton *>(u"salveazaDialog"_s)->isEnabled());
        QVERIFY(ecran->stare().inregistrari.size() == 4);

        QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaDialog"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->findChild<DialogFormularDiploma *>(u"dialogFormular"_s));
        const QJsonObject corp = m_demo.server.last(u"update"_s).json.toObject();
        // 98 keys: the id and the 97 text fields.
        QCOMPARE(corp.size(), 1 + 97);
        QCOMPARE(corp.value(u"status_final"_s).toString(), u"Promovat"_s);
        QTRY_VERIFY(!ecran->stare().incarca);
        for (const QJsonObject &rec : ecran->stare().inregistrari)
            if (rec.value(u"nume"_s).toString() == u"Marinescu-Dobre")
                QCOMPARE(rec.value(u"status_final"_s).toString(), u"Promovat"_s);
    }

    void emptyPlacedFieldsAreFilledAndPrinted()
    {
        auto ecran = deschide();
        apasaPe(ecran.get(), u"Popa"_s, u"goluri"_s);
        auto *d = dialogDeschis<DialogCampuriOverprint>(ecran.get(), u"dialogCampuri"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Completează golurile de pe diplomă"_s);
        QVERIFY(test_fixture::texte(d, u"explicatieCampuri"_s).first().startsWith(u"Doar pozițiile NECOMPLETATE"_s));
        // Popa's name, CNP and average are filled; the unit's place is not.
        QVERIFY(!d->findChild<QLineEdit *>(u"camp_nume"_s));
        QVERIFY(!d->findChild<QLineEdit *>(u"camp_cnp"_s));
        auto *loc = d->findChild<QLineEdit *>(u"camp_loc_judet"_s);
        QVERIFY(loc);
        QVERIFY(d->findChild<QLineEdit *>(u"camp_an_examen"_s));
        test_fixture::tasteaza(loc, u" Sat Demo, jud. Demo "_s);
        saveScreenshot(d, u"diplome_goluri"_s);
        // Taken before the click, because earlier tests have already sent updates and the counter
        // goes on from them.
        const int cereri = m_demo.server.count(u"update"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaDialog"_s), Qt::LeftButton);
        QTRY_COMPARE(m_demo.server.count(u"update"_s), cereri + 1);
        const QJsonObject corp = m_demo.server.last(u"update"_s).json.toObject();
        QCOMPARE(corp.value(u"loc_judet"_s).toString(), u"Sat Demo, jud. Demo"_s);
        // The name was filled already and so had no field here; it must not be sent, or the save
        // could write over a value that was never shown.
        QVERIFY(!corp.contains(u"nume"_s));
        QTRY_VERIFY(!ecran->findChild<DialogCampuriOverprint *>(u"dialogCampuri"_s));
        const QByteArray pdf = await(ApiService::instance().diplomaPdfBytes({corp.value(u"id"_s).toInt(), 1}));
        // The trimmed text must reach the printed page, which closes the path from the dialog
        // through the server to the PDF.
        QVERIFY(pdf.contains("(Sat Demo, jud. Demo) Tj"));
    }

    void allPlacedFieldsComeInTheFixedGroupOrder()
    {
        auto ecran = deschide();
        apasaPe(ecran.get(), u"Popa"_s, u"toateCampurile"_s);
        auto *d = dialogDeschis<DialogCampuriOverprint>(ecran.get(), u"dialogCampuri"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Toate câmpurile de pe diplomă"_s);
        // The stand-in's signatures group is not a fixed one: it comes last.
        QCOMPARE(test_fixture::texte(d, u"grupCampuri"_s),
                 (QStringList{u"Identitate elev"_s, u"Examen"_s, u"Rezultate & competențe"_s, u"Diplomă & eliberare"_s}));
        // The CNP of the face and of the stub is one field.
        QCOMPARE(d->findChildren<QLineEdit *>(u"camp_cnp"_s).size(), 1);
        QCOMPARE(d->findChildren<QLineEdit *>(u"camp_data_eliberarii"_s).size(), 1);
        // Each group is a form of its own, yet their fields start in one column; the group
        // headings are drawn in the dialog's blue.
        QTRY_VERIFY(d->isVisible());
        // Positions are read only once the dialog is visible, since its layouts have then been
        // applied. mapTo() puts them in the dialog's coordinates; x() alone is relative to each
        // field's own parent and could not be compared between groups.
        QList<int> stanga;
        for (QLineEdit *e : d->findChildren<QLineEdit *>())
            if (e->objectName().startsWith(u"camp_"_s))
                stanga.append(e->mapTo(d, QPoint(0, 0)).x());
        QVERIFY(stanga.size() > 4);
        // All the left edges agree when as many of them equal the first as there are entries. The
        // check for more than 4 before it keeps this from passing on a nearly empty list.
        QCOMPARE(std::count(stanga.cbegin(), stanga.cend(), stanga.first()), stanga.size());
        for (QLabel *h : d->findChildren<QLabel *>(u"grupCampuri"_s)) {
            // The blue, darkened as far as reading on white needs: its hue, not the default black.
            const QColor c = h->palette().color(QPalette::WindowText);
            // Hue is compared within 4 degrees of the blue's, about 210, so a darker shade passes.
            // Black or grey has hue -1 and saturation 0 in Qt and fails on both.
            QVERIFY2(std::abs(c.hslHue() - QColor(0x19, 0x76, 0xD2).hslHue()) <= 4 && c.hslSaturation() > 150,
                     qPrintable(c.name()));
        }
        d->reject();
    }

    void placedFieldsDialogsWithNothingToShowOrAFailedRead()
    {
        auto ecran = deschide();
        // The marks for an empty field come as 1, "1" and false. None of them is the JSON value
        // true, so none counts as empty, and the information box must appear in place of the
        // dialog.
        m_demo.server.injectFault(u"campuri_diploma"_s,
                                  fault(200, R"({"success":true,"data":{"campuri":[{"col":"nume","valoare":"Popa","gol":1},
                                              {"col":"cnp","valoare":"5","gol":"1"},{"col":"x","gol":false}]}})"));
        // Kept until the end of the test: none of the three cases below may send an update.
        const int cereri = m_demo.server.count(u"update"_s);
        apasaPe(ecran.get(), u"Popa"_s, u"goluri"_s);
        auto *box = dialogDeschis<QMessageBox>(ecran.get(), u"informareCampuri"_s);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), u"Goluri pe diplomă"_s);
        QCOMPARE(box->text(), u"Nicio poziție goală pe diplomă pentru acest elev. ✅\nToate câmpurile plasate pe față / "
                              u"verso / cotor sunt completate."_s);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), u"Închide"_s);
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        QVERIFY(!ecran->findChild<DialogCampuriOverprint *>(u"dialogCampuri"_s));

        // An empty list of fields gives a different message, because here every field is asked for
        // and there is none at all, filled or not.
        m_demo.server.injectFault(u"campuri_diploma"_s, fault(200, R"({"success":true,"data":{"campuri":[]}})"));
        // By keys: Enter on a diploma's row asks for every field, as the button does.
        {
            kit::ListaCarduri *l = ecran->lista();
            l->vedere()->setFocus();
            // The key press acts on the current row, so the row must be found and set first. The
            // check after it keeps Enter from being tried with no row chosen.
            l->setRandCurent(lista_fixture::rand(l, u"Popa Andrei"_s));
            QCOMPARE(l->randCurent() >= 0, true);
            const int inainte = m_demo.server.count(u"campuri_diploma"_s);
            QTest::keyClick(l->vedere(), Qt::Key_Return);
            QTRY_COMPARE(m_demo.server.count(u"campuri_diploma"_s), inainte + 1);
        }
        box = dialogDeschis<QMessageBox>(ecran.get(), u"informareCampuri"_s);
        QVERIFY(box);
        QCOMPARE(box->text(), u"Nu există câmpuri plasate pe layout."_s);
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);

        m_demo.server.injectFault(u"campuri_diploma"_s, fault(200, R"({"success":false,"message":"Layout lipsă."})"));
        apasaPe(ecran.get(), u"Popa"_s, u"toateCampurile"_s);
        // A refused read gives the server's message on the screen itself, and no dialog is opened.
        QTRY_VERIFY(test_fixture::texte(ecran.get(), QString()).contains(u"Layout lipsă."_s));
        QVERIFY(!ecran->findChild<DialogCampuriOverprint *>(u"dialogCampuri"_s));
        QCOMPARE(m_demo.server.count(u"update"_s), cereri);
    }
};

// Generates main() with a QApplication; the .moc include after it is needed because the Q_OBJECT
// class lives in this .cpp file.
QTEST_MAIN(TstDiplomeEditori)
#include "tst_diplome_editori.moc"
