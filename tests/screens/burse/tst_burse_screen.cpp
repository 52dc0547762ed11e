#include "screens/burse/burse_test_fixture.h"
#include "widgets/inel_progres.h"
#include "widgets/snack_bar.h"

#include <QTemporaryDir>

using namespace burse_test;

class TstBurseScreen : public QObject, public BurseFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(pregatesteSuita()); }
    void cleanupTestCase() { curataSuita(); }
    // Runs before each test function and each data row. Exact counts such as one elev_update per
    // row hold only because every row starts with a fresh record of requests.
    void init() { pregatesteCaz(); }

    // The granted list filters locally; a double click opens the record, a new IBAN is saved
    // and the lists load again.
    void grantedListRecordAndEdit()
    {
        auto ecran = deschideTab(BurseScreen::TabAcordate);
        // Filters change the rows of this same model, so the pointer is kept while filtering;
        // after the month changes, modelTab is asked again.
        const BurseTabelModel *model = ecran->modelTab(BurseScreen::TabAcordate);
        QTRY_COMPARE(model->rowCount(), 8);
        // The pupil's name semi-bold, the amount bold.
        QCOMPARE(model->index(0, 0).data(Qt::FontRole).value<QFont>().weight(), QFont::DemiBold);
        QCOMPARE(model->index(0, 2).data(Qt::FontRole).value<QFont>().weight(), QFont::Bold);
        alegeTextBurse(ecran.get(), u"filtruClasaBurse"_s, u"5 A"_s);
        // Compared at once, without a QTRY: filtering is local and has to be done when the choice
        // returns.
        QCOMPARE(model->rowCount(), 2);
        auto *cautare = ecran->findChild<QLineEdit *>(u"cautaBurse"_s);
        // Captures the pointer by reference, because cautare is pointed at a new field after the
        // month changes. Select-all and Backspace make the typed text replace the old one.
        const auto tasteaza = [&cautare](const QString &text) {
            QTest::keyClick(cautare, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(cautare, Qt::Key_Backspace);
            QTest::keyClicks(cautare, text);
        };
        tasteaza(u"IONESCU"_s);
        // Capitals find the same two pupils of 5 A, so the search ignores case.
        QCOMPARE(model->rowCount(), 2);
        tasteaza(u"dinu"_s);
        // The filters add up: a name without a match inside 5 A gives no rows, whatever the other
        // classes hold.
        QCOMPARE(model->rowCount(), 0);
        QTRY_VERIFY([&] {
            for (QLabel *l : ecran->findChildren<QLabel *>(u"burseInfo"_s))
                if (l->isVisible() && l->text() == u"Nicio bursă pentru filtrele curente."_s)
                    return true;
            return false;
        }());
        tasteaza(u"ion"_s);
        QCOMPARE(model->rowCount(), 2);
        // The summary sets the rows shown against all those loaded, here 2 of 8.
        QVERIFY(ecran->findChild<QLabel *>(u"rezumatBurse"_s)->text().startsWith(u"2 din 8 burse"_s));
        alegeTextBurse(ecran.get(), u"filtruTipBurse"_s, u"Bursă de merit"_s);
        // Another month keeps the search and the type, not the class.
        alegeBurse(ecran.get(), u"burseLuna"_s, 1);
        // Entry 0 of burseLuna means all months, so entry 1 is January. In lunaStat January is
        // entry 0, which is easy to mix up when adding a case.
        QTRY_VERIFY(!ecran->stare().incarcaAcordate);
        QVERIFY(!ecran->stare().filtreAcordate.clasa);
        QVERIFY(ecran->stare().filtreAcordate.tip);
        // One row passes both filters that were kept, the search "ion" and the merit type.
        QTRY_COMPARE(ecran->modelTab(BurseScreen::TabAcordate)->rowCount(), 1);
        // The month change may leave an old search field beside the new one; the last is current,
        // and it must carry the text over.
        cautare = ecran->findChildren<QLineEdit *>(u"cautaBurse"_s).constLast();
        QCOMPARE(cautare->text(), u"ion"_s);
        tasteaza(QString());
        // With the search emptied only the type still filters, which leaves two merit scholarships
        // in the month.
        QTRY_COMPARE(ecran->modelTab(BurseScreen::TabAcordate)->rowCount(), 2);

        // The list has been read several times by now, so the reload after the save is measured as
        // a difference.
        const int eleviInainte = cereri(u"lista"_s);
        dubluClic(ecran.get(), u"tabelBurse"_s, 0);
        QTRY_COMPARE(cereri(u"elev_detalii"_s), 1);
        auto *fisa = dialogDeschis(ecran.get(), u"fisaElev"_s);
        QVERIFY(fisa);
        const demo::RecordedRequest detalii = m_demo.server.last(u"elev_detalii"_s);
        // A row of the granted list knows both the CNP and the scholar id, and the record is asked
        // for with both.
        QVERIFY(!detalii.query.queryItemValue(u"cnp"_s).isEmpty());
        QVERIFY(!detalii.query.queryItemValue(u"id_elev_bursier"_s).isEmpty());
        QCOMPARE(fisa->findChild<QLabel *>(u"titluFisa"_s)->text(), u"Ionescu Andrei"_s);
        QVERIFY(!fisa->findChild<QLabel *>(u"insignaFisa"_s)->pixmap().isNull());
        QVERIFY(kit::arePictograma(u"badge"_s));
        fisa->findChild<QPushButton *>(u"editeazaFisa"_s)->click();
        // The edit form is a dialog of its own, looked up on the screen and not inside the record.
        auto *edit = dialogDeschis<ElevEditDialog>(ecran.get(), u"elevEditDialog"_s);
        QVERIFY(edit);
        // Exactly 24 letters and digits, the only shape the form's IBAN check lets through.
        edit->findChild<QLineEdit *>(u"cont"_s)->setText(u"RO49AAAA1B31007593840000"_s);
        edit->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Date salvate."_s));
        QCOMPARE(m_demo.server.last(u"elev_update"_s).json.toObject().value(u"cont_bancar"_s).toString(),
                 u"RO49AAAA1B31007593840000"_s);
        // One more read and no more: a save that reloaded twice would fail here.
        QTRY_COMPARE(cereri(u"lista"_s), eleviInainte + 1);
    }

    // The pupil form opened from the record holds through its save: Esc and the close button
    // wait while the stand-in holds the reply; a success closes it with the message, a refusal
    // or an HTTP error keeps the IBAN typed under the server's text.
    void pupilFormWaitsForItsSave_data()
    {
        // Status and verdict are separate columns because a refusal can come in two ways: success
        // false under status 200, or an HTTP error.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("refused") << 200 << false;
        QTest::newRow("HTTP 500") << 500 << false;
    }
    // Runs once per row: the form opens from the first record, the save is held by a delayed
    // reply, and the row's verdict decides which of the two endings is checked.
    void pupilFormWaitsForItsSave()
    {
        QFETCH(int, status);
        QFETCH(bool, acceptat);
        auto ecran = deschideTab(BurseScreen::TabAcordate);
        QTRY_COMPARE(ecran->modelTab(BurseScreen::TabAcordate)->rowCount(), 8);
        dubluClic(ecran.get(), u"tabelBurse"_s, 0);
        auto *fisa = dialogDeschis(ecran.get(), u"fisaElev"_s);
        QVERIFY(fisa);
        QTest::mouseClick(fisa->findChild<QPushButton *>(u"editeazaFisa"_s), Qt::LeftButton);
        // A plain pointer would dangle after an accepted save, which closes the form and may
        // delete it; the QPointer turns null instead.
        QPointer<ElevEditDialog> edit = dialogDeschis<ElevEditDialog>(ecran.get(), u"elevEditDialog"_s);
        QVERIFY(edit);
        auto *cont = edit->findChild<QLineEdit *>(u"cont"_s);
        test_fixture::tasteaza(cont, u"RO49AAAA1B31007593840000"_s);
        const QString refuz = u"Contul nu a putut fi salvat acum."_s;
        // The last argument delays the reply, so the checks on the held form run while the save is
        // still open. The refusal text goes into the JSON as it stands, so it must hold no quotes
        // or backslashes.
        m_demo.server.injectFault(u"elev_update"_s,
                                  acceptat ? fault(200, R"({"success":true})", 400)
                                           : fault(status, u"{\"success\":false,\"message\":\"%1\"}"_s.arg(refuz).toUtf8(), 400));
        const int liste = cereri(u"lista"_s);
        QTest::mouseClick(edit->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // Waits until the request has reached the server; only from then on is the form in its
        // saving state.
        QTRY_COMPARE(cereri(u"elev_update"_s), 1);
        test_fixture::verificaTinutInSalvare(edit, cont);
        // A failed check inside a helper returns from the helper alone, so the caller has to stop
        // here itself.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            // The form may be hidden or already deleted, and either counts as closed.
            QTRY_VERIFY(!edit || !edit->isVisible());
            QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Date salvate."_s));
            return;
        }
        QTRY_VERIFY(!edit->eroare().isEmpty());
        // Only the refusal under status 200 has its wording compared; for the HTTP error it is
        // enough that some text is shown.
        if (status == 200)
            QCOMPARE(edit->eroare(), refuz);
        QVERIFY(edit->isVisible());
        QCOMPARE(cont->text(), u"RO49AAAA1B31007593840000"_s);
        // The button has to come back, or the pupil's data could not be sent a second time.
        QVERIFY(edit->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        // Nothing was saved, so the list must not be read again.
        QCOMPARE(cereri(u"lista"_s), liste);
        edit->reject();
    }

    // The absences counted for the interval at load; a date chosen later changes neither the
    // summary's nor the export's period until "Încarcă raport" counts it.
    void absencesKeepTheirInterval()
    {
        auto ecran = deschideTab(BurseScreen::TabAbsente);
        QTRY_VERIFY(ecran->stare().incarcate.absente);
        const demo::RecordedRequest prima = m_demo.server.last(u"absente_catalog"_s);
        // Dates travel as year-month-day in requests, while the buttons and the summary show
        // day.month.year.
        QCOMPARE(prima.query.queryItemValue(u"data_start"_s), u"2025-12-01"_s);
        QCOMPARE(prima.query.queryItemValue(u"data_stop"_s), u"2025-12-03"_s);
        QCOMPARE(ecran->modelTab(BurseScreen::TabAbsente)->rowCount(), 4);

        apasaBurse(ecran.get(), u"absDe"_s);
        auto *picker = dialogDeschis<kit::DialogData>(ecran.get(), u"alegeData"_s);
        QVERIFY(picker);
        // The outer camp() gives the picker's date control, the inner one the line edit that takes
        // the keys.
        test_fixture::tasteaza(picker->camp()->camp(), u"01.09.2025"_s);
        QTest::mouseClick(picker->findChild<QAbstractButton *>(u"ok"_s), Qt::LeftButton);
        // Only the chosen date moves. The date that was counted lives in absDeIncarcat and stays
        // at 1 December until the report is loaded again.
        QTRY_COMPARE(ecran->stare().absDe, QDate(2025, 9, 1));
        // The bar is rebuilt after the choice, so the button can be missing for a moment; the
        // pointer is tested before its text.
        QTRY_VERIFY(butonBurse(ecran.get(), u"absDe"_s)
                    && butonBurse(ecran.get(), u"absDe"_s)->text() == u"De la: 01.09.2025"_s);
        // The summary describes the rows on screen, which were counted for the old interval.
        QVERIFY(ecran->findChild<QLabel *>(u"rezumatAbsente"_s)->text().contains(u"(interval 01.12.2025 – 03.12.2025)"_s));

        // The file name also carries the counted interval, 1 to 3 December, although the button
        // already shows September.
        QFile::remove(fisierDescarcat(u"Burse_absente_2025_2025-12-01_2025-12-03.pdf"_s));
        apasaBurse(ecran.get(), u"export_absente_pdf"_s);
        QTRY_VERIFY(QFile::exists(fisierDescarcat(u"Burse_absente_2025_2025-12-01_2025-12-03.pdf"_s)));
        // The export is the latest request, so the last one recorded holds its body.
        const QJsonObject corp = m_demo.server.requests().constLast().json.toObject();
        QCOMPARE(corp.value(u"data_start"_s).toString(), u"2025-12-01"_s);
        QCOMPARE(corp.value(u"elevi"_s).toArray().size(), 4);

        apasaBurse(ecran.get(), u"incarcaAbsente"_s);
        // Loading sends the chosen start date, and from here the chosen and the counted dates
        // agree again.
        QTRY_COMPARE(m_demo.server.last(u"absente_catalog"_s).query.queryItemValue(u"data_start"_s), u"2025-09-01"_s);
        QTRY_VERIFY(!ecran->stare().incarcaAbsente);
        QCOMPARE(ecran->stare().absDeIncarcat, QDate(2025, 9, 1));
    }

    // The absences tab: a failed first load leaves the hint, the filters work from the bar while
    // the totals stay the server's, the export sends only the rows shown, an empty or refused
    // document is reported, a failed reload keeps the report, a double click sends the CNP alone.
    void absencesFiltersExportAndFailures()
    {
        // The first load is refused, so the case starts on a tab that has no report to fall back
        // on.
        auto ecran = deschideTabRefuzat(BurseScreen::TabAbsente, u"absente_catalog"_s, u"Catalogul nu răspunde."_s,
                                        u"Eroare absențe: "_s);
        QVERIFY(!ecran->stare().incarcate.absente);
        // Without a report the export button does not exist at all, which is more than being
        // disabled.
        QVERIFY(!butonBurse(ecran.get(), u"export_absente_pdf"_s));
        // Joined into one string because the hint may be part of a longer label, and
        // QStringList::contains compares whole entries.
        QTRY_VERIFY(texte(ecran.get(), u"burseInfo"_s).join(u'|').contains(u"Alege intervalul și apasă „Încarcă raport\"."_s));

        // The rows mix numbers with numeric strings, one class is a dash and one name is absent.
        // The totals 100, 60 and 40 differ from the sums of the rows on purpose of the check: a
        // summary added up on the screen would show other figures.
        m_demo.server.injectFault(u"absente_catalog"_s, fault(200, R"({"success":true,"data":{"elevi":[
            {"nume":"Ionescu Ana","cnp":"6010101400022","clasa_eticheta":"5 A","an_studiu":"5","total_absente":3,"motivate":3,"nemotivate":0},
            {"nume":"Pop Dan","cnp":"5020202400033","clasa_eticheta":"—","total_absente":"4.7","motivate":0,"nemotivate":"4"},
            {"nume":"Dinu Vlad","cnp":"5030303400044","clasa_eticheta":"10 B","total_absente":9,"motivate":4,"nemotivate":5},
            {"cnp":"6040404400055","clasa_eticheta":"5 A","total_absente":1,"nemotivate":1}],
            "totaluri":{"total":100,"motivate":60,"nemotivate":40}}})"));
        apasaBurse(ecran.get(), u"incarcaAbsente"_s);
        QTRY_VERIFY(ecran->stare().incarcate.absente && !ecran->stare().incarcaAbsente);
        const BurseTabelModel *model = ecran->modelTab(BurseScreen::TabAbsente);
        QTRY_COMPARE(model->rowCount(), 4);
        // Reads a cell by row and column; the role defaults to the shown text and is given only
        // for colours.
        const auto celula = [model](int r, int c, int rol = Qt::DisplayRole) { return model->data(model->index(r, c), rol); };
        // The total "4.7" is cut to 4; rounding would have shown 5.
        QCOMPARE(celula(1, 5).toString(), u"4"_s);
        // The fourth row came without a name, so a dash stands in its place.
        QCOMPARE(celula(3, 1).toString(), u"—"_s);
        // Column 7 holds the unexcused absences, 0 in the first row and 1 in the last. Only the
        // stronger colour channel is compared, so the exact shades may change.
        const QColor zero = celula(0, 7, Qt::ForegroundRole).value<QColor>();
        const QColor unu = celula(3, 7, Qt::ForegroundRole).value<QColor>();
        QVERIFY(zero.green() > zero.red());
        QVERIFY(unu.red() > unu.green());
        // No date has been picked since the load, so the chosen interval equals the counted one
        // and can be used to build the expected text.
        const QString interval = u"   (interval "_s + burse::fmtRo(ecran->stare().absDe) + u" – "_s
            + burse::fmtRo(ecran->stare().absPana) + u")  •  dublu-clic = date personale"_s;
        // Finds the label again on each call, as the summary is rebuilt with the filters; the last
        // one is current.
        const auto rezumat = [&ecran] { return ecran->findChildren<QLabel *>(u"rezumatAbsente"_s).constLast()->text(); };
        QTRY_COMPARE(rezumat(), u"4 elevi  •  Total absențe: 100  •  motivate: 60  •  nemotivate: 40"_s + interval);
        saveScreenshot(ecran.get(), u"burse_absente"_s);
        QComboBox *clasa = test_fixture::listaAratata(ecran.get(), u"filtruClasaAbsente"_s, 2);
        QVERIFY(clasa);
        // The dash is no class and is not offered. The order is that of text, so "10 B" comes
        // before "5 A".
        QCOMPARE(alegeri(clasa), (QStringList{u"Toate clasele"_s, u"10 B"_s, u"5 A"_s}));

        QVERIFY(test_fixture::alegeInLista(test_fixture::listaAratata(ecran.get(), u"minimNemotivate"_s, 6), u"5"_s));
        // The unexcused counts are 0, 4, 5 and 1. A minimum of 5 leaves only the row with 5, so
        // the limit itself is included.
        QTRY_COMPARE(model->rowCount(), 1);
        QCOMPARE(celula(0, 1).toString(), u"Dinu Vlad"_s);
        // The count of pupils follows the filter, from 4 to 1, while the three totals stay as the
        // server sent them.
        QTRY_COMPARE(rezumat(), u"1 elevi  •  Total absențe: 100  •  motivate: 60  •  nemotivate: 40"_s + interval);
        QVERIFY(test_fixture::alegeInLista(test_fixture::listaAratata(ecran.get(), u"minimNemotivate"_s, 6), u"orice"_s));
        QTRY_COMPARE(model->rowCount(), 4);
        auto *doar = ecran->findChildren<QCheckBox *>(u"doarNemotivate"_s).constLast();
        // A checkbox answers only over its box and label, so the click lands near the left edge;
        // the centre of a wide one may be empty.
        QTest::mouseClick(doar, Qt::LeftButton, {}, QPoint(8, doar->height() / 2));
        // The row with 0 unexcused absences drops out and those with 4, 5 and 1 stay.
        QTRY_COMPARE(model->rowCount(), 3);
        auto *cautare = ecran->findChildren<QLineEdit *>(u"cautaAbsente"_s).constLast();
        test_fixture::tasteaza(cautare, u"DINU"_s);
        QTRY_COMPARE(model->rowCount(), 1);
        test_fixture::tasteaza(cautare, u"0404"_s);
        // Digits are looked for in the CNP. Of the rows left by the checkbox only 6040404400055
        // contains 0404.
        QTRY_COMPARE(model->rowCount(), 1);
        QCOMPARE(celula(0, 2).toString(), u"6040404400055"_s);

        // The document: empty, then refused, then saved with the one row shown.
        const QString nume = fisierDescarcat(u"Burse_absente_"_s + QString::number(*ecran->stare().anSelectat) + u'_'
                                             + burse::fmtApi(ecran->stare().absDe) + u'_'
                                             + burse::fmtApi(ecran->stare().absPana) + u".pdf"_s);
        // The name is put together from the selected year and the interval, so it follows the
        // dates on screen. A copy from an earlier run would make the exists checks pass too soon.
        QFile::remove(nume);
        // The bar is drawn again after each export: the enabled button on show.
        const auto exporta = [&ecran](const QString &format) {
            // Takes the format, waits for the matching button of the current bar and clicks it.
            QAbstractButton *b = nullptr;
            QTRY_VERIFY([&] {
                // Deletes the replaced bars now. Otherwise an old button of the same name could be
                // found and clicked instead of the new one.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                b = butonBurse(ecran.get(), u"export_absente_"_s + format);
                return b && b->isEnabled();
            }());
            QTest::mouseClick(b, Qt::LeftButton);
        };
        // An empty document under status 200 must be reported and not saved.
        m_demo.server.injectFault(QString(), fault(200, QByteArray(), 0));
        exporta(u"xlsx"_s);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Fișierul a venit gol."_s));
        // The screen does one job at a time, so each export waits until the one before it has
        // ended.
        QTRY_VERIFY(!ecran->stare().ocupat);
        m_demo.server.injectFault(QString(), fault(500, R"({"success":false,"message":"Generatorul e oprit."})"));
        exporta(u"xlsx"_s);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Eroare export: Generatorul e oprit."_s));
        QTRY_VERIFY(!ecran->stare().ocupat);
        QVERIFY(!QFile::exists(nume));
        // The rows are the fixture's, not the stand-in's: the document comes as the reply.
        m_demo.server.injectFault(QString(), fault(200, QByteArray("%PDF-1.4\n%%EOF\n"), QByteArray("application/pdf")));
        exporta(u"pdf"_s);
        QTRY_VERIFY(QFile::exists(nume));
        QTRY_VERIFY(!ecran->stare().ocupat);
        const QJsonObject corp = m_demo.server.requests().constLast().json.toObject();
        QCOMPARE(corp.value(u"raport"_s).toString(), u"absente"_s);
        // The checkbox and the search are still active, so of the four rows loaded only the one
        // shown is sent.
        const QJsonArray trimise = corp.value(u"elevi"_s).toArray();
        QCOMPARE(trimise.size(), 1);
        // The missing name goes out as an explicit null: a left-out key would read as Undefined,
        // and the dash on screen is display text only.
        QCOMPARE(trimise.at(0).toObject().value(u"nume"_s), QJsonValue(QJsonValue::Null));
        QFile::remove(nume);

        // A failed reload keeps the report on screen.
        m_demo.server.injectFault(u"absente_catalog"_s,
                                  fault(500, R"({"success":false,"message":"Catalogul e ocupat."})"));
        apasaBurse(ecran.get(), u"incarcaAbsente"_s);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Eroare absențe: Catalogul e ocupat."_s));
        QTRY_VERIFY(!ecran->stare().incarcaAbsente);
        // The loaded flag survives the failed reload, unlike after the failed first load above.
        QVERIFY(ecran->stare().incarcate.absente);
        QCOMPARE(ecran->stare().absente.size(), 4);
        // Four rows stay in the state and one on show, as the filters were kept as well.
        QTRY_COMPARE(ecran->modelTab(BurseScreen::TabAbsente)->rowCount(), 1);

        // Taken just before the double click, so that exactly one further read can be asserted.
        const int detalii = cereri(u"elev_detalii"_s);
        dubluClic(ecran.get(), u"tabelAbsente"_s, 0);
        QTRY_COMPARE(cereri(u"elev_detalii"_s), detalii + 1);
        const demo::RecordedRequest cerere = m_demo.server.last(u"elev_detalii"_s);
        QCOMPARE(cerere.query.queryItemValue(u"cnp"_s), u"6040404400055"_s);
        // The report's rows have no scholar id. The key is left out of the query and not sent
        // empty.
        QVERIFY(!cerere.query.hasQueryItem(u"id_elev_bursier"_s));
        QTRY_VERIFY(!ecran->stare().ocupat);
        // Closes any record that has opened, so that the screen is not destroyed under an open
        // dialog.
        for (QDialog *d : ecran->findChildren<QDialog *>(u"fisaElev"_s))
            d->reject();
    }

    // A refusal that came with status 200 is shown and never saved as the document.
    void refusedDocumentIsNotSaved()
    {
        auto ecran = deschideTab(BurseScreen::TabStat);
        // The tab opens on month 12. Choosing January below is therefore a real change and starts
        // a read.
        QCOMPARE(ecran->stare().lunaStat, 12);
        alegeBurse(ecran.get(), u"lunaStat"_s, 0);
        QTRY_VERIFY(!ecran->stare().incarcaStat);
        QTRY_COMPARE(ecran->modelTab(BurseScreen::TabStat)->rowCount(), 4);
        // The name ends in the chosen month, luna1, so the file also shows which month was
        // exported.
        const QString nume = fisierDescarcat(u"Stat_plata_2025_luna1.xlsx"_s);
        QFile::remove(nume);
        // With status 200 the failure is visible only in the body, so the body has to be looked at
        // before it is written to disk.
        m_demo.server.injectFault(QString(), fault(200, R"({"success":false,"message":"Statul nu poate fi emis."})"));
        apasaBurse(ecran.get(), u"exportStat_xlsx"_s);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Eroare export: Statul nu poate fi emis."_s));
        // The message is already on screen, so a file written along with it would be found here.
        QVERIFY(!QFile::exists(nume));
        QTRY_VERIFY(!ecran->stare().ocupat);
        // The queued refusal served one request. The same click now gets the real document, which
        // also shows that the button works again after a failure.
        apasaBurse(ecran.get(), u"exportStat_xlsx"_s);
        QTRY_VERIFY(QFile::exists(nume));
        // The rows travel in the body under "stat", one entry for each of the four pupils of the
        // month.
        QCOMPARE(m_demo.server.requests().constLast().json.toObject().value(u"stat"_s).toArray().size(), 4);
    }

    // Generate under a number, download to a chosen path (".xml" added), delete, generate again.
    void treasuryFile()
    {
        platform::FakeFileDialogs dialoguri;
        auto ecran = deschide();
        // Set before the first download, as the path is asked for through this object.
        ecran->setFileDialogs(&dialoguri);
        // The opening tab's load has to end before the switch, so that it does not run into the
        // reads of the order tab.
        QTRY_VERIFY(!ecran->stare().incarcaAcordate);
        ecran->findChild<QTabBar *>(u"burseTaburi"_s)->setCurrentIndex(BurseScreen::TabXml);
        QTRY_VERIFY(ecran->stare().incarcate.xml);
        alegeBurse(ecran.get(), u"lunaXml"_s, 1);
        // Entry 1 of lunaXml is February. Waiting for its four payment orders makes sure that the
        // button pressed next belongs to that month.
        QTRY_VERIFY(!ecran->stare().incarcaXml && ecran->stare().ordine.size() == 4);
        apasaBurse(ecran.get(), u"genereazaXml"_s);
        auto *dialog = dialogDeschis(ecran.get(), u"dialogGenereazaXml"_s);
        QVERIFY(dialog);
        // With nothing generated yet the dialog proposes number 1.
        QCOMPARE(dialog->findChild<QLineEdit *>(u"nrDocument"_s)->text(), u"1"_s);
        dialog->findChild<QLineEdit *>(u"nrDocument"_s)->setText(u"12"_s);
        dialog->findChild<QPushButton *>(u"confirmaGenereaza"_s)->click();
        QTRY_VERIFY(ecran->stare().xmlExista && !ecran->stare().ocupat);
        // The typed text "12" is sent as a number; a string would not compare equal.
        QCOMPARE(m_demo.server.last(u"xml_genereaza"_s).json.toObject().value(u"nr_document"_s), QJsonValue(12));
        // The next proposal is one above the number just used: 12 gives 13.
        QCOMPARE(ecran->stare().urmatorNr, 13);

        const QString cale = QDir::temp().filePath(u"burse_test_plata.txt"_s);
        // The chosen name already ends in .txt, and the extension is added after it, giving
        // burse_test_plata.txt.xml, not put in its place.
        QFile::remove(cale + u".xml"_s);
        dialoguri.pathAnswers = {cale};
        apasaBurse(ecran.get(), u"descarcaXml"_s);
        QTRY_VERIFY(QFile::exists(cale + u".xml"_s));
        // The suggested name is made of the unit id 101, the year and the month with two digits,
        // so February reads 02.
        QCOMPARE(dialoguri.requests.constLast().suggestedName, u"OPME_101_2025_02.xml"_s);
        QFile fisier(cale + u".xml"_s);
        QVERIFY(fisier.open(QIODevice::ReadOnly));
        // Looks into the file, since a saved error text would also exist on disk.
        QVERIFY(fisier.readAll().startsWith("<?xml"));
        QFile::remove(cale + u".xml"_s);

        apasaBurse(ecran.get(), u"stergeXml"_s);
        // confirmaBurse accepts the question and returns its text, so this line both checks the
        // wording and lets the delete go on.
        QCOMPARE(confirmaBurse(ecran.get()), u"Ștergi fișierul XML pentru Februarie 2025? Vei putea genera din nou."_s);
        QTRY_VERIFY(!ecran->stare().xmlExista && !ecran->stare().ocupat);
        // The button to generate is offered again once the file is gone.
        QTRY_VERIFY(butonBurse(ecran.get(), u"genereazaXml"_s));
    }

    // The screen's dialogs opened through their buttons: Enter presses the proceeding button
    // and nothing else of theirs is default or auto-default.
    void enterProceedsInEveryDialog_data()
    {
        // The last column holds the object name of the button that Enter is meant to press.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("enter");
        QTest::newRow("value") << int(BurseScreen::TabValori) << u"adaugaValoare"_s << u"dialogValoare"_s
                               << u"salveazaValoare"_s;
        QTest::newRow("treasury header") << int(BurseScreen::TabXml) << u"configTrezorerie"_s << u"dialogTrezorerie"_s
                                         << u"salveazaTrezorerie"_s;
        QTest::newRow("at-risk report") << int(BurseScreen::TabAbsente) << u"raportRisc"_s << u"dialogRisc"_s
                                        << u"genereazaRisc"_s;
    }
    // Runs the same steps for each row: open the tab, press its button, inspect the dialog's
    // buttons, then leave with Esc, so no dialog is saved here.
    void enterProceedsInEveryDialog()
    {
        QFETCH(int, tab);
        QFETCH(QString, buton);
        QFETCH(QString, dialog);
        QFETCH(QString, enter);
        auto ecran = deschideTab(tab);
        QTRY_VERIFY(!ecran->stare().ocupat);
        apasaBurse(ecran.get(), buton);
        QPointer<QDialog> d = dialogDeschis(ecran.get(), dialog);
        QVERIFY(d);
        QPushButton *implicit = test_fixture::butonEnter(d);
        QVERIFY(implicit);
        QCOMPARE(implicit->objectName(), enter);
        // Qt makes push buttons inside a dialog auto-default, so Enter would press whichever of
        // them has the focus. Each other button must have this turned off explicitly.
        for (const QPushButton *b : d->findChildren<QPushButton *>())
            if (b != implicit)
                QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->text()));
        // The key goes to the focused field when there is one, as a real key press would, and to
        // the dialog otherwise.
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d.data(), Qt::Key_Escape);
        QTRY_VERIFY(!d || !d->isVisible());
    }

    // The Treasury header: Esc sends nothing; Enter in a field saves what was typed; while the
    // save runs Esc and the close button are refused, and a refusal keeps the typed text.
    void treasuryConfigKeys()
    {
        auto ecran = deschide();
        QTRY_VERIFY(!ecran->stare().incarcaAcordate);
        ecran->findChild<QTabBar *>(u"burseTaburi"_s)->setCurrentIndex(BurseScreen::TabXml);
        QTRY_VERIFY(ecran->stare().incarcate.xml);
        // Waits until the screen is free, then opens the dialog. On a timeout it returns null,
        // which the QVERIFY after each call turns into a failure.
        const auto deschideConfig = [&]() -> QDialog * {
            if (!QTest::qWaitFor([&] { return !ecran->stare().ocupat; }))
                return nullptr;
            apasaBurse(ecran.get(), u"configTrezorerie"_s);
            return dialogDeschis(ecran.get(), u"dialogTrezorerie"_s);
        };
        QPointer<QDialog> dialog = deschideConfig();
        QVERIFY(dialog);
        auto *nume = dialog->findChild<QLineEdit *>(u"xml_nume_ip"_s);
        nume->setFocus();
        QTest::keyClick(nume, Qt::Key_Escape);
        // Nothing was typed, so Esc closes without a question; the null pointer shows that the
        // dialog was deleted and not just hidden.
        QTRY_VERIFY(!dialog);
        QCOMPARE(cereri(u"trez_config_save"_s), 0);

        dialog = deschideConfig();
        QVERIFY(dialog);
        nume = dialog->findChild<QLineEdit *>(u"xml_nume_ip"_s);
        nume->setFocus();
        // The field comes filled in, so its text is selected for the typing to replace it.
        nume->selectAll();
        QTest::keyClicks(nume, u" Liceul Nr. 1 "_s);
        QCOMPARE(test_fixture::butonEnter(dialog)->objectName(), u"salveazaTrezorerie"_s);
        // Enter in the field has to reach the default button checked just above.
        QTest::keyClick(nume, Qt::Key_Return);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Configurare salvată."_s));
        QVERIFY(!dialog);
        // The spaces typed around the name are trimmed before it is sent.
        QCOMPARE(m_demo.server.last(u"trez_config_save"_s).json.toObject().value(u"xml_nume_ip"_s),
                 QJsonValue(u"Liceul Nr. 1"_s));

        dialog = deschideConfig();
        QVERIFY(dialog);
        nume = dialog->findChild<QLineEdit *>(u"xml_nume_ip"_s);
        nume->setFocus();
        // No selection this time: the keys land after the saved name, which makes it "Liceul Nr. 1
        // B".
        QTest::keyClicks(nume, u" B"_s);
        m_demo.server.injectFault(u"trez_config_save"_s,
                                  fault(422, R"({"success":false,"message":"Cod fiscal invalid."})", 1500));
        QTest::keyClick(nume, Qt::Key_Return);
        // Two saves by now, the accepted one and this one. Waiting for it to arrive makes sure
        // that Esc and the close button below fall within the running save.
        QTRY_COMPARE(cereri(u"trez_config_save"_s), 2);
        QTest::keyClick(nume, Qt::Key_Escape);
        test_fixture::inchideFereastra(dialog);
        // The dialog must still exist and still be shown, so both are checked; a null pointer
        // alone would crash the second test.
        QVERIFY(dialog && dialog->isVisible());
        QTRY_COMPARE(dialog->findChild<QLabel *>(u"eroareTrezorerie"_s)->text(), u"Cod fiscal invalid."_s);
        // The typed text stays under the error, so the user can correct it and send again.
        QCOMPARE(nume->text(), u"Liceul Nr. 1 B"_s);
        QVERIFY(dialog->isVisible());
        // What the refusal left unsaved is asked about before Esc closes.
        QTest::keyClick(nume, Qt::Key_Escape);
        // Unlike the first Esc of this case, this one finds a changed field; the answer given here
        // is to leave without saving.
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!dialog);
        // Leaving sent nothing, so the count stays at two.
        QCOMPARE(cereri(u"trez_config_save"_s), 2);
    }

    // The document number: Enter generates under the typed number, Esc generates nothing.
    void documentNumberKeys()
    {
        auto ecran = deschide();
        QTRY_VERIFY(!ecran->stare().incarcaAcordate);
        ecran->findChild<QTabBar *>(u"burseTaburi"_s)->setCurrentIndex(BurseScreen::TabXml);
        QTRY_VERIFY(ecran->stare().incarcate.xml);
        alegeBurse(ecran.get(), u"lunaXml"_s, 1);
        QTRY_VERIFY(!ecran->stare().incarcaXml && ecran->stare().ordine.size() == 4);
        // Esc goes first because it leaves no file behind. Return creates one, which is deleted at
        // the end of the case.
        for (const Qt::Key tasta : {Qt::Key_Escape, Qt::Key_Return}) {
            apasaBurse(ecran.get(), u"genereazaXml"_s);
            QPointer<QDialog> dialog = dialogDeschis(ecran.get(), u"dialogGenereazaXml"_s);
            QVERIFY(dialog);
            auto *nr = dialog->findChild<QLineEdit *>(u"nrDocument"_s);
            // Replaces the proposed number; without the selection the digits would be added to it.
            nr->selectAll();
            QTest::keyClicks(nr, u"27"_s);
            QTest::keyClick(nr, tasta);
            QTRY_VERIFY(!dialog);
        }
        QTRY_VERIFY(ecran->stare().xmlExista && !ecran->stare().ocupat);
        // Two dialogs were filled in but only one request went out, the one from Return.
        QCOMPARE(cereri(u"xml_genereaza"_s), 1);
        QCOMPARE(m_demo.server.last(u"xml_genereaza"_s).json.toObject().value(u"nr_document"_s), QJsonValue(27));
        // Removes the generated file again, so the month ends as it began.
        apasaBurse(ecran.get(), u"stergeXml"_s);
        confirmaBurse(ecran.get());
        QTRY_VERIFY(!ecran->stare().xmlExista && !ecran->stare().ocupat);
    }

    // The treasury file is generated with the number's dialog open: held while the stand-in
    // holds the reply, the typed number kept under a refusal or an HTTP error, the file shown
    // once accepted.
    void xmlGenerationWaitsForItsAnswer_data()
    {
        // Both columns have to exist before randuriSalvare adds its rows. The test itself fetches
        // only raspuns, the kind of answer.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        test_fixture::randuriSalvare(u"XML"_s);
    }
    // For each kind of answer the dialog is opened, a number is typed and the helper drives the
    // save up to its end; what follows holds for all the rows.
    void xmlGenerationWaitsForItsAnswer()
    {
        QFETCH(int, raspuns);
        auto ecran = deschide();
        QTRY_VERIFY(!ecran->stare().incarcaAcordate);
        ecran->findChild<QTabBar *>(u"burseTaburi"_s)->setCurrentIndex(BurseScreen::TabXml);
        QTRY_VERIFY(ecran->stare().incarcate.xml);
        alegeBurse(ecran.get(), u"lunaXml"_s, 1);
        QTRY_VERIFY(!ecran->stare().incarcaXml && ecran->stare().ordine.size() == 4);
        apasaBurse(ecran.get(), u"genereazaXml"_s);
        QPointer<QDialog> dialog = dialogDeschis(ecran.get(), u"dialogGenereazaXml"_s);
        QVERIFY(dialog);
        auto *nr = dialog->findChild<QLineEdit *>(u"nrDocument"_s);
        test_fixture::tasteaza(nr, u"31"_s);
        // The helper gets the save as a callback, because each form starts it in its own way; here
        // it is Return in the number's field.
        test_fixture::salveazaTinut(m_demo.server, dialog, nr, u"xml_genereaza"_s, test_fixture::Raspuns(raspuns),
                                    [&] { QTest::keyClick(nr, Qt::Key_Return); });
        if (QTest::currentTestFailed())
            return;
        // Whatever answer came first, the last request must carry the number as typed, 31.
        QCOMPARE(m_demo.server.last(u"xml_genereaza"_s).json.toObject().value(u"nr_document"_s), QJsonValue(31));
        QTRY_VERIFY(ecran->stare().xmlExista && !ecran->stare().ocupat);
        apasaBurse(ecran.get(), u"stergeXml"_s);
        confirmaBurse(ecran.get());
        QTRY_VERIFY(!ecran->stare().xmlExista && !ecran->stare().ocupat);
    }

    // A value saved while Esc and the close button are pressed: the dialog waits for the
    // answer, then the screen says so and reads the values again.
    void valueSaveOutlivesEscAndClose()
    {
        auto ecran = deschideTab(BurseScreen::TabValori);
        QTRY_VERIFY(ecran->stare().incarcate.valori);
        apasaBurse(ecran.get(), u"adaugaValoare"_s);
        QPointer<QDialog> dialog = dialogDeschis(ecran.get(), u"dialogValoare"_s);
        QVERIFY(dialog);
        // Entry 0 is not a scholarship type: saving with it is refused in valuesAndCheck. Entry 1
        // is the first real one.
        dialog->findChild<QComboBox *>(u"tipValoare"_s)->setCurrentIndex(1);
        auto *valoare = dialog->findChild<QLineEdit *>(u"valoareLunara"_s);
        valoare->setFocus();
        QTest::keyClicks(valoare, u"120"_s);
        const int liste = cereri(u"valori_lista"_s);
        // The long delay keeps the save open while the two ways of closing are tried.
        m_demo.server.injectFault(u"valoare_cl_save"_s, fault(200, R"({"success":true,"data":{}})", 1500));
        QTest::keyClick(valoare, Qt::Key_Return);
        // Once the request has arrived the dialog is certainly waiting, so the attempts below test
        // the waiting state.
        QTRY_COMPARE(cereri(u"valoare_cl_save"_s), 1);
        test_fixture::inchideFereastra(dialog);
        QTest::keyClick(valoare, Qt::Key_Escape);
        QVERIFY(dialog && dialog->isVisible());
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Salvat."_s));
        // By the time the message is shown the dialog has been closed and deleted.
        QVERIFY(!dialog);
        QTRY_COMPARE(cereri(u"valori_lista"_s), liste + 1);
        // The granted list is waited for as well, so the case does not end in the middle of a
        // load.
        QTRY_VERIFY(!ecran->stare().incarcaValori && !ecran->stare().incarcaAcordate);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    // Thresholds typed as text keep the stored ones; the chosen path gets its extension.
    void atRiskReport()
    {
        // Sets both stored thresholds to known values, so the prefilled fields and the kept value
        // can be compared exactly.
        BursaPrefs::setPragCorig(2);
        BursaPrefs::setPragAbs(20);
        // The main menu's school year goes with the report, not the scholarship year.
        anScolarProvider().selectAn({{u"id_an_scolar"_s, 5}, {u"an_scolar"_s, u"2025-2026"_s}});
        platform::FakeFileDialogs dialoguri;
        auto ecran = deschideTab(BurseScreen::TabAbsente);
        ecran->setFileDialogs(&dialoguri);
        // Given without an extension, so the file is expected, and cleaned up, under the name with
        // .xlsx added.
        const QString cale = QDir::temp().filePath(u"burse_test_risc"_s);
        QFile::remove(cale + u".xlsx"_s);
        dialoguri.pathAnswers = {cale};
        apasaBurse(ecran.get(), u"raportRisc"_s);
        auto *dialog = dialogDeschis(ecran.get(), u"dialogRisc"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit *>(u"pragCorig"_s)->text(), u"2"_s);
        // A figure mistyped is marked as typed and makes no report.
        auto *corig = dialog->findChild<QLineEdit *>(u"pragCorig"_s);
        auto *abs = dialog->findChild<QLineEdit *>(u"pragAbs"_s);
        // The digit 1 followed by the letter O. It begins like a number, so it is taken for a slip
        // of the finger and not for a word.
        test_fixture::tasteaza(corig, u"1O"_s);
        test_fixture::tasteaza(abs, u" -7 "_s);
        // The mark appears on typing, before the button is pressed.
        QVERIFY(dialog->findChild<QLabel *>(u"pragCorig_eroare"_s)->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"genereazaRisc"_s), Qt::LeftButton);
        // The message is looked for in the dialog and not on the screen behind it.
        QCOMPARE(test_fixture::ultimulSnack(dialog), u"Corigențe: „1O” pare un număr tastat greșit."_s);
        QVERIFY(dialog->isVisible());
        // Nothing may be sent while one of the two fields is marked, even though the other holds a
        // usable number.
        QCOMPARE(cereri(u"bursa_risc"_s), 0);
        // A word keeps the stored threshold; a negative number is taken.
        test_fixture::tasteaza(corig, u"abc"_s);
        // A word without digits is no mistyped number, so the mark goes away.
        QVERIFY(!dialog->findChild<QLabel *>(u"pragCorig_eroare"_s)->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"genereazaRisc"_s), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(cale + u".xlsx"_s));
        // The word left the stored 2 in place, while " -7 " was trimmed, read and stored.
        QCOMPARE(BursaPrefs::getPragCorig(), 2);
        QCOMPARE(BursaPrefs::getPragAbs(), -7);
        const demo::RecordedRequest cerere = m_demo.server.last(u"bursa_risc"_s);
        // The request uses the thresholds as stored after the press, -7 and 2, not the raw text of
        // the fields.
        QCOMPARE(cerere.query.queryItemValue(u"prag_abs"_s), u"-7"_s);
        QCOMPARE(cerere.query.queryItemValue(u"prag_corig"_s), u"2"_s);
        // Nobody touched this choice in the dialog, so 1 is its setting on opening.
        QCOMPARE(cerere.query.queryItemValue(u"doar_bursieri"_s), u"1"_s);
        // The id 5 comes from the school year selected above; the scholarship year of the screen
        // is not sent in this field.
        QCOMPARE(cerere.query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        QCOMPARE(dialoguri.requests.constLast().suggestedName, u"elevi_pierdere_bursa.xlsx"_s);
        QFile::remove(cale + u".xlsx"_s);
        // The provider is shared beyond this screen, so the selection is taken back for the cases
        // that follow.
        anScolarProvider().selectAn({});
    }

    // The texts of the values tab on show, in creation order.
    static QStringList texteValori(BurseScreen *ecran)
    {
        // Areas that are not visible are skipped, as a rebuilt tab can leave its old copy behind
        // for a while and its texts would be mixed in.
        QStringList out;
        for (QScrollArea *tab : ecran->findChildren<QScrollArea *>(u"tabValori"_s))
            if (tab->isVisible())
                for (QLabel *l : tab->findChildren<QLabel *>())
                    out << l->text();
        return out;
    }

    static void clicTab(BurseScreen *ecran, int tab)
    {
        // A real click at the centre of the tab takes the same way as the user's, unlike setting
        // the index in code.
        auto *bara = ecran->findChild<QTabBar *>(u"burseTaburi"_s);
        QTest::mouseClick(bara, Qt::LeftButton, {}, bara->tabRect(tab).center());
    }

    // A failed load shows both hints and is retried when the tab is chosen again; a local row
    // without months reads and edits as the whole year and keeps its id; national rows offer
    // no edit or delete; a refused delete keeps the row.
    void localValueLoadEditDelete()
    {
        auto ecran = deschideTabRefuzat(BurseScreen::TabValori, u"valori_lista"_s, u"Serviciul de valori nu răspunde."_s,
                                        u"Eroare valori: "_s);
        QVERIFY(!ecran->stare().incarcate.valori);
        const QString an = QString::number(*ecran->stare().anSelectat);
        // Both lists are empty after the failure, so each shows its own hint with the selected
        // year.
        QTRY_VERIFY(texteValori(ecran.get()).contains(u"Nicio valoare națională pentru "_s + an + u'.'));
        QVERIFY(texteValori(ecran.get()).contains(u"Nicio contribuție locală pentru "_s + an + u'.'));

        // Ids, months and amounts come as strings, and the local row has no months at all. The
        // screen has to cope with both.
        m_demo.server.injectFault(
            u"valori_lista"_s,
            fault(200, R"({"success":true,"data":{
                "nationale":[{"id_tip_bursa":"1","tip_bursa":"Bursă de merit","luna_start":"9","luna_stop":"12","valoare":"450"}],
                "locale":[{"id_burse_valori_cl":"7","id_tip_bursa":"2","tip_bursa":"Bursă de studiu","valoare":"35.5"}]}})"));
        // Taken after the refused read, so the retry alone makes the difference of one below.
        const int liste = cereri(u"valori_lista"_s);
        // Leaving and coming back is what starts the retry, since the tab was left unloaded.
        clicTab(ecran.get(), BurseScreen::TabAcordate);
        clicTab(ecran.get(), BurseScreen::TabValori);
        QTRY_VERIFY(ecran->stare().incarcate.valori);
        QCOMPARE(cereri(u"valori_lista"_s), liste + 1);
        // Months 9 and 12 are shown by name, as a span within the year.
        QTRY_VERIFY(texteValori(ecran.get()).contains(u"Septembrie – Decembrie "_s + an));
        // The missing months are read as 1 and 12, so the row covers the whole year.
        QVERIFY(texteValori(ecran.get()).contains(u"Ianuarie – Decembrie "_s + an));
        // The amount "35.5" is shown with two decimals.
        QVERIFY(texteValori(ecran.get()).contains(u"35.50 lei"_s));
        saveScreenshot(ecran.get(), u"burse_valori"_s);
        // A national row must hold no push button at all, which rules out both edit and delete.
        for (QWidget *r : ecran->findChildren<QWidget *>(u"valoareNationala"_s))
            QVERIFY(r->findChildren<QPushButton *>().isEmpty());

        // A refused delete keeps the row and reads nothing again.
        m_demo.server.injectFault(u"valoare_cl_delete"_s,
                                  fault(409, R"({"success":false,"message":"Valoarea e folosită în burse calculate."})"));
        apasaBurse(ecran.get(), u"stergeValoare"_s);
        QCOMPARE(confirmaBurse(ecran.get()), u"Ștergi valoarea pentru „Bursă de studiu\"?"_s);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Eroare: Valoarea e folosită în burse calculate."_s));
        QTRY_VERIFY(!ecran->stare().ocupat);
        // One delete was tried and refused, the list was not read again and the local row is still
        // in the state.
        QCOMPARE(cereri(u"valoare_cl_delete"_s), 1);
        QCOMPARE(cereri(u"valori_lista"_s), liste + 1);
        QCOMPARE(ecran->stare().valoriLocale.size(), 1);
        const QJsonObject sters = m_demo.server.last(u"valoare_cl_delete"_s).json.toObject();
        // The id that came as the string "7" goes out as the number 7.
        QCOMPARE(sters.value(u"id_valoare"_s), QJsonValue(7));
        // The value's id is enough for a delete, so the year is not sent.
        QVERIFY(!sters.contains(u"id_anul"_s));

        apasaBurse(ecran.get(), u"editeazaValoare"_s);
        QPointer<QDialog> dialog = dialogDeschis(ecran.get(), u"dialogValoare"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Editează valoare Consiliu Local"_s);
        QCOMPARE(dialog->findChild<QComboBox *>(u"tipValoare"_s)->currentText(), u"Bursă de studiu"_s);
        // The whole-year reading reaches the dialog too: the absent months are selected as January
        // and December.
        QCOMPARE(dialog->findChild<QComboBox *>(u"dinLuna"_s)->currentText(), u"Ianuarie"_s);
        QCOMPARE(dialog->findChild<QComboBox *>(u"panaLuna"_s)->currentText(), u"Decembrie"_s);
        auto *valoare = dialog->findChild<QLineEdit *>(u"valoareLunara"_s);
        QCOMPARE(valoare->text(), u"35.50"_s);
        // Changes one end of the span only, so the request must carry months 1 and 6.
        QVERIFY(test_fixture::alegeInLista(dialog->findChild<QComboBox *>(u"panaLuna"_s), u"Iunie"_s));
        // Spaces around the amount and a decimal comma are both accepted and arrive as 40.25.
        test_fixture::tasteaza(valoare, u" 40,25 "_s);
        m_demo.server.injectFault(u"valoare_cl_save"_s, fault(200, R"({"success":true,"data":{}})"));
        QTest::keyClick(valoare, Qt::Key_Return);
        QTRY_VERIFY(!dialog);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Salvat."_s));
        const QJsonObject trimis = m_demo.server.last(u"valoare_cl_save"_s).json.toObject();
        // Keeping id 7 is what makes this an edit; a new value is sent with id 0, as
        // valuesAndCheck shows.
        QCOMPARE(trimis.value(u"id_valoare"_s), QJsonValue(7));
        QCOMPARE(trimis.value(u"id_tip_bursa"_s), QJsonValue(2));
        QCOMPARE(trimis.value(u"valoare"_s), QJsonValue(40.25));
        QCOMPARE(trimis.value(u"luna_start"_s), QJsonValue(1));
        QCOMPARE(trimis.value(u"luna_stop"_s), QJsonValue(6));
        // The year's id is the year itself, sent as a number.
        QCOMPARE(trimis.value(u"id_anul"_s), QJsonValue(an.toInt()));
        // Two reads since the count was taken: the retry, and the one after the accepted save.
        QTRY_COMPARE(cereri(u"valori_lista"_s), liste + 2);
        QTRY_VERIFY(ecran->stare().incarcate.valori && !ecran->stare().incarcaValori);
    }

    // The personal data tab: a failed first load keeps the load button, the list then filters
    // as typed and chosen, a refused record shows no dialog, and a record without a scholar id
    // cannot be edited.
    void personalDataListAndRecord()
    {
        auto ecran = deschideTabRefuzat(BurseScreen::TabElevi, u"elevi_bursieri"_s, u"Lista nu e disponibilă."_s,
                                        u"Eroare elevi: "_s);
        QVERIFY(!ecran->stare().incarcate.elevi);
        // The button stays because the list is read on request, and a failed read must leave a way
        // to ask again.
        QTRY_VERIFY(butonBurse(ecran.get(), u"incarcaElevi"_s));

        // Three kinds of id: a numeric string, a word and a number. Some names are only spaces and
        // some fields are missing, to show how each is displayed.
        m_demo.server.injectFault(u"elevi_bursieri"_s, fault(200, R"({"success":true,"data":{"elevi":[
            {"id_elevi_bursieri":"41","numele":"Ionescu","prenumele1":"Ana","prenumele2":" ","cnp":"5010101400011",
             "clasa_eticheta":"5 A","cont_bancar":"RO49AAAA1B31007593840000","banca_nume":"BCR","nume_prenume_titular":"  "},
            {"id_elevi_bursieri":"x","numele":"Pop","prenumele1":" ","cnp":"6020202400022","clasa_eticheta":"—"},
            {"id_elevi_bursieri":43,"numele":"Dinu","prenumele1":"Ion","cnp":"5030303400033","clasa_eticheta":"10 B",
             "nume_prenume_titular":"Dinu Maria"}]}})"));
        QTest::mouseClick(butonBurse(ecran.get(), u"incarcaElevi"_s), Qt::LeftButton);
        QTRY_VERIFY(ecran->stare().incarcate.elevi);
        const BurseTabelModel *model = ecran->modelTab(BurseScreen::TabElevi);
        QTRY_COMPARE(model->rowCount(), 3);
        QStringList antet;
        // The cells below are addressed by column number, so the order of the headers is pinned
        // first.
        for (int c = 0; c < model->columnCount(); ++c)
            antet << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(antet, (QStringList{u"Nr."_s, u"Nume"_s, u"Prenume"_s, u"CNP"_s, u"Clasă"_s, u"Cont bancar (IBAN)"_s,
                                     u"Banca"_s, u"Titular cont"_s}));
        const auto celula = [model](int r, int c) { return model->data(model->index(r, c), Qt::DisplayRole).toString(); };
        QCOMPARE(model->index(0, 1).data(Qt::FontRole).value<QFont>().weight(), QFont::DemiBold);
        // Blank or missing values differ by column: an account holder of spaces and a missing IBAN
        // show a dash, while a given name of spaces shows nothing.
        QCOMPARE(celula(0, 7), u"—"_s);
        QCOMPARE(celula(1, 2), QString());
        QCOMPARE(celula(1, 5), u"—"_s);
        QCOMPARE(celula(2, 7), u"Dinu Maria"_s);
        QTRY_COMPARE(ecran->findChild<QLabel *>(u"rezumatElevi"_s)->text(),
                     u"3 din 3 bursieri  •  dublu-clic pe un elev = fișă completă"_s);
        saveScreenshot(ecran.get(), u"burse_date_personale"_s);
        QComboBox *clasa = test_fixture::listaAratata(ecran.get(), u"filtruClasaElevi"_s, 2);
        QVERIFY(clasa);
        // The row whose class is a dash adds no entry, and "10 B" sorts before "5 A" as text.
        QCOMPARE(alegeri(clasa), (QStringList{u"Toate clasele"_s, u"10 B"_s, u"5 A"_s}));

        test_fixture::tasteaza(ecran->findChildren<QLineEdit *>(u"filtruPrenume"_s).constLast(), u"ION"_s);
        // Only the given name is searched: Ion Dinu matches, while Ana Ionescu does not, although
        // her surname contains the same letters.
        QTRY_COMPARE(model->rowCount(), 1);
        // The number in the first column counts the rows shown, so the third pupil becomes number
        // 1.
        QCOMPARE(celula(0, 0), u"1"_s);
        QCOMPARE(celula(0, 1), u"Dinu"_s);
        // Emptied again, so that the next count depends on the class alone.
        test_fixture::tasteaza(ecran->findChildren<QLineEdit *>(u"filtruPrenume"_s).constLast(), QString());
        QVERIFY(test_fixture::alegeInLista(test_fixture::listaAratata(ecran.get(), u"filtruClasaElevi"_s, 2), u"5 A"_s));
        QTRY_COMPARE(model->rowCount(), 1);
        test_fixture::tasteaza(ecran->findChildren<QLineEdit *>(u"filtruNume"_s).constLast(), u"dinu"_s);
        // Dinu is in 10 B, so with 5 A still chosen no row passes both filters.
        QTRY_COMPARE(model->rowCount(), 0);
        QTRY_VERIFY(ecran->findChild<QLabel *>(u"rezumatElevi"_s)->text().startsWith(u"0 din 3 bursieri"_s));
        test_fixture::tasteaza(ecran->findChildren<QLineEdit *>(u"filtruNume"_s).constLast(), QString());
        QVERIFY(test_fixture::alegeInLista(test_fixture::listaAratata(ecran.get(), u"filtruClasaElevi"_s, 2),
                                           u"Toate clasele"_s));
        // With all filters taken off, the row numbers used below are those of the reply again.
        QTRY_COMPARE(model->rowCount(), 3);

        // A refused record: the server's text, no dialog.
        m_demo.server.injectFault(u"elev_detalii"_s, fault(404, R"({"success":false,"message":"Elevul nu există."})"));
        // Row 0 is the pupil with id 41, who can be asked for by both CNP and id.
        dubluClic(ecran.get(), u"tabelElevi"_s, 0);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Eroare: Elevul nu există."_s));
        // The next double click needs a free screen, so the refused request has to end first.
        QTRY_VERIFY(!ecran->stare().ocupat);
        QVERIFY(!dialogDeschis(ecran.get(), u"fisaElev"_s));
        const demo::RecordedRequest refuzat = m_demo.server.last(u"elev_detalii"_s);
        QCOMPARE(refuzat.query.queryItemValue(u"cnp"_s), u"5010101400011"_s);
        QCOMPARE(refuzat.query.queryItemValue(u"id_elev_bursier"_s), u"41"_s);

        // The row without a whole-number id sends only its CNP; its record has odd months.
        m_demo.server.injectFault(u"elev_detalii"_s, fault(200, R"({"success":true,"data":{
            "elev":{"numele":"Pop","prenumele1":" ","cnp":"6020202400022","fara_cnp":"1"},
            "burse":[{"clasa":"7","litera":"B","id_luna_anul":0,"tip_bursa":"Bursă de studiu","valoare":"abc"},
                     {"clasa":"7","litera":"B","id_luna_anul":"13","numar_zile":"20","valoare":"12.5",
                      "valid_corectie_manuala":"1"}],
            "total":"12.5"}})"));
        // The refused read above counts too, so only the difference tells about this one.
        const int detalii = cereri(u"elev_detalii"_s);
        // Row 1 has the id "x".
        dubluClic(ecran.get(), u"tabelElevi"_s, 1);
        QPointer<QDialog> fisa = dialogDeschis(ecran.get(), u"fisaElev"_s);
        QVERIFY(fisa);
        QCOMPARE(cereri(u"elev_detalii"_s), detalii + 1);
        // An id that is not a whole number is left out, in place of sending a wrong one or 0.
        QVERIFY(!m_demo.server.last(u"elev_detalii"_s).query.hasQueryItem(u"id_elev_bursier"_s));
        // The given name is a single space, and the title must not end in one.
        QCOMPARE(fisa->findChild<QLabel *>(u"titluFisa"_s)->text(), u"Pop"_s);
        // Gathers all the texts of the record, as its lines are plain labels without a position
        // the test could rely on.
        QStringList linii;
        for (QLabel *l : fisa->findChildren<QLabel *>())
            linii << l->text();
        const QString an = QString::number(*ecran->stare().anSelectat);
        // Class and letter are joined to "7 B". Months 0 and 13 have no name and show as numbers,
        // missing days show "-", a missing type shows a dash, and the amount "abc" counts as 0.00.
        for (const QString &text : {u"7 B"_s, u"Fără CNP"_s, u"DA"_s, QString(u"Burse în anul "_s + an),
                                    u"0  •  Bursă de studiu  •  - zile"_s, u"0.00 lei"_s,
                                    u"13  •  —  •  20 zile  (manual)"_s, u"TOTAL an"_s})
            QVERIFY2(linii.contains(text), qPrintable(text));
        QCOMPARE(fisa->findChild<QLabel *>(u"totalFisa"_s)->text(), u"12.50 lei"_s);
        QTest::mouseClick(fisa->findChild<QPushButton *>(u"editeazaFisa"_s), Qt::LeftButton);
        // The record closes before the refusal is told, and the form is not opened.
        QTRY_VERIFY(!fisa);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Nu pot identifica elevul."_s));
        QVERIFY(!ecran->findChild<ElevEditDialog *>(u"elevEditDialog"_s));
        // Without a scholar id there is nothing to save under, so no update may have been sent.
        QCOMPARE(cereri(u"elev_update"_s), 0);
    }

    // The pupil form on its own: the checks run in order and stop the save, "Fără CNP" holds the
    // pupil's check, the IBAN's case is kept, the record's bank goes until another is picked,
    // and a refused save keeps everything typed.
    void pupilFormChecksInOrder()
    {
        // Keeps a copy of each set of fields handed to the save. It is declared before the dialog
        // together with raspuns, since the save refers to both for as long as the dialog lives.
        QList<QJsonObject> trimise;
        // The save's answer: a text is the reason for a refusal, no value means accepted. The test
        // changes it between two presses.
        std::optional<QString> raspuns = u"Contul e blocat."_s;
        // Stands in for the server call, so the form is tested without a screen or a request.
        ElevEditDialog::Salvare salvare = [&trimise, &raspuns](QJsonObject campuri) -> QCoro::Task<std::optional<QString>> {
            trimise << campuri;
            // The pause keeps the form in its saving state long enough for the button and the ring
            // to be checked.
            co_await QCoro::sleepFor(std::chrono::milliseconds(300));
            co_return raspuns;
        };
        // Both CNPs are too short to be valid, and the pupil's has spaces around it to show
        // trimming. The bank's id is a string here and a number in the list.
        const QJsonObject inregistrare{{u"numele"_s, u"Pop"_s}, {u"cnp"_s, u" 123 "_s}, {u"cnp_titular"_s, u"999"_s},
                                       {u"banca"_s, u"7"_s}};
        // The banks' ids come as a number and as a string, and both have to work as choices.
        const QList<QJsonObject> banci{{{u"id_banci"_s, 7}, {u"banca"_s, u"BCR"_s}},
                                       {{u"id_banci"_s, u"9"_s}, {u"banca"_s, u"BRD"_s}}};
        ElevEditDialog dialog(inregistrare, banci, salvare, false, nullptr);
        dialog.show();
        // Mouse events need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), u"Editează date personale"_s);
        auto *salveaza = dialog.findChild<QPushButton *>(u"salveaza"_s);
        auto *verificaCnp = dialog.findChild<QCheckBox *>(u"verificaCnp"_s);
        auto *faraCnp = dialog.findChild<QCheckBox *>(u"faraCnp"_s);
        auto *cont = dialog.findChild<QLineEdit *>(u"cont"_s);
        // Clicks near the left edge, where a checkbox has its box; a push button takes the click
        // there as well.
        const auto clic = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); };

        // Both CNPs are wrong: only the pupil's is reported.
        clic(salveaza);
        // The failure message prints the text that was shown instead.
        QVERIFY2(dialog.eroare().startsWith(u"CNP elev: "_s), qPrintable(dialog.eroare()));
        clic(faraCnp);
        QVERIFY(faraCnp->isChecked());
        // The check is switched off but keeps its tick, so that it can come back unchanged when
        // "Fără CNP" is taken off.
        QVERIFY(!verificaCnp->isEnabled() && verificaCnp->isChecked());
        clic(salveaza);
        // With the pupil's check out of the way the holder's is next, which shows the order of the
        // two.
        QVERIFY2(dialog.eroare().startsWith(u"CNP titular: "_s), qPrintable(dialog.eroare()));
        // Switches off the holder's check too, so that the IBAN is the first thing left to fail.
        clic(dialog.findChild<QCheckBox *>(u"verificaCnpTitular"_s));
        const QString iban = u"Contul IBAN trebuie să aibă exact 24 de caractere, fără spații sau semne."_s;
        // Each text breaks the rule in its own way: 24 characters split by spaces, 23 characters,
        // 25 characters, and the right length with a dash in it.
        for (const QString &gresit : {u"RO49 AAAA 1B31 0075 9384 0000"_s, u"RO49AAAA1B3100759384000"_s,
                                      u"RO49AAAA1B31007593840000X"_s, u"RO49-AAA1B31007593840000"_s}) {
            test_fixture::tasteaza(cont, gresit);
            clic(salveaza);
            QCOMPARE(dialog.eroare(), iban);
        }
        // None of the stopped presses may have reached the save.
        QVERIFY(trimise.isEmpty());

        // A refusal: the server's words, everything kept, the buttons back.
        test_fixture::tasteaza(cont, u" ro49aaaa1b31007593840000 "_s);
        clic(salveaza);
        // The save's coroutine runs up to its first pause within the click, so the fields are here
        // at once.
        QCOMPARE(trimise.size(), 1);
        // Disabled while the answer is awaited, so a second click cannot send the form twice.
        QVERIFY(!salveaza->isEnabled());
        // The ring turns in the icon's place; the text stays.
        QVERIFY(salveaza->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QCOMPARE(salveaza->text(), u"Salvează"_s);
        QTRY_COMPARE(dialog.eroare(), u"Contul e blocat."_s);
        QVERIFY(dialog.isVisible() && salveaza->isEnabled());
        QVERIFY(!salveaza->findChild<kit::InelProgres *>(u"inelProgres"_s));
        // QIcon has no comparison, so both icons are drawn at 18 pixels and compared as images.
        QCOMPARE(salveaza->icon().pixmap(18).toImage(),
                 kit::pictograma(u"save"_s, QColor(0xFF1565C0), 18).pixmap(18).toImage());
        // The field keeps the text exactly as typed, spaces included; only the value sent is
        // trimmed.
        QCOMPARE(cont->text(), u" ro49aaaa1b31007593840000 "_s);
        const QJsonObject refuzat = trimise.constFirst();
        // Small letters are accepted and passed on as they are, not turned into capitals.
        QCOMPARE(refuzat.value(u"cont_bancar"_s), QJsonValue(u"ro49aaaa1b31007593840000"_s));
        // The CNP is sent trimmed even with "Fără CNP" ticked; the tick travels in a field of its
        // own.
        QCOMPARE(refuzat.value(u"cnp"_s), QJsonValue(u"123"_s));
        // The record's "7" was matched to the bank with the number 7, and a number is what goes
        // out.
        QCOMPARE(refuzat.value(u"banca"_s), QJsonValue(7));
        QCOMPARE(refuzat.value(u"fara_cnp"_s), QJsonValue(true));
        QCOMPARE(refuzat.value(u"cnp_titular"_s), QJsonValue(u"999"_s));
        // The exact count notices a field that is added to the form's data or dropped from it.
        QCOMPARE(refuzat.size(), 11);

        // Taking the tick off gives the pupil's check back; "— fără bancă —" sends 0.
        clic(faraCnp);
        QVERIFY(verificaCnp->isEnabled());
        // The CNP "123" is still wrong, so its check has to be unticked or it would stop this
        // save.
        clic(verificaCnp);
        QVERIFY(test_fixture::alegeInLista(dialog.findChild<QComboBox *>(u"banca"_s), u"— fără bancă —"_s));
        // From here on the save is accepted.
        raspuns.reset();
        clic(salveaza);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // One refused and one accepted save; the presses stopped by the checks added none.
        QCOMPARE(trimise.size(), 2);
        QCOMPARE(trimise.constLast().value(u"banca"_s), QJsonValue(0));
        QCOMPARE(trimise.constLast().value(u"fara_cnp"_s), QJsonValue(false));
        QCOMPARE(trimise.constLast().value(u"cnp"_s), QJsonValue(u"123"_s));
    }

    // A local value typed with a comma; the cross-unit check lists the shared pupil.
    void valuesAndCheck()
    {
        auto ecran = deschideTab(BurseScreen::TabValori);
        QTRY_VERIFY(ecran->stare().incarcate.valori);
        QCOMPARE(ecran->stare().valoriNationale.size(), 3);
        apasaBurse(ecran.get(), u"adaugaValoare"_s);
        auto *dialog = dialogDeschis(ecran.get(), u"dialogValoare"_s);
        QVERIFY(dialog);
        // Pressed with the dialog as it opened. The type is checked first, so its message comes
        // before the one about the amount.
        dialog->findChild<QPushButton *>(u"salveazaValoare"_s)->click();
        QCOMPARE(dialog->findChild<QLabel *>(u"eroareValoare"_s)->text(), u"Alege tipul de bursă."_s);
        auto *tip = dialog->findChild<QComboBox *>(u"tipValoare"_s);
        // Takes the first real type, after the entry that stands for no choice.
        QVERIFY(test_fixture::alegeInLista(tip, tip->itemText(1)));
        auto *camp = dialog->findChild<QLineEdit *>(u"valoareLunara"_s);
        // A word and a negative amount get the same message. The type is chosen by now, so the
        // amount is what stops the save.
        for (const QString &gresit : {u""_s, u"doi"_s, u"-1"_s}) {
            test_fixture::tasteaza(camp, gresit);
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveazaValoare"_s), Qt::LeftButton);
            QCOMPARE(dialog->findChild<QLabel *>(u"eroareValoare"_s)->text(), u"Valoare invalidă."_s);
        }
        // All the refusals so far came from the dialog itself, before any request.
        QCOMPARE(cereri(u"valoare_cl_save"_s), 0);
        test_fixture::tasteaza(camp, u"150,5"_s);
        // A refusal keeps the dialog open with the server's reason and what was typed.
        m_demo.server.injectFault(u"valoare_cl_save"_s,
                                  fault(422, R"({"success":false,"message":"Valoarea depășește plafonul."})"));
        // This press passes the dialog's own checks, and the refusal comes from the server.
        dialog->findChild<QPushButton *>(u"salveazaValoare"_s)->click();
        QTRY_COMPARE(dialog->findChild<QLabel *>(u"eroareValoare"_s)->text(), u"Valoarea depășește plafonul."_s);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->findChild<QPushButton *>(u"salveazaValoare"_s)->isEnabled());
        // The text stays with its comma, as typed, and is not replaced by the number that was
        // sent.
        QCOMPARE(dialog->findChild<QLineEdit *>(u"valoareLunara"_s)->text(), u"150,5"_s);
        // The queued refusal is used up, so the same text is accepted now without typing it again.
        dialog->findChild<QPushButton *>(u"salveazaValoare"_s)->click();
        // The values were read again after the save, and the new one is the only local value.
        QTRY_COMPARE(ecran->stare().valoriLocale.size(), 1);
        const QJsonObject trimis = m_demo.server.last(u"valoare_cl_save"_s).json.toObject();
        // The comma is read as the decimal sign: "150,5" is sent as the number 150.5.
        QCOMPARE(trimis.value(u"valoare"_s), QJsonValue(150.5));
        // The id 0 marks a new value.
        QCOMPARE(trimis.value(u"id_valoare"_s), QJsonValue(0));

        ecran->findChild<QTabBar *>(u"burseTaburi"_s)->setCurrentIndex(BurseScreen::TabVerif);
        QTRY_VERIFY(ecran->stare().incarcate.verif);
        QCOMPARE(ecran->modelTab(BurseScreen::TabVerif)->rowCount(), 1);
        // The button is looked up twice because the bar may be rebuilt between tries; it becomes
        // usable once the check has a row to export.
        QTRY_VERIFY(butonBurse(ecran.get(), u"exportVerif_pdf"_s) && butonBurse(ecran.get(), u"exportVerif_pdf"_s)->isEnabled());
        saveScreenshot(ecran.get(), u"burse_verificare"_s);
    }

    // The years, the eight tabs and the granted list of all months, asked with the session's ids.
    void opensWithYearsTabsAndGrantedList()
    {
        auto ecran = deschide();
        QCOMPARE(ecran->stare().anSelectat, std::optional<int>(2025));
        QCOMPARE(ecran->findChild<QComboBox *>(u"burseAn"_s)->currentText(), u"2025"_s);
        auto *taburi = ecran->findChild<QTabBar *>(u"burseTaburi"_s);
        QStringList etichete;
        for (int i = 0; i < taburi->count(); ++i)
            etichete << taburi->tabText(i);
        // The labels on the bar are compared with the list the screen itself publishes, so the
        // order of the tabs is checked with them.
        QCOMPARE(etichete, BurseScreen::etichetaTaburi());
        QCOMPARE(etichete.size(), 8);
        QTRY_COMPARE(ecran->stare().burseAcordate.size(), 8);
        // The features are read apart from the list, so they get a wait of their own.
        QTRY_VERIFY(ecran->stare().facilitati.contains(u"clasa_muta"_s));
        const demo::RecordedRequest lista = m_demo.server.last(u"lista"_s);
        // The unit and the county come from the session prepared by the suite, not from a choice
        // on the screen.
        QCOMPARE(lista.query.queryItemValue(u"id_unitate"_s), u"101"_s);
        QCOMPARE(lista.query.queryItemValue(u"id_judet"_s), u"99"_s);
        QCOMPARE(lista.query.queryItemValue(u"judet"_s), u"dd"_s);
        // For all months the month's key is left out of the query, whereas a chosen month sends
        // its number.
        QVERIFY(!lista.query.hasQueryItem(u"id_luna_anul"_s));
        saveScreenshot(ecran.get(), u"burse_ecran"_s);
    }

    // A late list of another month is dropped: the rows shown are the month chosen last.
    void lateListOfEarlierMonthDropped()
    {
        auto ecran = deschide();
        QTRY_COMPARE(ecran->stare().burseAcordate.size(), 8);
        // The delayed reply holds one row, unlike the four of the month chosen last, so showing it
        // by mistake would be noticed.
        m_demo.server.injectFault(u"lista"_s, fault(200, R"({"success":true,"data":{"burse":[{"id_burse_scolare":"1"}],"total_valoare":1}})", 600));
        alegeBurse(ecran.get(), u"burseLuna"_s, 1);
        // The late answer is the first month's: its request reaches the stand-in first.
        QTRY_COMPARE(m_demo.server.last(u"lista"_s).query.queryItemValue(u"id_luna_anul"_s), u"1"_s);
        // Chosen while January's reply is still held back, which puts two reads under way at once.
        alegeBurse(ecran.get(), u"burseLuna"_s, 2);
        // Checking earlier would prove nothing: the late reply has to arrive before it can be seen
        // to be dropped.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!ecran->stare().incarcaAcordate);
        QCOMPARE(ecran->stare().lunaSelectata, 2);
        // Four rows are February's own list; one row would mean that the late reply had replaced
        // it.
        QCOMPARE(ecran->stare().burseAcordate.size(), 4);
        QCOMPARE(m_demo.server.last(u"lista"_s).query.queryItemValue(u"id_luna_anul"_s), u"2"_s);
    }

    // Years that cannot be read replace the body with the error and "Reîncearcă".
    void yearsFailureShowsError()
    {
        m_demo.server.injectFault(u"ani_luni"_s, fault(200, R"({"success":false,"message":"Exception: Bază indisponibilă."})"));
        auto ecran = deschide();
        // The leading "Exception: " is taken off the server's text before it is shown.
        QCOMPARE(ecran->stare().eroare, u"Bază indisponibilă."_s);
        // Runs the first load again directly. The queued failure served one request, so this one
        // succeeds, clears the error and selects the year.
        awaitVoid(ecran->_initData());
        QVERIFY(ecran->stare().eroare.isEmpty());
        QCOMPARE(ecran->stare().anSelectat, std::optional<int>(2025));
    }

    // A new year is selected at once; choosing another year empties every tab together.
    void addYearThenChangeYearEmptiesTabs()
    {
        auto ecran = deschideIntro(2);
        // Ticks a row, so that the check below can show that the ticks are emptied along with the
        // rows.
        bifeazaClic(ecran.get(), 0);
        apasaBurse(ecran.get(), u"adaugaAn"_s);
        auto *dialog = dialogDeschis(ecran.get(), u"dialogAn"_s);
        QVERIFY(dialog);
        // The dialog proposes the year after the one the screen opened with.
        QCOMPARE(dialog->findChild<QLineEdit *>(u"camp"_s)->text(), u"2026"_s);
        dialog->findChild<QPushButton *>(u"aplica"_s)->click();
        QTRY_COMPARE(ecran->stare().anSelectat, std::optional<int>(2026));
        QTRY_VERIFY(!ecran->stare().ocupat);
        QCOMPARE(m_demo.server.last(u"an_add"_s).json.toObject().value(u"id_anul"_s).toInt(), 2026);
        // The new year goes to the front of the list.
        QCOMPARE(ecran->stare().ani.constFirst().value(u"id_anul"_s).toInt(), 2026);
        // Rows and ticks belong to the old year, so neither may survive into the new one.
        QVERIFY(ecran->modelIntro().randuri().isEmpty() && ecran->modelIntro().bifate().isEmpty());
        QVERIFY(texte(ecran.get(), u"snack"_s).contains(u"An adăugat. Acum deschide o lună."_s));
        QCOMPARE(m_demo.server.last(u"lista"_s).query.queryItemValue(u"id_anul"_s), u"2026"_s);

        alegeBurse(ecran.get(), u"burseLuna"_s, 2);
        alegeTextBurse(ecran.get(), u"burseAn"_s, u"2025"_s);
        // Read right after the choice, without waiting: everything is emptied before the new
        // year's replies come in, and month 0 stands for all months.
        QCOMPARE(ecran->stare().lunaSelectata, 0);
        QVERIFY(ecran->stare().burseAcordate.isEmpty());
        QVERIFY(ecran->modelIntro().randuri().isEmpty());
        // The granted list is the tab on which the new year's data is read without being asked
        // for.
        QTRY_COMPARE(ecran->stare().burseAcordate.size(), 8);
        // The data-entry tab loads again only when chosen again.
        QVERIFY(ecran->modelIntro().randuri().isEmpty());
        // The data-entry tab may still be the current one, so another is chosen first to make
        // coming back a real change.
        ecran->findChild<QTabBar *>(u"burseTaburi"_s)->setCurrentIndex(BurseScreen::TabAcordate);
        ecran->findChild<QTabBar *>(u"burseTaburi"_s)->setCurrentIndex(BurseScreen::TabIntro);
        QTRY_COMPARE(ecran->modelIntro().randuri().size(), 4);
    }

    // A saved file is named; when it cannot be opened the folder is named by its path, with the
    // way to it, for a manual open; a file that cannot be written is the export's failure.
    void savedFileNamedAndFolderGivenWhenItCannotOpen()
    {
        // Stands in for the user's home folder, so nothing is written to the real one; it is
        // removed with all its contents at the end of the case.
        QTemporaryDir acasa;
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        // Runs on each way out, a failed check included. As it is declared after the temporary
        // folder, it takes the root back before that folder is deleted.
        const auto faraAcasa = qScopeGuard([] {
            platform::setUserFoldersRootForTests(std::nullopt);
            platform::setUrlOpenerForTests([](const QUrl &) { return true; });
        });
        const QString folder = QDir(acasa.path()).filePath(u"Downloads"_s);
        auto ecran = deschideTab(BurseScreen::TabStat);
        alegeBurse(ecran.get(), u"lunaStat"_s, 0);
        QTRY_VERIFY(!ecran->stare().incarcaStat);
        QTRY_COMPARE(ecran->modelTab(BurseScreen::TabStat)->rowCount(), 4);
        const QString nume = u"Stat_plata_2025_luna1.xlsx"_s;
        // Makes opening the saved file fail without touching the system's own programs.
        platform::setUrlOpenerForTests([](const QUrl &) { return false; });
        apasaBurse(ecran.get(), u"exportStat_xlsx"_s);
        // The save succeeded, so it is reported first; the message about the folder follows once
        // opening has failed.
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Salvat: "_s + nume));
        // The path is shown with the system's own separators, so the expected text is built the
        // same way.
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s)
                        .contains(u"Salvat în "_s + QDir::toNativeSeparators(folder) + u" — deschide-l manual."_s));
        QCOMPARE(ecran->findChildren<kit::SnackBar *>().last()->buton()->text(), u"Arată în folder"_s);
        QFile fisier(QDir(folder).filePath(nume));
        QVERIFY(fisier.open(QIODevice::ReadOnly));
        // An .xlsx file is a ZIP archive and begins with "PK", which tells it from an error text
        // saved under that name.
        QVERIFY(fisier.readAll().startsWith("PK"));
        // Closed before removal, because Windows does not delete a file that is still open.
        fisier.close();
        QVERIFY(QFile::remove(fisier.fileName()));
        QTRY_VERIFY(!ecran->stare().ocupat);

        // A folder in the file's place: the failure is told in red, nothing claims it was saved.
        QVERIFY(QDir().mkpath(QDir(folder).filePath(nume)));
        // Earlier messages are still among the screen's children, so the test counts them and
        // expects no new one.
        const int salvate = texte(ecran.get(), u"snack"_s).count(u"Salvat: "_s + nume);
        apasaBurse(ecran.get(), u"exportStat_xlsx"_s);
        // The latest message is examined, not the whole list, so that an older text cannot satisfy
        // the check.
        QTRY_VERIFY([&] {
            const QStringList dupa = texte(ecran.get(), u"snack"_s);
            return !dupa.isEmpty() && dupa.last().startsWith(u"Eroare export: Fișierul nu a putut fi scris: "_s);
        }());
        QCOMPARE(texte(ecran.get(), u"snack"_s).count(u"Salvat: "_s + nume), salvate);
        QTRY_VERIFY(!ecran->stare().ocupat);
    }

    // The request for national values opens the support form with its text begun.
    void administratorMessagePrefilled()
    {
        auto ecran = deschide();
        // Started without waiting for its end, since the dialog stays open until it is answered
        // and the test has to look at it meanwhile.
        kit::ruleazaFundal(ecran->_mesajAdministrator());
        auto *dialog = dialogDeschis(ecran.get(), u"trimiteMesajDialog"_s);
        QVERIFY(dialog);
        // The text ends with a colon and a space, so the user goes on typing after it.
        QCOMPARE(dialog->findChild<QPlainTextEdit *>(u"mesaj"_s)->toPlainText(),
                 u"Solicitare privind valorile naționale de burse (an, tip bursă, cuantum): "_s);
        dialog->reject();
    }
};

// The macro defines main(), so each test class needs a program of its own.
QTEST_MAIN(TstBurseScreen)
#include "tst_burse_screen.moc"
