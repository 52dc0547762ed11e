/*
 * Drives the staffing screens of the demo app end to end, as a logged-in secretary would, checking
 * screen state and saving screenshots on the way. Both walks log in, wait for a school year to be
 * selected, open the group page and enter by its menu. The first stays with searching and opening
 * a chair; the second changes data and goes on to the documents. Nearly every action is followed
 * by a polling check, since the results arrive through the event loop. Later steps use what
 * earlier ones left, so their order matters.
 */
#include "demo_walk.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "screens/incadrare/incadrare_clasa_dialog.h"
#include "screens/incadrare/incadrare_formatiuni_dialog.h"
#include "screens/incadrare/incadrare_introducere_screen.h"
#include "screens/incadrare/incadrare_screen.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"

using namespace Qt::StringLiterals;

// Each private slot is a test of its own that Qt Test can run by name, which is why both log in
// and navigate from the start rather than lean on the other.
class TstWalkIncadrare : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    void walkIncadrare()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        // A year id above zero means a year has been selected. Navigation waits for it, so the
        // screens open with a year in place.
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/grup-isj"_s);
        click(u"menu_incadrare"_s);
        QCOMPARE(routerProvider().location(), u"/incadrare-introducere"_s);
        auto *ecran = qobject_cast<IncadrareIntroducereScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().incarcare && !ecran->stare().catedre.isEmpty());
        // Both names: the volume's teachers include other Ștefans.
        type(u"cautare"_s, u"stefan andrei"_s);
        // The filter's result and the rows the list shows are checked separately, so a list that
        // isn't refreshed after the search fails here. With exactly one row left, row 0 below must
        // be the searched teacher.
        QCOMPARE(ecran->_catedreFiltrate().size(), 1);
        QCOMPARE(ecran->lista()->model()->rowCount(), 1);
        lista_fixture::clic(ecran->lista(), 0);
        QTRY_VERIFY(ecran->stare().detaliu.has_value());
        saveScreenshot(m_app.face.get(), u"walk_incadrare"_s);
        click(u"catedraNoua"_s);
        QDialog *d = nullptr;
        // The assignment sits inside the condition so that every poll looks the dialog up again.
        // While it doesn't exist d is null and the && stops before isVisible().
        QTRY_VERIFY((d = top()->findChild<QDialog *>(u"dialogCatedra"_s)) && d->isVisible());
        saveScreenshot(d, u"walk_incadrare_dialog"_s);
        d->reject();
        routerProvider().pop();
        QCOMPARE(routerProvider().location(), u"/grup-isj"_s);
    }

    // A chair's classes: one added as V A with its plan, a row's plan compared, post remarks filled.
    void walkIncadrareClase()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/grup-isj"_s);
        click(u"menu_incadrare"_s);
        auto *ecran = qobject_cast<IncadrareIntroducereScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().incarcare && !ecran->stare().catedre.isEmpty());
        // The chair is found by id, not by position, so the order and number of rows don't matter.
        // A negative row means the id isn't in the list.
        const int rand = ecran->lista()->model()->randCuId(502);
        QVERIFY(rand >= 0);
        lista_fixture::clic(ecran->lista(), rand);
        // Having a detail isn't enough: its loading must also have ended before the tab's button
        // is used.
        QTRY_VERIFY(ecran->stare().detaliu.has_value() && !ecran->stare().incarcareDetaliu);
        w<QWidget>(u"tabTc"_s)->findChild<QPushButton *>(u"adaugaClasa"_s)->click();
        incadrare_ui::_DialogClasa *d = nullptr;
        QTRY_VERIFY((d = top()->findChild<incadrare_ui::_DialogClasa *>(u"dialogClasa"_s)) && d->isVisible());
        // Selects by item data, not by shown text. setCurrentIndex alone doesn't emit activated,
        // which Qt keeps for user choices, so it is emitted by hand for handlers connected to that
        // signal.
        const auto alege = [](QComboBox *c, const QVariant &v) {
            const int i = c->findData(v);
            c->setCurrentIndex(i);
            Q_EMIT c->activated(i);
        };
        alege(d->findChild<QComboBox *>(u"anStudiu"_s), u"VIII"_s);
        alege(d->findChild<QComboBox *>(u"litera"_s), u"A"_s);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"ore"_s), u"4"_s);
        // Escape is pressed with unsaved input in the form. The dialog has to survive it, because
        // the next steps go on filling and saving the same d.
        QVERIFY(intreabaLaPlecare(d, [&] { QTest::keyClick(d->findChild<QLineEdit *>(u"ore"_s), Qt::Key_Escape); }));
        alege(d->findChild<QComboBox *>(u"structura"_s), 1);
        QTRY_VERIFY(d->findChild<incadrare_ui::_PlanCadruView *>());
        QTest::qWait(100);   // the rebuilt parts are shown on the next pass
        saveScreenshot(d, u"walk_incadrare_clasa"_s);
        d->salveaza()->click();
        // The count must be exactly one, so both a class that never appears and one added twice
        // fail.
        QTRY_COMPARE(test_fixture::texte(ecran, u"numeClasa"_s).count(u"VIII A"_s), 1);
        QTRY_VERIFY(!ecran->stare().ocupat);
        ecran->findChild<QToolButton *>(u"planClasa"_s)->click();
        QDialog *plan = nullptr;
        QTRY_VERIFY((plan = top()->findChild<QDialog *>(u"dialogPlanCadru"_s)) && plan->isVisible());
        // The dialog can be visible before its plan is; the total's label is the sign that the
        // content has been built.
        QTRY_VERIFY(plan->findChild<QLabel *>(u"totalRepartizat"_s));
        QTest::qWait(100);   // the rebuilt parts are shown on the next pass
        saveScreenshot(plan, u"walk_incadrare_plan"_s);
        plan->reject();
        ecran->findChild<QTabWidget *>(u"taburi"_s)->setCurrentIndex(2);
        w<QPushButton>(u"completeazaObs"_s)->click();
        incadrare_ui::_DialogObsPost *obs = nullptr;
        QTRY_VERIFY((obs = top()->findChild<incadrare_ui::_DialogObsPost *>(u"dialogObsPost"_s)) && obs->isVisible());
        alege(obs->findChild<QComboBox *>(u"statut"_s), 1);
        alege(obs->findChild<QComboBox *>(u"viabilitate"_s), 3);
        obs->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(ecran->findChild<QTabWidget *>(u"taburi"_s)->tabText(2), u"Observaţii post ●"_s);
        QTest::qWait(100);   // the rebuilt parts are shown on the next pass
        saveScreenshot(m_app.face.get(), u"walk_incadrare_obs"_s);

        // The formations: the unlinked rows linked, a take-over from a source after its preview,
        // one added, edited and deleted, one of two candidate plans confirmed.
        click(u"formatiuni"_s);
        incadrare_ui::DialogFormatiuni *f = nullptr;
        QTRY_VERIFY((f = top()->findChild<incadrare_ui::DialogFormatiuni *>(u"dialogFormatiuni"_s)) && f->isVisible());
        // True when the formations dialog is neither loading nor saving. The waits below pair it
        // with the expected result, so that the next click doesn't land in the middle of an
        // operation.
        const auto liber = [&f] { return !f->stare().incarcare && !f->stare().ocupat; };
        const auto inDialog = [&f](const QString &nume) { return test_fixture::dialogDeschis(f, nume); };
        QTRY_VERIFY(liber() && f->findChild<QPushButton *>(u"leaga"_s));
        f->findChild<QPushButton *>(u"leaga"_s)->click();
        inDialog(u"confirmaLeaga"_s)->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(liber() && !f->findChild<QWidget *>(u"bannerNelegate"_s));
        QTRY_VERIFY(liber() && f->findChild<QWidget *>(u"sursa_an_precedent"_s));
        // Taken before the take-over, as the check below needs growth against it and not only a
        // fixed total.
        const qsizetype inaintePreluare = f->stare().formatiuni.size();
        f->findChild<QWidget *>(u"sursa_an_precedent"_s)->findChild<QPushButton *>(u"preia"_s)->click();
        QDialog *pre = inDialog(u"previzualizarePreluare"_s);
        QVERIFY(pre);
        pre->findChild<QPushButton *>(u"adauga"_s)->click();
        // Nine in the demo; at volume the school's own come first.
        QTRY_VERIFY(liber() && f->stare().formatiuni.size() > inaintePreluare
                    && (qEnvironmentVariableIsSet("VERIDAN_DEMO_VOLUM") || f->stare().formatiuni.size() == 9));
        // The baseline for the rest of the dialog: in the demo 9 becomes 10 after the addition and
        // 9 again after the deletion, and the screen behind must also show 9 once the dialog is
        // closed.
        const qsizetype inainteNoua = f->stare().formatiuni.size();   // 9 in the demo, more at volume
        f->findChild<QPushButton *>(u"formatiuneNoua"_s)->click();
        auto *edit = test_fixture::dialogDeschis<incadrare_ui::_DialogFormatiuneEdit>(f, u"dialogFormatiuneEdit"_s);
        QVERIFY(edit);
        QTest::keyClicks(edit->camp(u"tip_formatiune"_s), u"Clasa"_s);
        QTest::keyClicks(edit->camp(u"nume_clasa"_s), u"a IX-a C"_s);
        QVERIFY(intreabaLaPlecare(edit, [&] { QTest::keyClick(edit->camp(u"nume_clasa"_s), Qt::Key_Escape); }));
        QTest::qWait(100);
        saveScreenshot(edit, u"walk_incadrare_formatiune"_s);
        edit->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(liber() && f->stare().formatiuni.size() == inainteNoua + 1);
        // Relies on the new formation being last in the state. The edit and the deletion below
        // both go by this id.
        const int idNou = f->stare().formatiuni.last().value(u"id_formatiune"_s).toInt();
        // A click on the formation's button once the list takes clicks.
        const auto butonF = [&f, &liber](int id, const QString &cheie) {
            // The row is looked up from the id on each call, after the wait, because additions and
            // deletions can move rows.
            QTRY_VERIFY(liber() && f->lista()->isEnabled() && f->lista()->model()->randCuId(id) >= 0);
            QVERIFY(lista_fixture::apasaActiune(f->lista(), f->lista()->model()->randCuId(id), cheie));
        };
        butonF(idNou, u"modifica"_s);
        edit = test_fixture::dialogDeschis<incadrare_ui::_DialogFormatiuneEdit>(f, u"dialogFormatiuneEdit"_s);
        QVERIFY(edit);
        // setText replaces the whole content, while keyClicks would type into what is already
        // there.
        edit->camp(u"profil"_s)->setText(u"uman"_s);
        edit->findChild<QPushButton *>(u"salveaza"_s)->click();
        butonF(idNou, u"sterge"_s);
        inDialog(u"confirmaSterge"_s)->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(liber() && f->stare().formatiuni.size() == inainteNoua);
        QTest::qWait(100);
        saveScreenshot(f, u"walk_incadrare_formatiuni"_s);
        butonF(7, u"planCadru"_s);
        QDialog *planuri = inDialog(u"dialogPlanuri"_s);
        QVERIFY(planuri);
        alege(planuri->findChild<QComboBox *>(u"planClasa"_s), 901);
        const QPointer<QDialog> vizualizare(planuri);   // closed and deleted with the confirmation
        planuri->findChild<QPushButton *>(u"confirmaPlan"_s)->click();
        // The QPointer turns null when the dialog is destroyed, so this waits for the real
        // deletion; the raw planuri pointer couldn't tell.
        QTRY_VERIFY(liber() && !vizualizare);
        f->findChild<QPushButton *>(u"inchide"_s)->click();
        QTRY_COMPARE(ecran->stare().formatiuni.size(), inainteNoua);
        routerProvider().pop();
        QCOMPARE(routerProvider().location(), u"/grup-isj"_s);

        // The documents: each kind as PDF and workbook, the project through its archive.
        QList<QUrl> deschise;
        // Records each URL instead of opening it on the desktop, and returns true to report
        // success to the caller.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url);
            return true;
        });
        // The opener holds a reference to the local deschise. Declared after it, the guard is
        // destroyed first, and it also runs when a failed check returns early.
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        for (const QString &tip : {u"incadrare_detaliat"_s, u"incadrare_fisa"_s, u"incadrare_vacante"_s,
                                   u"incadrare_proiect"_s}) {
            // The menu entry is named after the document kind, as in menu_incadrare_fisa, except
            // that incadrare_detaliat sits under menu_incadrare_raport.
            click(u"menu_"_s + (tip == u"incadrare_detaliat" ? u"incadrare_raport"_s : tip));
            auto *doc = qobject_cast<IncadrareScreen *>(top());
            QVERIFY2(doc, qPrintable(tip));
            QCOMPARE(doc->tip().tip, tip);
            // Counted anew for each kind, as deschise keeps growing. The first three kinds add two
            // files each, so the project starts at n = 6 and ends at 10: PDF, workbook, rewritten
            // PDF, archived file.
            const qsizetype n = deschise.size();
            click(u"generarePdf"_s);
            QTRY_VERIFY(deschise.size() == n + 1 && !doc->stare().ocupat);
            // toLocalFile() is empty for a URL that isn't a local file, so this also checks that a
            // file was opened.
            QVERIFY(deschise.last().toLocalFile().endsWith(u".pdf"_s));
            click(u"exportExcel"_s);
            QTRY_VERIFY(deschise.size() == n + 2 && !doc->stare().ocupat);
            QVERIFY(deschise.last().toLocalFile().endsWith(u".xlsx"_s));
            if (tip == u"incadrare_proiect") {
                // A second PDF of the project raises the rewrite question, as the first one is
                // already archived. The file is opened only after the answer, hence n + 3.
                click(u"generarePdf"_s);
                QDialog *q = nullptr;
                QTRY_VERIFY((q = top()->findChild<QDialog *>(u"rescriereArhiva"_s)) && q->isVisible());
                QTest::qWait(100);
                saveScreenshot(q, u"walk_incadrare_rescriere"_s);
                q->findChild<QPushButton *>(u"rescrie"_s)->click();
                QTRY_VERIFY(deschise.size() == n + 3 && !doc->stare().ocupat);
                click(u"proiecteArhivate"_s);
                QDialog *arhiva = nullptr;
                QTRY_VERIFY((arhiva = top()->findChild<QDialog *>(u"dialogArhiva"_s)) && arhiva->isVisible());
                QTRY_COMPARE(arhiva->findChildren<kit::CardClic *>(u"randArhiva"_s).size(), 3);
                QTest::qWait(100);
                saveScreenshot(arhiva, u"walk_incadrare_arhiva"_s);
                arhiva->findChildren<QPushButton *>(u"stergeArhiva"_s).last()->click();
                QDialog *q2 = nullptr;
                QTRY_VERIFY((q2 = top()->findChild<QDialog *>(u"confirmaStergereArhiva"_s)) && q2->isVisible());
                q2->findChild<QPushButton *>(u"stergeDefinitiv"_s)->click();
                // Waits for the deleted row to go, from 3 to 2, so that last() in the next line
                // picks a row that remains.
                QTRY_COMPARE(arhiva->findChildren<kit::CardClic *>(u"randArhiva"_s).size(), 2);
                QTest::mouseClick(arhiva->findChildren<kit::CardClic *>(u"randArhiva"_s).last(), Qt::LeftButton);
                QTRY_VERIFY(deschise.size() == n + 4 && !doc->stare().ocupat);
                QVERIFY(deschise.last().toLocalFile().endsWith(u"arhiva_incadrare_proiect_2024-2025.pdf"_s));
            }
            QTest::qWait(100);
            saveScreenshot(m_app.face.get(), u"walk_incadrare_documente_"_s + tip);
            // Every turn must end back on the group page, where the next kind's menu entry is
            // clicked.
            click(u"inapoi"_s);
            QCOMPARE(routerProvider().location(), u"/grup-isj"_s);
        }
    }
};

// Supplies main() with a QApplication, needed for widgets. The moc include follows because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstWalkIncadrare)
#include "tst_walk_incadrare.moc"
