#pragma once

#include "models/teste_models.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The library's rules that need no window: each questionnaire's status from its launches,
// the search and the two filters, the discipline names of the filter row.
namespace teste {

inline constexpr char16_t kStareNelansat[] = u"nelansat";
inline constexpr char16_t kStareFaraRaspunsuri[] = u"fara_raspunsuri";
inline constexpr char16_t kStareActiv[] = u"activ";
inline constexpr char16_t kStareCuRaspunsuri[] = u"cu_raspunsuri";

struct StareChestionar
{
    QString cheie;
    QString eticheta;   // the filter chip
    QString textCard;
    QColor culoareText;
    QColor fundalCard;
};
// The four statuses in the order the filter row offers them.
const QList<StareChestionar> &stariChestionar();
// Any unknown key reads as "nelansat".
const StareChestionar &stare(const QString &cheie);

QString _stareChestionar(const Chestionar &chestionar, const QList<Trimitere> &trimiteri);

struct FiltreBiblioteca
{
    QString cautare;
    std::optional<QString> disciplina;
    std::optional<QString> stare;
};
// The questionnaires that pass, in their order.
QList<Chestionar> _aplicaFiltre(const QList<Chestionar> &toate, const QList<Trimitere> &trimiteri,
                                const FiltreBiblioteca &filtre);
// Non-empty discipline names, once each, in character-code order.
QStringList _disciplineUnice(const QList<Chestionar> &toate);

} // namespace teste
