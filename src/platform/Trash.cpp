#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tovrin::platform {

bool moveToTrash(const QString& path, QString* error)
{
    // QFile::moveToTrash falls back to the home trash when the volume has none; when that one
    // cannot be made either, it moves the file into the working folder instead. So the home
    // trash is made first, and a move that did not land at an absolute place is undone.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString homeTrash = data + QStringLiteral("/Trash");
    if (data.isEmpty() || QDir::isRelativePath(data) || !QDir().mkpath(homeTrash) || !QFileInfo(homeTrash).isDir()) {
        if (error) *error = QStringLiteral("no trash folder: ") + homeTrash;
        return false;
    }
    QFile file(path);
    if (!file.moveToTrash()) {
        if (error) *error = file.errorString();
        return false;
    }
    const QString landed = file.fileName();
    if (QDir::isRelativePath(landed)) {
        QDir().rename(landed, path);
        if (error) *error = QStringLiteral("no trash folder for ") + path;
        return false;
    }
    return true;
}

} // namespace tovrin::platform
