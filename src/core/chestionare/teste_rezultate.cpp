/*
 * Maps a paper's status to its label and colour, and a 1-5 value to its colour band.
 */
#include "core/chestionare/teste_rezultate.h"

#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace teste {

StareLucrare stareLucrare(const QJsonValue &status)
{
    const QString s = json::textForm(status);
    if (s == u"trimisa")
        return {u"Trimisă"_s, 0xFF4CAF50};
    if (s == u"in_desfasurare")
        return {u"În desfășurare"_s, 0xFFFF9800};
    if (s == u"noua")
        return {u"Neîncepută"_s, 0xFF2196F3};
    if (s == u"anulata")
        return {u"Anulată"_s, 0xFFF44336};
    // A missing or unknown status ends here and reads as a pupil who did not take part.
    return {u"Neparticipat"_s, 0xFF9E9E9E};
}

int treaptaLikert(double valoare)
{
    int treapta = 0;
    // Counts the thresholds reached: 3.5 meets 1.5, 2.5 and 3.5, so its band is 3.
    for (const double prag : {1.5, 2.5, 3.5, 4.5})
        treapta += valoare >= prag;
    return treapta;
}

} // namespace teste
