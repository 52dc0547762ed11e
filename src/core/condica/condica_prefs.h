#pragma once

#include <QDate>

#include <optional>
#include <utility>

// The attendance book's print period, kept between runs as "yyyy-MM-dd|yyyy-MM-dd"; the
// hub reads and writes it, the print options write it.
class CondicaPrefs
{
public:
    CondicaPrefs() = delete;

    using Perioada = std::pair<QDate, QDate>;

    // None when nothing usable is stored; a reversed pair comes back in order.
    static std::optional<Perioada> getPerioada();
    static void setPerioada(const Perioada &perioada);
    // The stored text read as a period (what getPerioada does with it).
    static std::optional<Perioada> citeste(const QString &text);
    static QString _fmt(const QDate &data);

    static constexpr const char *kCheie = "condica_perioada_print";
};
