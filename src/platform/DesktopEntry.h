#pragma once
#include <QString>
#include <QStringList>

namespace tovrin::platform {

// The desktop's default application for a MIME type, as the desktop itself chooses it: the
// "[Default Applications]" of the mimeapps.list files, else the first entry of the installed
// applications' mimeinfo.cache, in the XDG search order. Empty when there is none.
QString defaultDesktopEntry(const QString& mimeType);

// The command of a desktop entry (its Exec line, split into the program and its arguments, with
// the field codes such as %U left out). Empty when the entry is not installed or has no command.
QStringList desktopEntryCommand(const QString& desktopId);

} // namespace tovrin::platform
