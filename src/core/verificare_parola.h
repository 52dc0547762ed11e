#pragma once

#include <QString>

// The client's own checks of a password change, in the order they are made: an empty
// current or new password does nothing; a mismatch is told before a short password.
enum class VerdictParola { Nimic, Nepotrivire, PreaScurta, Bun };

VerdictParola verificaParolaNoua(const QString &actuala, const QString &noua, const QString &confirmare);
// The message of a refusal (empty for `Nimic` and `Bun`).
QString textVerdictParola(VerdictParola verdict);
