#pragma once
// The attachment file a user names for printing before the abstracts.
#include "platform/FileRead.h"

#include <QStringList>

#include <optional>

namespace tovrin::shared {

// The lines an attachment prints: its first 100, the file read no further.
inline constexpr int kAttachmentLines = 100;
inline std::optional<QStringList> readAttachmentLines(const QString& path)
{
    return platform::readFirstTextLines(path, kAttachmentLines);
}

} // namespace tovrin::shared
