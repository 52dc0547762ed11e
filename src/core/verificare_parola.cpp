/*
 * Judges a password change before it is sent and gives the text for a refusal. The first check
 * that fails decides, so the order of the checks is part of the result.
 */
#include "core/verificare_parola.h"

using namespace Qt::StringLiterals;

VerdictParola verificaParolaNoua(const QString &actuala, const QString &noua, const QString &confirmare)
{
    if (actuala.isEmpty() || noua.isEmpty())
        return VerdictParola::Nimic;
    // Comes before the length: "abc" confirmed as "abd" is a mismatch, not a short password. An
    // empty confirmation ends here too.
    if (noua != confirmare)
        return VerdictParola::Nepotrivire;
    if (noua.size() < 4)
        return VerdictParola::PreaScurta;
    return VerdictParola::Bun;
}

QString textVerdictParola(VerdictParola verdict)
{
    switch (verdict) {
    case VerdictParola::Nepotrivire: return u"Parolele noi nu coincid"_s;
    case VerdictParola::PreaScurta: return u"Parola nouă trebuie să aibă minim 4 caractere"_s;
    case VerdictParola::Nimic:
    case VerdictParola::Bun: break;
    }
    return {};
}
