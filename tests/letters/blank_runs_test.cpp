// A run of blanks made one, by every caller: only " " counts as a blank; a full-width blank, a
// tab and a line end stay as they are. A no-break space and the line and paragraph separators
// read as a blank and CR LF, by every caller that reads them so.
#include "browsing/NumberLinks.h"
#include "jobrunner/UsListRows.h"
#include "patentweb/PatentWebRecord.h"
#include "platform/Letters.h"
#include "searchweb/AbstractText.h"
#include "support/Text.h"
#include "viewer/ClaimsText.h"
#include "viewer/DescriptionText.h"

#include <gtest/gtest.h>

#include <functional>

namespace tovrin {
namespace {

using test::S;

TEST(BlankRuns, OneBlankForEachRun)
{
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"", ""},       {" ", " "},      {"  ", " "},           {"a  b   c", "a b c"},
        {"   a", " a"}, {"a    ", "a "}, {"a \t  b", "a \t b"}, {"a \r\n  b", "a \r\n b"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(platform::collapseBlanks(QString::fromLatin1(r.in)), QString::fromLatin1(r.out)) << r.in;
    EXPECT_EQ(platform::collapseBlanks(S("甲　　乙  丙")), S("甲　　乙 丙"));

    // Each caller reads a text with runs of blanks as the text with one blank each. The number
    // links narrow a full-width blank to " " first, so there two of them become one blank. The US
    // classes of a Patent Web record are read from a list of their own.
    const struct {
        const char* name;
        std::function<QString(const QString&)> read;
        const char16_t* kept = u"装置　　です";
        const char16_t* spaced = u"USP  5 123  456 の  装置　　です   。";
        const char16_t* single = u"USP 5 123 456 の 装置　　です 。";
    } callers[] = {
        {"US title", [](const QString& t) { return jobrunner::cleanUsTitle(t); }},
        {"number links", [](const QString& t) { return browsing::PrepareLinkText(t, false); },
         u"US 5 123 456 の 装置 です"},
        {"Morvel abstract", [](const QString& t) { return searchweb::PrepareAbstractText(t); }},
        {"viewer's claims",
         [](const QString& t) {
             const QStringList lines{S("【請求項１】") + t};
             return viewer::composeClaims(jobrunner::DocumentLines(lines), S("●"));
         }},
        {"US classes", [](const QString& t) { return patentweb::ReformatUsClasses(t); }, u"428/212 123/456 789/012.3 ",
         u"  428212  123456   7890123  ", u"428212 123456 7890123 "},
        {"viewer's field text",
         [](const QString& t) {
             viewer::SectionFiles files;
             files.field = jobrunner::SectionText(QStringList{S("【技術分野】") + t});
             return viewer::composeFieldText(files, {});
         }},
    };
    for (const auto& c : callers) {
        SCOPED_TRACE(c.name);
        const QString read = c.read(QString::fromUtf16(c.spaced));
        EXPECT_EQ(read, c.read(QString::fromUtf16(c.single)));
        EXPECT_FALSE(read.contains(S("  ")));
        EXPECT_TRUE(read.contains(QString::fromUtf16(c.kept))) << read.toStdString();
    }
}

TEST(BlankRuns, NoBreakSpacesAndSeparatorsAsBlanksAndLineEnds)
{
    const struct {
        const char16_t* in;
        const char16_t* out;
    } rows[] = {
        {u"", u""},
        {u"a\u00a0b", u"a b"},
        {u"\u00a0\u00a0", u"  "},
        {u"a\u2028b\u2029c", u"a\r\nb\r\nc"},
        {u"\u2028\u2028", u"\r\n\r\n"},
        // Only these three: the narrow no-break space, a full-width blank, a tab and the line ends stay.
        {u"a\u202fb\u3000c\td\r\ne\nf", u"a\u202fb\u3000c\td\r\ne\nf"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(platform::plainBlanksAndLineEnds(QString::fromUtf16(r.in)), QString::fromUtf16(r.out))
            << QString::fromUtf16(r.in).toStdString();

    // Each caller reads a text with these letters as the text with blanks and CR LF.
    const struct {
        const char* name;
        std::function<QString(const QString&)> read;
    } callers[] = {
        {"number links", [](const QString& t) { return browsing::PrepareLinkText(t, true); }},
    };
    const QString letters = QString::fromUtf16(u"US5123123\u00a0\u00a0EP0512345\u2028特開平4-550123\u2029x");
    const QString plain = QString::fromUtf16(u"US5123123  EP0512345\r\n特開平4-550123\r\nx");
    for (const auto& c : callers) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(letters), c.read(plain));
    }
}

} // namespace
} // namespace tovrin
