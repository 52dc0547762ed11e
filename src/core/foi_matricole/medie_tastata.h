#pragma once

#include "models/transcript_models.h"

#include <QList>
#include <QString>

#include <optional>

// What a grade cell of a transcript or of a register's yearly situation takes: an average
// (a number above 0 and at most 10, with a decimal comma or point), a primary-school
// qualifier (FB, B, S, I), "-" or nothing. Anything else would print as typed and drop out of the general average
// without a word, so it is named where it is typed and stops the document.
namespace medie_fm {

// Why the text is no average and no qualifier; empty when it is one (or empty, or "-").
QString motiv(const QString &text);
// A mark or an average that no qualifier stands for (an exam's mark): a number above 0 and at
// most 10.
QString motivNota(const QString &text);

// A transcript's average cell is free text ("scutit", "absolvit", FB): only a figure typed
// wrong ("1O", "9,5x", "0") is refused, since it would go onto an official document as typed.
// Empty when the text holds no digit, or reads as a number above 0.
QString motivCifra(const QString &text);

// The first average cell of the rows, in the order given, that holds a figure typed wrong
// (`motivCifra`): its row, its cell (1 for the first class) and "<discipline>, clasa <class>: <why>".
struct Greseala
{
    int pozitie = -1;
    int celula = -1;
    QString mesaj;
};
std::optional<Greseala> primaGreseala(const QList<RandDisciplina> &randuri, NivelFM nivel);

} // namespace medie_fm
