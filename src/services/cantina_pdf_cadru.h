#pragma once

#include "platform/pdf/pdf_layout.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace pdf {
class Document;
class Flow;
} // namespace pdf

// What the canteen's documents share: the unit's name and address centred at the top, the
// two signature columns, and a block kept at the foot of the last page.
namespace cantina_pdf {

// "adresa", then " · CUI " and the "cif" when there is one; empty without an address.
QString linieAdresa(const QJsonObject &antet);
// The unit's "denumire" in bold at `marimeDenumire` and, when there is an address, its
// line at 9 pt, both centred across the page.
pdf::Node antetUnitate(const QJsonObject &antet, qreal marimeDenumire);
// Two columns at the two ends of the line, each centred: its title, 18 pt of space and a
// dotted line, the right one's name in place of the dots when it has one.
pdf::Node semnaturi(const QString &stanga, const QString &dreapta, const QString &numeDreapta, qreal marime);

// Lays the document out twice: once to measure where its content ends, then with the gap
// that puts the last block (which the builder makes unbreakable, with `gol` of space at its
// top) at the foot of its page. The builder adds everything to its flow and returns it.
using ConstructorCuGol = std::function<pdf::Flow &(qreal gol, pdf::Document &doc)>;
QByteArray cuBlocLaSubsol(const ConstructorCuGol &construieste, qreal margineJos);

} // namespace cantina_pdf
