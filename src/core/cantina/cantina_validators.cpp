#include "core/cantina/cantina_validators.h"

#include "core/valori_tastate.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString CantinaValidators::compact(const QString &text)
{
    // Any Unicode blank counts: an IBAN pasted from a bank's page or a PDF is grouped
    // with no-break or thin spaces, not with ASCII ones.
    QString t;
    t.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            t.append(c);
    return t.toUpper();
}

bool CantinaValidators::esteTrezorerie(const QString &text)
{
    return compact(text).contains(u"TREZ"_s);
}

std::optional<QString> CantinaValidators::iban(const QString &text)
{
    const QString t = compact(text);
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression forma(u"^[A-Z]{2}[0-9]{2}[A-Z0-9]+$"_s);
    if (!forma.match(t).hasMatch())
        return u"IBAN invalid (format)."_s;
    if (t.size() < 15 || t.size() > 34)
        return u"IBAN: lungime invalidă."_s;
    if (t.startsWith(u"RO"_s) && t.size() != 24)
        return u"IBAN RO trebuie să aibă 24 de caractere (are "_s + QString::number(t.size()) + u")."_s;
    // ISO 13616: the country and check digits moved to the end, letters as 10..35, the
    // remainder carried digit by digit so that no number grows past a few digits.
    const QString mutat = t.mid(4) + t.left(4);
    int rest = 0;
    for (const QChar c : mutat) {
        const int v = c.isDigit() ? c.unicode() - u'0' : c.unicode() - u'A' + 10;
        if (v >= 10) {
            rest = (rest * 10 + v / 10) % 97;
            rest = (rest * 10 + v % 10) % 97;
        } else {
            rest = (rest * 10 + v) % 97;
        }
    }
    if (rest != 1)
        return u"IBAN invalid (cifra de control nu corespunde)."_s;
    return std::nullopt;
}

QString CantinaValidators::cifra(const QString &text)
{
    return valori_tastate::cifraGresita(text);
}
