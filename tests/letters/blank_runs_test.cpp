// A run of blanks made one, by every caller: only " " counts as a blank; a full-width blank, a
// tab and a line end stay as they are.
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

} // namespace
} // namespace tovrin
