/*
 * Checks that unsaved changes in the title editor, the settings and the fund dialog are not lost
 * without a question, and that a wrong year stops a save. A test opens a page through the shared
 * router fixture, waits for it to load, types into a field, then tries to leave or save. The
 * result is read from the page itself, the router's stack and the number of save requests on the
 * demo server. init() resets the router and the request log, then logs in again, so tests do not
 * inherit open pages.
 */
#include "screens/biblioteca/biblio_gestiuni_screen.h"
#include "screens/biblioteca/biblio_setari_screen.h"
#include "screens/biblioteca/biblio_titlu_editor_screen.h"

#include "core/sesiune/auth_provider.h"
#include "support/dialog_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/pagina_router_fixture.h"
#include "support/snack_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::raspundeLaPlecare;

// The library's editors on the router over the stand-in: leaving one with a change not
// saved asks first, and the question's "Salvează" runs its own save.
class TstBiblioGarda final : public QObject
{
    Q_OBJECT
    RouterFaceFixture m_face;

    demo::DemoServer &server() { return m_face.demo.server; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_face.open(QSize(1000, 800))); }
    void cleanupTestCase() { m_face.close(); }
    // The log is cleared before the login, so whatever the login sends stays in it. The tests are
    // not disturbed, because they count requests by action name.
    void init()
    {
        m_face.reset();
        server().clearRequests();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
    }

    // A new title and the settings: "Rămâi" keeps what was typed; "Salvează" saves and leaves.
    void paginaIntreabaLaInapoi_data()
    {
        QTest::addColumn<bool>("titlu");   // else the settings
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("actiune");
        QTest::newRow("titlu nou") << true << u"titlu"_s << u"biblio_titlu_save"_s;
        QTest::newRow("setări") << false << u"zile_imprumut_elev"_s << u"biblio_setari_set"_s;
    }
    void paginaIntreabaLaInapoi()
    {
        QFETCH(bool, titlu);
        QFETCH(QString, camp);
        QFETCH(QString, actiune);
        // The depth before the page is opened; the stack must be back at this number once the page
        // has left.
        const int adanc = int(routerProvider().stack().size());
        QWidget *pagina = nullptr;
        if (titlu) {
            // The empty optional carries no title id, so the editor opens for a new title.
            auto *editor = test_fixture::deschidePagina<BiblioTitluEditorScreen>(m_face, std::optional<int>());
            QVERIFY(editor);
            // Typing waits for the load to end, so that loaded values cannot overwrite the change
            // under test.
            QTRY_VERIFY(!editor->incarca());
            pagina = editor;
        } else {
            auto *setari = test_fixture::deschidePagina<BiblioSetariScreen>(m_face);
            QVERIFY(setari);
            QTRY_VERIFY(!setari->incarca());
            pagina = setari;
        }
        // Turns null when the page is destroyed, which makes its end observable; the raw pointer
        // would be left dangling.
        const QPointer<QWidget> pastrata(pagina);
        auto *c = pagina->findChild<QLineEdit *>(camp);
        QTRY_VERIFY(c && c->isVisible());
        test_fixture::tasteazaLaSfarsit(c, u"1"_s);
        // Read back after typing, so the check also holds for a field that already had a value.
        const QString scris = c->text();
        QVERIFY(test_fixture::apasaInapoi(pagina));
        QVERIFY(raspundeLaPlecare(u"ramaiPePagina"_s));
        QCOMPARE(m_face.top(), pagina);
        QCOMPARE(c->text(), scris);
        // Staying must not save: the same page is on top, the text is untouched and no request has
        // gone out.
        QCOMPARE(server().count(actiune), 0);

        QVERIFY(test_fixture::apasaInapoi(pagina));
        QVERIFY(raspundeLaPlecare(u"salveazaSiPleaca"_s));
        // The save runs asynchronously, so its request is waited for. The page may go only after
        // that, which the null pointer and the stack depth then confirm.
        QTRY_COMPARE(server().count(actiune), 1);
        QTRY_VERIFY(!pastrata);
        QCOMPARE(int(routerProvider().stack().size()), adanc);
    }

    // A fund's dialog with a name typed: Esc asks; "Ieși fără salvare" closes it, nothing sent.
    void dialogGestiuneIntreabaLaEsc()
    {
        auto *gestiuni = test_fixture::deschidePagina<BiblioGestiuniScreen>(m_face);
        QVERIFY(gestiuni);
        QTRY_VERIFY(!gestiuni->incarca());
        QTest::mouseClick(gestiuni->findChild<QPushButton *>(u"adauga"_s), Qt::LeftButton);
        QDialog *d = nullptr;
        QTRY_VERIFY((d = test_fixture::dialogDeschis(gestiuni, u"formularEvidenta"_s)) != nullptr);
        const QPointer<QDialog> dialog(d);
        // Takes the first line edit of the dialog; value(0) gives null instead of failing when
        // there is none.
        auto *nume = dialog->findChildren<QLineEdit *>().value(0);
        QVERIFY(nume);
        test_fixture::tasteazaLaSfarsit(nume, u"Donatii"_s);
        QTest::keyClick(nume, Qt::Key_Escape);
        QVERIFY(raspundeLaPlecare(u"ramaiPePagina"_s));
        // The second Escape is sent to the same field, so the dialog must have survived the first
        // answer.
        QVERIFY(dialog && dialog->isVisible());
        QTest::keyClick(nume, Qt::Key_Escape);
        QVERIFY(raspundeLaPlecare(u"iesiFaraSalvare"_s));
        // Either outcome counts as closed: the dialog deleted, or still alive but hidden.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(server().count(u"biblio_gestiune_save"_s), 0);
    }

    // The year of a title is marked as it is typed; saving stops on it and sends nothing.
    void anGresitMarcat()
    {
        auto *editor = test_fixture::deschidePagina<BiblioTitluEditorScreen>(m_face, std::optional<int>());
        QVERIFY(editor);
        QTRY_VERIFY(!editor->incarca());
        // The title is filled in, leaving the year as the field with the mistake.
        test_fixture::tasteazaLaSfarsit(editor->findChild<QLineEdit *>(u"titlu"_s), u"Ion"_s);
        auto *an = editor->findChild<QLineEdit *>(u"anul_aparitiei"_s);
        // Typed with the letter O in place of the zero.
        test_fixture::tasteazaLaSfarsit(an, u"19O5"_s);
        auto *mesaj = editor->findChild<QLabel *>(u"anul_aparitiei_eroare"_s);
        QVERIFY(mesaj && mesaj->isVisible());
        QVERIFY(mesaj->text().startsWith(u"An apariție invalid"_s));
        QTest::mouseClick(editor->findChild<QPushButton *>(u"salveazaTitlul"_s), Qt::LeftButton);
        // The notice must repeat the field's own message word for word, so both places have to
        // change together.
        QCOMPARE(test_fixture::ultimulSnack(editor->window()), mesaj->text());
        QCOMPARE(server().count(u"biblio_titlu_save"_s), 0);
    }
};

QTEST_MAIN(TstBiblioGarda)
#include "tst_biblio_garda.moc"
