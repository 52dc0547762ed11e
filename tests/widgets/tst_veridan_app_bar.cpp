/*
 * Checks that the app bar's subtitle, buttons, title position and Tab order follow the signed-in
 * account, the chosen school year and the pages on the router. The subtitle is checked first as a
 * plain function over a hand-made session, then live on a bar that exists before the sign-in. One
 * application window is opened for the whole class and reset before each test, which then signs in
 * the account it needs and puts a bar in a small window of its own.
 */
#include "widgets/veridan_app_bar.h"

#include "core/app_constants.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "core/sesiune/user_session.h"
#include "support/router_face_fixture.h"
#include "widgets/bara_ecran.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The ending shared by all expected subtitles. It is built from the application's constant, so a
// new version number needs no change here.
QString versiune()
{
    return u" | v"_s + AppConstants::version;
}

// A window holding a field before the bar, so that Tab walks into the bar from outside it.
struct FereastraBara
{
    // Owns the whole window. The field and the bar are its children and are deleted with it, so
    // the raw pointers below are valid only as long as this struct.
    std::unique_ptr<QWidget> fereastra = std::make_unique<QWidget>();
    QLineEdit *camp = nullptr;
    VeridanAppBar *bara = nullptr;

    explicit FereastraBara(const QString &titlu)
    {
        auto *l = new QVBoxLayout(fereastra.get());
        camp = new QLineEdit(fereastra.get());
        l->addWidget(camp);
        bara = new VeridanAppBar(titlu, fereastra.get());
        l->addWidget(bara);
        fereastra->resize(900, 140);
    }
    // Positions and keyboard focus are reliable only once the window is on screen, so tests that
    // measure or press Tab call this first and check its result.
    bool arata()
    {
        fereastra->show();
        return QTest::qWaitForWindowExposed(fereastra.get());
    }
    // Finds a button by its tooltip, hidden or not, and returns null when there is none. Callers
    // that use the result directly must know that the button exists.
    QToolButton *buton(const QString &tooltip) const
    {
        for (QToolButton *b : bara->findChildren<QToolButton *>())
            if (b->toolTip() == tooltip)
                return b;
        return nullptr;
    }
    // The tooltips of the bar's shown buttons from left to right.
    QStringList butoaneAratate() const
    {
        QList<QToolButton *> b;
        // isVisibleTo leaves out buttons hidden within the bar but does not require the window
        // itself to be shown.
        for (QToolButton *x : bara->findChildren<QToolButton *>())
            if (x->isVisibleTo(bara))
                b.append(x);
        // findChildren gives the order of the object tree, not the one on screen. x() is set by
        // the layout, so the sorted order means something only after arata().
        std::sort(b.begin(), b.end(), [](QToolButton *x, QToolButton *y) { return x->x() < y->x(); });
        QStringList t;
        for (QToolButton *x : std::as_const(b))
            t.append(x->toolTip());
        return t;
    }
};

} // namespace

class TestVeridanAppBar : public QObject
{
    Q_OBJECT
    RouterFaceFixture m_app;

    // Signs in and waits for the result. A failure here ends only this helper: the test is marked
    // as failed, but the calling slot runs on.
    void intra(const QString &user, Veridan3Mod mod)
    {
        QVERIFY(await(authProvider().loginDirect(user, u"demo1234"_s, u"dd"_s, UserType::veridan3, mod)));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_app.open(QSize(1000, 640))); }
    void cleanupTestCase() { m_app.close(); }
    // Qt Test calls init() before each data row too, so a page pushed in one row does not count as
    // a page below in the next.
    void init() { m_app.reset(); }

    void subtitluPeMod_data()
    {
        QTest::addColumn<Veridan3Mod>("mod");
        QTest::addColumn<QString>("an");
        QTest::addColumn<QString>("asteptat");
        // The two shapes of the line: school modes show the year between county and name,
        // inspectorate modes leave it out even though a year is passed in.
        const QString scoala = u"DÂMBOVIȚA | 2025/2026 | Popescu Maria"_s;
        const QString inspectorat = u"DÂMBOVIȚA | Popescu Maria"_s;
        QTest::newRow("secretar") << Veridan3Mod::secretar << u"2025/2026"_s << scoala;
        QTest::newRow("catalog") << Veridan3Mod::catalog << u"2025/2026"_s << scoala;
        QTest::newRow("biblioteca") << Veridan3Mod::biblioteca << u"2025/2026"_s << scoala;
        QTest::newRow("cantina") << Veridan3Mod::cantina << u"2025/2026"_s << scoala;
        // The dash stands for a year not chosen yet. It is printed like any other year, so the
        // line keeps its three parts.
        QTest::newRow("no year chosen") << Veridan3Mod::secretar << u"—"_s << u"DÂMBOVIȚA | — | Popescu Maria"_s;
        QTest::newRow("mru") << Veridan3Mod::mru << u"2025/2026"_s << inspectorat;
        QTest::newRow("curriculum") << Veridan3Mod::curriculum << u"2025/2026"_s << inspectorat;
        QTest::newRow("contabilitate") << Veridan3Mod::contabilitate << u"2025/2026"_s << inspectorat;
        QTest::newRow("isjAdmin") << Veridan3Mod::isjAdmin << u"2025/2026"_s << inspectorat;
    }
    // The county in capitals (diacritics kept), the year only in the school modes.
    void subtitluPeMod()
    {
        QFETCH(Veridan3Mod, mod);
        QFETCH(QString, an);
        QFETCH(QString, asteptat);
        UserSession s;
        s.judetDenumire = u"Dâmbovița"_s;
        s.numePrenume = u"Popescu Maria"_s;
        s.mod = mod;
        QCOMPARE(kit::subtitluSesiune(s, an), asteptat + versiune());
    }

    // The bar shows that line for the signed-in user and follows the year chosen afterwards.
    void subtitlulUrmeazaSesiuneaSiAnul()
    {
        FereastraBara f(u"Ecran"_s);
        // With nobody signed in there is nothing to show, and the label is hidden as well as
        // empty.
        QVERIFY(f.bara->subtitlu().isEmpty());
        QVERIFY(!f.bara->findChild<QLabel *>(u"subtitlu"_s)->isVisibleTo(f.bara));
        // The year is cleared before the sign-in, so the first subtitle shows the dash and the
        // later change can come only from load().
        anScolarProvider().reset();
        intra(u"secretar"_s, Veridan3Mod::secretar);
        QCOMPARE(f.bara->subtitlu(), u"DEMO (TESTARE) | — | Popescu Maria"_s + versiune());
        awaitVoid(anScolarProvider().load());
        QCOMPARE(f.bara->subtitlu(), u"DEMO (TESTARE) | 2025/2026 | Popescu Maria"_s + versiune());
        // The year is still loaded at this point. It leaves the line because the new account's
        // mode does not show it.
        intra(u"mru"_s, Veridan3Mod::mru);
        QCOMPARE(f.bara->subtitlu(), u"DEMO (TESTARE) | Stan Elena"_s + versiune());
    }

    void butoanePeCont_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<Veridan3Mod>("mod");
        QTest::addColumn<bool>("paginaDedesubt");
        QTest::addColumn<QStringList>("butoane");
        const QStringList secretariat{u"Înapoi"_s, u"Meniu"_s, u"Ieșire"_s};
        const QStringList cuInapoi{u"Înapoi"_s, u"Ieșire"_s};
        const QStringList iesire{u"Ieșire"_s};
        // Secretariat and canteen: back always (to the menu when nothing is below) and home.
        QTest::newRow("secretar first page") << u"secretar"_s << Veridan3Mod::secretar << false << secretariat;
        QTest::newRow("secretar pushed") << u"secretar"_s << Veridan3Mod::secretar << true << secretariat;
        // The same user signs in with another mode: the buttons depend on the mode chosen at
        // sign-in, not on the user name.
        QTest::newRow("cantina first page") << u"secretar"_s << Veridan3Mod::cantina << false << secretariat;
        // The other modes: no home, back only with a page below.
        QTest::newRow("catalog first page") << u"secretar"_s << Veridan3Mod::catalog << false << iesire;
        QTest::newRow("catalog pushed") << u"secretar"_s << Veridan3Mod::catalog << true << cuInapoi;
        QTest::newRow("biblioteca first page") << u"secretar"_s << Veridan3Mod::biblioteca << false << iesire;
        QTest::newRow("mru first page") << u"mru"_s << Veridan3Mod::mru << false << iesire;
        QTest::newRow("mru pushed") << u"mru"_s << Veridan3Mod::mru << true << cuInapoi;
        QTest::newRow("curriculum first page") << u"curriculum"_s << Veridan3Mod::curriculum << false << iesire;
        QTest::newRow("contabilitate pushed") << u"contabilitate"_s << Veridan3Mod::contabilitate << true << cuInapoi;
        QTest::newRow("isjAdmin first page") << u"isjadmin"_s << Veridan3Mod::isjAdmin << false << iesire;
    }
    // The buttons fit the account, "Ieșire" last; the title follows the back arrow and is
    // never flush at the bar's edge when there is none.
    void butoanePeCont()
    {
        QFETCH(QString, user);
        QFETCH(Veridan3Mod, mod);
        QFETCH(bool, paginaDedesubt);
        QFETCH(QStringList, butoane);
        intra(user, mod);
        QCOMPARE(routerProvider().canPop(), false);   // the account's first page
        FereastraBara f(u"Ecran"_s);
        // The page is pushed after the bar was built, so the bar has to react to the router and
        // cannot decide on its buttons only once.
        if (paginaDedesubt)
            routerProvider().pushPage([](QWidget *parent) { return new QWidget(parent); });
        QVERIFY(f.arata());
        QCOMPARE(f.butoaneAratate(), butoane);
        auto *titlu = f.bara->findChild<QLabel *>(u"titlu"_s);
        // The position is converted to the bar's own coordinates, so the comparison holds even if
        // the title sits in a nested widget.
        const int stangaTitlu = titlu->mapTo(f.bara, QPoint(0, 0)).x();
        // With a back arrow the title starts at or after the arrow's right edge; without one it
        // keeps at least 16 pixels from the bar's edge.
        if (butoane.first() == u"Înapoi")
            QVERIFY(stangaTitlu >= f.buton(u"Înapoi"_s)->geometry().right());
        else
            QVERIFY2(stangaTitlu >= 16, qPrintable(QString::number(stangaTitlu)));
    }

    // Tab reaches the back arrow, the screen's own action, home and sign-out in the bar's
    // order, each named for a screen reader; an action the screen adds sits before home.
    void tastaturaAtingeFiecareButon()
    {
        intra(u"secretar"_s, Veridan3Mod::secretar);
        FereastraBara f(u"Locații"_s);
        auto *reincarca = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, f.bara);
        f.bara->adaugaActiune(reincarca);
        QVERIFY(f.arata());
        QCOMPARE(f.butoaneAratate(), (QStringList{u"Înapoi"_s, u"Reîncarcă"_s, u"Meniu"_s, u"Ieșire"_s}));
        f.camp->setFocus();
        // Focus may arrive only after the window becomes active, and the first Tab has to start
        // from this field.
        QTRY_VERIFY(f.camp->hasFocus());
        QStringList atinse;
        // One Tab for each of the four expected buttons. The key goes to whichever widget has the
        // focus by then, so every step continues from the last.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto *b = qobject_cast<QToolButton *>(QApplication::focusWidget());
            // The cast gives null when the focus lands on anything but a tool button, or nowhere,
            // and the test stops before using it.
            QVERIFY2(b, "Tab left the bar's buttons");
            atinse.append(b->accessibleName());
        }
        QCOMPARE(atinse, (QStringList{u"Înapoi"_s, u"Reîncarcă"_s, u"Meniu"_s, u"Ieșire"_s}));
        // A button the screen adds once the bar is shown also comes before home.
        auto *pdf = kit::butonBaraPictograma(u"picture_as_pdf"_s, u"PDF"_s, u"pdf"_s, f.bara);
        // This goes straight into the bar's action area instead of through adaugaActiune, so both
        // ways of adding a button are covered.
        f.bara->actiuni()->addWidget(pdf);
        // The layout places the new button later, through the event loop, so the order is awaited.
        QTRY_COMPARE(f.butoaneAratate(),
                     (QStringList{u"Înapoi"_s, u"Reîncarcă"_s, u"PDF"_s, u"Meniu"_s, u"Ieșire"_s}));
        // The order on screen is not enough: the focus chain must also lead from the new button to
        // home, or Tab would jump.
        QTRY_COMPARE(pdf->nextInFocusChain(), f.buton(u"Meniu"_s));
    }

    // A screen's own bar whose back arrow a first page hides keeps the title off the edge.
    void baraEcranFaraInapoi()
    {
        QWidget fereastra;
        auto *l = new QVBoxLayout(&fereastra);
        const kit::BaraEcran cu = kit::baraEcran(u"Cu înapoi"_s, &fereastra);
        const kit::BaraEcran fara = kit::baraEcran(u"Fără înapoi"_s, &fereastra);
        // Hidden before the window is shown, so the first layout already has to make room at the
        // edge.
        fara.inapoi->hide();
        l->addWidget(cu.bara);
        l->addWidget(fara.bara);
        fereastra.resize(600, 140);
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        QVERIFY(cu.titlu->x() >= cu.inapoi->geometry().right());
        QVERIFY2(fara.titlu->x() >= 16, qPrintable(QString::number(fara.titlu->x())));
        fara.inapoi->show();
        // Bringing the arrow back must push the title to its right again, which happens once the
        // layout has run.
        QTRY_VERIFY(fara.titlu->x() >= fara.inapoi->geometry().right());
        QCOMPARE(cu.bara->height(), kit::kInaltimeBara);
    }
};

QTEST_MAIN(TestVeridanAppBar)
#include "tst_veridan_app_bar.moc"
