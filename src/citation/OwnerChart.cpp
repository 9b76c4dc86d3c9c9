#include "citation/OwnerChart.h"

#include "citation/CitingPage.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "shared/NumberText.h"

#include <QFontMetricsF>

#include <algorithm>

namespace tovrin::citation {

namespace {

void line(std::vector<ChartOp>& ops, double x1, double y1, double x2, double y2)
{
    ops.push_back({ChartOp::Kind::Line, x1, y1, x2, y2, {}, 9, false, 1});
}

void rect(std::vector<ChartOp>& ops, double x1, double y1, double x2, double y2)
{
    line(ops, x1, y1, x2, y1);
    line(ops, x2, y1, x2, y2);
    line(ops, x2, y2, x1, y2);
    line(ops, x1, y2, x1, y1);
}

void text(std::vector<ChartOp>& ops, double x, double y, const QString& t, double size, bool bold = false)
{
    ops.push_back({ChartOp::Kind::Text, x, y, 0, 0, t, size, bold, 1});
}

} // namespace

double ChartTextWidth(const QString& text, double size)
{
    platform::PrintFont font;
    font.name = platform::fonts::kPGothic;
    font.size = size;
    return QFontMetricsF(platform::Printer::qfont(font)).horizontalAdvance(text) / platform::Printer::kDpi * 25.4;
}

QStringList ChartNameLines(const QString& name, const MeasureText& measure, double size)
{
    const QString dealt = name + QString(21, QLatin1Char(' '));
    QStringList lines;
    qsizetype at = 0;
    for (int l = 0; l < 3; ++l) {
        QString current;
        while (at < dealt.size()) {
            current += dealt.at(at++);
            if (measure(current, size) > 12) break;
        }
        lines << current;
    }
    return lines;
}

QString ChartNumber(const QString& number)
{
    for (qsizetype i = 6; i < number.size(); ++i)
        if (number.at(i) >= u'A') return number.left(i);
    return number;
}

namespace {

// The size from `size` down in half points (to 4 pt) at which the text is no wider than `room` mm.
double sizeWithin(const QString& text, double size, double room, const MeasureText& measure)
{
    constexpr double smallest = 4;
    while (size > smallest && measure(text, size) > room) size -= 0.5;
    return size;
}

} // namespace

double ChartNumberSize(const QString& number, const MeasureText& measure)
{
    // Room up to the next column's line, less a small gap so neighbours never touch.
    return sizeWithin(number, kChartNumberSize, kChartColumn - kChartNumberInset - 0.3, measure);
}

namespace {

// What follows "対象；": every target when they fit the title line, else the first and the count.
QString targetLine(const ChartData& d, const MeasureText& measure)
{
    static const QString head = QStringLiteral("対象；");
    const QString tail = QStringLiteral("  ") + PlainPageText(d.thirdCenterText);
    if (d.targets.size() <= 1) return head + (d.targets.isEmpty() ? d.targetText : d.targets.first()) + tail;
    const QString all = head + d.targets.join(QLatin1Char(' ')) + tail;
    if (measure(all, 9) <= kChartGridRight - 50) return all;
    return head + d.targets.first() + QStringLiteral(" ほか") + shared::numberText(int(d.targets.size()) - 1) +
           QStringLiteral("件") + tail;
}

constexpr double kLabelLeft = 6; // the year labels' left edge

// A year's band on its sheet: the whole year, or one sheet's share of a year taller than the frame.
struct Band {
    int year = 0;       // year column
    int firstEntry = 0; // index in each cell of the first entry it holds
    int depth = 1;      // entries of its fullest cell, at least 1
    int sheet = 1;
    double top = 0; // its top line's height above the base
};

// The bands upward from the base at 4 mm per entry. A band that does not fit above the ones
// already on a sheet begins the next sheet; a year taller than the frame fills the room left and
// goes on at the base of the sheets after.
std::vector<Band> placeBands(const YearSpan& span)
{
    std::vector<Band> bands;
    int sheet = 1;
    int used = 0; // entries' room taken on the sheet
    for (int y = span.first; y >= 1 && y <= span.last; ++y) {
        const int depth = std::max(1, span.depth[size_t(y)]);
        const bool tall = depth > kChartSheetEntries;
        for (int first = 0; first < depth;) {
            if (used == kChartSheetEntries || (!tall && used + depth > kChartSheetEntries)) {
                ++sheet;
                used = 0;
            }
            const int d = std::min(kChartSheetEntries - used, depth - first);
            used += d;
            bands.push_back({y, first, d, sheet, kChartEntryHeight * used});
            first += d;
        }
    }
    return bands;
}

} // namespace

QString ChartContinuedYear(int year) { return QLatin1Char('(') + QString::number(year) + QLatin1Char(')'); }

int ChartSheets(const std::vector<ChartOp>& ops)
{
    int sheets = 1;
    for (const ChartOp& op : ops) sheets = std::max(sheets, op.sheet);
    return sheets;
}

std::vector<ChartOp> ChartOps(const ChartData& d, const MeasureText& measure)
{
    std::vector<ChartOp> ops;
    const YearSpan span = FindYearSpan(d.ranked, kChartOwners);
    const std::vector<Band> bands = placeBands(span);
    const int sheets = bands.empty() ? 1 : bands.back().sheet;
    const QString target = targetLine(d, measure);
    const QString second = PlainPageText(d.secondCenterText);
    std::vector<QStringList> names;
    for (int i = 1; i <= span.shown; ++i)
        names.push_back(ChartNameLines(PlainPageText(d.ranked[size_t(i - 1)].name), measure));

    auto band = bands.begin();
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        const auto from = band;
        while (band != bands.end() && band->sheet == sheet) ++band;
        const auto to = band;
        const size_t first = ops.size();

        for (int i = 1; i <= 13; ++i) rect(ops, kChartColumn * i, kChartTop, kChartGridRight, kChartBottom);
        line(ops, kChartColumn, kChartBase, kChartGridRight, kChartBase);
        for (auto b = from; b != to; ++b)
            line(ops, kChartColumn, kChartBase - b->top, kChartGridRight, kChartBase - b->top);

        text(ops, 20, 141, QStringLiteral("引用特許分析"), 12, true);
        text(ops, 50, 141.5, target, 9);
        text(ops, 60, 144.5, second, 9);
        if (sheets > 1) text(ops, 20, 145.5, QString::number(sheet) + QLatin1Char('/') + QString::number(sheets), 9);

        for (auto b = from; b != to; ++b) {
            const int year = 1960 + b->year;
            const double y = kChartBase + 0.5 - b->top;
            if (b->firstEntry == 0) {
                text(ops, kLabelLeft, y, shared::numberText(year), 9);
                continue;
            }
            const QString label = ChartContinuedYear(year);
            text(ops, kLabelLeft, y, label, sizeWithin(label, 9, kChartColumn - kLabelLeft - 0.3, measure));
        }

        for (int i = 1; i <= span.shown; ++i) {
            const QStringList& lines = names[size_t(i - 1)];
            for (int l = 0; l < lines.size(); ++l)
                text(ops, kChartColumn * (i - 1) + 16, kChartBase + 3.0 * l, lines[l], 9);
        }

        for (auto b = from; b != to; ++b) {
            for (int i = 1; i <= span.shown; ++i) {
                const QStringList& numbers = d.ranked[size_t(i - 1)].column(b->year);
                const qsizetype end = std::min<qsizetype>(numbers.size(), b->firstEntry + b->depth);
                for (qsizetype k = b->firstEntry; k < end; ++k) {
                    const QString number = ChartNumber(numbers[k]);
                    text(ops, kChartColumn * i + kChartNumberInset,
                         kChartBase + 1 - b->top + 3.0 * double(k - b->firstEntry), number,
                         ChartNumberSize(number, measure));
                }
            }
        }
        for (size_t k = first; k < ops.size(); ++k) ops[k].sheet = sheet;
    }
    return ops;
}

} // namespace tovrin::citation
