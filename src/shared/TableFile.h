#pragma once
#include "platform/LinkRule.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tovrin::shared {

// The bytes of a table file for the spreadsheet, CR LF after every line: Shift-JIS, as every
// file of the program; a table that holds a letter Shift-JIS lacks (an applicant "Müller" of a
// UTF-8 download) is written in UTF-8 with its byte order mark instead, so that no letter
// becomes "?".
QByteArray tableFileBytes(const QStringList& lines);
// The bytes of a data file that grows by blocks, `old` with `lines` after it, in the set the
// table reader reads `old` in (platform::tableSetOf): UTF-8 or UTF-16 as it is (no second mark),
// Shift-JIS otherwise. The first block that holds a letter Shift-JIS lacks turns a Shift-JIS file
// into UTF-8 with its mark, the old part decoded as it was read. A last old line without its line
// end gets one, and a DOS end-of-file byte behind the table (platform::tableEnd) is dropped, so
// that the old part reads back as it was.
QByteArray appendedTableBytes(const QByteArray& old, const QStringList& lines);
// The table written whole in place of the file (platform::atomicWrite, a link under the name
// taken as `links` tells).
bool writeTableFile(const QString& path, const QStringList& lines, QString* error = nullptr,
                    platform::LinkRule links = platform::LinkRule::StayInFolder);

} // namespace tovrin::shared
