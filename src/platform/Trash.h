#pragma once
#include <QString>

namespace tovrin::platform {

// Moves a file or folder into the desktop trash (freedesktop Trash: the home trash under
// $XDG_DATA_HOME, or the trash of the volume that holds it), where the user can restore it.
// False, with nothing moved, when there is no trash to move it to.
bool moveToTrash(const QString& path, QString* error = nullptr);

} // namespace tovrin::platform

