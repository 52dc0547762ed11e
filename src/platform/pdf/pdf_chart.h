#pragma once

// Simple bar charts built from boxes, for progress sheets and record books.

#include "platform/pdf/pdf_layout.h"

#include <QColor>
#include <QList>
#include <QString>

namespace pdf {

struct Bar
{
    qreal value = 0;
    QString label;   // above the bar
    QString caption; // below the bar
    QColor color;
};

struct BarChartStyle
{
    qreal maxValue = 10;
    qreal maxBarHeight = 60;
    qreal minBarHeight = 6;
    qreal columnWidth = 20;
    qreal barWidth = 14;
    qreal labelSize = 6;
    qreal captionSize = 4;
    qreal gap = 1;
    qreal radius = 2;
};

// One column per bar, spread evenly across the width and standing on a common base line.
Node barChart(const QList<Bar> &bars, const BarChartStyle &style = BarChartStyle());

} // namespace pdf
