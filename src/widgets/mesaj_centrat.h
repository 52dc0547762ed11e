#pragma once

class QLabel;
class QString;
class QWidget;

namespace kit {

// A list's centred line in the secondary tone: its empty result, or the hint before a search.
QLabel *mesajCentrat(const QString &text, const QString &nume, QWidget *parent);

} // namespace kit
