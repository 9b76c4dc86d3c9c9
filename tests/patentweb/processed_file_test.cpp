#include "patentweb/ProcessedFile.h"
#include "platform/Cp932.h"
#include "shared/HtmlEscape.h"
#include "support/TempDir.h"

#include <QDir>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace tovrin;
namespace processed = tovrin::patentweb::processed;

namespace {

// A processed file as the page browser's join leaves it: three records, the second marked as not
// needed with a memo, the first with a translated title; the last record followed by the closing line.
QStringList joinedLikeFile()
{
    QStringList l = processed::HeadLines(QStringLiteral("Team <A>"));
    l << QStringLiteral("<script>function runGetClips(){}</script>")
      << QStringLiteral("<A HREF=\"#US5123456\">1</A> <A HREF=\"#US6000001\">2</A> <A HREF=\"#EP1234567\">3</A>");
    const QString back = processed::kBackText;
    l << QString() << processed::kRecordFrameStart + QStringLiteral("<HR><A NAME=\"US5123456B1\">")
      << processed::HeaderLine(QStringLiteral("1"), 3, back,
                               processed::NavElement(QStringLiteral("US6000001"), processed::kNextText), {})
      << QStringLiteral("<CENTER><B>US5123456 B1</B></CENTER>")
      << QStringLiteral(
             "<center><FONT COLOR=\"#800000\">モータ制御装置</FONT><FONT SIZE=3></center><!TITL><CENTER><B>Motor&nbsp;control</B><!/TITL>")
      << QStringLiteral("<IMAGE Align = \"left\" NAME=\"GETCLIP_US5123456\"> <B>Abstract:</B> A motor.");
    l << QString() << processed::kRecordFrameStart + QStringLiteral("<HR><A NAME=\"US6000001B2\">")
      << processed::HeaderLine(QStringLiteral("2"), 3, processed::NavElement(QStringLiteral("US5123456"), back),
                               processed::NavElement(QStringLiteral("EP1234567"), processed::kNextText), {})
      << QStringLiteral("<CENTER><B>") + processed::kUnneededMark + QStringLiteral("US6000001 B2</B></CENTER>")
      << QStringLiteral("<CENTER><B> Sensor housing</B></CENTER>") << processed::kMemoOpen + QStringLiteral("check<br>")
      << QStringLiteral("claims &#0038; more") + processed::kMemoClose << QStringLiteral("<B>Abstract:</B> A housing.");
    l << QString() << processed::kRecordFrameStart + QStringLiteral("<HR><A NAME=\"EP1234567A2\">")
      << processed::HeaderLine(QStringLiteral("3"), 3, processed::NavElement(QStringLiteral("US6000001"), back),
                               processed::kNextText, {})
      << QStringLiteral(
             "<CENTER><B>EP1234567</B></CENTER><CENTER><B>Brake</B></CENTER> <IMAGE NAME=\"GETCLIP_EP1234567")
      << QString() << processed::ClosingLine(QStringLiteral("TovrinEx"), QStringLiteral("V8.342"))
      << processed::kLastLine;
    return l;
}

std::vector<processed::Record> readAll(const QStringList& lines)
{
    processed::Reader reader(lines);
    std::vector<processed::Record> out;
    while (auto r = reader.next()) out.push_back(*r);
    return out;
}

} // namespace

TEST(ProcessedFile, WrittenInCp932WithCrLfAndReadBackRecordByRecord)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("out.htm"));
    processed::Writer w;
    ASSERT_TRUE(w.open(path));
    const QStringList lines = joinedLikeFile();
    for (const auto& l : lines) w.text(l);
    w.text(QStringLiteral("a\r\nb\nc")); // after the last line: no record
    ASSERT_TRUE(w.commit());

    const QByteArray bytes = test::readAll(path);
    EXPECT_TRUE(bytes.contains(platform::cp932::encode(QStringLiteral("モータ制御装置"))));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    const QStringList back = test::readLines(path);
    ASSERT_EQ(back.size(), lines.size() + 3);
    EXPECT_EQ(back[3], QStringLiteral("<!Tovrin>"));
    EXPECT_EQ(back[4], QStringLiteral("<TITLE>Team &lt;A&gt;</TITLE>"));
    EXPECT_EQ(back[7], QStringLiteral("<!--<font>MicroPatent</font>-->"));
    EXPECT_EQ(processed::CountRecords(back), 3);

    const auto records = readAll(back);
    ASSERT_EQ(records.size(), 3u);
    const auto& r1 = records[0];
    EXPECT_TRUE(r1.text.startsWith(QStringLiteral("<HR><A NAME=")));
    EXPECT_EQ(r1.numberText, QStringLiteral("US5123456 B1"));
    EXPECT_EQ(r1.number, QStringLiteral("US5123456B1"));
    EXPECT_EQ(r1.shortNumber, QStringLiteral("US5123456"));
    EXPECT_EQ(r1.title, QStringLiteral("Motor control"));
    EXPECT_EQ(r1.text.mid(r1.titleStart, r1.titleEnd - r1.titleStart + 4), QStringLiteral("<B>Motor control</B>"));
    EXPECT_EQ(r1.translatedTitle, QStringLiteral("モータ制御装置"));
    EXPECT_EQ(r1.clipId, QStringLiteral("US5123456"));
    EXPECT_FALSE(r1.unneeded);
    EXPECT_FALSE(r1.hasMemoBlock);
    EXPECT_FALSE(r1.last);

    // The marked record: the number after the mark, and its memo.
    const auto& r2 = records[1];
    EXPECT_TRUE(r2.unneeded);
    EXPECT_EQ(r2.numberText, QStringLiteral("US6000001 B2"));
    EXPECT_EQ(r2.title, QStringLiteral("Sensor housing"));
    EXPECT_TRUE(r2.hasMemoBlock);
    EXPECT_EQ(r2.memo, QStringLiteral("check<br> claims &#0038; more")); // as written: its printer reads it
    EXPECT_TRUE(r2.clipId.isEmpty());
    EXPECT_TRUE(r2.translatedTitle.isEmpty());

    // The last record ends before the closing line; a clip without its quote gives no id.
    const auto& r3 = records[2];
    EXPECT_TRUE(r3.last);
    EXPECT_EQ(r3.number, QStringLiteral("EP1234567"));
    EXPECT_EQ(r3.shortNumber, QStringLiteral("EP1234567"));
    EXPECT_FALSE(r3.text.contains(QStringLiteral("End of data")));
    EXPECT_TRUE(r3.clipId.isEmpty());
}

TEST(ProcessedFile, RecordCutsAndCounts)
{
    // A separator within a record's first ten characters does not end it; several "[Next]" on a
    // line all count; a file without "<HR>" has no records; records run to the end of a file
    // without a closing line; a piece without a header line's "[Next]" (the page's foot) is none.
    EXPECT_EQ(processed::CountRecords({QStringLiteral("[Next] [Next]"), QStringLiteral("x[Next]")}), 3);
    auto r = readAll({QStringLiteral("head"), QStringLiteral("<HR>ab<HR>cd [Next]"), QStringLiteral("<HR>[Next] tail"),
                      QStringLiteral("<HR><font size=-1>&copy; 2003</font></BODY></HTML>")});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].text, QStringLiteral("<HR>ab<HR>cd [Next] "));
    EXPECT_EQ(r[1].text, QStringLiteral("<HR>[Next] tail "));
    r = readAll({QStringLiteral("<HR>[Next] a"), QStringLiteral("<HR>no heading"), QStringLiteral("<HR>[Next] tail")});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].text, QStringLiteral("<HR>[Next] tail"));
    EXPECT_TRUE(r[1].last);
    EXPECT_TRUE(readAll(processed::HeadLines({})).empty());
    EXPECT_TRUE(readAll({}).empty());
}

TEST(ProcessedFile, WriterWithoutCommitLeavesTheEarlierFile)
{
    test::TempDir dir;
    const QString path = dir.write(QStringLiteral("out.htm"), "old");
    {
        processed::Writer w;
        ASSERT_TRUE(w.open(path));
        w.line(QStringLiteral("new"));
    }
    {
        processed::Writer w; // dropped after blocks were written
        ASSERT_TRUE(w.open(path));
        w.text(QString(processed::Writer::kBlock * 2, QLatin1Char('n')));
        w.line(QStringLiteral("new"));
    }
    EXPECT_EQ(test::readAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left

    processed::Writer w;
    EXPECT_FALSE(w.open(dir.file(QStringLiteral("missing/out.htm"))));
    EXPECT_FALSE(w.errorString().isEmpty());
}

TEST(ProcessedFile, WriterBytesAreTheLinesEncodedOneByOne)
{
    // What the writer must leave: each text encoded on its own, a character the code page lacks
    // as a reference, an LF not after a CR given its CR (text() only), and CR LF after it,
    // whatever the block the bytes were gathered in.
    const auto expected = [](const QString& text, bool asText) {
        QString t;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (asText && text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) t += u'\r';
            t += text[i];
        }
        return platform::cp932::encode(platform::cp932::withCharacterReferences(t)) + "\r\n";
    };
    struct Case {
        const char* name;
        QString text;
    };
    const std::vector<Case> cases{
        {"lone LF", QStringLiteral("a\nb\n")},
        {"CR LF kept", QStringLiteral("a\r\nb\r\n\r\n")},
        {"LF first, lone CR", QStringLiteral("\nx\ry\n\r")},
        {"unencodable", QString::fromUtf16(u"é\U0001F600 ok")},
        {"half-width kana", QString::fromUtf16(u"ｱｲｳｴｵ ﾃﾞｰﾀ\nモータ")},
        {"empty", QString()},
    };
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("out.htm"));
    processed::Writer w;
    ASSERT_TRUE(w.open(path));
    QByteArray want;
    qsizetype gathered = 0; // written out once they reach a block
    const auto put = [&](const QString& text, bool asText) {
        asText ? w.text(text) : w.line(text);
        const QByteArray bytes = expected(text, asText);
        want += bytes;
        gathered += bytes.size();
        if (gathered >= processed::Writer::kBlock) gathered = 0;
    };
    for (const bool asText : {true, false})
        for (const auto& c : cases) put(c.text, asText);
    // Lines that end the gathered bytes one before, at and one after a block's end, then a text
    // larger than a block.
    for (const qsizetype offBlock : {-1, 0, 1}) {
        const qsizetype gap = processed::Writer::kBlock - gathered + offBlock - 2;
        put(QString(gap / 2, QLatin1Char('x')) + QStringLiteral("\n") + QString(gap - gap / 2 - 2, QLatin1Char('y')),
            true);
        put(QStringLiteral("ﾃﾞ\n"), true);
    }
    put(QString(processed::Writer::kBlock * 3 / 2, QLatin1Char('z')) + QStringLiteral("\nend"), true);
    for (const auto& c : cases) put(c.text, true);
    ASSERT_TRUE(w.commit());
    const QByteArray got = test::readAll(path);
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype at = 0; at < got.size(); at += 4096)
        ASSERT_EQ(got.mid(at, 4096), want.mid(at, 4096)) << "from byte " << at;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(got.contains(expected(c.text, true)));
    }
    EXPECT_TRUE(got.contains("&#233;&#128512; ok\r\n"));
}

TEST(ProcessedFile, WriterThatCannotWriteReplacesNothing)
{
    test::TempDir dir;
    const QString path = dir.write(QStringLiteral("out.htm"), "old");
    // Files of this process may not grow past two blocks for the while: the third block fails.
    struct Limit {
        rlimit was{};
        void (*signal)(int) = nullptr;
        Limit()
        {
            getrlimit(RLIMIT_FSIZE, &was);
            signal = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = was;
            small.rlim_cur = rlim_t(2 * processed::Writer::kBlock + 100);
            setrlimit(RLIMIT_FSIZE, &small);
        }
        ~Limit()
        {
            setrlimit(RLIMIT_FSIZE, &was);
            std::signal(SIGXFSZ, signal);
        }
    };
    processed::Writer w;
    {
        Limit limit;
        ASSERT_TRUE(w.open(path));
        for (int i = 0; i < 5; ++i) w.text(QString(processed::Writer::kBlock, QLatin1Char('x')));
        EXPECT_FALSE(w.commit());
    }
    EXPECT_FALSE(w.errorString().isEmpty());
    EXPECT_EQ(test::readAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(ProcessedFile, TranslationAndMemoOfAProcessedRecord)
{
    const QString rec =
        QStringLiteral("<HR>x <FONT COLOR=\"#800000\"><B>【分野】</B>本発明は、モータに関する。<BR> 【抄録】装置。"
                       "</FONT><FONT SIZE=3></FONT><BR>") +
        processed::kMemoOpen + QStringLiteral("要確認") + processed::kMemoClose +
        QStringLiteral("<B>Abstract:</B> A motor.");
    const auto t = processed::TakeProcessedTranslation(rec);
    EXPECT_EQ(t.text, QStringLiteral("【分野】モータ。\r\n 【抄録】装置。"));
    EXPECT_EQ(t.memo, QStringLiteral("【メモ】 要確認</font>"));
    // Without "<BR>" no memo is looked for; without "【抄録】" there is no translated text.
    EXPECT_TRUE(processed::TakeProcessedTranslation(QStringLiteral("【分野】x</FONT>")).text.isEmpty());
    EXPECT_EQ(processed::RemoveTags(QStringLiteral("a<b>c<d")), QStringLiteral("ac<d"));
}
