/*
 * Checks routing in two layers. The free functions come first, driven by data tables: a location
 * is matched to a route, an auth state and a location give a redirect, and the route_args helpers
 * turn a match or an extra payload into typed arguments. Then real Router objects run under small
 * guard lambdas, to pin how push, go, pop and refresh change the stack, how long a redirect chain
 * may be, and how the closing of a page reaches whoever waits for its result. Qt Test runs a slot
 * once for each row that its _data twin adds.
 */
#include "core/router.h"
#include "core/sesiune/auth_provider.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {

// Having a session is what makes the state signed in; the other fields keep their defaults. The
// mode defaults to secretar, so the login row that names no mode for UserType::veridan3 expects
// /meniu.
AuthState signedIn(UserType tip, Veridan3Mod mod = Veridan3Mod::secretar)
{
    UserSession session;
    session.userType = tip;
    session.mod = mod;
    AuthState state;
    state.session = session;
    return state;
}

// A router that lets every path through, for the page results.
std::unique_ptr<Router> openRouter()
{
    // An empty optional from the guard means no redirect. The second argument becomes the bottom
    // page of the stack, so the first push in a test brings the size to 2.
    return std::make_unique<Router>([](const QString &) { return std::optional<QString>(); }, u"/meniu"_s);
}

// The ways a pushed page can leave the stack. PoppedWithValue alone carries an answer; after the
// other three the waiter must hear nullopt.
enum class Closing { PoppedWithValue, Back, StackReplaced, RouterGone };

} // namespace

// Lets Closing travel as a test column, whose values pass through the meta-type system. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Closing)

class TstRouter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tableHas52PathsInOrder()
    {
        const QList<RouteDef> &table = routeTable();
        QCOMPARE(table.size(), 52);
        QCOMPARE(table.first().path, u"/login"_s);
        QCOMPARE(table.last().path, u"/elev"_s);
        QSet<QString> paths;
        for (const RouteDef &route : table)
            paths.insert(route.path);
        // A path listed twice would collapse in the set, so 52 here together with a table size of
        // 52 shows that no path repeats.
        QCOMPARE(paths.size(), 52);
    }

    // An empty pattern marks a location that must match nothing; matching() then expects an
    // invalid result and skips the screen.
    void matching_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("screen");
        QTest::newRow("plain") << u"/cataloage"_s << u"/cataloage"_s << u"CataloageScreen"_s;
        QTest::newRow("query kept apart") << u"/secretariat-cadre/detalii?cnp=1&nume=A"_s
                                          << u"/secretariat-cadre/detalii"_s << u"PortofoliuCadreDetaliiScreen"_s;
        // This location also has the shape of /foi-matricole/:id. The literal route has to win, or
        // the request would open the transcript editor with an id of 0, the value that text which
        // is not a number gives.
        QTest::newRow("templates before :id") << u"/foi-matricole/templates"_s << u"/foi-matricole/templates"_s
                                              << u"TemplateManagerScreen"_s;
        QTest::newRow("own base before :id") << u"/foi-matricole/baza-proprie"_s << u"/foi-matricole/baza-proprie"_s
                                             << u"BazaProprieScreen"_s;
        QTest::newRow("transcript id") << u"/foi-matricole/12?nivel=lic"_s << u"/foi-matricole/:id"_s
                                       << u"FoaieMatricolaEditorScreen"_s;
        QTest::newRow("work id") << u"/lucrari/7"_s << u"/lucrari/:id"_s << u"LucrareDetailScreen"_s;
        QTest::newRow("group menus") << u"/grup-isj"_s << u"/grup-isj"_s << u"MeniuGrupScreen"_s;
        QTest::newRow("unknown") << u"/nu-exista"_s << QString() << QString();
        // A parameter covers exactly one segment, so the extra /x is not swallowed into the id.
        QTest::newRow("too deep") << u"/lucrari/7/x"_s << QString() << QString();
        // A parameter needs at least one character: a trailing slash with nothing after it is no
        // id.
        QTest::newRow("empty id") << u"/lucrari/"_s << QString() << QString();
    }
    void matching()
    {
        QFETCH(QString, location);
        QFETCH(QString, pattern);
        QFETCH(QString, screen);
        const RouteMatch match = matchRoute(location);
        QCOMPARE(match.pattern, pattern);
        QCOMPARE(match.isValid(), !pattern.isEmpty());
        // The index is read only once the match is known to be valid, because a failed match names
        // no entry of the table.
        if (match.isValid())
            QCOMPARE(routeTable()[match.index].screen, screen);
    }

    void redirects_data()
    {
        QTest::addColumn<AuthState>("auth");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("target");   // empty: no redirect
        // A default state holds no session and so counts as signed out.
        const AuthState out;
        QTest::newRow("out: registry") << out << u"/registru"_s << QString();
        QTest::newRow("out: registry with a query") << out << u"/registru?x=1"_s << QString();
        QTest::newRow("out: login") << out << u"/login"_s << QString();
        // Shares its first letters with the open /registru but is a path of its own. Matching by
        // prefix would let it through, so this row holds the comparison to the whole path.
        QTest::newRow("out: register path") << out << u"/registru-liceal"_s << u"/login"_s;
        QTest::newRow("out: menu") << out << u"/meniu"_s << u"/login"_s;
        // The guard does not need the path to exist: a signed-out user is sent to login even from
        // a location that no route matches.
        QTest::newRow("out: unknown path") << out << u"/nu-exista"_s << u"/login"_s;
        QTest::newRow("teacher at login") << signedIn(UserType::cadre) << u"/login"_s << u"/cadre"_s;
        QTest::newRow("pupil at login") << signedIn(UserType::elev) << u"/login"_s << u"/elev"_s;
        QTest::newRow("secretar") << signedIn(UserType::veridan3) << u"/login"_s << u"/meniu"_s;
        // For this user kind the landing page depends on the session's mode, so each mode below
        // has its own row; teachers and pupils are told apart by the kind alone.
        QTest::newRow("catalog") << signedIn(UserType::veridan3, Veridan3Mod::catalog) << u"/login"_s
                                 << u"/administrare-catalog"_s;
        QTest::newRow("biblioteca") << signedIn(UserType::veridan3, Veridan3Mod::biblioteca) << u"/login"_s
                                    << u"/biblioteca"_s;
        QTest::newRow("cantina") << signedIn(UserType::veridan3, Veridan3Mod::cantina) << u"/login"_s << u"/cantina"_s;
        QTest::newRow("mru") << signedIn(UserType::veridan3, Veridan3Mod::mru) << u"/login"_s << u"/mru"_s;
        QTest::newRow("curriculum") << signedIn(UserType::veridan3, Veridan3Mod::curriculum) << u"/login"_s
                                    << u"/curriculum"_s;
        QTest::newRow("contabilitate") << signedIn(UserType::veridan3, Veridan3Mod::contabilitate) << u"/login"_s
                                       << u"/contabilitate"_s;
        QTest::newRow("isjAdmin") << signedIn(UserType::veridan3, Veridan3Mod::isjAdmin) << u"/login"_s
                                  << u"/isj-admin"_s;
        // The query must be cut off before the path is compared with /login, or a signed-in user
        // would stay on the login page.
        QTest::newRow("login with a query") << signedIn(UserType::cadre) << u"/login?x=1"_s << u"/cadre"_s;
        QTest::newRow("teacher pushing the menu") << signedIn(UserType::cadre) << u"/meniu"_s << QString();
        QTest::newRow("in: registry") << signedIn(UserType::elev) << u"/registru"_s << QString();
    }
    void redirects()
    {
        QFETCH(AuthState, auth);
        QFETCH(QString, location);
        QFETCH(QString, target);
        // No redirect and the empty target of the rows become the same string here, so one
        // comparison serves both outcomes.
        QCOMPARE(redirectFor(auth, location).value_or(QString()), target);
    }

    // A change matters when the session appears, disappears or changes its user kind. Loading
    // flags, error texts and the mode within one kind do not count.
    void authChanges_data()
    {
        QTest::addColumn<bool>("withPrevious");
        QTest::addColumn<AuthState>("previous");
        QTest::addColumn<AuthState>("next");
        QTest::addColumn<bool>("matters");
        AuthState loading;
        loading.isLoading = true;
        AuthState failed;
        failed.error = u"Utilizator sau parolă incorectă!"_s;
        AuthState teacherLoading = signedIn(UserType::cadre);
        teacherLoading.isLoading = true;
        // With no previous state the answer is true even though the new state is empty: there is
        // nothing to compare it with.
        QTest::newRow("first state") << false << AuthState{} << AuthState{} << true;
        QTest::newRow("signed in") << true << loading << signedIn(UserType::cadre) << true;
        QTest::newRow("signed out") << true << signedIn(UserType::elev) << AuthState{} << true;
        QTest::newRow("another kind") << true << signedIn(UserType::cadre) << signedIn(UserType::elev) << true;
        // The default mode secretar becomes mru, but both sessions have the same user kind, so the
        // result is false.
        QTest::newRow("another mode, same kind") << true << signedIn(UserType::veridan3)
                                                 << signedIn(UserType::veridan3, Veridan3Mod::mru) << false;
        QTest::newRow("loading only") << true << AuthState{} << loading << false;
        QTest::newRow("error only") << true << loading << failed << false;
        QTest::newRow("loading while signed in") << true << signedIn(UserType::cadre) << teacherLoading << false;
    }
    void authChanges()
    {
        QFETCH(bool, withPrevious);
        QFETCH(AuthState, previous);
        QFETCH(AuthState, next);
        QFETCH(bool, matters);
        // The column always holds some state, so a separate flag decides whether the function gets
        // its address or a null pointer, which stands for "no state before".
        QCOMPARE(authChangeMatters(withPrevious ? &previous : nullptr, next), matters);
    }

    void catalogEditorArgs_data()
    {
        QTest::addColumn<QVariant>("extra");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("titlu");
        QTest::newRow("none") << QVariant() << 0 << QString();
        QTest::newRow("not a map") << QVariant(u"x"_s) << 0 << QString();
        QTest::newRow("int") << QVariant(QVariantMap{{u"id"_s, 12}, {u"titlu"_s, u"a V-a A"_s}}) << 12 << u"a V-a A"_s;
        // The fraction is cut off, not rounded: 12.7 gives 12, where rounding would give 13.
        QTest::newRow("real made whole") << QVariant(QVariantMap{{u"id"_s, 12.7}}) << 12 << QString();
        // The id is taken from numeric values only. Text falls back to 0 even when it spells a
        // number, while the title in the next row does accept a number and turns it into text.
        QTest::newRow("text is not a number") << QVariant(QVariantMap{{u"id"_s, u"12"_s}}) << 0 << QString();
        QTest::newRow("title as text of a number") << QVariant(QVariantMap{{u"titlu"_s, 5}}) << 0 << u"5"_s;
    }
    void catalogEditorArgs()
    {
        QFETCH(QVariant, extra);
        QFETCH(int, id);
        QFETCH(QString, titlu);
        const auto args = route_args::catalogEditor(extra);
        QCOMPARE(args.id, id);
        QCOMPARE(args.titlu, titlu);
    }

    // Both a missing payload and a map without the "tip" key fall back to "incadrare"; a given
    // value is passed on as it is.
    void incadrareKind()
    {
        QCOMPARE(route_args::incadrareTip(QVariant()), u"incadrare"_s);
        QCOMPARE(route_args::incadrareTip(QVariantMap{{u"x"_s, 1}}), u"incadrare"_s);
        QCOMPARE(route_args::incadrareTip(QVariantMap{{u"tip"_s, u"detaliat"_s}}), u"detaliat"_s);
    }

    // The id comes from the path, while the title and the readonly flag come from the extra
    // payload, so a location opened without extra still has its id.
    void workDetailArgs_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QVariant>("extra");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<bool>("readonly");
        QTest::newRow("full") << u"/lucrari/7"_s
                              << QVariant(QVariantMap{{u"titlu"_s, u"Plan"_s}, {u"readonly"_s, true}}) << 7 << u"Plan"_s
                              << true;
        QTest::newRow("no extra") << u"/lucrari/7"_s << QVariant() << 7 << QString() << false;
        // Letters fit the :id pattern, so the match is valid; the conversion to a number is what
        // fails and leaves 0.
        QTest::newRow("letters") << u"/lucrari/abc"_s << QVariant() << 0 << QString() << false;
        // The flag must be a real bool. The integer 1 is not converted and leaves the page
        // editable.
        QTest::newRow("readonly as 1") << u"/lucrari/3"_s << QVariant(QVariantMap{{u"readonly"_s, 1}}) << 3
                                       << QString() << false;
    }
    void workDetailArgs()
    {
        QFETCH(QString, location);
        QFETCH(QVariant, extra);
        QFETCH(int, id);
        QFETCH(QString, titlu);
        QFETCH(bool, readonly);
        const auto args = route_args::lucrareDetail(matchRoute(location), extra);
        QCOMPARE(args.id, id);
        QCOMPARE(args.titlu, titlu);
        QCOMPARE(args.readonly, readonly);
    }

    // All arguments come from the location. The level falls back to "gim", the pdf flag is off
    // unless asked for, and the xiii flag is on unless switched off with 0.
    void transcriptArgs_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("xiii");
        QTest::newRow("letters, no query") << u"/foi-matricole/abc"_s << 0 << u"gim"_s << false << true;
        QTest::newRow("lic with pdf") << u"/foi-matricole/12?nivel=lic&pdf=1"_s << 12 << u"lic"_s << true << true;
        QTest::newRow("primar, no XIII") << u"/foi-matricole/3?nivel=primar&xiii=0"_s << 3 << u"primar"_s << false
                                         << false;
        // The pdf flag answers to "1" alone, so pdf=true leaves it off.
        QTest::newRow("combinat") << u"/foi-matricole/3?nivel=combinat&pdf=true&xiii=1"_s << 3 << u"combinat"_s
                                  << false << true;
        // Level names are compared with their case: "LIC" is not "lic" and gives the default
        // "gim".
        QTest::newRow("unknown level") << u"/foi-matricole/3?nivel=LIC"_s << 3 << u"gim"_s << false << true;
        // The sign is parsed as part of the number, so a negative id passes through unchanged
        // instead of becoming 0.
        QTest::newRow("negative id") << u"/foi-matricole/-4"_s << -4 << u"gim"_s << false << true;
    }
    void transcriptArgs()
    {
        QFETCH(QString, location);
        QFETCH(int, id);
        QFETCH(QString, nivel);
        QFETCH(bool, pdf);
        QFETCH(bool, xiii);
        const auto args = route_args::foaieMatricola(matchRoute(location));
        QCOMPARE(args.id, id);
        QCOMPARE(args.nivel, nivel);
        QCOMPARE(args.deschidePdf, pdf);
        QCOMPARE(args.includeXiii, xiii);
    }

    // The name arrives percent-encoded as UTF-8: %C8%9A are the two bytes of one letter, Ț, and
    // %20 is a space. Decoding byte by byte into characters would break the name.
    void portfolioArgsAreDecoded()
    {
        const auto args = route_args::portofoliuDetalii(
            matchRoute(u"/secretariat-portofoliu-elev/detalii?cnp=6090315047891&nume=%C8%9Aurcanu%20%C8%98tefan"_s));
        QCOMPARE(args.cnp, u"6090315047891"_s);
        QCOMPARE(args.nume, u"Țurcanu Ștefan"_s);
        const auto empty = route_args::portofoliuDetalii(matchRoute(u"/secretariat-cadre/detalii"_s));
        QVERIFY(empty.cnp.isEmpty() && empty.nume.isEmpty());
    }

    void stackPushGoPop()
    {
        bool signedInNow = false;
        // The guard reads the flag by reference, so flipping signedInNow changes its next answer.
        // The router learns of it only when refresh() or a navigation asks again. Without a second
        // argument the stack starts at /login.
        Router router([&](const QString &location) -> std::optional<QString> {
            AuthState state = signedInNow ? signedIn(UserType::veridan3) : AuthState{};
            return redirectFor(state, location);
        });
        QCOMPARE(router.location(), u"/login"_s);
        router.push(u"/cataloage"_s);
        QCOMPARE(router.location(), u"/login"_s);   // signed out: sent back
        // The push was redirected to the page already showing, and that page is not stacked a
        // second time.
        QCOMPARE(router.stack().size(), 1);

        signedInNow = true;
        // Runs the guard again on the current location: /login now redirects to /meniu, which
        // takes its place at the bottom of the stack.
        router.refresh();
        QCOMPARE(router.location(), u"/meniu"_s);
        router.push(u"/catalog-editor"_s, QVariantMap{{u"id"_s, 3}});
        QCOMPARE(router.stack().size(), 2);
        QCOMPARE(route_args::catalogEditor(router.stack().last().extra).id, 3);
        QVERIFY(router.canPop());
        router.pushPage([](QWidget *) { return nullptr; });
        QCOMPARE(router.stack().size(), 3);
        // A page pushed from a factory has no route, so its stack entry carries an invalid match.
        // Code that reads the top entry must allow for that.
        QVERIFY(!router.stack().last().match.isValid());
        router.pop();
        router.pop();
        QCOMPARE(router.location(), u"/meniu"_s);
        QVERIFY(!router.canPop());
        // Popping the last page does nothing, so the stack is never empty.
        router.pop();
        QCOMPARE(router.stack().size(), 1);

        router.push(u"/registru-liceal"_s);
        signedInNow = false;
        // Two pages are stacked when the session ends. The redirect replaces the whole stack, so
        // no page from the session stays under the login page.
        router.refresh();
        QCOMPARE(router.location(), u"/login"_s);
        QCOMPARE(router.stack().size(), 1);

        router.go(u"/registru"_s);
        QCOMPARE(router.location(), u"/registru"_s);
        // The registry is open to signed-out users, so a refresh leaves it where it is.
        router.refresh();
        QCOMPARE(router.location(), u"/registru"_s);
    }

    // How a pushed page leaves decides what its pusher hears; every way resumes an awaiting
    // coroutine and calls a connected function exactly once.
    void pageResult_data()
    {
        QTest::addColumn<Closing>("closing");
        QTest::addColumn<QVariant>("expected"); // invalid: nullopt
        QTest::newRow("popped with a value") << Closing::PoppedWithValue << QVariant(QVariantMap{{u"id"_s, 42}});
        QTest::newRow("back without a value") << Closing::Back << QVariant();
        QTest::newRow("sign-out replaces the stack") << Closing::StackReplaced << QVariant();
        QTest::newRow("router gone") << Closing::RouterGone << QVariant();
    }
    void pageResult()
    {
        QFETCH(Closing, closing);
        QFETCH(QVariant, expected);
        auto router = openRouter();
        const quint64 form = router->push(u"/cataloage"_s);
        // A push returns the key of its new page, and 0 is the value kept for a refused push.
        QVERIFY(form != 0);

        int awaited = 0;
        PageResult awaitedResult;
        // Named: the coroutine reads its captures from the lambda, which must outlive it.
        auto waiter = [&](quint64 key) -> QCoro::Task<> {
            awaitedResult = co_await router->resultOf(key);
            ++awaited;
        };
        // A QCoro task starts at once and runs to its co_await, so the coroutine is already
        // waiting when the page closes below.
        auto waiting = waiter(form);
        int called = 0;
        PageResult calledResult;
        QObject screen;
        // The second argument ties the callback to an object's lifetime; here it outlives the
        // close, so the callback must run.
        router->whenClosed(form, &screen, [&](PageResult r) {
            calledResult = std::move(r);
            ++called;
        });
        QCOMPARE(awaited + called, 0);

        switch (closing) {
        case Closing::PoppedWithValue: QVERIFY(router->popWith(form, expected)); break;
        case Closing::Back: router->pop(); break;
        case Closing::StackReplaced: router->go(u"/login"_s); break;
        // Both listeners are still pending when the router is destroyed, so its destruction has to
        // answer them with nullopt.
        case Closing::RouterGone: router.reset(); break;
        }
        // No event loop runs between the close and these checks, so both answers must arrive
        // within the closing call itself.
        QCOMPARE(awaited, 1);
        QCOMPARE(called, 1);
        QCOMPARE(awaitedResult.has_value(), expected.isValid());
        QCOMPARE(calledResult.has_value(), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(*awaitedResult, expected);
            QCOMPARE(*calledResult, expected);
        }
        // The pointer is null in the "router gone" row, where there is nothing left to navigate.
        if (router) {
            // Heard once: later navigation reaches no one.
            router->push(u"/burse"_s);
            router->pop();
            QCOMPARE(awaited + called, 2);
        }
    }

    void pageResultEdges()
    {
        auto router = openRouter();
        // Only the top page may answer: a form under a dialog page cannot pop what lies over it.
        const quint64 form = router->push(u"/cataloage"_s);
        // The stack is now /meniu, /cataloage and this page without a route, with the form in the
        // middle.
        const quint64 over = router->pushPage([](QWidget *) { return nullptr; });
        QVERIFY(!router->popWith(form, 1));
        QCOMPARE(router->stack().size(), 3);
        QVERIFY(router->popWith(over, 2));
        QVERIFY(!router->popWith(over, 2)); // already gone
        QCOMPARE(router->location(), u"/cataloage"_s);

        // The first page is never popped, with or without a value.
        router->go(u"/meniu"_s);
        // After go() the first entry is also the top one, so it is refused for being the bottom
        // page and not for being covered.
        QVERIFY(!router->popWith(router->stack().first().key, 3));
        QCOMPARE(router->stack().size(), 1);

        // A page not on the stack answers nullopt at once; a refused push pushes nothing.
        int heard = 0;
        // The form's page left the stack with go(). A nullopt adds 1 and a value would add 10, so
        // a total of 1 means a single empty answer.
        router->whenClosed(form, nullptr, [&](PageResult r) { heard += r ? 10 : 1; });
        QCOMPARE(heard, 1);
        // This guard sends every location but /meniu to /meniu, where the router already stands,
        // so the push adds no page and returns 0.
        Router guarded([](const QString &l) -> std::optional<QString> {
            return l == u"/meniu" ? std::nullopt : std::optional<QString>(u"/meniu"_s);
        }, u"/meniu"_s);
        QCOMPARE(guarded.push(u"/cataloage"_s), quint64(0));
        QCOMPARE(guarded.stack().size(), 1);

        // A screen gone before the answer is not called.
        const quint64 page = router->push(u"/burse"_s);
        auto screen = std::make_unique<QObject>();
        router->whenClosed(page, screen.get(), [&](PageResult) { heard += 100; });
        // The context object has to die before the pop. The pop still succeeds, and the 100 that
        // the callback would add never reaches the total.
        screen.reset();
        QVERIFY(router->popWith(page, 4));
        QCOMPARE(heard, 1);
    }

    // A wizard opens its next step from the answer of the last one: the stack the pusher sees
    // is already settled, and the new page is on top.
    void answerOpensTheNextPage()
    {
        auto router = openRouter();
        QList<int> changes;
        connect(router.get(), &Router::changed, this, [&](Router::Change c) { changes << int(c); });
        const quint64 step1 = router->push(u"/cataloage"_s);
        // Stays 0 if the callback never runs or its push is refused, so the check below covers
        // both.
        quint64 step2 = 0;
        router->whenClosed(step1, this, [&](PageResult r) {
            QCOMPARE(router->location(), u"/meniu"_s);
            // Pushing from inside the answer is allowed. The dereference relies on this page being
            // popped with a value; after a plain pop the optional would be empty. The answer
            // travels on as the next page's extra.
            step2 = router->push(u"/burse"_s, *r);
        });
        QVERIFY(router->popWith(step1, u"pasul 1"_s));
        QVERIFY(step2 != 0);
        QCOMPARE(router->location(), u"/burse"_s);
        QCOMPARE(router->stack().last().extra.toString(), u"pasul 1"_s);
        using C = Router::Change;
        // The order shows that Popped is announced before the answer is delivered: otherwise the
        // push made in the callback would come second in the list.
        QCOMPARE(changes, (QList<int>{int(C::Pushed), int(C::Popped), int(C::Pushed)}));
    }

    void atMostFiveRedirects_data()
    {
        QTest::addColumn<int>("chain");
        QTest::addColumn<bool>("reached");
        QTest::newRow("five") << 5 << true;
        QTest::newRow("six") << 6 << false;
    }
    void atMostFiveRedirects()
    {
        QFETCH(int, chain);
        QFETCH(bool, reached);
        // "/r0" → "/r1" → ... → "/rN", which stays.
        Router router([chain](const QString &location) -> std::optional<QString> {
            // Drops "/r" and reads the number. With a chain of 5, /r0 to /r4 each redirect one
            // step on and /r5 stays. A location such as /start also gives 0 here, so the prefix
            // test below is what keeps it in place.
            const int n = location.mid(2).toInt();
            if (!location.startsWith(u"/r") || n >= chain)
                return std::nullopt;
            return u"/r"_s + QString::number(n + 1);
        }, u"/start"_s);
        // The spy must exist before go(), since it records only signals sent after it is
        // connected.
        QSignalSpy refused(&router, &Router::refused);
        router.go(u"/r0"_s);
        // Five redirects end at /r5. A chain of 6 exceeds the limit at its sixth step: the
        // navigation is dropped as a whole, the router stays on /start and refused is sent once.
        QCOMPARE(router.location(), reached ? u"/r"_s + QString::number(chain) : u"/start"_s);
        QCOMPARE(refused.size(), reached ? 0 : 1);
    }
};

// Runs without a GUI application, so no widget may be created here; the page factories in these
// tests return nullptr for that reason.
QTEST_GUILESS_MAIN(TstRouter)
#include "tst_router.moc"
