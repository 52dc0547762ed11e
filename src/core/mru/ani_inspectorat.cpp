/*
 * Picks years out of the server's list by scanning from the front, so the first match wins when
 * records repeat. Questions about a chosen year look it up through ales, whose empty record for no
 * match reads as not past.
 */
#include "core/mru/ani_inspectorat.h"

#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

std::optional<int> AniInspectorat::id(const QJsonObject &an)
{
    bool ok = false;
    const int v = json::text(an, u"id_an_scolar").trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QJsonObject AniInspectorat::curent() const
{
    for (const QJsonObject &an : m_ani) {
        if (json::text(an, u"an_curent") == u"1")
            return an;
    }
    return {};
}

QString AniInspectorat::etichetaCurent() const
{
    return json::text(curent(), u"an_scolar");
}

std::optional<int> AniInspectorat::idStart() const
{
    QJsonObject start = curent();
    // The first year stands in only when no record is marked current; a current record with an
    // unreadable id gives none, not the first year's id.
    if (start.isEmpty() && !m_ani.isEmpty())
        start = m_ani.first();
    return id(start);
}

QJsonObject AniInspectorat::ales(std::optional<int> idAles) const
{
    if (!idAles)
        return {};
    const QString cautat = QString::number(*idAles);
    for (const QJsonObject &an : m_ani) {
        if (json::text(an, u"id_an_scolar") == cautat)
            return an;
    }
    return {};
}

bool AniInspectorat::anterior(std::optional<int> idAles) const
{
    return json::text(ales(idAles), u"anterior") == u"1";
}

QString AniInspectorat::avertisment(std::optional<int> idAles) const
{
    return json::text(ales(idAles), u"avertisment");
}

QString AniInspectorat::eticheta(std::optional<int> idAles, const QString &dinRaspuns) const
{
    if (!dinRaspuns.isEmpty())
        return dinRaspuns;
    const QJsonObject an = ales(idAles);
    // The key's presence decides, not its text: a short label sent empty is returned empty.
    if (an.contains(u"an_scolar_simplu"))
        return json::text(an, u"an_scolar_simplu");
    return json::text(an, u"an_scolar");
}
