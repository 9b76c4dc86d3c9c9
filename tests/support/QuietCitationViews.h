#pragma once
#include "citation/CitationRun.h"
#include "citation/FamilyRun.h"

namespace tovrin::test {

// A citation analysis window without a screen: shows nothing, counts the questions asked.
struct QuietCitationView : citation::CitationView {
    void showFetchProgress(int, int, const QString&) override {}
    void hideFetchProgress() override {}
    void showReadingProgress(bool) override {}
    void showOwnerProgress() override {}
    void hideRunControls() override {}
    void login() override {}
    void showQuestion(const QString&, const QString&, int) override { ++questions; }
    void hideQuestion() override {}
    void showChart(const std::vector<citation::ChartOp>&) override {}
    void hideWindow() override {}
    int questions = 0;
};

// A family monitoring run without a screen.
struct QuietFamilyView : citation::FamilyRunView {
    void showProgress(const QString&) override {}
    void hideProgress() override {}
    void beep() override {}
};

} // namespace tovrin::test
