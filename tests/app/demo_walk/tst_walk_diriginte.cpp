/*
 * Follows a class tutor through the tabs of the class page, and the secretary through the
 * administration of class catalogues, in a demo application. The slots change data through the
 * real dialogs, then leave the page or sign in as somebody else and check what is read back. Steps
 * that recur are wrapped in local lambdas, which wait for loading to end and report failure by
 * their result. Opened files are caught by a hook, and two of the slots also move the user folders
 * into a temporary directory so that the exported paths can be checked.
 */
#include "demo_walk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include "core/burse/burse_intro_model.h"
#include "core/diriginte/situatie_elevi_model.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "screens/cadre/home_cadre_screen.h"
#include "screens/cadre_la_clase/an_studiu_cataloage_screen.h"
#include "screens/cadre_la_clase/catalog_editor_screen.h"
#include "screens/cadre_la_clase/propunere_coloane.h"
#include "screens/diriginte/absente_nemotivate_tab.h"
#include "screens/diriginte/adrese_elevi_tab.h"
#include "screens/diriginte/carnet_elev_tab.h"
#include "screens/diriginte/catalog_ordine_tab.h"
#include "screens/diriginte/condica_orar_screen.h"
#include "screens/diriginte/contacte_parinti_tab.h"
#include "screens/diriginte/diriginte_screen.h"
#include "screens/diriginte/mentiuni_tab.h"
#include "screens/diriginte/raport_consiliu_dialog.h"
#include "screens/diriginte/registru_matricol_tab.h"
#include "screens/diriginte/situatie_elevi_tab.h"
#include "screens/diriginte/situatie_elevi_view.h"
#include "screens/diriginte/statistici_tab.h"
#include "screens/diriginte/carnet_raport_screen.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_salvare.h"

using namespace Qt::StringLiterals;

// Each slot signs in on its own and keeps its helpers as lambdas over its local variables. Similar
// lambdas in different slots therefore wait for different things: a message on the tab in one, a
// signal in another.
class TstWalkDiriginte : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    // The demo tutor opens "Diriginte — a V-a A" from the home, excuses absences of two
    // pupils, fills an address, a register entry, a contact and a remark with "AMÂNAT",
    // sees each again after leaving its tab, and exports the class timetable.
    void walkDiriginte()
    {
        // Stands in for the user's home and is deleted with its files when the slot ends. The
        // Downloads folder is created in advance, as the timetable export is expected there.
        QTemporaryDir acasa;
        QDir(acasa.path()).mkpath(u"Downloads"_s);
        platform::setUserFoldersRootForTests(acasa.path());
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        // The guard also runs when a failed check returns early, so neither override reaches the
        // next slot. It is declared after acasa and deschise and is therefore destroyed before
        // them, while the path and the list are still valid.
        const auto inapoi = qScopeGuard([] {
            platform::setUserFoldersRootForTests(std::nullopt);
            platform::setUrlOpenerForTests({});
        });
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        // The state must name the class and have finished loading before the card is looked for,
        // since the card appears only afterwards.
        QTRY_VERIFY(home->stare().diriginte && !home->stare().loading);
        QTRY_VERIFY(home->findChild<QWidget *>(u"cardDiriginte"_s));
        QTest::mouseClick(home->findChild<QWidget *>(u"cardDiriginte"_s), Qt::LeftButton);
        auto *ecran = qobject_cast<DiriginteScreen *>(top());
        QVERIFY(ecran);
        // True once the tab has stopped loading, within five seconds. It is false for a null
        // pointer or a page that is no TabDiriginte, so it also checks the type for its callers.
        const auto asteapta = [](QWidget *w) {
            auto *tab = qobject_cast<diriginte_ui::TabDiriginte *>(w);
            return tab && QTest::qWaitFor([tab] { return !tab->seIncarca(); }, 5000);
        };
        // Waits up to five seconds for a visible dialog of this name under the top page. After a
        // timeout it returns what the last poll found: null, or a dialog that is not visible.
        const auto dialog = [this](const QString &nume) -> QDialog * {
            QDialog *gasit = nullptr;
            [[maybe_unused]] const bool ok = QTest::qWaitFor([&] {
                gasit = top()->findChild<QDialog *>(nume);
                return gasit && gasit->isVisible();
            }, 5000);
            return gasit;
        };
        // Clears the field before typing, so an existing value is replaced and not extended.
        const auto scrie = [](QWidget *d, const QString &camp, const QString &text) {
            auto *edit = d->findChild<QLineEdit *>(camp);
            edit->clear();
            QTest::keyClicks(edit, text);
        };
        // A save counts as done when a message has arrived, its tone is green and the tab has
        // loaded again. The order protects the access to ton, which needs a message to be there. A
        // message left from an earlier save would end the wait at once; here each tab saves only
        // once.
        const auto salveaza = [&asteapta](QWidget *tab, QDialog *d) {
            auto *t = qobject_cast<diriginte_ui::TabDiriginte *>(tab);
            QTest::mouseClick(d->findChild<QAbstractButton *>(u"salveaza"_s), Qt::LeftButton);
            return QTest::qWaitFor([t] { return t->ultimulMesaj().has_value(); }, 5000)
                && t->ultimulMesaj()->ton == diriginte::Ton::Verde && asteapta(t);
        };
        // Looks the pupil up in the list the tab holds now, so after a reload it returns the fresh
        // record. An unknown id gives an empty object.
        const auto elev = [](QWidget *tab, int id) {
            for (const QJsonObject &e : qobject_cast<diriginte_ui::TabListaElevi *>(tab)->elevi())
                if (e.value(u"id_elevi_siiir"_s).toInt() == id)
                    return e;
            return QJsonObject{};
        };

        // Excusing: the absences of two pupils, green, then the list without them.
        auto *absente = qobject_cast<AbsenteNemotivateTab *>(ecran->pagina());
        QVERIFY(asteapta(absente));
        kit::ListaCarduri *randuriAbsente = absente->lista();
        // Opens the collapsed rows. Comparing with an optional holding false matters: a row that
        // cannot be expanded has no value, and an open one holds true, and neither is equal to it.
        // The row count is read again on every turn because expanding a row adds others.
        for (int i = 0; i < randuriAbsente->model()->rowCount(); ++i)
            if (randuriAbsente->model()->rand(i).desfasurat == std::optional<bool>(false))
                lista_fixture::clic(randuriAbsente, i);
        for (int i = 0; i < randuriAbsente->model()->rowCount(); ++i) {
            const kit::RandCard &r = randuriAbsente->model()->rand(i);
            // Only rows with a tick box can be chosen. The ids are compared as numbers, and one
            // that is not a number becomes 0 and matches neither.
            if (r.bifa && (r.id.toInt() == 9003 || r.id.toInt() == 9006))
                lista_fixture::bifeaza(randuriAbsente, i);
        }
        // Both absences must have been found and ticked; a missing one would otherwise go
        // unnoticed until after the excusing.
        QCOMPARE(absente->selectie().size(), 2);
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_diriginte_absente"_s);
        click(u"motiveaza"_s);
        QTRY_VERIFY(absente->ultimulMesaj().has_value());
        QCOMPARE(absente->ultimulMesaj()->ton, diriginte::Ton::Verde);
        QVERIFY(asteapta(absente));
        // After the reload neither absence may be offered for ticking. Rows without a tick box are
        // passed over, as an equal id there does not stand for an absence that can be excused.
        for (const kit::RandCard &r : absente->lista()->model()->randuri())
            QVERIFY(!r.bifa || (r.id.toInt() != 9003 && r.id.toInt() != 9006));

        // An address, then away and back.
        QVERIFY(test_fixture::apasaTab(ecran->bara(), 2));
        QVERIFY(asteapta(ecran->pagina()));
        // The editor is opened by a call with the pupil's record, not by a click on the row. The
        // call has to return while the dialog is open, because the dialog is looked up and filled
        // afterwards.
        qobject_cast<AdreseEleviTab *>(ecran->pagina())->editeaza(elev(ecran->pagina(), 5));
        QDialog *d = dialog(u"dialogAdresa"_s);
        QVERIFY(d);
        scrie(d, u"localitate"_s, u"Demo"_s);
        scrie(d, u"strada"_s, u"Str. Castanilor"_s);
        scrie(d, u"numar"_s, u"21"_s);
        // With fields changed, Escape must lead to a question and leave the dialog open, since it
        // is saved below.
        QVERIFY(intreabaLaPlecare(d, [d] { QTest::keyClick(d, Qt::Key_Escape); }));
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_diriginte_adresa"_s);
        QVERIFY(salveaza(ecran->pagina(), d));

        // A register entry.
        QVERIFY(test_fixture::apasaTab(ecran->bara(), 3));
        QVERIFY(asteapta(ecran->pagina()));
        qobject_cast<RegistruMatricolTab *>(ecran->pagina())->editeaza(elev(ecran->pagina(), 4));
        d = dialog(u"dialogRegistru"_s);
        // The number typed as text is read back as the integer 214 further down.
        scrie(d, u"numar"_s, u"214"_s);
        scrie(d, u"volumul"_s, u"III"_s);
        scrie(d, u"pagina"_s, u"18"_s);
        QVERIFY(intreabaLaPlecare(d, [d] { QTest::keyClick(d, Qt::Key_Escape); }));
        QVERIFY(salveaza(ecran->pagina(), d));

        // A contact.
        QVERIFY(test_fixture::apasaTab(ecran->bara(), 4));
        QVERIFY(asteapta(ecran->pagina()));
        qobject_cast<ContacteParintiTab *>(ecran->pagina())->editeaza(elev(ecran->pagina(), 4));
        d = dialog(u"dialogContact"_s);
        scrie(d, u"email"_s, u"popa.familia@demo.ro"_s);
        d->findChild<QCheckBox *>(u"primesteEmail"_s)->click();
        QVERIFY(intreabaLaPlecare(d, [d] { QTest::keyClick(d, Qt::Key_Escape); }));
        QVERIFY(salveaza(ecran->pagina(), d));
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_diriginte_contacte"_s);

        // A remark postponing the situation.
        QVERIFY(test_fixture::apasaTab(ecran->bara(), 6));
        QVERIFY(asteapta(ecran->pagina()));
        qobject_cast<MentiuniTab *>(ecran->pagina())->editeaza(elev(ecran->pagina(), 4));
        auto *mentiune = qobject_cast<DialogMentiune *>(dialog(u"dialogMentiune"_s));
        QVERIFY(mentiune);
        mentiune->setText(u"Amânat la matematică"_s);
        // The markers share one object name and are told apart by how their text begins, so any
        // text after "AMÂNAT" does not matter.
        for (QAbstractButton *b : mentiune->findChildren<QAbstractButton *>(u"chipMarcaj"_s))
            if (b->text().startsWith(u"AMÂNAT"_s))
                b->click();
        QVERIFY(intreabaLaPlecare(mentiune, [mentiune] { QTest::keyClick(mentiune, Qt::Key_Escape); }));
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_diriginte_mentiune"_s);
        QVERIFY(salveaza(ecran->pagina(), mentiune));

        // Each one is there again after leaving its tab and coming back.
        const QList<std::pair<int, std::function<bool(const QJsonObject &)>>> revederi{
            {2, [](const QJsonObject &e) { return e.value(u"adresa"_s).toObject().value(u"strada"_s) == u"Str. Castanilor"_s; }},
            {3, [](const QJsonObject &e) { return e.value(u"registru"_s).toObject().value(u"numar"_s).toInt() == 214; }},
            {4, [](const QJsonObject &e) { return e.value(u"email"_s) == u"popa.familia@demo.ro"_s; }},
            {6, [](const QJsonObject &e) { return e.value(u"mentiuni"_s) == u"Amânat la matematică ..."_s; }},
        };
        for (const auto &[tab, vazut] : revederi) {
            // Tab 0 is opened in between, so each page is really left and entered again before its
            // data is read.
            QVERIFY(test_fixture::apasaTab(ecran->bara(), 0));
            QVERIFY(test_fixture::apasaTab(ecran->bara(), tab));
            QVERIFY(asteapta(ecran->pagina()));
            // The address was written for pupil 5, the other three entries for pupil 4. For tab 3
            // this means finding pupil 4 and expecting register number 214; on tab 6 the remark is
            // expected with " ..." after the typed words. The tab number is the failure message,
            // because all turns fail at the same line.
            QVERIFY2(vazut(elev(ecran->pagina(), tab == 2 ? 5 : 4)), qPrintable(QString::number(tab)));
        }
        routerProvider().pop();
        // No wait is needed: the pop takes effect at once, and the same home instance must be on
        // top, so home can be used again below.
        QCOMPARE(top(), home);

        // The class timetable, exported under the class's name and opened.
        QWidget *tile = nullptr;
        // All tiles have the same object name, so the wanted one is picked by its title property.
        // The pointer stays null if no tile has that title.
        for (QWidget *t : home->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == u"Orar clasă (condică)")
                tile = t;
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton);
        auto *orar = qobject_cast<CondicaOrarScreen *>(top());
        QVERIFY(orar);
        QTRY_VERIFY(!orar->stare().loading && orar->stare().orar);
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_diriginte_orar"_s);
        click(u"exportaPdf"_s);
        // The file name comes from the class name with the space and the hyphen turned into
        // underscores: "a V-a A" gives "a_V_a_A".
        const QString cale = QDir(acasa.path()).filePath(u"Downloads/orar_a_V_a_A.pdf"_s);
        // Comparing the whole list checks two things at once: the export opened exactly one file,
        // and it was this one.
        QTRY_COMPARE(deschise, QStringList{cale});
        QVERIFY(QFile::exists(cale));
        routerProvider().pop();
        QCOMPARE(top(), home);
    }

    // The tutor writes the class catalogue's header and conduct column, sees the column-25
    // warning go and downloads the PDF; the secretary generates a missing catalogue and writes
    // proposals into it, sets a year of study, blocks the tutor and uniformises the director;
    // the tutor's tab is then view-only.
    void walkCatalogOrdine()
    {
        // The user folders are not redirected in this slot, so the PDF downloaded later is removed
        // by hand.
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        // Goes from the home page to the catalogue tab and returns it loaded, or null as soon as a
        // stage fails. It cannot use QVERIFY, which by default returns without a value and so does
        // not compile in a function returning a pointer. The caller checks the result instead.
        const auto tabCatalog = [this]() -> CatalogOrdineTab * {
            auto *home = qobject_cast<HomeCadreScreen *>(top());
            if (!home || !QTest::qWaitFor([home] { return home->findChild<QWidget *>(u"cardDiriginte"_s) != nullptr; }, 5000))
                return nullptr;
            QTest::mouseClick(home->findChild<QWidget *>(u"cardDiriginte"_s), Qt::LeftButton);
            auto *ecran = qobject_cast<DiriginteScreen *>(top());
            if (!ecran)
                return nullptr;
            if (!test_fixture::apasaTab(ecran->bara(), 5))
                return nullptr;
            auto *tab = qobject_cast<CatalogOrdineTab *>(ecran->pagina());

            if (!tab || !QTest::qWaitFor([tab] { return !tab->seIncarca(); }, 15000))
                return nullptr;
            // With a second class (the volume's) the tab lists the tutor's classes first: the
            // demo's is opened from its card.
            for (QWidget *card : tab->findChildren<QWidget *>(u"cardClasaCatalog"_s)) {
                // Cards of other classes, or cards that do not become visible, are skipped. With a
                // single class there are no cards, and the tab is returned as it is.
                if (!test_fixture::texte(card, u"titluDialog"_s).contains(u"a V-a A"_s)
                    || !QTest::qWaitFor([card] { return card->isVisible(); }, 5000))
                    continue;
                QSignalSpy incarcat(tab, &CatalogOrdineTab::incarcat);
                QTest::mouseClick(card, Qt::LeftButton);
                // QSignalSpy::wait counts only signals that arrive after it is called, so the
                // catalogue has to finish loading in a later turn of the event loop and not inside
                // the click.
                if (!incarcat.wait(20000))
                    return nullptr;
                // Stops at the first match, because the other card pointers were collected before
                // the click and the tab may have replaced those cards since.
                break;
            }
            return tab;
        };
        // Clicks the save button and waits for the tab to load again, then requires a green
        // message. The message is read only after the reload, when the tab has set it.
        const auto salveaza = [](CatalogOrdineTab *tab, kit::DialogSalvare *d) {
            QSignalSpy incarcat(tab, &CatalogOrdineTab::incarcat);
            QTest::mouseClick(d->butonSalveaza(), Qt::LeftButton);
            return incarcat.wait(5000) && tab->ultimulMesaj()->ton == diriginte::Ton::Verde;
        };

        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        CatalogOrdineTab *tab = tabCatalog();
        QVERIFY(tab);
        // The whole list is compared, so the warning must appear exactly once. The same lookup
        // must come back empty after column 25 has been added.
        QCOMPARE(test_fixture::texte(tab, u"textAvertisment25"_s), QStringList{u"Coloana 25 (PURTARE) nu este configurată!"_s});
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_catalog_ordine_tutore"_s);
        click(u"editeazaAntet"_s);
        auto *antet = test_fixture::dialogDeschis<kit::DialogSalvare>(top(), u"dialogAntetCatalog"_s);
        QVERIFY(antet);
        antet->findChild<QLineEdit *>(u"secretar"_s)->setText(u"Popescu Maria"_s);
        QVERIFY(salveaza(tab, antet));
        click(u"adaugaColoana"_s);
        auto *coloana = test_fixture::dialogDeschis<kit::DialogSalvare>(top(), u"dialogColoanaCatalog"_s);
        QVERIFY(coloana);
        coloana->findChild<QLineEdit *>(u"numarColoana"_s)->setText(u"25"_s);
        coloana->findChild<QLineEdit *>(u"cautaProfesor"_s)->setText(u"IONESCU ANDREEA"_s);
        coloana->findChild<QLineEdit *>(u"cautaDisciplina"_s)->setText(u"Purtare"_s);
        QVERIFY(intreabaLaPlecare(coloana, [coloana] { QTest::keyClick(coloana, Qt::Key_Escape); }));
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(coloana, u"walk_catalog_ordine_coloana"_s);
        QVERIFY(salveaza(tab, coloana));
        QVERIFY(test_fixture::texte(tab, u"textAvertisment25"_s).isEmpty());
        click(u"descarcaPdf"_s);
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().endsWith(u".pdf"_s));
        // Cleans up the real file that the download left in the user's folder.
        QFile::remove(deschise.first());

        // The demo application starts afresh for another user, while what the tutor or the
        // secretary saved has to remain on the server. Widget pointers from before must not be
        // used after this; tab is assigned again after the last sign-in.
        m_app.reset();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_admin_catalog"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/grup-administrare"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_cataloage_clase"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/an-studiu-cataloage"_s);
        auto *lista = qobject_cast<AnStudiuCataloageScreen *>(top());
        QVERIFY(lista);
        QTRY_VERIFY(!lista->stare().loading && !lista->stare().randuri.isEmpty());
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_an_studiu_cataloage"_s);
        // A click on a class card's button (found by name, among the volume's classes too).
        const auto clicClasa = [lista](const QString &clasa, const QString &cheie) {
            // The row is found by class name at every click, since each action reloads the list
            // and may move the rows.
            return lista_fixture::apasaActiune(lista->lista(), lista_fixture::rand(lista->lista(), clasa), cheie);
        };
        // Returns a copy of the class's record from the current state, or an empty object if the
        // class is not listed. It must be called again after a reload to see the new values.
        const auto randClasa = [lista](const QString &clasa) {
            for (const QJsonObject &r : lista->stare().randuri)
                if (r.value(u"denumire_clasa"_s).toString() == clasa)
                    return r;
            return QJsonObject();
        };

        // A missing catalogue: generated, the editor opens on it; proposals are written.
        QVERIFY(clicClasa(u"a VI-a A"_s, u"genereaza"_s));
        auto *confirma = test_fixture::dialogDeschis<QMessageBox>(top(), u"confirmaGenerare"_s);
        QVERIFY(confirma);
        test_fixture::apasa(confirma, u"confirma"_s);
        // The editor opens by itself once the catalogue has been generated, so there is no further
        // click, only a wait for the route.
        QTRY_COMPARE(routerProvider().location(), u"/catalog-editor"_s);
        auto *editor = qobject_cast<CatalogEditorScreen *>(top());
        QVERIFY(editor);
        // The end of loading is not enough: the header and the lookups must both have arrived
        // before proposals are asked for.
        QTRY_VERIFY(editor->stare().header.has_value() && !editor->stare().loading && !editor->stare().lookups.isEmpty());
        click(u"propuneColoane"_s);
        auto *cerinte = test_fixture::dialogDeschis<DialogCerinte>(top(), u"dialogCerinte"_s);
        QVERIFY(cerinte);
        // The proposal passes through two dialogs: this button leads from the requirements to the
        // review, and only the review's butonScrie starts the writing.
        cerinte->butonVezi()->click();
        auto *revizie = test_fixture::dialogDeschis<DialogRevizie>(top(), u"dialogRevizie"_s);
        QVERIFY(revizie);
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(revizie, u"walk_catalog_editor_propunere"_s);
        // Created before the click, so the spy is already connected when the result message comes.
        QSignalSpy scris(editor, &CatalogEditorScreen::mesaj);
        revizie->butonScrie()->click();
        QVERIFY(scris.wait(10000));
        // Takes the first argument of the latest message. Only its beginning is compared, which
        // leaves the rest of the wording open.
        QVERIFY(scris.last().first().toString().startsWith(u"Scrise "_s));
        QTRY_VERIFY(!editor->stare().coloane.isEmpty() && !editor->stare().loading);
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_catalog_editor"_s);
        // The list stays alive under the editor, so it can be watched before the pop that makes it
        // reload. The same spy serves the later actions too, because each wait asks for a signal
        // newer than those already counted.
        QSignalSpy reincarcat(lista, &AnStudiuCataloageScreen::incarcat);
        routerProvider().pop();
        QVERIFY(reincarcat.wait(15000));

        // A year from the class's name; the tutor blocked; one director everywhere.
        QVERIFY(clicClasa(u"a IV-a B"_s, u"pune"_s));
        QVERIFY(reincarcat.wait(15000));
        QVERIFY(clicClasa(u"a V-a A"_s, u"blocare"_s));
        QVERIFY(reincarcat.wait(15000));
        // The block is read from the reloaded record and not from the button, so it shows what the
        // server returned.
        QTRY_VERIFY(catalog_ordine::eBlocat(randClasa(u"a V-a A"_s)));
        click(u"uniformizeaza"_s);
        auto *uniform = test_fixture::dialogDeschis<DialogUniformizare>(top(), u"dialogUniformizare"_s);
        QVERIFY(uniform);
        // A field takes part only when it is ticked, so the tick comes before the text. Only the
        // director is ticked here.
        uniform->bifeaza(u"director"_s, true);
        uniform->camp(u"director"_s)->setText(u"Prof. Marinescu Ioan"_s);
        saveScreenshot(uniform, u"walk_uniformizare"_s);
        uniform->butonAplica()->click();
        QVERIFY(reincarcat.wait(15000));
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_an_studiu_cataloage_dupa"_s);

        // The tutor now only views.
        m_app.reset();
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        tab = tabCatalog();
        QVERIFY(tab);
        QVERIFY(tab->findChild<QWidget *>(u"cardBlocat"_s));
        // findChild would also return a hidden button, so null means that the header's edit button
        // was not created at all for a blocked tutor.
        QVERIFY(!tab->findChild<QWidget *>(u"editeazaAntet"_s));
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_catalog_ordine_blocat"_s);
    }

    // The demo tutor saves a pupil's record book under Documents/Rapoarte, filters the pupils'
    // situation (kept across tabs), opens a pupil's detail, saves the council report under
    // Documents/Diriginte, and sees the class's record-book report in "Statistici".
    void walkDiriginteSituatie()
    {
        QTemporaryDir acasa;
        QDir(acasa.path()).mkpath(u"Documents"_s);
        // Documents under the temporary root receives both PDFs, so their paths can be checked and
        // they disappear with the directory.
        platform::setUserFoldersRootForTests(acasa.path());
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto inapoi = qScopeGuard([] {
            platform::setUserFoldersRootForTests(std::nullopt);
            platform::setUrlOpenerForTests({});
        });
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(home->findChild<QWidget *>(u"cardDiriginte"_s));
        QTest::mouseClick(home->findChild<QWidget *>(u"cardDiriginte"_s), Qt::LeftButton);
        auto *ecran = qobject_cast<DiriginteScreen *>(top());
        QVERIFY(ecran);

        // The record book, its PDF, saved.
        QVERIFY(test_fixture::apasaTab(ecran->bara(), 1));
        auto *carnet = qobject_cast<CarnetElevTab *>(ecran->pagina());
        QVERIFY(carnet);
        QTRY_VERIFY(!carnet->seIncarca() && !carnet->elevi().isEmpty());
        lista_fixture::clic(lista_fixture::lista(carnet, u"listaElevi"_s), 0);
        // The record book is fetched after the click on the pupil, and the optional stays empty
        // until it has arrived.
        QTRY_VERIFY(carnet->carnet().has_value());
        QTest::qWait(50);
        saveScreenshot(m_app.face.get(), u"walk_diriginte_carnet"_s);
        carnet->findChild<QPushButton *>(u"genereazaCarnet"_s)->click();
        QTRY_VERIFY(carnet->previzualizare() && carnet->previzualizare()->isVisible());
        carnet->previzualizare()->findChild<QPushButton *>(u"actiune"_s)->click();
        // Checked without waiting: saving and opening both happen inside the click on the
        // preview's button.
        QCOMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().contains(u"/Rapoarte/Carnet_"_s) && QFile::exists(deschise.first()));
        carnet->previzualizare()->close();

        // The situation: a period, a type, a column and a minimum, kept across tabs.
        QVERIFY(test_fixture::apasaTab(ecran->bara(), 7));
        // The view is kept to be compared after the change of tabs. Getting the same instance back
        // is what lets the chosen filters survive.
        SituatieEleviView *view = qobject_cast<SituatieEleviTab *>(ecran->pagina())->view();
        QTRY_VERIFY(!view->seIncarca() && view->situatie().has_value());
        // Each choice rebuilds the bar: every step finds its control again.
        const auto perioada = [view](const QString &cheie) {
            // The period chips share one object name and are told apart by their "cheie" property.
            for (QPushButton *chip : view->findChildren<QPushButton *>(u"chipPerioada"_s))
                if (chip->property("cheie").toString() == cheie)
                    QTest::mouseClick(chip, Qt::LeftButton);
            QTRY_COMPARE(view->cheiePerioada(), cheie);
        };
        const auto tip = [view](const QString &t) {
            // The button's name is built from the type: "negativ" gives "tip_negativ".
            QTest::mouseClick(view->findChild<QToolButton *>(u"tip_"_s + t), Qt::LeftButton);
            QTRY_COMPARE(view->tip(), t);
        };
        // Each list changes a different part of the view's state, so the caller passes the
        // condition that shows its choice was taken. The lambda returns nothing, as the check
        // macros in it require.
        const auto lista = [view](const QString &nume, const QString &text, const std::function<bool()> &ales) {
            QVERIFY(test_fixture::alegeInLista(view->findChild<QComboBox *>(nume), text));
            QTRY_VERIFY(ales());
        };
        perioada(u"modul2"_s);
        tip(u"negativ"_s);
        // The entry's text and the value must agree: "Cel puțin 1 negative" has to set the minimum
        // to 1.
        lista(u"minNegative"_s, u"Cel puțin 1 negative"_s, [view] { return view->minNegative() == 1; });
        // Copied, because the lambda and the checks after the change of tabs still need the first
        // column, even if the model has changed by then.
        const QStringList coloane = view->model()->coloane();
        QVERIFY(!coloane.isEmpty());
        lista(u"coloana"_s, coloane.first(), [&] { return view->coloana() == coloane.first(); });
        QVERIFY(test_fixture::apasaTab(ecran->bara(), 0));
        QVERIFY(test_fixture::apasaTab(ecran->bara(), 7));
        QCOMPARE(qobject_cast<SituatieEleviTab *>(ecran->pagina())->view(), view);
        QCOMPARE(view->cheiePerioada(), u"modul2"_s);
        // coloana() is optional, so the expected value is wrapped in the same type, as QCOMPARE
        // needs matching types.
        QCOMPARE(view->coloana(), std::optional<QString>(coloane.first()));
        // The filters are taken off again, so the detail and the report below start from the whole
        // class. No chosen column is an empty optional, and no minimum is 0.
        lista(u"coloana"_s, u"Toate disciplinele"_s, [view] { return !view->coloana(); });
        lista(u"minNegative"_s, u"Toți elevii"_s, [view] { return view->minNegative() == 0; });
        tip(u"toate"_s);
        perioada(u"an"_s);
        QTest::qWait(50);
        saveScreenshot(m_app.face.get(), u"walk_diriginte_situatie"_s);
        QVERIFY(view->model()->rowCount() > 0);
        // A pupil's detail by Enter on the first row.
        view->tabel()->setFocus();
        // Selecting row 0 relies on the row count checked above. Enter then acts on the selected
        // row.
        view->tabel()->selectRow(0);
        QTest::keyClick(view->tabel(), Qt::Key_Return);
        QDialog *detalii = nullptr;
        QTRY_VERIFY((detalii = view->findChild<QDialog *>(u"detaliiElev"_s)) && detalii->isVisible());
        QTest::qWait(50);
        saveScreenshot(detalii, u"walk_diriginte_detalii"_s);
        detalii->close();
        view->findChild<QPushButton *>(u"raportPdf"_s)->click();
        RaportConsiliuDialog *optiuni = nullptr;
        QTRY_VERIFY((optiuni = view->findChild<RaportConsiliuDialog *>()) && optiuni->isVisible());
        saveScreenshot(optiuni, u"walk_diriginte_raport_optiuni"_s);
        optiuni->findChild<QPushButton *>(u"genereazaPdf"_s)->click();
        // The report gets 20 seconds, as building it can take longer than the default five.
        QTRY_VERIFY_WITH_TIMEOUT(view->previzualizare() && view->previzualizare()->isVisible(), 20000);
        view->previzualizare()->findChild<QPushButton *>(u"actiune"_s)->click();
        // The record book was the first file opened, so the council report has to be the second,
        // which last() returns.
        QCOMPARE(deschise.size(), 2);
        QVERIFY(deschise.last().contains(u"/Diriginte/Situatia_elevilor_"_s) && QFile::exists(deschise.last()));
        // With the screenshot directory set, the PDF is copied there before the temporary home is
        // deleted. QFile::copy does not replace an existing file, so a copy from an earlier run
        // stays.
        if (const QByteArray dir = qgetenv("VERIDAN_SCREENSHOTS"); !dir.isEmpty())
            QFile::copy(deschise.last(), QString::fromLocal8Bit(dir) + u"/walk_raport_consiliu.pdf"_s);
        view->previzualizare()->close();
        // The generation must be over before the tab is left.
        QTRY_VERIFY(!view->genereaza());

        // The statistics: the class's record-book report.
        QVERIFY(test_fixture::apasaTab(ecran->bara(), 8));
        auto *statistici = qobject_cast<StatisticiTab *>(ecran->pagina());
        QVERIFY(statistici);
        QTRY_VERIFY(!statistici->seIncarca() && statistici->raport());
        // The report object exists before its rows, so the rows are awaited separately; otherwise
        // the screenshot could show an empty table.
        QTRY_VERIFY(!statistici->raport()->randuri().isEmpty());
        QTest::qWait(50);
        saveScreenshot(m_app.face.get(), u"walk_diriginte_statistici"_s);
        routerProvider().pop();
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the three walks.
QTEST_MAIN(TstWalkDiriginte)
#include "tst_walk_diriginte.moc"
