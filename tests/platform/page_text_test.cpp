#include "support/LineSources.h"
#include "platform/Cp932.h"
#include "platform/PageText.h"
#include "platform/TextLineReader.h"
#include "platform/Utf8Check.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tovrin;
using platform::PageCharset;

namespace {
const QString kLetters = QString::fromUtf8("Angelgeräte — Müller® 特許検索ｱ");
}

// A page is decoded by the set it declares, under any of the labels of the three sets we read;
// a page that declares none, or one of another set, is code page 932 as before.
TEST(PageText, DecodedByTheDeclaredCharacterSet)
{
    const QByteArray euc = QByteArray::fromHex("c6c3b5f6b8a1baf78eb1"); // 特許検索ｱ in EUC-JP
    const struct {
        const char* name;
        QByteArray head;
        QByteArray body;
        PageCharset charset;
        QString text;
    } cases[] = {
        {"utf-8 meta charset", "<html><head><meta charset=\"utf-8\">", kLetters.toUtf8(), PageCharset::Utf8, kLetters},
        {"utf-8 content type, upper case", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=UTF-8\">",
         kLetters.toUtf8(), PageCharset::Utf8, kLetters},
        {"xml declaration", "<?xml version=\"1.0\" encoding='utf-8'?>", kLetters.toUtf8(), PageCharset::Utf8, kLetters},
        {"utf-8 byte order mark", "\xEF\xBB\xBF", kLetters.toUtf8(), PageCharset::Utf8, kLetters},
        {"shift_jis", "<meta http-equiv=Content-Type content=\"text/html; charset=Shift_JIS\">",
         platform::cp932::encode(QStringLiteral("特許検索ｱ")), PageCharset::Cp932, QStringLiteral("特許検索ｱ")},
        {"windows-31j alias", "<meta charset=windows-31j>", platform::cp932::encode(QStringLiteral("特許検索ｱ")),
         PageCharset::Cp932, QStringLiteral("特許検索ｱ")},
        {"euc-jp", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">", euc, PageCharset::EucJp,
         QStringLiteral("特許検索ｱ")},
        {"x-euc-jp alias", "<meta charset='x-euc-jp'>", euc, PageCharset::EucJp, QStringLiteral("特許検索ｱ")},
        {"no declaration", "<html>", platform::cp932::encode(QStringLiteral("特許検索ｱ")), PageCharset::Cp932,
         QStringLiteral("特許検索ｱ")},
        {"a label of no set, then utf-8", "<meta charset=\"x-no-such-set\"><meta charset=utf-8>", kLetters.toUtf8(),
         PageCharset::Utf8, kLetters},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray page = c.head + "\n" + c.body;
        EXPECT_EQ(platform::declaredPageCharset(page), c.charset);
        const QString decoded = platform::decodePage(page);
        EXPECT_TRUE(decoded.endsWith(c.text)) << decoded.toStdString();
        EXPECT_FALSE(decoded.startsWith(QChar(0xFEFF)));
    }
}

// Whole or line by line, a saved page gives the same lines: LF ends them, the byte order mark
// is dropped, the set is taken from the head also when the lines are read in blocks.
TEST(PageText, LinesOfASavedPage)
{
    test::TempDir dir;
    const QByteArray page =
        QByteArray("\xEF\xBB\xBF<html>\n<head><meta charset=\"utf-8\"></head>\n") + kLetters.toUtf8() + "\r\n<p>end";
    const QString path = dir.write(QStringLiteral("page.htm"), page);
    const QStringList want{QStringLiteral("<html>"), QStringLiteral("<head><meta charset=\"utf-8\"></head>"), kLetters,
                           QStringLiteral("<p>end")};
    EXPECT_EQ(test::pageLines(path).value_or(QStringList()), want);
    QStringList streamed;
    EXPECT_TRUE(platform::forEachPageLine(path, [&](const QString& l) {
        streamed << l;
        return true;
    }));
    EXPECT_EQ(streamed, want);
    EXPECT_EQ(platform::readPageText(path).value_or(QString()), platform::decodePage(page));
    EXPECT_FALSE(test::pageLines(dir.file(QStringLiteral("gone.htm"))).has_value());
}

// The page decoded in one go cuts into the lines that are decoded one at a time, in every set,
// also where a letter is cut short by a line end or the page's end.
TEST(PageText, TheWholeTextCutsIntoTheLinesReadOneByOne)
{
    const struct {
        const char* charset;
        QByteArray body;
    } pages[] = {
        {"shift_jis", "\x93\xc1\x8b\x96\r\n\x93\r\n\x81\n\xff\xa0\x82\rend\x82"},
        {"utf-8", "\xe7\x89\xb9\xe8\xa8\r\n\xe8\n\x80\x80\r\r\xf0\x9f\x98\r\nend\xe7"},
        {"euc-jp", "\xc6\xc3\xb5\xf6\r\n\xc6\n\x8e\r\x8f\xa1\r\nend\xb5"},
        {"iso-2022-jp", "\x1b$BFC5v\r\n\x1b(Bx\x1b$BF\r\nend"},
        {"windows-1252", "caf\xe9\r\n\x80\n\rend"},
        {"gb18030", "\xd6\xd0\r\n\xd6\n\x81\x30\r\nend"},
    };
    for (const auto& p : pages) {
        const QByteArray bytes = QByteArray("<html><head><meta charset=") + p.charset + "></head>\r\n" + p.body;
        platform::PageLines page(bytes);
        QStringList one;
        while (const auto line = page.next()) one << *line;
        const QString text = page.text();
        QStringList whole;
        qsizetype pos = 0;
        while (const auto line = platform::cp932::nextLine(text, pos)) whole << line->toString();
        EXPECT_EQ(whole, one) << p.charset;
        EXPECT_GE(one.size(), 4) << p.charset;
        // Held as its text, the page gives the same text and lines again.
        page.decodeWhole();
        EXPECT_TRUE(page.bytes().isEmpty()) << p.charset;
        EXPECT_EQ(page.text(), text) << p.charset;
        QStringList again;
        while (const auto line = page.next()) again << *line;
        EXPECT_EQ(again, one) << p.charset;
    }
    // A UTF-16 page is held as its text.
    const QString utf16 = QStringLiteral("<p>特許\r\nend");
    platform::PageLines page(QByteArray("\xFF\xFE") +
                             QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2));
    EXPECT_EQ(page.text(), utf16);
}

namespace {
// 11 KB of head script, with a "charset=" of another set in its text.
QByteArray longHeadScript()
{
    QByteArray script = "<script>var t = \"<meta charset=euc-jp>\";\n";
    while (script.size() < 11 * 1024) script += "  track('page', \"<B>\" + 'x' + \"</B>\");\n";
    return script + "</script>\n";
}
} // namespace

// The declaration is read wherever it stands in the head, as browsers read it: after a long
// script, past comments and raw text; the body's text and a meta in the body past the first
// bytes are not a declaration. Bytes that are valid UTF-8 with a letter beyond ASCII, under any
// declaration or none, are UTF-8; whole and line by line alike.
TEST(PageText, TheDeclarationAnywhereInTheHeadAndUtf8UnderNone)
{
    const QByteArray sjis = platform::cp932::encode(QStringLiteral("特許検索ｱ"));
    const QByteArray filler = QByteArray(9000, 'x') + "\n";
    const struct {
        const char* name;
        QByteArray page;
        PageCharset declared;
        PageCharset read;
        QString text;
    } cases[] = {
        {"meta after 11 KB of head script",
         "<html><head>" + longHeadScript() + "<meta charset=\"utf-8\"></head><body>\n" + kLetters.toUtf8(),
         PageCharset::Utf8, PageCharset::Utf8, kLetters},
        {"content type after a long comment and a title",
         "<HTML><HEAD><!-- " + QByteArray(10000, '-') +
             " --><TITLE>charset=x-euc-jp</TITLE>\n"
             "<META HTTP-EQUIV=Content-Type CONTENT=text/html;charset=EUC-JP></HEAD>\n" +
             QByteArray::fromHex("c6c3b5f6b8a1baf78eb1"),
         PageCharset::EucJp, PageCharset::EucJp, QStringLiteral("特許検索ｱ")},
        {"a meta in the body past the first bytes",
         "<html><head></head><body>" + filler + "<meta charset=utf-8>\n" + sjis, PageCharset::Cp932, PageCharset::Cp932,
         QStringLiteral("特許検索ｱ")},
        {"utf-8 under shift_jis",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n" + kLetters.toUtf8(),
         PageCharset::Cp932, PageCharset::Utf8, kLetters},
        {"utf-8 under none, past the first bytes", "<html><body>" + filler + kLetters.toUtf8(), PageCharset::Cp932,
         PageCharset::Utf8, kLetters},
        {"a meta within plaintext is its text", "<html><head><plaintext><meta charset=EUC-JP>\n" + sjis,
         PageCharset::Cp932, PageCharset::Cp932, QStringLiteral("特許検索ｱ")},
        {"shift_jis under none", "<html><body>\n" + sjis, PageCharset::Cp932, PageCharset::Cp932,
         QStringLiteral("特許検索ｱ")},
        {"shift_jis with one stray sequence that is utf-8", "<html><body>\n\xC3\xA7 " + sjis, PageCharset::Cp932,
         PageCharset::Cp932, QStringLiteral("特許検索ｱ")},
        // A page written out as UTF-8 with its head left as it was: UTF-8 whatever it declares.
        {"utf-8 under iso-8859-1",
         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">\n" + kLetters.toUtf8(),
         PageCharset::Windows1252, PageCharset::Utf8, kLetters},
        {"utf-8 under windows-1252", "<meta charset=\"windows-1252\">\n" + kLetters.toUtf8(), PageCharset::Windows1252,
         PageCharset::Utf8, kLetters},
        {"utf-8 under euc-jp",
         "<meta http-equiv=Content-Type content=\"text/html; charset=EUC-JP\">\n" + kLetters.toUtf8(),
         PageCharset::EucJp, PageCharset::Utf8, kLetters},
        {"utf-8 under euc-jp, past the first bytes", "<meta charset=euc-jp>\n" + filler + kLetters.toUtf8(),
         PageCharset::EucJp, PageCharset::Utf8, kLetters},
        {"utf-8 under a set browsers refuse", "<meta charset=iso-2022-kr>\n" + kLetters.toUtf8(),
         PageCharset::Replacement, PageCharset::Utf8, kLetters},
        {"euc-jp that is no utf-8 stays euc-jp",
         "<meta charset=euc-jp>\n" + QByteArray::fromHex("c6c3b5f6b8a1baf78eb1"), PageCharset::EucJp,
         PageCharset::EucJp, QStringLiteral("特許検索ｱ")},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::declaredPageCharset(c.page), c.declared);
        EXPECT_EQ(platform::pageCharset(c.page), c.read);
        EXPECT_TRUE(platform::decodePage(c.page).endsWith(c.text));
        const QString path = dir.write(QStringLiteral("page.htm"), c.page);
        EXPECT_EQ(platform::pageCharsetOfFile(path), c.read);
        QStringList streamed;
        EXPECT_TRUE(platform::forEachPageLine(path, [&](const QString& l) {
            streamed << l;
            return true;
        }));
        EXPECT_EQ(streamed, test::pageLines(path).value_or(QStringList()));
    }
}

// UTF-8 handed in blocks: a sequence cut by a block's end is whole with the next block; a cut
// one at the end, a lone continuation byte or an overlong form is not UTF-8.
TEST(PageText, Utf8CheckOverBlocks)
{
    const QByteArray text = kLetters.toUtf8() + QString::fromUcs4(U"\U0001F600").toUtf8();
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        platform::Utf8Check check;
        check.add(text.first(cut));
        check.add(text.sliced(cut));
        EXPECT_TRUE(check.valid());
        EXPECT_TRUE(check.multiByte());
    }
    const QByteArray bad[] = {text.first(text.size() - 1), "abc\x80", "\xC0\xAF", "\xE3\x81"};
    for (const QByteArray& b : bad) {
        platform::Utf8Check check;
        check.add(b);
        EXPECT_FALSE(check.valid()) << b.toHex().toStdString();
    }
    platform::Utf8Check ascii;
    ascii.add("plain <b>text</b>");
    EXPECT_TRUE(ascii.valid());
    EXPECT_FALSE(ascii.multiByte());
}

// EUC-JP letters of JIS X 0212 (three bytes after 0x8F) are kept, not "?".
TEST(PageText, EucJpKeepsTheLettersOfJisX0212)
{
    const QByteArray page = "<meta charset=euc-jp>\n" + QByteArray::fromHex("8fabb1a4a28fb0a1c6c3");
    EXPECT_TRUE(platform::decodePage(page).endsWith(QString::fromUtf8("éあ丂特")))
        << platform::decodePage(page).toStdString();
}

// A page that cannot be read says why.
TEST(PageText, WhyAPageCannotBeRead)
{
    test::TempDir dir;
    EXPECT_EQ(platform::pageTrouble(dir.write(QStringLiteral("ok.htm"), "<html>")), platform::PageTrouble::None);
    EXPECT_EQ(platform::pageTrouble(dir.file(QStringLiteral("gone.htm"))), platform::PageTrouble::Missing);
    EXPECT_EQ(platform::pageTrouble(dir.mkdir(QStringLiteral("folder.htm"))), platform::PageTrouble::NotAFile);
    // A table in UTF-16 (which the statistics read) is no trouble.
    EXPECT_EQ(platform::pageTrouble(dir.write(QStringLiteral("u16.csv"), QByteArray("\xFF\xFE<\0h\0", 6))),
              platform::PageTrouble::None);
    // A file whose reading fails: the process's memory at address 0.
    const QString unreadable = dir.file(QStringLiteral("mem.htm"));
    if (QFile::link(QStringLiteral("/proc/self/mem"), unreadable)) {
        QString why;
        EXPECT_EQ(platform::pageTrouble(unreadable, &why), platform::PageTrouble::ReadError);
        EXPECT_FALSE(why.isEmpty());
    }
    const QString locked = dir.write(QStringLiteral("locked.htm"), "<html>");
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    if (QFileInfo(locked).isReadable()) GTEST_SKIP() << "files stay readable for this user (root)";
    EXPECT_EQ(platform::pageTrouble(locked), platform::PageTrouble::NoPermission);
}

// A Western page is read as browsers read it: every label of windows-1252 (ISO-8859-1 and
// US-ASCII among them) gives its letters, 0x80 to 0x9F the typographic ones; a UTF-16 page by
// its byte order mark, whole or line by line.
TEST(PageText, EverySetABrowserReads)
{
    const QByteArray western = "Ren\xE9 M\xFCller & \xC6r\xF8, O\x92"
                               "Brien \x80";
    const QString westernText = QString::fromUtf8("René Müller & Ærø, O’Brien €");
    const QString u16 = QString::fromUtf8("Ærø ’ 特許 😀");
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (const QChar c : u16 + QStringLiteral("\r\nline 2\nline 3")) {
        le += char(c.unicode() & 0xFF), le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8), be += char(c.unicode() & 0xFF);
    }
    const struct {
        const char* name;
        QByteArray page;
        PageCharset charset;
        QString text;
    } cases[] = {
        {"iso-8859-1 as a Western server writes it",
         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">\n" + western,
         PageCharset::Windows1252, westernText},
        {"windows-1252 as a browser saves it", "<meta charset=\"windows-1252\">\n" + western, PageCharset::Windows1252,
         westernText},
        {"latin1 with blanks and case", "<meta charset=\" LATIN1 \">\n" + western, PageCharset::Windows1252,
         westernText},
        {"us-ascii", "<meta http-equiv=content-type content=\"text/html; charset=US-ASCII\">\n" + western,
         PageCharset::Windows1252, westernText},
        {"iso-8859-2",
         "<meta charset=latin2>\n\xA3\xF3"
         "d\xBC",
         PageCharset::Iso8859_2, QString::fromUtf8("Łódź")},
        {"koi8-r", "<meta charset=koi8-r>\n\xF0\xC1\xD4\xC5\xCE\xD4", PageCharset::Koi8R, QString::fromUtf8("Патент")},
        {"utf-16 declared means utf-8", "<meta charset=utf-16>\n" + westernText.toUtf8(), PageCharset::Utf8,
         westernText},
        {"utf-16 le by its mark", le, PageCharset::Utf16Le, u16 + QStringLiteral("\r\nline 2\nline 3")},
        {"utf-16 be by its mark", be, PageCharset::Utf16Be, u16 + QStringLiteral("\r\nline 2\nline 3")},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::declaredPageCharset(c.page), c.charset);
        EXPECT_EQ(platform::pageCharset(c.page), c.charset);
        EXPECT_TRUE(platform::decodePage(c.page).endsWith(c.text)) << platform::decodePage(c.page).toStdString();
        EXPECT_FALSE(platform::unreadablePageLabel(c.page));
        const QString path = dir.write(QStringLiteral("page.htm"), c.page);
        EXPECT_EQ(platform::pageCharsetOfFile(path), c.charset);
        EXPECT_EQ(platform::pageTrouble(path), platform::PageTrouble::None);
        const QStringList lines = test::pageLines(path).value_or(QStringList());
        QStringList streamed;
        EXPECT_TRUE(platform::forEachPageLine(path, [&](const QString& l) {
            streamed << l;
            return true;
        }));
        EXPECT_EQ(streamed, lines);
        EXPECT_TRUE(
            lines.join(QLatin1Char('\n')).endsWith(platform::cp932::splitLines(c.text).join(QLatin1Char('\n'))));
    }
    EXPECT_EQ(platform::pageCharsetNamed("ISO_8859-1:1987"), PageCharset::Windows1252);
    EXPECT_EQ(platform::pageCharsetNamed("ms932"), PageCharset::Cp932);
    EXPECT_EQ(platform::pageCharsetNamed("x-no-such-set"), std::nullopt);
    EXPECT_EQ(platform::pageCharsetName(PageCharset::Windows1252), "windows-1252");
    EXPECT_EQ(platform::pageCharsetName(PageCharset::Cp932), "Shift_JIS");
}

// A page whose declaration names no set, or a set that cannot be read, is named with its label
// before anything is read from it.
TEST(PageText, ALabelOfNoSetIsNamed)
{
    const struct {
        const char* name;
        QByteArray page;
        std::optional<QByteArray> label;
    } cases[] = {
        {"no set", "<meta charset=\"x-klingon\">\nabc", "x-klingon"},
        {"a set browsers refuse", "<meta http-equiv=Content-Type content=\"text/html; charset=ISO-2022-KR\">\nabc",
         "ISO-2022-KR"},
        {"no set, then one", "<meta charset=x-klingon><meta charset=utf-8>\nabc", std::nullopt},
        {"no declaration", "<html>abc", std::nullopt},
        {"a byte order mark over the label", "\xEF\xBB\xBF<meta charset=x-klingon>abc", std::nullopt},
        {"bytes that are utf-8 beyond ascii are read so", "<meta charset=x-klingon>\n" + kLetters.toUtf8(),
         std::nullopt},
        {"a set browsers refuse over utf-8 past the first bytes",
         "<meta charset=iso-2022-kr>\n" + QByteArray(70000, 'x') + kLetters.toUtf8(), std::nullopt},
        {"a set browsers refuse over bytes that are no utf-8", "<meta charset=iso-2022-kr>\n\xC6\xC3\xB5",
         "iso-2022-kr"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::unreadablePageLabel(c.page), c.label);
        QString detail;
        const auto trouble = platform::pageTrouble(dir.write(QStringLiteral("p.htm"), c.page), &detail);
        EXPECT_EQ(trouble, c.label ? platform::PageTrouble::UnknownCharset : platform::PageTrouble::None);
        if (c.label) EXPECT_EQ(detail, QString::fromLatin1(*c.label));
    }
}

namespace {
QString shownBytes(const QByteArray& b)
{
    QString out;
    for (const char c : b)
        out += uchar(c) == 0x1b  ? QStringLiteral("<ESC>")
               : uchar(c) < 0x80 ? QString(QLatin1Char(c))
                                 : QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    return out;
}
} // namespace

// Text written back into a page's set: the letters the set holds in runs, each run ending in the
// set's initial state, a letter it lacks as its reference between them; the bytes read back as
// the text with those references.
TEST(PageText, WrittenInRunsWithReferencesBetween)
{
    const struct {
        const char* name;
        PageCharset charset;
        QString text;
        QString read; // what the bytes decode to
        int jisRuns;  // ISO-2022-JP: switches into JIS X 0208
    } cases[] = {
        {"iso-2022-jp: the mark, a letter it lacks, the number after", PageCharset::Iso2022Jp,
         QStringLiteral("<CENTER><B><B>■不要■</B>Søren 特許€ US1000009B1</B>"),
         QStringLiteral("<CENTER><B><B>■不要■</B>S&#248;ren 特許&#8364; US1000009B1</B>"), 2},
        {"iso-2022-jp ending in a letter", PageCharset::Iso2022Jp, QStringLiteral("メモ"), QStringLiteral("メモ"), 1},
        {"euc-jp", PageCharset::EucJp, QStringLiteral("特許 😀 x"), QStringLiteral("特許 &#128512; x"), 0},
        {"windows-1252", PageCharset::Windows1252, QStringLiteral("Müller € 特"), QStringLiteral("Müller € &#29305;"),
         0},
        {"shift_jis: 〜 as its Windows twin", PageCharset::Cp932, QStringLiteral("〜 €"), QStringLiteral("～ &#8364;"),
         0},
        {"utf-16", PageCharset::Utf16Le, QStringLiteral("Søren 😀"), QStringLiteral("Søren 😀"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = platform::encodePageText(c.text, c.charset);
        EXPECT_EQ(platform::decodePageBytes(bytes, c.charset), c.read) << shownBytes(bytes).toStdString();
        if (c.charset != PageCharset::Iso2022Jp) continue;
        EXPECT_EQ(bytes.count("\x1b$B"), c.jisRuns) << shownBytes(bytes).toStdString();
        EXPECT_TRUE(bytes.sliced(bytes.lastIndexOf('\x1b')).startsWith("\x1b(B")) << shownBytes(bytes).toStdString();
        // What follows reads as written, in ASCII.
        const QByteArray more = bytes + "US1";
        EXPECT_EQ(platform::decodePageBytes(more, c.charset), c.read + QStringLiteral("US1"));
    }
}

// A page's bytes changed where its text changed: every other byte stays, also bytes that
// disagree with the declared set; where the change would write such bytes again, nothing.
TEST(PageText, EditedBytesKeepWhatDidNotChange)
{
    const QByteArray sjis = platform::cp932::encode(QStringLiteral("（特許）"));
    const QString mark = QStringLiteral("<font color=#ff0000 size=4><B>■不要■</B></font>");
    auto iso = [](const QString& t) { return platform::encodePageText(t, PageCharset::Iso2022Jp); };
    QByteArray le;
    for (const QChar ch : QStringLiteral("<B>Søren</B><CENTER><B>US1</B>\r\n"))
        le += char(ch.unicode() & 0xFF), le += char(ch.unicode() >> 8);
    const struct {
        const char* name;
        PageCharset charset;
        QByteArray bytes;
        QString before, after; // the text before the change and after it
    } cases[] = {
        {"iso-2022-jp", PageCharset::Iso2022Jp, iso(QStringLiteral("<B>特許</B><CENTER><B>US1</B>特許\r\n")),
         QStringLiteral("<CENTER><B>"), QStringLiteral("US1")},
        {"shift_jis bytes declared utf-8", PageCharset::Utf8, "<B>" + sjis + "</B><CENTER><B>US1</B>" + sjis + "\r\n",
         QStringLiteral("<CENTER><B>"), QStringLiteral("US1")},
        {"utf-16", PageCharset::Utf16Le, le, QStringLiteral("<CENTER><B>"), QStringLiteral("US1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString old = platform::decodePageBytes(c.bytes, c.charset);
        const qsizetype at = old.indexOf(c.before + c.after) + c.before.size();
        const QString marked = old.left(at) + mark + old.mid(at);
        const auto withMark = platform::editPageBytes(c.bytes, c.charset, marked);
        ASSERT_TRUE(withMark);
        EXPECT_EQ(platform::decodePageBytes(*withMark, c.charset), marked);
        const QByteArray markBytes = platform::encodePageText(mark, c.charset);
        EXPECT_EQ(withMark->size(), c.bytes.size() + markBytes.size());
        EXPECT_TRUE(withMark->contains(markBytes));
        EXPECT_EQ(platform::editPageBytes(*withMark, c.charset, old), c.bytes);
    }
    // The number changed where it stands beside bytes that disagree: they would be written again.
    const QByteArray disagree = "<B>US1" + sjis + "</B>";
    QString changed = platform::decodePageBytes(disagree, PageCharset::Utf8);
    changed.replace(QStringLiteral("US1"), QStringLiteral("US2"));
    EXPECT_FALSE(platform::editPageBytes(disagree, PageCharset::Utf8, changed));
    // A set that cannot be read gives nothing to change.
    EXPECT_FALSE(platform::editPageBytes("<B>abc</B>", PageCharset::Replacement, QStringLiteral("<B>abd</B>")));
}
