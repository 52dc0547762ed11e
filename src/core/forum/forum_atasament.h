#pragma once

#include <QString>

#include <optional>

// The checks a file passes before it is attached to the forum, from its metadata and its
// first bytes only, so that nothing is read whole or sent before they pass.
namespace forum_atasament {

inline constexpr qint64 kLimitaOcteti = 1572864;   // 1.5 MB; the limit itself passes

// The red message that refuses the file, or nothing when it may go.
std::optional<QString> refuz(const QString &cale);
// The refusal of a file whose size or first bytes cannot be read: "Fișierul nu poate fi citit.".
QString textNecitit();
// "Fișierul depășește limita de 1,5 MB (1536.0 KB)".
QString textPreaMare(qint64 octeti);

} // namespace forum_atasament
