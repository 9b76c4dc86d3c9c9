#pragma once
#include "patentweb/PatentWebRecord.h"

#include <QString>

namespace tovrin::patentweb {

// One record of a processed Patent Web file (our own HTML file, or the page browser's join of
// individual files) as the processed-file job reads it: the record text from its "<HR>", its
// number heading "<CENTER><B>…</B>" (past the page browser's "■不要■" mark), the drawing clip
// from its "GETCLIP_" image name, and the bibliographic fields.

inline const QString kClipNamePrefix = QStringLiteral("GETCLIP_");
inline const QString kUnneededMarkEnd = QStringLiteral("■不要■</B>");

// Line breaks, "&#0160;" and "&nbsp;" become blanks, then "&#0038;" becomes "&".
void NormaliseProcessedRecord(QString& text);

// The clip name (the "GETCLIP_" name + ".png", "US" in front of a name that sorts before "AA"),
// the number text, the number (no blanks) and its head (up to the first blank, the whole number
// when it has none). The rest of the record is not looked at.
void ReadProcessedNumber(const QString& text, PatentWebRecord& r);

// Every field of a record to be printed: removes "<H>" and "</H><P>" from `text` first.
PatentWebRecord ParseProcessedRecord(QString& text);

// The translated title: from 22 characters after the first "<FONT COLOR=" to the next "</FONT>";
// empty when either is missing.
QString ProcessedTranslatedTitle(const QString& text);

// The translated text of a record (from "【分野】" or "【抄録】" to the first "<!■>", "</FONT>" or
// "<B>Abstract:") and the page browser's memo inside it, both without tags and with the field
// phrase repairs; both empty when the record has none.
struct ProcessedTranslation {
    QString text;
    QString memo;
};
ProcessedTranslation TakeProcessedTranslation(const QString& text);

} // namespace tovrin::patentweb
