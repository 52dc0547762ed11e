#pragma once

#include <QMargins>

class QLabel;
class QWidget;

namespace kit {

// A row with a small busy bar (16 px, no text of its own) and a line of plain text beside
// it: what a long job is doing. The caller names and styles the text.
struct RandProgres
{
    QWidget *rand;
    QLabel *text;
};
RandProgres randProgres(const QMargins &margini, QWidget *parent);

} // namespace kit
