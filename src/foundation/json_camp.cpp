#include "foundation/json_camp.h"

#include <QCborValue>

#include <array>

namespace json {

namespace {

// Where a key was found last, for the next record: the key as text (to tell which key a slot
// holds) and as a CBOR value (to compare with the object's key at that place).
struct LocCheieRand
{
    QByteArray text;
    QCborValue cheie;
    qsizetype loc = -1;
};

LocCheieRand &locCheieRand(QLatin1StringView cheie)
{
    // A few dozen keys are read at a time. Two ways a set, the one used longer ago replaced: a
    // record's keys that share a set then keep their places rather than evict each other.
    struct Set
    {
        std::array<LocCheieRand, 2> cai;
        int ultima = 0;
    };
    thread_local std::array<Set, 64> seturi;
    size_t h = 2166136261u;
    for (const char c : cheie)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    Set &set = seturi[h % seturi.size()];
    for (int i = 0; i < 2; ++i)
        if (QLatin1StringView(set.cai[i].text) == cheie) {
            set.ultima = i;
            return set.cai[i];
        }
    set.ultima = 1 - set.ultima;
    LocCheieRand &slot = set.cai[set.ultima];
    slot.text = QByteArray(cheie.data(), cheie.size());
    slot.cheie = QCborValue(cheie);
    slot.loc = -1;
    return slot;
}

} // namespace

CampuriRand::CampuriRand(const QJsonObject &inregistrare)
    : m_obiect(inregistrare), m_campuri(QCborMap::fromJsonObject(inregistrare))
{
}

bool CampuriRand::_esteLa(qsizetype loc, const QCborValue &cheie) const
{
    return loc >= 0 && loc < m_campuri.size() && (m_campuri.constBegin() + loc).key().compare(cheie) == 0;
}

qsizetype CampuriRand::_loc(QLatin1StringView cheie) const
{
    LocCheieRand &slot = locCheieRand(cheie);
    if (_esteLa(slot.loc, slot.cheie))
        return slot.loc;
    const QJsonObject::const_iterator it = m_obiect.constFind(cheie);
    if (it == m_obiect.constEnd())
        return -1;
    slot.loc = it - m_obiect.constBegin();
    return slot.loc;
}

QJsonValue CampuriRand::valoare(QLatin1StringView cheie) const
{
    const qsizetype loc = _loc(cheie);
    return loc < 0 ? QJsonValue(QJsonValue::Undefined) : QJsonValue((m_obiect.constBegin() + loc).value());
}

QString CampuriRand::text(QLatin1StringView cheie) const
{
    const qsizetype loc = _loc(cheie);
    return loc < 0 ? QString() : json::textForm((m_obiect.constBegin() + loc).value());
}

QString CampuriRand::sir(QLatin1StringView cheie) const
{
    const qsizetype loc = _loc(cheie);
    return loc < 0 ? QString() : (m_obiect.constBegin() + loc).value().toString();
}

CheiRand::CheiRand(std::initializer_list<QLatin1StringView> chei)
{
    m_chei.reserve(qsizetype(chei.size()));
    for (const QLatin1StringView cheie : chei)
        m_chei.append({cheie, QCborValue(cheie), -1});
}

std::optional<QJsonValueConstRef> CampuriRand::membru(const CheiRand &chei, qsizetype i) const
{
    CheiRand::Cheie &cheie = chei.m_chei[i];
    if (!_esteLa(cheie.loc, cheie.cbor)) {
        const QJsonObject::const_iterator it = m_obiect.constFind(cheie.nume);
        if (it == m_obiect.constEnd())
            return std::nullopt;
        cheie.loc = it - m_obiect.constBegin();
    }
    return (m_obiect.constBegin() + cheie.loc).value();
}

QJsonValue CampuriRand::valoare(const CheiRand &chei, qsizetype i) const
{
    const std::optional<QJsonValueConstRef> v = membru(chei, i);
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Undefined);
}

QString CampuriRand::sir(const CheiRand &chei, qsizetype i) const
{
    const std::optional<QJsonValueConstRef> v = membru(chei, i);
    return v ? (*v).toString() : QString();
}

QString CampuriRand::text(const CheiRand &chei, qsizetype i) const
{
    const std::optional<QJsonValueConstRef> v = membru(chei, i);
    if (!v)
        return QString();
    return v->isString() ? v->toString() : json::textForm(QJsonValue(*v));
}

} // namespace json
