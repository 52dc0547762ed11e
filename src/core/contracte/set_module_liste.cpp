/*
 * Builds the numbered module lists that are sent for a document, from the entries attached to it.
 * Every list goes through idModulAtasat, so entries naming their module under either key come out
 * alike. Of the list methods, listaReordonata alone also changes the caller's list; the others
 * work on copies.
 */
#include "core/contracte/set_module_liste.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace contracte {

qint64 idModulAtasat(const QJsonObject &intrare)
{
    const std::optional<qint64> modul = contracte_json::intreg(intrare.value(u"modul_id"_s));
    // "modul_id" goes first because an entry holding both keys may use "id" for something other
    // than the module.
    if (modul)
        return *modul;
    return contracte_json::intreg(intrare.value(u"id"_s)).value_or(0);
}

QList<QJsonObject> listaNumerotata(const QList<QJsonObject> &atasate)
{
    QList<QJsonObject> out;
    out.reserve(atasate.size());
    for (qsizetype i = 0; i < atasate.size(); ++i)
        out.append(QJsonObject{{u"modul_id"_s, idModulAtasat(atasate.at(i))}, {u"ordine"_s, qint64(i)}});
    return out;
}

QList<QJsonObject> listaReordonata(QList<QJsonObject> &atasate, int de, int la)
{
    if (de >= 0 && de < atasate.size() && la >= 0 && la <= atasate.size()) {
        // Taking the entry out shifts those after it one place down. In A B C D, moving 0 to
        // before 3 becomes move(0, 2) and gives B C A D; `la` equal to the size means the end.
        if (la > de)
            --la;
        atasate.move(de, la);
    }
    // Positions out of range move nothing, yet the full list is still returned, numbered as it
    // stands.
    return listaNumerotata(atasate);
}

QList<QJsonObject> listaFaraPozitie(const QList<QJsonObject> &atasate, int pozitie)
{
    QList<QJsonObject> rest = atasate;
    if (pozitie >= 0 && pozitie < rest.size())
        rest.removeAt(pozitie);
    return listaNumerotata(rest);
}

QList<QJsonObject> listaCuModul(const QList<QJsonObject> &atasate, qint64 modulId)
{
    // The attached entries keep the order the back office gave them (a gap in it is the back office's own);
    // an entry that came without one takes its position.
    QList<QJsonObject> out;
    out.reserve(atasate.size() + 1);
    for (qsizetype i = 0; i < atasate.size(); ++i) {
        const QJsonObject &a = atasate.at(i);
        const qint64 ordine = contracte_json::intreg(a.value(u"ordine"_s)).value_or(qint64(i));
        out.append(QJsonObject{{u"modul_id"_s, idModulAtasat(a)}, {u"ordine"_s, ordine}});
    }
    out.append(QJsonObject{{u"modul_id"_s, modulId}, {u"ordine"_s, qint64(atasate.size())}});
    return out;
}

QList<ModulContract> moduleNeatasate(const QList<QJsonObject> &atasate, const QList<ModulContract> &biblioteca)
{
    QSet<qint64> ids;
    for (const QJsonObject &a : atasate)
        ids.insert(idModulAtasat(a));
    QList<ModulContract> out;
    // A library module without an id is left out, since it could not be attached by id.
    for (const ModulContract &m : biblioteca)
        if (m.id && !ids.contains(*m.id))
            out.append(m);
    return out;
}

QString textCandidat(const QString &continut)
{
    if (continut.size() <= kLungimeCandidat)
        return continut;
    return continut.left(kLungimeCandidat) + u"..."_s;
}

} // namespace contracte
