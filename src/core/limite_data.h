#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The first and the last day a date field accepts, and how a typed date is read
// against them. Dates are typed and shown as dd.MM.yyyy.
class LimiteData
{
public:
    LimiteData(QDate prima, QDate ultima);

    // 1 January 2015 to 1 January 2100, the range of the catalogue dialogs and reports.
    static LimiteData implicite();
    // A school year: 1 September of `anInceput` to 31 August of the next year.
    static LimiteData anScolar(int anInceput);

    QDate prima() const { return m_prima; }
    QDate ultima() const { return m_ultima; }
    bool contine(QDate data) const;
    // The nearest day inside the limits (an invalid date gives the first day).
    QDate limiteaza(QDate data) const;

    static QString format(QDate data);

    // A typed date: the day when it is a real date in dd.MM.yyyy (one-digit day and month
    // accepted) inside the limits, else the Romanian message to show under the field.
    struct Citire
    {
        std::optional<QDate> data;
        QString eroare;
    };
    Citire citeste(const QString &text) const;

    // The message for a day outside the limits.
    QString mesajInAfara() const;
    // For a range: empty when both ends are inside and the first is not after the last.
    QString verificaInterval(QDate de, QDate pana) const;

private:
    QDate m_prima;
    QDate m_ultima;
};
