#pragma once
#include "batchprint/BatchBlock.h"
#include "jobrunner/Bibliography.h"

#include <QStringList>
#include <optional>

namespace tovrin::batchprint {

// The print windows' reading of a bij file: the job runner's reading over lines cleaned by the
// window's own mark-up routine, with "有" as "請求有", and for six a page the short date forms,
// the shorter F term lead-in and the foreign company endings cut.
jobrunner::BibliographicRecord ParsePrinterBibliography(Layout layout, const QStringList& lines);

// Reads `bij` of the document folder; nullopt when it cannot be opened.
std::optional<jobrunner::BibliographicRecord> ReadPrinterBibliography(Layout layout, const QString& documentFolder);

} // namespace tovrin::batchprint
