#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace contracte {

// One chapter of the module's guide (assets/help/contracte_ghid.json).
struct CapitolGhid
{
    QString cheie;
    QString emoji;
    QString titlu;
    QString text;
};

// The chapters of the guide's bytes; a chapter without key or title is left out, and so is
// a second one with the same key.
QList<CapitolGhid> citesteGhid(const QByteArray &json);
// The guide carried in the resources.
const QList<CapitolGhid> &capitoleGhid();

} // namespace contracte
