/*
 * Reads numbers and days typed by a user and explains in Romanian why a text is refused. Each
 * reader trims the text, lets an empty one through without value or reason, checks its form with a
 * pattern and only then converts it.
 */
#include "core/valori_tastate.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace valori_tastate {

Numar numar(const QString &text, bool zecimale, bool negativ)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression intreg(u"^-?[0-9]+$"_s);
    // Takes "5", "5,", ",5" and "5.25", but not "1.234,5": one separator at most, so no grouping
    // of thousands.
    static const QRegularExpression real(u"^-?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"_s);
    const bool potrivit = (zecimale ? real : intreg).match(t).hasMatch();
    if (!potrivit)
        return {std::nullopt, zecimale ? u"„%1” nu este un număr."_s.arg(t)
                                       : u"„%1” nu este un număr întreg."_s.arg(t)};
    // Checked after the pattern, so "-abc" is reported as no number rather than as a negative one.
    if (!negativ && t.startsWith(u'-'))
        return {std::nullopt, u"Numărul nu poate fi negativ."_s};
    QString cifre = t;
    cifre.replace(u',', u'.');
    return {cifre.toDouble(), {}};
}

Zi zi(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression forma(u"^([0-9]{1,2})[./-]([0-9]{1,2})[./-]([0-9]{4})$"_s);
    const QRegularExpressionMatch m = forma.match(t);
    if (!m.hasMatch())
        return {QDate(), u"„%1” nu este o dată (zz.ll.aaaa)."_s.arg(t)};
    // The text has the day first and QDate takes the year first. The pattern lets 31.02.2026
    // through; the calendar check after this line refuses it.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return {QDate(), u"Ziua %1 nu există."_s.arg(t)};
    return {d, {}};
}

bool cifreCuLitere(const QString &text)
{
    for (const QString &cuvant : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
        // Both flags start anew for each word, so "clasa 5" passes while "1O" does not.
        // Punctuation sets neither.
        bool cifra = false;
        bool litera = false;
        for (const QChar c : cuvant) {
            cifra = cifra || c.isDigit();
            litera = litera || c.isLetter();
        }
        if (cifra && litera)
            return true;
    }
    return false;
}

QString cifraGresita(const QString &text)
{
    return cifreCuLitere(text) ? u"„%1” pare un număr tastat greșit."_s.arg(text.trimmed()) : QString();
}

} // namespace valori_tastate
