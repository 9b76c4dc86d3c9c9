/*
 * Builds a document's heading lines from the lines of its bibliographic "bij" file. Both public
 * entry points pass the lines to composeHeadingOf as a visitor callback: composeHeading from a
 * list already in memory, readHeading from the file read out of the folder. composeHeadingOf
 * parses the record once. It then assembles the counter-and-numbers line, the parties line, the
 * class line and the title line. Each line is cut to a width that is smaller when large type is
 * set.
 */
#include "viewer/DocumentHeading.h"

#include "shared/NumberText.h"
#include "jobrunner/Bibliography.h"
#include "platform/Letters.h"
#include "viewer/TextSteps.h"

namespace tovrin::viewer {

namespace {

const QString kPlaceholder = QStringLiteral("(　　　　　)");
const QString kRequested = QStringLiteral("有");
const QString kRequestedShown = QStringLiteral("請求有");

} // namespace

namespace {

DocumentHeading composeHeadingOf(const jobrunner::ForEachBijLine& bijLines, const HeadingContext& c)
{
    // The examined number is shown once, beside its own date.
    const jobrunner::BibliographicRecord r =
        jobrunner::ParseBibliography(bijLines, jobrunner::ExaminedNumberUse::ExaminedOnly);

    // DocNumber prefers the patent number and falls back to the publication number; KeyNumber is
    // taken from the record unchanged.
    DocumentHeading h;
    h.KeyNumber = r.KeyNumber;
    const QString& publication = r.PublicationNumber; // cut before its "("
    h.DocNumber = r.PatentNumber.isEmpty() ? publication : r.PatentNumber;
    const QString examRequest = r.ExamRequest == kRequested ? kRequestedShown : r.ExamRequest;

    const QString sp = QStringLiteral(" ");
    // The counter leaves out skipped and excluded documents. For example, position 5 with 2
    // skipped, 25 items and 3 excluded gives numberText(3) + "／22 ".
    QString n = shared::numberText(c.position - c.skippedCount) + QStringLiteral("／") +
                QString::number(c.itemCount - c.excludedCount) + sp;
    // Each number goes in only when present, together with its date, and every part is followed by
    // one blank.
    if (!r.PatentNumber.isEmpty()) n += r.PatentNumber + sp + r.IssueDate + sp;
    if (!r.ExaminedNumber.isEmpty()) n += r.ExaminedNumber + sp + r.ExaminedDate + sp;
    if (!publication.isEmpty()) n += publication + sp + r.PublicationDate + sp;
    n += r.ApplicationNumber + sp + r.ApplicationDate + sp + examRequest;
    // The claim count follows the exam request text directly, with no blank between them.
    if (!r.ClaimCount.isEmpty()) n += r.ClaimCount + QStringLiteral("項");
    n += QStringLiteral("(") + r.PageCount + QStringLiteral("頁)");
    h.NumberLine = n;

    QString inventors = r.Inventors.isEmpty() ? kPlaceholder : r.Inventors;
    // Strips every character at or below U+0020 (blanks and control characters). The full-width
    // blanks of kPlaceholder are above that, so they stay.
    inventors.removeIf([](QChar ch) { return ch.unicode() <= 0x20; });
    // The applicants and the inventors are joined with no separator before the cut.
    h.PartiesLine = platform::cutWithMark((r.Applicants.isEmpty() ? kPlaceholder : r.Applicants) + inventors,
                                          c.largeType ? 50 : 53);
    h.ClassLine = platform::cutAtLastBlank(r.IpcText, c.largeType ? 92 : 100, platform::NoBlank::MarkAlone);
    QString title = r.Title;
    // Only the first carriage return is taken out of the title.
    const qsizetype cr = title.indexOf(QLatin1Char('\r'));
    if (cr >= 0) title.remove(cr, 1);
    h.TitleLine = platform::cutWithMark(title, c.largeType ? 49 : 53);
    return h;
}

} // namespace

DocumentHeading composeHeading(const QStringList& bijLines, const HeadingContext& c)
{
    return composeHeadingOf(
        [&bijLines](const jobrunner::BijLineVisitor& visit) {
            for (const QString& l : bijLines) visit(l);
        },
        c);
}

std::optional<DocumentHeading> readHeading(const QString& folder, const HeadingContext& context)
{
    const auto text = jobrunner::ReadBijText(folder);
    if (!text) return std::nullopt;
    return composeHeadingOf(jobrunner::BijTextLines(*text), context);
}

} // namespace tovrin::viewer
