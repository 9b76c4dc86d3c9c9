#include "shared/TableFile.h"
#include "platform/Cp932.h"
#include "platform/FileReplace.h"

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

QByteArray appendedTableBytes(const QByteArray& old, const QStringList& lines)
{
    static const QByteArray mark = QByteArrayLiteral("\xEF\xBB\xBF");
    if (old.startsWith(mark)) return old + platform::encodeLinesUtf8(lines).mid(mark.size());
    if (cp932Holds(lines)) return old + platform::encodeLines(lines);
    return mark + platform::cp932::decode(old).toUtf8() + platform::encodeLinesUtf8(lines).mid(mark.size());
}

bool writeTableFile(const QString& path, const QStringList& lines, QString* error, platform::LinkRule links)
{
    return platform::atomicWrite(path, tableFileBytes(lines), error, links);
}

} // namespace tovrin::shared
