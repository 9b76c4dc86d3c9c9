#pragma once
#include "patentweb/PatWebPrintJob.h"
#include "shared/Session.h"

#include <QString>

namespace tovrin::patentweb {

inline const QString kHtmlFileWindow = QStringLiteral("PatWebF");
inline const QString kHtmlFileEnd = QStringLiteral("終了 (PatWebF)");
inline const QString kHtmlFilePrompt = QStringLiteral("処理を実行して良いですか？\n\n");
inline const QString kHtmlFileNotWritten = QStringLiteral("ファイルを書き込めません：");
inline const QString kHtmlFileIsInput = QStringLiteral("入力ファイルと同じ名前には書き込めません：");

// PatWebF: a saved Patent Web page becomes one processed HTML file (abstracts with links and
// named drawings) or a number-and-title table, in SourceFolder under OutputFileName. The file is
// written beside its target and replaces it only when complete.
class HtmlFileJob {
public:
    HtmlFileJob(Session& session, PatWebSurfaceView& view);
    ~HtmlFileJob();
    // The whole job, from the load event; the program has ended when it returns.
    void run();
    // The "中止" button.
    void abortClicked();
    QString outputPath() const;

private:
    // The end message (the plain one unless the job ended for a reason it names), then the end.
    void end(const QString& message = kHtmlFileEnd);
    struct Run;
    Session& m_s;
    PatWebSurfaceView& m_view;
    Run* m_run = nullptr;
};

} // namespace tovrin::patentweb
