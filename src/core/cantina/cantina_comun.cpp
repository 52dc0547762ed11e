#include "core/cantina/cantina_comun.h"
#include "core/format_ro.h"

#include "core/ceas.h"
#include "core/json_util.h"
#include "platform/system/downloads_file.h"

#include <QCborValue>

#include <array>

using namespace Qt::StringLiterals;

namespace cantina {

QString _iso(const QDate &date)
{
    return u"%1-%2-%3"_s.arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

QString _azi()
{
    return _iso(ceas::azi());
}

QString _primaZiLuna()
{
    const QDate azi = ceas::azi();
    return _iso(QDate(azi.year(), azi.month(), 1));
}

LimiteData limiteDate()
{
    return LimiteData(QDate(2020, 1, 1), QDate(2100, 1, 1));
}

QDate dataIso(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.size() > 10 && t[10] != u'T' && t[10] != u' ')
        return {};
    return format_ro::ziIso(t);
}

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

qsizetype CampuriRand::_loc(QLatin1StringView cheie) const
{
    LocCheieRand &slot = locCheieRand(cheie);
    if (slot.loc >= 0 && slot.loc < m_campuri.size()
        && (m_campuri.constBegin() + slot.loc).key().compare(slot.cheie) == 0)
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

QString dataRo(const QString &text)
{
    return format_ro::data(dataIso(text));
}

QString _ro(const QJsonValue &value)
{
    if (!value.isString())
        return {};
    return dataRo(value.toString());
}

QJsonObject antetCuSetari(const QJsonObject &antet, const QJsonObject &setari)
{
    auto cuRezerva = [&](const QString &cheie, const QString &rezerva) -> QString {
        const QString propriu = json::text(antet, cheie);
        return propriu.isEmpty() ? json::text(setari, rezerva) : propriu;
    };
    return QJsonObject{{u"denumire"_s, cuRezerva(u"denumire"_s, u"furnizor_denumire"_s)},
                       {u"adresa"_s, cuRezerva(u"adresa"_s, u"furnizor_adresa"_s)},
                       {u"cif"_s, cuRezerva(u"cif"_s, u"furnizor_cui"_s)},
                       {u"telefon"_s, json::text(antet, u"telefon")},
                       {u"email"_s, json::text(antet, u"email")},
                       {u"director"_s, json::text(antet, u"director")}};
}

QString numeCurat(const QString &nume, PunctInNume punct)
{
    QString curat;
    curat.reserve(nume.size());
    for (const QChar c : nume) {
        const char16_t u = c.unicode();
        const bool pastrat = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'-' || (u == u'.' && punct == PunctInNume::Pastrat);
        curat.append(pastrat ? c : QChar(u'_'));
    }
    // "." and ".." name folders, not files.
    if (curat.isEmpty() || curat.count(u'.') == curat.size())
        return u"_"_s;
    return curat;
}

QString salveazaInDescarcari(const QByteArray &bytes, const QString &nume, PunctInNume punct)
{
    return platform::saveToDownloads(numeCurat(nume, punct), bytes);
}

} // namespace cantina
