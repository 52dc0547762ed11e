#pragma once

#include "models/cadre_models.h"

#include <QDate>
#include <QList>
#include <QString>

// The class rules the two portfolio wizards share: which of the teacher's classes a
// document type is offered for, the school year the document is for, and a server address
// made absolute.
namespace portofoliu {

// "Clasa a IX-a B" and "IX-A" give "IXB" and "IXA"; without a number and a letter at the
// end, the capital letters and digits alone ("Pregătitoare A" gives "PREGTITOAREA").
QString _normalizeazaClasa(const QString &nume);

// Whether a class name fits the form tutor's own class: equal once normalised, or one ends
// with the other where the shorter is not glued to a numeral ("XB" is no ending of "IXB").
// A restricting name that normalises to nothing fits no class.
bool potrivesteClasaRestrictie(const QString &numeClasa, const QString &restrictie);

// Which wizard filters: the fixed one keeps only the numbered classes, the schema-driven one
// also takes whole words of the class name and falls back to every class when none fits.
enum class FiltruClase { Fix, Schema };

struct ClaseFiltrate
{
    QList<ClassRoom> clase;
    bool toateClasele = false;   // the fallback of the schema-driven wizard
};

// `aplicabile` is the template's "clase_aplicabile" ("all", or numerals joined by ",");
// `restrictie` the form tutor's class name or empty. The server's order is kept.
ClaseFiltrate _filtrareClase(const QList<ClassRoom> &clase, const QString &aplicabile, const QString &restrictie,
                             FiltruClase filtru);

// "2025-2026" from January to August 2026, "2026-2027" from September.
QString _anulScolarCurent(const QDate &azi);

// An address from a generation reply as the browser gets it: absolute ones unchanged, the
// others after the server's base address (without its trailing "/").
QString _construiesteUrlAbsolut(const QString &adresa, const QString &baza);

} // namespace portofoliu
