#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrlQuery>
#include <QVariant>

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
struct AuthState;

// The named paths of the program, in matching order; ":id" stands for one path segment.
struct RouteDef
{
    QString path;
    QString screen;   // the screen class that serves it
};
const QList<RouteDef> &routeTable();

// A location matched against the table.
struct RouteMatch
{
    int index = -1;      // row of the table; -1 when no path matches
    QString pattern;     // the row's path
    QString path;        // the location without its query
    QString id;          // the ":id" segment, as it came
    QUrlQuery query;

    bool isValid() const { return index >= 0; }
    // The query value, decoded; empty when absent.
    QString queryValue(const QString &key) const;
};
RouteMatch matchRoute(const QString &location);

// Arguments that routes take from the path, the query and the navigation's extra map.
// A missing extra object counts as an empty map.
namespace route_args {

struct CatalogEditor { int id = 0; QString titlu; };
CatalogEditor catalogEditor(const QVariant &extra);

QString incadrareTip(const QVariant &extra);     // "incadrare" without "tip"

struct LucrareDetail { int id = 0; QString titlu; bool readonly = false; };
LucrareDetail lucrareDetail(const RouteMatch &match, const QVariant &extra);

// The transcript level travels as its word: "primar", "gim", "lic" or "combinat".
struct FoaieMatricola { int id = 0; QString nivel = QStringLiteral("gim"); bool deschidePdf = false; bool includeXiii = true; };
FoaieMatricola foaieMatricola(const RouteMatch &match);

struct PortofoliuDetalii { QString cnp; QString nume; };
PortofoliuDetalii portofoliuDetalii(const RouteMatch &match);

} // namespace route_args

// The redirect: a signed-out user reaches only "/login" and "/registru"; a signed-in
// user who lands on "/login" goes to the home of the account. Nothing when no redirect.
std::optional<QString> redirectFor(const AuthState &auth, const QString &location);
// Whether a change of the session holder re-runs the redirect (signed in or out, or
// another account kind); changes of the loading flag or the error alone do not.
bool authChangeMatters(const AuthState *previous, const AuthState &next);

// One page of the stack: a path, or a page opened directly by a menu without a path.
struct RouterPage
{
    QString location;
    RouteMatch match;
    QVariant extra;
    std::function<QWidget *(QWidget *parent)> direct;   // set for pages without a path
    quint64 key = 0;                                     // unique per page
};

// What a pushed page hands back to the page that pushed it: the value it was popped with,
// or nullopt when it went otherwise (back without a value, sign-out replacing the stack,
// the router itself gone).
using PageResult = std::optional<QVariant>;

// `co_await router.resultOf(key)`: resumes with the page's result once the page has left the
// stack; at once when it is not on the stack. The awaiting coroutine checks its screen's
// QPointer after it, as after every co_await.
class PageResultAwaiter
{
public:
    bool await_ready() const noexcept { return m_state->done; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { m_state->waiting = waiting; }
    PageResult await_resume() { return std::move(m_state->result); }

private:
    friend class Router;
    struct State
    {
        bool done = false;
        PageResult result;
        std::coroutine_handle<> waiting;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The page stack of the one main window. Menus push (back returns to them); sign-in,
// sign-out and the home redirects go (the whole stack is replaced).
//
// A page can answer the page that pushed it (a wizard's outcome, a form's saved record):
//
//     const PageResult r = co_await router.resultOf(router.push(u"/formular"_s));
//     if (!self) co_return;
//     if (r) ... // the form popped itself with popWith(key, value)
//
// or, without a coroutine, router.whenClosed(key, this, [this](PageResult r) { ... }).
class Router final : public QObject
{
    Q_OBJECT
public:
    using Redirect = std::function<std::optional<QString>(const QString &location)>;
    static constexpr int kMaxRedirects = 5;

    // Starts at `initial` (after the redirect); the redirect is the session's by default.
    explicit Router(Redirect redirect = {}, const QString &initial = QStringLiteral("/login"),
                    QObject *parent = nullptr);
    // Pages still waited on hear nullopt.
    ~Router() override;

    void go(const QString &location, const QVariant &extra = {});
    // The new page's key; 0 when nothing was pushed (refused, or redirected elsewhere).
    quint64 push(const QString &location, const QVariant &extra = {});
    // A page that has no path (a group menu's direct entry); back returns below it.
    quint64 pushPage(std::function<QWidget *(QWidget *parent)> build);
    bool canPop() const { return m_stack.size() > 1; }
    // Back: the top page leaves without a result.
    void pop();
    // The page `key` leaves handing back `result`, when it is the top page and not the last;
    // false otherwise (it is gone already, or another page lies over it).
    bool popWith(quint64 key, const QVariant &result);

    // `onClosed` runs once, when the page `key` leaves the stack, unless `context` is gone by
    // then; at once, with nullopt, when no such page is on the stack.
    void whenClosed(quint64 key, const QObject *context, std::function<void(PageResult)> onClosed);
    PageResultAwaiter resultOf(quint64 key);

    const QList<RouterPage> &stack() const { return m_stack; }
    QString location() const;
    // Re-runs the redirect for the current location; never held by the leave guard (a session
    // that ended has nothing left to save).
    void refresh();

    // Asked before pages leave the stack by the user's navigation (pop, go): true lets them
    // leave now; false holds the navigation, and the guard calls `reia` once they may leave
    // (it asked about unsaved changes). A page's own popWith and a redirect are not asked.
    using GardaPlecare = std::function<bool(const QList<quint64> &pagini, std::function<void()> reia)>;
    void setGardaPlecare(GardaPlecare garda) { m_garda = std::move(garda); }
    // For leaving that the router does not do itself (sign-out, closing the window): true when
    // every page on the stack may leave now; otherwise the guard asks and runs `reia` once they may.
    bool potPleca(std::function<void()> reia);

    // The location after the redirects; nothing after more than kMaxRedirects in a row.
    std::optional<QString> resolve(const QString &location) const;

    enum class Change { Replaced, Pushed, Popped };

Q_SIGNALS:
    void changed(Router::Change change);
    void refused(const QString &location);

private:
    struct Waiter
    {
        QPointer<const QObject> context;
        bool guarded = false;
        std::function<void(PageResult)> onClosed;
    };

    RouterPage _page(const QString &location, const QVariant &extra);
    void _go(const QString &location, const QVariant &extra);
    void _pop();
    QList<quint64> _chei() const;
    bool _onStack(quint64 key) const;
    // Tells the waiters of pages that left the stack, after the stack and its signal settled.
    void _closed(const std::vector<std::pair<quint64, PageResult>> &pages);

    Redirect m_redirect;
    GardaPlecare m_garda;
    QList<RouterPage> m_stack;
    quint64 m_nextKey = 1;
    std::map<quint64, std::vector<Waiter>> m_waiters;
};

// The router of the process, built on first use; it re-runs its redirect when the session changes.
Router &routerProvider();
