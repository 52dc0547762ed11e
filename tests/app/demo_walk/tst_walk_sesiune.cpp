#include "demo_walk.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cadre/class_detail_screen.h"
#include "screens/cadre/corigente_screen.h"
#include "screens/cadre/discipline_management_screen.h"
#include "screens/cadre/grupa_detail_screen.h"
#include "screens/cadre/grupa_membri_editor_screen.h"
#include "screens/cadre/grupe_virtuale_screen.h"
#include "screens/cadre/home_cadre_screen.h"
#include "screens/cadre/medie_primar_screen.h"
#include "screens/cadre/nota_teza_screen.h"
#include "screens/cadre/statistici_clasa_screen.h"
#include "screens/cadre/student_detail_screen.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/walk_pasi.h"
#include "support/widget_fixture.h"
#include "widgets/lista_carduri.h"

using namespace Qt::StringLiterals;

class TstWalkSesiune : public DemoWalk
{
    Q_OBJECT

    // The home's tile clicked, and its screen once it has loaded; null when either is missing.
    template<typename Ecran>
    Ecran *dinTile(QWidget *home, const QString &titlu)
    {
        for (QWidget *t : home->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == titlu)
                QTest::mouseClick(t, Qt::LeftButton);
        auto *ecran = qobject_cast<Ecran *>(top());
        if (!ecran || !QTest::qWaitFor([ecran] { return !ecran->stare().loading; }, 5000))
            return nullptr;
        return ecran;
    }
    // The app bar's back arrow, as the teacher leaves a screen.
    void inapoiLa(QWidget *ecran)
    {
        QAbstractButton *inapoi = nullptr;
        for (QAbstractButton *b : top()->findChildren<QAbstractButton *>())
            if ((b->objectName() == u"inapoi" || b->objectName() == u"appBarInapoi") && b->isVisible())
                inapoi = b;
        QVERIFY(inapoi);
        QTest::mouseClick(inapoi, Qt::LeftButton);
        QTRY_COMPARE(top(), ecran);
    }
    // An exam screen's class and column, picked from their lists, and the rows waited for.
    void alegeColoana(ExamenColoanaScreen *s, const QString &clasa, const QString &coloana)
    {
        QVERIFY(test_fixture::alegeInLista(w<QComboBox>(u"clase"_s), clasa));
        QTRY_VERIFY(!s->stare().loadingDiscipline);
        QVERIFY(test_fixture::alegeInLista(w<QComboBox>(u"discipline"_s), coloana));
        QTRY_VERIFY(!s->stare().loadingElevi && !s->stare().randuriElevi.isEmpty());
    }
    // A pupil's row clicked: its sheet or dialog, shot, then closed with Esc.
    void deschideRandSiInchide(const QString &elev, const QString &dialog, const QString &poza)
    {
        auto *lista = top()->findChild<kit::ListaCarduri *>(u"listaEleviExamen"_s);
        QVERIFY(lista);
        QVERIFY(lista_fixture::clicPeTitlu(lista, elev));
        QDialog *d = nullptr;
        QTRY_VERIFY((d = top()->findChild<QDialog *>(dialog)) && d->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(d));
        saveScreenshot(d, poza);
        const QPointer<QDialog> deschis(d);
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!deschis || !deschis->isVisible());
    }
    static QWidget *cardGrupa(QWidget *lista, const QString &nume)
    {
        for (QWidget *card : lista->findChildren<QWidget *>(u"cardGrupa"_s))
            if (card->property("nume").toString() == nume)
                return card;
        return nullptr;
    }

private Q_SLOTS:
    void eachAccountReachesItsHome_data()
    {
        QTest::addColumn<QString>("cont");
        for (const walk_pasi::Cont &cont : walk_pasi::conturi())
            if (cont.alegeJudet)   // the registry's own case is below
                QTest::newRow(qPrintable(cont.nume)) << cont.nume;
    }

    void eachAccountReachesItsHome()
    {
        QFETCH(QString, cont);
        const walk_pasi::Cont &c = walk_pasi::cont(cont);
        const QString home = c.home;
        const QString screen = c.ecran;
        QCOMPARE(top()->objectName(), u"loginScreen"_s);
        walk_pasi::intra(sus(), c);
        QTRY_COMPARE(routerProvider().location(), home);
        QCOMPARE(top()->objectName(), screen);
        // The home as its user sees it once it has loaded.
        QTRY_VERIFY_WITH_TIMEOUT(!seIncarca(top()), 20000);
        saveScreenshot(m_app.face.get(), u"walk_"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    }

    // The demo teacher goes from the home to a class, a pupil, the class statistics,
    // every catalogue tile and the work group, and back each time.
    void teacherWalksThroughTheCatalogue()
    {
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre,
                                                 Veridan3Mod::secretar)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->stare().loading);

        QTest::mouseClick(home->findChild<QWidget *>(u"cardClasa"_s), Qt::LeftButton);
        auto *clasa = qobject_cast<ClassDetailScreen *>(top());
        QVERIFY(clasa);
        QTRY_VERIFY(!clasa->stare().loading);
        QTRY_VERIFY(clasa->lista()->model()->rowCount() > 0);
        lista_fixture::clic(clasa->lista(), 0);
        auto *elev = qobject_cast<StudentDetailScreen *>(top());
        QVERIFY(elev);
        QTRY_VERIFY(!elev->stare().loading());   // the shot shows the loaded tabs
        saveScreenshot(m_app.face.get(), u"walk_teacher_pupil"_s);
        routerProvider().pop();
        QCOMPARE(top(), clasa);
        clasa->findChild<QAbstractButton *>(u"statistici"_s)->click();
        QVERIFY(qobject_cast<StatisticiClasaScreen *>(top()));
        routerProvider().pop();
        routerProvider().pop();
        QCOMPARE(top(), home);

        const QList<std::pair<QString, QString>> tiles{{u"Disciplinele mele"_s, u"disciplineManagementScreen"_s},
                                                       {u"Notă examen anual"_s, u"notaTezaScreen"_s},
                                                       {u"Medii anuale (primar)"_s, u"mediePrimarScreen"_s},
                                                       {u"Corigențe"_s, u"corigenteScreen"_s},
                                                       {u"Grupe de lucru"_s, u"grupeVirtualeScreen"_s}};
        home->setModuleVisibility(u"show_discipline"_s, true);   // off until the teacher turns it on
        for (const auto &[titlu, ecran] : tiles) {
            QWidget *tile = nullptr;
            for (QWidget *w : home->findChildren<QWidget *>(u"tile"_s))
                if (w->property("titlu").toString() == titlu)
                    tile = w;
            QVERIFY2(tile, qPrintable(titlu));
            QTest::mouseClick(tile, Qt::LeftButton);
            QCOMPARE(top()->objectName(), ecran);
            routerProvider().pop();
            QCOMPARE(top(), home);
        }
        QTRY_VERIFY(!home->stare().loading);
        QTest::mouseClick(home->findChild<QWidget *>(u"cardGrupa"_s), Qt::LeftButton);
        QCOMPARE(top()->objectName(), u"grupaDetailScreen"_s);
    }

    // Each catalogue tile's screen worked once, as the teacher does: the disciplines, a thesis
    // mark's sheet, a primary average's sheet, a re-examination mark's dialog, and the work
    // groups with a group's members editor and its detail.
    void teacherWorksEachCatalogueScreen()
    {
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre,
                                                 Veridan3Mod::secretar)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->stare().loading);
        home->setModuleVisibility(u"show_discipline"_s, true);   // off until the teacher turns it on

        auto *discipline = dinTile<DisciplineManagementScreen>(home, u"Disciplinele mele"_s);
        QVERIFY(discipline);
        QTRY_VERIFY(discipline->findChild<QWidget *>(u"cardDisciplina"_s));
        saveScreenshot(m_app.face.get(), u"walk_teacher_disciplines"_s);
        inapoiLa(home);

        auto *teza = dinTile<NotaTezaScreen>(home, u"Notă examen anual"_s);
        QVERIFY(teza);
        QVERIFY(test_fixture::alegeInLista(w<QComboBox>(u"clase"_s), u"Clasa a V-a A"_s));
        QVERIFY(test_fixture::alegeInLista(w<QComboBox>(u"discipline"_s), u"Limba engleză"_s));
        QTRY_VERIFY(!teza->stare().loadingElevi && !teza->stare().randuriElevi.isEmpty());
        deschideRandSiInchide(u"VASILE I. MATEI"_s, u"foaieTeza"_s, u"walk_teacher_thesis"_s);
        inapoiLa(home);

        auto *medii = dinTile<MediePrimarScreen>(home, u"Medii anuale (primar)"_s);
        QVERIFY(medii);
        alegeColoana(medii, u"Clasa a III-a A"_s, u"Comunicare în limba engleză"_s);
        deschideRandSiInchide(u"ANDREI MARA"_s, u"foaieMedie"_s, u"walk_teacher_primary_average"_s);
        inapoiLa(home);

        auto *corigente = dinTile<CorigenteScreen>(home, u"Corigențe"_s);
        QVERIFY(corigente);
        alegeColoana(corigente, u"Clasa a V-a A"_s, u"Limba engleză  (2 corigenți)"_s);
        deschideRandSiInchide(u"VASILE I. MATEI"_s, u"notaDialog"_s, u"walk_teacher_reexamination"_s);
        inapoiLa(home);

        auto *grupe = dinTile<GrupeVirtualeScreen>(home, u"Grupe de lucru"_s);
        QVERIFY(grupe);
        QWidget *card = cardGrupa(grupe, u"Engleză avansați"_s);
        QVERIFY(card);
        QTest::mouseClick(card->findChild<QPushButton *>(u"elevi"_s), Qt::LeftButton);
        auto *editor = qobject_cast<GrupaMembriEditorScreen *>(top());
        QVERIFY(editor);
        QTRY_VERIFY(!editor->loading() && !editor->alegere().eleviSeIncarca());
        saveScreenshot(m_app.face.get(), u"walk_teacher_group_members"_s);
        inapoiLa(grupe);   // leaving without saving keeps the group as it was
        QTRY_VERIFY(!grupe->stare().loading);
        card = cardGrupa(grupe, u"Engleză avansați"_s);
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(8, 8));
        auto *detaliu = qobject_cast<GrupaDetailScreen *>(top());
        QVERIFY(detaliu);
        QTRY_VERIFY(!detaliu->stare().loading);
        saveScreenshot(m_app.face.get(), u"walk_teacher_group_detail"_s);
        inapoiLa(grupe);
        inapoiLa(home);
    }

    void registryAccountReachesTheRegistry()
    {
        walk_pasi::intra(sus(), walk_pasi::cont(u"registry"_s));
        QTRY_COMPARE(routerProvider().location(), u"/registru"_s);
        QCOMPARE(top()->objectName(), u"registruScreen"_s);
    }

    // The sign-in screen, the main menu's two group menus and its support message, as shown.
    void shellScreensAsShown()
    {
        saveScreenshot(m_app.face.get(), u"walk_login"_s);
        click(u"rowUnitati"_s);
        saveScreenshot(m_app.face.get(), u"walk_login_unitati"_s);
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!seIncarca(top()), 20000);
        for (const QString &grup : {u"isj"_s, u"admin_catalog"_s}) {
            QTest::mouseClick(w<QWidget>(u"menu_"_s + grup), Qt::LeftButton);
            QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
            QTRY_VERIFY_WITH_TIMEOUT(!seIncarca(top()), 20000);
            saveScreenshot(m_app.face.get(), u"walk_meniu_grup_"_s + grup);
            click(u"inapoi"_s);
            QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        }
        click(u"trimiteMesaj"_s);
        QDialog *mesaj = test_fixture::dialogDeschis(top(), u"trimiteMesajDialog"_s);
        QVERIFY(mesaj);
        QVERIFY(QTest::qWaitForWindowExposed(mesaj));
        saveScreenshot(mesaj, u"walk_trimite_mesaj"_s);
        QTest::keyClick(mesaj, Qt::Key_Escape);
        QTRY_VERIFY(!mesaj->isVisible());
    }
};

QTEST_MAIN(TstWalkSesiune)
#include "tst_walk_sesiune.moc"
