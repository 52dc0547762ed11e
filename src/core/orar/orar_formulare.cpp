/*
 * Converts between JSON records and the plain structs behind the timetable's dialogs, without
 * touching a window or storage. Data comes in through dinActivitate and initiala, is edited in the
 * struct's fields and goes back out through the two inregistrare methods, which trim texts and
 * write null for a class or study choice that isn't set. The other functions only derive what is
 * shown: captions, a drop-down's id and the list of teachers. Numbers are read leniently, so an
 * unreadable one becomes a default instead of an error.
 */
#include "core/orar/orar_formulare.h"

#include "foundation/json_util.h"
#include "core/orar/orar_logic.h"
#include "core/sortare_ro.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orar {

FormActivitate FormActivitate::dinActivitate(const QJsonObject &a)
{
    FormActivitate f;
    f.id = toInt(a.value(u"id"_s));
    f.denumire = json::text(a, u"denumire");
    // Missing or unreadable hours open as 1; a value such as 2.5 is shown as "2,5", which
    // inregistrare can read back.
    f.ore = fmtOre(citesteReal(a.value(u"ore_saptamana"_s)).value_or(1));
    f.faraClasa = toInt(a.value(u"in_orar"_s)) == 0;
    const int cod = toInt(a.value(u"id_clasa_siiir"_s));
    f.clasaPaleta = cod >= 1 ? std::optional<int>(cod) : std::nullopt;
    return f;
}

std::optional<QJsonObject> FormActivitate::inregistrare() const
{
    const QString nume = denumire.trimmed();
    bool ok = false;
    // Accepts a decimal comma as well as a point, so "2,5" becomes 2.5.
    const double h = ore.trimmed().replace(u',', u'.').toDouble(&ok);
    // Written as !(h > 0) so that NaN is refused together with zero and negatives; h <= 0 would
    // let NaN through.
    if (nume.isEmpty() || !ok || !(h > 0))
        return std::nullopt;
    // With faraClasa set the class code is stored as null, even if clasaPaleta still holds a
    // choice.
    QJsonObject r{{u"tip"_s, u"alta"_s},
                  {u"denumire"_s, nume},
                  {u"ore_saptamana"_s, h},
                  {u"in_orar"_s, faraClasa ? 0 : 1},
                  {u"id_clasa_siiir"_s, faraClasa || !clasaPaleta ? QJsonValue(QJsonValue::Null) : QJsonValue(*clasaPaleta)}};
    if (id)
        r.insert(u"id"_s, *id);
    return r;
}

// A code below 1 (also null or unreadable) means all classes, and a code that isn't in the list
// still gets a label such as "clasa #12".
QString numeClasaPt(const QJsonValue &cod, const QList<QJsonObject> &clase)
{
    const int c = toInt(cod);
    if (c < 1)
        return u"toate clasele"_s;
    for (const QJsonObject &k : clase)
        if (toInt(k.value(u"cod_clasa_siiir"_s)) == c)
            return json::text(k, u"denumire_clasa");
    return u"clasa #"_s + QString::number(c);
}

QString detaliuActivitate(const QJsonObject &a, const QList<QJsonObject> &clase)
{
    // Missing hours count as 0 here, unlike the 1 that dinActivitate offers as a starting value.
    const QString ore = fmtOre(citesteReal(a.value(u"ore_saptamana"_s)).value_or(0));
    const QString unde = toInt(a.value(u"in_orar"_s)) != 0 ? u"cu clasa: "_s + numeClasaPt(a.value(u"id_clasa_siiir"_s), clase)
                                                           : u"FĂRĂ clasă"_s;
    return ore + u" ore/săpt. · "_s + unde;
}

PrimaPagina PrimaPagina::initiala(const QJsonObject &header, const QJsonObject &clasa)
{
    PrimaPagina p;
    const auto id = [&](QStringView cheie) -> std::optional<int> {
        const QJsonValue v = header.value(cheie);
        return v.isUndefined() || v.isNull() ? std::nullopt : std::optional<int>(toInt(v));
    };
    p.filiera = id(u"id_filiera");
    p.profil = id(u"id_profil");
    p.specializare = id(u"id_specializare_calificare");
    p.domeniu = id(u"id_domeniu");
    const QJsonValue nivel = header.value(u"nivel_studiu"_s);
    const QJsonValue nivelClasa = clasa.value(u"nivel"_s);
    // The header's level wins unless it is null or empty text. The class's own level comes next,
    // and only as a whole number: 9 is taken, 9.5 leaves nivel unset.
    if (!nivel.isUndefined() && !nivel.isNull() && !json::textForm(nivel).isEmpty())
        p.nivel = toInt(nivel);
    else if (nivelClasa.isDouble() && nivelClasa.toDouble() == std::floor(nivelClasa.toDouble()))
        p.nivel = nivelClasa.toInt();
    const QString denumireHeader = json::text(header, u"denumire_clasa");
    p.denumire = !denumireHeader.isEmpty() ? denumireHeader : json::text(clasa, u"denumire_clasa");
    p.director = json::text(header, u"director");
    p.diriginte = json::text(header, u"diriginte");
    p.secretar = json::text(header, u"secretar");
    return p;
}

QJsonObject PrimaPagina::inregistrare(int codClasa) const
{
    const auto val = [](const std::optional<int> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); };
    QJsonObject r{{u"cod_clasa_siiir"_s, codClasa},
                  {u"nivel_studiu"_s, val(nivel)},
                  {u"id_filiera"_s, val(filiera)},
                  {u"id_profil"_s, val(profil)},
                  {u"id_specializare_calificare"_s, val(specializare)},
                  {u"id_domeniu"_s, val(domeniu)}};
    // A blank text is left out of the record altogether, whereas an unset id above is sent as an
    // explicit null.
    const QList<std::pair<QString, QString>> texte{{u"denumire_clasa"_s, denumire}, {u"director"_s, director},
                                                   {u"diriginte"_s, diriginte}, {u"secretar"_s, secretar}};
    for (const auto &[cheie, text] : texte)
        if (!text.trimmed().isEmpty())
            r.insert(cheie, text.trimmed());
    return r;
}

std::optional<int> idAfisat(const std::optional<int> &curent, const QList<QJsonObject> &lookup)
{
    if (!curent)
        return std::nullopt;
    for (const QJsonObject &e : lookup)
        if (toInt(e.value(u"id"_s)) == *curent)
            return curent;
    return std::nullopt;
}

QList<ProfesorUnitate> profesoriUnitate(const QList<QJsonObject> &propuneri, const QList<QJsonObject> &disciplineClasa)
{
    QList<ProfesorUnitate> lista;
    // Maps a CNP to its position in lista. Positions stay right while lista grows but not once it
    // is reordered, so the sort has to come last.
    QHash<QString, qsizetype> index;
    const auto adauga = [&](const QString &cnp, const QString &nume, const QString &disciplina, bool oraPlasata) {
        if (cnp.isEmpty())
            return;
        auto it = index.constFind(cnp);
        if (it == index.cend()) {
            it = index.insert(cnp, lista.size());
            lista.append({cnp});
        }
        ProfesorUnitate &p = lista[*it];
        // The last non-empty name wins, so one from the class's disciplines replaces one from a
        // lesson.
        if (!nume.isEmpty())
            p.nume = nume;
        if (!disciplina.isEmpty() && !p.discipline.contains(disciplina))
            p.discipline.append(disciplina);
        if (oraPlasata)
            ++p.ore;
    };
    for (const QJsonObject &p : propuneri)
        for (const QJsonValue &s : p.value(u"sloturi"_s).toArray()) {
            const QJsonObject l = s.toObject();
            adauga(json::text(l, u"cnp_profesor"), json::text(l, u"nume_profesor"), json::text(l, u"denumire_disciplina"), true);
        }
    for (const QJsonObject &d : disciplineClasa)
        adauga(json::text(d, u"cnp_profesor"), json::text(d, u"nume_profesor"), json::text(d, u"disciplina"), false);
    std::stable_sort(lista.begin(), lista.end(),
                     [](const ProfesorUnitate &a, const ProfesorUnitate &b) { return comparaNumeRo(a.nume, b.nume) < 0; });
    return lista;
}

} // namespace orar
