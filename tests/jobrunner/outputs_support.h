#pragma once
// A small job for the runner's outputs: fictional document folders, the shared state as the
// options window leaves it, and the runner's document loop.
#include "app/ProgramFiles.h"
#include "jobrunner/JobRoutines.h"
#include "jobrunner/RunnerOutput.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace tovrin::test::outputs {

inline QString U(const char16_t* s) { return QString::fromUtf16(s); }

// A published document with every header line and a field, abstract and means.
inline DocFolderBuilder publishedDoc(const QString& name, const QString& number, const QString& title)
{
    return DocFolderBuilder(name)
        .tag(U(u"公開番号"), number)
        .tag(U(u"公開日"), U(u"平成１０年（１９９８）５月６日"))
        .tag(U(u"出願番号"), U(u"特願平８－３２１０９８"))
        .tag(U(u"出願日"), U(u"平成８年１１月１日（１９９６．１１．１）"))
        .tag(U(u"審査請求"), U(u"未請求"))
        .tag(U(u"請求項の数"), U(u"３"))
        .tag(U(u"全頁数"), U(u"８"))
        .applicant(U(u"株式会社東西電機"))
        .inventor(U(u"山川　一郎"))
        .ipc({QStringLiteral("B65H  5/06"), QStringLiteral("G03G 15/00")})
        .title(title)
        .field({U(u"【技術分野】【０００１】本発明は、半導体装置の製造方法に関する。")})
        .abstract({U(u"【要約】"), U(u"【課題】紙を確実に送る装置を提供する。")})
        .means({U(u"【課題を解決するための手段】"),
                U(u"【０００５】上記課題を解決するために、本発明は、Ａ層とＢ層とを有することを特徴とする。")});
}

inline DocFolderBuilder registeredDoc(const QString& name, const QString& number,
                                      const QString& holderTag = U(u"特許権者"))
{
    return DocFolderBuilder(name)
        .tag(number.startsWith(U(u"実用")) ? U(u"登録番号") : U(u"特許番号"), number)
        .tag(U(u"登録日"), U(u"平成１１年５月７日（１９９９．５．７）"))
        .tag(U(u"発行日"), U(u"平成１１年７月５日（１９９９．７．５）"))
        .applicant(U(u"南北工業株式会社"), holderTag)
        .inventor(U(u"川上　花子"))
        .title(U(u"紙送りローラ"))
        .field({U(u"【技術分野】【０００１】本発明は、用紙を送る紙送りローラに関する。")});
}

// The runner's own output for a batch code, kind and meaning taken from the state as the runner
// takes them at dispatch.
inline std::unique_ptr<jobrunner::RunnerOutput> runnerOutput(Session& session, const QString& code)
{
    auto& s = session.state;
    s.InputKind = shared::kBatchInput;
    s.OutputModeCode = code;
    return jobrunner::makeRunnerOutput(session, jobrunner::RunnerOutputFor(s), jobrunner::OutputMeaningOf(s));
}

// The runner's counts of the state's job.
inline jobrunner::RunnerCounts runnerCounts(const shared::SharedState& s)
{
    return jobrunner::RunnerCounts::of(s, jobrunner::NotNeededMarks::read(s));
}

struct Job {
    TestSession ts;
    TempDir dir;
    QString batch;
    std::vector<QString> folders;
    QString error;

    Job()
    {
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("program"));
        app::prepareProgramFolder(s.ProgramFolder);
        s.ProductTitle = QStringLiteral("TovrinEx");
        s.VersionText = QStringLiteral("V8.342");
        s.BulletGlyph = U(u"●");
        s.OutputOrderText = U(u"番号（古い順）");
        s.PrintSelection = 1;
        s.ServerAddress = QStringLiteral("srv1.example.test");
        s.ServerAddress2 = QStringLiteral("srv2.example.test");
        batch = dir.mkdir(QStringLiteral("data/batch"));
    }

    void add(const std::vector<DocFolderBuilder>& docs)
    {
        folders = writeBatch(batch, docs);
        recordBatch(ts.state(), batch, folders);
    }

    // The runner's loop: every record in order, with the cursor as the runner keeps it, those the
    // selection takes handed to the output. False when begin or finish failed.
    bool run(const QString& code)
    {
        auto& s = ts.state();
        s.OutputModeCode = code;
        auto out = runnerOutput(*ts.session, code);
        if (!out) return false;
        const auto marks = jobrunner::NotNeededMarks::read(s);
        if (!out->begin(jobrunner::RunnerCounts::of(s, marks))) {
            error = out->errorText();
            return false;
        }
        for (int i = 1; i <= s.ItemCount; ++i) {
            s.CurItemIndex = i - 1;
            if (marks.takes(s.PrintSelection, s.ItemFolders.at(1, i))) out->document(s.ItemFolders.at(1, i));
        }
        s.CurItemIndex = s.ItemCount;
        s.AtLastItem = 1;
        const bool ok = out->finish();
        if (!ok) error = out->errorText();
        return ok;
    }
};

} // namespace tovrin::test::outputs
