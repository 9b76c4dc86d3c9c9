#pragma once
#include "batchprint/BatchBlock.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "shared/Session.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tovrin::batchprint {

// What a batch print window does for its job: the client area it writes on, the progress box,
// the frame with "中止", the beep, and the unload that ends the program.
class BatchJobView {
public:
    virtual ~BatchJobView() = default;
    virtual void writeLine(const QString& text = {}) = 0;
    virtual void showProgress(const QString& text) = 0;
    virtual void setFrameVisible(bool visible) = 0;
    virtual void beep() = 0;
};

// Each window's own values: names, texts, blocks a page.
struct BatchWindowSpec {
    Layout layout;
    QString name;
    QString caption;
    int blocksPerPage;
    QString endMessage;
    QString missingBijEnd; // the end message after the missing-bibliography message; empty for none
};
const BatchWindowSpec& windowSpec(Layout layout);

using platform::kPrintFailed;

// The whole job of a batch print window, run from its load event: checks, summary, start
// prompt, the pages of blocks, and the end, which ends the program.
class BatchPrintJob {
public:
    BatchPrintJob(Session& session, Layout layout, BatchJobView& view);
    void run();

    // The job summary lines of the window's client area.
    QStringList summaryLines(int notNeeded) const;
    // The page header text.
    QString headerText() const;
    // The input the summary and the progress box name (three a page).
    QString inputLabel() const;

private:
    // Three a page: the folder in work is 1, and the first entry of FolderList becomes the
    // input name when the list holds one and folders were counted.
    void inputListStep();
    bool pageStart();
    // The page's footer; after the last document the end of the job.
    void pageEnd(bool last);
    void footer();
    void endOfJob(bool printed);
    void missingBibliography(const QString& folder);
    void printerFailed();
    // The job's end (jobrunner::EndJob) with this window's values: no events run, the window's name
    // recorded as the end; without a message none is shown.
    void endJob(const QString& message, bool deleteWorkFiles, platform::Icon icon = platform::Icon::None);
    QString today() const;

    Session& m_s;
    const BatchWindowSpec& m_spec;
    BatchJobView& m_view;
    bool m_large = false;
    int m_notNeeded = 0;
    int m_target = 0;
    int m_taken = 0;
    int m_skipped = 0;
    bool m_newPageDue = false;
    int m_lastLine = 0;                    // text lines of the last block (three a page's footer)
    std::optional<double> m_drawingBottom; // lower edge of the last drawing (three a page's footer)
    double m_headBelow = 0;                // how much lower the page's first block starts under a long head
    QStringList m_unread;                  // document files not read (no regular file, too large)
};

} // namespace tovrin::batchprint
