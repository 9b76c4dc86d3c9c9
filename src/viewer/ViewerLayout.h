#pragma once
#include <QRectF>
#include <QString>

#include <array>

namespace tovrin::viewer {

struct DocumentHeading;

// Where the panes and the drawing pane's controls go for a window inner size, in millimetres.
// Text pane on the left, drawing pane on the right; pane controls in the pane's coordinates.
struct PaneLayout {
    double paneWidth = 0; // drawing pane: half the window, at least the panel's width
    QRectF text;          // Text1
    QRectF pane;          // Picture2
    QRectF panel;         // Frame1: the bottom 27 mm
    QRectF vScroll;       // VScroll1
    QRectF hScroll;       // HScroll1
    QRectF needBox;       // Check1
    QRectF bookmarkBox;   // Check2
    QRectF help;          // Command20
    QRectF server;        // Command22
};

PaneLayout layoutPanes(double innerWidthMm, double innerHeightMm);

// The control panel's width: the drawing pane is never narrower, so that every button of the
// panel stays whole and within reach.
inline constexpr double kPanelWidthMm = 105.0;
// The smallest window: the narrowest pane beside a text pane of 45 mm, and room for the pane's
// buttons, mark boxes and panel below a drawing.
inline constexpr double kMinWindowWidthMm = kPanelWidthMm + 45.0;
inline constexpr double kMinWindowHeightMm = 100.0;

// Font size of the text pane for the text width (window inner width less 70 mm).
double textFontSize(double innerWidthMm);

// The text pane's text: the heading lines, then the texts in the order of the display mode
// (1 claims first, 2 field text first), then the description listing, each as a box can show it
// (shared::shownText); the first blank line of the whole is removed.
QString composeViewText(const DocumentHeading& heading, const std::array<QString, 6>& viewTexts, int viewMode);

} // namespace tovrin::viewer
