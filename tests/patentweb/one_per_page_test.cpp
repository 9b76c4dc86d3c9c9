/*
 * Tests the one-record-per-page printing of patent web records against a recording printer that
 * keeps every drawing step. They check how attachment lines are read, how translated and English
 * texts are split into lines and placed in the two columns, and how a record is cut out of the
 * fetched pages. They also check how long block texts without blanks are cut. Positions are
 * checked in millimetres against the area's top, line pitch and column.
 */
#include "patentweb/OnePerPage.h"
#include "support/Text.h"
#include "patentweb/PatentWebRecord.h"
#include "patentweb/RecordPrinting.h"
#include "support/RecordingPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tovrin;
using namespace tovrin::patentweb;

namespace {
using tovrin::test::S;
} // namespace

TEST(OnePerPage, AttachmentLines)
{
    // Each row gives an attachment line and what reading it must give: printed text, a font size
    // and a font name, each of which may be absent.
    struct Case {
        const char* line;
        const char* text; // nullptr: not printed
        double size;      // 0: no size
        const char* name; // nullptr: no name
    } cases[] = {
        {"回覧: 特許部", "回覧: 特許部", 0, nullptr},
        {"", "", 0, nullptr},
        {"<font size = 14>", nullptr, 14, nullptr},
        {"< font size= 12 >rest", nullptr, 12, nullptr},
        {"<fontname=ＭＳ ゴシック>", nullptr, 0, "ＭＳ ゴシック"},
        {"<FontSize=14>", nullptr, 0, nullptr}, // case-sensitive
        {"<font size=big>", nullptr, 0, nullptr},
        {"<fontsize 14>", nullptr, 0, nullptr},
        {"<b>never closed", nullptr, 0, nullptr},
    };
    // Only an exact, lowercase font tag with a number or a name changes the font. Any line that
    // starts with a tag prints nothing, even when text follows the tag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const AttachmentStep s = attachmentStep(S(c.line));
        EXPECT_EQ(s.text.has_value(), c.text != nullptr);
        if (c.text) EXPECT_EQ(*s.text, S(c.text));
        EXPECT_EQ(s.fontSize.value_or(0), c.size);
        EXPECT_EQ(s.fontName.has_value(), c.name != nullptr);
        if (c.name) EXPECT_EQ(*s.fontName, S(c.name));
    }
}

TEST(OnePerPage, HeaderMarkAndDrawingPlace)
{
    // Marks exist only for the values 1 and 2; any other value gives an empty string, so nothing
    // is added to the header.
    EXPECT_EQ(claimsMark(1), S("　　　(代ｸ)"));
    EXPECT_EQ(claimsMark(2), S("　　　(全ｸ)"));
    EXPECT_EQ(claimsMark(3), QString());
    EXPECT_EQ(claimsMark(4), QString());
    const DrawingPlace left = drawingPlace(63.6, 8, 0, 12);
    EXPECT_NEAR(left.x, 119.2, 1e-9);
    EXPECT_NEAR(left.y, 38, 1e-9);
    // Texts that went on in the right column up to line 20: under that line.
    EXPECT_NEAR(drawingPlace(90, 0, 1, 20).y, 94.3, 1e-9);
    EXPECT_NEAR(drawingPlace(90, 0, 1, 20).x, 106, 1e-9);
}

TEST(OnePerPage, TranslatedTextLines)
{
    // Line widths depend on the current font, so the printer is set to the font used for
    // translated text before any line is taken.
    test::RecordingPrinter p;
    p.setFontName(S("ＭＳ 明朝"));
    p.setFontSize(10);
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"あいうえおかきくけ【抄録】こさし", "あいうえおかきくけ"}, // a heading starts the next line
        {"あいうえおかきくけ【請求の範囲】こさし", "あいうえおかきくけ"},
        {"【抄録】あいう", "【抄録】あいう"},                    // … from the second character on
        {"技術分野：モータ制御装置", "技術分野："},              // a colon ends its line
        {"装置は、A)モータと、B)センサ", "装置は、"},            // an enumerator starts the next
        {"装置は、(A)モータ、(B)センサ", "装置は、(A)モータ、"}, // "(B)" is looked for first
        {"あいうえおかきくけこさしすせそたちつてとなにぬね：の", "あいうえおかきくけこさしすせそたちつてとなにぬね"},
    };
    // Each call takes one line off the front of rest, so the line followed by what is left must
    // always rebuild the input.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString rest = S(c.text);
        const QString line = TranslatedTextLine(p, kTexts1, rest);
        EXPECT_EQ(line, S(c.line));
        EXPECT_EQ(line + rest, S(c.text));
    }
    // A run without any break character is cut at the width; nothing is lost, nothing loops.
    const QString latin(60, QLatin1Char('W'));
    QString rest = latin;
    QStringList lines;
    while (!rest.isEmpty() && lines.size() < 10) lines << TranslatedTextLine(p, kTexts1, rest);
    EXPECT_EQ(lines.join(QString()), latin);
    EXPECT_GT(lines.size(), 1);
    for (const QString& l : lines) EXPECT_LE(p.textWidth(l), 83);
}

TEST(OnePerPage, EnglishTextPreparation)
{
    EXPECT_EQ(CleanEnglishText(S("<B>Abstract:</B>  A  sheet.<P> <B>Claims:</B> <BR>1. H.sub.2O ice")),
              S("Abstract: A sheet. <BR>Claims: 1. H2O ice   "));
    EXPECT_EQ(CleanEnglishText(S(" <p class=x>Text</p> <I>x</I><b>y</b>")), S("Text <I>x</I>y   "));
    EXPECT_EQ(CleanEnglishText(S("A b. <BR> <B>Claim(s):</B> 1. C.")), S("A b. <BR> <BR>Claim(s): 1. C.   "));
    EXPECT_EQ(CleanEnglishText(S("A b. <B>Claim:</B> 1. C.")), S("A b. <BR>Claim: 1. C.   "));
    EXPECT_EQ(CleanEnglishText(QString()), QString());
}

namespace {
// Keeps only the text drawing steps, in the order they were recorded, so line positions can be
// checked without the font and page steps.
std::vector<platform::PrintOp> texts(const test::RecordingPrinter& p)
{
    std::vector<platform::PrintOp> out;
    for (const auto& op : p.ops())
        if (op.kind == platform::PrintOp::Kind::Text) out.push_back(op);
    return out;
}
} // namespace

TEST(OnePerPage, TitleGoesOnInTheRightColumnAndAWideWordIsCut)
{
    test::RecordingPrinter p;
    PageArea area;
    area.top = 10;
    area.line = 27;
    QString title;
    for (int i = 0; i < 30; ++i) title += S("word%1 ").arg(i);
    ASSERT_TRUE(PrintPageTitle(p, kTexts1, kColumns1, title.trimmed(), false, S("US1"), area));
    const auto lines = texts(p);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_DOUBLE_EQ(lines[0].x, 20);
    EXPECT_DOUBLE_EQ(lines[1].x, 20);
    EXPECT_DOUBLE_EQ(lines[2].x, 110);
    EXPECT_NEAR(lines[2].y, 10 + 5 + 4.1 * 4, 1e-9);
    EXPECT_EQ(area.column, 1);
    EXPECT_EQ(lines.front().font.name, S("Century"));
    EXPECT_TRUE(lines.front().font.bold);

    // A word wider than the column is cut at its width; the rest follows on the next line.
    test::RecordingPrinter q;
    PageArea a;
    const QString wide(80, QLatin1Char('M'));
    // A true flag switches the title to the 9-point Japanese proportional font, in which the
    // 80-character word is cut into pieces no wider than 85 mm.
    ASSERT_TRUE(PrintPageTitle(q, kTexts1, kColumns1, wide + S(" end"), true, S("EP1"), a));
    QString joined;
    for (const auto& op : texts(q)) {
        EXPECT_LE(q.textWidth(op.text.trimmed()), 85.0 + 1e-9);
        joined += op.text;
        EXPECT_EQ(op.font.name, S("ＭＳ Ｐ明朝"));
        EXPECT_EQ(op.font.size, 9);
    }
    // Joining the pieces and squeezing the blanks must give back the whole title, so no character
    // is lost when the word is cut.
    EXPECT_EQ(joined.simplified(), wide + S(" end"));
}

TEST(OnePerPage, TranslatedTextFillingTheLeftColumn)
{
    test::RecordingPrinter p;
    PageTexts in;
    in.title = S("Motor");
    in.translation = true;
    in.translatedTitle = S("モータ");
    // Three thousand characters are far more than the left column can hold, so the text must be
    // cut there.
    in.translatedText = QString(3000, QChar(0x3042));
    in.englishBlock = S("Abstract: A motor.");
    PageArea area;
    area.top = 20;
    area.line = 3;
    PrintPageTexts(p, kTexts1, kColumns1, in, area);
    const auto lines = texts(p);
    // Left column to line 60 ((270 − 20) / 4.1 = 60.97); line 61 ends "+"; the English text
    // starts in the right column at line 5.
    const auto cut =
        std::find_if(lines.begin(), lines.end(), [](const auto& op) { return op.text.endsWith(QLatin1Char('+')); });
    ASSERT_NE(cut, lines.end());
    EXPECT_NEAR(cut->y, 20 + 5.2 + 4.1 * 61, 1e-9);
    EXPECT_DOUBLE_EQ(cut->x, 20);
    const auto& english = lines.back();
    EXPECT_EQ(english.text, S("Abstract: A motor.   "));
    EXPECT_DOUBLE_EQ(english.x, 110);
    // The English block starts in the right column at its fifth line, in 9.5-point Century, and
    // the area is left pointing at that place.
    EXPECT_NEAR(english.y, 20 + 5 + 4.1 * 5, 1e-9);
    EXPECT_EQ(english.font.name, S("Century"));
    EXPECT_EQ(english.font.size, 9.5);
    EXPECT_EQ(area.column, 1);
    EXPECT_EQ(area.line, 5);
}

TEST(OnePerPage, RecordEndsAtTheNextRecordToo)
{
    const QStringList page{S("<B>Record 1 of 2</B> <B>US1 B1</B> one <B>Record 2 of 2</B> <B>US2 B1</B> two <HR>"),
                           S("tail")};
    PatentWebScanner scanner(page);
    // With this flag a record also ends where the next "Record n of m" heading begins, and not
    // only at the rule that closes the page.
    scanner.endAtNextRecord = true;
    const auto first = scanner.next();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->text.endsWith(S("one ")));
    EXPECT_FALSE(first->last);
    const auto second = scanner.next();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->text.startsWith(S("<B>Record 2 of 2</B>")));
    // After both records the scanner gives nothing more.
    EXPECT_FALSE(scanner.next());
    // Without the rule the first record holds the second.
    PatentWebScanner plain(page);
    EXPECT_TRUE(plain.next()->text.contains(S("two")));
}

TEST(OnePerPage, BlockTextsWithoutBlanksAreCutByCharacters)
{
    test::RecordingPrinter p;
    PatentWebRecord r;
    // The application number, US class and international class are too long for a line and have no
    // blanks, so they can only be cut by characters.
    r.NumberText = S("US6000001 B1");
    r.IssueDate = S("2001.01.05");
    r.ApplicationNo = QString(120, QLatin1Char('X'));
    r.FiledDate = S("1999.03.12");
    r.USClass = QString(60, QLatin1Char('1'));
    r.IntlClass = QString(60, QLatin1Char('H'));
    int line = 0;
    PrintRecordBlockAt(p, kBlock2, r, 1, 1, 12, line);
    const auto lines = texts(p);
    const auto rest =
        std::find_if(lines.begin(), lines.end(), [](const auto& op) { return op.text.startsWith(S("(2001.01.05)")); });
    ASSERT_NE(rest, lines.end());
    // The date goes on the line as a whole word, and a plus sign marks that the line goes on.
    EXPECT_EQ(rest->text, S("(2001.01.05)  +")); // whole words go while there are blanks
    const auto classes =
        std::find_if(lines.begin(), lines.end(), [](const auto& op) { return op.text.startsWith(S("1111")); });
    ASSERT_NE(classes, lines.end());
    EXPECT_TRUE(classes->text.contains(S(" +  <HHH")));
    EXPECT_TRUE(classes->text.endsWith(S(" +>")));
    // The class line lies three line steps of 4 mm below the block's first line at 12 + 5.
    EXPECT_NEAR(classes->y, 12 + 5 + 4 * 3, 1e-9);
    // This second printer uses the 10-point Century font of the block, so widths measured with it
    // match the widths used when cutting.
    test::RecordingPrinter century;
    century.setFontName(S("Century"));
    century.setFontSize(10);
    // Both halves were wider than 83 mm: each is cut until it is narrower.
    const QStringList halves = classes->text.split(S(" +  <"));
    ASSERT_EQ(halves.size(), 2);
    EXPECT_LT(century.textWidth(halves[0]), 83);
    // Chopping three characters removes the trailing " +>" before the second half is measured.
    EXPECT_LT(century.textWidth(halves[1].chopped(3)), 83);
}
