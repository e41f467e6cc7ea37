// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/OverlayLines.h"

#include "graph/GraphProperties.h"
#include "pace/TimeText.h"

#include <cmath>

namespace graph {

// Turns the plotted values into overlay lines and the texts that describe them. OverlayLinesFor
// computes the statistics once and then adds lines for the mask bits that are set, in a fixed
// order that does not depend on the mask. Legends and hover tips both format numbers through
// ChartValueText, so the same value reads the same in either place.
QString ChartValueText(double value, bool timeMode) {
    if (timeMode) {
        const QString sign = value < 0 ? QStringLiteral("-") : QString();
        // The clock text is made from seconds, so 25 minutes goes in as 1500. The sign is taken
        // off first and put back in front of the trimmed text.
        return sign + QString::fromStdString(pace::FormatClockTime(std::abs(value) * 60.0)).trimmed();
    }
    return QString::number(value, 'f', 2);
}

QString PointTipText(int entry, double value, bool timeMode) {
    return QStringLiteral("Entry %1: %2").arg(entry).arg(ChartValueText(value, timeMode));
}

std::vector<OverlayLine> OverlayLinesFor(int mask, const std::vector<double>& values, bool timeMode) {
    std::vector<OverlayLine> lines;
    const std::optional<OverlayValues> stats = ComputeOverlayValues(values);
    if (!stats)
        return lines;
    const auto text = [timeMode](double v) { return ChartValueText(v, timeMode); };
    const auto flat = [&lines](OverlayKind kind, QString legend, double value) {
        // Equal values at both ends make the line horizontal.
        lines.push_back({kind, std::move(legend), value, value});
    };
    if (mask & Overlay::Mean)
        flat(OverlayKind::Mean, QStringLiteral("Mean: %1").arg(text(stats->mean)), stats->mean);
    if (mask & Overlay::MinMax) {
        flat(OverlayKind::Maximum, QStringLiteral("Maximum: %1").arg(text(stats->maximum)), stats->maximum);
        flat(OverlayKind::Minimum, QStringLiteral("Minimum: %1").arg(text(stats->minimum)), stats->minimum);
    }
    if (mask & Overlay::StdDev) {
        // One legend entry names both lines.
        const QString legend = QStringLiteral("Mean \u00b1 Std Dev: %1").arg(text(stats->stdDev));
        // The legend gives the deviation, not the height of a line: with mean 10 and deviation 2
        // it names 2, while the lines lie at 12 and 8.
        flat(OverlayKind::StdDevAbove, legend, stats->mean + stats->stdDev);
        flat(OverlayKind::StdDevBelow, QString(), stats->mean - stats->stdDev);
    }
    if (mask & Overlay::BestFit) {
        const double last = double(values.size());
        // A straight line needs just its two end points, taken at entry 1 and at the last entry.
        lines.push_back({OverlayKind::BestFit,
                         QStringLiteral("Best Fit: %1 per entry").arg(text(stats->slope)), stats->fitAt(1),
                         stats->fitAt(last)});
    }
    return lines;
}

} // namespace graph
