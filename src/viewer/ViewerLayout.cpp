/*
 * Computes the viewer window's geometry and text pane contents, all in millimetres. layoutPanes
 * splits the window into a left text pane and a right drawing pane and places the pane's controls.
 * textFontSize picks the text size from the window width. composeViewText joins a document's
 * heading and sections into one text.
 */
#include "viewer/ViewerLayout.h"

#include "shared/ShownText.h"
#include "viewer/DocumentHeading.h"

namespace tovrin::viewer {

namespace {
const QString kBreak = QStringLiteral("\r\n");
constexpr double kPanelHeight = 27.0;
constexpr double kScroll = 4.5;
constexpr double kMarkBoxWidth = 20.0;
constexpr double kMarkBoxHeight = 5.5;
constexpr double kButtonHeight = 6.0;
} // namespace

PaneLayout layoutPanes(double w, double h)
{
    PaneLayout l;
    // The drawing pane takes half the window but never less than the panel width. Example: a 300
    // mm window gives two 150 mm panes; a 180 mm window gives a 105 mm pane and a 75 mm text pane.
    l.paneWidth = qMax(w * 0.5, kPanelWidthMm);
    const double pw = l.paneWidth;
    l.text = QRectF(0, 0, qMax(0.0, w - pw), h);
    l.pane = QRectF(w - pw, 0, pw, h);
    // Inside the pane; sizes below zero on a very small window are clamped to zero.
    l.panel = QRectF(0, h - kPanelHeight, w, kPanelHeight);
    l.vScroll = QRectF(pw - kScroll, 0, kScroll, qMax(0.0, h - 29.5));
    l.hScroll = QRectF(0, h - 29.5, qMax(0.0, pw - kScroll), kScroll);
    l.needBox = QRectF(pw - 48, h - 35, kMarkBoxWidth, kMarkBoxHeight);
    l.bookmarkBox = QRectF(pw - 25, h - 35, kMarkBoxWidth, kMarkBoxHeight);
    l.help = QRectF(pw - 17, 0, 17, kButtonHeight);
    l.server = QRectF(pw - 35, 0, 18, kButtonHeight);
    return l;
}

// Widths above 170 mm (a text width over 100 mm) get 11 points; anything narrower gets 10.
double textFontSize(double innerWidthMm) { return innerWidthMm - 70.0 > 100.0 ? 11.0 : 10.0; }

QString composeViewText(const DocumentHeading& hd, const std::array<QString, 6>& t, int viewMode)
{
    // Mode 1 puts the claims (index 1) first and any other mode puts the field text (index 2)
    // first. The other section follows with no break between them, then a break and the
    // description listing.
    const int first = viewMode == 1 ? 1 : 2;
    // Each section as the box can show it; the printers take the texts whole.
    const auto shown = [&t](int i) { return shared::shownText(t[size_t(i)]); };
    const QString body = shown(first) + (viewMode == 1 ? shown(2) : shown(1)) + kBreak + shown(3);
    QString head =
        shared::shownText(hd.NumberLine + kBreak + hd.PartiesLine + kBreak + hd.ClassLine + kBreak + hd.TitleLine);
    if (!head.endsWith(QLatin1Char('\n'))) head += kBreak;
    QString text = head + body;
    const QString twice = kBreak + kBreak;
    // Only the first double break is cut to one. Example: "TITLE\r\n\r\nclaims" becomes
    // "TITLE\r\nclaims".
    const qsizetype at = text.indexOf(twice);
    if (at >= 0) text.remove(at + kBreak.size(), kBreak.size());
    return text;
}

} // namespace tovrin::viewer
