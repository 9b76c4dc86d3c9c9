#pragma once
// The citation chart's sheets as drawn or printed: where each year label and citing number stands,
// for the checks that every one stands inside its sheet's frame, once, the years in order.
#include "citation/OwnerChart.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "support/OutputRules.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tovrin::test {

struct ChartWalk {
    int sheets = 0;
    QStringList years;   // the year labels, sheet by sheet, each sheet's from its base upward
    QStringList numbers; // every citing number, as drawn
    QStringList bandOf;  // for each number, the label of the band it stands in (its sheet's
                         // nearest label above it), empty when none
    QStringList faults;  // a label or number whose ink leaves its place in the frame
};

// Year labels stand left of the grid, citing numbers in it below the base in 8 pt or smaller.
inline ChartWalk walkChart(const std::vector<citation::ChartOp>& ops)
{
    using citation::ChartOp;
    ChartWalk w;
    w.sheets = citation::ChartSheets(ops);
    struct Label {
        int sheet;
        double y;
        QString text;
    };
    std::vector<Label> labels;
    std::vector<Label> numbers;
    for (const ChartOp& op : ops) {
        if (op.kind != ChartOp::Kind::Text) continue;
        const bool label = op.x1 < citation::kChartColumn;
        if (!label && (op.y1 >= citation::kChartBase || op.size > citation::kChartNumberSize)) continue;
        const QRectF ink =
            rules::inkBox({op.text, op.x1, op.y1, op.sheet, {platform::fonts::kPGothic, op.size, op.bold}});
        const double left = label ? 0 : citation::kChartColumn * std::floor(op.x1 / citation::kChartColumn);
        if (ink.left() < left || ink.right() > left + citation::kChartColumn || ink.top() < citation::kChartTop ||
            ink.bottom() > citation::kChartBase)
            w.faults << QStringLiteral("\"%1\" on sheet %2 at x %3 y %4: ink %5–%6 × %7–%8")
                            .arg(op.text)
                            .arg(op.sheet)
                            .arg(op.x1)
                            .arg(op.y1)
                            .arg(ink.left())
                            .arg(ink.right())
                            .arg(ink.top())
                            .arg(ink.bottom());
        if (label) labels.push_back({op.sheet, op.y1, op.text});
        else numbers.push_back({op.sheet, op.y1, op.text});
    }
    for (const Label& n : numbers) {
        const Label* band = nullptr;
        for (const Label& l : labels)
            if (l.sheet == n.sheet && l.y - 0.5 <= n.y && (!band || l.y > band->y)) band = &l;
        w.numbers << n.text;
        w.bandOf << (band ? band->text : QString());
    }
    std::stable_sort(labels.begin(), labels.end(),
                     [](const Label& a, const Label& b) { return a.sheet != b.sheet ? a.sheet < b.sheet : a.y > b.y; });
    for (const Label& l : labels) w.years << l.text;
    return w;
}

// A printed chart as the chart's operations again, its pages as sheets.
inline std::vector<citation::ChartOp> chartOpsOfPrint(const std::vector<platform::PrintOp>& printed)
{
    std::vector<citation::ChartOp> ops;
    for (const platform::PrintOp& p : printed) {
        if (p.kind == platform::PrintOp::Kind::Text)
            ops.push_back({citation::ChartOp::Kind::Text, p.x, p.y, 0, 0, p.text, p.font.size, p.font.bold, p.page});
        else if (p.kind == platform::PrintOp::Kind::Line)
            ops.push_back({citation::ChartOp::Kind::Line, p.x, p.y, p.x2, p.y2, {}, 9, false, p.page});
    }
    return ops;
}

} // namespace tovrin::test
