#include "FuzzCommon.h"
#include "patentweb/IndividualFiles.h"
#include "patentweb/ProcessedFile.h"
#include "patentweb/ProcessedRecord.h"
#include "platform/Cp932.h"

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::patentweb;

// A processed Patent Web file as the processed-file job reads it back (it may come from another
// machine or be edited by hand): the record count, the records cut by the reader, each record's
// fields as printed (number, title, clip, translation, memo) and as split into individual files.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    const QStringList lines = platform::cp932::splitLines(platform::cp932::decode(fuzz::bytes(data, qsizetype(size))));
    (void)processed::CountRecords(lines);
    processed::Reader reader(lines);
    while (const auto record = reader.next()) {
        fuzz::touch(record->numberText + record->title + record->clipId + record->translatedTitle + record->memo);
        fuzz::touch(ProcessedClipFileName(record->clipId));
        if (IsPlainFileName(record->number)) {
            // An individual file is made only under a plain name directly in its folder.
            if (record->number.contains(QLatin1Char('/')) || record->number.startsWith(QLatin1Char('.'))) std::abort();
            fuzz::touch(IndividualFileText(record->text, record->number, QStringLiteral("pw.example")));
        }
        QString text = record->text;
        const PatentWebRecord r = ParseProcessedRecord(text);
        fuzz::touch(r.NumberText + r.Title + r.Assignee + r.AbstractBlock + r.ClipName + r.IssueDate);
        const auto t = PrintedTranslation(record->text);
        fuzz::touch(t.text + t.memo);
        fuzz::touch(processed::RemoveTags(record->text));
        if (record->last) break;
    }
    return 0;
}
