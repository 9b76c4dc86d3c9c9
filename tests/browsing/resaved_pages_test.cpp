// An individual file written back by a browser keeps every choice the user made on it: every
// reader of the program's own marks finds the mark, the memo, the titles and the drawing tag in
// each form a browser writes them, and "不要", "不要回復" and a memo save change only the span found.
#include "browsing/ClipService.h"
#include "browsing/JoinPages.h"
#include "browsing/MemoBlock.h"
#include "browsing/PageFiles.h"
#include "intake/InputClassifier.h"
#include "patentweb/IndividualFiles.h"
#include "patentweb/ProcessedFile.h"
#include "platform/Cp932.h"
#include "platform/Http.h"
#include "shared/ProgramMarks.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::browsing;
namespace processed = tovrin::patentweb::processed;

namespace {

QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(TOVRIN_TEST_DATA "/browsing/resaved/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each tag of the text (from "<" followed by a letter, "/" or "!" to its ">", quotes kept
// together) given to `tag`, the rest as it stands.
QString eachTag(const QString& text, const std::function<QString(const QString&)>& tag)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        const bool opens = text[i] == QLatin1Char('<') && i + 1 < text.size() &&
                           (text[i + 1].unicode() < 128 && (text[i + 1].isLetter() || text[i + 1] == QLatin1Char('/') ||
                                                            text[i + 1] == QLatin1Char('!')));
        if (!opens) {
            out += text[i++];
            continue;
        }
        QChar quote;
        qsizetype j = i + 1;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
            } else if ((c == QLatin1Char('"') || c == QLatin1Char('\'')) && text[j - 1] == QLatin1Char('=')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                break;
            }
        }
        out += tag(text.mid(i, j + 1 - i));
        i = j + 1;
    }
    return out;
}

// The rewrites a browser makes when it writes a page back from its parsed form.
QString lowerCaseTags(const QString& text)
{
    return eachTag(text, [](const QString& tag) {
        if (tag.startsWith(QLatin1String("<!"))) return tag;
        QString out;
        QChar quote;
        for (qsizetype i = 0; i < tag.size(); ++i) {
            const QChar c = tag[i];
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
                out += c;
            } else {
                if (c == QLatin1Char('"') || c == QLatin1Char('\'')) quote = c;
                out += c.unicode() < 128 ? c.toLower() : c;
            }
        }
        if (out.startsWith(QLatin1String("<image"))) out.replace(0, 6, QStringLiteral("<img"));
        return out;
    });
}
QString quotedValues(const QString& text)
{
    return eachTag(text, [](const QString& tag) {
        if (tag.startsWith(QLatin1String("<!"))) return tag;
        QString out;
        for (qsizetype i = 0; i < tag.size(); ++i) {
            out += tag[i];
            if (tag[i] != QLatin1Char('=') || i + 1 >= tag.size()) continue;
            if (tag[i + 1] == QLatin1Char('"') || tag[i + 1] == QLatin1Char('\'')) {
                const qsizetype close = tag.indexOf(tag[i + 1], i + 2);
                out += tag.mid(i + 1, close - i);
                i = close;
                continue;
            }
            qsizetype e = i + 1;
            while (e < tag.size() && tag[e] != QLatin1Char(' ') && tag[e] != QLatin1Char('>')) ++e;
            out += QLatin1Char('"') + tag.mid(i + 1, e - i - 1) + QLatin1Char('"');
            i = e - 1;
        }
        return out;
    });
}
QString escapedAmpersands(const QString& text)
{
    return eachTag(text,
                   [](QString tag) { return tag.replace(QStringLiteral("&patent="), QStringLiteral("&amp;patent=")); });
}
QString commentForm(const QString& text)
{
    return eachTag(text, [](const QString& tag) {
        if (!tag.startsWith(QLatin1String("<!")) || tag.startsWith(QLatin1String("<!--"))) return tag;
        return QStringLiteral("<!--") + tag.mid(2, tag.size() - 3) + QStringLiteral("-->");
    });
}
QString allAtOnce(const QString& text) { return commentForm(escapedAmpersands(quotedValues(lowerCaseTags(text)))); }
QString asWritten(const QString& text) { return text; }

// program.htm is an individual file as the split and the page browser write it (a "不要" mark, a
// memo of two lines); chromium.htm is the same page written back by Chromium (`chromium
// --headless --dump-dom`), in Shift-JIS as its complete save writes it, under the line that save
// puts first.
struct Form {
    const char* name;
    QString (*rewrite)(const QString&); // of the page and of each mark
    const char* saved = nullptr;        // a page a browser really wrote, in place of the rewrite of the page
};
const Form kForms[] = {
    {"as the program writes it", asWritten},
    {"tags in lower case (\"<IMAGE\" as \"<img\")", lowerCaseTags},
    {"attribute values quoted", quotedValues},
    {"\"&\" in an address as \"&amp;\"", escapedAmpersands},
    {"\"<!…>\" as \"<!--…-->\"", commentForm},
    {"all at once", allAtOnce},
    {"as Chromium writes it back (its complete save: Shift-JIS, LF)", allAtOnce, "chromium.htm"},
};

const QString kMemoAsWritten = QStringLiteral("【メモ】 見る<br>\r\n二行目 &amp; x");

QStringList linesOf(const PageSource& page)
{
    QStringList lines;
    page.forEachLine([&lines](const PageSource::Line&, const QString& text) {
        lines << text;
        return true;
    });
    return lines;
}

// The bytes with the first `from` replaced by `to`.
QByteArray replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    if (at >= 0) bytes.replace(at, from.size(), to);
    return bytes;
}

} // namespace

TEST(ResavedPages, EveryReaderFindsTheProgramsMarksInEveryFormABrowserWrites)
{
    const QByteArray program = fixture("program.htm");
    ASSERT_FALSE(program.isEmpty());
    test::LoopbackServer server;
    test::LoopbackServer::Reply png;
    png.body = QByteArray("\x89PNG\r\n\x1a\n", 8) + "clip";
    server.on("/cgi-bin/getclip", png);
    platform::QtHttp http;
    http.hostMap().insert(QStringLiteral("pw.test"), server.hostPort());
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        const QByteArray bytes =
            form.saved ? fixture(form.saved) : platform::cp932::encode(form.rewrite(platform::cp932::decode(program)));
        ASSERT_FALSE(bytes.isEmpty());
        const auto enc = [&](const QString& text) { return platform::cp932::encode(form.rewrite(text)); };
        const bool lf = !bytes.contains("\r\n");
        const PageSource page(bytes);
        const QString text = page.joinedText();
        const QStringList lines = linesOf(page);

        // The page browser: "廃棄" sees the mark; "不要回復" takes out only its span, "不要" puts
        // the program's mark behind the heading as written.
        EXPECT_TRUE(IsMarkedPage(page));
        EXPECT_EQ(DamagedMarkOf(page), DamagedMark::None);
        const auto unmarked = WithoutUnneededMark(page);
        ASSERT_TRUE(unmarked);
        const auto unmarkedBytes = PageBytesWith(page, *unmarked);
        ASSERT_TRUE(unmarkedBytes);
        EXPECT_EQ(*unmarkedBytes, replaced(bytes, enc(kUnneededMark), {}));
        const PageSource plain(*unmarkedBytes);
        EXPECT_FALSE(IsMarkedPage(plain));
        const auto marked = WithUnneededMark(plain);
        ASSERT_TRUE(marked);
        const QByteArray heading = enc(QStringLiteral("<CENTER><B>"));
        EXPECT_EQ(PageBytesWith(plain, *marked),
                  replaced(*unmarkedBytes, heading, heading + platform::cp932::encode(kUnneededMark)));

        // The memo editor: the memo read, and a save that changes only the memo's text.
        EXPECT_EQ(ExtractMemo(text), QStringLiteral("【メモ】 見る\r\n二行目 & x"));
        EXPECT_EQ(MemoBlockOf(text), MemoBlockState::Whole);
        const auto withMemo = PageWithMemo(text, MemoForPage(QStringLiteral("【メモ】 新しい")));
        ASSERT_TRUE(withMemo);
        QString memoBytes = kMemoAsWritten;
        if (lf) memoBytes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(PageBytesWith(page, *withMemo), replaced(bytes, platform::cp932::encode(memoBytes),
                                                           platform::cp932::encode(QStringLiteral("【メモ】 新しい"))));

        // The view and the first view: the number from the title, the drawing tag, the ticket.
        qsizetype at = 0;
        const PageViewFile view = BuildPageViewFile([&]() -> std::optional<QString> {
            return at < lines.size() ? std::optional<QString>(lines[at++]) : std::nullopt;
        });
        EXPECT_EQ(view.number, QStringLiteral("US5001001"));
        EXPECT_TRUE(view.hasDrawingTag);
        EXPECT_TRUE(view.bytes.contains("src=\"US5001001.png\""));
        EXPECT_TRUE(FirstView(text, QStringLiteral("T1")).contains(QStringLiteral("?ticket=T1&")))
            << FirstView(text, QStringLiteral("T1")).toStdString();

        // "全図読込": the drawing of the page's number is fetched.
        test::TempDir dir;
        const QString path = dir.write(QStringLiteral("US5001001A.htm"), bytes);
        server.requests.clear();
        const BulkResult fetched = FetchAllDrawings(http, QStringLiteral("pw.test"), QString(), dir.path(), {path},
                                                    nullptr, [] { return false; });
        EXPECT_EQ(fetched.written, 1);
        ASSERT_EQ(server.requests.size(), 1);
        EXPECT_EQ(server.requests.first().path, QByteArray("/cgi-bin/getclip?ticket=&patent=US5001001"));

        // The join: the marked page left out with "除く"; with "含める" its title, display title and
        // clip, and its memo only with "付ける".
        int count = -1;
        const QString excluded =
            platform::cp932::decode(JoinedFileBytes({lines}, {}, QStringLiteral("H"), {true, false, true}, &count));
        EXPECT_EQ(count, 0);
        EXPECT_FALSE(excluded.contains(QStringLiteral("US5001001")));
        const QString included =
            platform::cp932::decode(JoinedFileBytes({lines}, {}, QStringLiteral("H"), {false, false, true}, &count));
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(
            included.contains(QStringLiteral(" 1. <A HREF=\"#US5001001A\">US5001001A</A><br>\r\n　　　歯車箱<BR>")));
        EXPECT_TRUE(included.contains(QStringLiteral("NAME=\"GETCLIP_US5001001A\"")));
        EXPECT_FALSE(included.contains(QStringLiteral("見る")));
        EXPECT_FALSE(included.contains(QStringLiteral("■メモ")));
        const QString kept =
            platform::cp932::decode(JoinedFileBytes({lines}, {}, QStringLiteral("H"), {false, true, true}));
        EXPECT_TRUE(kept.contains(QStringLiteral("見る")));

        // The processed file's record, the individual-file step and the start window.
        const processed::Record record = processed::ParseRecord(processed::NormaliseRecordText(text));
        EXPECT_TRUE(record.unneeded);
        EXPECT_EQ(record.numberText, QStringLiteral("US5001001 A"));
        EXPECT_EQ(record.title, QStringLiteral("Gear box"));
        EXPECT_TRUE(record.hasMemoBlock);
        EXPECT_TRUE(record.memo.startsWith(QStringLiteral("見る<br>"))) << record.memo.toStdString();
        const QString individual =
            patentweb::IndividualFileText(text, QStringLiteral("US5001001A"), QStringLiteral("pw.example"));
        int memoBlocks = 0;
        for (auto m = shared::findProgramMark(individual, shared::kMemoStart); m;
             m = shared::findProgramMark(individual, shared::kMemoStart, m.end()))
            ++memoBlocks;
        EXPECT_EQ(memoBlocks, 1);
        EXPECT_TRUE(intake::hasIndividualFileMarker(lines));
    }
}

// A mark or memo block with an end missing is told, as the program writes it and as a browser
// writes it back; a whole one over several lines is not.
TEST(ResavedPages, AMarkOrMemoBlockWithAnEndMissingIsTold)
{
    const struct {
        const char16_t* page;
        DamagedMark damage;
    } cases[] = {
        {u"<CENTER><B><font color=#ff0000 size=4><B>■不要■</B></font>US1</B>\r\n<!■メモ><font color=#dd0099>【メモ】 "
         u"a<br>\r\nb</font><!■><br>",
         DamagedMark::None},
        {u"<center><b><font color=\"#ff0000\" size=\"4\"><b>■不要■</b></font>US1</b>\r\n<!--■メモ--><font "
         u"color=\"#dd0099\">【メモ】 a</font><!--■--><br>",
         DamagedMark::None},
        {u"<B>■不要■</B><B>■不要■</B>US1", DamagedMark::None},
        {u"<CENTER><B><font color=#ff0000 size=4><B>■不要■</font>US1</B>", DamagedMark::Unneeded},
        {u"<CENTER>■不要■</B></font>US1</B>", DamagedMark::Unneeded},
        {u"<!■メモ><font color=#dd0099>【メモ】 a<!■><br>\r\n<B>Abstract:</B>", DamagedMark::Memo},
        {u"<!--■メモ--><font color=\"#dd0099\">【メモ】 a\r\n<B>Abstract:</B>", DamagedMark::Memo},
        {u"<!■メモ><font color=#dd0099>【メモ】 a</font><br>\r\n<B>Abstract:</B>", DamagedMark::Memo},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.page);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(DamagedMarkOf(PageSource(platform::cp932::encode(text))), c.damage);
    }
}

// The join names an individual file whose mark or memo block cannot be read whole and writes nothing.
TEST(ResavedPages, TheJoinNamesADamagedPageAndWritesNothing)
{
    test::TempDir dir;
    const QString text = platform::cp932::decode(fixture("chromium.htm"));
    dir.write(QStringLiteral("p-KOB/US5001001A.htm"), platform::cp932::encode(text));
    QString cut = text;
    cut.remove(QStringLiteral("</font><!--■-->"));
    dir.write(QStringLiteral("p-KOB/US5001002A.htm"), platform::cp932::encode(cut));
    const QString joined = dir.file(QStringLiteral("p-KET.htm"));
    const JoinResult r =
        JoinPages({dir.file(QStringLiteral("p-KOB/US5001001A.htm")), dir.file(QStringLiteral("p-KOB/US5001002A.htm"))},
                  joined, dir.path(), QStringLiteral("H"), {true, false, true});
    EXPECT_FALSE(r.written);
    ASSERT_EQ(r.damagedPages.size(), 1);
    EXPECT_TRUE(r.damagedPages[0].startsWith(kDamagedMemo));
    EXPECT_TRUE(r.damagedPages[0].endsWith(QStringLiteral("US5001002A.htm")));
    EXPECT_FALSE(QFile::exists(joined));
}
