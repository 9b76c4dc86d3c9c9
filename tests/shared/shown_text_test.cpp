#include "shared/ShownText.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace tovrin;
using shared::kShownLines;
using shared::kShownRun;
using shared::moreLinesNote;
using shared::shownText;

namespace {
QString times(QStringView unit, qsizetype n)
{
    QString s;
    for (qsizetype i = 0; i < n; ++i) s += unit;
    return s;
}

qsizetype longestLine(const QString& text)
{
    qsizetype longest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) longest = std::max(longest, line.size());
    return longest;
}
} // namespace

// What a real document holds comes back as it is: Japanese lines that break between letters,
// English lines that break at blanks, any line end, a letter beyond the BMP.
TEST(ShownText, ARealTextIsShownAsItIs)
{
    const QString japanese = times(u"本発明は、半導体装置の製造方法に関する。", 200);
    const QString english = times(u"a laminated sheet material ", 200);
    for (const QString& text : {japanese + QStringLiteral("\r\n") + english + QStringLiteral("\r\n"),
                                english + QStringLiteral("\n") + japanese, QStringLiteral("𠮷野家\r【０００１】\r"),
                                times(u"行\r\n", kShownLines), QString()})
        EXPECT_EQ(shownText(text), text);
}

// A run without a place to break is broken for the box only; the lines beyond the bound are
// counted in one line.
TEST(ShownText, RunsAreBrokenAndLinesBounded)
{
    const QString run = times(u"x", 3 * kShownRun + 7);
    const QString shown = shownText(QStringLiteral("前\r\n") + run + QStringLiteral("\r\n後"));
    EXPECT_EQ(shown, QStringLiteral("前\r\n") + run.left(kShownRun) + QStringLiteral("\r\n") +
                         run.mid(kShownRun, kShownRun) + QStringLiteral("\r\n") + run.mid(2 * kShownRun, kShownRun) +
                         QStringLiteral("\r\n") + run.right(7) + QStringLiteral("\r\n後"));
    // A letter beyond the BMP is never cut in two.
    const QString pairs = times(u"x", kShownRun - 1) + times(u"𝐱", 3);
    EXPECT_EQ(shownText(pairs), times(u"x", kShownRun - 1) + QStringLiteral("\n") + times(u"𝐱", 3));
    // A long address: the box may break after "http://", the run behind it is broken.
    EXPECT_EQ(longestLine(shownText(QStringLiteral("http://") + times(u"abcdefgh", 1000))), 7 + kShownRun);

    EXPECT_EQ(shownText(QStringLiteral("a\nb\nc\nd"), 2),
              QStringLiteral("a\nb\n") + moreLinesNote(2) + QStringLiteral("\n"));
    EXPECT_EQ(shownText(QStringLiteral("a\r\nb\r\n"), 2), QStringLiteral("a\r\nb\r\n"));
    // The breaks count as lines; the line cut counts as one left.
    EXPECT_EQ(shownText(QStringLiteral("a\n") + run + QStringLiteral("\nb"), 3),
              QStringLiteral("a\n") + run.left(kShownRun) + QStringLiteral("\n") + run.mid(kShownRun, kShownRun) +
                  QStringLiteral("\n") + moreLinesNote(2) + QStringLiteral("\n"));

    // Megabytes of one-letter lines and one line of megabytes: bounded in lines and in runs.
    const QString letters = shownText(times(u"x\r\n", 1'000'000));
    EXPECT_LT(letters.size(), 4 * kShownLines + 100);
    EXPECT_TRUE(letters.endsWith(moreLinesNote(1'000'000 - kShownLines) + QStringLiteral("\r\n")));
    const QString line = shownText(times(u"x", 3'000'000));
    EXPECT_LE(line.count(QLatin1Char('\n')), kShownLines + 1);
    EXPECT_LE(longestLine(line), kShownRun);
}

// A box whose text is taken back holds it whole up to each bound, whatever the line ends; one
// letter, line or line end past a bound (a lone CR counting as one) and it does not.
TEST(ShownText, EditableWholeUpToEachBound)
{
    using shared::editableWhole;
    using shared::kEditableLetters;
    using shared::kEditableLine;
    using shared::kEditableLines;
    const QString longest = times(u"x", kEditableLine);
    // Lines within the bound up to the letters' bound.
    const qsizetype n = kEditableLetters / (kEditableLine + 1);
    const QString full =
        times(QString(longest + QStringLiteral("\n")), n) + times(u"x", kEditableLetters - n * (kEditableLine + 1));
    for (const QString& text : {QString(), longest, QStringLiteral("a\r\n") + longest + QStringLiteral("\r\n"),
                                times(u"WO2001/012345\r\n", kEditableLines), times(u"a\r", kEditableLines), full})
        EXPECT_TRUE(editableWhole(text)) << text.size();
    for (const QString& text : {longest + QStringLiteral("x"), QStringLiteral("a\n") + longest + QStringLiteral("x\nb"),
                                times(u"WO2001/012345\r\n", kEditableLines) + QStringLiteral("x"),
                                times(u"a\r", kEditableLines + 1), full + QStringLiteral("x")})
        EXPECT_FALSE(editableWhole(text)) << text.size();
}
