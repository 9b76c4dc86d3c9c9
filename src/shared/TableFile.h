#pragma once
#include "platform/LinkRule.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace tovrin::shared {

// How a table file is read back, which its writer checks its Shift-JIS bytes against: whole, in
// the one set its bytes show (platform::forEachTableLine, platform::tableSetOf), or line by line,
// each line in its own set (platform::forEachLineInItsSet: the keyword lists).
enum class TableReading { WholeFile, LineByLine };
// The bytes of a table file for the spreadsheet, CR LF after every line: Shift-JIS, as every
// file of the program; a table that holds a letter Shift-JIS lacks (an applicant "Müller" of a
// UTF-8 download) is written in UTF-8 with its byte order mark instead, so that no letter
// becomes "?", and so is one whose Shift-JIS bytes would read back as other letters under
// `reading` (a table of only "罐詰" or "ﾗｲﾅｰ", whose bytes are valid UTF-8 as well).
// A line found in `kept` goes as the bytes given there (linesInNeitherSet).
QByteArray tableFileBytes(const QStringList& lines, TableReading reading = TableReading::WholeFile,
                          const QHash<QString, QByteArray>& kept = {});
// The lines of `old`, a file read line by line that a writer replaces, whose bytes are valid in
// neither set, by the text the reader made of them: the writer puts such a line back as its bytes
// while its text stands, so that no byte of it is lost.
QHash<QString, QByteArray> linesInNeitherSet(const QByteArray& old);
// The bytes of a data file that grows by blocks, `old` with `lines` after it, in the set the
// table reader reads `old` in (platform::tableSetOf): UTF-8 or UTF-16 as it is (no second mark),
// Shift-JIS otherwise. The first block that holds a letter Shift-JIS lacks, or whose Shift-JIS
// bytes would turn the file into one read as UTF-8, turns a Shift-JIS file into UTF-8 with its
// mark, the old part decoded as it was read. A last old line without its line end gets one, and a
// DOS end-of-file byte behind the table (platform::tableEnd) is dropped, so that the old part
// reads back as it was.
QByteArray appendedTableBytes(const QByteArray& old, const QStringList& lines);
// The table written whole in place of the file (platform::atomicWrite, a link under the name
// taken as `links` tells).
bool writeTableFile(const QString& path, const QStringList& lines, QString* error = nullptr,
                    platform::LinkRule links = platform::LinkRule::StayInFolder);

} // namespace tovrin::shared
