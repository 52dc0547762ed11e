#pragma once

#include "core/statistici/formulare_statistice.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// A chapter's table as a workbook: built again from the kept reply, with plain numbers and
// one-line headings of its own.
namespace statistici {

// The heading row first; a cell is a text, a whole number or nothing.
using TabelExport = QList<QList<QVariant>>;

TabelExport tabelExport(TipTabel tip, const QJsonObject &raspuns);
// The form's and the chapter's codes without dots and the title, every run of other
// characters than ASCII letters, digits and "_" made one "_", cut to 80 characters.
QString numeFisierExport(const _Form &form, const _Cap &cap);
// ".xlsx" appended unless the path ends in it, in any case.
QString cuExtensieXlsx(const QString &cale);
// One sheet, no styles: nothing is an empty text cell, numbers are integer or real cells.
QByteArray scrieTabelXlsx(const TabelExport &tabel);

} // namespace statistici
