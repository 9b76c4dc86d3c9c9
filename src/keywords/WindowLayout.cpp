/*
 * Computes the keyword window's pane places in twips. ResizeLayout builds a whole layout with the
 * split at 3000, SizeControls moves the split in that layout and recomputes the panes that hang
 * off it, and DragBarLeft bounds a drag position. Only numbers are produced; no widget is touched.
 */
#include "keywords/WindowLayout.h"

namespace tovrin::keywords {

PaneLayout ResizeLayout(int w, int h, int toolbarBottom, int title0Height, int currentTreeHeight)
{
    PaneLayout l;
    // Sizes under 1000 twips are raised to 1000, so a 600-wide window is laid out as 1000 wide.
    l.windowWidth = w < 1000 ? 1000 : w;
    l.windowHeight = h < 1000 ? 1000 : h;
    l.title0.top = toolbarBottom;
    l.title1.top = l.title0.top;
    l.title0.height = title0Height;
    l.tree.top = l.title0.top + title0Height;
    // 700 twips stay free below the tree: with a 5000-high window and the tree at 800, the height
    // is 3500.
    const int th = l.windowHeight - l.tree.top - 700;
    l.tree.height = th >= 0 ? th : currentTreeHeight;
    l.tree.left = 0;
    l.tree.width = 3000;
    l.splitter = {l.tree.left + l.tree.width, l.tree.top, 100, l.tree.height};
    // The browser starts 40 twips past the splitter's left edge and takes the rest less splitter
    // and a 100 margin: with width 10000, 10000 - 3000 - 100 - 100 = 6800.
    l.browser = {l.splitter.left + 40, l.tree.top, l.windowWidth - l.splitter.left - l.splitter.width - 100,
                 l.tree.height};
    l.title0.left = l.tree.left;
    l.title0.width = l.tree.width;
    l.title1.left = l.browser.left;
    l.title1.width = l.browser.width;
    l.optionTop = l.title1.top + 50;
    l.option1Left = l.title1.left + 1500;
    l.option2Left = l.option1Left + 1000;
    l.mapTop = l.title0.top + 70;
    l.mapLeft = l.title0.left + 1700;
    l.orderTop = l.title0.top + 70;
    l.orderLeft = l.title0.left + 1000;
    return l;
}

int SizeControls(PaneLayout& l, int x)
{
    // The upper bound is applied last, so in a window under 3000 wide it wins: width 2000 gives x
    // = 500.
    if (x < 1500) x = 1500;
    if (x > l.windowWidth - 1500) x = l.windowWidth - 1500;
    l.tree.width = x;
    l.splitter.left = x;
    l.browser.left = x + 40;
    // 140 is the 40-twip gap plus a 100 margin: x 4000 in a 10000 window leaves 5860.
    l.browser.width = l.windowWidth - (l.tree.width + 140);
    l.title0.width = l.tree.width;
    l.title1.left = l.browser.left + 20;
    l.title1.width = l.browser.width - 40;
    l.option1Left = l.title1.left + 1500;
    l.option2Left = l.option1Left + 1000;
    l.browser.top = l.tree.top;
    l.browser.height = l.tree.height;
    l.splitter.top = l.tree.top;
    l.splitter.height = l.tree.height;
    return x;
}

int DragBarLeft(int position, int windowWidth)
{
    if (position < 0) return 0;
    if (position > windowWidth) return windowWidth;
    return position;
}

} // namespace tovrin::keywords
