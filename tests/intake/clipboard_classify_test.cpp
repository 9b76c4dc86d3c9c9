/*
 * Tests clipboard intake. This covers the order in which classifyClipboard picks a class, the size
 * text and messages shown before saving, the proposed file name, and how an answered name is
 * placed. It also tests saveClipboardPage, which writes CP932 with CR LF line ends and turns
 * letters the code page lacks into numeric references. It rewrites charset declarations so they
 * name the set the bytes are in, and platform::readPageText reads the saved file back to the same
 * text.
 */
#include "intake/ClipboardIntake.h"
#include "platform/Cp932.h"
#include "platform/PageText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::intake;
using C = ClipboardClass;

namespace {
// Appends fill characters up to length UTF-16 units and never trims. For example, a five-character
// text padded to 31 gains 26 fill characters.
QString padded(const QString& text, int length, QChar fill = QLatin1Char('x'))
{
    return text + QString(std::max<int>(0, length - int(text.size())), fill);
}
// A shared start for the ClipboardClass::Morvel cases; the "MW without previous" case shows the
// phrase after the title is required.
const QString kMorvel = QStringLiteral("<TITLE>特許検索ＷＷＷ</TITLE> 前の抄録 ");
} // namespace

TEST(ClipboardClassify, ClassesInOrder)
{
    // The citing phrase is case-sensitive except for "this"/"This". With the contents heading it
    // becomes PatentWeb, but only when a title is present. Concept text needs more than 30
    // characters. An application number counts when it starts within the first 20 characters: 19
    // spaces put it at position 20, but 20 spaces do not. A utility-model number counts anywhere
    // and brings the other number with it.
    const struct {
        const char* name;
        QString text;
        C cls;
    } cases[] = {
        {"citing", QStringLiteral("<TITLE>Patent Web</TITLE>Patents Citing this One"), C::PatentWebCiting},
        {"citing capital T", QStringLiteral("Patents Citing This One"), C::PatentWebCiting},
        {"citing lower case", QStringLiteral("patents citing this one"), C::Other},
        {"citing with contents is PW", QStringLiteral("<TITLE>Patent Web Patents Citing this One<B>Table of Contents"),
         C::PatentWeb},
        {"citing with contents saved by a browser is PW",
         QStringLiteral("<title>Patent Web</title>Patents Citing this One<b>Table of Contents"), C::PatentWeb},
        {"citing with contents, no title", QStringLiteral("Patents Citing this One<B>Table of Contents"), C::Other},
        {"family", QStringLiteral("<TITLE>Patent Web<H2>Complete Family Report"), C::PatentWebFamily},
        {"family saved by a browser", QStringLiteral("<title>Patent Web</title><h2>Complete Family Report"),
         C::PatentWebFamily},
        {"PW MicroPatent", QStringLiteral("<TITLE>MicroPatent Search"), C::PatentWeb},
        {"PW PatSearch", QStringLiteral("<TITLE>PatSearch"), C::PatentWeb},
        {"PW font", QStringLiteral("by MicroPatent</font>"), C::PatentWeb},
        {"MW bracket", kMorvel + QStringLiteral("＜要約＞"), C::Morvel},
        {"MW near", kMorvel + QStringLiteral("1頁 クレーム"), C::Morvel},
        {"MW claims far, request near",
         kMorvel + QStringLiteral("頁 請求") + QString(20, QLatin1Char('y')) + QStringLiteral("クレーム"), C::Morvel},
        {"MW saved by a browser", QStringLiteral("<title>特許検索ＷＷＷ</title> 前の抄録 ＜要約＞"), C::Morvel},
        {"MW far", kMorvel + QStringLiteral("頁") + QString(20, QLatin1Char('y')) + QStringLiteral("クレーム"),
         C::Other},
        {"MW without previous", QStringLiteral("<TITLE>特許検索ＷＷＷ＜要約＞"), C::Other},
        {"concept 31", padded(QStringLiteral("詳細な説明"), 31), C::ConceptText},
        {"concept 30", padded(QStringLiteral("詳細な説明"), 30), C::Other},
        {"concept 30 with number", padded(QStringLiteral("特願2024-000123 詳細な説明"), 30), C::ApplicationNumber},
        {"number at 20", QString(19, QLatin1Char(' ')) + QStringLiteral("特願2024-000123"), C::ApplicationNumber},
        {"number at 21", QString(20, QLatin1Char(' ')) + QStringLiteral("特願2024-000123"), C::Other},
        {"number at 21 with utility", QString(20, QLatin1Char(' ')) + QStringLiteral("特願2024-1 実願2023-5"),
         C::ApplicationNumber},
        {"utility anywhere", padded(QString(), 100) + QStringLiteral("実願2023-000005"), C::ApplicationNumber},
        {"empty", QString(), C::Other},
        {"numbers", QStringLiteral("特開2024-123456\n特開2024-123457"), C::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as int so that gtest can print a failing class.
        EXPECT_EQ(int(classifyClipboard(c.text)), int(c.cls));
    }
}

TEST(ClipboardClassify, SizesAndMessages)
{
    // Up to 1000 the size is shown in bytes; above that, in whole thousands rounded down, so 1999
    // gives 1 and 2500 gives 2.
    EXPECT_EQ(clipboardSizeText(1000), QStringLiteral(" 1000 Byte"));
    EXPECT_EQ(clipboardSizeText(1001), QStringLiteral(" 1 ＫByte"));
    EXPECT_EQ(clipboardSizeText(1999), QStringLiteral(" 1 ＫByte"));
    EXPECT_EQ(clipboardSizeText(2500), QStringLiteral(" 2 ＫByte"));
    EXPECT_EQ(
        clipboardPageMessage(C::PatentWeb, 2500),
        QStringLiteral(
            "データ ＝ Patent Web\r\n\r\nデータの長さ＝ 2 ＫByte\r\n\r\n加工前データを保存するファイル名称を決めてください。"));
    // The citing and family messages put the length first; the family message has no file-name
    // request.
    EXPECT_EQ(
        clipboardPageMessage(C::PatentWebCiting, 10),
        QStringLiteral(
            "データの長さ＝ 10 Byte\r\n\r\n■引用特許分析■　（Patent Webデータ）\r\n\r\n加工前データを保存するファイル名称を決めてください。"));
    EXPECT_EQ(clipboardPageMessage(C::PatentWebFamily, 10),
              QStringLiteral("データの長さ＝ 10 Byte\r\n\r\n★ファミリー特許監視サービス★　（Patent Webデータ）"));
    EXPECT_TRUE(clipboardPageMessage(C::Morvel, 5).startsWith(QStringLiteral("データ ＝ Ｍｏｒｖｅｌ\r\n\r\n")));
    EXPECT_EQ(conceptTextMessage(31), QStringLiteral("★★概念検索用の質問文の作成★★\r\n\r\nデータの長さ＝ 31\r\n\r\n"));
    // The name is the folder, a prefix for the class (PW or PWCIT), the date as two-digit year,
    // month and day, and ".htm".
    EXPECT_EQ(proposedPageFile(QStringLiteral("/data"), C::PatentWeb, QDate(2024, 1, 31)),
              QStringLiteral("/data/PW240131.htm"));
    EXPECT_EQ(proposedPageFile(QStringLiteral("/data"), C::PatentWebCiting, QDate(2024, 1, 31)),
              QStringLiteral("/data/PWCIT240131.htm"));
    // A relative answer is joined to the program folder; an absolute one is kept.
    EXPECT_EQ(pageFileFromAnswer(QStringLiteral("a.htm"), QStringLiteral("/prog")), QStringLiteral("/prog/a.htm"));
    EXPECT_EQ(pageFileFromAnswer(QStringLiteral("/x/a.htm"), QStringLiteral("/prog")), QStringLiteral("/x/a.htm"));
}

TEST(ClipboardClassify, SavedPageIsCp932WithCrLf)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("page.htm"));
    // Bare LF and CR LF both become CR LF, and one more CR LF is appended even when the text
    // already ends with a line break, so "end\n" becomes "end\r\n\r\n".
    ASSERT_TRUE(saveClipboardPage(path, QStringLiteral("<TITLE>Patent Web</TITLE>\n特許\r\nend\n")));
    EXPECT_EQ(test::readAll(path),
              platform::cp932::encode(QStringLiteral("<TITLE>Patent Web</TITLE>\r\n特許\r\nend\r\n\r\n")));
    // A letter Shift-JIS lacks (an owner's name copied from a browser) is kept as a reference.
    ASSERT_TRUE(saveClipboardPage(path, QStringLiteral("<td>Gödel Straße 〜 GmbH</td>")));
    EXPECT_EQ(test::readAll(path),
              platform::cp932::encode(QStringLiteral("<td>G&#246;del Stra&#223;e 〜 GmbH</td>\r\n")));
    // A folder that does not exist: nothing is written and the caller is told.
    EXPECT_FALSE(saveClipboardPage(dir.file(QStringLiteral("no/such/folder/page.htm")), QStringLiteral("x")));
}

// A page copied from a UTF-8 site reads back as it was copied: every declaration the readers take
// names the set its bytes are in, a letter the code page lacks is a reference; a declaration of
// that set and a page without one stand.
TEST(ClipboardClassify, SavedPageDeclaresWhatItsBytesAre)
{
    const QString letters = QString::fromUtf8("Müller® 特許 😀");
    // The emoji becomes one reference for its full code point, &#128512;, not two surrogate
    // halves.
    const QString referenced = QString::fromUtf8("M&#252;ller&#174; 特許 &#128512;");
    const struct {
        const char* name;
        QString head;
        QString savedHead;
    } cases[] = {
        {"meta charset", QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Patent Web</title></head>"),
         QStringLiteral("<html><head><meta charset=\"Shift_JIS\"><title>Patent Web</title></head>")},
        {"content type and an XML declaration",
         QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><HTML><HEAD><META HTTP-EQUIV=Content-Type CONTENT=\"text/html; charset=UTF-8\">"),
         QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><HTML><HEAD><META HTTP-EQUIV=Content-Type CONTENT=\"text/html; charset=Shift_JIS\">")},
        {"a label of the set already", QStringLiteral("<meta charset=windows-31j>"),
         QStringLiteral("<meta charset=windows-31j>")},
        {"none, the text naming one", QStringLiteral("<html><body>charset=utf-8"),
         QStringLiteral("<html><body>charset=utf-8")},
        {"a meta in the body near the start, which the readers take",
         QStringLiteral("<html><body><p><meta charset=utf-8>"),
         QStringLiteral("<html><body><p><meta charset=Shift_JIS>")},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QStringLiteral("page.htm"));
        // The leading byte order mark is dropped. UTF-8 declarations in a meta element or an XML
        // declaration, including one early in the body, are rewritten to Shift_JIS. A CP932 label
        // and charset text outside any tag are left as they are.
        ASSERT_TRUE(saveClipboardPage(path, QChar(0xFEFF) + c.head + QStringLiteral("\n") + letters));
        const QByteArray bytes = test::readAll(path);
        EXPECT_EQ(bytes,
                  platform::cp932::encode(c.savedHead + QStringLiteral("\r\n") + referenced + QStringLiteral("\r\n")));
        // Reading the saved file back gives the saved text exactly, with its references still
        // written as references.
        EXPECT_EQ(platform::readPageText(path).value_or(QString()),
                  c.savedHead + QStringLiteral("\r\n") + referenced + QStringLiteral("\r\n"));
    }
}
