#pragma once
#include "batchprint/BatchPrintJob.h"
#include "jobrunner/SortPass.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QStringList>

#include <vector>

namespace tovrin::test {

// A print job's window surface as the job leaves it.
struct RecordingView : batchprint::BatchJobView {
    QStringList lines;
    QStringList progress;
    bool frameVisible = false;
    int beeps = 0;
    void writeLine(const QString& t) override { lines << t; }
    void showProgress(const QString& t) override { progress << t; }
    void setFrameVisible(bool v) override { frameVisible = v; }
    void beep() override { ++beeps; }
};

// A session with a program folder, a batch folder of documents, the sort file written by the
// job runner's sort pass, and the constants the start window sets.
struct BatchFixture {
    TestSession ts;
    TempDir dir;
    RecordingView view;
    std::vector<QString> folders;

    BatchFixture()
    {
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.ProductTitle = QStringLiteral("TovrinEx");
        s.VersionText = QStringLiteral("V8.342");
        s.EditionCode = QStringLiteral("EX");
        s.BulletGlyph = QStringLiteral("●");
        s.InputKind = 1;
        s.OutputOrder = 1;
        s.OutputOrderText = QStringLiteral("番号順");
        s.SortMode = 1;
        s.PrintSelection = 1;
        s.KwicWidth = 80;
        setCode(QStringLiteral("12"));
        ts.clock.set(QDateTime(QDate(2026, 3, 9), QTime(9, 0, 0)));
    }

    // The code with the drawing size the options window gives it: "大図面" for the large-drawing
    // codes of three and two a page.
    void setCode(const QString& code)
    {
        ts.state().OutputModeCode = code;
        const bool large =
            QStringList{QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("22")}
                .contains(code);
        ts.state().FigureSize = large ? QStringLiteral("2") : QStringLiteral("1");
    }

    // Writes the documents under <tmp>/<batch>, records them and writes the sort file.
    void batch(const std::vector<DocFolderBuilder>& docs, const QString& name = QStringLiteral("batch"))
    {
        const QString parent = dir.mkdir(name);
        folders = writeBatch(parent, docs);
        recordBatch(ts.state(), parent, folders);
        ts.state().InputFileName = parent;
        ts.state().FolderCounts = QString::number(folders.size()) + QLatin1Char(',');
        jobrunner::RunSortPass(*ts.session);
    }

    // Runs the job of a window with these answers queued (the start prompt first).
    void run(batchprint::Layout layout, QStringList answers = {QStringLiteral("text:Y"), QStringLiteral("OK")})
    {
        for (const auto& a : answers) ts.dialogs.queue(a);
        batchprint::BatchPrintJob job(*ts.session, layout, view);
        job.run();
    }

    const std::vector<platform::PrintOp>& ops() const { return ts.printer.ops(); }
    // Text ops (optionally only those whose text contains `part`).
    std::vector<platform::PrintOp> texts(const QString& part = {}) const
    {
        std::vector<platform::PrintOp> out;
        for (const auto& op : ops())
            if (op.kind == platform::PrintOp::Kind::Text && (part.isEmpty() || op.text.contains(part)))
                out.push_back(op);
        return out;
    }
    int count(platform::PrintOp::Kind kind) const
    {
        int n = 0;
        for (const auto& op : ops()) n += op.kind == kind;
        return n;
    }
    QStringList messages() const { return ts.dialogs.messages(); }
};

// A plain document: publication number, one applicant and inventor, IPC and title.
inline DocFolderBuilder plainDoc(const QString& name, const QString& title = QStringLiteral("紙送り装置"))
{
    return DocFolderBuilder(name)
        .tag(QStringLiteral("公開番号"), QStringLiteral("特開２００１－０１２３４５（Ｐ２００１－０１２３４５Ａ）"))
        .tag(QStringLiteral("公開日"), QStringLiteral("平成１３年１月１６日（２００１．１．１６）"))
        .tag(QStringLiteral("出願番号"), QStringLiteral("特願平１１－１８７６５４"))
        .tag(QStringLiteral("出願日"), QStringLiteral("平成１１年７月１日（１９９９．７．１）"))
        .tag(QStringLiteral("審査請求"), QStringLiteral("未請求"))
        .tag(QStringLiteral("請求項の数"), QStringLiteral("５"))
        .tag(QStringLiteral("全頁数"), QStringLiteral("８"))
        .applicant(QStringLiteral("株式会社甲製作所"))
        .inventor(QStringLiteral("山川　一郎"))
        .ipc({QStringLiteral("B65H  3/06")})
        .title(title);
}

} // namespace tovrin::test
