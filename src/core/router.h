#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrlQuery>
#include <QVariant>

#include <functional>
#include <optional>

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

// The page stack of the one main window. Menus push (back returns to them); sign-in,
// sign-out and the home redirects go (the whole stack is replaced).
class Router final : public QObject
{
    Q_OBJECT
public:
    using Redirect = std::function<std::optional<QString>(const QString &location)>;
    static constexpr int kMaxRedirects = 5;

    // Starts at `initial` (after the redirect); the redirect is the session's by default.
    explicit Router(Redirect redirect = {}, const QString &initial = QStringLiteral("/login"),
                    QObject *parent = nullptr);

    void go(const QString &location, const QVariant &extra = {});
    void push(const QString &location, const QVariant &extra = {});
    // A page that has no path (a group menu's direct entry); back returns below it.
    void pushPage(std::function<QWidget *(QWidget *parent)> build);
    bool canPop() const { return m_stack.size() > 1; }
    void pop();

    const QList<RouterPage> &stack() const { return m_stack; }
    QString location() const;
    // Re-runs the redirect for the current location.
    void refresh();

    // The location after the redirects; nothing after more than kMaxRedirects in a row.
    std::optional<QString> resolve(const QString &location) const;

    enum class Change { Replaced, Pushed, Popped };

Q_SIGNALS:
    void changed(Router::Change change);
    void refused(const QString &location);

private:
    RouterPage _page(const QString &location, const QVariant &extra);

    Redirect m_redirect;
    QList<RouterPage> m_stack;
    quint64 m_nextKey = 1;
};

// The router of the process, built on first use; it re-runs its redirect when the session changes.
Router &routerProvider();
