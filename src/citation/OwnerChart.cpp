#include "citation/OwnerChart.h"

#include "citation/CitingPage.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "shared/NumberText.h"

#include <QFontMetricsF>

namespace tovrin::citation {

namespace {

void line(std::vector<ChartOp>& ops, double x1, double y1, double x2, double y2)
{
    ops.push_back({ChartOp::Kind::Line, x1, y1, x2, y2, {}, 9, false});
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
    ops.push_back({ChartOp::Kind::Text, x, y, 0, 0, t, size, bold});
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

double ChartNumberSize(const QString& number, const MeasureText& measure)
{
    // Room up to the next column's line, less a small gap so neighbours never touch.
    constexpr double room = kChartColumn - kChartNumberInset - 0.3;
    constexpr double smallest = 4;
    double size = kChartNumberSize;
    while (size > smallest && measure(number, size) > room) size -= 0.5;
    return size;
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

} // namespace

std::vector<ChartOp> ChartOps(const ChartData& d, const MeasureText& measure)
{
    std::vector<ChartOp> ops;
    const YearSpan span = FindYearSpan(d.ranked, kChartOwners);
    for (int i = 1; i <= 13; ++i) rect(ops, 15.0 * i, 10, kChartGridRight, 140);
    line(ops, 15, kChartBase, kChartGridRight, kChartBase);

    auto bandHeight = [&](int y) { return 4.0 * (span.depth[size_t(y)] == 0 ? 1 : span.depth[size_t(y)]); };
    double h = 0;
    for (int y = span.first; y >= 1 && y <= span.last; ++y) {
        h += bandHeight(y);
        line(ops, 15, kChartBase - h, kChartGridRight, kChartBase - h);
    }

    text(ops, 20, 141, QStringLiteral("引用特許分析"), 12, true);
    text(ops, 50, 141.5, targetLine(d, measure), 9);
    text(ops, 60, 144.5, PlainPageText(d.secondCenterText), 9);

    h = 0;
    for (int y = span.first; y >= 1 && y <= span.last; ++y) {
        h += bandHeight(y);
        text(ops, 6, kChartBase + 0.5 - h, shared::numberText(1960 + y), 9);
    }

    for (int i = 1; i <= span.shown; ++i) {
        const QStringList lines = ChartNameLines(PlainPageText(d.ranked[size_t(i - 1)].name), measure);
        for (int l = 0; l < lines.size(); ++l) text(ops, 15.0 * (i - 1) + 16, kChartBase + 3.0 * l, lines[l], 9);
    }

    h = 0;
    for (int y = span.first; y >= 1 && y <= span.last; ++y) {
        h += bandHeight(y);
        for (int i = 1; i <= span.shown; ++i) {
            const QStringList& numbers = d.ranked[size_t(i - 1)].column(y);
            for (qsizetype k = 0; k < numbers.size(); ++k) {
                const QString number = ChartNumber(numbers[k]);
                text(ops, kChartColumn * i + kChartNumberInset, 131 - h + 3.0 * double(k), number,
                     ChartNumberSize(number, measure));
            }
        }
    }
    return ops;
}

} // namespace tovrin::citation
