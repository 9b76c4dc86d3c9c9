#pragma once
#include "jobrunner/RunnerOutput.h"
#include "jobrunner/ui/QZAB2.h"
#include "platform/ProgramEnd.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QStringList>

#include <functional>

namespace tovrin::test {

// An output that records what the runner's loop gives it.
struct OutputLog {
    QStringList calls; // "begin", "doc AA00000001 last=0", "finish", "abort"
    bool beginResult = true;
    bool finishResult = true;
    QString errorText;
    std::function<void()> onBegin;
};

class RecordingOutput : public jobrunner::RunnerOutput {
public:
    RecordingOutput(Session& s, OutputLog& log) : m_s(s), m_log(log) {}
    bool begin(const jobrunner::RunnerCounts&, const jobrunner::BijStore*) override
    {
        m_log.calls << QStringLiteral("begin");
        if (m_log.onBegin) m_log.onBegin();
        return m_log.beginResult;
    }
    void document(const QString& folder) override
    {
        m_log.calls << QStringLiteral("doc %1 last=%2").arg(folder.right(10)).arg(m_s.state.AtLastItem);
    }
    bool finish() override
    {
        m_log.calls << QStringLiteral("finish");
        return m_log.finishResult;
    }
    void abort() override { m_log.calls << QStringLiteral("abort"); }
    QString errorText() const override { return m_log.errorText; }

private:
    Session& m_s;
    OutputLog& m_log;
};

// A job window that does its whole job in its load event and ends the program there.
class EndingJobWindow : public shared::ui::Form {
public:
    using Form::Form;
    void load() override
    {
        session().io.windows.show(formName());
        session().io.windows.hide(QStringLiteral("QZAB2"));
        session().io.programEnd.end(formName());
    }
};

// A session with the runner registered over a recording output, a program folder and the
// constants the start window sets.
struct RunnerFixture {
    TestSession ts;
    TempDir dir;
    OutputLog output;
    std::vector<QString> folders;

    RunnerFixture()
    {
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.ProductTitle = QStringLiteral("TovrinEx");
        s.VersionText = QStringLiteral("V8.342");
        s.InputKind = 1;
        s.OutputOrder = 1;
        s.SortMode = 1;
        s.PrintSelection = 1;
        ts.windows.registerForm(QStringLiteral("QZAB2"), [this](Session& session) {
            return new jobrunner::ui::QZAB2(
                session, [this](Session& sess, jobrunner::RunnerOutputKind, const jobrunner::OutputMeaning&) {
                    return std::make_unique<RecordingOutput>(sess, output);
                });
        });
    }
    // Job windows that end the program in their load event, as the real ones do.
    void endingWindows(const QStringList& names)
    {
        for (const auto& n : names) ts.windows.registerForm(n, [n](Session& s) { return new EndingJobWindow(s, n); });
    }
    void batch(const std::vector<DocFolderBuilder>& docs)
    {
        const QString b = dir.file(QStringLiteral("batch"));
        folders = writeBatch(b, docs);
        recordBatch(ts.state(), b, folders);
    }
    // n documents "AA0000000i" with publication numbers in table order.
    static std::vector<DocFolderBuilder> numbered(int n)
    {
        std::vector<DocFolderBuilder> docs;
        for (int i = 1; i <= n; ++i)
            docs.push_back(DocFolderBuilder(QStringLiteral("AA%1").arg(i, 8, 10, QLatin1Char('0')))
                               .tag(QStringLiteral("公開番号"),
                                    QStringLiteral("特開２００１－%1").arg(i, 6, 10, QLatin1Char('0'))));
        return docs;
    }
    void run() { ts.windows.load(QStringLiteral("QZAB2")); }
    jobrunner::ui::QZAB2* runner()
    {
        return qobject_cast<jobrunner::ui::QZAB2*>(ts.windows.form(QStringLiteral("QZAB2")));
    }
    QString sortFile() const { return dir.file(QStringLiteral("prog/sortdt.txt")); }
    // Windows opened other than the runner.
    QStringList openings() const
    {
        QStringList o = ts.windows.openings();
        o.removeAll(QStringLiteral("QZAB2"));
        return o;
    }
};

} // namespace tovrin::test
