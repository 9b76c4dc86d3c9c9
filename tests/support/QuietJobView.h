#pragma once
#include "patentweb/PatWebPrintJob.h"

namespace tovrin::test {

// A Patent Web job window without a screen: shows nothing, counts the drawing failures.
struct QuietJobView : patentweb::PatWebJobView {
    void clearSurface() override {}
    void writeLine(const QString&) override {}
    void showProgress(const QString&) override {}
    void setFrameVisible(bool) override {}
    void setStatus(const QString&) override {}
    void hideStatus() override {}
    void showFailure(const QString&, int, int) override { ++failures; }
    void hideFailure() override {}
    void showDrawing(const QImage&) override {}
    int failures = 0;
};

} // namespace tovrin::test
