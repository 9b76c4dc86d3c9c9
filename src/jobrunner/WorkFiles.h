#pragma once
#include "shared/SharedState.h"

#include <QString>
#include <QStringList>

namespace tovrin::jobrunner {

// The work files of the program folder. ConvertFrontDrawing makes the drawing's copy and bitmap,
// RunSortPass the sort file (its records: SortPass.h); EndJob and the viewer delete them, and
// RunSortPass the sort file before it writes it anew, all through RemoveWorkFile.
inline const QString kDrawingWorkFile = QStringLiteral("tokkyo.tif");
inline const QString kDrawingBitmap = QStringLiteral("tokkyo.bmp");
inline const QString kSortFileName = QStringLiteral("sortdt.txt");

// The sort file of the program folder.
QString sortFilePath(const shared::SharedState& state);
// The job runner's, the web print jobs' and the batch printers' work files: the drawing's bitmap
// and copy, and the sort file.
QStringList JobWorkFiles();
// Deletes a work file of the program folder under the name the program writes it by, in that
// case only (a file of another case is not the program's); nothing without a folder.
void RemoveWorkFile(const QString& programFolder, const QString& name);
// Deletes tokkyo.tif and tokkyo.bmp in the program folder.
void RemoveDrawingWorkFiles(const QString& programFolder);

} // namespace tovrin::jobrunner
