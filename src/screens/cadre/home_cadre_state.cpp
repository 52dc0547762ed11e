/*
 * Holds the rules behind the teacher's home as plain functions, with no widget among them. One
 * fixed table of module switches drives the defaults and the reading of the settings, so a switch
 * added there reaches both. The class functions work in sequence on the loaded rows: filter out
 * work groups if their module is off, then split what remains by school. The persistent state
 * touched here is the application settings.
 */
#include "screens/cadre/home_cadre_state.h"

#include "platform/system/app_settings.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace home_cadre {

const QList<ModulSwitch> &switchuri()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QList<ModulSwitch> list{
        {u"show_forum"_s, u"Forum"_s, true},
        {u"show_chestionare"_s, u"Chestionare"_s, true},
        {u"show_portofoliu"_s, u"Portofoliu Cadru Didactic"_s, true},
        {u"show_discipline"_s, u"Disciplinele mele"_s, false},
        {u"show_nota_teza"_s, u"Notă examen anual"_s, true},
        {u"show_medie_primar"_s, u"Medii anuale (primar)"_s, true},
        {u"show_corigente"_s, u"Corigențe"_s, true},
        {u"show_grupe"_s, u"Grupe de lucru"_s, true},
        {u"show_condica_orar"_s, u"Orar clasă (condică)"_s, true},
    };
    return list;
}

QHash<QString, bool> switchuriImplicite()
{
    QHash<QString, bool> values;
    for (const ModulSwitch &s : switchuri())
        values.insert(s.key, s.implicit);
    return values;
}

QHash<QString, bool> citesteSwitchuri()
{
    QSettings &settings = platform::appSettings();
    QHash<QString, bool> values;
    for (const ModulSwitch &s : switchuri())
        values.insert(s.key, settings.value(s.key, s.implicit).toBool());
    return values;
}

void scrieSwitch(const QString &key, bool value)
{
    platform::appSettings().setValue(key, value);
    // Pushes the value to permanent storage now instead of leaving it to Qt's later automatic
    // write.
    platform::appSettings().sync();
}

QList<ClassRoom> claseAfisate(const QList<ClassRoom> &rows, bool cuGrupe)
{
    if (cuGrupe)
        return rows;
    QList<ClassRoom> shown;
    for (const ClassRoom &row : rows)
        if (!row.esteGrupa())
            shown.append(row);
    return shown;
}

QString titluClase(const QList<ClassRoom> &rows, bool cuGrupe)
{
    int clase = 0;
    int grupe = 0;
    for (const ClassRoom &row : rows)
        (row.esteGrupa() ? grupe : clase) += 1;
    // With groups hidden their count is dropped, so 3 classes and 2 groups give "Clasele mele
    // (3)".
    if (!cuGrupe)
        grupe = 0;
    if (grupe != 0)
        return u"Clasele mele (%1) și grupele de lucru (%2)"_s.arg(clase).arg(grupe);
    return u"Clasele mele (%1)"_s.arg(clase);
}

QList<Sectiune> sectiuni(const QList<ClassRoom> &shown)
{
    const QList<ScoalaTab> scoli = scoliDin<ClassRoom>(
        shown, [](const ClassRoom &c) { return c.id_unit_sc; },
        [](const ClassRoom &c) { return std::optional<QString>(c.nume_unitate); });
    // A single school needs no header, and an empty list still yields one section, with no rows in
    // it.
    if (scoli.size() < 2)
        return {{std::nullopt, shown}};
    QList<Sectiune> out;
    for (const ScoalaTab &scoala : scoli) {
        Sectiune sectiune{scoala, {}};
        for (const ClassRoom &row : shown)
            if (row.id_unit_sc == scoala.id)
                sectiune.clase.append(row);
        out.append(sectiune);
    }
    return out;
}

GrupaVirtuala grupaPentru(const ClassRoom &row, const QList<GrupaVirtuala> &grupe)
{
    for (const GrupaVirtuala &g : grupe)
        if (g.id == row.idGrupa())
            return g;
    // No loaded group has this id, so one is built from the row, with 0 for a missing anull.
    return GrupaVirtuala{row.idGrupa(), row.numeGrupa(), std::nullopt, QString(), row.anull.value_or(0),
                         row.numar_elevi, false};
}

QString subtitluTutor(int absente)
{
    return absente < 1 ? u"Nicio absență nemotivată"_s : QString::number(absente) + u" absențe nemotivate"_s;
}

int coloaneGrila(int latime)
{
    // A width of exactly 600 still gives 2 columns; 601 gives 3.
    return latime > 600 ? 3 : 2;
}

} // namespace home_cadre

QString rescrieNotare(const QString &notare)
{
    QString text = notare;
    text.replace(u"<br><br>"_s, u"\n\n"_s);
    text.replace(u"<br>"_s, u"\n"_s);
    text.replace(u"&nbsp;"_s, u" "_s);
    return text.trimmed();
}
