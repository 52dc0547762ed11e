#pragma once

#include "core/scoli_tabs.h"
#include "models/cadre_models.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The teacher home's rules, apart from its widgets.
namespace home_cadre {

// One module switch: its settings key, the label of the about dialog and its default.
struct ModulSwitch
{
    QString key;
    QString eticheta;
    bool implicit;
};
// In the about dialog's order; the last one is for form tutors only.
const QList<ModulSwitch> &switchuri();

// The switches as the settings hold them; a missing key takes its default.
QHash<QString, bool> citesteSwitchuri();
void scrieSwitch(const QString &key, bool value);
QHash<QString, bool> switchuriImplicite();

QList<ClassRoom> claseAfisate(const QList<ClassRoom> &rows, bool cuGrupe);
QString titluClase(const QList<ClassRoom> &rows, bool cuGrupe);

struct Sectiune
{
    std::optional<ScoalaTab> scoala;   // none: one grid without a header
    QList<ClassRoom> clase;
};
QList<Sectiune> sectiuni(const QList<ClassRoom> &shown);

// The work group a card opens: the loaded one with the row's id, else one made from the row.
GrupaVirtuala grupaPentru(const ClassRoom &row, const QList<GrupaVirtuala> &grupe);

QString subtitluTutor(int absente);
int coloaneGrila(int latime);

} // namespace home_cadre

// A pupil's summary of all grades as plain text: HTML breaks become line breaks.
QString rescrieNotare(const QString &notare);
