/*
 * Turns location strings into pages and keeps them in a stack. A location passes through the
 * redirect until it settles, is matched against the table and becomes a page with a fresh key.
 * When pages leave a living router, the stack is altered first, then `changed` is emitted, and
 * only then do the waiters on the departed keys run. Back and `go` first ask the leave guard,
 * while popWith and redirects go straight to the change. The process-wide router re-runs its
 * redirect when the session changes in a way that matters.
 */
#include "core/router.h"

#include "core/sesiune/auth_provider.h"

#include <QUrl>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

// Order matters, because matchRoute takes the first row that fits: "/foi-matricole/templates" and
// "/foi-matricole/baza-proprie" must stand before "/foi-matricole/:id", or they would open the
// editor with the word as id.
const QList<RouteDef> &routeTable()
{
    static const QList<RouteDef> table{
        {u"/login"_s, u"LoginScreen"_s},
        {u"/meniu"_s, u"MeniuScreen"_s},
        {u"/mru"_s, u"MruScreen"_s},
        {u"/curriculum"_s, u"CurriculumScreen"_s},
        {u"/contabilitate"_s, u"ContabilitateScreen"_s},
        {u"/isj-admin"_s, u"IsjAdminHubScreen"_s},
        {u"/registru"_s, u"RegistruScreen"_s},
        {u"/grup-isj"_s, u"MeniuGrupScreen"_s},
        {u"/grup-administrare"_s, u"MeniuGrupScreen"_s},
        {u"/cataloage"_s, u"CataloageScreen"_s},
        {u"/rapoarte-secretar"_s, u"RapoarteSecretarScreen"_s},
        {u"/cadre-la-clase"_s, u"CadreLaClaseScreen"_s},
        {u"/invoiri-cadre"_s, u"InvoiriScreen"_s},
        {u"/an-studiu-cataloage"_s, u"AnStudiuCataloageScreen"_s},
        {u"/corespondenta-email"_s, u"CorespondentaEmailScreen"_s},
        {u"/informare-elevi"_s, u"InformareEleviScreen"_s},
        {u"/catalog-editor"_s, u"CatalogEditorScreen"_s},
        {u"/administrare-catalog"_s, u"AdministrareCatalogScreen"_s},
        {u"/parole-acces"_s, u"ParoleAccesScreen"_s},
        {u"/biblioteca"_s, u"BibliotecaScreen"_s},
        {u"/cantina"_s, u"CantinaHubScreen"_s},
        {u"/situatii-statistice"_s, u"SituatiiStatisticeScreen"_s},
        {u"/import-stat400"_s, u"ImportStat400Screen"_s},
        {u"/import-bac"_s, u"ImportBacScreen"_s},
        {u"/burse"_s, u"BurseScreen"_s},
        {u"/incadrare-introducere"_s, u"IncadrareIntroducereScreen"_s},
        {u"/incadrare"_s, u"IncadrareScreen"_s},
        {u"/lucrari"_s, u"LucrariScreen"_s},
        {u"/lucrari/:id"_s, u"LucrareDetailScreen"_s},
        {u"/condica"_s, u"CondicaScreen"_s},
        {u"/condica-locatii"_s, u"CondicaLocatiiScreen"_s},
        {u"/condica-admin"_s, u"CondicaAdminScreen"_s},
        {u"/pontaj-plata-cu-ora"_s, u"PontajPlataCuOraScreen"_s},
        {u"/creare-orar"_s, u"CreareOrarScreen"_s},
        {u"/scim"_s, u"ScimScreen"_s},
        {u"/diplome-bac"_s, u"DiplomeBacScreen"_s},
        {u"/registru-liceal"_s, u"RegistruLicealScreen"_s},
        {u"/registru-gimnazial"_s, u"RegistruGimnazialScreen"_s},
        {u"/certificate-competente"_s, u"CertCompetenteHubScreen"_s},
        {u"/secretariat-documente"_s, u"SecretariatDocumenteScreen"_s},
        {u"/secretariat-portofoliu-elev"_s, u"PortofoliuElevSearchScreen"_s},
        {u"/secretariat-portofoliu-elev/detalii"_s, u"PortofoliuElevDetaliiScreen"_s},
        {u"/cadre-portofoliu-stadiu"_s, u"PortofoliuStadiuScreen"_s},
        {u"/secretariat-cadre"_s, u"PortofoliuCadreSearchScreen"_s},
        {u"/secretariat-cadre/detalii"_s, u"PortofoliuCadreDetaliiScreen"_s},
        {u"/contracte"_s, u"ContracteModuleEntry"_s},
        {u"/foi-matricole"_s, u"FoiMatricoleListaScreen"_s},
        {u"/foi-matricole/templates"_s, u"TemplateManagerScreen"_s},
        {u"/foi-matricole/baza-proprie"_s, u"BazaProprieScreen"_s},
        {u"/foi-matricole/:id"_s, u"FoaieMatricolaEditorScreen"_s},
        {u"/cadre"_s, u"HomeCadreScreen"_s},
        {u"/elev"_s, u"HomeElevScreen"_s},
    };
    return table;
}

QString RouteMatch::queryValue(const QString &key) const
{
    // A missing key and an empty value both come back as an empty string, so callers cannot tell
    // them apart.
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

RouteMatch matchRoute(const QString &location)
{
    RouteMatch match;
    // Only the first "?" separates path from query; a later one stays inside the query.
    const qsizetype q = location.indexOf(u'?');
    match.path = q < 0 ? location : location.left(q);
    if (q >= 0)
        match.query = QUrlQuery(location.mid(q + 1));
    // The leading slash yields an empty first segment, so "/lucrari/12" has three: "", "lucrari"
    // and "12". A trailing slash adds a segment too, which is why "/meniu/" does not match
    // "/meniu".
    const QStringList segments = match.path.split(u'/');
    const QList<RouteDef> &table = routeTable();
    for (int i = 0; i < table.size(); ++i) {
        const QStringList pattern = table[i].path.split(u'/');
        if (pattern.size() != segments.size())
            continue;
        QString id;
        bool same = true;
        for (qsizetype s = 0; s < pattern.size() && same; ++s) {
            // The id is decoded after the split, so an escaped slash in it does not add a segment.
            // An empty segment falls to the plain comparison and fails there, so "/lucrari/"
            // matches no row.
            if (pattern[s] == u":id" && !segments[s].isEmpty())
                id = QUrl::fromPercentEncoding(segments[s].toUtf8());
            else
                same = pattern[s] == segments[s];
        }
        if (same) {
            match.index = i;
            match.pattern = table[i].path;
            match.id = id;
            return match;
        }
    }
    // Without a match the index stays -1, but path and query are filled in, and redirectFor needs
    // the path even then.
    return match;
}

namespace route_args {
namespace {

QVariant extraValue(const QVariant &extra, const QString &key)
{
    // An extra that is not a map converts to an empty one, and a missing key gives an invalid
    // QVariant, which the callers see as null.
    return extra.toMap().value(key);
}

// Accepts only values already held as numbers: 12.9 becomes 12, while the string "12" gives 0.
int wholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return static_cast<int>(value.toDouble());
    default:
        return 0;
    }
}

int pathId(const RouteMatch &match)
{
    bool ok = false;
    const int id = match.id.toInt(&ok);
    // A segment such as "abc", or a number beyond the range of int, becomes 0.
    return ok ? id : 0;
}

} // namespace

CatalogEditor catalogEditor(const QVariant &extra)
{
    const QVariant titlu = extraValue(extra, u"titlu"_s);
    return {wholeNumber(extraValue(extra, u"id"_s)), titlu.isNull() ? QString() : titlu.toString()};
}

QString incadrareTip(const QVariant &extra)
{
    const QVariant tip = extraValue(extra, u"tip"_s);
    // The default stands in only for a missing or null value; an empty string is passed on as it
    // is.
    return tip.isNull() ? u"incadrare"_s : tip.toString();
}

LucrareDetail lucrareDetail(const RouteMatch &match, const QVariant &extra)
{
    const QVariant titlu = extraValue(extra, u"titlu"_s);
    const QVariant readonly = extraValue(extra, u"readonly"_s);
    // Only a real boolean true makes the page read-only; the number 1 or the string "true" does
    // not.
    return {pathId(match), titlu.isNull() ? QString() : titlu.toString(),
            readonly.typeId() == QMetaType::Bool && readonly.toBool()};
}

FoaieMatricola foaieMatricola(const RouteMatch &match)
{
    FoaieMatricola args;
    args.id = pathId(match);
    const QString nivel = match.queryValue(u"nivel"_s);
    // An absent or unknown level keeps the default "gim" of the struct, so "gim" itself needs no
    // test here.
    if (nivel == u"primar" || nivel == u"lic" || nivel == u"combinat")
        args.nivel = nivel;
    // The two flags have opposite defaults: the PDF opens only on exactly "1", while class XIII is
    // left out only on exactly "0". With neither in the query the result is false and true.
    args.deschidePdf = match.queryValue(u"pdf"_s) == u"1";
    args.includeXiii = match.queryValue(u"xiii"_s) != u"0";
    return args;
}

PortofoliuDetalii portofoliuDetalii(const RouteMatch &match)
{
    return {match.queryValue(u"cnp"_s), match.queryValue(u"nume"_s)};
}

} // namespace route_args

std::optional<QString> redirectFor(const AuthState &auth, const QString &location)
{
    // Comparing the path alone makes "/login?x=1" count as the login page.
    const QString path = matchRoute(location).path;
    // Tested before the sign-in state, because this path stays open to signed-in and signed-out
    // users alike.
    if (path == u"/registru")
        return std::nullopt;
    if (!auth.signedIn())
        return path == u"/login" ? std::nullopt : std::optional<QString>(u"/login"_s);
    if (path == u"/login")
        return AuthNotifier::homePath(*auth.session);
    return std::nullopt;
}

bool authChangeMatters(const AuthState *previous, const AuthState &next)
{
    // With no earlier state to compare, the change counts.
    if (!previous)
        return true;
    if (previous->signedIn() != next.signedIn())
        return true;
    // The kind is empty without a session, so two states without one compare equal.
    const auto kind = [](const AuthState &s) {
        return s.session ? std::optional<UserType>(s.session->userType) : std::nullopt;
    };
    return kind(*previous) != kind(next);
}

// ---- Router

Router::Router(Redirect redirect, const QString &initial, QObject *parent)
    : QObject(parent), m_redirect(std::move(redirect))
{
    // The default redirect reads the auth state at each call, so a later resolve sees the session
    // of that moment.
    if (!m_redirect)
        m_redirect = [](const QString &location) { return redirectFor(authProvider().state(), location); };
    // A start location that never settles falls back to "/login". From here on the stack holds at
    // least one page, since both ways of popping require canPop().
    const std::optional<QString> start = resolve(initial);
    m_stack.append(_page(start.value_or(u"/login"_s), {}));
}

std::optional<QString> Router::resolve(const QString &location) const
{
    QString current = location;
    // The redirect is asked up to six times: five answers may be followed, and the sixth call must
    // confirm that the location has settled. A sixth hop gives nullopt. A redirect to the same
    // location counts as settled.
    for (int redirects = 0; redirects <= kMaxRedirects; ++redirects) {
        const std::optional<QString> next = m_redirect(current);
        if (!next || *next == current)
            return current;
        current = *next;
    }
    return std::nullopt;
}

RouterPage Router::_page(const QString &location, const QVariant &extra)
{
    RouterPage page;
    page.location = location;
    page.match = matchRoute(location);
    page.extra = extra;
    // Keys start at 1 and only rise, so 0 is free to mean that nothing was pushed, and an old key
    // never names a newer page.
    page.key = m_nextKey++;
    return page;
}

QString Router::location() const
{
    return m_stack.isEmpty() ? QString() : m_stack.last().location;
}

Router::~Router()
{
    // The keys are copied out first, because _closed removes entries from m_waiters as it goes.
    std::vector<std::pair<quint64, PageResult>> open;
    for (const auto &entry : m_waiters)
        open.emplace_back(entry.first, std::nullopt);
    _closed(open);
}

bool Router::_onStack(quint64 key) const
{
    return std::any_of(m_stack.cbegin(), m_stack.cend(), [key](const RouterPage &p) { return p.key == key; });
}

void Router::_closed(const std::vector<std::pair<quint64, PageResult>> &pages)
{
    // Taken out first: a waiter may navigate, and so close or wait on pages, while it runs.
    std::vector<std::pair<Waiter, PageResult>> due;
    for (const auto &[key, result] : pages) {
        // Extracting the node takes the waiters out of the map for good, so each runs at most
        // once. Several may wait on one page, and each gets its own copy of the result.
        auto node = m_waiters.extract(key);
        if (node.empty())
            continue;
        for (Waiter &waiter : node.mapped())
            due.emplace_back(std::move(waiter), result);
    }
    for (auto &[waiter, result] : due) {
        // A destroyed context and one never given both read as null here; `guarded` tells them
        // apart, so waiters registered without a context still run.
        if (!waiter.guarded || waiter.context)
            waiter.onClosed(std::move(result));
    }
}

QList<quint64> Router::_chei() const
{
    QList<quint64> chei;
    for (const RouterPage &page : m_stack)
        chei.append(page.key);
    return chei;
}

bool Router::potPleca(std::function<void()> reia)
{
    // Without a guard the pages may leave at once, and `reia` is never called.
    return !m_garda || m_garda(_chei(), std::move(reia));
}

void Router::go(const QString &location, const QVariant &extra)
{
    // The navigation goes on over the pages it asked about (a page that saved and closed itself
    // meanwhile is simply gone), never over a page that came since.
    const QList<quint64> chei = _chei();
    // The guard may call back long after this returns, so the lambda holds the router weakly and
    // copies the location and extra.
    const QPointer<Router> self(this);
    if (m_garda && !m_garda(chei, [self, chei, location, extra] {
            if (!self)
                return;
            // If the guard asked about pages 1, 2 and 3 and page 3 has closed itself, 1 and 2 pass
            // and the navigation goes on. If page 4 was pushed meanwhile, it is dropped.
            const QList<quint64> acum = self->_chei();
            if (std::all_of(acum.cbegin(), acum.cend(), [&chei](quint64 k) { return chei.contains(k); }))
                self->_go(location, extra);
        }))
        return;
    _go(location, extra);
}

void Router::_go(const QString &location, const QVariant &extra)
{
    // Resolved only now, so a navigation held by the guard follows the redirect as it stands when
    // it resumes. A refused location leaves the stack untouched.
    const std::optional<QString> target = resolve(location);
    if (!target) {
        Q_EMIT refused(location);
        return;
    }
    // The extra belongs to the location asked for, so a page reached by redirect gets none.
    const QList<RouterPage> old = std::exchange(m_stack, {_page(*target, *target == location ? extra : QVariant())});
    Q_EMIT changed(Change::Replaced);
    std::vector<std::pair<quint64, PageResult>> gone;
    // Waiters are told from the top page down, so those on the uppermost page hear first.
    for (auto it = old.crbegin(); it != old.crend(); ++it)
        gone.emplace_back(it->key, std::nullopt);
    _closed(gone);
}

quint64 Router::push(const QString &location, const QVariant &extra)
{
    const std::optional<QString> target = resolve(location);
    if (!target) {
        Q_EMIT refused(location);
        return 0;
    }
    // A redirected push replaces the whole stack without asking the guard. The returned 0 is on no
    // stack, so resultOf(0) answers nullopt at once.
    if (*target != location) {
        _go(*target, {});
        return 0;
    }
    m_stack.append(_page(location, extra));
    Q_EMIT changed(Change::Pushed);
    return m_stack.last().key;
}

quint64 Router::pushPage(std::function<QWidget *(QWidget *parent)> build)
{
    // The page borrows the location of the one beneath it, so location() and refresh() go on
    // working with a real path. The match is cleared, since no table row serves this page.
    RouterPage page = _page(location(), {});
    page.match = {};
    page.direct = std::move(build);
    m_stack.append(std::move(page));
    Q_EMIT changed(Change::Pushed);
    return m_stack.last().key;
}

void Router::pop()
{
    if (!canPop())
        return;
    // The key pins the answer to this page: if another page is on top by the time the guard calls
    // back, nothing is popped.
    const quint64 top = m_stack.last().key;
    const QPointer<Router> self(this);
    if (m_garda && !m_garda({top}, [self, top] {
            if (self && self->canPop() && self->m_stack.last().key == top)
                self->_pop();
        }))
        return;
    _pop();
}

// Callers must have checked canPop(), or the stack could become empty.
void Router::_pop()
{
    const quint64 key = m_stack.takeLast().key;
    Q_EMIT changed(Change::Popped);
    _closed({{key, std::nullopt}});
}

bool Router::popWith(quint64 key, const QVariant &result)
{
    if (!canPop() || m_stack.last().key != key)
        return false;
    m_stack.removeLast();
    Q_EMIT changed(Change::Popped);
    // Even an invalid QVariant arrives as a present result, distinct from the nullopt of a plain
    // back.
    _closed({{key, result}});
    return true;
}

void Router::whenClosed(quint64 key, const QObject *context, std::function<void(PageResult)> onClosed)
{
    // A waiter stored under a key that is not on the stack would never be called, so it is
    // answered here, before whenClosed returns.
    if (!_onStack(key)) {
        onClosed(std::nullopt);
        return;
    }
    m_waiters[key].push_back(Waiter{context, context != nullptr, std::move(onClosed)});
}

PageResultAwaiter Router::resultOf(quint64 key)
{
    // The awaiter and the callback share one state, so either may outlive the other. If the page
    // closes before the co_await, `done` is already set and the coroutine does not suspend.
    PageResultAwaiter awaiter;
    whenClosed(key, nullptr, [state = awaiter.m_state](PageResult result) {
        state->result = std::move(result);
        state->done = true;
        // The handle is cleared before resuming, because the coroutine may run to its end and
        // destroy the awaiter inside that call.
        if (const std::coroutine_handle<> waiting = std::exchange(state->waiting, {}))
            waiting.resume();
    });
    return awaiter;
}

void Router::refresh()
{
    const QString here = location();
    const std::optional<QString> target = resolve(here);
    // Only the top location is tested. If it still stands, the whole stack is kept; otherwise one
    // page replaces it, "/login" when the redirects never settle.
    if (!target || *target != here)
        _go(target.value_or(u"/login"_s), {});
}

Router &routerProvider()
{
    static Router *router = [] {
        auto *built = new Router; // lives for the process
        AuthNotifier &auth = authProvider();
        // `built` is also the context object, which ties the connection to the router's lifetime.
        QObject::connect(&auth, &HolderBase::changed, built, [built, &auth] {
            if (authChangeMatters(&auth.previous(), auth.state()))
                built->refresh();
        });
        return built;
    }();
    return *router;
}
