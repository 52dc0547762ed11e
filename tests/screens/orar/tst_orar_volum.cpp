/*
 * Loads the demo server with a large synthetic timetable, signs in once and drives the timetable
 * screen with key events. The one test opens the screen, waits for its loads to finish, picks a
 * class from the list by keyboard and then opens the teachers' dialog. What it checks comes from
 * the screen's state and the list models, so every check has to come after the loads it depends
 * on.
 */
#include "screens/orar/creare_orar_screen.h"

#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "demo_server/volum/volum.h"
#include "core/orar/orar_models.h"
#include "screens/orar/orar_catalog_dialoguri.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/widget_fixture.h"

#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The timetable builder over the stand-in's volume mode: a school of 60 classes and 120
// teachers, worked by keys.
class TstOrarVolum : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

private Q_SLOTS:
    void initTestCase()
    {
        // Seeded before the login and the school year load, so that both already meet the large
        // data.
        demo::seedVolum(m_demo.server.store(), 1500);
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
        QVERIFY(anScolarProvider().state().idSelectat > 0);
    }

    void aBigSchoolsClassesTeachersAndGrid()
    {
        CreareOrarScreen ecran;
        ecran.resize(1400, 860);
        ecran.show();
        QTRY_VERIFY_WITH_TIMEOUT(!ecran.stare().loading && ecran.stare().incarcariClasa == 0, 20000);
        kit::ListaCarduri *l = ecran.listaClase();
        // The demo's nine classes, the synthetic ones, then the class-less activities last.
        QCOMPARE(l->model()->rowCount(), demo::kClaseVolum + 1);
        QCOMPARE(l->model()->rand(l->model()->rowCount() - 1).id.toInt(), orar::kPseudoClasa);
        QVERIFY(ecran.modelGrila()->rowCount() >= 6);
        // The last real class, reached by End and opened by Enter, fills the grid.
        l->vedere()->setFocus();
        // End lands on the class-less row checked above; Up steps back to the last real class.
        QTest::keyClick(l->vedere(), Qt::Key_End);
        QTest::keyClick(l->vedere(), Qt::Key_Up);
        const int cod = l->model()->rand(l->randCurent()).id.toInt();
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        // The selection alone is not enough: the class counter must also be back at zero before
        // the lessons are counted.
        QTRY_VERIFY_WITH_TIMEOUT(ecran.stare().clasaSelectata == cod && ecran.stare().incarcariClasa == 0, 20000);
        QCOMPARE(ecran.stare().lectii.size(), 30);

        ecran.findChild<QToolButton *>(u"profesoriCulori"_s)->click();
        auto *d = test_fixture::dialogDeschis<orar_ui::DialogProfesori>(&ecran, u"dialogProfesori"_s);
        QVERIFY(d);
        QCOMPARE(d->lista()->model()->rowCount(), ecran._profesoriUnitate().size());
        QVERIFY(d->lista()->model()->rowCount() >= demo::kProfesoriVolum - 12);
        d->close();
    }
};

QTEST_MAIN(TstOrarVolum)
#include "tst_orar_volum.moc"
