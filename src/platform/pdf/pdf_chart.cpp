/*
 * Turns a list of values into a row of columns, each stacking label, bar and caption.
 */
#include "platform/pdf/pdf_chart.h"

#include <algorithm>

namespace pdf {

Node barChart(const QList<Bar> &bars, const BarChartStyle &style)
{
    Row row;
    row.mainAlign(MainAlign::SpaceEvenly).crossAlign(CrossAlign::End);
    for (const Bar &bar : bars) {
        const qreal ratio = style.maxValue > 0 ? std::clamp(bar.value / style.maxValue, 0.0, 1.0) : 0;
        // With the default style a value of 7.5 gives a height of 45, while 0.5 gives 3 and is
        // raised to 6.
        const qreal h = std::max(ratio * style.maxBarHeight, style.minBarHeight);
        Column column({Text(bar.label).size(style.labelSize).bold().align(Align::Center), VSpace(style.gap),
                       Center(Box().size(style.barWidth, h).background(bar.color).radius(style.radius)),
                       VSpace(style.gap), Text(bar.caption).size(style.captionSize).align(Align::Center)});
        row.add(Box(column).width(style.columnWidth));
    }
    return row;
}

} // namespace pdf
