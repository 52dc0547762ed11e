/*
 * Completes the conduct and general-average rows of a transcript table, reads conduct marks per
 * class out of the raw archive, and builds the list of generation years. The map from
 * purtarePerClasaDinBrute has the shape completeazaPurtareSiMediaGenerala takes; that function
 * changes the rows in place, filling only empty cells, conduct first because the average counts
 * it.
 */
#include "core/registre/registru_matricol_helpers.h"

#include "core/foi_matricole/fm_brute_processor.h"

#include "foundation/json_util.h"
#include "models/transcript_models.h"
#include "platform/system/app_error.h"

#include <QDate>
#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// The last generation year offered on its own; later ones come only from the registers.
constexpr int kUltimulAnOferit = 2035;

// An absent list is read as empty, while a value of another type throws, so malformed data is not
// mistaken for a pupil without records.
QJsonArray listaArhiva(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (json::isAbsent(v))
        return {};
    if (!v.isArray())
        throw AppError(u"Datele din arhivă nu pot fi citite: „%1” nu este o listă."_s.arg(key));
    return v.toArray();
}

} // namespace

void completeazaPurtareSiMediaGenerala(QList<QMap<QString, QString>> &randuri, const QStringList &coloaneClase,
                                       const QMap<int, QString> &purtarePerClasa)
{
    if (randuri.isEmpty())
        return;
    qsizetype purtare = -1;
    qsizetype medie = -1;
    QList<qsizetype> purtariSecundare;
    QList<qsizetype> discipline;
    const auto eticheta = [&randuri](qsizetype i) { return randuri[i].value(u"disc"_s).toUpper().trimmed(); };
    // If several rows match, the last one wins. Sorting the others needs both final positions,
    // hence the second loop.
    for (qsizetype i = 0; i < randuri.size(); ++i) {
        if (eticheta(i) == u"PURTAREA"_s)
            purtare = i;
        else if (eticheta(i).contains(u"MEDIA GENERAL"_s))
            medie = i;
    }
    for (qsizetype i = 0; i < randuri.size(); ++i) {
        if (i == purtare || i == medie)
            continue;
        // An earlier "PURTAREA" row too: a conduct line, never a discipline of the average.
        if (eticheta(i).contains(u"PURTARE"_s))
            purtariSecundare.append(i);
        else
            discipline.append(i);
    }
    // Takes the first usable value from the other conduct rows: any non-empty text when filling
    // the conduct row, only a readable number when averaging.
    const auto primaDinSecundare = [&](const QString &col, bool doarNumere) -> QString {
        for (qsizetype i : purtariSecundare) {
            const QString v = randuri[i].value(col);
            if (doarNumere ? fm::numarDinText(v).has_value() : !v.isEmpty())
                return v;
        }
        return {};
    };
    if (purtare >= 0) {
        for (const QString &col : coloaneClase) {
            if (!randuri[purtare].value(col).isEmpty())
                continue;
            bool ok = false;
            const int clasa = col.toInt(&ok);
            // The archive's mark for the class comes first, then the other conduct rows; a column
            // whose name is not a number can only use the latter.
            QString nota = ok ? purtarePerClasa.value(clasa) : QString();
            if (nota.isEmpty())
                nota = primaDinSecundare(col, false);
            if (!nota.isEmpty())
                randuri[purtare][col] = nota;
        }
    }
    if (medie < 0)
        return;
    for (const QString &col : coloaneClase) {
        bool ok = false;
        const int clasa = col.toInt(&ok);
        // An average already present is kept, and none is computed for classes up to 4 or for
        // columns that are not class numbers.
        if (!randuri[medie].value(col).isEmpty() || !ok || clasa <= 4)
            continue;
        double suma = 0;
        int n = 0;
        for (qsizetype i : discipline)
            if (const std::optional<double> v = fm::numarDinText(randuri[i].value(col))) {
                suma += *v;
                ++n;
            }
        // Conduct weighs as much as one discipline: marks 8 and 9 with conduct 10 give 27 / 3,
        // written "9.00". If the main conduct cell is not numeric, another conduct row may supply
        // the number.
        std::optional<double> conduita = purtare >= 0 ? fm::numarDinText(randuri[purtare].value(col)) : std::nullopt;
        if (!conduita)
            conduita = fm::numarDinText(primaDinSecundare(col, true));
        if (conduita) {
            suma += *conduita;
            ++n;
        }
        if (n == 0)
            continue;
        // Ties round up: 8.125 is written 8.13.
        const double m = std::floor(suma / n * 100 + 0.5 + 1e-9) / 100;
        randuri[medie][col] = QString::number(m, 'f', 2);
    }
}

QMap<int, QString> purtarePerClasaDinBrute(const QJsonObject &brut)
{
    QMap<int, QString> out;
    const QJsonValue per = brut.value(u"discipline_per_arh"_s);
    if (!json::isAbsent(per) && !per.isObject())
        throw AppError(u"Datele din arhivă nu pot fi citite: „discipline_per_arh” nu este un obiect."_s);
    const QJsonObject perArh = per.toObject();
    const QJsonArray arhiva = listaArhiva(brut, u"arhiva"_s);
    for (const QJsonValue &v : arhiva) {
        const QJsonObject a = v.toObject();
        const QString cheie = FmBruteProcessor::cheieArhiva(a);
        std::optional<int> clasa;
        const QJsonArray discipline = listaArhiva(perArh, cheie);
        // The record's class is taken from its first discipline with a whole-number "clasa_fm"; a
        // record without one is skipped.
        for (const QJsonValue &d : discipline) {
            bool ok = false;
            const int c = json::textForm(d.toObject().value(u"clasa_fm"_s)).trimmed().toInt(&ok);
            if (ok) {
                clasa = c;
                break;
            }
        }
        if (!clasa)
            continue;
        // "corigent25" takes precedence over "media25". When two records give the same class, the
        // later non-empty mark replaces the earlier one.
        QString nota = json::textForm(a.value(u"corigent25"_s)).trimmed();
        if (nota.isEmpty())
            nota = json::textForm(a.value(u"media25"_s)).trimmed();
        if (!nota.isEmpty())
            out.insert(*clasa, nota);
    }
    return out;
}

// A negative anCurent stands for the current calendar year. The set removes duplicates and is read
// backwards, newest first: years 2020 and 2034 with anCurent 2033 give 2035, 2034, 2033, 2020.
QList<int> generatiiDropdown(const QList<int> &ani, int anCurent)
{
    if (anCurent < 0)
        anCurent = QDate::currentDate().year();
    std::set<int> toti(ani.begin(), ani.end());
    for (int an = anCurent; an <= kUltimulAnOferit; ++an)
        toti.insert(an);
    return QList<int>(toti.rbegin(), toti.rend());
}
