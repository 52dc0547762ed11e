#pragma once

#include <QString>

#include <optional>

// One asynchronous value: loading, a value or the text of its failure.
template<typename T>
struct StareAsync
{
    bool loading = true;
    std::optional<T> valoare;
    std::optional<QString> eroare;

    static StareAsync gata(T v) { return {false, std::move(v), std::nullopt}; }
    static StareAsync esuat(QString text) { return {false, std::nullopt, std::move(text)}; }
};
