#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tovrin::platform {

// Moves a file or folder into the desktop trash, where the user can restore it, as the
// freedesktop trash format has it: into the home trash ($XDG_DATA_HOME/Trash) when it lies on
// the home trash's file system, else into the trash of its volume ("$topdir/.Trash/$uid" when the
// administrator made one, else "$topdir/.Trash-$uid"), with an info entry whose Path is the
// percent-encoded UTF-8 path (relative to the volume's top in a volume trash). The volume and the
// Path are those of where the file really lies: a folder reached through a link goes to the trash
// of the volume that holds it and is restored to its real place. False, with nothing moved, when
// there is no trash to move it to.
bool moveToTrash(const QString& path, QString* error = nullptr);
// The same with the mount points given (as mountPoints() reads them), for tests.
bool moveToTrash(const QString& path, const QStringList& mounts, QString* error = nullptr);

// The mount points of this system (/proc/self/mountinfo); empty when they cannot be read.
QStringList mountPoints();
// The top folder of the volume that holds `realPath` (a path without links): the longest of
// `mounts` that holds it; with no mounts, the highest folder of the same device.
QString volumeTop(const QString& realPath, const QStringList& mounts);

// The info entry of a trashed file: "[Trash Info]", its Path and DeletionDate lines.
QByteArray trashInfo(const QString& path, const QDateTime& deleted);

} // namespace tovrin::platform
