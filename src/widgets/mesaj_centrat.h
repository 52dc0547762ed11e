#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace kit {

// A list's centred line in the secondary tone: its empty result, or the hint before a search.
QLabel *mesajCentrat(const QString &text, const QString &nume, QWidget *parent);
// A wrapping plain text in the secondary tone (a note under a field or a list), with the
// caller's sheet for its size.
QLabel *textSecundar(const QString &text, QWidget *parent, const QString &stil = {});

} // namespace kit
