/*
 * Loads the school years through the server client, orders them by id and picks one, publishing
 * each step as a new state. A load announces itself, waits for the reply, then publishes the
 * sorted list and hands one record to the same selection routine that a user's choice goes
 * through. A reset raises a counter that a waiting load compares, which is how an outdated reply
 * gets dropped.
 */
#include "core/sesiune/an_scolar_provider.h"

#include "core/api_service.h"
#include "core/sesiune/user_session.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

QString AnScolarState::labelSelectat() const
{
    if (idSelectat < 1)
        return u"—"_s;
    return QString::number(anSelectat) + u'/' + QString::number(anSelectat + 1);
}

AnScolarNotifier::AnScolarNotifier() : AnScolarNotifier(ApiService::instance()) {}

AnScolarNotifier::AnScolarNotifier(ApiConturi &api) : m_api(api) {}

QCoro::Task<> AnScolarNotifier::load()
{
    QPointer<AnScolarNotifier> self(this);
    const int generation = m_resetGeneration;
    AnScolarState loading = state();
    loading.isLoading = true;
    publish(loading);

    QList<QJsonObject> ani;
    bool ok = true;
    try {
        const QJsonArray items = co_await m_api.getAniScolari();
        for (const QJsonValue &item : items) {
            // One item that is not an object rejects the whole reply, so the years already held
            // stay.
            if (!item.isObject()) {
                ok = false;
                break;
            }
            ani.append(item.toObject());
        }
    } catch (...) {
        ok = false;
    }
    if (!self || generation != m_resetGeneration)
        co_return;

    // Read again after the wait, so that a selection made meanwhile is still there if the load
    // failed or came back empty.
    AnScolarState next = state();
    next.isLoading = false;
    if (!ok) {
        publish(next);
        co_return;
    }
    std::stable_sort(ani.begin(), ani.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return UserSession::_toInt(a.value(u"id_an_scolar"_s)) > UserSession::_toInt(b.value(u"id_an_scolar"_s));
    });
    next.ani = ani;
    publish(next);
    if (ani.isEmpty())
        co_return;
    const auto current = std::find_if(ani.cbegin(), ani.cend(), [](const QJsonObject &an) {
        return UserSession::_toInt(an.value(u"an_curent"_s)) == 1;
    });
    _selecteaza(current != ani.cend() ? *current : ani.first());
}

void AnScolarNotifier::selectAn(const QJsonObject &an)
{
    _selecteaza(an);
}

void AnScolarNotifier::reset()
{
    ++m_resetGeneration;
    publish(AnScolarState{});
}

void AnScolarNotifier::_selecteaza(const QJsonObject &an)
{
    AnScolarState next = state();
    next.idSelectat = UserSession::_toInt(an.value(u"id_an_scolar"_s));
    next.anSelectat = UserSession::_toInt(an.value(u"an"_s));
    const QJsonValue deschis = an.value(u"catalog_deschis"_s);
    // Only the JSON number 1 gives true here; the text "1" or a JSON true gives false.
    next.catalogDeschis = deschis.isDouble() && deschis.toDouble() == 1.0;
    publish(next);
}

AnScolarNotifier &anScolarProvider()
{
    return appHolder<AnScolarNotifier>();
}
