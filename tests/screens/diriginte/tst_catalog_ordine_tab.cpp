/*
 * Opens the real catalogue tab against a server running inside the test and checks both sides:
 * what the widgets show and what reached the server's requests and store. A case usually prepares
 * the store or injects a fault, opens a tab, acts through buttons or the tab's own methods, waits
 * for the loaded signal or a message, then compares. The login and the recording opener are set up
 * once and shared. Faults and recorded requests are cleared before each case, but the store is
 * not, so a change made there reaches the later cases unless it is put back. The cases therefore
 * depend on their order.
 */
#include "app/startup.h"
#include "core/cataloage/catalog_ordine_logic.h"
#include "foundation/json_ordonat.h"
#include "diriginte_test_util.h"
#include "platform/system/desktop_opener.h"
#include "support/garda_dialog_fixture.h"
#include "screens/diriginte/catalog_ordine_tab.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/inel_progres.h"

#include <QProgressBar>
#include "widgets/camp_cautare.h"
#include "widgets/dialog_salvare.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;
namespace co = catalog_ordine;

// The form tutor's catalogue tab over the stand-in's one catalogue store: the one-class view,
// the forms' bodies and their refusals, deleting, the secretariat's take-over and the PDF.
class TstCatalogOrdineTab final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    // Paths of the files the tab asked to have opened, recorded by the replaced opener. The list
    // grows over the whole run, so a case reads its last entry, not its size.
    QStringList m_deschise;

    // The stored catalogue of one class, whose key is the number written as text. A missing level
    // gives an empty object instead of failing, since toObject() on an absent value is empty.
    QJsonObject catalog(int siiir)
    {
        return fixture.server.store().document(u"cataloage"_s).value(u"cataloage"_s).toObject().value(QString::number(siiir)).toObject();
    }
    // Changes one class's catalogue in the store. The JSON objects are values, so the edited copy
    // has to be put back level by level: the class into the map, the map into the document, the
    // document into the store. A class that is absent starts as an empty object and is added.
    void schimbaCatalog(int siiir, const std::function<void(QJsonObject &)> &f)
    {
        QJsonObject doc = fixture.server.store().document(u"cataloage"_s);
        QJsonObject toate = doc.value(u"cataloage"_s).toObject();
        QJsonObject c = toate.value(QString::number(siiir)).toObject();
        f(c);
        toate.insert(QString::number(siiir), c);
        doc.insert(u"cataloage"_s, toate);
        fixture.server.store().setDocument(u"cataloage"_s, doc);
    }
    // Switches the tutor between one class and two. A tab shows the effect when opened afterwards,
    // and the flag stays in the store until something sets it back.
    void simultan(bool on)
    {
        QJsonObject doc = fixture.server.store().document(u"cadre_diriginte"_s);
        doc.insert(u"simultan"_s, on);
        fixture.server.store().setDocument(u"cadre_diriginte"_s, doc);
    }
    // Types into the dialog's field with this object name. The check returns from this helper
    // alone, so when the field is missing the calling case records the failure and still goes on
    // to its next line.
    static void scrie(QWidget *d, const QString &camp, const QString &text)
    {
        auto *e = d->findChild<QLineEdit *>(camp);
        QVERIFY2(e, qPrintable(camp));
        test_fixture::tasteaza(e, text);
    }
    // The keys of a request's body in the order they went out.
    QStringList cheiTrimise(const QString &actiune)
    {
        // QJsonObject sorts its keys, so the order sent can be seen only in the raw body. A body
        // that cannot be parsed gives a one-item list, which makes the comparison fail with a
        // readable text.
        const std::optional<JsonOrdonat> corp = JsonOrdonat::citeste(fixture.server.last(actiune).body);
        return corp ? corp->keys() : QStringList{u"(nu este JSON)"_s};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode moves the standard paths to separate test locations, so the run does not touch
        // the user's own settings and data. It comes before the login for that reason.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(diriginte_test::logheazaTutorele());
        // Returning true tells the tab that the file was opened, while no outside application
        // starts.
        platform::setUrlOpenerForTests([this](const QUrl &u) {
            m_deschise.append(u.toLocalFile());
            return true;
        });
    }
    // The opener holds a pointer to this object, so it is removed before the object goes away.
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    // Runs before each case and before each data row, so a check that nothing was sent sees the
    // requests of its own row only.
    void init()
    {
        fixture.server.clearFaults();
        fixture.server.clearRequests();
    }

    // One class opens at once: no list, no "Toate clasele"; the warnings of its columns.
    void oneClassOpensItsCatalogue()
    {
        auto tab = diriginte_test::tabDeschis<CatalogOrdineTab>();
        QCOMPARE(tab->stare().selectat, std::optional<int>(5011));
        QVERIFY(!tab->findChild<QWidget *>(u"baraToateClasele"_s));
        QVERIFY(!tab->findChild<QWidget *>(u"sumarClase"_s));
        QCOMPARE(test_fixture::texte(tab.get(), u"textAvertisment25"_s),
                 QStringList{u"Coloana 25 (PURTARE) nu este configurată!"_s});
        QList<QFrame *> carduri = tab->findChildren<QFrame *>(u"cardColoana"_s);
        QCOMPARE(carduri.size(), 4);
        QVERIFY(carduri.at(2)->property("goala").toBool());   // no grades, year 5
        QVERIFY(!carduri.at(3)->property("goala").toBool());  // no year: the count shows
        QVERIFY(tab->findChild<QPushButton *>(u"editeazaAntet"_s));
        QVERIFY(!tab->stare().cadreDiscipline.isEmpty());
        // Its loading page is the turning ring, not a bar.
        QVERIFY(tab->findChild<kit::InelProgres *>());
        // findChild also returns hidden widgets, so the kind of indicator can be checked although
        // the catalogue is already loaded.
        QVERIFY(!tab->findChild<QProgressBar *>());
        saveScreenshot(tab.get(), u"catalog_ordine_tab"_s);
    }

    // The header form: the county code replaces the typed county, the level is sent, and the
    // tab reloads after the green message.
    void theHeaderFormSaves()
    {
        auto tab = diriginte_test::tabDeschis<CatalogOrdineTab>();
        test_fixture::apasa(tab.get(), u"editeazaAntet"_s);
        auto *d = dialogDeschis<kit::DialogSalvare>(tab.get(), u"dialogAntetCatalog"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLineEdit *>(u"director"_s)->text(), u"Prof. Marinescu Ioan"_s);
        scrie(d, u"judet"_s, u"Alt județ"_s);
        // The outer spaces test the trimming: "  Prof. Nou  " has to arrive in the body and in the
        // store as "Prof. Nou".
        scrie(d, u"director"_s, u"  Prof. Nou  "_s);
        auto *nivel = d->findChild<QComboBox *>(u"nivel_studiu"_s);
        // The entry is found by its stored value 7 and then picked by its text, so the case does
        // not depend on how that level is worded.
        QVERIFY(test_fixture::alegeInLista(nivel, nivel->itemText(nivel->findData(7))));
        saveScreenshot(d, u"catalog_ordine_antet"_s);
        // The spy is made before the click, so it cannot miss the signal, and after the first
        // load, so that one is not counted.
        QSignalSpy incarcat(tab.get(), &CatalogOrdineTab::incarcat);
        test_fixture::apasa(d, u"salveaza"_s);
        QTRY_VERIFY(!incarcat.isEmpty());
        const QJsonObject corp = fixture.server.last(u"save_header"_s).json.toObject();
        QCOMPARE(corp.value(u"judet"_s).toString(), u"dd"_s);
        QCOMPARE(corp.value(u"director"_s).toString(), u"Prof. Nou"_s);
        // Comparing with a JSON number also checks the type: the text "7" would not be equal.
        QCOMPARE(corp.value(u"nivel_studiu"_s), QJsonValue(7));
        QCOMPARE(corp.value(u"clasa"_s).toInt(), 5011);
        // The ten texts in the form's order ("judet" in its place), the level after the
        // classification, the catalogue's id and the unit's code, the class last.
        const QStringList chei = cheiTrimise(u"save_header"_s);
        QCOMPARE(chei.mid(0, 10), co::cheiTextAntet());
        QCOMPARE(chei.last(), u"clasa"_s);
        for (const QString &id : {u"id_filiera"_s, u"id_profil"_s, u"id_specializare_calificare"_s, u"id_domeniu"_s})
            QVERIFY(chei.indexOf(id) < chei.indexOf(u"nivel_studiu"_s));
        QVERIFY(chei.indexOf(u"nivel_studiu"_s) < chei.indexOf(u"id_catalog_ordine_discipline_predate"_s));
        QVERIFY(chei.indexOf(u"id_catalog_ordine_discipline_predate"_s) < chei.indexOf(u"siiir_unitate"_s));
        QCOMPARE(chei.indexOf(u"siiir_unitate"_s), chei.size() - 2);
        QCOMPARE(tab->ultimulMesaj()->ton, diriginte::Ton::Verde);
        // The request shows what was sent; this shows that the server kept it. The new director
        // stays in the store for the later cases.
        QCOMPARE(catalog(5011).value(u"header"_s).toObject().value(u"director"_s).toString(), u"Prof. Nou"_s);
    }

    // The header and the column forms, changed: Esc asks; leaving sends nothing.
    void escOnAChangedFormAsks_data()
    {
        // A row names the button that opens the form, the dialog's object name, the field to
        // change and the action that must not be sent.
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("actiune");
        QTest::newRow("antet") << u"editeazaAntet"_s << u"dialogAntetCatalog"_s << u"secretar"_s << u"save_header"_s;
        QTest::newRow("coloană") << u"adaugaColoana"_s << u"dialogColoanaCatalog"_s << u"numarColoana"_s
                                 << u"save_profesor"_s;
    }
    void escOnAChangedFormAsks()
    {
        QFETCH(QString, buton);
        QFETCH(QString, dialog);
        QFETCH(QString, camp);
        QFETCH(QString, actiune);
        auto tab = diriginte_test::tabDeschis<CatalogOrdineTab>();
        test_fixture::apasa(tab.get(), buton);
        auto *d = dialogDeschis<kit::DialogSalvare>(tab.get(), dialog);
        QVERIFY(d);
        auto *edit = d->findChild<QLineEdit *>(camp);
        // Digits suit both rows: the column number drops other characters, so letters would leave
        // that form unchanged and Esc would have nothing to ask about.
        QTest::keyClicks(edit, u"12"_s);
        QVERIFY(test_fixture::escIntreabaApoiRenunta(d, edit));
        // With no request of this action, last() gives a record whose action is empty.
        QVERIFY(fixture.server.last(actiune).action.isEmpty());
    }

    // A refusal shows on the dialog and keeps what was typed; 07 goes as 7, an empty CDS not at all.
    void theColumnFormKeepsItsInputOnARefusal()
    {
        auto tab = diriginte_test::tabDeschis<CatalogOrdineTab>();
        test_fixture::apasa(tab.get(), u"adaugaColoana"_s);
        auto *d = dialogDeschis<kit::DialogSalvare>(tab.get(), u"dialogColoanaCatalog"_s);
        QVERIFY(d);
        // Digits only, as many as typed.
        auto *numar = d->findChild<QLineEdit *>(u"numarColoana"_s);
        // The "x" is dropped and the other four characters stay, so "1x000" becomes "1000" with no
        // limit at two or three digits.
        QTest::keyClicks(numar, u"1x000"_s);
        QCOMPARE(numar->text(), u"1000"_s);
        scrie(d, u"numarColoana"_s, u"07"_s);
        // The teacher is picked from the suggestions by the arrow and Enter.
        auto *prof = d->findChild<kit::CampCautare *>(u"cautaProfesor"_s);
        // "geog" is found in the subject after the slash, not in the teacher's name, and without
        // regard to case.
        QTest::keyClicks(prof, u"geog"_s);
        QCOMPARE(prof->sugestii(), QStringList{u"ŞTEFĂNESCU MIHAI / Geografie"_s});
        // The suggestions are a popup of their own, so the arrow and Enter go to that view and not
        // to the search field. The case waits until it is visible before sending them.
        QAbstractItemView *sugestii = prof->findChild<QCompleter *>()->popup();
        QTRY_VERIFY(sugestii->isVisible());
        QTest::keyClick(sugestii, Qt::Key_Down);
        QTest::keyClick(sugestii, Qt::Key_Return);
        QCOMPARE(prof->text(), u"ŞTEFĂNESCU MIHAI / Geografie"_s);
        scrie(d, u"cautaDisciplina"_s, u"Geografie"_s);
        // The fault answers one request and is then used up, which lets the second save below
        // succeed. The prefix "Exception: " is cut from the text shown to the user.
        fixture.server.injectFault(u"save_profesor"_s, fault(200, R"({"success":false,"message":"Exception: Coloana e ocupată."})"));
        test_fixture::apasa(d, u"salveaza"_s);
        QTRY_COMPARE(d->eroare(), u"Coloana e ocupată."_s);
        QVERIFY(d->isVisible());
        // The field still holds "07" as typed, while the body carries the number 7: the conversion
        // is made for the request and is not written back to the form.
        QCOMPARE(d->findChild<QLineEdit *>(u"numarColoana"_s)->text(), u"07"_s);
        const QJsonObject corp = fixture.server.last(u"save_profesor"_s).json.toObject();
        QCOMPARE(corp.value(u"ordine"_s), QJsonValue(7));
        // The picked suggestion supplies this id; the visible text travels separately under
        // "numele_prenumele".
        QCOMPARE(corp.value(u"cadru_disciplina"_s).toString(), u"9105"_s);
        // The exact list also proves what is absent: a key for the empty CDS would make it longer.
        QCOMPARE(cheiTrimise(u"save_profesor"_s),
                 (QStringList{u"id_catalog_ordine_discipline_predate"_s, u"ordine"_s, u"cadru_disciplina"_s,
                              u"numele_prenumele"_s, u"disci_standard"_s, u"judet"_s, u"clasa"_s}));
        QCOMPARE(corp.value(u"numele_prenumele"_s).toString(), u"ŞTEFĂNESCU MIHAI / Geografie"_s);
        // The second try goes through and closes the dialog.
        QSignalSpy incarcat(tab.get(), &CatalogOrdineTab::incarcat);
        test_fixture::apasa(d, u"salveaza"_s);
        QTRY_VERIFY(!incarcat.isEmpty());
        // The four columns from before and the new one. It stays in the store until
        // deletingAColumn brings the count back.
        QCOMPARE(tab->findChildren<QFrame *>(u"cardColoana"_s).size(), 5);
    }

    // Calls the deletion directly instead of clicking. The task waits on its question, so it is
    // kept in a variable, the question is answered, and only then is the task awaited; awaiting it
    // first would never reach the answer.
    void deletingAColumn()
    {
        auto tab = diriginte_test::tabDeschis<CatalogOrdineTab>();
        const QJsonObject coloana = tab->stare().catalog->value(u"profesori"_s).toArray().last().toObject();
        auto sterge = tab->_deleteProfesor(coloana);
        auto *box = dialogDeschis<QMessageBox>(tab.get(), u"confirmareStergere"_s);
        QVERIFY(box);
        QVERIFY(box->text().startsWith(u"Ștergeți \""_s));
        test_fixture::apasa(box, u"confirma"_s);
        awaitVoid(std::move(sterge));
        QCOMPARE(tab->ultimulMesaj()->text, u"Disciplină ștearsă"_s);
        // The id is compared as a JSON value, so it must go back with the same type the server
        // gave it.
        QCOMPARE(fixture.server.last(u"delete_profesor"_s).json.toObject().value(u"id"_s),
                 coloana.value(u"id_catalog_ordine_profesori_la_catedra"_s));
    }

    // After a delete the keyboard goes on with the column now in its place; after a column's
    // save it stays on that column's pencil, though the view is built again.
    void theFocusStaysOnTheColumns()
    {
        // The deleted column comes back for the cases after this one.
        struct Refacere
        {
            // This member must stay declared before the next one, whose initialiser reads it.
            demo::DemoServer &server;
            // The copy is taken when the object is made, so that has to happen before the case
            // changes anything.
            QJsonObject doc = server.store().document(u"cataloage"_s);
            // The destructor also runs when a failed check returns early, so a failure here does
            // not change the data of the later cases.
            ~Refacere() { server.store().setDocument(u"cataloage"_s, doc); }
        } refacere{fixture.server};
        auto tab = diriginte_test::tabDeschis<CatalogOrdineTab>();
        // Keyboard focus needs an active window, so the case stops here when the window cannot get
        // it.
        tab->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tab.get()));
        // The cards are looked up afresh on each call, because a reload builds the view again and
        // older pointers would no longer be valid. Sorting by the vertical position makes an index
        // mean the place on the screen.
        const auto carduri = [&tab] {
            QList<QFrame *> c = tab->findChildren<QFrame *>(u"cardColoana"_s);
            std::sort(c.begin(), c.end(), [](QFrame *a, QFrame *b) { return a->y() < b->y(); });
            return c;
        };
        // The edit button of the column with this id, or null when no card has it.
        const auto creion = [&carduri](int id) -> QWidget * {
            for (QFrame *c : carduri())
                if (c->property("idColoana").toInt() == id)
                    return c->findChild<QToolButton *>(u"editeazaColoana"_s);
            return nullptr;
        };
        QVERIFY(carduri().size() >= 3);
        // The card at index 1 is deleted, so the one at index 2 moves into its place. Its id is
        // kept, not its pointer, as the id outlives the rebuilt view.
        const int urmatoarea = carduri().at(2)->property("idColoana").toInt();
        QSignalSpy incarcat(tab.get(), &CatalogOrdineTab::incarcat);
        QTest::mouseClick(carduri().at(1)->findChild<QToolButton *>(u"stergeColoana"_s), Qt::LeftButton);
        auto *box = dialogDeschis<QMessageBox>(tab.get(), u"confirmareStergere"_s);
        QVERIFY(box);
        test_fixture::apasa(box, u"confirma"_s);
        QTRY_VERIFY(!incarcat.isEmpty());
        QCOMPARE(tab->ultimulMesaj()->text, u"Disciplină ștearsă"_s);
        // Checked first because two null pointers would compare equal: with the card gone and
        // nothing focused, the next check would pass.
        QVERIFY(creion(urmatoarea));
        // The window's focus child (the window itself may wait to be active again after the box).
        QTRY_COMPARE(tab->focusWidget(), creion(urmatoarea));

        // Emptied so that the next wait is for the reload after the save and not for the one after
        // the deletion.
        incarcat.clear();
        // Space presses the focused button, which shows that the restored focus really works: the
        // form of that column opens without the mouse.
        QTest::keyClick(tab->focusWidget(), Qt::Key_Space);
        auto *d = dialogDeschis<kit::DialogSalvare>(tab.get(), u"dialogColoanaCatalog"_s);
        QVERIFY(d);
        test_fixture::apasa(d, u"salveaza"_s);
        QTRY_VERIFY(!incarcat.isEmpty());
        QTRY_COMPARE(tab->focusWidget(), creion(urmatoarea));
    }

    // The secretariat took the editing over: view-only, the PDF stays, a write is refused.
    void aBlockedCatalogueIsViewOnly()
    {
        // Set before the tab is opened, since the view-only state comes with the loaded catalogue.
        schimbaCatalog(5011, [](QJsonObject &c) { c.insert(u"blocat"_s, 1); });
        auto tab = diriginte_test::tabDeschis<CatalogOrdineTab>();
        QVERIFY(tab->findChild<QFrame *>(u"cardBlocat"_s));
        QVERIFY(!tab->findChild<QPushButton *>(u"editeazaAntet"_s));
        QVERIFY(!tab->findChild<QPushButton *>(u"adaugaColoana"_s));
        QVERIFY(!tab->findChild<QWidget *>(u"stergeColoana"_s));
        QVERIFY(tab->findChild<QPushButton *>(u"descarcaPdf"_s));
        QVERIFY(test_fixture::texte(tab.get(), u"mesajBlocare"_s).first().startsWith(u"Editarea acestui catalog"_s));
        saveScreenshot(tab.get(), u"catalog_ordine_blocat"_s);
        // The blocked view has no button leading to the form, so it is opened directly. This shows
        // that the server refuses the write too, beyond the tab hiding its buttons.
        kit::DialogSalvare *d = tab->showProfesorForm(std::nullopt, tab->stare().catalog->value(u"header"_s).toObject());
        scrie(d, u"numarColoana"_s, u"9"_s);
        test_fixture::apasa(d, u"salveaza"_s);
        QTRY_VERIFY(d->eroare().startsWith(u"Editarea catalogului a fost preluată"_s));
        d->reject();
        // The store outlives this case, and the later ones need to edit and delete in the same
        // catalogue.
        schimbaCatalog(5011, [](QJsonObject &c) { c.insert(u"blocat"_s, 0); });
    }

    // Takes the download through its four outcomes: opened, not found, refused address, not
    // generated. The signal's count stays at 1 after the first, which proves that the failures
    // open nothing.
    void thePdfIsFetchedFromTheServersAddress()
    {
        auto tab = diriginte_test::tabDeschis<CatalogOrdineTab>();
        QSignalSpy deschis(tab.get(), &CatalogOrdineTab::pdfDeschis);
        awaitVoid(tab->_downloadPdf());
        QCOMPARE(deschis.size(), 1);
        QCOMPARE(QFileInfo(deschis.first().first().toString()).fileName(), u"Catalog_5011.pdf"_s);
        QCOMPARE(QFileInfo(m_deschise.last()).fileName(), u"Catalog_5011.pdf"_s);
        // The last request is the one for the file itself, and it must not carry the login's
        // header.
        QVERIFY(!fixture.server.last().hasHeader("Authorization"));

        // Not found at the address: red, nothing opened.
        const QJsonObject data{{u"exista_fisier"_s, true}, {u"url"_s, QString(fixture.baseUrl() + u"/cataloage/fisiere/nimic/x.pdf"_s)}};
        const QByteArray lipsa = QJsonDocument(QJsonObject{{u"success"_s, true}, {u"data"_s, data}}).toJson();
        fixture.server.injectFault(u"get_pdf"_s, fault(200, lipsa));
        awaitVoid(tab->_downloadPdf());
        // The whole message is compared: text, colour and time in milliseconds. A missing file
        // shows for 4000, a refused address below for 6000.
        QCOMPARE(*tab->ultimulMesaj(),
                 (diriginte::Mesaj{u"Nu s-a putut descărca PDF-ul de pe server."_s, diriginte::Ton::Rosu, 4000}));
        QCOMPARE(deschis.size(), 1);

        // An address that is not a web one is refused unfetched, as any other failure: 6 s.
        const QJsonObject ftp{{u"exista_fisier"_s, true}, {u"url"_s, u"ftp://exemplu.ro/catalog.pdf"_s}};
        fixture.server.injectFault(
            u"get_pdf"_s, fault(200, QJsonDocument(QJsonObject{{u"success"_s, true}, {u"data"_s, ftp}}).toJson()));
        awaitVoid(tab->_downloadPdf());
        QCOMPARE(*tab->ultimulMesaj(),
                 (diriginte::Mesaj{u"Adresa fișierului nu este o adresă web."_s, diriginte::Ton::Rosu, 6000}));
        QCOMPARE(deschis.size(), 1);

        // Not generated yet: the dialog, no download.
        fixture.server.injectFault(u"get_pdf"_s, fault(200, R"({"success":true,"data":{"exista_fisier":false}})"));
        fixture.server.clearRequests();
        // The task stays pending while the dialog is open, so it is held here and awaited after
        // the dialog is accepted.
        auto t = tab->_downloadPdf();
        auto *box = dialogDeschis<QMessageBox>(tab.get(), u"pdfNegenerat"_s);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), u"PDF-ul nu a fost generat"_s);
        box->accept();
        awaitVoid(std::move(t));
        // The one request is the question whether the PDF exists; a download would have made it
        // two.
        QCOMPARE(fixture.server.requests().size(), 1);
    }

    // The list that cannot be read: the error view, and its button reads it again. A refused
    // delete and a PDF download, both by clicks, red and the view as it was.
    void refusalsByClicks()
    {
        // Injected before the tab exists, so it meets the first load. It is used up there, and the
        // retry gets the real list.
        fixture.server.injectFault(u"lista"_s, fault(200, R"({"success":false,"message":"Exception: Catalog indisponibil."})"));
        auto tab = diriginte_test::tabDeschis<CatalogOrdineTab>();
        QCOMPARE(test_fixture::texte(tab.get(), u"textEroare"_s), QStringList{u"Catalog indisponibil."_s});
        auto *reincearca = tab->findChild<QPushButton *>(u"reincearca"_s);
        QVERIFY(reincearca);
        QTest::mouseClick(reincearca, Qt::LeftButton);
        QVERIFY(diriginte_test::asteaptaIncarcarea(tab.get()));
        QCOMPARE(tab->findChildren<QFrame *>(u"cardColoana"_s).size(), 4);

        fixture.server.injectFault(u"delete_profesor"_s, fault(200, R"({"success":false,"message":"Coloana are note."})"));
        auto *sterge = qobject_cast<QAbstractButton *>(tab->findChildren<QWidget *>(u"stergeColoana"_s).last());
        QVERIFY(sterge);
        QTest::mouseClick(sterge, Qt::LeftButton);
        auto *box = dialogDeschis<QMessageBox>(tab.get(), u"confirmareStergere"_s);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), u"Confirmare ștergere"_s);
        QTest::mouseClick(box->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        QTRY_VERIFY(tab->ultimulMesaj().has_value());
        QCOMPARE(*tab->ultimulMesaj(), (diriginte::Mesaj{u"Coloana are note."_s, diriginte::Ton::Rosu, 6000}));
        QCOMPARE(tab->findChildren<QFrame *>(u"cardColoana"_s).size(), 4);

        // Declined: nothing sent.
        fixture.server.clearRequests();
        // The button is looked up again, so this click does not rely on the view having kept its
        // widgets after the refusal.
        QTest::mouseClick(qobject_cast<QAbstractButton *>(tab->findChildren<QWidget *>(u"stergeColoana"_s).last()),
                          Qt::LeftButton);
        box = dialogDeschis<QMessageBox>(tab.get(), u"confirmareStergere"_s);
        QVERIFY(box);
        box->reject();
        QTRY_VERIFY(!box->isVisible());
        // An empty path means that no such request was recorded since the requests were cleared
        // above.
        QVERIFY(fixture.server.last(u"delete_profesor"_s).path.isEmpty());

        QSignalSpy deschis(tab.get(), &CatalogOrdineTab::pdfDeschis);
        QTest::mouseClick(tab->findChild<QPushButton *>(u"descarcaPdf"_s), Qt::LeftButton);
        QTRY_COMPARE(deschis.size(), 1);
        QCOMPARE(QFileInfo(deschis.first().first().toString()).fileName(), u"Catalog_5011.pdf"_s);

        // Saved, but no application opens it: orange for 8 s, with the file's full path (in the
        // download's temporary folder) and the way to its folder.
        platform::setUrlOpenerForTests([](const QUrl &) { return false; });
        QTest::mouseClick(tab->findChild<QPushButton *>(u"descarcaPdf"_s), Qt::LeftButton);
        // The signal comes for a saved file even when nothing could open it, so the count goes
        // from 1 to 2 and carries the path used below.
        QTRY_COMPARE(deschis.size(), 2);
        // The recording opener is put back at once, because it is shared by the whole run and set
        // only in initTestCase.
        platform::setUrlOpenerForTests([this](const QUrl &u) {
            m_deschise.append(u.toLocalFile());
            return true;
        });
        const QString cale = deschis.last().first().toString();
        QVERIFY(QFileInfo::exists(cale));
        QCOMPARE(*tab->ultimulMesaj(), (diriginte::Mesaj{u"Fișier salvat dar nu s-a putut deschide automat:\n"_s
                                                             + QDir::toNativeSeparators(cale),
                                                         diriginte::Ton::Portocaliu, 8000}));
        const QList<kit::SnackBar *> bare = tab->findChildren<kit::SnackBar *>();
        QVERIFY(!bare.isEmpty() && bare.last()->buton());
        QCOMPARE(bare.last()->buton()->text(), u"Arată în folder"_s);

    }

    // Two classes, one without a header: the list's button opens the common header, which
    // names only that class, has neither the class name nor the level, and creates it.
    void theCommonHeaderOfAllClasses()
    {
        // The catalogues and the tutor's classes come back for the cases after this one.
        struct Refacere
        {
            // Two documents are kept here, since the case changes both the catalogues and the flag
            // that gives the tutor two classes.
            demo::DemoServer &server;
            QJsonObject cataloage = server.store().document(u"cataloage"_s);
            QJsonObject tutore = server.store().document(u"cadre_diriginte"_s);
            ~Refacere()
            {
                server.store().setDocument(u"cataloage"_s, cataloage);
                server.store().setDocument(u"cadre_diriginte"_s, tutore);
            }
        } refacere{fixture.server};
        simultan(true);
        // Class 5013 loses its header while 5011 keeps its own, so exactly one class is left for
        // the common form to fill.
        schimbaCatalog(5013, [](QJsonObject &c) { c.insert(u"header"_s, QJsonObject{}); });
        auto tab = diriginte_test::tabDeschis<CatalogOrdineTab>();
        QTest::mouseClick(tab->findChild<QPushButton *>(u"antetToate"_s), Qt::LeftButton);
        auto *d = dialogDeschis<kit::DialogSalvare>(tab.get(), u"dialogAntetCatalog"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Antet comun — toate clasele de diriginte"_s);
        QCOMPARE(test_fixture::texte(d, u"notaToate"_s),
                 QStringList{u"Se creează câte un antet pentru fiecare clasă fără antet (a II-a B). Denumirea clasei și "
                             u"anul de studiu se pun automat, per clasă."_s});
        // Both fields differ from class to class, so one shared value would be wrong for some of
        // them.
        QVERIFY(!d->findChild<QLineEdit *>(u"denumire_clasa"_s));
        QVERIFY(!d->findChild<QComboBox *>(u"nivel_studiu"_s));
        scrie(d, u"secretar"_s, u"Sec. Nou"_s);
        QSignalSpy incarcat(tab.get(), &CatalogOrdineTab::incarcat);
        QTest::mouseClick(d->butonSalveaza(), Qt::LeftButton);
        QTRY_VERIFY(!incarcat.isEmpty());
        // The number counts the headers created: 1, although the tutor has two classes.
        QCOMPARE(*tab->ultimulMesaj(), (diriginte::Mesaj{u"1 antete create."_s, diriginte::Ton::Verde, 4000}));
        const QStringList chei = cheiTrimise(u"creeaza_toate"_s);
        QCOMPARE(chei.mid(0, 10), co::cheiTextAntet());
        // There is no single class to name here, so the body has no "clasa", unlike the one from
        // the header form of one class.
        QVERIFY(!chei.contains(u"nivel_studiu"_s) && !chei.contains(u"clasa"_s));
        const QJsonObject corp = fixture.server.last(u"creeaza_toate"_s).json.toObject();
        QCOMPARE(corp.value(u"judet"_s).toString(), u"dd"_s);
        QCOMPARE(corp.value(u"secretar"_s).toString(), u"Sec. Nou"_s);
        QCOMPARE(catalog(5013).value(u"header"_s).toObject().value(u"secretar"_s).toString(), u"Sec. Nou"_s);
    }

    // Two classes: the list with its problems, a class opens with the bar back to the list.
    void severalClassesStartOnTheList()
    {
        simultan(true);
        schimbaCatalog(5013, [](QJsonObject &c) { c.insert(u"header"_s, QJsonObject{}); });
        auto tab = diriginte_test::tabDeschis<CatalogOrdineTab>();
        // With two classes nothing is chosen in advance; with one, oneClassOpensItsCatalogue finds
        // it already selected.
        QVERIFY(!tab->stare().selectat);
        QCOMPARE(tab->findChildren<QWidget *>(u"cardClasaCatalog"_s).size(), 2);
        QCOMPARE(tab->findChild<QPushButton *>(u"antetToate"_s)->text(), u"Creează antetul pentru cele 1 clase fără antet"_s);
        // One line per card, in the order of the cards. The class without a header reports only
        // that, and no missing column 25 as well.
        QCOMPARE(test_fixture::texte(tab.get(), u"problemeClasa"_s),
                 (QStringList{u"lipsește coloana 25 (Purtare)"_s, u"fără antet"_s}));
        saveScreenshot(tab.get(), u"catalog_ordine_lista"_s);
        // The second card is the class without a header; a click opens it.
        QWidget *card = tab->findChildren<QWidget *>(u"cardClasaCatalog"_s).at(1);
        // The card is a plain widget and not a button, so the click is sent to its centre.
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        QVERIFY(diriginte_test::asteaptaIncarcarea(tab.get()));
        QCOMPARE(tab->stare().selectat, std::optional<int>(5013));
        QVERIFY(tab->findChild<QWidget *>(u"baraToateClasele"_s));
        QCOMPARE(test_fixture::texte(tab.get(), u"neconfigurat"_s), QStringList{u"Catalogul clasei a II-a B nu este configurat"_s});
        QTest::mouseClick(tab->findChild<QPushButton *>(u"toateClasele"_s), Qt::LeftButton);
        QVERIFY(diriginte_test::asteaptaIncarcarea(tab.get()));
        QVERIFY(!tab->stare().selectat);
        // The flag goes back to one class, while the emptied header of 5013 stays in the store. A
        // case added after this one would start from that state.
        simultan(false);
    }
};

// Supplies main() with a QApplication, which widgets need. The generated file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstCatalogOrdineTab)
#include "tst_catalog_ordine_tab.moc"
