#include "app/router_view.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "screens/chestionare/chestionare_screen.h"
#include "screens/chestionare/teste_creare_screen.h"
#include "screens/chestionare/teste_discipline_screen.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;
using test_fixture::texte;

QStringList mesajeSnack(QWidget *host)
{
    QStringList out;
    for (kit::SnackBar *bar : host->findChildren<kit::SnackBar *>())
        out.append(bar->text());
    return out;
}

QWidget *cardDupaNume(QWidget *root, const QString &objectName, const QString &nume)
{
    for (QWidget *w : root->findChildren<QWidget *>(objectName))
        if (w->property("nume").toString() == nume)
            return w;
    return nullptr;
}

} // namespace

// The questionnaires screen, its creation tab and the disciplines and chapters, driven
// offscreen against the stand-in with the demo teacher signed in.
class TstChestionareScreens final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    std::unique_ptr<RouterView> m_view;

    demo::DemoServer &server() { return fixture.server; }
    QWidget *top() { return m_view->currentWidget(); }

    TesteCreareScreen *deschideCreare()
    {
        routerProvider().pushPage([](QWidget *parent) { return new ChestionareScreen(parent); });
        auto *creare = top()->findChild<TesteCreareScreen *>();
        if (creare)
            [[maybe_unused]] const bool gata = QTest::qWaitFor([creare] { return !creare->stare().loading; }, 5000);
        return creare;
    }

    static void alegeDisciplina(TesteCreareScreen *creare, const QString &nume)
    {
        auto *combo = creare->findChild<QComboBox *>(u"disciplina"_s);
        const int index = combo->findText(nume);
        QVERIFY(index >= 0);
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }

    static QPushButton *buton(QWidget *root, const QString &name) { return root->findChild<QPushButton *>(name); }

    TesteDisciplineScreen *deschideDiscipline()
    {
        routerProvider().pushPage([](QWidget *parent) { return new TesteDisciplineScreen(parent); });
        auto *ecran = qobject_cast<TesteDisciplineScreen *>(top());
        if (ecran)
            [[maybe_unused]] const bool gata = QTest::qWaitFor([ecran] { return !ecran->stare().loading; }, 5000);
        return ecran;
    }

    // Answers the name dialog with `text` ("" cancels it).
    void raspundeNume(QWidget *ecran, const QString &text)
    {
        auto *dialog = test_fixture::dialogDeschis(ecran, u"dialogDenumire"_s);
        QVERIFY(dialog);
        if (text.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->findChild<QLineEdit *>(u"denumire"_s)->setText(text);
        buton(dialog, u"confirma"_s)->click();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        m_view = std::make_unique<RouterView>(routerProvider());
        m_view->resize(1000, 800);
        m_view->show();
    }

    void cleanupTestCase() { m_view.reset(); }

    void init()
    {
        server().clearFaults();
        while (routerProvider().canPop())
            routerProvider().pop();
        QCoreApplication::processEvents();
    }

    void ecranulCuTaburi()
    {
        QVERIFY(deschideCreare());
        auto *taburi = top()->findChild<QTabWidget *>(u"taburiChestionare"_s);
        QCOMPARE(taburi->count(), 3);
        QCOMPARE(taburi->tabText(0), u"Creare"_s);
        QCOMPARE(taburi->tabText(1), u"Bibliotecă"_s);
        QCOMPARE(taburi->tabText(2), u"Lansare"_s);
        QCOMPARE(taburi->currentIndex(), 0);
        saveScreenshot(m_view.get(), u"chestionare_creare"_s);
        // The gear opens the disciplines; back returns to the same tab.
        taburi->setCurrentIndex(2);
        top()->findChild<QToolButton *>(u"disciplineCapitole"_s)->click();
        QTRY_VERIFY(qobject_cast<TesteDisciplineScreen *>(top()));
        routerProvider().pop();
        QTRY_VERIFY(qobject_cast<ChestionareScreen *>(top()));
        QCOMPARE(top()->findChild<QTabWidget *>(u"taburiChestionare"_s)->currentIndex(), 2);
    }

    void salvareaCereDisciplinaTitluSiIntrebari()
    {
        TesteCreareScreen *creare = deschideCreare();
        QVERIFY(creare);
        QPushButton *salveaza = buton(creare, u"salveaza"_s);
        auto *titlu = creare->findChild<QLineEdit *>(u"titlu"_s);
        titlu->setText(u"Test"_s);
        QVERIFY(!salveaza->isEnabled());                                 // no discipline yet
        QCOMPARE(creare->findChild<QComboBox *>(u"capitol"_s)->count(), 0);
        alegeDisciplina(creare, u"Matematică"_s);
        QTRY_VERIFY(!creare->stare().loadingCapitole);
        QCOMPARE(creare->findChild<QComboBox *>(u"capitol"_s)->count(), 2);
        QVERIFY(salveaza->isEnabled());
        titlu->setText(u"   "_s);
        QVERIFY(!salveaza->isEnabled());                                 // blanks only
        titlu->setText(u"Test"_s);
        buton(creare, u"modAi"_s)->click();
        QVERIFY(!salveaza->isEnabled());                                 // AI mode without drafts
        creare->findChild<QLineEdit *>(u"tema"_s)->setText(u"Ecuații"_s);
        buton(creare, u"genereaza"_s)->click();
        QTRY_COMPARE(creare->stare().intrebari.size(), 10);
        QVERIFY(salveaza->isEnabled());
        // Deleting every draft disables it again.
        for (int i = 0; i < 10; ++i) {
            QPushButton *sterge = buton(creare, u"stergeIntrebare"_s);
            QVERIFY(sterge);
            sterge->click();
            QCoreApplication::processEvents();
        }
        QVERIFY(creare->stare().intrebari.isEmpty());
        QVERIFY(!salveaza->isEnabled());
    }

    void genereazaStergeRegenereazaSiSalveazaTest()
    {
        TesteCreareScreen *creare = deschideCreare();
        QVERIFY(creare);
        alegeDisciplina(creare, u"Matematică"_s);
        QTRY_VERIFY(!creare->stare().loadingCapitole);
        creare->findChild<QComboBox *>(u"capitol"_s)->setCurrentIndex(0);
        Q_EMIT creare->findChild<QComboBox *>(u"capitol"_s)->activated(0);
        creare->findChild<QLineEdit *>(u"titlu"_s)->setText(u" Ecuații de gradul II "_s);
        buton(creare, u"modAi"_s)->click();
        // No theme: a message and no call.
        buton(creare, u"genereaza"_s)->click();
        QTRY_COMPARE(mesajeSnack(creare), QStringList{u"Introdu o tema pentru generare"_s});
        creare->findChild<QLineEdit *>(u"tema"_s)->setText(u"Ecuatii de gradul II"_s);
        buton(creare, u"nr5"_s)->click();
        buton(creare, u"tip_checkbox"_s)->click();
        buton(creare, u"genereaza"_s)->click();
        QVERIFY(!buton(creare, u"genereaza"_s)->isEnabled());
        QCOMPARE(buton(creare, u"genereaza"_s)->text(), u"Se genereaza..."_s);
        QTRY_COMPARE(creare->stare().intrebari.size(), 5);
        QCOMPARE(server().last(u"genereaza"_s).body,
                 QByteArray(R"({"action":"genereaza","tema":"Ecuatii de gradul II","nivel":"Clasa a VI-a",)"
                            R"("nr_intrebari":5,"disciplina":"Matematică","tip_intrebare":"checkbox"})"));
        QCOMPARE(texte(creare, u"numarGenerate"_s), QStringList{u"5 intrebari generate"_s});
        QCOMPARE(texte(creare, u"insignaTip"_s),
                 (QStringList{u"UNIC"_s, u"MULTI"_s, u"UNIC"_s, u"MULTI"_s, u"UNIC"_s}));
        QCOMPARE(texte(creare, u"formula"_s), QStringList{u"x^2 - 5x + 6 = 0"_s});
        QCOMPARE(texte(creare, u"diagrama"_s).size(), 1);
        QCOMPARE(creare->findChildren<QLabel *>(u"enunt"_s).first()->textFormat(), Qt::PlainText);
        saveScreenshot(m_view.get(), u"chestionare_ai"_s);

        buton(creare, u"stergeIntrebare"_s)->click();
        QTRY_COMPARE(creare->stare().intrebari.size(), 4);
        // A failed regeneration leaves the drafts as they were.
        server().injectFault(u"genereaza"_s, fault(500, R"({"success": false, "message": "AI ocupat"})", "application/json"));
        buton(creare, u"regenereaza"_s)->click();
        QTRY_VERIFY(!creare->stare().generating);
        QCOMPARE(creare->stare().intrebari.size(), 4);
        QVERIFY(mesajeSnack(creare).contains(u"Eroare generare AI: AI ocupat"_s));
        buton(creare, u"regenereaza"_s)->click();
        QTRY_COMPARE(creare->stare().intrebari.size(), 5);

        buton(creare, u"salveaza"_s)->click();
        QTRY_VERIFY(!qobject_cast<ChestionareScreen *>(top()));   // the whole screen closes
        const QJsonObject trimis = server().last(u"salveaza"_s).json.toObject();
        QCOMPARE(server().last(u"salveaza"_s).path, u"/cataloage/api_cadre/ai_chestionar_v3.php"_s);
        QCOMPARE(trimis.value(u"titlu"_s).toString(), u"Ecuații de gradul II"_s);
        QCOMPARE(trimis.value(u"capitol"_s).toString(), u"Ecuații"_s);
        QCOMPARE(trimis.value(u"intrebari"_s).toArray().size(), 5);
        QVERIFY(mesajeSnack(m_view.get()).first().startsWith(u"Chestionar salvat (ID: "_s));
    }

    void satisfactieSiManual()
    {
        TesteCreareScreen *creare = deschideCreare();
        QVERIFY(creare);
        alegeDisciplina(creare, u"Limba engleză"_s);
        QTRY_VERIFY(!creare->stare().loadingCapitole);
        creare->findChild<QLineEdit *>(u"titlu"_s)->setText(u"Climatul clasei"_s);
        buton(creare, u"modAi"_s)->click();
        creare->findChild<QLineEdit *>(u"tema"_s)->setText(u"Climatul clasei"_s);
        buton(creare, u"genereaza"_s)->click();
        QTRY_COMPARE(creare->stare().intrebari.size(), 10);
        // Another type empties the drafts; the kind buttons go away.
        buton(creare, u"tipSatisfactie"_s)->click();
        QVERIFY(creare->stare().intrebari.isEmpty());
        QVERIFY(!buton(creare, u"tip_mix"_s)->isVisibleTo(creare));
        buton(creare, u"genereaza"_s)->click();
        QTRY_COMPARE(creare->stare().intrebari.size(), 10);
        const demo::RecordedRequest cerere = server().last(u"genereaza"_s);
        QCOMPARE(cerere.path, u"/cataloage/api_cadre/ai_chestionar_satisfactie.php"_s);
        QVERIFY(!cerere.json.toObject().contains(u"tip_intrebare"_s));
        QCOMPARE(creare->stare().intrebari.first().variante.size(), 5);
        saveScreenshot(m_view.get(), u"chestionare_satisfactie"_s);
        // Switching the mode keeps the drafts, but a manual save sends none.
        buton(creare, u"modManual"_s)->click();
        QCOMPARE(creare->stare().intrebari.size(), 10);
        buton(creare, u"salveaza"_s)->click();
        QTRY_VERIFY(!qobject_cast<ChestionareScreen *>(top()));
        QCOMPARE(server().last(u"salveaza"_s).path, u"/cataloage/api_cadre/ai_chestionar_satisfactie.php"_s);
        QCOMPARE(server().last(u"salveaza"_s).json.toObject().value(u"intrebari"_s), QJsonValue(QJsonArray()));
        QVERIFY(mesajeSnack(m_view.get()).last().startsWith(u"Chestionar creat (ID: "_s));
    }

    void capitoleleUneiAlegeriVechiSeIgnora()
    {
        TesteCreareScreen *creare = deschideCreare();
        QVERIFY(creare);
        // The first discipline's chapters answer late, after the second was chosen.
        server().injectFault(u"get_capitole"_s,
                             fault(200, R"({"success": true, "data": {"capitole": [{"id": 1, "denumire": "Ecuații"}]}})",
                                   400));
        alegeDisciplina(creare, u"Matematică"_s);
        QTRY_COMPARE(server().pendingStalls(), 1);   // the first request is the one held back
        alegeDisciplina(creare, u"Limba engleză"_s);
        QTRY_VERIFY(!creare->stare().loadingCapitole);
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCoreApplication::processEvents();
        QCOMPARE(creare->stare().disciplina->value(u"denumire"_s).toString(), u"Limba engleză"_s);
        QVERIFY(creare->stare().capitole.isEmpty());
        QCOMPARE(creare->findChild<QComboBox *>(u"capitol"_s)->count(), 0);
    }

    void disciplineNumarareSiCapitoleNoi()
    {
        TesteDisciplineScreen *ecran = deschideDiscipline();
        QVERIFY(ecran);
        QWidget *mate = cardDupaNume(ecran, u"cardDisciplina"_s, u"Matematică"_s);
        QVERIFY(mate);
        QCOMPARE(texte(mate, u"numarCapitole"_s), QStringList{u"2 capitole"_s});
        QWidget *engleza = cardDupaNume(ecran, u"cardDisciplina"_s, u"Limba engleză"_s);
        QCOMPARE(texte(engleza, u"numarCapitole"_s), QStringList{u"0 capitole"_s});
        QVERIFY(!cardDupaNume(ecran, u"cardDisciplina"_s, u"Fizică"_s));   // another teacher's
        // Expanded, then a chapter added: still expanded after the reload.
        QTest::mouseClick(engleza->findChild<QWidget *>(u"antetDisciplina"_s), Qt::LeftButton, {}, QPoint(20, 10));
        engleza = cardDupaNume(ecran, u"cardDisciplina"_s, u"Limba engleză"_s);
        QCOMPARE(texte(engleza, u"niciunCapitol"_s), QStringList{u"Niciun capitol"_s});
        buton(engleza, u"adaugaCapitol"_s)->click();
        raspundeNume(ecran, u"  Timpurile verbale "_s);
        QTRY_VERIFY(mesajeSnack(ecran).contains(u"Capitol adaugat"_s));
        QTRY_VERIFY(!ecran->stare().loading);
        QCOMPARE(server().last(u"add_capitol"_s).json.toObject().value(u"denumire"_s).toString(), u"Timpurile verbale"_s);
        engleza = cardDupaNume(ecran, u"cardDisciplina"_s, u"Limba engleză"_s);
        QCOMPARE(texte(engleza, u"numarCapitole"_s), QStringList{u"1 capitol"_s});
        QCOMPARE(texte(engleza, u"numeCapitol"_s), QStringList{u"Timpurile verbale"_s});
        saveScreenshot(m_view.get(), u"chestionare_discipline"_s);
    }

    void redenumiriFaraSchimbareNuTrimitNimic()
    {
        TesteDisciplineScreen *ecran = deschideDiscipline();
        QVERIFY(ecran);
        server().clearRequests();
        for (const QString &raspuns : {u"Matematică"_s, u"   "_s, QString()}) {
            QWidget *mate = cardDupaNume(ecran, u"cardDisciplina"_s, u"Matematică"_s);
            auto *meniu = mate->findChild<QToolButton *>(u"meniuDisciplina"_s)->menu();
            meniu->findChild<QAction *>(u"edit"_s)->trigger();
            raspundeNume(ecran, raspuns);
            QTRY_VERIFY(!ecran->findChild<QDialog *>(u"dialogDenumire"_s));
        }
        QCoreApplication::processEvents();
        QCOMPARE(server().requests().size(), 0);
    }

    void adaugareFaraIdSeSocoteaFacuta()
    {
        TesteDisciplineScreen *ecran = deschideDiscipline();
        QVERIFY(ecran);
        server().injectFault(u"add_disciplina"_s, fault(200, R"({"success": true, "data": {}})", "application/json"));
        buton(ecran, u"adaugaDisciplina"_s)->click();
        raspundeNume(ecran, u"Chimie"_s);
        QTRY_VERIFY(mesajeSnack(ecran).contains(u"Disciplina adaugata"_s));
        QTRY_VERIFY(server().last().action == u"get_capitole"_s && !ecran->stare().loading);   // reloaded
    }

    void stergereRefuzataDeServer()
    {
        TesteDisciplineScreen *ecran = deschideDiscipline();
        QVERIFY(ecran);
        QWidget *mate = cardDupaNume(ecran, u"cardDisciplina"_s, u"Matematică"_s);
        mate->findChild<QToolButton *>(u"meniuDisciplina"_s)->menu()->findChild<QAction *>(u"delete"_s)->trigger();
        auto *dialog = test_fixture::dialogDeschis(ecran, u"dialogStergere"_s);
        QVERIFY(dialog);
        QCOMPARE(texte(dialog, u"textDialog"_s),
                 QStringList{u"Se vor sterge si toate capitolele din \"Matematică\".\n\n"
                             u"Daca disciplina are chestionare asociate, nu se va putea sterge."_s});
        buton(dialog, u"confirma"_s)->click();
        QTRY_VERIFY(mesajeSnack(ecran).contains(u"Disciplina are chestionare asociate și nu poate fi ștearsă."_s));
        QVERIFY(cardDupaNume(ecran, u"cardDisciplina"_s, u"Matematică"_s));
    }
};

QTEST_MAIN(TstChestionareScreens)
#include "tst_chestionare_screens.moc"
