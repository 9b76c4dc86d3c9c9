/*
 * Exercises the citation code end to end on fixed inputs. It covers reading patent targets from
 * typed or pasted text, deciding when a long text is a number list, and naming report and count
 * files. It also covers rewriting the data-folder line of QZsrk.INF on load, parsing fetched and
 * saved citation pages, handling login replies and their follow-up path, and writing the two count
 * CSV files. Inputs come from support builders (citation replies, saved pages, mixed-encoding
 * texts) together with a temporary folder and a test session whose dialogs are recorded. The two
 * helpers in the unnamed namespace run a SavedPageReader over lines and turn a citing table into
 * comparable owner lines.
 */
#include "citation/CitationRun.h"
#include "citation/CitationTargets.h"
#include "citation/CitingPage.h"
#include "citation/CountFiles.h"
#include "citation/OwnerMerge.h"
#include "platform/Cp932.h"
#include "platform/FileReplace.h"
#include "support/BrowserSavedPage.h"
#include "support/CitingPageBuilder.h"
#include "support/InputForms.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QFile>

#include <functional>

#include <QLocale>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::citation;

// Targets are the seven-character tokens and the eight-digit patents of today, written with or
// without commas and kind codes; every other number is named, never dropped without a word.
TEST(CitationTargets, NumbersAreTargetsOrNamed)
{
    // Each case gives the text, whether it is read with normalising on, the targets expected in
    // order, the numbers named as not targets, and the repeats; repeated defaults to empty, so
    // most cases leave it out.
    const struct {
        const char* text;
        bool normalise;
        QStringList numbers;
        QStringList dropped;
        QStringList repeated = {};
    } cases[] = {
        {"US5123456, us5234567 re35123", true, {"5123456", "5234567", "RE35123"}, {}},
        {"5,123,456 12345678 D345678 US6000001", true, {"5123456", "12345678", "6000001"}, {"345678"}},
        {"ＵＳ６１２３４５６\tRE35123\r\n", true, {"6123456", "RE35123"}, {}},
        {"us5234567 re35123", false, {"5234567"}, {"35123"}}, // no upper-casing on the run
        // A reissue or patent with any kind after it, as typed or pasted, on the load and the run.
        {"US10876543 B2 USRE49012E1 US11765432", true, {"10876543", "RE49012", "11765432"}, {}},
        {"US10876543 B2 USRE49012E1 US11765432", false, {"10876543", "RE49012", "11765432"}, {}},
        {"RE49,012 E US 10,876,543 B2 USRE49013E2 US7120345E",
         false,
         {"RE49012", "10876543", "RE49013", "7120345"},
         {}},
        {"ＵＳＲＥ４９０１２Ｅ１ US10876543Ｂ２ ＵＳ７１２０３４５ Ｂ１", true, {"RE49012", "10876543", "7120345"}, {}},
        {"ＵＳＲＥ４９０１２Ｅ１ US10876543Ｂ２ ＵＳ７１２０３４５ Ｂ１",
         false,
         {"RE49012", "10876543", "7120345"},
         {}},
        // The same patent in two forms is one target; the repeat is named.
        {"7,120,345 7120345 US7120345B2 RE49,012 E RE49012E1",
         true,
         {"7120345", "RE49012"},
         {},
         {"7120345", "7120345", "RE49012"}},
        {"7,120,345 7120345", false, {"7120345"}, {}, {"7120345"}},
        {"5123456 5234567  合計 2件", false, {"5123456", "5234567"}, {}},
        {"US10987654 B2, US7654321 B1, RE48765", true, {"10987654", "7654321", "RE48765"}, {}},
        {"US10987654 B2, US7654321 B1, RE48765", false, {"10987654", "7654321", "RE48765"}, {}},
        {"US 10,987,654 B2 USRE48,765 E 5123456,5234567", false, {"10987654", "RE48765", "5123456", "5234567"}, {}},
        {"US10987654B2 RE48765E US9876543B1", true, {"10987654", "RE48765", "9876543"}, {}},
        // Published applications, dates of a copied page, numbers of other lengths: named.
        {"US20240098765 A1, US 2024/0098765 A1, 19990105 20010522 US123456789",
         true,
         {},
         {"20240098765", "2024/0098765", "19990105", "20010522", "123456789"}},
        {"Text6", false, {}, {}},
        // Short numbers of a copied text are no number meant, unless written after "US".
        {"Abstract line 12 (1,234) &#0038; US 5123 us512", true, {}, {"5123", "512"}},
    };
    // SCOPED_TRACE puts the case's text on any failure, since the cases share one loop and would
    // otherwise be indistinguishable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto t = ParseTargetNumbers(QString::fromUtf8(c.text), c.normalise);
        // t.numbers is copied into a QStringList so the comparison checks order too; the expected
        // lists follow first appearance in the text, e.g. "7,120,345 7120345 US7120345B2" gives
        // one "7120345" and two repeats.
        EXPECT_EQ(QStringList(t.numbers.begin(), t.numbers.end()), c.numbers);
        EXPECT_EQ(t.dropped, c.dropped);
        EXPECT_EQ(t.repeated, c.repeated);
    }
    // The messages shown to the user: repeats are listed after a fixed sentence, and the dropped
    // list is followed by a blank line (two CRLF) and the rule for what counts as a target.
    EXPECT_EQ(RepeatedNumbersText({QStringLiteral("7120345")}),
              QStringLiteral("次の番号は重複しているため，１回だけ分析します；7120345"));
    EXPECT_EQ(DroppedNumbersText({QStringLiteral("20240098765"), QStringLiteral("345678")}),
              QStringLiteral("次の番号は対象にしていません；20240098765 345678\r\n\r\n"
                             "対象は米国特許の番号（7桁または8桁）と再発行特許の番号（RE "
                             "と5桁）です。公開番号（年と7桁）は対象になりません。"));
    // TargetBoxText joins the targets with single spaces, then adds two spaces and the total; with
    // no targets only " 合計 0件" is left, still starting with a space.
    const auto t = ParseTargetNumbers(QStringLiteral("US5123456, us5234567 re35123"), true);
    EXPECT_EQ(TargetBoxText(t), QStringLiteral("5123456 5234567 RE35123  合計 3件"));
    EXPECT_EQ(TargetBoxText(ParseTargetNumbers(QStringLiteral("none"), true)), QStringLiteral(" 合計 0件"));
    // A report is named "CT" plus the target plus ".htm", so target 5123456 gives CT5123456.htm.
    EXPECT_EQ(ReportFileName(t.numbers.front()), QStringLiteral("CT5123456.htm"));

    // Up to 2000 characters any non-empty text counts as number mode, even 2000 'x' characters;
    // only the empty text does not.
    EXPECT_TRUE(IsNumberModeText(QString(2000, QLatin1Char('x'))));
    EXPECT_FALSE(IsNumberModeText(QString()));
    // Past 2000 characters: a list when every word gives a number or is a separator.
    QStringList lines;
    // Each line is "US", a seven-digit number stepping by 7 from 5100000, and "B1", 11 characters
    // plus CRLF, so 160 lines come to 160 × 13 − 2 = 2078 characters; the assert makes sure the
    // long-text rule is what is tested.
    for (int i = 0; i < 160; ++i) lines << QStringLiteral("US%1B1").arg(5100000 + i * 7);
    const QString list = lines.join(QStringLiteral("\r\n"));
    ASSERT_GT(list.size(), 2000);
    // Every printable ASCII character is moved by 0xFEE0 to its full-width form, e.g. 'U' (0x55)
    // becomes 0xFF35; spaces and line ends stay as they are.
    QString wide = lines.join(QStringLiteral("\n"));
    for (QChar& c : wide)
        if (c > QLatin1Char(' ') && c.unicode() < 0x7F) c = QChar(c.unicode() + 0xFEE0);
    // The kinds written apart, as a sheet's column or a patent's reference list has them.
    QStringList apart;
    // English grouping writes the number with commas and the kind follows after a blank; i % 3
    // nonzero gives B1, so i = 0 gives "US 5,100,000 E" and i = 1 gives "US 5,100,007 B1".
    for (int i = 0; i < 160; ++i)
        apart
            << QStringLiteral("US %1 %2").arg(QLocale(QLocale::English).toString(5100000 + i * 7), i % 3 ? "B1" : "E");
    const QString apartList = apart.join(QStringLiteral("\n"));
    QString apartWide = apartList;
    for (QChar& c : apartWide)
        if (c > QLatin1Char(' ') && c.unicode() < 0x7F) c = QChar(c.unicode() + 0xFEE0);
    // Each long text is paired with whether it must be read as a list: separators, full width,
    // kinds apart and published applications keep it a list, while stray words, a leading kind
    // code, markup or a note line do not.
    const struct {
        const char* name;
        QString text;
        bool numbers;
    } longTexts[] = {
        {"160 targets one a line", list, true},
        {"separated by \"、\" and blanks, \"US\" apart", lines.join(QStringLiteral(" 、 US ")), true},
        {"in full width", wide, true},
        {"with a published application", list + QStringLiteral("\nUS 2024/0098765"), true},
        {"kinds written apart (\"US 5,100,007 B1\")", apartList, true},
        {"kinds written apart, in full width", apartWide, true},
        {"a published application with its kind apart", list + QStringLiteral("\nUS 2024/0098765 A1"), true},
        {"a word of two letters after a number", list + QStringLiteral("\nUS 5123456 BY"), false},
        {"a kind code with no number before it", QStringLiteral("B1\n") + list, false},
        {"a saved page", QStringLiteral("<HTML><BODY>") + list + QStringLiteral("</BODY></HTML>"), false},
        {"a list under a note", QStringLiteral("引用調査\n") + list, false},
        {"long text", QString(2001, QLatin1Char('x')), false},
    };
    // The case's name is streamed into the failure message because this loop has no SCOPED_TRACE.
    for (const auto& c : longTexts) EXPECT_EQ(IsNumberModeText(c.text), c.numbers) << c.name;

    // The window's load takes the 160 targets into its box.
    test::TempDir dir;
    test::TestSession ts;
    // Pointing the program folder at the temporary directory keeps any file the load writes (such
    // as QZsrk.INF) inside it.
    ts.state().ProgramFolder = dir.path();
    // The full 160-line list, past 2000 characters, must still load as targets: all 160 are kept,
    // the first one is remembered without its "US" and kind, and no message is shown.
    const auto load = LoadCitationInput(*ts.session, list);
    EXPECT_TRUE(load.numberMode);
    EXPECT_EQ(load.targets.numbers.size(), 160u);
    EXPECT_EQ(load.firstTarget, QStringLiteral("5100000"));
    EXPECT_TRUE(ts.dialogs.messages().isEmpty());
}

TEST(CitationTargets, FirstTargetAndFileNames)
{
    // The title after "PatSearch - " gives the first target with its kind code cut off,
    // "US5123456B1" to "US5123456", and a reissue keeps its "USRE" prefix.
    EXPECT_EQ(FirstTargetFromPage({QStringLiteral("x"), QStringLiteral("<TITLE>PatSearch - US5123456B1</TITLE>")}),
              QStringLiteral("US5123456"));
    EXPECT_EQ(FirstTargetFromPage({QStringLiteral("<TITLE>PatSearch - USRE35123E</TITLE>")}),
              QStringLiteral("USRE35123"));
    // Without a closing "</TITLE>" or "<" after the title there is no target, even when a number
    // is present.
    EXPECT_FALSE(FirstTargetFromPage({QStringLiteral("PatSearch - US5123456B1 no tag")}).has_value());
    // The first title line decides, even when it names no number.
    EXPECT_FALSE(
        FirstTargetFromPage({QStringLiteral("PatSearch - 12345<"), QStringLiteral("PatSearch - US5123456B1<")}));

    // The report name loses its ".htm" and gains "-K.csv" for input order or "-KS.csv" for the
    // count-sorted file, inside the given folder; a name with no extension, like Text1, is used
    // whole.
    const auto names = CountFileNamesFor(QStringLiteral("/d"), QStringLiteral("CTUS5123456.htm"));
    EXPECT_EQ(names.inputOrder, QStringLiteral("/d/CTUS5123456-K.csv"));
    EXPECT_EQ(names.byCount, QStringLiteral("/d/CTUS5123456-KS.csv"));
    EXPECT_EQ(CountFileNamesFor(QStringLiteral("/d"), QStringLiteral("Text1")).inputOrder,
              QStringLiteral("/d/Text1-K.csv"));
    // A report name must be a bare file name: path separators, parent references, empty and blank
    // names are all refused.
    for (const char* bad : {"../x.htm", "a/b.htm", "", "  "})
        EXPECT_FALSE(IsPlainReportName(QString::fromUtf8(bad))) << bad;
    EXPECT_TRUE(IsPlainReportName(QStringLiteral("CT5123456.htm")));
}

TEST(CitationLoad, DataFolderLineIsReplacedNeverAdded)
{
    test::TempDir dir;
    test::TestSession ts;
    ts.state().ProgramFolder = dir.path();
    // This value must replace the old folder in the file written by the load below.
    ts.state().DataFolder = QStringLiteral("/data/new");
    // Only a line that starts with the "データフォルダ=" key is rewritten; the "ファミリー=" line holds the
    // key inside its value and must come back unchanged.
    dir.writeLines(QStringLiteral("QZsrk.INF"),
                   {QStringLiteral("[QZsrk.INF]"), QStringLiteral("データフォルダ=old"),
                    QStringLiteral("ファミリー=/xxデータフォルダ=/a.csv,b,c,d"), QStringLiteral("ヘッダー=h")});
    const auto load = LoadCitationInput(*ts.session, QStringLiteral("US5123456"));
    EXPECT_TRUE(load.numberMode);
    EXPECT_EQ(test::readLines(dir.file(QStringLiteral("QZsrk.INF"))),
              (QStringList{QStringLiteral("[QZsrk.INF]"), QStringLiteral("データフォルダ=/data/new"),
                           QStringLiteral("ファミリー=/xxデータフォルダ=/a.csv,b,c,d"), QStringLiteral("ヘッダー=h")}));

    // With no data-folder line the file is expected byte for byte as written, so the load adds no
    // line; an empty input also leaves no wk.txt behind.
    const QByteArray without = platform::encodeLines({QStringLiteral("[QZsrk.INF]"), QStringLiteral("ヘッダー=h")});
    dir.write(QStringLiteral("QZsrk.INF"), without);
    LoadCitationInput(*ts.session, QString());
    EXPECT_EQ(test::readAll(dir.file(QStringLiteral("QZsrk.INF"))), without);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("wk.txt"))));

    // Opened on the folder the file holds, whatever sets its lines are in: the file stays as it
    // was, line ends aside.
    ts.state().DataFolder = QStringLiteral("/home/u/帆布");
    // The transcript length is taken once so each form in the loop can show the load added no
    // dialog.
    const size_t said = ts.dialogs.transcript.size();
    // Each mixed-encoding form of the file is loaded in turn; the bytes expected back come from
    // the same form's helper, so only line endings may differ from what was written.
    for (const test::forms::MixedTextForm& form : test::forms::mixedTextForms()) {
        SCOPED_TRACE(form.name);
        dir.write(QStringLiteral("QZsrk.INF"), test::forms::mixedText(form));
        LoadCitationInput(*ts.session, QStringLiteral("US5123456"));
        EXPECT_EQ(ts.dialogs.transcript.size(), said);
        EXPECT_EQ(test::readAll(dir.file(QStringLiteral("QZsrk.INF"))),
                  test::forms::mixedTextWrittenBack(form, test::forms::mixedTextLines(form)));
    }
}

// Two citing rows are built so the count text and the number of image-link marks can both be
// checked against two.
TEST(CitingPage, FetchedPageGivesCitedCountAndRows)
{
    const std::vector<test::CitingSpec> citing{{"US6000001B1", "19990105", "Sony Corporation"},
                                               {"US6000002A", "20000105", "Xerox Corporation"}};
    // The reply builder takes the cited numbers and citing rows; parsing must give the cited
    // numbers in page order.
    const auto page = ParseCitationPage(test::CitationReply({"US4000001", "US4000002"}, citing));
    EXPECT_EQ(page.cited, (std::vector<QString>{"US4000001", "US4000002"}));
    EXPECT_TRUE(page.hasCitingHeading);
    // The count keeps the leading blank it has inside the heading's parentheses, " 2", rather than
    // a bare number.
    EXPECT_EQ(page.countText, QStringLiteral(" 2"));
    // The citing rows start at the first "<tr " and hold one "border=0></a>" image link per citing
    // patent.
    EXPECT_TRUE(page.citingRows.startsWith(QStringLiteral("<tr ")));
    EXPECT_EQ(page.citingRows.count(QStringLiteral("border=0></a>")), 2);

    // The cited list stops at a "<DD>" whose quote lies more than 50 characters after it.
    const QString far = QStringLiteral("<B>Patents Cited</B><DD><A HREF='US1'>x<DD>") + QString(51, QLatin1Char('x')) +
                        QStringLiteral("'US2'");
    EXPECT_EQ(ParseCitationPage(far).cited, (std::vector<QString>{"US1"}));
    // The third builder argument set to false leaves out the citing heading, and the flag must
    // follow.
    EXPECT_FALSE(ParseCitationPage(test::CitationReply({}, {}, false)).hasCitingHeading);
    // A heading whose parentheses hold no digits gives an empty count text rather than a number.
    EXPECT_TRUE(ParseCitationPage(QStringLiteral("<B>Patents Citing This One (x):</B>")).countText.isEmpty());
}

TEST(CitingPage, LoginRepliesAndFollowUp)
{
    // TicketFromReply gives the digits after "ticket=" in a positive reply, an empty string when
    // the reply names no ticket value, and no value at all for a refused login.
    EXPECT_EQ(TicketFromReply(QStringLiteral("YES ticket=4711")), QStringLiteral("4711"));
    EXPECT_EQ(TicketFromReply(QStringLiteral("ticket: none here")), QString());
    EXPECT_FALSE(TicketFromReply(QStringLiteral("NO Invalid user")).has_value());

    const QString reply =
        QStringLiteral("Loading MPLink ... <a href=\"/cgi-bin/patgo.pl?ticket=4711&env=cit&patnum=US5123456\">");
    // PatgoLinkPosition finds where the patgo.pl link starts in the reply; FollowUpPath reads the
    // path from there, here through to the target's patnum.
    const auto pos = PatgoLinkPosition(reply);
    EXPECT_EQ(FollowUpPath(reply, pos, QStringLiteral("US5123456")),
              QStringLiteral("/cgi-bin/patgo.pl?ticket=4711&env=cit&patnum=US5123456"));
    // Paths that hold "//", an "@", a scheme such as "http:" or a double quote are refused, so the
    // follow-up always stays a plain path on the same host.
    for (const char* bad :
         {"/cgi-bin/patgo.pl?ticket=1&x=//evil.example&patnum=", "/cgi-bin/patgo.pl?ticket=1&u=a@b&patnum=",
          "/cgi-bin/patgo.pl?ticket=1&u=http:x&patnum=", "/cgi-bin/patgo.pl?ticket=1\" onx=\"&patnum="}) {
        const QString r = QString::fromUtf8(bad);
        EXPECT_FALSE(FollowUpPath(r, PatgoLinkPosition(r), QStringLiteral("US1"))) << bad;
    }
    // Position 0 on a path with no closing quote and no patnum part gives no follow-up path.
    EXPECT_FALSE(FollowUpPath(QStringLiteral("/cgi-bin/patgo.pl?ticket=1"), 0, QStringLiteral("US1")));
}

TEST(CitingPage, SavedPageReading)
{
    test::SavedPageSpec spec;
    spec.cited = {QStringLiteral("US4000001"), QStringLiteral("US4000002")};
    spec.citing = {{"US6000001B1", "19990105", "Sony Corporation"}, {"US6000002B1", "20000105", "Xerox Corporation"}};
    // Lines are fed until feed() returns false, and finish() then closes whatever section is still
    // open; the helper readLines below does the same.
    auto read = [](const QStringList& lines) {
        SavedPageReader r;
        for (const auto& l : lines)
            if (!r.feed(l)) break;
        r.finish();
        return r;
    };
    {
        const auto r = read(test::SavedCitingPage(spec));
        EXPECT_EQ(r.cited(), spec.cited);
        EXPECT_EQ(r.citingTable().count(QStringLiteral("border=0></a>")), 2);
        EXPECT_FALSE(r.citingTable().contains(QStringLiteral("Back to top")));
        // The second and third CENTER blocks after "Go to first matching" hold the head text;
        // PlainPageText removes tags and decodes entities, so the third comes back as plain text.
        EXPECT_EQ(r.secondCenterText().trimmed(), QStringLiteral("Widget holder"));
        EXPECT_EQ(PlainPageText(r.thirdCenterText()), QStringLiteral("Acme & Sons Co."));
    }
    {
        // No cited list: the citing heading ends the cited phase and its rows are gathered.
        spec.citedSection = false;
        const auto r = read(test::SavedCitingPage(spec));
        EXPECT_TRUE(r.cited().empty());
        EXPECT_EQ(r.citingTable().count(QStringLiteral("border=0></a>")), 2);
    }
    {
        // One long line holds everything: the citing rows end at the next "<B>".
        spec.citedSection = true;
        const auto r = read({test::SavedCitingPage(spec).join(QLatin1Char(' '))});
        EXPECT_EQ(r.cited(), spec.cited);
        EXPECT_EQ(r.citingTable().count(QStringLiteral("border=0></a>")), 2);
        EXPECT_FALSE(r.citingTable().contains(QStringLiteral("Back to top")));
    }
    {
        // Fewer than 30 lines after "Go to first matching": no head blocks.
        const auto r =
            read({QStringLiteral("Go to first matching"), QStringLiteral("<CENTER>a</CENTER><CENTER>b</CENTER>")});
        EXPECT_TRUE(r.secondCenterText().isEmpty());
    }
}

namespace {

// Walks the table with CitingTableCursor and writes each entry as number, year and owner joined by
// blanks; the date 19990105 shows as the year 1999.
QStringList citingOwners(const QString& table)
{
    QStringList owners;
    CitingTableCursor cursor(table);
    CitingEntry e;
    while (cursor.next(e))
        owners << e.number + QLatin1Char(' ') + e.yearText.toString() + QLatin1Char(' ') + e.owner.toString();
    return owners;
}

// Gives the reader its lines one by one, stopping early when feed() refuses more, then calls
// finish() before handing the reader back.
SavedPageReader readLines(const QStringList& lines)
{
    SavedPageReader r;
    for (const auto& l : lines)
        if (!r.feed(l)) break;
    r.finish();
    return r;
}

} // namespace

// The same pages written as the service writes them, with every tag in upper case, and as today's
// browsers save them (lower case, values quoted): the same cited list, owners and head blocks.
TEST(CitingPage, MarksHoldInAnyCaseAndWithQuotedValues)
{
    const std::vector<test::CitingSpec> citing{{"US6000001B1", "19990105", "Sony Corporation"},
                                               {"US6000002B1", "20000105", "Xerox Corporation"}};
    // The owner lines are the same for every form, which shows the tag case and the quoting have
    // no effect on what is read.
    const QStringList owners{"US6000001B1 1999 Sony Corporation", "US6000002B1 2000 Xerox Corporation"};
    const std::vector<QString> cited{"US4000001", "US4000002"};
    // Each form rewrites a page built in the service's own style: unchanged, all tags upper case,
    // as a browser saves it, or lower case with single-quoted values.
    const struct {
        const char* name;
        std::function<QString(const QString&)> form;
    } forms[] = {
        {"as the service writes it", [](const QString& p) { return p; }},
        {"every tag in upper case", [](const QString& p) { return test::RewriteTags(p, true); }},
        {"saved by a browser", [](const QString& p) { return test::AsSavedByBrowser(p); }},
        {"lower case, values in single quotes", [](const QString& p) { return test::RewriteTags(p, false, u'\''); }},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        const auto page = ParseCitationPage(f.form(test::CitationReply(cited, citing)));
        EXPECT_EQ(page.cited, cited);
        EXPECT_EQ(page.countText, QStringLiteral(" 2"));
        EXPECT_EQ(citingOwners(page.citingRows), owners);

        test::SavedPageSpec spec;
        spec.cited = cited;
        spec.citing = citing;
        // Each form is also read as a saved page, with and without the cited list, split into
        // lines and joined onto one line.
        for (const bool citedSection : {true, false}) {
            SCOPED_TRACE(citedSection ? "with a cited list" : "without a cited list");
            spec.citedSection = citedSection;
            const QString text = f.form(test::SavedCitingPage(spec).join(QLatin1Char('\n')));
            for (const bool oneLine : {false, true}) {
                const auto r =
                    readLines(oneLine ? QStringList{QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))}
                                      : text.split(QLatin1Char('\n')));
                // Without a cited section the reader must return an empty cited list, not the
                // citing numbers.
                EXPECT_EQ(r.cited(), citedSection ? cited : std::vector<QString>{});
                EXPECT_EQ(citingOwners(r.citingTable()), owners);
                EXPECT_FALSE(r.citingTable().contains(QStringLiteral("Back to top"), Qt::CaseInsensitive));
                if (oneLine) continue; // the head blocks come from 30 lines
                EXPECT_EQ(r.secondCenterText().trimmed(), QStringLiteral("Widget holder"));
                EXPECT_EQ(PlainPageText(r.thirdCenterText()), QStringLiteral("Acme & Sons Co."));
            }
        }
    }

    // A page as the service writes it keeps "<B>" and "<b>" apart: a lower-case "<b>" inside its
    // citing table does not end the table.
    test::SavedPageSpec spec;
    spec.citing = citing;
    QStringList lines = test::SavedCitingPage(spec);
    // The lower-case "<b>" row goes in just before the line ahead of "</table>", inside the table;
    // the same two owners must still be read.
    lines.insert(lines.indexOf(QStringLiteral("</table>")) - 1, QStringLiteral("<tr><td><b>Reexamined</b></td></tr>"));
    EXPECT_EQ(citingOwners(readLines(lines).citingTable()), owners);
    // So does its cited list: "<dd>" in lower case is no entry there.
    EXPECT_EQ(ParseCitationPage(QStringLiteral("<B>Patents Cited</B><DD>'US1'<dd>'US2'")).cited,
              std::vector<QString>{"US1"});
}

TEST(CitingPage, CitedLinksEndAtBlankOrTag)
{
    // Each number follows an image link and ends at a blank or at the next tag, as the "<br>"
    // after US4000002 shows.
    QString text =
        QStringLiteral("<img border=0></a>US4000001 <img border=0></a>US4000002<br><img border=0></a>US4000003");
    std::vector<QString> out;
    ParseCitedLinks(text, out);
    EXPECT_EQ(out, (std::vector<QString>{"US4000001", "US4000002", "US4000003"}));
    // ParseCitedLinks uses up its input, leaving the string empty once every link has been taken.
    EXPECT_TRUE(text.isEmpty());
    // The image link in any case, its value quoted or not; a "0" that ends no image link is no mark.
    text = QStringLiteral(
        "<IMG BORDER=0></A>US1 <img border=\"0\"></a>US2 <img border='0' /></a>US3 <img width=\"10\"></a>US4"
        " 0<a>US5 <img border=\"01\"></a>US6 <img border=\"0\">US7</a>");
    out.clear();
    ParseCitedLinks(text, out);
    EXPECT_EQ(out, (std::vector<QString>{"US1", "US2", "US3", "US4"}));
    // Numeric entity codes are decoded, &#0038; to "&" and &#0160; to a plain blank.
    EXPECT_EQ(ReplaceEntityCodes(QStringLiteral("A&#0038;B&#0160;C")), QStringLiteral("A&B C"));
    EXPECT_EQ(PlainPageText(QStringLiteral("<b>AT&amp;T</b> &#0038; Co")), QStringLiteral("AT&T & Co"));
}

TEST(CountFiles, SortAndFiles)
{
    // CountRow joins target and count with a comma, and the empty last row becomes the blank line
    // each file ends with.
    std::vector<QString> rows{
        CountRow("USA", " 1"), CountRow("USB", " 2"), CountRow("USC", " 1"), CountRow("USD", " 2"), {}};
    test::TempDir dir;
    const QString k = dir.file(QStringLiteral("CT-K.csv")), ks = dir.file(QStringLiteral("CT-KS.csv"));
    ASSERT_TRUE(WriteCountFiles(k, ks, rows, QDate(2026, 3, 9), nullptr));
    // The input-order file has a title ending in the date, a blank line, the header, then the rows
    // as given.
    EXPECT_EQ(test::readLines(k),
              (QStringList{QStringLiteral("被引用回数データ（入力順） 　　 03-09-2026"), QString(),
                           QStringLiteral("USP No.,被引用回数"), "USA, 1", "USB, 2", "USC, 1", "USD, 2", ""}));
    // The sorted file lists the rows with the highest count first.
    EXPECT_EQ(test::readLines(ks),
              (QStringList{QStringLiteral("被引用回数データ（回数ソート済み） 　　 03-09-2026"), QString(),
                           QStringLiteral("USP No.,被引用回数"), "USB, 2", "USD, 2", "USC, 1", "USA, 1", ""}));
    EXPECT_TRUE(test::readAll(k).endsWith("\r\n\r\n"));
    // A folder that does not exist makes the write fail.
    EXPECT_FALSE(WriteCountFiles(dir.file(QStringLiteral("no/such/K.csv")), ks, rows, QDate(2026, 3, 9), nullptr));
    // This is still the file from the first write; its rows need nothing beyond Shift-JIS, so no
    // byte-order mark is written.
    EXPECT_FALSE(test::readAll(k).startsWith("\xEF\xBB\xBF")); // Shift-JIS while it can hold every letter

    // Rows holding letters Shift-JIS lacks: both files in UTF-8 with their mark, read back whole.
    std::vector<QString> wide{CountRow(QStringLiteral("Søren Møller AG"), " 1"),
                              CountRow(QStringLiteral("𠮷野 Weiß"), " 2")};
    ASSERT_TRUE(WriteCountFiles(k, ks, wide, QDate(2026, 3, 9), nullptr));
    for (const QString& file : {k, ks}) {
        EXPECT_TRUE(test::readAll(file).startsWith("\xEF\xBB\xBF"));
        // The date still closes the title line once the file is written in UTF-8.
        EXPECT_EQ(test::readLines(file).value(0).right(10), QStringLiteral("03-09-2026"));
    }
    // mid(3) skips the title, the blank line and the header; with no empty row the files end right
    // after the data.
    EXPECT_EQ(test::readLines(k).mid(3),
              (QStringList{QStringLiteral("Søren Møller AG, 1"), QStringLiteral("𠮷野 Weiß, 2")}));
    EXPECT_EQ(test::readLines(ks).mid(3),
              (QStringList{QStringLiteral("𠮷野 Weiß, 2"), QStringLiteral("Søren Møller AG, 1")}));
    // A target a spreadsheet would take for a formula is written as text; a count, even a
    // negative one, stays a number.
    EXPECT_EQ(CountRow(QStringLiteral("=HYPERLINK(1)"), QStringLiteral("-3")), QStringLiteral("'=HYPERLINK(1),-3"));
    EXPECT_EQ(CountRow(QStringLiteral("US5123456"), QStringLiteral(" 12")), QStringLiteral("US5123456, 12"));
}
