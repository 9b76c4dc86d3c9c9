#pragma once
#include "citation/OwnerReport.h"

#include <QString>

#include <functional>
#include <vector>

namespace tovrin::citation {

// One drawing operation of the chart, in millimetres from its sheet's top left.
struct ChartOp {
    enum class Kind { Line, Text };
    Kind kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // a line's ends; a text's top left in x1, y1
    QString text;
    double size = 9; // points
    bool bold = false;
    int sheet = 1; // the sheet (a printed page) it stands on, from 1
};

constexpr double kChartGridRight = 195;
constexpr double kChartTop = 10;        // the frame's top
constexpr double kChartBottom = 140;    // the frame's bottom, below the owners' row
constexpr double kChartBase = 130;      // the year bands stack upward from here
constexpr double kChartEntryHeight = 4; // a year band's height per entry of its fullest cell
// The entries a sheet's bands hold; a year with more fills a sheet's room and goes on at the next base.
constexpr int kChartSheetEntries = int((kChartBase - kChartTop) / kChartEntryHeight);
constexpr double kChartColumn = 15;       // width of an owner's column
constexpr double kChartNumberInset = 0.3; // a number starts this far inside its column
constexpr double kChartNumberSize = 8;

// Printed width in mm of a text in the chart font at a size.
using MeasureText = std::function<double(const QString& text, double size)>;
// The chart font's own measure (the printer's font metrics).
double ChartTextWidth(const QString& text, double size);

struct ChartData {
    QString targetText;  // after "対象；" (full-text mode, or a single target)
    QStringList targets; // number mode: every target; named all, or the first and the count
                         // when they do not fit the line
    QString secondCenterText, thirdCenterText;
    std::vector<RankedOwner> ranked;
};

// The grid, year bands and labels, owner names in three lines and the citing numbers of the
// first twelve owners. Years that do not fit the frame go on over further sheets, each with the
// frame, the owners' row, the title and its number; a sheet's years stack upward from its base in
// order, and a year is split only when it alone is taller than the frame.
std::vector<ChartOp> ChartOps(const ChartData& data, const MeasureText& measure);

// The number of sheets the operations stand on (1 for none).
int ChartSheets(const std::vector<ChartOp>& ops);

// The label of a year whose entries went on from the sheet before: the year in brackets.
QString ChartContinuedYear(int year);

// An owner's name dealt into three lines of at most about 12 mm each.
QStringList ChartNameLines(const QString& name, const MeasureText& measure, double size = 9);

// The size of a citing number: 8 pt, smaller where the number is wider than its 15 mm column.
double ChartNumberSize(const QString& number, const MeasureText& measure);

// A citing number as the chart prints it: cut before a kind code from its 7th character on.
QString ChartNumber(const QString& number);

} // namespace tovrin::citation
