/*
 * Builds a test session for the printer windows whose HTTP client sends the Patent Web host to a
 * local loopback server, and whose printer records every operation. A test calls page() to write
 * the input page, queues its dialog answers, then run() to show a window. Afterwards ops(), text()
 * and count() filter the recorded operations. AbortingView stands in for a job's view and presses
 * abort once, when a progress line first contains its phrase.
 */
#pragma once
// A Patent Web printer window run on a recording printer, with a loopback clip service.
#include "patentweb/PatWebPrintJob.h"
#include "patentweb/ui/Register.h"
#include "support/LoopbackServer.h"
#include "support/PatentWebPage.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <vector>

namespace tovrin::test {

inline QByteArray pngBytes(int w, int h) { return ClipPng(w, h); }

struct PrinterFixture {
    TempDir dir;
    TestSession ts;
    LoopbackServer server;
    // dir is declared before logPath, so it already exists when this initializer asks it for a
    // file name.
    QString logPath = dir.file(QStringLiteral("session.jsonl"));
    double mmPerUnit = 0;

    PrinterFixture()
    {
        ts.log.open(logPath);
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.SourceFolder = dir.mkdir(QStringLiteral("src"));
        s.ProductTitle = QStringLiteral("Tovrin");
        s.VersionText = QStringLiteral("8.342");
        // A fixed clock keeps whatever the printers stamp from the time the same on every run.
        ts.clock.set(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        // The host map sends every request for the Patent Web host to the loopback server's port,
        // so clip requests reach the test's replies.
        ts.http = platform::QtHttp(
            platform::parseHostMap(QStringLiteral("patentweb.example.com=%1").arg(server.hostPort())), &ts.log);
        patentweb::ui::registerWindows(ts.windows);
        // units() divides by this ratio, so the full page height converts to 286.77 units.
        mmPerUnit = ts.printer.pageHeight() / 286.77;
    }
    void page(const QList<PatentWebPageRecord>& records, int perLine = 1)
    {
        ts.state().InputFileName = dir.write(QStringLiteral("src/pw.htm"), PatentWebPage(records, perLine));
    }
    void run(const QString& window) { ts.windows.show(window); }
    std::vector<platform::PrintOp> ops(platform::PrintOp::Kind kind) const
    {
        std::vector<platform::PrintOp> out;
        // Keeps the recorded order, so tests can compare operations by position.
        for (const auto& op : ts.printer.ops())
            if (op.kind == kind) out.push_back(op);
        return out;
    }
    // Returns the first text operation containing part, or null when none does.
    const platform::PrintOp* text(const QString& part) const
    {
        for (const auto& op : ts.printer.ops())
            if (op.kind == platform::PrintOp::Kind::Text && op.text.contains(part)) return &op;
        return nullptr;
    }
    int count(const QString& part) const
    {
        int n = 0;
        // The comparison adds 0 or 1, so an operation counts once however often part occurs in it.
        for (const auto& op : ts.printer.ops()) n += op.kind == platform::PrintOp::Kind::Text && op.text.contains(part);
        return n;
    }
    double units(double mm) const { return mm / mmPerUnit; }
};

// A job view that presses "中止" (answered Yes) when the progress line reaches `at`.
struct AbortingView : patentweb::PatWebJobView {
    TestSession& ts;
    QString at;
    patentweb::PatWebPrintJob* job = nullptr;
    bool pressed = false;
    QString endAnswer = QStringLiteral("text:"); // to PatWeb3's end prompt
    AbortingView(TestSession& session, QString progress) : ts(session), at(std::move(progress)) {}
    void clearSurface() override {}
    void writeLine(const QString&) override {}
    void showProgress(const QString& text) override
    {
        // pressed makes the click happen at most once; progress lines after it are ignored.
        if (pressed || !text.contains(at)) return;
        pressed = true;
        // The answers are queued before the click so the confirmation finds "Yes" waiting, with
        // endAnswer after it.
        ts.dialogs.queue({QStringLiteral("Yes"), endAnswer});
        // job has to be assigned before the job reports any progress that matches.
        job->abortClicked();
    }
    void setFrameVisible(bool) override {}
    void setStatus(const QString&) override {}
    void hideStatus() override {}
    void showFailure(const QString&, int, int) override {}
    void hideFailure() override {}
    void showDrawing(const QImage&) override {}
};

} // namespace tovrin::test
