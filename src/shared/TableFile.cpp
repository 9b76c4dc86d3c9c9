#include "shared/TableFile.h"
#include "platform/Cp932.h"
#include "platform/FileEncoding.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/LineReadings.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace tovrin::shared {

namespace {
bool cp932Holds(const QStringList& lines)
{
    return std::all_of(lines.begin(), lines.end(), [](const QString& l) { return platform::cp932::canEncode(l); });
}

// Whether a table's Shift-JIS bytes read back as its lines (in the forms the code page gives them).
// A reader of the whole file takes them as UTF-8 when they are all valid UTF-8 with a letter beyond
// ASCII; one that reads line by line weighs each line against the others.
bool readsBackAsShiftJis(const QByteArray& bytes, const QStringList& lines, TableReading reading)
{
    if (reading == TableReading::WholeFile) return platform::tableSetOf(bytes) == platform::TableSet::Cp932;
    const QStringList read = platform::linesInSet(bytes).lines;
    return std::equal(
        read.begin(), read.end(), lines.begin(), lines.end(),
        [](const QString& back, const QString& line) { return back == platform::cp932::windowsForms(line); });
}
} // namespace

QByteArray tableFileBytes(const QStringList& lines, TableReading reading, const QHash<QString, QByteArray>& kept)
{
    const auto encoded = [&](bool utf8) {
        QByteArray out = utf8 ? QByteArray(platform::kUtf8Mark) : QByteArray();
        for (const QString& line : lines) {
            if (const auto at = kept.constFind(line); at != kept.constEnd()) out += *at + "\r\n";
            else out += utf8 ? platform::encodeLineUtf8(line) : platform::encodeForFile(line) + "\r\n";
        }
        return out;
    };
    if (cp932Holds(lines)) {
        QByteArray bytes = kept.isEmpty() ? platform::encodeLines(lines) : encoded(false);
        if (readsBackAsShiftJis(bytes, lines, reading)) return bytes;
    }
    return kept.isEmpty() ? platform::encodeLinesUtf8(lines) : encoded(true);
}

QHash<QString, QByteArray> linesInNeitherSet(const QByteArray& old)
{
    QHash<QString, QByteArray> lines;
    platform::forEachLineInItsSet(old, old.size(), [&lines](const QString& line, QByteArrayView bytes) {
        const platform::LineReadings r = platform::weighReadings(bytes);
        if (!bytes.isEmpty() && !r.utf8 && !r.cp932) lines.insert(line, bytes.toByteArray());
        return true;
    });
    return lines;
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
    if (cp932Holds(lines)) {
        QByteArray bytes = old + lineEnd + platform::encodeLines(lines);
        if (readsBackAsShiftJis(bytes, lines, TableReading::WholeFile)) return bytes;
    }
    return mark + platform::cp932::decode(old).toUtf8() + lineEnd + platform::encodeLinesUtf8(lines).mid(mark.size());
}

bool writeTableFile(const QString& path, const QStringList& lines, QString* error, platform::LinkRule links)
{
    return platform::atomicWrite(path, tableFileBytes(lines), error, links);
}

} // namespace tovrin::shared
