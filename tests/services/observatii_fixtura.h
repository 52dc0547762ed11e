#pragma once

// One observation of the observations report, built field by field for a test's fixture.

#include "core/diriginte/situatie_elevi_logic.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace observatii_fixtura {

inline ObsSituatie obs(const QString &cnp, const QString &tip, const std::optional<QDateTime> &data,
                       const QString &categorie = {}, const QString &emoji = {},
                       const QString &disciplina = QStringLiteral("Matematică"),
                       const QString &profesor = QStringLiteral("Ionescu Maria"), const QString &mesaj = {})
{
    ObsSituatie o;
    o.cnpDestinatar = cnp;
    o.tip = tip;
    o.data = data;
    o.categorie = categorie;
    o.emoji = emoji;
    o.disciplina = disciplina;
    o.profesor = profesor;
    o.mesaj = mesaj;
    return o;
}

} // namespace observatii_fixtura
