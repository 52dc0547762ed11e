#include "screens/orar/creare_orar_screen.h"

#include "core/orar/orar_logic.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/ui/file_dialogs.h"
#include "screens/orar/import_asc_dialog.h"
#include "screens/orar/orar_catalog_dialoguri.h"
#include "screens/orar/orar_dialoguri.h"
#include "screens/orar/orar_vizual.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/tabel_bife.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

// The timetable screen's activities, teachers, first page and aSc import over the stand-in.
class TstOrarNormaImport : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // One screen per test, made in init() and destroyed in cleanup().
    std::unique_ptr<CreareOrarScreen> m_ecran;
    // The screen is given a pointer to this object, which stays valid because cleanup() destroys
    // the screen while the test object still exists.
    platform::FakeFileDialogs m_fisiere;
    // The messages the screen emitted, in order; the flag is true for an error and false for a
    // success.
    QList<std::pair<QString, bool>> m_mesaje;

    // Waits until no class load, general load or other work is running. On a timeout it returns
    // only from this helper, with the test already marked as failed.
    void asteaptaEcran()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_ecran->stare().incarcariClasa == 0 && !m_ecran->stare().loading && !m_ecran->stare().busy, 15000);
    }
    // Counts the recorded requests with this action since the log was last emptied, refused ones
    // included.
    int cereriNorma(const QString &actiune) const
    {
        int n = 0;
        for (const demo::RecordedRequest &q : m_demo.server.requests())
            n += q.action == actiune ? 1 : 0;
        return n;
    }
    static QStringList texte(QWidget *w)
    {
        QStringList t;
        for (QLabel *l : w->findChildren<QLabel *>())
            t.append(l->text());
        return t;
    }
    // Returns empty bytes when the workbook cannot be opened; the import then shows no dialog to
    // work in and the test fails at its first check.
    static QByteArray caietDemo()
    {
        QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../demo_server/data/orar_asc_demo.xlsx"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Done once for all tests and before any screen exists, since a screen loads its data for
        // the logged-in user and school year.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
    }
    void init()
    {
        m_demo.server.clearFaults();
        m_ecran = std::make_unique<CreareOrarScreen>();
        // Set before any test can start an import, so that no system file window opens and blocks
        // the run.
        m_ecran->setFileDialogs(&m_fisiere);
        connect(m_ecran.get(), &CreareOrarScreen::mesaj, this, [this](const QString &t, bool e) { m_mesaje.append({t, e}); });
        m_ecran->resize(1400, 860);
        m_ecran->show();
        // The first load has to finish before the log and the messages are emptied, otherwise its
        // requests and messages would be taken for the test's.
        asteaptaEcran();
        m_demo.server.clearRequests();
        m_mesaje.clear();
    }
    void cleanup() { m_ecran.reset(); }

    // Follows one activity through its life: refused for its hours, saved, listed, offered by the
    // class, opened from the list and deleted. The steps build on each other, so the list sizes 2,
    // 3 and 2 again depend on their order.
    void activitati()
    {
        test_fixture::apasa(m_ecran.get(), u"activitatiNorma"_s);
        auto *d = dialogDeschis<orar_ui::DialogActivitati>(m_ecran.get(), u"dialogActivitati"_s);
        QVERIFY(d);
        QTRY_COMPARE(d->activitati().size(), 2);
        auto *salveaza = d->findChild<QPushButton *>(u"salveazaActivitate"_s);
        // An hour count of 0 sends nothing.
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"denumire"_s), u"Ore remediale — matematică"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"ore"_s), u"0"_s);
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_COMPARE(d->eroare().value_or(QString()), u"Completați denumirea și numărul de ore pe săptămână."_s);
        QCOMPARE(cereriNorma(u"activitati_salveaza"_s), 0);
        // The hours are typed with a decimal comma, and the same "2,5" must come back in the list
        // and later in the form.
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"ore"_s), u"2,5"_s);
        // Ties the activity to one class, which the row's subtitle then has to name.
        QVERIFY(test_fixture::alegeInLista(d->findChild<QComboBox *>(u"paleta"_s), u"doar a V-a A"_s));
        QTest::mouseClick(salveaza, Qt::LeftButton);
        // The list grows from 2 to 3 only after the save and a new reading, so this waits instead
        // of comparing at once.
        QTRY_COMPARE(d->activitati().size(), 3);
        QVERIFY(!d->eroare());
        QTRY_VERIFY(lista_fixture::subtitluri(d->lista()).contains(u"2,5 ore/săpt. · cu clasa: a V-a A"_s));
        QCOMPARE(d->lista()->model()->rowCount(), 3);
        QCOMPARE(d->findChild<QLineEdit *>(u"denumire"_s)->text(), QString());   // the form starts again
        saveScreenshot(d, u"orar_activitati"_s);

        // A refusal shows the server's words in red and keeps the list.
        m_demo.server.injectFault(u"activitati_sterge"_s, fault(200, R"({"success":false,"message":"Activitatea are ore puse în orar."})"));
        // The row's delete action is pressed only once the list is enabled again after the save.
        QTRY_VERIFY(d->lista()->isEnabled());
        QVERIFY(lista_fixture::apasaActiune(d->lista(), 0, u"sterge"_s));
        QTRY_COMPARE(d->eroare().value_or(QString()), u"Activitatea are ore puse în orar."_s);
        QCOMPARE(d->activitati().size(), 3);
        // Without this the refusal could also meet the real delete further down.
        m_demo.server.clearFaults();

        // Closing refreshes the screen: class 501's palette offers the new activity.
        m_demo.server.clearRequests();
        // The log was emptied just above, so a reading of the classes can only come from closing
        // the dialog.
        QTest::mouseClick(d->findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
        QTRY_VERIFY(cereriNorma(u"clase_lista"_s) >= 1);
        m_ecran->_selecteazaClasa(501);
        // Choosing a class starts another load, and the state's activities are read only after it
        // ends.
        asteaptaEcran();
        bool gasita = false;
        for (const QJsonObject &a : m_ecran->stare().activitati)
            gasita = gasita || a.value(u"denumire"_s).toString() == u"Ore remediale — matematică"_s;
        QVERIFY(gasita);

        // Deleting the one open in the form clears the form.
        auto a2 = m_ecran->_dialogActivitati();
        d = dialogDeschis<orar_ui::DialogActivitati>(m_ecran.get(), u"dialogActivitati"_s);
        QVERIFY(d);
        QTRY_COMPARE(d->activitati().size(), 3);
        // Enter on the last row opens it in the form.
        {
            // The activity added above is expected on the last row; the form's "2,5" hours confirm
            // that the right one was opened before it is deleted.
            const int ultim = d->lista()->model()->rowCount() - 1;
            d->lista()->vedere()->setFocus();
            d->lista()->setRandCurent(ultim);
            QTest::keyClick(d->lista()->vedere(), Qt::Key_Return);
            QVERIFY(d->form().id);
            QCOMPARE(d->form().ore, u"2,5"_s);
            QVERIFY(lista_fixture::apasaActiune(d->lista(), ultim, u"sterge"_s));
        }
        QTRY_COMPARE(d->activitati().size(), 2);
        // An id left in the form would make it still refer to an activity that no longer exists.
        QVERIFY(!d->form().id);
        d->reject();
        awaitVoid(std::move(a2));

        // A list that cannot be read: the dialog says why in red, as its own error text.
        m_demo.server.injectFault(u"activitati_lista"_s, fault(200, R"({"success":false,"message":"Lista nu e disponibilă."})"));
        test_fixture::apasa(m_ecran.get(), u"activitatiNorma"_s);
        d = dialogDeschis<orar_ui::DialogActivitati>(m_ecran.get(), u"dialogActivitati"_s);
        QVERIFY(d);
        QTRY_COMPARE(d->eroare().value_or(QString()), u"Lista nu e disponibilă."_s);
        QTRY_VERIFY(d->findChild<QLabel *>(u"eroare"_s)->isVisible());
        QCOMPARE(d->findChild<QLabel *>(u"eroare"_s)->text(), u"Lista nu e disponibilă."_s);
        QVERIFY(d->activitati().isEmpty());
        QTest::mouseClick(d->findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
        // The search comes first on purpose: if the dialog has been deleted, the condition is
        // already true and the old pointer is not touched.
        QTRY_VERIFY(!m_ecran->findChild<orar_ui::DialogActivitati *>(u"dialogActivitati"_s) || !d->isVisible());
    }

    // Takes one class from having no first page to a saved one, then covers a cancelled opening, a
    // refused save and a failed reading. The later request counts are totals for the whole test.
    void primaPagina()
    {
        // "a XI-a A" has no first page: the notice, its level from the class entry.
        QJsonObject clasa;
        // The entry is copied out of the state, so the copy does not change when the screen
        // reloads its classes.
        for (const QJsonObject &c : m_ecran->stare().clase)
            if (c.value(u"cod_clasa_siiir"_s).toInt() == 1101)
                clasa = c;
        QCOMPARE(clasa.value(u"are_header"_s).toInt(), 0);
        auto task = m_ecran->_dialogPrimaPagina(clasa);
        auto *d = dialogDeschis<orar_ui::DialogPrimaPagina>(m_ecran.get(), u"dialogPrimaPagina"_s);
        QVERIFY(d);
        QVERIFY(d->findChild<QLabel *>(u"faraPrimaPagina"_s));
        QCOMPARE(d->valori().nivel, std::optional<int>(11));
        QCOMPARE(d->findChild<QComboBox *>(u"nivel"_s)->currentText(), u"Clasa a 11-a"_s);
        QCOMPARE(d->findChild<QComboBox *>(u"filiera"_s)->currentText(), u"— nesetat —"_s);
        auto *filiera = d->findChild<QComboBox *>(u"filiera"_s);
        // Entry 1 is chosen by its own text, so the test does not depend on the wording of the
        // list.
        QVERIFY(test_fixture::alegeInLista(filiera, filiera->itemText(1)));
        auto *director = d->findChild<QLineEdit *>(u"director"_s);
        // The field may sit in a folded section; the click is made only when it is hidden, so that
        // an open section is left alone.
        if (!director->isVisible())
            QTest::mouseClick(d->findChild<QToolButton *>(u"dateCoperta"_s), Qt::LeftButton);
        // A director made only of spaces must not stop the save.
        test_fixture::tasteaza(director, u"  "_s);
        saveScreenshot(d, u"orar_prima_pagina"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // The save closes the dialog and lets the task finish, after which the message and the
        // reloaded classes can be read.
        awaitVoid(std::move(task));
        QCOMPARE(m_mesaje.last(), (std::pair<QString, bool>{u"Prima pagină salvată."_s, false}));
        for (const QJsonObject &c : m_ecran->stare().clase)
            if (c.value(u"cod_clasa_siiir"_s).toInt() == 1101)
                QCOMPARE(c.value(u"are_header"_s).toInt(), 1);
        QCOMPARE(cereriNorma(u"header_lookups"_s), 1);
        // A second opening asks only for the first page; "Renunț" sends nothing.
        auto a2 = m_ecran->_dialogPrimaPagina(clasa);
        d = dialogDeschis<orar_ui::DialogPrimaPagina>(m_ecran.get(), u"dialogPrimaPagina"_s);
        QVERIFY(d);
        QVERIFY(!d->findChild<QLabel *>(u"faraPrimaPagina"_s));
        d->reject();
        awaitVoid(std::move(a2));
        QCOMPARE(cereriNorma(u"header_lookups"_s), 1);
        QCOMPARE(cereriNorma(u"header_salveaza"_s), 1);
        // A refused save says so inside the dialog, which stays open, and reloads nothing.
        m_demo.server.injectFault(u"header_salveaza"_s, fault(200, R"({"success":false,"message":"Catalogul e închis."})"));
        auto a3 = m_ecran->_dialogPrimaPagina(clasa);
        d = dialogDeschis<orar_ui::DialogPrimaPagina>(m_ecran.get(), u"dialogPrimaPagina"_s);
        QVERIFY(d);
        // Both totals are noted before the refused save, to show afterwards that it reloaded no
        // classes and sent no message to the screen.
        const int liste = cereriNorma(u"clase_lista"_s);
        const qsizetype mesaje = m_mesaje.size();
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(test_fixture::eroareDialog(d), u"Catalogul e închis."_s);
        QVERIFY(d->isVisible());
        QCOMPARE(m_mesaje.size(), mesaje);
        d->reject();
        awaitVoid(std::move(a3));
        // Two saves in all: the accepted one and the refused one. The cancelled opening added
        // none.
        QCOMPARE(cereriNorma(u"header_salveaza"_s), 2);
        QCOMPARE(cereriNorma(u"clase_lista"_s), liste);

        // A failing lookup opens nothing and says so.
        m_demo.server.injectFault(u"header_get"_s, fault(500, "{}"));
        // The task can be awaited at once because no dialog opens that would have to be closed
        // first.
        awaitVoid(m_ecran->_dialogPrimaPagina(clasa));
        QVERIFY(m_mesaje.last().first.startsWith(u"Eroare prima pagină: "_s));
        QVERIFY(m_mesaje.last().second);
    }

    // The first page saves with the dialog open: held while the stand-in holds the reply,
    // closed with its message and the class list read again on a success, open with what was
    // typed under the refusal otherwise.
    void primaPaginaWaitsForItsSave_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        // The shared helper adds the rows, which fill both columns, although the test itself reads
        // only the reply.
        test_fixture::randuriSalvare(u"first page"_s);
    }
    void primaPaginaWaitsForItsSave()
    {
        QFETCH(int, raspuns);
        QJsonObject clasa;
        for (const QJsonObject &c : m_ecran->stare().clase)
            if (c.value(u"cod_clasa_siiir"_s).toInt() == 1101)
                clasa = c;
        // The task stays pending while the dialog is open and is awaited near the end of the test.
        auto task = m_ecran->_dialogPrimaPagina(clasa);
        QPointer<orar_ui::DialogPrimaPagina> d = dialogDeschis<orar_ui::DialogPrimaPagina>(m_ecran.get(), u"dialogPrimaPagina"_s);
        QVERIFY(d);
        auto *director = d->findChild<QLineEdit *>(u"director"_s);
        if (!director->isVisible())
            QTest::mouseClick(d->findChild<QToolButton *>(u"dateCoperta"_s), Qt::LeftButton);
        test_fixture::tasteaza(director, u"Prof. Pop Ana"_s);
        const int liste = cereriNorma(u"clase_lista"_s);
        // The click is passed as a function, so the helper can prepare the server's reply before
        // the save starts.
        test_fixture::salveazaTinut(m_demo.server, d, director, u"header_salveaza"_s, test_fixture::Raspuns(raspuns), [&] {
            QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        });
        // Stops here if the helper failed; going on to await a task whose dialog is still open
        // could hang the test.
        if (QTest::currentTestFailed())
            return;
        awaitVoid(std::move(task));
        // Leaving out the first letter lets the check match the word with a capital or a small s.
        // These last checks are the same for each reply: the task must end in a success.
        QVERIFY(m_mesaje.last().first.contains(u"alvat"_s));
        QVERIFY(!m_mesaje.last().second);
        // Exactly one more reading of the classes is allowed, whichever reply the row asked for.
        QCOMPARE(cereriNorma(u"clase_lista"_s), liste + 1);
    }

    // Compares the dialog's rows with the list the screen builds, then changes one teacher's
    // colour from the keyboard.
    void profesori()
    {
        const QList<orar::ProfesorUnitate> lista = m_ecran->_profesoriUnitate();
        QVERIFY(lista.size() >= 10);
        // Each teacher must have an identifier, since an empty one could not tell two teachers
        // apart.
        QVERIFY(std::all_of(lista.cbegin(), lista.cend(), [](const orar::ProfesorUnitate &p) { return !p.cnp.isEmpty(); }));
        QTest::mouseClick(m_ecran->findChild<QToolButton *>(u"profesoriCulori"_s), Qt::LeftButton);
        auto *d = dialogDeschis<orar_ui::DialogProfesori>(m_ecran.get(), u"dialogProfesori"_s);
        QVERIFY(d);
        kit::ListaCarduri *l = d->lista();
        // The same number of rows and the same first name show that the dialog takes the screen's
        // list in its order.
        QCOMPARE(l->model()->rowCount(), lista.size());
        QCOMPARE(lista_fixture::titluri(l).first(), lista.first().nume);
        saveScreenshot(d, u"orar_profesori_culori"_s);
        // The colour disc says what a click does; the rest of the row does not.
        const QRect rand0 = l->vedere()->visualRect(l->model()->index(0));
        // The disc's place is asked from the card delegate instead of being written as fixed
        // numbers, so the test follows the layout.
        const QRect disc = kit::DelegatCard::zonaDiscIcon(l->model()->rand(0), rand0);
        QVERIFY(!disc.isEmpty());
        QTRY_COMPARE(lista_fixture::tooltipLa(l, rand0.center()), QString());
        QTRY_COMPARE(lista_fixture::tooltipLa(l, disc.center()), u"Click: schimbă culoarea"_s);
        QToolTip::hideText();
        // Enter on a teacher asks for the colour; the chosen one paints the row's disc.
        l->vedere()->setFocus();
        // Rows are counted from 0, so this is the second teacher, the same row whose disc is
        // checked below.
        l->setRandCurent(1);
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        auto *culoare = dialogDeschis<orar_ui::DialogCuloare>(m_ecran.get(), QString());
        QVERIFY(culoare);
        QTest::mouseClick(culoare->findChild<QToolButton *>(u"culoare_3"_s), Qt::LeftButton);
        // Button 3 stands for entry 3 of the palette, so the disc must take exactly that colour.
        QTRY_COMPARE(l->model()->rand(1).fondIcon.rgba(), orar::paletaProfesori()[3]);
        d->close();
    }

    // Covers the two ways an import ends before its dialog: a file that cannot be read and no file
    // at all.
    void importEsuat()
    {
        // The name says xlsx but the content is plain text, so the reading fails on the content
        // and nothing is sent for analysis.
        m_fisiere.openAnswers = {{platform::PickedFile{u"/tmp/orar.xlsx"_s, u"orar.xlsx"_s, QByteArray("Profesor;Clasa\n")}}};
        awaitVoid(m_ecran->_importAsc());
        QVERIFY(m_mesaje.last().first.startsWith(u"Import aSc: "_s));
        QVERIFY(m_mesaje.last().second);
        // A failed import must release the screen, or it would stay locked.
        QVERIFY(!m_ecran->stare().busy);
        QCOMPARE(cereriNorma(u"import_analizeaza"_s), 0);
        // No file chosen: nothing at all.
        m_mesaje.clear();
        // Only one answer was given to the fake chooser, for the call above; this second call has
        // none.
        awaitVoid(m_ecran->_importAsc());
        QVERIFY(m_mesaje.isEmpty());
    }

    // Walks through a whole import in the order of the tabs: classes, teachers, open questions and
    // summary, then the write. Each part uses the choices made before it, so the steps cannot be
    // reordered freely.
    void importDemo()
    {
        m_fisiere.openAnswers = {{platform::PickedFile{u"/tmp/orar.xlsx"_s, u"orar.xlsx"_s, caietDemo()}}};
        auto task = m_ecran->_importAsc();
        auto *d = dialogDeschis<orar_ui::ImportAscDialog>(m_ecran.get(), u"importAscDialog"_s);
        QVERIFY(d);
        auto *taburi = d->findChild<QTabWidget *>(u"taburi"_s);
        // The number in the tab's title counts the rows that still need a look, so it is 1 for the
        // classes and 2 for the teachers.
        QCOMPARE(taburi->tabText(0), u"Clase (1 ⚠)"_s);   // "7 B" matched to a VII-a A without certainty
        QCOMPARE(taburi->tabText(1), u"Profesori (2 ⚠)"_s);
        const QString deLamurit = taburi->tabText(2);
        QVERIFY(deLamurit.startsWith(u"De lămurit ("_s));
        saveScreenshot(d, u"orar_import_asc_clase"_s);
        // A reference to the dialog's own state, so choices made through the widgets can be read
        // here without fetching it again.
        orar::ImportAscStare &st = d->stare();
        QCOMPARE(st.claseMap.value(u"7 B"_s), std::optional<int>(701));
        // The rows read through the tables: the guessed class, the teacher nobody knew.
        using C = orar_ui::ImportAscDialog;
        // Finds a row by the name read from the file, so the test does not depend on the order of
        // the rows. It gives -1 when there is none, and callers check that before using the row.
        const auto randDupaNume = [](kit::TabelBife *t, const QString &nume) {
            for (int r = 0; r < t->modelBife()->rowCount(); ++r)
                if (t->modelBife()->rand(r).celule.at(C::ColNumeAsc).text == nume)
                    return r;
            return -1;
        };
        kit::TabelBife *clase = d->tabelClase();
        const int r7b = randDupaNume(clase, u"7 B"_s);
        QVERIFY(r7b >= 0);
        // A guess is marked by the orange question icon, not by a typed sign.
        QCOMPARE(clase->modelBife()->rand(r7b).celule.at(C::ColStare).icoana, u"help"_s);
        QCOMPARE(clase->modelBife()->rand(r7b).celule.at(C::ColStare).culoare, QColor(0xFFE65100));
        QVERIFY(clase->modelBife()->rand(r7b).celule.at(C::ColStare).text.isEmpty());
        // Counts the sure rows, because the loop alone would also pass if no row had the check
        // sign.
        int sigure = 0;
        for (int r = 0; r < clase->modelBife()->rowCount(); ++r) {
            const kit::CelulaBife &semn = clase->modelBife()->rand(r).celule.at(C::ColStare);
            if (semn.icoana == u"check_circle"_s) {
                QCOMPARE(semn.culoare, QColor(0xFF2E7D32));
                ++sigure;
            }
        }
        QVERIFY(sigure > 0);
        // The choice cell holds the class code as its value, the same 701 that is in the state's
        // map.
        QCOMPARE(clase->modelBife()->rand(r7b).celule.at(C::ColAlegere).valoare, QVariant(701));
        kit::TabelBife *profesori = d->tabelProfesori();
        const int rIonescu = randDupaNume(profesori, u"Ionescu Paul"_s);
        QVERIFY(rIonescu >= 0);
        // Unmatched: the grey "not imported" entry (it stands for no CNP) and the red error sign.
        QCOMPARE(profesori->modelBife()->rand(rIonescu).celule.at(C::ColAlegere).text,
                 u"— necunoscut (orele lui nu se importă) —"_s);
        QCOMPARE(profesori->modelBife()->rand(rIonescu).celule.at(C::ColAlegere).culoare, QColor(0x9E, 0x9E, 0x9E));
        QCOMPARE(profesori->modelBife()->rand(rIonescu).celule.at(C::ColStare).icoana, u"error"_s);
        QCOMPARE(profesori->modelBife()->rand(rIonescu).celule.at(C::ColStare).culoare, QColor(0xFFB71C1C));
        // The unknown teacher matched from the keyboard, then a re-analysis resolves his lessons.
        QCOMPARE(st.profesoriMap.value(u"Ionescu Paul"_s), std::nullopt);
        // The teachers' tab is brought to the front first, since a table on a hidden tab could not
        // take the keys.
        QTest::mouseClick(taburi->tabBar(), Qt::LeftButton, {}, taburi->tabBar()->tabRect(1).center());
        profesori->setFocus();
        profesori->setRandCurent(rIonescu);
        // One press of the right arrow per column leads from the first column to the choice
        // column, whatever its position is.
        for (int i = 0; i < C::ColAlegere; ++i)
            QTest::keyClick(profesori, Qt::Key_Right);
        QTest::keyClick(profesori, Qt::Key_Return);
        QComboBox *alegere = nullptr;
        // The combo box exists only while the cell is edited, so it is searched again at each try
        // until its list is open.
        QTRY_VERIFY((alegere = profesori->viewport()->findChild<QComboBox *>()) && alegere->view()->isVisible());
        // One step down from the "not imported" entry reaches the first teacher of the unit, which
        // is the value expected below.
        QTest::keyClick(alegere->view(), Qt::Key_Down);
        QTest::keyClick(alegere->view(), Qt::Key_Return);
        const QString primul = st.cadreUnitate.first().value(u"cnp"_s).toString();
        QTRY_COMPARE(st.profesoriMap.value(u"Ionescu Paul"_s), std::optional<QString>(primul));
        // The state and the table's cell are checked separately, because the choice has to arrive
        // in both.
        QTRY_COMPARE(profesori->modelBife()->rand(rIonescu).celule.at(C::ColAlegere).valoare, QVariant(primul));
        awaitVoid(d->_reanalizeaza());
        QCOMPARE(taburi->tabText(1), u"Profesori"_s);   // what the user matched comes back sure
        // The ambiguous English cell: the default is the teacher with more hours.
        const auto ambigua = std::find_if(st.orar().celule.cbegin(), st.orar().celule.cend(),
                                          [](const AscCelula &c) { return c.tip == u"ambiguu"; });
        QVERIFY(ambigua != st.orar().celule.cend());
        QCOMPARE(st.profAles(*ambigua), u"Stoica Ioana"_s);
        // The open questions are rows of a list: a click on the ambiguous cell's row offers its
        // teachers (the one chosen ticked); the other one, chosen by keys, is the row's chip.
        QTest::mouseClick(taburi->tabBar(), Qt::LeftButton, {}, taburi->tabBar()->tabRect(2).center());
        kit::ListaCarduri *lamurit = d->listaDeLamurit();
        QTRY_VERIFY(lamurit->isVisible());
        // The row is found by the cell's key, which links a row of the list to a cell of the
        // timetable.
        const int rAmbigua = lamurit->model()->randCuId(ambigua->cheie());
        QVERIFY(rAmbigua >= 0);
        QVERIFY(lamurit->model()->rand(rAmbigua).chip.startsWith(u"Stoica Ioana ("_s));
        lista_fixture::clic(lamurit, rAmbigua);
        QMenu *meniu = nullptr;
        // The menu is a popup of its own and is taken from the application, once it has opened.
        QTRY_VERIFY((meniu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QStringList candidati;
        qsizetype bifat = -1;
        for (QAction *a : meniu->actions()) {
            if (a->isChecked())
                bifat = candidati.size();
            candidati.append(a->text());
        }
        QCOMPARE(candidati.size(), ambigua->profesori.size());
        QVERIFY(candidati.value(bifat).startsWith(u"Stoica Ioana ("_s));
        // Picks an entry other than the ticked one: 1 when entry 0 is ticked, otherwise 0.
        const qsizetype celalalt = bifat == 0 ? 1 : 0;
        // The first press only enters the menu at entry 0, so entry n takes n + 1 presses; for
        // entry 1 that is two.
        for (qsizetype i = 0; i <= celalalt; ++i)
            QTest::keyClick(meniu, Qt::Key_Down);
        QTest::keyClick(meniu, Qt::Key_Return);
        // The row is looked up again by its key, since the choice may have redrawn the list.
        QTRY_COMPARE(lamurit->model()->rand(lamurit->model()->randCuId(ambigua->cheie())).chip, candidati.at(celalalt));
        QCOMPARE(st.profAles(*ambigua), ambigua->profesori.at(celalalt));
        // Back by the keyboard alone: Enter on the row, the first entry.
        lamurit->vedere()->setFocus();
        lamurit->setRandCurent(lamurit->model()->randCuId(ambigua->cheie()));
        QTest::keyClick(lamurit->vedere(), Qt::Key_Return);
        QTRY_VERIFY((meniu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        // Counts up to bifat, the entry ticked in the first menu, so this brings back the teacher
        // chosen at the start.
        for (qsizetype i = 0; i <= bifat; ++i)
            QTest::keyClick(meniu, Qt::Key_Down);
        QTest::keyClick(meniu, Qt::Key_Return);
        QTRY_COMPARE(st.profAles(*ambigua), u"Stoica Ioana"_s);
        d->_redeseneaza();
        // The summary is the fourth tab, with index 3.
        taburi->setCurrentIndex(3);
        kit::ListaCarduri *rezumat = nullptr;
        // The list is searched at each try, because it may be made only when the summary is drawn.
        QTRY_VERIFY((rezumat = d->findChild<kit::ListaCarduri *>(u"claseRezumat"_s)) && rezumat->isVisible());
        QVERIFY(rezumat->model()->rowCount() > 0);
        QVERIFY(rezumat->model()->rand(0).dreapta.endsWith(u" ore"_s));
        saveScreenshot(d, u"orar_import_asc_rezumat"_s);
        const QString butonImport = d->findChild<QPushButton *>(u"importa"_s)->text();
        QVERIFY(butonImport.startsWith(u"Importă "_s));

        // Declining the confirmation sends nothing; confirming writes and reports.
        auto importa = d->_importa();
        auto *c = dialogDeschis<QMessageBox>(d, u"confirmareImport"_s);
        QVERIFY(c);
        // The user must be told both that the timetable is replaced completely and what stays
        // untouched.
        QVERIFY(c->text().contains(u"va fi ÎNLOCUITĂ complet"_s));
        QVERIFY(c->text().endsWith(u"Orarul deja încărcat în condică NU este atins."_s));
        QTest::mouseClick(c->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        // The write is awaited first; its success closes the import dialog, which in turn lets the
        // outer task end.
        awaitVoid(std::move(importa));
        awaitVoid(std::move(task));
        QCOMPARE(cereriNorma(u"import_extern"_s), 1);
        // Looks through all the messages, so the test does not depend on the report being the last
        // one.
        QVERIFY(std::any_of(m_mesaje.cbegin(), m_mesaje.cend(),
                            [](const auto &m) { return m.first.startsWith(u"Import aSc Orare: "_s) && !m.second; }));
    }

    // Removes each class match, so that no lesson is left to import, then makes a re-analysis fail
    // and closes the dialog with Esc.
    void importFaraNimicDeImportat()
    {
        m_fisiere.openAnswers = {{platform::PickedFile{u"/tmp/orar.xlsx"_s, u"orar.xlsx"_s, caietDemo()}}};
        auto task = m_ecran->_importAsc();
        auto *d = dialogDeschis<orar_ui::ImportAscDialog>(m_ecran.get(), u"importAscDialog"_s);
        QVERIFY(d);
        QStringList erori;
        // Errors met inside the dialog come through its own signal, so they are collected here and
        // not from the screen's messages.
        connect(d, &orar_ui::ImportAscDialog::eroare, this, [&](const QString &t) { erori.append(t); });
        for (auto it = d->stare().claseMap.begin(); it != d->stare().claseMap.end(); ++it)
            it.value() = std::nullopt;
        // This ends without anyone answering a confirmation, so the import has to stop before
        // asking for one.
        awaitVoid(d->_importa());
        QCOMPARE(erori, QStringList{u"Nu există nicio oră de importat."_s});
        // A failing re-analysis keeps every choice.
        m_demo.server.injectFault(u"import_analizeaza"_s, fault(500, "{}"));
        awaitVoid(d->_reanalizeaza());
        // The second error is the failed re-analysis; the first is the one about nothing to
        // import.
        QCOMPARE(erori.size(), 2);
        QVERIFY(!d->ocupat());
        // A class cleared by hand must stay cleared: the failed analysis may not bring back its
        // guess.
        QCOMPARE(d->stare().claseMap.value(u"5A"_s), std::nullopt);
        // No request running: Esc closes it, as the close button does.
        QPointer<orar_ui::ImportAscDialog> deschis(d);
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!deschis || !deschis->isVisible());
        awaitVoid(std::move(task));
        QCOMPARE(cereriNorma(u"import_extern"_s), 0);
    }

    // A refused write says so in the dialog, which stays open with every choice and usable.
    void importRefuzat()
    {
        m_fisiere.openAnswers = {{platform::PickedFile{u"/tmp/orar.xlsx"_s, u"orar.xlsx"_s, caietDemo()}}};
        auto task = m_ecran->_importAsc();
        auto *d = dialogDeschis<orar_ui::ImportAscDialog>(m_ecran.get(), u"importAscDialog"_s);
        QVERIFY(d);
        // The dialog must have finished its own work first, as the import button is not usable
        // while it is busy.
        QTRY_VERIFY(!d->ocupat());
        QStringList erori;
        connect(d, &orar_ui::ImportAscDialog::eroare, this, [&](const QString &t) { erori.append(t); });
        // A copy, not a reference, so it keeps the matches as they were before the refused write.
        const auto clase = d->stare().claseMap;
        m_demo.server.injectFault(u"import_extern"_s, fault(200, R"({"success":false,"message":"Anul școlar e închis."})"));
        auto *importa = d->findChild<QPushButton *>(u"importa"_s);
        QTRY_VERIFY(importa->isEnabled());
        QTest::mouseClick(importa, Qt::LeftButton);
        auto *c = dialogDeschis<QMessageBox>(d, u"confirmareImport"_s);
        QVERIFY(c);
        QTest::mouseClick(c->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        // Exactly one error is expected, with the server's words and nothing added.
        QTRY_COMPARE(erori, QStringList{u"Anul școlar e închis."_s});
        QTRY_VERIFY(!d->ocupat());
        QVERIFY(d->isVisible());
        // The button must work again, so that the user can repeat the import without choosing the
        // file anew.
        QVERIFY(importa->isEnabled());
        QCOMPARE(d->stare().claseMap, clase);
        QCOMPARE(cereriNorma(u"import_extern"_s), 1);
        // The refusal left the dialog open, so it is closed by hand; until then the task would not
        // end.
        QTest::mouseClick(d->findChild<QToolButton *>(u"inchide"_s), Qt::LeftButton);
        awaitVoid(std::move(task));
        // The screen must be free again even though nothing was imported.
        QVERIFY(!m_ecran->stare().busy);
    }

    // While the import's write is held by the stand-in, Esc and the close button leave the
    // dialog open; its outcome is shown whichever way it ends.
    void importWaitsForItsWrite_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        test_fixture::randuriSalvare(u"aSc import"_s);
    }
    void importWaitsForItsWrite()
    {
        QFETCH(int, raspuns);
        // The row carries the reply as a number, which is turned back into the enum here.
        const auto r = test_fixture::Raspuns(raspuns);
        m_fisiere.openAnswers = {{platform::PickedFile{u"/tmp/orar.xlsx"_s, u"orar.xlsx"_s, caietDemo()}}};
        auto task = m_ecran->_importAsc();
        QPointer<orar_ui::ImportAscDialog> d = dialogDeschis<orar_ui::ImportAscDialog>(m_ecran.get(), u"importAscDialog"_s);
        QVERIFY(d);
        QTRY_VERIFY(!d->ocupat());
        QStringList erori;
        connect(d, &orar_ui::ImportAscDialog::eroare, this, [&](const QString &t) { erori.append(t); });
        // All three replies are held for the same time, so the attempt to close takes place before
        // any of them arrives.
        m_demo.server.injectFault(u"import_extern"_s,
                                  r == test_fixture::Raspuns::Acceptat ? test_fixture::raspunsLent(400)
                                  : r == test_fixture::Raspuns::Refuzat
                                      ? fault(200, R"({"success":false,"message":"Anul școlar e închis."})", 400)
                                      : fault(500, R"({"success":false,"message":"Eroare internă"})", 400));
        auto *importa = d->findChild<QPushButton *>(u"importa"_s);
        QTRY_VERIFY(importa->isEnabled());
        QTest::mouseClick(importa, Qt::LeftButton);
        auto *c = dialogDeschis<QMessageBox>(d, u"confirmareImport"_s);
        QVERIFY(c);
        QTest::mouseClick(c->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        // Waits for the write to reach the server; before that the confirmation may still be
        // closing and the hold could not be checked.
        QTRY_COMPARE(cereriNorma(u"import_extern"_s), 1);
        // This dialog has no typed text to follow, so no field is passed.
        test_fixture::verificaTinutInSalvare(d, nullptr);
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (r == test_fixture::Raspuns::Acceptat) {
            // A success closes the dialog by itself, so the task can be awaited without a click.
            awaitVoid(std::move(task));
            QVERIFY(!d || !d->isVisible());
            QVERIFY(std::any_of(m_mesaje.cbegin(), m_mesaje.cend(),
                                [](const auto &m) { return m.first.startsWith(u"Import aSc Orare: "_s) && !m.second; }));
            return;
        }
        // One failed write gives one error, neither lost nor repeated. Its exact text is checked
        // only for the refusal, not for status 500.
        QTRY_COMPARE(erori.size(), 1);
        if (r == test_fixture::Raspuns::Refuzat)
            QCOMPARE(erori.first(), u"Anul școlar e închis."_s);
        // The error may be shown a moment before the dialog is free again, so this waits before
        // using the close button.
        QTRY_VERIFY(!d->ocupat());
        QVERIFY(d->isVisible());
        QTest::mouseClick(d->findChild<QToolButton *>(u"inchide"_s), Qt::LeftButton);
        // With the dialog closed the task can end, and it is awaited so that no work is left
        // running when cleanup() destroys the screen.
        awaitVoid(std::move(task));
    }
};

QTEST_MAIN(TstOrarNormaImport)
#include "tst_orar_norma_import.moc"
