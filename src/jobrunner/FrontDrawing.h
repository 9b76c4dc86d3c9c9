#pragma once
#include "shared/Session.h"

#include <QImage>
#include <QString>

namespace tovrin::jobrunner {

inline const QString kDrawingWorkFile = QStringLiteral("tokkyo.tif");
inline const QString kDrawingBitmap = QStringLiteral("tokkyo.bmp");
inline const QString kFrontDrawingFile = QStringLiteral("000002");

// Turns a drawing file into tokkyo.bmp in the program folder: both work files are deleted, the
// drawing is copied to tokkyo.tif and converted there. Finished when it returns; true when
// tokkyo.bmp holds this drawing (never a bitmap left by an earlier document).
bool ConvertFrontDrawing(Session& session, const QString& drawingFile);
// The converted front drawing of a document folder ("000002"); a null image when there is none.
QImage LoadFrontDrawing(Session& session, const QString& documentFolder);
// Deletes tokkyo.tif and tokkyo.bmp in the program folder.
void RemoveDrawingWorkFiles(const QString& programFolder);

} // namespace tovrin::jobrunner
