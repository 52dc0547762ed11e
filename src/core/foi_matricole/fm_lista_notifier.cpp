/*
 * Loads the documents list page by page and publishes each step as a new state. A change of page,
 * level, kind or search text is first published, and then a request reads its parameters back from
 * that state. A generation counter drops the replies that a newer request has overtaken. Search
 * text passes through a single-shot timer first, so a burst of typing ends in one request.
 */
#include "core/foi_matricole/fm_lista_notifier.h"

#include "core/api/api_foi_matricole.h"
#include "core/api_service.h"
#include "foundation/json_util.h"

#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

int FmListaState::numarPagini() const
{
    if (total <= 0)
        return 1;
    // Rounds up in whole numbers: 101 rows at 50 a page give (101 + 49) / 50 = 3, and 100 rows
    // give 2.
    return (total + perPage - 1) / perPage;
}

FmListaState FmListaState::copyWith(const Modificari &m) const
{
    FmListaState s = *this;
    if (m.nivel)
        s.nivel = *m.nivel;
    // The outer optional says whether to change the filter, the inner one is the new filter and
    // may be none.
    if (m.tipFiltru)
        s.tipFiltru = *m.tipFiltru;
    if (m.page)
        s.page = *m.page;
    if (m.query)
        s.query = *m.query;
    if (m.rows)
        s.rows = *m.rows;
    if (m.total)
        s.total = *m.total;
    if (m.loading)
        s.loading = *m.loading;
    if (m.error)
        s.error = m.error;
    // An unset `error` means "keep", so removing one needs this flag; tested last, it wins when
    // both are given.
    if (m.clearError)
        s.error.reset();
    s.perPage = kPerPage;
    return s;
}

FmListaNotifier::FmListaNotifier() : FmListaNotifier(ApiService::instance()) {}

FmListaNotifier::FmListaNotifier(ApiFoiMatricole &api) : m_api(api), m_debounce(new QTimer(this))
{
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kDebounceMs);
    connect(m_debounce, &QTimer::timeout, this, [this] {
        FmListaState::Modificari m;
        m.query = m_textAsteptat.trimmed();
        m.page = 1;
        publish(state().copyWith(m));
        _porneste();
    });
    _porneste();
}

FmListaNotifier::~FmListaNotifier() = default;

void FmListaNotifier::_porneste()
{
    incarca(); // never fails, so nothing is lost by not awaiting it
}

QCoro::Task<> FmListaNotifier::incarca()
{
    // The notifier can be destroyed while the reply is awaited; this pointer then turns null.
    QPointer<FmListaNotifier> self(this);
    // Makes the earlier requests stale: if 5 starts while 4 is awaited, the reply to 4 finds 5
    // here and returns without publishing.
    const quint64 generatie = ++m_generatie;
    FmListaState::Modificari inceput;
    inceput.loading = true;
    inceput.clearError = true;
    publish(state().copyWith(inceput));

    // A copy kept across the wait, so the rows are parsed at the level that was asked for.
    const FmListaState cerut = state();
    const std::optional<QString> q = cerut.query.isEmpty() ? std::nullopt : std::optional<QString>(cerut.query);
    try {
        QJsonObject data;
        if (cerut.nivel == NivelFM::combinat)
            data = co_await m_api.fmListaCombinata(cerut.page, q, cerut.tipFiltru);
        else
            data = co_await m_api.fmLista(cerut.nivel.nume(), cerut.page, q, cerut.tipFiltru);
        // `self` must be tested first, since m_generatie belongs to the object that may be gone.
        if (!self || generatie != m_generatie)
            co_return;
        // Rows and total are read in full before publishing, so a malformed reply goes to the
        // catch and leaves the shown rows as they were.
        QList<DocumentMaster> rows;
        const QJsonValue rowsJson = data.value(u"rows"_s);
        if (!json::isAbsent(rowsJson)) {
            if (!rowsJson.isArray())
                throw ApiRaspunsInvalid(u"\"rows\" nu este o listă"_s);
            for (const QJsonValue &row : rowsJson.toArray()) {
                if (!row.isObject())
                    throw ApiRaspunsInvalid(u"un rând din \"rows\" nu este un obiect"_s);
                rows.append(DocumentMaster::fromJson(row.toObject(), cerut.nivel));
            }
        }
        int total = 0;
        const QJsonValue totalJson = data.value(u"total"_s);
        if (!json::isAbsent(totalJson)) {
            const double d = totalJson.toDouble(-1);
            // 12 passes; 12.5 becomes 12 after the casts, differs and is refused.
            if (!totalJson.isDouble() || d != static_cast<double>(static_cast<int>(d)))
                throw ApiRaspunsInvalid(u"\"total\" nu este un număr întreg"_s);
            total = static_cast<int>(d);
        }
        FmListaState::Modificari gata;
        gata.rows = std::move(rows);
        gata.total = total;
        gata.loading = false;
        publish(state().copyWith(gata));
    } catch (const std::exception &e) {
        // The wait itself may have thrown, so the checks made after it are needed here too.
        if (!self || generatie != m_generatie)
            co_return;
        FmListaState::Modificari esuat;
        esuat.loading = false;
        esuat.error = mesajEroare(e);
        publish(state().copyWith(esuat));
    }
}

void FmListaNotifier::setPage(int page)
{
    if (page <= 0 || page > state().numarPagini())
        return;
    FmListaState::Modificari m;
    m.page = page;
    publish(state().copyWith(m));
    _porneste();
}

void FmListaNotifier::setQuery(const QString &text)
{
    m_textAsteptat = text;
    // Restarts a running timer: keys at 0, 200 and 400 ms give one search, at 750 ms.
    m_debounce->start();
}

void FmListaNotifier::setTipFiltru(const std::optional<QString> &tip)
{
    if (tip == state().tipFiltru)
        return;
    FmListaState::Modificari m;
    // A `tip` of none still fills the outer optional, so copyWith clears the filter instead of
    // keeping it.
    m.tipFiltru = tip;
    m.page = 1;
    publish(state().copyWith(m));
    _porneste();
}

void FmListaNotifier::setNivel(NivelFM nivel)
{
    if (nivel == state().nivel)
        return;
    FmListaState::Modificari m;
    m.nivel = nivel;
    m.page = 1;
    // Set to an empty text, not left unset, or copyWith would carry the old search to the new
    // level.
    m.query = QString();
    // Rows of the old level must not stay on show under the new one while its reply is awaited.
    m.rows = QList<DocumentMaster>();
    publish(state().copyWith(m));
    _porneste();
}
