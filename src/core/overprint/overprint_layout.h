#pragma once

#include "foundation/json_ordonat.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The arithmetic of the overprint layout editor, without widgets: positions on an A4
// landscape face in millimetres with one decimal, kept within the page.
namespace overprint {

inline constexpr double kLatimeMm = 297.0;
inline constexpr double kInaltimeMm = 210.0;

// The number readers of the server's maps: a number as it is, else its text parsed; 0 when
// nothing parses (so "1" reads 1 and true reads 0).
double citesteD(const QJsonValue &value);
int citesteI(const QJsonValue &value);

// Formatted with one decimal and read back.
double rotunjit1(double value);

// A length on the drawn page converted to millimetres, and back.
double pxInMm(double px, double paginaPx, double paginaMm);
double mmInPx(double mm, double paginaPx, double paginaMm);

// A field moved by (dx, dy) mm: clamped to the page, each coordinate rounded on its own.
void muta(QJsonObject &camp, double dxMm, double dyMm);

// A field placed from a field type: at (150, 105), size 11 when the type gives none.
QJsonObject campNou(const QJsonObject &tip);

// What a save sends: exactly camp, xl, yl, size, bold, italic, maxw, pitch, wrap, in that
// order; the placement reals keep their decimal point.
QList<JsonOrdonat> deSalvat(const QList<QJsonObject> &plasate);

// A style slider: min..max in `pasi` equal steps, values rounded to `zecimale`.
struct Glisor
{
    double min = 0;
    double max = 1;
    int pasi = 1;
    int zecimale = 0;

    int treapta(double value) const;   // where the slider stands (clamped)
    double valoare(int treapta) const; // what moving it there stores
};

inline constexpr Glisor kGlisorMarime{6, 22, 16, 0};
inline constexpr Glisor kGlisorLatime{0, 150, 75, 0};
inline constexpr Glisor kGlisorPas{3, 12, 45, 1};
// The box pitch slider stands at 6 while the stored pitch is 0.
double pasAfisat(double pitch);

} // namespace overprint
