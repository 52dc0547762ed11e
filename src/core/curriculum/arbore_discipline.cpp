/*
 * Turns the three flat lists of a reply into a tree indexed by id and by parent, then answers
 * names, paths, id sets and word searches from those indexes. The constructor does all the
 * checking and indexing, and the const methods only read what it filled. Every id and parent
 * reference passes through _id, so that the lists join on one int form whatever shape the reply
 * used. The free functions at the end work on plain id lists and derive a level's tick from the
 * selection instead of storing it.
 */
#include "core/curriculum/arbore_discipline.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "core/rapoarte/raport_tabel.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A missing or null list counts as empty, while a value of another kind throws, as does a single
// bad element.
QList<QJsonObject> listaArbore(const QJsonObject &raspuns, const QString &cheie)
{
    const QJsonValue v = raspuns.value(cheie);
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isArray())
        throw ApiRaspunsInvalid(u"Lista „"_s + cheie + u"” a disciplinelor nu este o listă."_s);
    QList<QJsonObject> rezultat;
    for (const QJsonValue &item : v.toArray()) {
        if (!item.isObject())
            throw ApiRaspunsInvalid(u"Lista „"_s + cheie + u"” a disciplinelor are un element care nu este o înregistrare."_s);
        rezultat.append(item.toObject());
    }
    return rezultat;
}

} // namespace

ArboreDiscipline::ArboreDiscipline(const QJsonObject &raspuns)
    : m_tip(listaArbore(raspuns, u"tip"_s)),
      m_clasificari(listaArbore(raspuns, u"clasificari"_s)),
      m_discipline(listaArbore(raspuns, u"discipline"_s))
{
    // A repeated id keeps its last record in the id index, because insert replaces, but both
    // records stay under their parent in the server's order.
    for (const QJsonObject &c : std::as_const(m_clasificari)) {
        m_clasificareDupaId.insert(_id(c.value(u"id"_s)), c);
        m_clasificariDupaParinte[_id(c.value(u"parinte"_s))].append(c);
    }
    for (const QJsonObject &d : std::as_const(m_discipline)) {
        m_disciplinaDupaId.insert(_id(d.value(u"id"_s)), d);
        m_disciplineDupaParinte[_id(d.value(u"parinte"_s))].append(d);
    }
}

int ArboreDiscipline::_id(const QJsonValue &valoare)
{
    // A reference may come as a map, so it is unwrapped until a plain value is left: {"id": {"id":
    // 7}} gives 7.
    if (valoare.isObject())
        return _id(valoare.toObject().value(u"id"_s));
    if (valoare.isDouble()) {
        const double d = std::trunc(valoare.toDouble());
        // The bound keeps the conversion within int: 12.9 gives 12, while 3e9 gives 0 instead of
        // overflowing.
        return std::abs(d) < 2.0e9 ? int(d) : 0;
    }
    bool ok = false;
    const int v = json::textForm(valoare).trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString ArboreDiscipline::nume(int id) const
{
    return json::text(m_disciplinaDupaId.value(id), u"text");
}

// Two ids with one name give one entry, so the result can be shorter than the ids and does not
// line up with them.
QStringList ArboreDiscipline::numeAlese(const QList<int> &ids) const
{
    QSet<QString> vazute;
    QStringList rezultat;
    for (int id : ids) {
        if (!exista(id))
            continue;
        const QString n = nume(id);
        if (!vazute.contains(n)) {
            vazute.insert(n);
            rezultat.append(n);
        }
    }
    std::sort(rezultat.begin(), rezultat.end());
    return rezultat;
}

QString ArboreDiscipline::cale(int id) const
{
    const auto d = m_disciplinaDupaId.constFind(id);
    if (d == m_disciplinaDupaId.cend())
        return {};
    // The tip is reachable only through the classification, so without one the path is empty.
    const auto c = m_clasificareDupaId.constFind(_id(d->value(u"parinte"_s)));
    if (c == m_clasificareDupaId.cend())
        return {};
    QStringList parti;
    const int idTip = _id(c->value(u"parinte"_s));
    for (const QJsonObject &t : m_tip) {
        if (_id(t.value(u"id"_s)) == idTip) {
            parti.append(json::text(t, u"text"));
            break;
        }
    }
    // When no tip matched, the classification's name stands alone, without a separator.
    parti.append(json::text(*c, u"text"));
    return parti.join(u" › "_s);
}

QList<int> ArboreDiscipline::idDinClasificare(int idClasificare) const
{
    QList<int> ids;
    for (const QJsonObject &d : m_disciplineDupaParinte.value(idClasificare))
        ids.append(_id(d.value(u"id"_s)));
    return ids;
}

// Disciplines hang under classifications, not under the tip, so the ids come out classification by
// classification.
QList<int> ArboreDiscipline::idDinTip(int idTip) const
{
    QList<int> ids;
    for (const QJsonObject &c : m_clasificariDupaParinte.value(idTip))
        ids.append(idDinClasificare(_id(c.value(u"id"_s))));
    return ids;
}

QList<QJsonObject> ArboreDiscipline::cauta(const QString &text) const
{
    static const QRegularExpression spatii(u"\\s+"_s);
    const QStringList cuvinte = raport_tabel::fara(text).split(spatii, Qt::SkipEmptyParts);
    // Without this a blank search would match everything, since all_of is true over no words.
    if (cuvinte.isEmpty())
        return {};
    QList<QJsonObject> rezultat;
    for (const QJsonObject &d : m_discipline) {
        const QString n = raport_tabel::fara(d.value(u"text"_s));
        // Words match as substrings in any order, so "apl mat" finds a name holding both pieces.
        if (std::all_of(cuvinte.cbegin(), cuvinte.cend(), [&n](const QString &c) { return n.contains(c); }))
            rezultat.append(d);
    }
    return rezultat;
}

StareBifa stareBifa(const QList<int> &ids, const QList<int> &selectie)
{
    qsizetype k = 0;
    for (int id : ids) {
        if (selectie.contains(id))
            ++k;
    }
    // The empty level is settled first, since 0 == 0 below would otherwise show it as fully
    // ticked.
    if (ids.isEmpty() || k == 0)
        return StareBifa::Nebifat;
    return k == ids.size() ? StareBifa::Bifat : StareBifa::Partial;
}

// A partly ticked level fills first: ids 1, 2, 3 with selection 2 give 2, 1, 3, and the next press
// removes all three. Selected ids outside the level stay untouched.
void comutaBifa(const QList<int> &ids, QList<int> &selectie)
{
    if (stareBifa(ids, selectie) == StareBifa::Bifat) {
        selectie.removeIf([&ids](int id) { return ids.contains(id); });
        return;
    }
    for (int id : ids) {
        if (!selectie.contains(id))
            selectie.append(id);
    }
}

QString textNumarBifate(qsizetype n)
{
    if (n == 0)
        return u"Nicio disciplină bifată"_s;
    return QString::number(n) + (n == 1 ? u" disciplină bifată"_s : u" discipline bifate"_s);
}
