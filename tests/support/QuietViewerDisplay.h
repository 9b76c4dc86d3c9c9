#pragma once
#include "viewer/ViewerLoop.h"

namespace tovrin::test {

// The viewer's window without a screen: keeps only the text of the document last shown.
struct QuietViewerDisplay : viewer::ViewerDisplay {
    void printLine(const QString&, const QString&, double) override {}
    void clearPrinted() override {}
    void setCaption(const QString&) override {}
    void setFormatText(const QString&) override {}
    void selectViewOption(int) override {}
    double innerWidthMm() const override { return 280; }
    void showDocument(const viewer::ViewerDocument&, const QString& text) override { shown = text; }
    void showMarks(bool, viewer::BookmarkState) override {}
    void beep() override {}
    void unloadWindow() override {}
    QString shown;
};

} // namespace tovrin::test
