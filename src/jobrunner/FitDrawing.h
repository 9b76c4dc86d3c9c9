#pragma once
#include <QImage>
#include <QSizeF>

namespace tovrin::jobrunner {

// A drawing's size on the page or window, in millimetres.
struct DrawingSize {
    double width = 0;
    double height = 0;
};

struct FitResult {
    DrawingSize size;  // the shrunk size
    int steps = 0;     // how many times it was shrunk (at least once)
    bool fits = false; // false when the box cannot be reached (a box of 0 mm or less, a factor not below 1)
};

// Shrinks a drawing held at its own size by `factor` until it fits the box: both sides are
// multiplied each step; the height is compared first, then the width; a side equal to the box
// fits. It is always shrunk at least once, also when it fits already. The loop is bounded:
// a box that cannot be reached stops after kFitDrawingMaxSteps steps with fits false.
FitResult FitDrawing(DrawingSize own, double factor, double boxHeightMm, double boxWidthMm);

inline constexpr int kFitDrawingMaxSteps = 200;

// A picture scaled into a box at one stroke (six a page): the side that reaches the box first
// fills it, so that the other fits; a small picture, which that would blow up, is held smaller:
// a scale of under 30 twips a millimetre (more than about twice its own size) is cut to a third,
// and one still under 50 to a half. Empty for a null picture.
DrawingSize ScaleDrawingIntoBox(const QImage& picture, double boxHeightMm, double boxWidthMm);

// A picture's own size in millimetres, as an image control takes it: one pixel is 15 twips
// (96 per inch).
DrawingSize pictureOwnSize(const QImage& picture);

} // namespace tovrin::jobrunner
