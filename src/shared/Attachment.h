#pragma once
// The attachment file a user names for printing before the abstracts.
#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::shared {

// The lines an attachment prints: its first 100, the file read no further.
inline constexpr int kAttachmentLines = 100;

// An attachment is named by a bare file name of the program folder: no "/" or "\\", not "." or
// "..", not empty. A path elsewhere is refused.
bool isAttachmentName(const QString& name);

// The attachment's file: the bare name in the program folder, found without regard to case.
// Empty for a name that is not bare or a file that is not there.
QString attachmentFile(const QString& programFolder, const QString& name);

// The attachment's lines (its first kAttachmentLines), in the set a user's editor wrote them in
// (platform::readFirstWrittenLines), empty lines kept; nullopt when there is no such file or it
// cannot be read. Every reader (the viewer's box and print, the web printers, the options
// window's preview) takes the attachment through here.
std::optional<QStringList> readAttachment(const QString& programFolder, const QString& name);

} // namespace tovrin::shared
