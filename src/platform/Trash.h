#pragma once
#include <QDateTime>
#include <QString>

namespace tovrin::platform {

// Moves a file or folder into the desktop trash, where the user can restore it, as the
// freedesktop trash format has it: into the home trash ($XDG_DATA_HOME/Trash) when it lies on
// the home trash's file system, else into the trash of its volume ("$topdir/.Trash/$uid" when the
// administrator made one, else "$topdir/.Trash-$uid"), with an info entry whose Path is the
// percent-encoded UTF-8 path (relative to the volume's top in a volume trash). False, with
// nothing moved, when there is no trash to move it to.
bool moveToTrash(const QString& path, QString* error = nullptr);

// The info entry of a trashed file: "[Trash Info]", its Path and DeletionDate lines.
QByteArray trashInfo(const QString& path, const QDateTime& deleted);

} // namespace tovrin::platform
