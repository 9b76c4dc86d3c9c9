#pragma once
// Where printed texts lie, read from the print log: each text's place and its width measured in
// its font, for checks that nothing is printed past the paper or across a block's rule.
#include "platform/Printer.h"

#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::test {

struct PlacedText {
    int page = 1;
    double x = 0, y = 0;
    double width = 0;  // mm, measured in the text's font
    double height = 0; // mm, the type size
    double size = 0;   // points
    QString text;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

// The texts of a print log (FrontDoorRun::printOps), in the order printed.
inline std::vector<PlacedText> placedTexts(const QList<QJsonObject>& ops)
{
    platform::Printer measure;
    std::vector<PlacedText> out;
    for (const auto& e : ops) {
        if (e.value(QStringLiteral("op")).toString() != QLatin1String("text")) continue;
        PlacedText t;
        t.page = e.value(QStringLiteral("page")).toInt();
        t.x = e.value(QStringLiteral("x")).toDouble();
        t.y = e.value(QStringLiteral("y")).toDouble();
        t.size = e.value(QStringLiteral("size")).toDouble();
        t.text = e.value(QStringLiteral("text")).toString();
        platform::PrintFont f;
        f.name = e.value(QStringLiteral("font")).toString();
        f.size = t.size;
        f.bold = e.value(QStringLiteral("bold")).toBool();
        measure.setFont(f);
        t.width = measure.textWidth(t.text);
        t.height = t.size * 25.4 / 72;
        out.push_back(t);
    }
    return out;
}

// The printable width of A4, in mm.
inline double printableWidth()
{
    platform::Printer p;
    return p.pageWidth();
}

// Each text that ends past `right` (0: the printable width), as "page N x…: text".
inline QStringList textsPast(const std::vector<PlacedText>& texts, double right = 0)
{
    const double edge = right > 0 ? right : printableWidth();
    QStringList out;
    for (const auto& t : texts)
        if (t.right() > edge + 0.01)
            out << QStringLiteral("page %1 at (%2, %3) ends at %4 > %5: %6")
                       .arg(t.page)
                       .arg(t.x, 0, 'f', 1)
                       .arg(t.y, 0, 'f', 1)
                       .arg(t.right(), 0, 'f', 1)
                       .arg(edge, 0, 'f', 1)
                       .arg(t.text);
    return out;
}

} // namespace tovrin::test

namespace tovrin::test {

// The blocks of a page layout in the order printed: each opens with its running number
// (" 3/ 4 ", in small type), and holds the texts printed after it up to the next one; a text
// on a later page ends the block. Texts before a page's first block (its head) are left out.
struct PrintedBlock {
    PlacedText number;
    int onPage = 0; // 1 for the page's first block
    std::vector<PlacedText> texts;
};
inline std::vector<PrintedBlock> printedBlocks(const std::vector<PlacedText>& texts)
{
    std::vector<PrintedBlock> blocks;
    const auto isRunningNumber = [](const PlacedText& t) {
        static const QRegularExpression running(QStringLiteral("^\\s*\\d+\\s*/\\s*\\d+\\s*$"));
        return t.size <= 6 && running.match(t.text).hasMatch();
    };
    for (const auto& t : texts) {
        if (isRunningNumber(t)) {
            const int onPage = !blocks.empty() && blocks.back().number.page == t.page ? blocks.back().onPage + 1 : 1;
            blocks.push_back({t, onPage, {}});
        } else if (!blocks.empty() && blocks.back().number.page == t.page) {
            blocks.back().texts.push_back(t);
        }
    }
    return blocks;
}

} // namespace tovrin::test
