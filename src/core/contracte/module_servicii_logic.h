#pragma once

#include "models/contracte_models.h"

#include <QList>
#include <QString>

#include <optional>

// The module and service sections' rules, without widgets.
namespace contracte {

inline constexpr int kLungimeScurtaModul = 80;
// The card's text: the first 80 characters and "..." when longer.
QString textScurtModul(const QString &continut);

// The module sent: the edited module's id and category (a new one has neither), the texts
// trimmed, the order read as a whole number (0 when it is not one).
ModulContract corpModul(const std::optional<ModulContract> &editat, const QString &titlu, const QString &continut,
                        const QString &ordine);

// The price as the list and the form write it: 150 as "150.0".
QString textPret(double pret);
// The card's second line: the unit, " • ", and the price with its currency when it has one.
QString subtitluServiciu(const Serviciu &s);

// The service sent, or why not: an empty price is none, another must read as a number with a
// point. An edited service keeps its id and currency; a new one is in RON.
struct CorpServiciu
{
    std::optional<Serviciu> serviciu;
    QString eroarePret;
};
CorpServiciu corpServiciu(const std::optional<Serviciu> &editat, const QString &denumire, const QString &descriere,
                          const QString &unitate, const QString &pret);

// A row dragged from `de` and dropped before position `la` of the list as it was.
template<typename T>
void mutaRand(QList<T> &lista, int de, int la)
{
    if (de < 0 || de >= lista.size() || la < 0 || la > lista.size())
        return;
    if (la > de)
        --la;
    lista.move(de, la);
}

} // namespace contracte
