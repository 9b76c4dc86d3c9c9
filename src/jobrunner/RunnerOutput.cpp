/*
 * Builds the runner's two outputs, printed pages and a list file, on a shared counting base. begin
 * stores the kept bij files and the counts, then calls the subclass's start. Each document call
 * advances the counters, reads the folder's bibliographic record and, when there is one, passes it
 * to the subclass's put. finish and abort end or drop the printer job or the list file. Failure
 * texts collect in m_error and passed-over section files in m_unread, for the runner to read after
 * begin or finish; makeRunnerOutput picks the subclass from the kind.
 */
#include "jobrunner/RunnerOutput.h"

#include "jobrunner/Bibliography.h"
#include "jobrunner/JobRoutines.h"
#include "jobrunner/ListFiles.h"
#include "jobrunner/OutputRoute.h"
#include "jobrunner/PrintedAbstracts.h"
#include "platform/Clock.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"

#include <algorithm>

namespace tovrin::jobrunner {

namespace {

// Prefix of the error text when the printer cannot be opened or the print job cannot be ended; the
// printer's own errorText is appended to it.
const QString kPrinterError = QStringLiteral("★エラー･･･プリンタに出力できません：");

// What every output of the runner counts: the job's size and the documents so far.
class CountingOutput : public RunnerOutput {
public:
    explicit CountingOutput(Session& session) : m_session(session) {}

    // Only the pointer to kept is stored, and every later document call reads bibliography through
    // it. The counts are stored before start runs, so the subclass already sees m_notNeeded and
    // m_total there.
    bool begin(const RunnerCounts& counts, const BijStore* kept) override
    {
        m_keptBij = kept;
        m_notNeeded = counts.notNeeded;
        m_total = counts.toDo;
        return start();
    }

    void document(const QString& folder) override
    {
        const auto& s = m_session.state;
        // Records taken: the cursor counts those done before this one, dropped ones included.
        ++m_calls;
        // Example: with m_taken 2, CurItemIndex 4 and m_calls 3, m_taken becomes max(3, 5, 3) = 5,
        // so a cursor that moved past dropped records pulls the count ahead. m_taken never goes
        // down.
        m_taken = std::max({m_taken + 1, s.CurItemIndex + 1, m_calls});
        auto record = ReadBibliography(folder, m_keptBij);
        if (!record) return; // the runner stops the job at a document without bij
        // m_kept counts only documents that have a record, so it numbers the documents handed to
        // put, while m_taken also counts those without one.
        ++m_kept;
        put(folder, *record);
    }

    QString errorText() const override { return m_error; }
    QStringList unreadFiles() const override { return m_unread; }

protected:
    virtual bool start() = 0;
    virtual void put(const QString& folder, const BibliographicRecord& record) = 0;

    Session& m_session;
    const BijStore* m_keptBij = nullptr;
    int m_notNeeded = 0;
    int m_total = 0;
    int m_calls = 0;
    int m_taken = 0;
    int m_kept = 0;
    QString m_error;
    QStringList m_unread;
};

// Prints the documents on the session's printer through PrintedAbstracts, which gets the code's
// meaning and the page frame.
class PrintedOutput : public CountingOutput {
public:
    PrintedOutput(Session& session, const OutputMeaning& meaning) : CountingOutput(session), m_meaning(meaning) {}

protected:
    // The printer is opened before the page writer is built, so a failed open leaves m_pages null;
    // finish then only ends the print job.
    bool start() override
    {
        auto& s = m_session.state;
        auto& printer = m_session.io.printer;
        // The printer (or the PDF file) that cannot be opened is named before a document is read.
        if (!printer.open()) {
            m_error = kPrinterError + printer.errorText();
            printer.abort();
            return false;
        }
        printer.setFontName(platform::fonts::kMincho);
        // The header is computed once and captured by value, so every page repeats it; the footer
        // lambda reads today's date and PageNo at each call, so it follows the page count.
        const PageHeader header = PageHeaderFor(s, m_notNeeded);
        PrintedAbstracts::Frame frame{
            [&printer, header] { return PrintPageHeader(printer, header); },
            [this, &printer] { PrintPageFooter(printer, m_session.io.clock.today(), m_session.state.PageNo); }};
        // PageNo is passed by address, so PrintedAbstracts gets the shared state's own page
        // counter; an empty bullet glyph falls back to "●".
        m_pages = std::make_unique<PrintedAbstracts>(printer, m_meaning, s.InitialViewClaims,
                                                     s.BulletGlyph.isEmpty() ? QStringLiteral("●") : s.BulletGlyph,
                                                     std::move(frame), &s.PageNo);
        return true;
    }

    void put(const QString& folder, const BibliographicRecord& record) override
    {
        if (m_session.io.printer.failed()) return; // nothing more can come out
        // m_kept is this document's number among those with records and m_total the count the
        // selection takes; missing section files go to m_unread through the loader.
        m_pages->document(PrintedDocument{record, m_kept, m_total, folderSectionLoader(folder, &m_unread)});
    }

public:
    // endDoc is called whether or not m_pages exists, and its result alone decides success;
    // m_error is set only on failure.
    bool finish() override
    {
        auto& printer = m_session.io.printer;
        if (m_pages) m_pages->finish();
        const bool ok = printer.endDoc();
        if (!ok) m_error = kPrinterError + printer.errorText();
        return ok;
    }

    void abort() override { m_session.io.printer.abort(); }

private:
    OutputMeaning m_meaning;
    std::unique_ptr<PrintedAbstracts> m_pages;
};

// Writes the documents to list files through ListFiles, which gets the code's meaning and the
// number of documents to do.
class ListOutput : public CountingOutput {
public:
    ListOutput(Session& session, const OutputMeaning& meaning) : CountingOutput(session), m_meaning(meaning) {}

protected:
    // m_list is kept even when open fails, so abort can still discard it; the failure text is
    // taken from ListFiles.
    bool start() override
    {
        m_list = std::make_unique<ListFiles>(m_session, m_meaning, m_total);
        if (m_list->open()) return true;
        m_error = m_list->errorText();
        return false;
    }

    // The list gets both counters: m_taken, which includes records taken without a bij, and
    // m_kept; m_unread goes in through the loader and directly.
    void put(const QString& folder, const BibliographicRecord& record) override
    {
        if (m_list)
            m_list->document(
                ListDocument{record, folder, m_taken, m_kept, folderSectionLoader(folder, &m_unread), &m_unread});
    }

public:
    // Without a list (start never ran) finish fails and m_error stays as it was.
    bool finish() override
    {
        if (!m_list) return false;
        const bool ok = m_list->close();
        if (!ok) m_error = m_list->errorText();
        return ok;
    }

    void abort() override
    {
        if (m_list) m_list->discard();
    }

private:
    OutputMeaning m_meaning;
    std::unique_ptr<ListFiles> m_list;
};

} // namespace

RunnerCounts RunnerCounts::of(const shared::SharedState& s, const NotNeededMarks& marks)
{
    const int notNeeded = marks.count();
    return {notNeeded, s.ItemCount - ExcludedTotalFor(s.PrintSelection, s.ItemCount, notNeeded)};
}

// None, and any value outside the switch, falls through to null, so the caller has to test the
// result before calling begin.
std::unique_ptr<RunnerOutput> makeRunnerOutput(Session& session, RunnerOutputKind kind, const OutputMeaning& meaning)
{
    switch (kind) {
    case RunnerOutputKind::Printed: return std::make_unique<PrintedOutput>(session, meaning);
    case RunnerOutputKind::List: return std::make_unique<ListOutput>(session, meaning);
    case RunnerOutputKind::None: break;
    }
    return nullptr;
}

} // namespace tovrin::jobrunner
