#pragma once
#include "shared/Session.h"

#include <QImage>
#include <QString>

namespace tovrin::jobrunner {

// Turns a drawing file into tokkyo.bmp in the program folder: both work files are deleted, the
// drawing is copied to tokkyo.tif and converted there. Finished when it returns; true when
// tokkyo.bmp holds this drawing (never a bitmap left by an earlier document). A drawing that gave
// no picture (no regular file, too large, empty, not decoded) is put in `passedOver`, when given,
// as its entry of the files passed over (UnreadFilesText).
bool ConvertFrontDrawing(Session& session, const QString& drawingFile, QString* passedOver = nullptr);
// The converted front drawing of a document folder (the file FrontDrawingNumber names); a null
// image when there is none. `passedOver` as above.
QImage LoadFrontDrawing(Session& session, const QString& documentFolder, QString* passedOver = nullptr);
// The number of a document's front drawing file: 3 ("000003") when the document folder's own
// name holds "TT", "OO", "Tt", "Oo", "tt" or "oo" (kinds whose drawings begin there), else 2.
// Only the folder's own name is looked at, never the folders above it (a login name such as
// "matt" must not change the choice). The one rule of the job runner, viewer and batch printers.
int FrontDrawingNumber(const QString& documentFolder);
// "000002" for 2, "000010" for 10: the name of a drawing file by its number.
QString DrawingFileName(int number);

} // namespace tovrin::jobrunner
