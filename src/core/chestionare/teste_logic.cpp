/*
 * Decides when a questionnaire may be saved and by which service, and builds the small texts of
 * its screens. Each function depends only on its arguments, so the screen must pass its current
 * state every time.
 */
#include "core/chestionare/teste_logic.h"

#include "foundation/json_util.h"
#include "models/teste_models.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace teste {

QStringList niveluri()
{
    return {u"Clasa a V-a"_s,  u"Clasa a VI-a"_s, u"Clasa a VII-a"_s, u"Clasa a VIII-a"_s,
            u"Clasa a IX-a"_s, u"Clasa a X-a"_s,  u"Clasa a XI-a"_s,  u"Clasa a XII-a"_s};
}

bool poateSalva(bool areDisciplina, const QString &titlu, bool modAi, qsizetype intrebariGenerate, bool seSalveaza)
{
    // The number of generated questions matters only in AI mode; manual mode may save with none,
    // since questions can be added later.
    return areDisciplina && !titlu.trimmed().isEmpty() && (!modAi || intrebariGenerate > 0) && !seSalveaza;
}

Serviciu serviciuPentru(const QString &tipChestionar)
{
    return tipChestionar == QStringView(kTipSatisfactie) ? Serviciu::Satisfactie : Serviciu::Chestionare;
}

QString literaVarianta(qsizetype index)
{
    // Index 7 gives "H" and index 8 gives "9", because the number counts from 1.
    if (index >= 0 && index < 8)
        return QString(QChar(static_cast<char16_t>(u'A' + index)));
    return QString::number(index + 1);
}

QString insignaTip(const QString &tipIntrebare)
{
    return tipIntrebare == u"radio" ? u"UNIC"_s : u"MULTI"_s;
}

QString mesajSalvat(int id, bool modAi, qsizetype intrebariTrimise)
{
    // An AI save that sent no questions gets the manual text too, as the questionnaire is still
    // empty.
    if (modAi && intrebariTrimise > 0)
        return u"Chestionar salvat (ID: %1)"_s.arg(id);
    return u"Chestionar creat (ID: %1). Adaugă întrebări manual."_s.arg(id);
}

QString numarCapitole(qsizetype numar)
{
    return QString::number(numar) + (numar == 1 ? u" capitol"_s : u" capitole"_s);
}

std::optional<int> idInregistrare(const QJsonValue &id)
{
    if (id.isDouble()) {
        // The smallest int serves as the "not an integer" mark, so an id with exactly that value
        // would also read as none.
        constexpr int kNuE = std::numeric_limits<int>::min();
        const int value = json::strictInt(id, kNuE);
        return value == kNuE ? std::nullopt : std::optional<int>(value);
    }
    if (!id.isString())
        return std::nullopt;
    bool ok = false;
    // toInt fails on an empty text, stray characters or a number too large for int, and each of
    // these gives no id.
    const int value = id.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace teste
