#pragma once

#include <QString>

#include <optional>

// The check a file passes before it is attached to the forum: its size, from its metadata,
// before anything is read or sent. What the file holds is the server's to judge.
namespace forum_atasament {

inline constexpr qint64 kLimitaOcteti = 1572864;   // 1.5 MB; the limit itself passes

// The red message that refuses the file, or nothing when it may go.
std::optional<QString> refuz(const QString &cale);
// The refusal of a file whose size cannot be read: "Fișierul nu poate fi citit.".
QString textNecitit();
// "Fișierul depășește limita de 1,5 MB (1536.0 KB)".
QString textPreaMare(qint64 octeti);

} // namespace forum_atasament
