#include "core/cheie_eticheta.h"

QString etichetaDin(std::span<const CheieEticheta> tabel, QStringView cheie)
{
    for (const CheieEticheta &c : tabel)
        if (cheie == QStringView(c.cheie))
            return QString::fromUtf16(c.eticheta);
    return cheie.toString();
}

QStringList cheiDin(std::span<const CheieEticheta> tabel)
{
    QStringList chei;
    chei.reserve(static_cast<qsizetype>(tabel.size()));
    for (const CheieEticheta &c : tabel)
        chei.append(QString::fromUtf16(c.cheie));
    return chei;
}
