#include "shared/TableFile.h"
#include "platform/Cp932.h"
#include "platform/FileEncoding.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace tovrin::shared {

namespace {
bool cp932Holds(const QStringList& lines)
{
    return std::all_of(lines.begin(), lines.end(), [](const QString& l) { return platform::cp932::canEncode(l); });
}
} // namespace

QByteArray tableFileBytes(const QStringList& lines)
{
    if (cp932Holds(lines)) return platform::encodeLines(lines);
    return platform::encodeLinesUtf8(lines);
}

QByteArray appendedTableBytes(const QByteArray& file, const QStringList& lines)
{
    using platform::TableSet;
    static const QByteArray mark(platform::kUtf8Mark);
    // The table ends at its end-of-file byte: the block goes in its place, so the old part reads
    // back as it did.
    const QByteArray old = file.first(platform::tableEnd(file));
    const TableSet set = platform::tableSetOf(old);
    if (set == TableSet::Utf16LE || set == TableSet::Utf16BE) {
        const auto encoding = set == TableSet::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        const QString text = QStringDecoder(encoding)(QByteArrayView(old).sliced(2));
        QString added =
            text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r') ? QString() : QStringLiteral("\r\n");
        for (const QString& line : lines) added += line + QStringLiteral("\r\n");
        return old + QStringEncoder(encoding)(added);
    }
    const bool open = !old.isEmpty() && !old.endsWith('\n') && !old.endsWith('\r') && old != mark;
    const QByteArray lineEnd = open ? QByteArrayLiteral("\r\n") : QByteArray();
    if (set == TableSet::Utf8 || set == TableSet::Utf8Marked)
        return old + lineEnd + platform::encodeLinesUtf8(lines).mid(mark.size());
    if (cp932Holds(lines)) return old + lineEnd + platform::encodeLines(lines);
    return mark + platform::cp932::decode(old).toUtf8() + lineEnd + platform::encodeLinesUtf8(lines).mid(mark.size());
}

bool writeTableFile(const QString& path, const QStringList& lines, QString* error, platform::LinkRule links)
{
    return platform::atomicWrite(path, tableFileBytes(lines), error, links);
}

} // namespace tovrin::shared
