/*
 * Turns the pupil's data into the groups, labels and file name that the screens show. A day goes
 * from raw JSON to groups in the order they are met, a school year from parsed events to groups in
 * name order. The functions keep nothing between calls.
 */
#include "core/elev/elev_vedere.h"

#include "core/cadre/student_detail_logic.h"
#include "core/grupare_date.h"
#include "foundation/json_util.h"

#include <QDate>
#include <QVariant>
#include <QJsonArray>
#include <QMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace elev_vedere {

namespace {

QJsonArray listaZi(const QJsonObject &zi, QStringView key)
{
    const QJsonValue value = zi.value(key);
    return value.isArray() ? value.toArray() : QJsonArray();
}

} // namespace

QString Ziua::antet() const
{
    return QString::number(note) + u" note, "_s + QString::number(absente) + u" absențe"_s;
}

Ziua grupeazaZiua(const QJsonObject &zi)
{
    Ziua out;
    const QJsonArray note = listaZi(zi, u"note");
    const QJsonArray absente = listaZi(zi, u"absente");
    out.note = int(note.size());
    out.absente = int(absente.size());
    QJsonArray toate = note;
    for (const QJsonValue &a : absente)
        toate.append(a);
    for (const QJsonValue &v : toate) {
        // An element that is not an object reads as an empty one, yet it has already been counted
        // in the totals above.
        const QJsonObject item = v.toObject();
        const QJsonValue disciplina = item.value(u"disciplina");
        const QString nume = json::isAbsent(disciplina) ? u"Altele"_s : json::textForm(disciplina);
        auto grup = std::find_if(out.grupuri.begin(), out.grupuri.end(),
                                 [&](const GrupZi &g) { return g.disciplina == nume; });
        if (grup == out.grupuri.end()) {
            out.grupuri.append(GrupZi{nume, {}});
            // `append` may move the list's storage and leave `grup` dangling, so the iterator is
            // taken anew.
            grup = out.grupuri.end() - 1;
        }
        const QJsonValue nota = item.value(u"nota");
        // Whether an item shows as a mark depends on its own "nota", not on the list it came from.
        grup->elemente.append(ElementZi{!json::isAbsent(nota), json::textForm(nota), json::text(item, u"data")});
    }
    return out;
}

QString insignaAn(const AnScolar &an)
{
    const QString text = QString::number(an.anull);
    return text.size() < 3 ? text : text.mid(2);
}

QString GrupSituatie::subtitlu() const
{
    return QString::number(note.size()) + u" note • "_s + QString::number(absente.size()) + u" absențe"_s;
}

QList<GrupSituatie> grupeazaSituatie(const QList<NotaCatalog> &evenimente)
{
    // QMap orders by QString's operator<, the plain order of the code units.
    QMap<QString, GrupSituatie> grupuri;
    for (const NotaCatalog &e : evenimente) {
        const QString nume = e.disciplina.isEmpty() ? u"Necunoscut"_s : e.disciplina;
        // The lookup creates the group, so an event that is neither mark nor absence still leaves
        // its discipline listed with empty lists.
        GrupSituatie &g = grupuri[nume];
        g.nume = nume;
        if (e.esteNota())
            g.note.append(e);
        if (e.esteAbsenta()) {
            g.absente.append(e);
            // Only the value 1 counts as excused. The count grows only along with `absente`, so
            // `nemotivate()` cannot go below zero.
            g.motivate += e.motivata == 1 ? 1 : 0;
        }
    }
    return grupuri.values();
}

QString dataAfisata(const QString &text)
{
    if (text.isEmpty())
        return text;
    const std::optional<QDateTime> data = parseazaData(QVariant(text));
    return data ? data->date().toString(u"dd.MM.yyyy"_s) : text;
}

QString textChipNota(const NotaCatalog &nota)
{
    // An empty date stays empty and leaves bare brackets: a 9 without a date reads "9 ()".
    return nota.nota.value_or(QString()) + u" ("_s + dataAfisata(nota.data) + u')' + (nota.esteTeza() ? u" T"_s : QString());
}

QString initiala(const QString &text)
{
    return text.isEmpty() ? u"?"_s : text.left(1).toUpper();
}

QString numeCarnet(const DetaliiElev &detalii)
{
    // The trim removes the joining space when one of the two names is empty.
    return QString(detalii.nume + u' ' + detalii.prenume).trimmed();
}

QString numeFisierCarnet(const QString &nume, const QDateTime &cand)
{
    // The prefix is joined before the call, so the helper gets it as part of the name and adds the
    // stamp and extension after both.
    return elev_detaliu::numeFisierFisa(u"carnet_"_s + nume, cand);
}

} // namespace elev_vedere
