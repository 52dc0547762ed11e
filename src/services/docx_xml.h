#pragma once

#include <QString>

// Text helpers shared by the Word writer and the placeholder engine.
namespace docx {

// XML escaping with five replacements, "&" first so the entities written after it stay whole.
QString esc(const QString &text);

// Drops the characters XML 1.0 forbids (most control characters, lone surrogates, U+FFFE and
// U+FFFF): one of them makes a package that no word processor opens.
QString doarCaractereXml(const QString &text);

} // namespace docx
