#include "screens/cadre_la_clase/catalog_editor_screen.h"

#include "screens/cadre_la_clase/cadre_la_clase_fixture.h"
#include "screens/cadre_la_clase/propunere_coloane.h"
#include "foundation/json_ordonat.h"
#include "support/font_test.h"
#include "support/garda_dialog_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/camp_cautare.h"
#include "widgets/dialog_salvare.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QComboBox>
#include <QSignalSpy>
#include <QToolButton>

#include <tuple>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

// The catalogue editor over the stand-in: the header card, the guard against writing over a
// column, renumbering as a move, deleting, and the column proposals written one by one.
class TstCatalogEditorScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<CatalogEditorScreen> m_ecran;

    void deschide()
    {
        m_ecran = std::make_unique<CatalogEditorScreen>(301, u"a V-a A"_s);
        m_ecran->resize(1100, 800);
        m_ecran->show();
        QSignalSpy incarcat(m_ecran.get(), &CatalogEditorScreen::incarcat);
        QVERIFY(incarcat.wait(5000));
        QTRY_VERIFY(!m_ecran->stare().lookups.isEmpty());
    }
    QList<int> numere()
    {
        QList<int> out;
        for (const QJsonValue &v : m_ecran->stare().coloane)
            out.append(v.toObject().value(u"ordine"_s).toInt());
        return out;
    }
    QJsonObject coloana(int numar)
    {
        for (const QJsonValue &v : m_ecran->stare().coloane)
            if (v.toObject().value(u"ordine"_s).toInt() == numar)
                return v.toObject();
        return {};
    }
    // What a test writes to the stand-in's catalogues is undone when it ends.
    auto pastreazaCataloagele()
    {
        return qScopeGuard([this, doc = m_demo.server.store().document(u"cataloage"_s)] {
            m_demo.server.store().setDocument(u"cataloage"_s, doc);
        });
    }
    // The review opened as a person does: the proposal button, then the requirements' button.
    DialogRevizie *deschideRevizia()
    {
        QTest::mouseClick(m_ecran->findChild<QAbstractButton *>(u"propuneColoane"_s), Qt::LeftButton);
        auto *cer = dialogDeschis<DialogCerinte>(m_ecran.get(), u"dialogCerinte"_s);
        if (!cer)
            return nullptr;
        QTest::mouseClick(cer->butonVezi(), Qt::LeftButton);
        return dialogDeschis<DialogRevizie>(m_ecran.get(), u"dialogRevizie"_s);
    }
    QString ultimul(QSignalSpy &spy) { return spy.isEmpty() ? QString() : spy.last().first().toString(); }
    QList<QJsonObject> scrise()
    {
        QList<QJsonObject> out;
        for (const demo::RecordedRequest &r : m_demo.server.requests())
            if (r.action == u"catord_save_profesor")
                out.append(r.json.toObject());
        return out;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(cadre_la_clase_test::intraCaSecretar()); }
    void init()
    {
        m_demo.server.clearFaults();
        deschide();
        m_demo.server.clearRequests();
    }
    void cleanup() { m_ecran.reset(); }

    void theHeaderAndTheColumns()
    {
        QCOMPARE(numere(), (QList<int>{1, 2, 3, 4}));
        QVERIFY(test_fixture::texte(m_ecran.get(), u"kv"_s).contains(u"Clasa a V-a"_s));
        QVERIFY(m_ecran->findChildren<QWidget *>(u"cardColoanaEditor"_s).at(2)->property("goala").toBool());
        QVERIFY(test_fixture::texte(m_ecran.get(), u"linieColoana"_s).last().endsWith(u"clasa_fm: —"_s));
        // The sizes the screen names, in the theme's pixels.
        for (const auto &[nume, marime, greutate] : QList<std::tuple<QString, qreal, QFont::Weight>>{
                 {u"titluAntet"_s, 15, QFont::Bold},
                 {u"titluColoane"_s, 15, QFont::Bold},
                 {u"kv"_s, 13, QFont::Normal},
                 {u"linieColoana"_s, 12, QFont::Normal}})
            QCOMPARE(test_fixture::diferaDeMarime(m_ecran->findChild<QLabel *>(nume), marime, greutate), QString());
        for (const QLabel *numarare : m_ecran->findChildren<QLabel *>(u"numarare"_s)) {
            const bool goala = numarare->text().startsWith(u"⚠"_s);
            QCOMPARE(test_fixture::diferaDeMarime(numarare, goala ? 11.5 : 11, goala ? QFont::DemiBold : QFont::Normal),
                     QString());
        }
        // Column circles: light indigo with dark-indigo digits.
        QVERIFY(m_ecran->findChildren<QWidget *>(u"cardColoanaEditor"_s).first()->findChild<QLabel *>(u"numarColoana"_s)
                    ->styleSheet().contains(u"#283593"_s));
        // "Adaugă disciplină" floats over the list's bottom-right corner and opens an empty column.
        auto *adauga = m_ecran->findChild<QPushButton *>(u"adaugaDisciplina"_s);
        auto *lista = m_ecran->findChild<QScrollArea *>();
        QVERIFY(adauga->isVisible() && lista);
        // The button is placed once the list has its size: a busy machine lays out late.
        const auto zonaLista = [&] { return QRect(lista->mapTo(m_ecran.get(), QPoint(0, 0)), lista->size()); };
        QTRY_VERIFY(zonaLista().contains(adauga->geometry()));
        QTRY_VERIFY(adauga->geometry().right() > m_ecran->width() - 40);
        QTest::mouseClick(adauga, Qt::LeftButton);
        auto *d = dialogDeschis(m_ecran.get(), u"dialogColoanaEditor"_s);
        QVERIFY(d);
        QVERIFY(d->findChild<QLineEdit *>(u"numarColoana"_s)->text().isEmpty());
        d->reject();
        saveScreenshot(m_ecran.get(), u"catalog_editor"_s);
    }

    // A number another column holds, or one outside 1-25, is refused in the dialog; nothing goes.
    void noColumnIsWrittenOver()
    {
        kit::DialogSalvare *d = m_ecran->_editProf();
        d->findChild<QLineEdit *>(u"numarColoana"_s)->setText(u"2"_s);
        d->findChild<QLineEdit *>(u"cautaDisciplina"_s)->setText(u"Geografie"_s);
        test_fixture::apasa(d, u"salveaza"_s);
        QTRY_COMPARE(d->eroare(), u"Coloana 2 este deja ocupată de POPA ION / Matematică."_s);
        QVERIFY(d->isVisible());
        d->findChild<QLineEdit *>(u"numarColoana"_s)->setText(u"26"_s);
        test_fixture::apasa(d, u"salveaza"_s);
        QTRY_COMPARE(d->eroare(), u"Coloana trebuie 1-25."_s);
        QVERIFY(scrise().isEmpty());
        // A free number is written, with the pairing picked from the search.
        d->findChild<QLineEdit *>(u"numarColoana"_s)->setText(u" 6 "_s);
        auto *prof = d->findChild<kit::CampCautare *>(u"cautaProfesor"_s);
        QTest::keyClicks(prof, u"geografie stef"_s);
        prof->alege(0);
        QSignalSpy incarcat(m_ecran.get(), &CatalogEditorScreen::incarcat);
        test_fixture::apasa(d, u"salveaza"_s);
        QVERIFY(incarcat.wait(5000));
        QCOMPARE(scrise().size(), 1);
        QCOMPARE(scrise().first().value(u"ordine"_s), QJsonValue(6));
        QCOMPARE(scrise().first().value(u"cadru_disciplina"_s).toString(), u"9105"_s);
        QCOMPARE(numere(), (QList<int>{1, 2, 3, 4, 6}));
    }

    // A column number that is no 1-25 is marked as it is typed, with the reason; a good one
    // is not. Esc on the changed dialog asks before it is dropped.
    void aBadColumnNumberIsMarkedAsTyped_data()
    {
        QTest::addColumn<QString>("tastat");
        QTest::addColumn<bool>("gresit");
        QTest::newRow("26") << u"26"_s << true;
        QTest::newRow("litere") << u"1O"_s << true;
        QTest::newRow("0") << u"0"_s << true;
        QTest::newRow("7") << u"7"_s << false;
    }
    void aBadColumnNumberIsMarkedAsTyped()
    {
        QFETCH(QString, tastat);
        QFETCH(bool, gresit);
        kit::DialogSalvare *d = m_ecran->_editProf();
        auto *numar = d->findChild<QLineEdit *>(u"numarColoana"_s);
        QVERIFY(numar->accessibleDescription().isEmpty());   // empty is no fault yet
        QTest::keyClicks(numar, tastat);
        QCOMPARE(numar->accessibleDescription(), gresit ? u"Coloana trebuie 1-25."_s : QString());
        QCOMPARE(numar->property("error").toBool(), gresit);
        QVERIFY(test_fixture::escIntreabaApoiRenunta(d, numar));
        QVERIFY(scrise().isEmpty());
    }

    // Renumbering, from the card's pencil: the column is written at its new number by the
    // catalogue and the number alone; nothing is deleted, the old column stays.
    void renumberingWritesAtTheNewNumber()
    {
        QSignalSpy mesaje(m_ecran.get(), &CatalogEditorScreen::mesaj);
        const QJsonObject veche = coloana(3);
        QToolButton *creion = nullptr;
        for (QFrame *card : m_ecran->findChildren<QFrame *>(u"cardColoanaEditor"_s))
            if (card->findChild<QLabel *>(u"numarColoana"_s)->text() == u"3"_s)
                creion = card->findChild<QToolButton *>(u"editeazaColoana"_s);
        QVERIFY(creion);
        QTest::mouseClick(creion, Qt::LeftButton);
        auto *d = dialogDeschis(m_ecran.get(), u"dialogColoanaEditor"_s);
        QVERIFY(d);
        auto *numar = d->findChild<QLineEdit *>(u"numarColoana"_s);
        numar->selectAll();
        QTest::keyClicks(numar, u"9"_s);
        QSignalSpy incarcat(m_ecran.get(), &CatalogEditorScreen::incarcat);
        test_fixture::apasa(d, u"salveaza"_s);
        QVERIFY(incarcat.wait(5000));
        QCOMPARE(ultimul(mesaje), u"Disciplină salvată."_s);
        QCOMPARE(scrise().size(), 1);
        const QJsonObject corp = scrise().first();
        const std::optional<JsonOrdonat> ordonat = JsonOrdonat::citeste(m_demo.server.last(u"catord_save_profesor"_s).body);
        QVERIFY(ordonat);
        QCOMPARE(ordonat->keys(), (QStringList{u"id_catalog_ordine_discipline_predate"_s, u"ordine"_s, u"cadru_disciplina"_s,
                                               u"numele_prenumele"_s, u"disci_standard"_s, u"cds_optional"_s}));
        QCOMPARE(corp.value(u"ordine"_s).toInt(), 9);
        QCOMPARE(m_demo.server.count(u"catord_del_profesor"_s), 0);
        QVERIFY(numere().contains(3));
        QVERIFY(numere().contains(9));
        QCOMPARE(coloana(9).value(u"cadru_disciplina"_s), veche.value(u"cadru_disciplina"_s));
    }

    void deleting()
    {
        QSignalSpy mesaje(m_ecran.get(), &CatalogEditorScreen::mesaj);
        auto del = m_ecran->_delProf(coloana(1));
        auto *box = dialogDeschis<QMessageBox>(m_ecran.get(), u"confirmaStergere"_s);
        QCOMPARE(box->text(), u"Ștergi coloana 1 — Limba și literatura română?"_s);
        test_fixture::apasa(box, u"confirma"_s);
        awaitVoid(std::move(del));
        QCOMPARE(ultimul(mesaje), u"Disciplină ștearsă."_s);
        QVERIFY(!numere().contains(1));
    }

    // A keyboard user who saves or deletes a column far down keeps the place in the list: the
    // list does not jump back to the top and the focus is on that column (or the next one).
    void aSaveOrDeleteKeepsThePlaceInTheList()
    {
        const auto pastrat = pastreazaCataloagele();
        m_ecran->resize(900, 420);
        m_ecran->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_ecran.get()));
        const auto focus = [this] { return m_ecran->window()->focusWidget(); };
        const auto cheie = [&focus] { return focus() ? focus()->property("locFocus").toString() : QString(); };
        const auto tabPana = [&](const QString &tinta) {
            for (int i = 0; i < 80 && cheie() != tinta; ++i)
                QTest::keyClick(focus() ? focus() : m_ecran.get(), Qt::Key_Tab);
            return cheie() == tinta;
        };
        auto *bara = m_ecran->findChild<QScrollArea *>()->verticalScrollBar();
        QTRY_VERIFY(bara->maximum() > 0);

        // Editing the last column from the keyboard.
        const QList<int> inainte = numere();
        QVERIFY(inainte.size() >= 3);
        const QString ultima = QString::number(inainte.last());
        QVERIFY(tabPana(u"editeazaColoana:"_s + ultima));
        QTRY_VERIFY(bara->value() > 0);
        const int pozitie = bara->value();
        QSignalSpy incarcat(m_ecran.get(), &CatalogEditorScreen::incarcat);
        QTest::keyClick(focus(), Qt::Key_Space);
        auto *d = dialogDeschis(m_ecran.get(), u"dialogColoanaEditor"_s);
        QVERIFY(d);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"cds"_s), u"x"_s);
        test_fixture::apasa(d, u"salveaza"_s);
        QVERIFY(incarcat.wait(5000));
        QCOMPARE(scrise().size(), 1);
        QTRY_COMPARE(cheie(), u"editeazaColoana:"_s + ultima);
        QTRY_COMPARE(bara->value(), pozitie);

        // Deleting the one before it: the focus goes to the column now in its place, never to a delete.
        const int stearsa = inainte.at(inainte.size() - 2);
        QVERIFY(tabPana(u"stergeColoana:"_s + QString::number(stearsa)));
        QTest::keyClick(focus(), Qt::Key_Space);
        auto *box = dialogDeschis<QMessageBox>(m_ecran.get(), u"confirmaStergere"_s);
        QVERIFY(box);
        test_fixture::apasa(box, u"confirma"_s);
        QVERIFY(incarcat.wait(5000));
        QList<int> dupa = inainte;
        dupa.removeOne(stearsa);
        QTRY_COMPARE(numere(), dupa);
        QTRY_COMPARE(cheie(), u"editeazaColoana:"_s + ultima);
        QVERIFY(bara->value() > 0);
    }

    // Rows refused by the server leave the review open with the outcome as a warning; closed
    // then, the editor shows that outcome in orange and reads the columns again.
    void closingAfterAPartialWriteShowsItsOutcome()
    {
        const auto pastrat = pastreazaCataloagele();
        QSignalSpy mesaje(m_ecran.get(), &CatalogEditorScreen::mesaj);
        QPointer<DialogRevizie> rev = deschideRevizia();
        QVERIFY(rev);
        m_demo.server.injectFault(u"catord_save_profesor"_s, fault(200, R"({"success":false,"message":"Refuzat"})"));
        QTest::mouseClick(rev->butonScrie(), Qt::LeftButton);
        QTRY_VERIFY(test_fixture::eroareDialog(rev).startsWith(u"Scrise "_s));
        const QString rezultat = test_fixture::eroareDialog(rev);
        QVERIFY2(rezultat.contains(u" erori: col. "_s) && rezultat.contains(u": Refuzat"_s), qPrintable(rezultat));
        QVERIFY(rev->findChild<QLabel *>(u"eroareDialog"_s)->styleSheet().contains(u"#EF6C00"_s));
        QVERIFY(rev->isVisible());
        m_demo.server.clearFaults();
        const int citiri = m_demo.server.count(u"catord_get"_s);
        test_fixture::apasa(rev, u"renunta"_s);
        QTRY_COMPARE(ultimul(mesaje), rezultat);
        QCOMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), rezultat), u"background:#ff9800"_s);
        QTRY_VERIFY(m_demo.server.count(u"catord_get"_s) > citiri);
        // "Renunță" before any write shows nothing and reads nothing.
        mesaje.clear();
        QTRY_VERIFY(!m_ecran->stare().loading && m_ecran->findChild<QAbstractButton *>(u"propuneColoane"_s)->isEnabled());
        rev = deschideRevizia();
        QVERIFY(rev);
        const int inainte = m_demo.server.count(u"catord_get"_s);
        test_fixture::apasa(rev, u"renunta"_s);
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QVERIFY(mesaje.isEmpty());
        QCOMPARE(m_demo.server.count(u"catord_get"_s), inainte);
    }

    // Over several presses the outcome counts every row written since the review opened, in the
    // review and, once it is closed, in the editor.
    void theOutcomeCountsEveryPressOfTheRun()
    {
        const auto pastrat = pastreazaCataloagele();
        QSignalSpy mesaje(m_ecran.get(), &CatalogEditorScreen::mesaj);
        QPointer<DialogRevizie> rev = deschideRevizia();
        QVERIFY(rev);
        QList<QLineEdit *> numere_ = rev->findChildren<QLineEdit *>(u"numar"_s);
        std::sort(numere_.begin(), numere_.end(), [rev](QLineEdit *a, QLineEdit *b) {
            return a->mapTo(rev, QPoint(0, 0)).y() < b->mapTo(rev, QPoint(0, 0)).y();
        });
        QVERIFY(numere_.size() > 2);
        QLineEdit *gresit = numere_.at(2);
        const QString bun = gresit->text();
        test_fixture::tasteaza(gresit, u"0"_s);
        // First press: one row refused by the server, one with a bad number.
        m_demo.server.injectFault(u"catord_save_profesor"_s, fault(200, R"({"success":false,"message":"Refuzat"})"));
        QTest::mouseClick(rev->butonScrie(), Qt::LeftButton);
        QTRY_VERIFY(test_fixture::eroareDialog(rev).startsWith(u"Scrise "_s));
        const int trimise = int(scrise().size());
        QVERIFY(trimise >= 2);
        QVERIFY2(test_fixture::eroareDialog(rev).startsWith(u"Scrise "_s + QString::number(trimise - 1)
                                                           + u" coloane; 2 erori: col. "_s),
                 qPrintable(test_fixture::eroareDialog(rev)));
        // Second press: the number mended goes, the refused row is refused again.
        test_fixture::tasteaza(gresit, bun);
        m_demo.server.injectFault(u"catord_save_profesor"_s, fault(200, R"({"success":false,"message":"Refuzat"})"));
        QTest::mouseClick(rev->butonScrie(), Qt::LeftButton);
        QTRY_COMPARE(int(scrise().size()), trimise + 2);
        const QString asteptat = u"Scrise "_s + QString::number(trimise) + u" coloane; 1 erori: col. "_s;
        QTRY_VERIFY2(test_fixture::eroareDialog(rev).startsWith(asteptat), qPrintable(test_fixture::eroareDialog(rev)));
        QVERIFY(test_fixture::eroareDialog(rev).endsWith(u": Refuzat"_s));
        const QString rezultat = test_fixture::eroareDialog(rev);
        m_demo.server.clearFaults();
        test_fixture::apasa(rev, u"renunta"_s);
        QTRY_COMPARE(ultimul(mesaje), rezultat);
        QCOMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), rezultat), u"background:#ff9800"_s);
    }

    // The review is 860 wide whatever its candidates; a drop-down of several candidates shares
    // the teacher column and cuts its shown choice with an ellipsis, its open list whole.
    void theReviewKeepsItsWidthAndCutsLongCandidates()
    {
        auto run = m_ecran->_propuneColoane();
        auto *cer = dialogDeschis<DialogCerinte>(m_ecran.get(), u"dialogCerinte"_s);
        QVERIFY(cer);
        QTest::mouseClick(cer->butonVezi(), Qt::LeftButton);
        auto *rev = dialogDeschis<DialogRevizie>(m_ecran.get(), u"dialogRevizie"_s);
        QVERIFY(rev);
        QCOMPARE(rev->size(), QSize(860, 560));
        const QList<QComboBox *> alegeri = rev->findChildren<QComboBox *>(u"alegeCadrul"_s);
        QVERIFY(!alegeri.isEmpty());
        QComboBox *c = alegeri.first();
        // A candidate longer than the column, chosen from the open list.
        const QString lung = u"Popescu-Ionescu Maria-Magdalena Alexandra  (Limba și literatura română)  ✓ 12 note"_s;
        c->addItem(lung);
        QTest::mouseClick(c, Qt::LeftButton);
        QTRY_VERIFY(c->view()->isVisible());
        QVERIFY(c->view()->width() >= c->fontMetrics().horizontalAdvance(lung));
        QTest::keyClick(c->view(), Qt::Key_End);
        QTest::keyClick(c->view(), Qt::Key_Return);
        QTRY_COMPARE(c->currentText(), lung);
        QVERIFY(c->width() < c->fontMetrics().horizontalAdvance(lung));
        QCOMPARE(rev->width(), 860);
        rev->reject();
        awaitVoid(std::move(run));
    }

    // Four rows ticked by the server; one refused, one with a bad number: 2 written, 2 errors.
    void proposalsAreWrittenOneByOne()
    {
        QSignalSpy mesaje(m_ecran.get(), &CatalogEditorScreen::mesaj);
        auto run = m_ecran->_propuneColoane();
        auto *cer = dialogDeschis<DialogCerinte>(m_ecran.get(), u"dialogCerinte"_s);
        QVERIFY(cer && cer->butonVezi()->isEnabled());
        cer->butonVezi()->click();
        auto *rev = dialogDeschis<DialogRevizie>(m_ecran.get(), u"dialogRevizie"_s);
        QVERIFY(rev);
        const QList<catalog_ordine::RandRevizie> r = rev->revizie();
        int bifate = 0;
        for (const auto &x : r)
            bifate += x.bifat ? 1 : 0;
        QCOMPARE(bifate, 4);
        QCOMPARE(rev->butonScrie()->text(), u"Scrie coloanele bifate (4)"_s);
        QVERIFY(!test_fixture::texte(rev, u"avertisment"_s).isEmpty());
        QCOMPARE(test_fixture::texte(rev, u"nestandard"_s).size(), 1);
        saveScreenshot(rev, u"catalog_editor_propunere"_s);
        // A row with several candidates: its drop-down shows the longest one whole.
        const QList<QComboBox *> alegeri = rev->findChildren<QComboBox *>(u"alegeCadrul"_s);
        QVERIFY(!alegeri.isEmpty());
        for (QComboBox *c : alegeri)
            QTRY_VERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->currentText()));
        // Column 1 went in the case before and Geografie sits in column 6 now, so the rows are:
        // Română (1), Limba modernă 1, Informatică și TIC, Fizică, CDS, Purtare.
        rev->setNumar(2, u"0"_s);
        m_demo.server.injectFault(u"catord_save_profesor"_s, fault(200, R"({"success":false,"message":"Refuzat"})"));
        rev->butonScrie()->click();
        // The errors show in the review, which stays open with the ticks and numbers.
        QTRY_COMPARE(test_fixture::eroareDialog(rev),
                     u"Scrise 2 coloane; 2 erori: col. 1 „Limba și literatura română\": Refuzat · „Informatică și TIC\": "
                     u"coloana trebuie 1-25"_s);
        QVERIFY(rev->isVisible());
        const QList<QJsonObject> corpuri = scrise();
        QCOMPARE(corpuri.size(), 3);
        QCOMPARE(corpuri.at(1).value(u"cadru_disciplina"_s).toInt(), 9108);   // its one candidate
        QCOMPARE(corpuri.at(2).value(u"cds_optional"_s).toString(), u"Lectura ca abilitate de viață"_s);
        QCOMPARE(corpuri.at(2).value(u"disci_standard"_s).toString(), QString());
        // The bad number unticked, a second press writes the refused row alone: nothing twice.
        // While that write is held, the editor is busy and offers no new proposal.
        rev->bifeaza(2, false);
        demo::Fault tinut;
        tinut.handler = true;
        tinut.stallMs = 1500;
        m_demo.server.injectFault(u"catord_save_profesor"_s, tinut);
        rev->butonScrie()->click();
        QTRY_VERIFY(m_ecran->stare().loading);
        QTRY_VERIFY(!m_ecran->findChild<QPushButton *>(u"propuneColoane"_s)->isEnabled());
        awaitVoid(std::move(run));
        QCOMPARE(ultimul(mesaje), u"Scrise 3 coloane. Dirigintele le poate ajusta oricând."_s);
        const QList<QJsonObject> toate = scrise();
        QCOMPARE(toate.size(), 4);
        QCOMPARE(toate.at(3), corpuri.at(0));
        // Every written row stands in the reloaded columns.
        for (const QJsonObject &corp : toate)
            QVERIFY(numere().contains(corp.value(u"ordine"_s).toInt()));
    }

    // A refused proposal is red, an empty one orange; neither opens the review, and the editor is usable again.
    void proposalRefusedOrEmpty_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<QString>("fond");
        QTest::newRow("refused") << 500 << QByteArray(R"({"success":false,"message":"Plan-cadru lipsă."})")
                                 << u"Plan-cadru lipsă."_s << u"background:#f44336"_s;
        QTest::newRow("nothing to propose")
            << 200 << QByteArray(R"({"success":true,"data":{"randuri":[]}})")
            << u"Nimic de propus: toate disciplinele planului sunt deja așezate sau nu există coloane libere."_s
            << u"background:#ff9800"_s;
    }
    void proposalRefusedOrEmpty()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, mesaj);
        QFETCH(QString, fond);
        m_demo.server.injectFault(u"catord_propune_coloane"_s, fault(status, raspuns));
        QSignalSpy mesaje(m_ecran.get(), &CatalogEditorScreen::mesaj);
        QTest::mouseClick(m_ecran->findChild<QAbstractButton *>(u"propuneColoane"_s), Qt::LeftButton);
        auto *cer = dialogDeschis<DialogCerinte>(m_ecran.get(), u"dialogCerinte"_s);
        QVERIFY(cer);
        QTest::mouseClick(cer->butonVezi(), Qt::LeftButton);
        QTRY_COMPARE(ultimul(mesaje), mesaj);
        QCOMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), mesaj), fond);
        for (QDialog *d : m_ecran->findChildren<QDialog *>(u"dialogRevizie"_s))
            QVERIFY(!d->isVisible());
        QVERIFY(!m_ecran->stare().loading);
        QCOMPARE(m_demo.server.count(u"catord_save_profesor"_s), 0);
    }

    void aHeaderWithoutAYearCannotAskForAProposal()
    {
        QJsonObject doc = m_demo.server.store().document(u"cataloage"_s);
        QJsonObject toate = doc.value(u"cataloage"_s).toObject();
        QJsonObject c = toate.value(u"5011"_s).toObject();
        QJsonObject h = c.value(u"header"_s).toObject();
        h.insert(u"nivel_studiu"_s, QJsonValue());
        c.insert(u"header"_s, h);
        toate.insert(u"5011"_s, c);
        doc.insert(u"cataloage"_s, toate);
        m_demo.server.store().setDocument(u"cataloage"_s, doc);
        awaitVoid(m_ecran->_load());
        QVERIFY(test_fixture::texte(m_ecran.get(), u"kv"_s).contains(u"⚠️ NESETAT — completează pt foaia matricolă!"_s));
        auto run = m_ecran->_propuneColoane();
        auto *cer = dialogDeschis<DialogCerinte>(m_ecran.get(), u"dialogCerinte"_s);
        QVERIFY(!cer->butonVezi()->isEnabled());
        cer->reject();
        awaitVoid(std::move(run));
        QCOMPARE(m_demo.server.last(u"catord_propune_coloane"_s).action, QString());
    }
    // A failed first load leaves nothing to edit; the refresh button tries again.
    void failedFirstLoadOffersTheRefresh()
    {
        m_ecran.reset();
        m_demo.server.injectFault(u"catord_get"_s, fault(500, R"({"success":false,"message":"Catalog indisponibil."})"));
        m_ecran = std::make_unique<CatalogEditorScreen>(301, u"a V-a A"_s);
        QSignalSpy mesaje(m_ecran.get(), &CatalogEditorScreen::mesaj);
        QSignalSpy incarcat(m_ecran.get(), &CatalogEditorScreen::incarcat);
        m_ecran->resize(1100, 800);
        m_ecran->show();
        QVERIFY(incarcat.wait(5000));
        QCOMPARE(test_fixture::texte(m_ecran.get(), u"faraCatalog"_s), QStringList{u"Nu s-a putut încărca catalogul."_s});
        QCOMPARE(ultimul(mesaje), u"Catalog indisponibil."_s);
        QCOMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), u"Catalog indisponibil."_s), u"background:#f44336"_s);
        QVERIFY(!m_ecran->findChild<QPushButton *>(u"adaugaDisciplina"_s)->isVisible());
        m_demo.server.clearFaults();
        QTest::mouseClick(m_ecran->findChild<QAbstractButton *>(u"reincarca"_s), Qt::LeftButton);
        QVERIFY(incarcat.wait(5000));
        QVERIFY(m_ecran->findChild<QPushButton *>(u"adaugaDisciplina"_s)->isVisible());
        QVERIFY(!m_ecran->stare().coloane.isEmpty());
    }

    // The header card as the server's values read: a level's label, a number outside the
    // table as it is, a missing level as the warning, an unknown classification id as "#".
    void theHeaderCardReadsLeniently_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("linie");
        QTest::addColumn<bool>("filiera");
        QTest::newRow("level 9") << QByteArray(R"({"nivel_studiu":9})") << u"Clasa a IX-a"_s << false;
        QTest::newRow("level 20") << QByteArray(R"({"nivel_studiu":"20"})") << u"20"_s << false;
        QTest::newRow("no level") << QByteArray(R"({"nivel_studiu":""})") << u"⚠️ NESETAT — completează pt foaia matricolă!"_s
                                  << false;
        QTest::newRow("unknown track") << QByteArray(R"({"nivel_studiu":5,"id_filiera":999})") << u"#999"_s << true;
        QTest::newRow("track 0") << QByteArray(R"({"nivel_studiu":5,"id_filiera":0})") << u"Clasa a V-a"_s << false;
        QTest::newRow("no header") << QByteArray("null") << u"⚠️ NESETAT — completează pt foaia matricolă!"_s << false;
    }
    void theHeaderCardReadsLeniently()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, linie);
        QFETCH(bool, filiera);
        m_demo.server.injectFault(u"catord_get"_s,
                                  fault(200, R"({"success":true,"data":{"header":)" + header + R"(,"profesori":[]}})"));
        QSignalSpy incarcat(m_ecran.get(), &CatalogEditorScreen::incarcat);
        QTest::mouseClick(m_ecran->findChild<QAbstractButton *>(u"reincarca"_s), Qt::LeftButton);
        QVERIFY(incarcat.wait(5000));
        const QStringList valori = test_fixture::texte(m_ecran.get(), u"kv"_s);
        QVERIFY2(valori.contains(linie), qPrintable(valori.join(u" | "_s)));
        bool areFiliera = false;
        for (QLabel *l : m_ecran->findChildren<QLabel *>())
            areFiliera = areFiliera || l->text() == u"Filieră"_s;
        QCOMPARE(areFiliera, filiera);
        QCOMPARE(test_fixture::texte(m_ecran.get(), u"faraColoane"_s),
                 QStringList{u"Nicio disciplină. Folosește „Adaugă disciplină\"."_s});
        QVERIFY(m_ecran->findChild<QPushButton *>(u"adaugaDisciplina"_s)->isVisible());
    }

    // A refused deletion is red and the columns stay.
    void refusedDeletionKeepsTheColumns()
    {
        const QList<int> inainte = numere();
        m_demo.server.injectFault(u"catord_del_profesor"_s, fault(200, R"({"success":false,"message":"Coloana are note."})"));
        QSignalSpy mesaje(m_ecran.get(), &CatalogEditorScreen::mesaj);
        QTest::mouseClick(m_ecran->findChildren<QAbstractButton *>(u"stergeColoana"_s).first(), Qt::LeftButton);
        auto *box = dialogDeschis<QMessageBox>(m_ecran.get(), u"confirmaStergere"_s);
        QVERIFY(box);
        QTest::mouseClick(box->findChild<QAbstractButton *>(u"confirma"_s), Qt::LeftButton);
        QTRY_COMPARE(ultimul(mesaje), u"Coloana are note."_s);
        QCOMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), u"Coloana are note."_s), u"background:#f44336"_s);
        QCOMPARE(numere(), inainte);
        QCOMPARE(m_demo.server.count(u"catord_get"_s), 0);
    }

    // A refused header save keeps the dialog open with what was typed; the next save goes,
    // trimmed, with the ids the dialog could not show sent back unchanged.
    void refusedHeaderSaveKeepsTheTyping()
    {
        QTest::mouseClick(m_ecran->findChild<QAbstractButton *>(u"editeazaHeader"_s), Qt::LeftButton);
        auto *d = dialogDeschis<kit::DialogSalvare>(m_ecran.get(), u"dialogHeaderEditor"_s);
        QVERIFY(d);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"director"_s), u"  Prof. Ionescu Maria "_s);
        m_demo.server.injectFault(u"catord_save_header"_s, fault(200, R"({"success":false,"message":"Antet blocat."})"));
        QTest::mouseClick(d->findChild<QAbstractButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(d->eroare(), u"Antet blocat."_s);
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<QLineEdit *>(u"director"_s)->text(), u"  Prof. Ionescu Maria "_s);
        m_demo.server.clearFaults();
        QSignalSpy mesaje(m_ecran.get(), &CatalogEditorScreen::mesaj);
        QTest::mouseClick(d->findChild<QAbstractButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(ultimul(mesaje), u"Header salvat."_s);
        const QJsonObject trimis = m_demo.server.last(u"catord_save_header"_s).json.toObject();
        QCOMPARE(trimis.value(u"director"_s).toString(), u"Prof. Ionescu Maria"_s);
        QCOMPARE(trimis.value(u"id"_s).toInt(), 301);
        QVERIFY(trimis.contains(u"id_filiera"_s) && trimis.value(u"id_filiera"_s).isNull());
        // The ids first, then the twelve texts in the dialog's order.
        const std::optional<JsonOrdonat> corp = JsonOrdonat::citeste(m_demo.server.last(u"catord_save_header"_s).body);
        QVERIFY(corp);
        QCOMPARE(corp->keys(),
                 (QStringList{u"id"_s, u"nivel_studiu"_s, u"id_filiera"_s, u"id_profil"_s, u"id_specializare_calificare"_s,
                              u"id_domeniu"_s, u"denumire_minister"_s, u"unitatea_de_invatamant"_s, u"localitatea"_s,
                              u"judet"_s, u"localitatea_si_judetul"_s, u"denumire_clasa"_s, u"nivel_inv"_s,
                              u"anul_scolar"_s, u"director"_s, u"diriginte"_s, u"secretar"_s, u"siiir_unitate"_s}));
        QTRY_VERIFY(test_fixture::texte(m_ecran.get(), u"kv"_s).contains(u"Prof. Ionescu Maria"_s));
    }
};

QTEST_MAIN(TstCatalogEditorScreen)
#include "tst_catalog_editor_screen.moc"
