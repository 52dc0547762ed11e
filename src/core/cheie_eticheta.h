#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// A key of a fixed table and the label shown for it: a form's fields, a report's columns.
// The tables are constexpr arrays in the file that owns them.
struct CheieEticheta
{
    const char16_t *cheie;
    const char16_t *eticheta;
};

// The label of `cheie` in the table; the key itself when the table lacks it.
QString etichetaDin(std::span<const CheieEticheta> tabel, QStringView cheie);
// The table's keys, in its order.
QStringList cheiDin(std::span<const CheieEticheta> tabel);
