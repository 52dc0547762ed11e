#pragma once

#include "core/cadre/cadre_api_provider.h"
#include "core/cadre/cereri_impreuna.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

namespace cadre {

// A list read together with the subjects and the grade values a catalogue screen picks from:
// the three values, or empty ones with the first failure's text.
template<typename T>
struct ListaCuNote
{
    QList<T> lista;
    QList<Subject> discipline;
    QList<GradeValue> note;
    std::optional<QString> eroare;
};

// `lista` is already under way; the subjects and the grade values are asked after it, and the
// three replies are awaited together.
template<typename T>
QCoro::Task<ListaCuNote<T>> cuDisciplineSiNote(CadreApiService &api, QCoro::Task<QList<T>> lista)
{
    auto discipline = api.getSubjects();
    auto note = api.getGradeValues();
    CereriImpreuna cereri;
    ListaCuNote<T> date;
    date.lista = co_await cereri.valoare(std::move(lista));
    date.discipline = co_await cereri.valoare(std::move(discipline));
    date.note = co_await cereri.valoare(std::move(note));
    date.eroare = cereri.eroare();
    co_return date;
}

} // namespace cadre
