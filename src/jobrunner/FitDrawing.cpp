#include "jobrunner/FitDrawing.h"

namespace tovrin::jobrunner {

FitResult FitDrawing(DrawingSize own, double factor, double boxHeightMm, double boxWidthMm)
{
    FitResult result;
    result.size = own;
    // Products of the size by the factor drift by a few ulps; a size that equals the box
    // after them still fits.
    constexpr double kSlack = 1e-9;
    while (result.steps < kFitDrawingMaxSteps) {
        result.size.height *= factor;
        result.size.width *= factor;
        ++result.steps;
        if (result.size.height > boxHeightMm + kSlack) continue;
        if (result.size.width > boxWidthMm + kSlack) continue;
        result.fits = true;
        break;
    }
    return result;
}

DrawingSize ScaleDrawingIntoBox(const QImage& picture, double boxHeightMm, double boxWidthMm)
{
    if (picture.isNull()) return {};
    const double h = picture.height() * 15.0, w = picture.width() * 15.0; // twips
    double twipsPerMm = w / boxWidthMm;
    if (h / boxHeightMm > twipsPerMm) twipsPerMm = h / boxHeightMm;
    if (twipsPerMm < 30) twipsPerMm *= 3;
    if (twipsPerMm < 50) twipsPerMm *= 2;
    return {w / twipsPerMm, h / twipsPerMm};
}

DrawingSize pictureOwnSize(const QImage& picture)
{
    constexpr double kMmPerPixel = 25.4 / 96.0;
    if (picture.isNull()) return {};
    return {picture.width() * kMmPerPixel, picture.height() * kMmPerPixel};
}

} // namespace tovrin::jobrunner
