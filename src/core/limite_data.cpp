/*
 * Holds an inclusive range of days and reads typed dates against it. citeste tests a text for
 * being empty, then for its shape, the calendar and the limits, and gives either the day or the
 * message of the first test that failed. verificaInterval applies the same limits and wording to
 * two days already read.
 */
#include "core/limite_data.h"

#include <QRegularExpression>

#include <utility>

using namespace Qt::StringLiterals;

LimiteData::LimiteData(QDate prima, QDate ultima) : m_prima(prima), m_ultima(ultima)
{
    // Limits given the wrong way round still describe one range.
    if (m_prima.isValid() && m_ultima.isValid() && m_ultima < m_prima)
        std::swap(m_prima, m_ultima);
}

LimiteData LimiteData::implicite()
{
    return {QDate(2015, 1, 1), QDate(2100, 1, 1)};
}

LimiteData LimiteData::anScolar(int anInceput)
{
    return {QDate(anInceput, 9, 1), QDate(anInceput + 1, 8, 31)};
}

bool LimiteData::contine(QDate data) const
{
    return data.isValid() && data >= m_prima && data <= m_ultima;
}

QDate LimiteData::limiteaza(QDate data) const
{
    // The invalid case comes first because the comparisons mean nothing for a day that does not
    // exist.
    if (!data.isValid() || data < m_prima)
        return m_prima;
    return data > m_ultima ? m_ultima : data;
}

QString LimiteData::format(QDate data)
{
    return data.toString(u"dd.MM.yyyy"_s);
}

QString LimiteData::mesajInAfara() const
{
    return u"Alegeți o dată între %1 și %2."_s.arg(format(m_prima), format(m_ultima));
}

LimiteData::Citire LimiteData::citeste(const QString &text) const
{
    static const QRegularExpression forma(u"^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"_s);
    const QString curat = text.trimmed();
    if (curat.isEmpty())
        return {std::nullopt, u"Introduceți data (zz.ll.aaaa)."_s};
    const QRegularExpressionMatch m = forma.match(curat);
    if (!m.hasMatch())
        return {std::nullopt, u"Data trebuie scrisă ca zz.ll.aaaa, de exemplu 15.09.2025."_s};
    // The captures are day, month and year, the reverse of what QDate takes. 31.02.2025 has the
    // right shape but makes an invalid date, which the next check reports.
    const QDate data(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!data.isValid())
        return {std::nullopt, u"Data %1 nu există în calendar."_s.arg(curat)};
    if (!contine(data))
        return {std::nullopt, mesajInAfara()};
    return {data, QString()};
}

QString LimiteData::verificaInterval(QDate de, QDate pana) const
{
    // An invalid end counts as outside the limits; two equal days pass as a range of one day.
    if (!contine(de) || !contine(pana))
        return mesajInAfara();
    if (pana < de)
        return u"Data de început nu poate fi după data de sfârșit."_s;
    return {};
}
