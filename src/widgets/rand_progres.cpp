/*
 * Builds the row under the given parent and returns it with its label, still empty, for the caller
 * to fill.
 */
#include "widgets/rand_progres.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace kit {

RandProgres randProgres(const QMargins &margini, QWidget *parent)
{
    auto *rand = new QWidget(parent);
    auto *layout = new QHBoxLayout(rand);
    layout->setContentsMargins(margini);
    auto *bara = new QProgressBar(rand);
    // A range of 0 to 0 makes the bar show activity instead of a percentage.
    bara->setRange(0, 0);
    bara->setFixedSize(16, 16);
    bara->setTextVisible(false);
    layout->addWidget(bara);
    auto *text = new QLabel(rand);
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text, 1);
    return {rand, text};
}

} // namespace kit
