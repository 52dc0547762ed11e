/*
 * Checks that the scholarships screen's editing dialogs protect typed input and refuse malformed
 * numbers without sending a write. Cases open a tab through BurseFixture, reach a dialog by the
 * same clicks a person makes, type into a field found by name, then count the requests the demo
 * server recorded for the write action. The fixture resets the stored data and the recorded
 * requests before each case and each data row, so an expected count of zero covers that case
 * alone.
 */
#include "screens/burse/burse_test_fixture.h"

using namespace burse_test;

// The scholarships' editing dialogs ask before Esc drops what was typed, and a number typed
// wrong is marked at once and neither saved nor written into the treasury file.
class TstBurseGarda : public QObject, public BurseFixture
{
    Q_OBJECT

    // The dialog `fel` opened as a person does, with `camp` found in it.
    QDialog *deschideDialog(BurseScreen *ecran, const QString &fel)
    {
        // The personal data form is reached in two steps: a double click on the first granted row
        // opens the record sheet, and its edit button opens the form. The table must already have
        // a row, which the caller waits for.
        if (fel == u"elev") {
            dubluClic(ecran, u"tabelBurse"_s, 0);
            QDialog *fisa = dialogDeschis(ecran, u"fisaElev"_s);
            // Returning null here lets the caller's QVERIFY report the failure, instead of a crash
            // on the missing sheet.
            if (!fisa)
                return nullptr;
            QTest::mouseClick(fisa->findChild<QPushButton *>(u"editeazaFisa"_s), Qt::LeftButton);
            return dialogDeschis(ecran, u"elevEditDialog"_s);
        }
        if (fel == u"valoare") {
            apasaBurse(ecran, u"adaugaValoare"_s);
            return dialogDeschis(ecran, u"dialogValoare"_s);
        }
        // Any other value of fel ends here, so a new kind of dialog needs its own branch above.
        apasaBurse(ecran, u"adaugaBursier"_s);
        return dialogDeschis(ecran, u"dialogAcordaBursa"_s);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(pregatesteSuita()); }
    void cleanupTestCase() { curataSuita(); }
    void init() { pregatesteCaz(); }

    void dialogIntreabaLaEsc_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("scriere");
        QTest::newRow("date personale") << u"elev"_s << int(BurseScreen::TabAcordate) << u"cont"_s << u"elev_update"_s;
        QTest::newRow("valoare CL") << u"valoare"_s << int(BurseScreen::TabValori) << u"valoareLunara"_s
                                    << u"valoare_cl_save"_s;
        QTest::newRow("acordă bursă") << u"acorda"_s << int(BurseScreen::TabIntro) << u"cnp"_s << u"acorda"_s;
    }
    void dialogIntreabaLaEsc()
    {
        QFETCH(QString, fel);
        QFETCH(int, tab);
        QFETCH(QString, camp);
        QFETCH(QString, scriere);
        // The "acorda" row goes through deschideIntro, which also picks January, an open month;
        // its tab column is therefore not used.
        auto ecran = fel == u"acorda" ? deschideIntro(1) : deschideTab(tab);
        if (fel == u"elev")
            QTRY_VERIFY(ecran->modelTab(BurseScreen::TabAcordate)->rowCount() > 0);
        // The dialog may be deleted once it closes. QPointer then turns null, which the last wait
        // accepts as closed.
        QPointer<QDialog> dialog = deschideDialog(ecran.get(), fel);
        QVERIFY(dialog);
        auto *c = dialog->findChild<QLineEdit *>(camp);
        QVERIFY(c);
        c->setFocus();
        // End drops any selection, so "12" is added to what the field holds and the content really
        // differs from what was loaded.
        QTest::keyClick(c, Qt::Key_End);
        QTest::keyClicks(c, u"12"_s);
        QTest::keyClick(c, Qt::Key_Escape);
        // The first Esc is answered with staying, so the same dialog must survive it; the second
        // is answered with leaving and must close it without a write.
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        QVERIFY(dialog && dialog->isVisible());
        QTest::keyClick(c, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(cereri(scriere), 0);
    }

    // A letter in the council's monthly value is judged when "Salvează" is pressed, not while
    // it is typed; nothing is sent.
    void valoareGresitaMarcata()
    {
        auto ecran = deschideTab(BurseScreen::TabValori);
        QPointer<QDialog> dialog = deschideDialog(ecran.get(), u"valoare"_s);
        QVERIFY(dialog);
        alegeBurse(dialog, u"tipValoare"_s, 1);
        auto *valoare = dialog->findChild<QLineEdit *>(u"valoareLunara"_s);
        // The last character is the letter O, not a zero, so the text looks like 150 but is no
        // number.
        test_fixture::tasteaza(valoare, u"15O"_s);
        auto *mesaj = dialog->findChild<QLabel *>(u"eroareValoare"_s);
        QVERIFY(mesaj->isHidden());
        // This field has no error label of its own; the refusal appears in the dialog's shared
        // eroareValoare label.
        QVERIFY(!dialog->findChild<QLabel *>(u"valoareLunara_eroare"_s));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveazaValoare"_s), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(mesaj->text(), u"Valoare invalidă."_s);
        QVERIFY(mesaj->isVisible());
        QCOMPARE(cereri(u"valoare_cl_save"_s), 0);
        dialog->reject();
    }

    // The treasury file's document number: a letter is marked and nothing is generated.
    void numarDocumentGresit()
    {
        auto ecran = deschide();
        QTRY_VERIFY(!ecran->stare().incarcaAcordate);
        ecran->findChild<QTabBar *>(u"burseTaburi"_s)->setCurrentIndex(BurseScreen::TabXml);
        QTRY_VERIFY(ecran->stare().incarcate.xml);
        alegeBurse(ecran.get(), u"lunaXml"_s, 1);
        QTRY_VERIFY(!ecran->stare().incarcaXml);
        apasaBurse(ecran.get(), u"genereazaXml"_s);
        QPointer<QDialog> dialog = dialogDeschis(ecran.get(), u"dialogGenereazaXml"_s);
        QVERIFY(dialog);
        auto *nr = dialog->findChild<QLineEdit *>(u"nrDocument"_s);
        test_fixture::tasteaza(nr, u"2O"_s);
        QVERIFY(nr->property("error").toBool());
        // Enter tries to submit the dialog from the field. The mark alone is not enough: the
        // submit must be stopped too, with the reason shown and the dialog left open.
        QTest::keyClick(nr, Qt::Key_Return);
        QCOMPARE(test_fixture::ultimulSnack(dialog), u"Număr document OPME: Număr document invalid."_s);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(cereri(u"xml_genereaza"_s), 0);
        dialog->reject();
    }
};

QTEST_MAIN(TstBurseGarda)
#include "tst_burse_garda.moc"
