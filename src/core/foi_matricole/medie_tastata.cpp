/*
 * Decides whether a text typed as a grade may stand, and answers with the reason it may not; an
 * empty answer means accepted. The three checks end in the same number test and differ in what
 * they let through before it. primaGreseala applies the digit-based check to whole rows and stops
 * at the first refusal.
 */
#include "core/foi_matricole/medie_tastata.h"

#include "core/valori_tastate.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace medie_fm {

namespace {

// Empty when the text reads as a number above 0 and at most 10 (the marking scale); else why,
// `altfel` for a text that is no number at all.
QString motivNumar(const QString &t, const QString &altfel)
{
    const valori_tastate::Numar n = valori_tastate::numar(t, true, true);
    if (!n.ok())
        return altfel;
    // The bounds are uneven: 0 is refused, 10 is accepted and 10,01 is refused.
    if (*n.valoare <= 0)
        return u"„%1” nu este o medie: o medie e mai mare decât 0."_s.arg(t);
    if (*n.valoare > 10)
        return u"„%1” nu este o medie: o medie e cel mult 10."_s.arg(t);
    return {};
}

} // namespace

QString motiv(const QString &text)
{
    const QString t = text.trimmed();
    static const QStringList calificative{u"FB"_s, u"B"_s, u"S"_s, u"I"_s};
    // The match is exact on case: "FB" passes here, while "fb" goes on to the number test.
    if (t.isEmpty() || t == u"-" || calificative.contains(t))
        return {};
    return motivNumar(t, u"„%1” nu este o medie (ex. 9,50) și nici un calificativ (FB, B, S, I)."_s.arg(t));
}

QString motivCifra(const QString &text)
{
    const QString t = text.trimmed();
    // Without a digit nothing is checked, which lets the empty text through as well.
    if (std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return {};
    return motivNumar(t, u"„%1” nu este o medie scrisă corect (ex. 9,50)."_s.arg(t));
}

std::optional<Greseala> primaGreseala(const QList<RandDisciplina> &randuri, NivelFM nivel)
{
    const QStringList chei = nivel.coloaneMediiBD();
    const QStringList clase = nivel.coloaneClase();
    for (int i = 0; i < randuri.size(); ++i) {
        // `chei` and `clase` run in parallel: j picks the stored average and the class named in
        // the message.
        for (int j = 0; j < chei.size(); ++j) {
            // An average that is absent becomes an empty text and so is no mistake.
            const QString m = motivCifra(medieDin(randuri.at(i).medii, chei.at(j)).value_or(QString()));
            if (m.isEmpty())
                continue;
            const QString nume = randuri.at(i).disciplina.value_or(QString()).trimmed();
            const QString rand = nume.isEmpty() ? u"Rândul "_s + QString::number(i + 1) : nume;
            // The row position stays 0-based while the cell counts from 1; a row without a
            // discipline name is called by i + 1.
            return Greseala{i, j + 1, rand + u", clasa "_s + clase.value(j) + u": "_s + m};
        }
    }
    return std::nullopt;
}

QString motivNota(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    return motivNumar(t, u"„%1” nu este o notă (ex. 9,50)."_s.arg(t));
}

} // namespace medie_fm
