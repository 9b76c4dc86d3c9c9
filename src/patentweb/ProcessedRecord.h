#pragma once
#include "patentweb/PatentWebRecord.h"
#include "patentweb/ProcessedFile.h"

#include <QString>

namespace tovrin::patentweb {

// The fields of a processed Patent Web record as the three-a-page print takes them.

// The drawing clip's file name: the "GETCLIP_" name + ".png", "US" in front of a name that
// sorts before "AA" (one beginning with a digit); empty without a name.
QString ProcessedClipFileName(const QString& clipId);

// Every field of a record to be printed, from its normalised text: "<H>" and "</H><P>" are
// removed first, references of letters beyond ASCII read as the letters; the number past the page browser's mark, the title and the clip come from the
// processed-file reader, the rest is searched on from the title. `translatedTitle`, when given,
// receives the reader's translated title of the same text.
PatentWebRecord ParseProcessedRecord(QString& text, QString* translatedTitle = nullptr);

// The translated text and the memo of a record, cleaned for printing (no tags, no line ends,
// the field phrases repaired); both empty when the record has none.
processed::ProcessedTranslation PrintedTranslation(const QString& text);

} // namespace tovrin::patentweb
