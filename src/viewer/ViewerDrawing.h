#pragma once
#include "shared/Session.h"

#include <QRectF>
#include <QString>

#include <optional>

namespace tovrin::viewer {

// The drawings of a document folder: "000002" onward.
struct DrawingFiles {
    int count = 0;         // 0 to 98
    bool noDrawing = true; // neither "000002" nor "000003" exists
    int firstNumber = 2;   // file number of the first drawing
};

// Counts the drawing files. The drawings run without a gap from the first one, "000002", or
// "000003" when "000002" is missing or the folder's own name marks a kind whose drawings begin
// there ("TT", "OO", "Tt", "Oo", "tt", "oo"), so that the counter and the file shown agree.
DrawingFiles countDrawings(const QString& folder);

// Converts drawing `index` (0 = the first) of the folder into tokkyo.bmp in the program folder:
// both work files go first, the drawing file is copied to tokkyo.tif (the next numbers are tried
// up to index + 6 past the first when a copy fails) and converted. The path of tokkyo.bmp. A
// drawing copied but not converted (empty, not decoded) is put in `passedOver`, when given, as its
// entry of the files passed over; it still counts among the files.
QString prepareDrawing(Session& session, const QString& folder, const DrawingFiles& files, int index,
                       QString* passedOver = nullptr);

// "図2/5": the drawing number (index + 1, 0 without drawings) and the count.
QString drawingCounter(int index, int count);

// The drawing pane's scroll bar settings.
struct ScrollSettings {
    int value = 0;
    int max = 100;
    int min = 0;
    int largeChange = 20;
    int smallChange = 5;
};

// A zoom on the rectangle (x1, y1)–(x2, y2) mm of the drawing, in a pane of the given size.
struct ZoomOutcome {
    double factor = 0;
    QRectF image;   // the drawing's new place and size in the pane
    int vValue = 0; // VScroll1 value
    int hValue = 0; // HScroll1 value
};
// The rectangle is the same whichever corner the drag started from; nothing when it is under
// 2 mm high or wide.
std::optional<ZoomOutcome> zoomDrawing(double x1, double y1, double x2, double y2, double paneWidth, double paneHeight,
                                       const QRectF& image);

// Puts the zoom corners in order: (ZoomX1, ZoomY1) the upper left, (ZoomX2, ZoomY2) the lower
// right, so that a drag from any corner zooms and pans as one from the upper left.
void orderZoomCorners(shared::SharedState& s);

// The pan rule: the drawing's left for an HScroll1 value and its top for a VScroll1 value,
// from the last zoom's corners and factor (a factor of 0 is taken as 1).
double panLeft(const shared::SharedState& s, int value);
double panTop(const shared::SharedState& s, int value);

// Half to the even number, as a scroll value takes (a + b) / 2.
int roundHalfEven(double v);

} // namespace tovrin::viewer
