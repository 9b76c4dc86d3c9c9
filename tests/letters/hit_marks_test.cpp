// Every reader that takes the hit marks "<H0>" and "</H0>" out of a document's text, also marks
// nested in one another (a removal closes up a new one): each reads the marked text as it reads
// the text without them.
#include "batchprint/TextRoutines.h"
#include "jobrunner/Bibliography.h"
#include "jobrunner/FieldParagraph.h"
#include "jobrunner/OutputRoute.h"
#include "jobrunner/SectionExtractor.h"
#include "jobrunner/UsBibliography.h"
#include "jobrunner/UsListRows.h"
#include "platform/Letters.h"
#include "support/Text.h"
#include "support/UsDocFolder.h"
#include "viewer/ClaimsText.h"
#include "viewer/DescriptionText.h"

#include <gtest/gtest.h>

#include <functional>

namespace tovrin {
namespace {

using test::S;

struct Reader {
    const char* name;
    std::function<QString(const QString&)> read; // a text in, what the reader makes of it
};

QString runnerField(const QString& text)
{
    jobrunner::SectionInput in;
    in.meaning = jobrunner::OutputMeaningOf(QStringLiteral("6"));
    const jobrunner::SectionLoader load = [&](jobrunner::SectionFile f) -> std::optional<jobrunner::SectionText> {
        if (f == jobrunner::SectionFile::Field) return jobrunner::SectionText(QStringList{S("【技術分野】") + text});
        return std::nullopt;
    };
    QString out;
    for (const auto& o : jobrunner::ExtractSections(in, load).outputs) out += o.text + QLatin1Char('|');
    return out;
}

TEST(HitMarks, EveryReaderOfWholeMarksGivesOneAnswer)
{
    using batchprint::Layout;
    const std::vector<Reader> readers{
        {"the home", [](const QString& t) { return platform::withoutHitMarks(t); }},
        {"bij reader, title",
         [](const QString& t) { return jobrunner::ParseBibliography(QStringList{S("【発明の名称】") + t}).Title; }},
        {"US bibliography, title",
         [](const QString& t) {
             return jobrunner::parseUsBibliography({test::us::tagLine(S("[54]TITLE_OF_INVENTION:"), t)}).Title;
         }},
        {"US claims text", [](const QString& t) { return jobrunner::usClaimsText(t); }},
        {"US abstract text", [](const QString& t) { return jobrunner::usAbstractText(t).value_or(S("(none)")); }},
        {"runner's field section", runnerField},
        {"a field heading without text",
         [](const QString& t) {
             const QStringList lines{S("【技術分野】"), t.mid(2, t.size() - 4)};
             return QString::number(jobrunner::HeadingWithoutText(jobrunner::DocumentLines(lines)));
         }},
        {"viewer's claims",
         [](const QString& t) {
             const QStringList lines{S("【請求項１】") + t};
             return viewer::composeClaims(jobrunner::DocumentLines(lines), S("●"));
         }},
        {"viewer's field text",
         [](const QString& t) {
             viewer::SectionFiles files;
             files.field = jobrunner::SectionText(QStringList{S("【技術分野】") + t});
             files.means = jobrunner::SectionText(QStringList{S("【課題を解決するための手段】") + t});
             return viewer::composeFieldText(files, {});
         }},
        {"batch print, two a page", [](const QString& t) { return batchprint::StripMarkupTags(Layout::Two, t); }},
        {"batch print, three a page", [](const QString& t) { return batchprint::StripMarkupTags(Layout::Three, t); }},
        {"batch print, six a page", [](const QString& t) { return batchprint::StripMarkupTags(Layout::Six, t); }},
    };
    // The marked text and the text without its marks, between letters that stay.
    const struct {
        const char* marked;
        const char* bare;
    } texts[] = {
        {"a<H0>b</H0>c", "abc"}, {"a<H0>b<H0>c", "abc"}, {"<H<H0>0>", ""},       {"<H</H0>0>", ""},
        {"<<H0>H0>x", "x"},      {"</<H0>H0>", ""},      {"x</H0</H0>>y", "xy"}, {"<H0<H0>>", ""},
    };
    for (const auto& t : texts) {
        const QString marked = S("装置") + QString::fromLatin1(t.marked) + S("です");
        const QString bare = S("装置") + QString::fromLatin1(t.bare) + S("です");
        EXPECT_EQ(platform::withoutHitMarks(marked), bare) << t.marked;
        for (const Reader& r : readers) {
            SCOPED_TRACE(std::string(r.name) + ": " + t.marked);
            EXPECT_EQ(r.read(marked), r.read(bare));
        }
    }
    // A piece of a mark is text to a reader of whole marks; the batch printers other than two a
    // page also remove the pieces.
    EXPECT_EQ(platform::withoutHitMarks(S("</H0")), S("</H0"));
    EXPECT_EQ(batchprint::StripMarkupTags(Layout::Two, S("</H0")), S("</H0"));
    EXPECT_EQ(batchprint::StripMarkupTags(Layout::Three, S("a</H0<H1>")), S("a1>"));
}

} // namespace
} // namespace tovrin
