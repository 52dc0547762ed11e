// One screen of the list bench: how it is opened, signed in for and seeded, what makes it
// ready, and the titles the bare list shows for the same records.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

#include "core/user_type.h"

namespace demo { class DemoStore; }

namespace bench {

struct EcranBench
{
    const char *nume;
    Veridan3Mod mod;
    std::function<QWidget *()> deschide;
    std::function<bool(QWidget *)> gata;
    QString cautare;   // the search field's object name; empty: none
    // The same records' titles as the screen's own request gives them, for the bare list.
    std::function<QCoro::Task<QStringList>()> titluri;
    // Signs in for the screen; empty: the secretary in `mod`.
    std::function<QCoro::Task<bool>()> intra = {};
    // A second sign-in the screen needs after the main one (a back office, the registry).
    std::function<QCoro::Task<bool>()> pregateste = {};
    // The stand-in's data for the screen; empty: the volume mode.
    std::function<void(demo::DemoStore &, int)> seed = {};
    // The account the screen is opened under (the county's services have their own).
    const char *utilizator = "secretar";
    // A grid that stays a grid: its goal is its first frame within 100 ms of the reply, so it
    // prints that time and stays out of the lists' ratio.
    bool grila = false;
    // The script (or the action) whose reply the list shows, where the screen asks for more in
    // the background after it or beside it (another reply must not start the clock); several,
    // comma-separated, where the list waits for all of them (the last of them starts it); empty:
    // the last reply.
    QString raspunsListei = {};
};

// Every screen the bench knows, in the order it measures them.
QList<EcranBench> ecrane();

} // namespace bench
