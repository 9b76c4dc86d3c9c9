/*
 * Resolves a user-named attachment to a file in the program folder and reads its opening lines. A
 * name with any path part is refused before the file lookup or the read is reached.
 */
#include "shared/Attachment.h"

#include "platform/FileRead.h"
#include "platform/TextLineReader.h"

namespace tovrin::shared {

bool isAttachmentName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

QString attachmentFile(const QString& programFolder, const QString& name)
{
    // An empty program folder gives no file at all, before any lookup is tried.
    if (programFolder.isEmpty() || !isAttachmentName(name)) return {};
    return platform::findFileNoCase(programFolder, name);
}

std::optional<QStringList> readAttachment(const QString& programFolder, const QString& name)
{
    const QString path = attachmentFile(programFolder, name);
    if (path.isEmpty()) return std::nullopt;
    return platform::readFirstWrittenLines(path, kAttachmentLines);
}

} // namespace tovrin::shared
