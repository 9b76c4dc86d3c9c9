/*
 * Names the program folder's work files and deletes them. Each deletion goes through
 * RemoveWorkFile, which does nothing when the folder string is empty.
 */
#include "jobrunner/WorkFiles.h"

#include "platform/FileRead.h"

#include <QFile>

namespace tovrin::jobrunner {

QString sortFilePath(const shared::SharedState& state)
{
    return platform::joinPath(state.ProgramFolder, kSortFileName);
}

QStringList JobWorkFiles() { return {kDrawingBitmap, kDrawingWorkFile, kSortFileName}; }

void RemoveWorkFile(const QString& programFolder, const QString& name)
{
    // QFile::remove returns false for a file that is already gone. That result is ignored, so a
    // missing file is not an error.
    if (!programFolder.isEmpty()) QFile::remove(platform::joinPath(programFolder, name));
}

void RemoveDrawingWorkFiles(const QString& programFolder)
{
    RemoveWorkFile(programFolder, kDrawingWorkFile);
    RemoveWorkFile(programFolder, kDrawingBitmap);
}

} // namespace tovrin::jobrunner
