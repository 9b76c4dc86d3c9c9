#pragma once

namespace tovrin::keywords {

// Places of the keyword window's panes after a run, in twips.
struct PaneRect {
    int left = 0, top = 0, width = 0, height = 0;
};
struct PaneLayout {
    int windowWidth = 0, windowHeight = 0;
    PaneRect title0, title1, tree, splitter, browser;
    int optionTop = 0, option1Left = 0, option2Left = 0;
    int mapTop = 0, mapLeft = 0, orderTop = 0, orderLeft = 0; // Command5, Command6
};

// The layout a resize makes (the split back at 3000). A tree height that would be negative
// keeps `currentTreeHeight`.
PaneLayout ResizeLayout(int windowWidth, int windowHeight, int toolbarBottom, int title0Height, int currentTreeHeight);
// Moves the split to x, bounded to 1500 .. window width - 1500; returns the bounded x.
int SizeControls(PaneLayout& layout, int x);
// Where the splitter's drag bar stops: 0 .. window width.
int DragBarLeft(int position, int windowWidth);

} // namespace tovrin::keywords
