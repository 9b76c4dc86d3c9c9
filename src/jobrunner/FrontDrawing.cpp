/*
 * Finds a document folder's front drawing, copies it within its bound to a work file of the
 * program folder, has the session's drawing converter turn it into a bitmap and reads that bitmap
 * as the picture. The old work files are removed first, so a bitmap left by an earlier document is
 * not read. A drawing that cannot be read or converted is named in passedOver.
 */
#include "jobrunner/FrontDrawing.h"
#include "jobrunner/DocumentFiles.h"
#include "jobrunner/WorkFiles.h"

#include "platform/DrawingConverter.h"
#include "platform/FileRead.h"
#include "shared/Paths.h"

#include <QFile>
#include <QImageReader>

namespace tovrin::jobrunner {

// A folder name holding "TT" or "OO" in any of the listed cases takes drawing 3; every other name
// takes drawing 2.
int FrontDrawingNumber(const QString& documentFolder)
{
    const QString name = shared::lastComponent(documentFolder);
    for (const char* mark : {"TT", "OO", "Tt", "Oo", "tt", "oo"})
        if (name.contains(QLatin1String(mark))) return 3;
    return 2;
}

// Six digits padded with zeros: 3 gives "000003".
QString DrawingFileName(int number) { return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')); }

bool ConvertFrontDrawing(Session& session, const QString& drawingFile, QString* passedOver)
{
    const QString folder = session.state.ProgramFolder;
    RemoveDrawingWorkFiles(folder);
    const QString work = platform::joinPath(folder, kDrawingWorkFile);
    const QString bitmap = platform::joinPath(folder, kDrawingBitmap);
    platform::Refusal refused;
    if (!CopyDrawingToWork(drawingFile, work, &refused)) {
        if (passedOver && refused.why != platform::ReadRefusal::None)
            *passedOver = UnreadFileEntry(drawingFile, refused.why == platform::ReadRefusal::TooLarge);
        return false;
    }
    // Without a converter nothing is named in passedOver.
    if (!session.io.drawingConverter) return false;
    // The converter's success alone is not enough: the bitmap must exist too.
    const bool converted = session.io.drawingConverter->convert(work, bitmap) && QFile::exists(bitmap);
    if (!converted && passedOver) *passedOver = UndecodedDrawingEntry(drawingFile);
    return converted;
}

QImage LoadFrontDrawing(Session& session, const QString& documentFolder, QString* passedOver)
{
    const QString drawing =
        platform::findFileNoCase(documentFolder, DrawingFileName(FrontDrawingNumber(documentFolder)));
    // The work files are removed here as well, since ConvertFrontDrawing, which would remove them,
    // is not called.
    if (drawing.isEmpty()) {
        RemoveDrawingWorkFiles(session.state.ProgramFolder);
        return {};
    }
    if (!ConvertFrontDrawing(session, drawing, passedOver)) return {};
    QImageReader reader(platform::joinPath(session.state.ProgramFolder, kDrawingBitmap), "bmp");
    return reader.read();
}

} // namespace tovrin::jobrunner
