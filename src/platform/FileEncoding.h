#pragma once
// The bytes of a text a writer puts into a file.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tovrin::platform {

// UTF-8's byte order mark: written before a UTF-8 table or page, told by every reader.
inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// The CP932 bytes of a text a writer puts into a file. The writer has given every letter CP932
// lacks the form its file's kind takes (a character reference, UTF-8, a refusal); one left is
// written "?" and told to the check.
QByteArray encodeForFile(const QString& text);
// CP932 text with every line ended by CR LF (encodeForFile).
QByteArray encodeLines(const QStringList& lines);
// UTF-8 with its byte order mark, every line ended by CR LF: a page we make of other pages' lines,
// whose own declarations the mark overrules in every browser; a table that holds a letter CP932
// lacks or whose CP932 bytes would read back as other letters (shared::tableFileBytes).
QByteArray encodeLinesUtf8(const QStringList& lines);
// One line of such a file with its CR LF, for a writer that hands its lines on as it makes them.
QByteArray encodeLineUtf8(const QString& line);

} // namespace tovrin::platform
