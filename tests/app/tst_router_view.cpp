#include "app/router_view.h"
#include "core/app_constants.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cadre/home_cadre_screen.h"
#include "screens/meniu/menu_btn.h"
#include "sport/etichete.h"
#include "support/router_face_fixture.h"
#include "support/screenshot.h"
#include "widgets/deschide_pagina.h"
#include "widgets/veridan_app_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTest>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERIDAN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VERIDAN_ASAN)
#include <sanitizer/allocator_interface.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Bytes the process holds allocated now; -1 where the allocator does not tell.
qint64 octetiAlocati()
{
#if defined(__SANITIZE_ADDRESS__) || defined(VERIDAN_ASAN)
    return qint64(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
    return qint64(mallinfo2().uordblks);
#else
    return -1;
#endif
}

// A page as the modules build them: buttons with a style sheet of their own (each gets a
// palette of its own, so the style draws pixmaps for it alone) and, in a panel with a sheet of
// its own, combo boxes (their popups are widgets the style sheet leaves alone).
QWidget *paginaStilata(QWidget *parent)
{
    auto *pagina = new QWidget(parent);
    pagina->setObjectName(u"paginaStilata"_s);
    auto *l = new QVBoxLayout(pagina);
    for (int i = 0; i < 15; ++i) {
        auto *b = new QPushButton(u"Buton %1"_s.arg(i), pagina);
        b->setStyleSheet(u"QPushButton { border-radius: 4px; padding: 4px 12px; }"_s);
        l->addWidget(b);
    }
    auto *panou = new QFrame(pagina);
    panou->setStyleSheet(u"QFrame { background: #FAFAFA; }"_s);
    auto *liste = new QVBoxLayout(panou);
    for (int i = 0; i < 15; ++i) {
        auto *c = new QComboBox;
        c->addItems({u"unu"_s, u"doi"_s});
        liste->addWidget(c);   // taken into the panel, restyled by its sheet
    }
    l->addWidget(panou);
    return pagina;
}

} // namespace

class TstRouterView : public QObject
{
    Q_OBJECT
    RouterFaceFixture m_app;

    QWidget *top() { return m_app.top(); }
    VeridanAppBar *bar() { return top()->findChild<VeridanAppBar *>(); }
    QToolButton *button(const QString &tooltip)
    {
        for (QToolButton *b : bar()->findChildren<QToolButton *>()) {
            if (b->toolTip() == tooltip)
                return b;
        }
        return nullptr;
    }
    QString title() { return bar()->findChild<QLabel *>(u"titlu"_s)->text(); }
    // The built screen's name, or the placeholder's title for a module not built yet.
    QString screen() { return top()->objectName() == u"placeholderPage" ? title() : top()->objectName(); }
    void signIn(const QString &user, Veridan3Mod mod)
    {
        QVERIFY(await(authProvider().loginDirect(user, u"demo1234"_s, u"dd"_s, UserType::veridan3, mod)));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_app.open(QSize(1000, 640))); }
    void cleanupTestCase() { m_app.close(); }
    void init() { m_app.reset(); }

    void signedOutReachesOnlyLoginAndRegistry()
    {
        QCOMPARE(routerProvider().location(), u"/login"_s);
        QCOMPARE(screen(), u"loginScreen"_s);
        routerProvider().push(u"/cataloage"_s);
        QCOMPARE(routerProvider().location(), u"/login"_s);
        routerProvider().push(u"/registru"_s);
        QCOMPARE(screen(), u"registruScreen"_s);
        QCOMPARE(m_app.face->count(), 2);
    }

    void secretarySignsInPushesAndGoesBack()
    {
        signIn(u"secretar"_s, Veridan3Mod::secretar);
        QCOMPARE(routerProvider().location(), u"/meniu"_s);
        QCOMPARE(screen(), u"meniuScreen"_s);
        awaitVoid(anScolarProvider().load());
        QWidget *menu = top();
        routerProvider().push(u"/cataloage"_s);
        QCOMPARE(screen(), u"cataloageScreen"_s);
        QVERIFY(button(u"Înapoi"_s)->isVisibleTo(bar()));
        QVERIFY(button(u"Meniu"_s)->isVisibleTo(bar()));
        QCOMPARE(bar()->subtitlu(), u"DEMO (TESTARE) | 2025/2026 | Popescu Maria | v"_s + AppConstants::version);
        saveScreenshot(m_app.face.get(), u"router_placeholder_app_bar"_s);

        button(u"Înapoi"_s)->click();
        QCOMPARE(top(), menu);
        QCOMPARE(routerProvider().location(), u"/meniu"_s);

        routerProvider().push(u"/scim"_s);
        button(u"Ieșire"_s)->click();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
        QCOMPARE(routerProvider().stack().size(), 1);
        QVERIFY(!authProvider().state().session);
    }

    void backWithNothingBelowGoesToTheMenu()
    {
        signIn(u"secretar"_s, Veridan3Mod::secretar);
        routerProvider().go(u"/burse"_s);
        QVERIFY(button(u"Înapoi"_s)->isVisibleTo(bar()));
        button(u"Înapoi"_s)->click();
        QCOMPARE(routerProvider().location(), u"/meniu"_s);
    }

    void catalogModeHasOnlySignOut()
    {
        anScolarProvider().reset(); // as at a first start: no years read yet
        signIn(u"secretar"_s, Veridan3Mod::catalog);
        QCOMPARE(routerProvider().location(), u"/administrare-catalog"_s);
        QVERIFY(!button(u"Înapoi"_s)->isVisibleTo(bar()));
        QVERIFY(!button(u"Meniu"_s)->isVisibleTo(bar()));
        QVERIFY(button(u"Ieșire"_s)->isVisibleTo(bar()));
        // The second line carries the year once one is selected.
        QVERIFY(bar()->subtitlu().contains(u"| — |"_s));
        awaitVoid(anScolarProvider().load());
        QVERIFY(bar()->subtitlu().contains(u"| 2025/2026 |"_s));
    }

    void inspectorateShowsNoYear()
    {
        signIn(u"mru"_s, Veridan3Mod::mru);
        QCOMPARE(routerProvider().location(), u"/mru"_s);
        QVERIFY(!button(u"Înapoi"_s)->isVisibleTo(bar()));
        QVERIFY(!button(u"Meniu"_s)->isVisibleTo(bar()));
        QCOMPARE(bar()->subtitlu(), u"DEMO (TESTARE) | Stan Elena | v"_s + AppConstants::version);
        routerProvider().push(u"/lucrari/4"_s, QVariantMap{{u"titlu"_s, u"Plan"_s}});
        QVERIFY(button(u"Înapoi"_s)->isVisibleTo(bar()));
    }

    void teacherGoesToTheTeacherHome()
    {
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre,
                                                 Veridan3Mod::secretar)));
        QCOMPARE(routerProvider().location(), u"/cadre"_s);
        QCOMPARE(screen(), u"homeCadreScreen"_s);
        QTRY_VERIFY(!qobject_cast<HomeCadreScreen *>(top())->stare().loading);
        QTest::qWait(50);
        saveScreenshot(m_app.face.get(), u"router_teacher_home"_s);

        // A teacher's page that carries the common bar leads home, never to the school-unit menu.
        routerProvider().go(u"/cataloage"_s);
        button(u"Meniu"_s)->click();
        QCOMPARE(routerProvider().location(), u"/cadre"_s);
        routerProvider().go(u"/cataloage"_s);
        button(u"Înapoi"_s)->click();
        QCOMPARE(routerProvider().location(), u"/cadre"_s);
    }

    // The county's wording reaches the sign-in title and the menus that are already open.
    void tenantWordingReachesSignInAndMenus()
    {
        auto *titlu = top()->findChild<QLabel *>(u"appTitlu"_s);
        QVERIFY(titlu);
        awaitVoid(etichetePod().pentruJudet(u"ss"_s));
        QCOMPARE(titlu->text(), u"VERIDAN SPORT"_s);
        QCOMPARE(top()->findChild<QLabel *>(u"pageIcon"_s)->property("sportiv").toBool(), true);
        saveScreenshot(m_app.face.get(), u"router_sign_in_sports_tenant"_s);

        signIn(u"secretar"_s, Veridan3Mod::secretar);
        awaitVoid(etichetePod().pentruJudet(u"bc"_s));
        MenuBtn *contracte = nullptr;
        for (MenuBtn *b : top()->findChildren<MenuBtn *>())
            if (b->cheieMeniu() == u"contracte")
                contracte = b;
        QVERIFY(contracte);
        QVERIFY(!contracte->isVisibleTo(top()));
        awaitVoid(etichetePod().pentruJudet(u"dd"_s));
        QVERIFY(contracte->isVisibleTo(top()));
    }

    // A page opens with the focus on its first field, not on its back arrow; one that chose
    // its own field keeps it; going back gives the page below the control it had.
    void aPageOpensOnItsFirstField()
    {
        signIn(u"secretar"_s, Veridan3Mod::secretar);
        const auto pagina = [](bool proprie) {
            return [proprie](QWidget *parent) -> QWidget * {
                auto *w = new QWidget(parent);
                auto *l = new QVBoxLayout(w);
                auto *inapoi = new QToolButton(w);
                inapoi->setToolTip(u"Înapoi"_s);
                inapoi->setFocusPolicy(Qt::StrongFocus);
                l->addWidget(inapoi);
                for (const QString &nume : {u"primul"_s, u"alDoilea"_s}) {
                    auto *camp = new QLineEdit(w);
                    camp->setObjectName(nume);
                    l->addWidget(camp);
                }
                if (proprie)
                    w->findChild<QLineEdit *>(u"alDoilea"_s)->setFocus();
                return w;
            };
        };
        routerProvider().pushPage(pagina(false));
        QWidget *prima = top();
        QTRY_COMPARE(QApplication::focusWidget(), prima->findChild<QLineEdit *>(u"primul"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), prima->findChild<QLineEdit *>(u"alDoilea"_s));
        routerProvider().pushPage(pagina(true));
        QTRY_COMPARE(QApplication::focusWidget(), top()->findChild<QLineEdit *>(u"alDoilea"_s));
        QVERIFY(top() != prima);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(top(), prima);
        QTRY_COMPARE(QApplication::focusWidget(), prima->findChild<QLineEdit *>(u"alDoilea"_s));
    }

    // Esc or Alt+Left on a page opened from a button: the page below has the focus on that
    // button as soon as the key is handled (never on the closed page's control, not even for a
    // moment); when the button is gone meanwhile, on the page's first field.
    void goingBackGivesTheFocusToTheOpener_data()
    {
        QTest::addColumn<int>("tasta");
        QTest::addColumn<int>("mod");
        QTest::addColumn<bool>("dus");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier) << false;
        QTest::newRow("Esc, the opener gone") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    }
    void goingBackGivesTheFocusToTheOpener()
    {
        QFETCH(int, tasta);
        QFETCH(int, mod);
        QFETCH(bool, dus);
        signIn(u"secretar"_s, Veridan3Mod::secretar);
        QPointer<QLineEdit> inchis;
        const auto deschise = [&inchis](QWidget *parent) -> QWidget * {
            auto *w = new QWidget(parent);
            inchis = new QLineEdit(w);
            inchis->setObjectName(u"campDeschis"_s);
            (new QVBoxLayout(w))->addWidget(inchis);
            return w;
        };
        QPointer<QPushButton> deschide;
        QWidget *jos = nullptr;
        routerProvider().pushPage([&](QWidget *parent) -> QWidget * {
            jos = new QWidget(parent);
            auto *l = new QVBoxLayout(jos);
            auto *primul = new QLineEdit(jos);
            primul->setObjectName(u"primul"_s);
            l->addWidget(primul);
            deschide = new QPushButton(u"Deschide"_s, jos);
            l->addWidget(deschide);
            connect(deschide, &QPushButton::clicked, jos, [deschise] { routerProvider().pushPage(deschise); });
            return jos;
        });
        QTRY_VERIFY(jos->findChild<QLineEdit *>(u"primul"_s)->hasFocus());
        deschide->setFocus();
        QTest::keyClick(deschide, Qt::Key_Space);
        QTRY_VERIFY(inchis && inchis->hasFocus());
        if (dus)
            delete deschide;
        QTest::keyClick(inchis, Qt::Key(tasta), Qt::KeyboardModifiers(mod));
        QCOMPARE(top(), jos);
        QWidget *acum = QApplication::focusWidget();
        QCOMPARE(acum, dus ? jos->findChild<QLineEdit *>(u"primul"_s) : static_cast<QWidget *>(deschide.data()));
    }

    void directPagesStackLikeOthers()
    {
        signIn(u"secretar"_s, Veridan3Mod::secretar);
        routerProvider().push(u"/grup-isj"_s);
        routerProvider().pushPage([](QWidget *parent) { return new QLabel(u"direct"_s, parent); });
        QCOMPARE(qobject_cast<QLabel *>(top())->text(), u"direct"_s);
        routerProvider().pop();
        QCOMPARE(screen(), u"meniuGrupScreen"_s);
    }

    // A day of opening and closing screens: what the styles keep for a page (the pixmaps drawn
    // for its buttons, the style sheet's rules for its combo boxes' popups) goes with it once
    // the stack is replaced, as at sign-out. Signed out, so that the stand-in in this process
    // logs no request meanwhile.
    void closedPagesLeaveNoMemoryBehind()
    {
        if (octetiAlocati() < 0)
            QSKIP("the allocator does not tell what it holds");
        const auto deschideSiInchide = [this] {
            routerProvider().pushPage(paginaStilata);
            QCOMPARE(top()->objectName(), u"paginaStilata"_s);
            QVERIFY(test_fixture::clientInactiv());   // shown and drawn, as a person sees it
            routerProvider().go(u"/login"_s);
            QCOMPARE(screen(), u"loginScreen"_s);
            QVERIFY(test_fixture::clientInactiv());
        };
        for (int i = 0; i < 3; ++i)   // what is built once (fonts, the sheet's shared rules)
            deschideSiInchide();
        const qint64 inainte = octetiAlocati();
        constexpr int kRunde = 20;
        for (int i = 0; i < kRunde; ++i)
            deschideSiInchide();
        const qint64 crestere = octetiAlocati() - inainte;
        // Before the mend each round kept about 60 kB: 40 of pixmaps, 20 of the popups' rules.
        QVERIFY2(crestere < kRunde * 6 * 1024, qPrintable(u"grew by %1 bytes"_s.arg(crestere)));
    }

    // Screens whose back arrow leads elsewhere: once closed, nothing of them stays where the
    // style sheet looks, so signing out (which styles the program anew) touches no freed widget.
    // A plain build crashes on the fault; under AddressSanitizer the freed widget is read inside
    // Qt, which it does not watch.
    void closedScreensLeaveNothingToTheStyleSheet_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::newRow("staff portfolio search") << u"/secretariat-cadre"_s;
        QTest::newRow("pupil portfolio search") << u"/secretariat-portofoliu-elev"_s;
    }

    void closedScreensLeaveNothingToTheStyleSheet()
    {
        QFETCH(QString, ruta);
        signIn(u"secretar"_s, Veridan3Mod::secretar);
        QWidget *menu = top();
        routerProvider().push(ruta);
        QVERIFY(top() != menu);
        QVERIFY(test_fixture::clientInactiv());
        auto *inapoi = top()->findChild<QToolButton *>(u"inapoi"_s);
        QVERIFY(inapoi);
        QTest::mouseClick(inapoi, Qt::LeftButton);
        QCOMPARE(top(), menu);
        QVERIFY(test_fixture::clientInactiv());
        awaitVoid(authProvider().logout());
        QCOMPARE(screen(), u"loginScreen"_s);
    }

    // A form on the stack answers from any widget inside it; its pusher hears the value.
    void aPageAnswersThePageBelow()
    {
        signIn(u"secretar"_s, Veridan3Mod::secretar);
        QWidget *menu = top();
        QPointer<QLabel> field;
        const quint64 key = routerProvider().pushPage([&field](QWidget *parent) {
            auto *form = new QWidget(parent);
            field = new QLabel(u"câmp"_s, form);
            return form;
        });
        PageResult heard;
        routerProvider().whenClosed(key, menu, [&heard](PageResult r) { heard = std::move(r); });
        QVERIFY(field);
        QCOMPARE(kit::cheiePagina(field), key);
        QCOMPARE(kit::cheiePagina(menu), routerProvider().stack().first().key);
        QVERIFY(!kit::inchidePagina(menu, 1)); // the menu lies under the form
        QVERIFY(kit::inchidePagina(field, QVariantMap{{u"salvat"_s, 7}}));
        QCOMPARE(top(), menu);
        QVERIFY(heard.has_value());
        QCOMPARE(heard->toMap().value(u"salvat"_s).toInt(), 7);

        QLabel loose;
        QCOMPARE(kit::cheiePagina(&loose), quint64(0));
        QVERIFY(!kit::inchidePagina(&loose, 1));
    }

    // The teacher screens' opener hands on the value, and nothing when the user went back.
    void theOpenerHearsTheResultOrNothing()
    {
        signIn(u"secretar"_s, Veridan3Mod::secretar);
        QWidget *menu = top();
        int calls = 0;
        std::optional<QVariant> heard;
        const auto open = [&] {
            kit::deschide([](QWidget *parent) { return new QLabel(u"form"_s, parent); }, menu,
                               [&](const std::optional<QVariant> &r) { ++calls; heard = r; });
        };
        open();
        QVERIFY(kit::inchidePagina(top(), true));
        QCOMPARE(calls, 1);
        QVERIFY(heard && heard->toBool());

        open();
        routerProvider().pop();
        QCOMPARE(calls, 2);
        QVERIFY(!heard.has_value());
        QCOMPARE(top(), menu);
    }
};

QTEST_MAIN(TstRouterView)
#include "tst_router_view.moc"
