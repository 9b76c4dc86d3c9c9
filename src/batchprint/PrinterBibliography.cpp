/*
 * Reads a document's bibliography for the batch print windows. Both entry points hand their lines
 * to one parse step, which wraps the line source so that each line is stripped of the window's
 * mark-up before the job runner's parser sees it, then adjusts the parsed record.
 * ReadPrinterBibliography first reads the folder's bij text and gives nullopt for an empty folder
 * or unreadable text.
 */
#include "batchprint/PrinterBibliography.h"
#include "batchprint/TextRoutines.h"
#include "shared/EraDate.h"

namespace tovrin::batchprint {

namespace {

jobrunner::BibliographicRecord parse(Layout layout, const jobrunner::ForEachBijLine& lines)
{
    // Lines are cleaned one at a time as the parser visits them; no cleaned list is built.
    const jobrunner::ForEachBijLine cleaned = [&](const jobrunner::BijLineVisitor& visit) {
        lines([&](const QString& l) { visit(StripMarkupTags(layout, l)); });
    };
    auto r = jobrunner::ParseBibliography(cleaned, jobrunner::ExaminedNumberUse::ExaminedOnly);
    // Only the exact value "有" is rewritten; any other value stays as parsed.
    if (r.ExamRequest == QStringLiteral("有")) r.ExamRequest = QStringLiteral("請求有");
    if (layout == Layout::Six) {
        // All eleven fields, the claim and page counts included, go through the same
        // shortDottedDate conversion.
        for (QString* v : {&r.PatentNumber, &r.RegistrationDate, &r.IssueDate, &r.ExaminedNumber, &r.ExaminedDate,
                           &r.PublicationNumber, &r.PublicationDate, &r.ApplicationNumber, &r.ApplicationDate,
                           &r.ClaimCount, &r.PageCount})
            *v = shared::shortDottedDate(*v);
        const QString lead = QStringLiteral("，　Ｆﾀｰﾑ ");
        // Only the first occurrence of the lead-in loses the full-width blank after its comma.
        if (const auto at = r.IpcText.indexOf(lead); at >= 0)
            r.IpcText.replace(at, lead.size(), QStringLiteral("，Ｆﾀｰﾑ "));
        // Each name is cut as it is added, so one name's foreign ending never takes the later names.
        QStringList names = r.Applicants.split(QLatin1Char(';'));
        for (QString& n : names) n = CutForeignCompanyEnding(n);
        r.Applicants = names.join(QLatin1Char(';'));
    }
    return r;
}

} // namespace

jobrunner::BibliographicRecord ParsePrinterBibliography(Layout layout, const QStringList& lines)
{
    return parse(layout, [&lines](const jobrunner::BijLineVisitor& visit) {
        for (const QString& l : lines) visit(l);
    });
}

std::optional<jobrunner::BibliographicRecord> ReadPrinterBibliography(Layout layout, const QString& documentFolder)
{
    // An empty folder gives nullopt before any file is read.
    if (documentFolder.isEmpty()) return std::nullopt;
    const auto text = jobrunner::ReadBijText(documentFolder);
    if (!text) return std::nullopt;
    return parse(layout, jobrunner::BijTextLines(*text));
}

} // namespace tovrin::batchprint
