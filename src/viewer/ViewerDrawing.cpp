/*
 * Finds, counts and prepares a document's drawing files, and computes the drawing pane's zoom and
 * pan geometry. countDrawings fixes the first file number and the count. prepareDrawing uses them
 * with an index to copy one drawing to the work file and convert it into the program folder's
 * bitmap. zoomDrawing derives the factor, the image rectangle and the scroll values from a dragged
 * rectangle. panLeft and panTop read the zoom corners and factor kept in SharedState, which
 * orderZoomCorners puts in order.
 */
#include "viewer/ViewerDrawing.h"
#include "jobrunner/DocumentFiles.h"

#include "jobrunner/FrontDrawing.h"
#include "jobrunner/WorkFiles.h"
#include "platform/DrawingConverter.h"
#include "platform/FileRead.h"
#include "shared/Paths.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <utility>

namespace tovrin::viewer {

namespace {

QString drawingFile(const QString& folder, int number)
{
    // Only two digits are kept: 2 gives "000002", and 105 gives "000005".
    return platform::joinPath(folder,
                              QStringLiteral("0000") + QStringLiteral("%1").arg(number % 100, 2, 10, QLatin1Char('0')));
}

bool readable(const QString& path) { return platform::isReadableFile(path); }

} // namespace

DrawingFiles countDrawings(const QString& folder)
{
    DrawingFiles files;
    if (folder.isEmpty()) return files;
    const bool has2 = readable(drawingFile(folder, 2));
    const bool has3 = readable(drawingFile(folder, 3));
    files.noDrawing = !has2 && !has3;
    files.firstNumber = (!has2 || jobrunner::FrontDrawingNumber(folder) == 3) ? 3 : 2;
    int n = files.firstNumber;
    while (n <= 99 && readable(drawingFile(folder, n))) ++n;
    files.count = n - files.firstNumber;
    return files;
}

QString prepareDrawing(Session& session, const QString& folder, const DrawingFiles& files, int index,
                       QString* passedOver)
{
    const QString programFolder = session.state.ProgramFolder;
    // Old work files are removed first, so a failed copy or conversion cannot leave the previous
    // drawing's bitmap to be shown.
    jobrunner::RemoveDrawingWorkFiles(programFolder);
    const QString work = platform::joinPath(programFolder, jobrunner::kDrawingWorkFile);
    const QString bitmap = platform::joinPath(programFolder, jobrunner::kDrawingBitmap);
    // The bitmap path is returned even when no bitmap was made.
    if (folder.isEmpty() || files.noDrawing) return bitmap;
    const int first = files.firstNumber + index;
    bool copied = false;
    QString source;
    // Up to seven numbers are tried, first through first + 6, stopping at the first copy that
    // succeeds. For example, first number 2 with index 1 tries 3 to 9.
    for (int n = first; n <= first + 6 && n <= 99 && !copied; ++n) {
        source = drawingFile(folder, n);
        copied = jobrunner::CopyDrawingToWork(source, work);
    }
    // A drawing that cannot be converted leaves no bitmap: the display then shows none, and the
    // file is named.
    if (copied && session.io.drawingConverter && !session.io.drawingConverter->convert(work, bitmap) && passedOver)
        *passedOver = jobrunner::UndecodedDrawingEntry(source);
    return bitmap;
}

QString drawingCounter(int index, int count)
{
    // With no drawings this gives "図0/0".
    const int number = count == 0 ? 0 : index + 1;
    return QStringLiteral("図") + QString::number(number) + QLatin1Char('/') + QString::number(count);
}

int roundHalfEven(double v)
{
    // 2.5 rounds to 2 and 3.5 rounds to 4.
    return int(std::nearbyint(v)); // the default rounding mode rounds a half to the even number
}

std::optional<ZoomOutcome> zoomDrawing(double x1, double y1, double x2, double y2, double paneWidth, double paneHeight,
                                       const QRectF& image)
{
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const double h = y2 - y1;
    const double w = x2 - x1;
    if (h < 2.0 || w < 2.0) return std::nullopt;
    // The smaller ratio is chosen, so the whole rectangle fits both ways. For example, a 227×227
    // pane with a 40×20 rectangle gives 200/20 = 10 and 200/40 = 5, so the factor is 5.
    const double vertical = (paneHeight - 27.0) / h;
    const double horizontal = (paneWidth - 27.0) / w;
    ZoomOutcome z;
    z.factor = vertical > horizontal ? horizontal : vertical;
    // A pane no larger than 27 in either direction gives a factor at or below zero, and no zoom is
    // made.
    if (z.factor <= 0) return std::nullopt;
    // The scaled image is shifted so that the corner (x1, y1) lands at the pane's origin.
    z.image = QRectF(-x1 * z.factor, -y1 * z.factor, image.width() * z.factor, image.height() * z.factor);
    // Both scroll values are set to the centre of the rectangle.
    z.vValue = roundHalfEven((y1 + y2) / 2.0);
    z.hValue = roundHalfEven((x1 + x2) / 2.0);
    return z;
}

void orderZoomCorners(shared::SharedState& s)
{
    if (s.ZoomX1 > s.ZoomX2) std::swap(s.ZoomX1, s.ZoomX2);
    if (s.ZoomY1 > s.ZoomY2) std::swap(s.ZoomY1, s.ZoomY2);
}

double panLeft(const shared::SharedState& s, int value)
{
    const double f = s.ZoomFactor == 0 ? 1.0 : s.ZoomFactor;
    // Each scroll unit moves the drawing by the factor. For example, with ZoomX1 10, ZoomX2 30,
    // factor 5 and value 20: 2 + (20 − 10 − 20) × 5 = −48.
    return 2.0 + ((s.ZoomX1 + s.ZoomX2) / 2.0 - s.ZoomX1 - value) * f;
}

double panTop(const shared::SharedState& s, int value)
{
    const double f = s.ZoomFactor == 0 ? 1.0 : s.ZoomFactor;
    return 6.2 + ((s.ZoomY1 + s.ZoomY2) / 2.0 - s.ZoomY1 - value) * f;
}

} // namespace tovrin::viewer
