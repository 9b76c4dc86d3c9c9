/*
 * Drives one citation analysis. LoadCitationInput decides from the clipboard whether the run works
 * on typed target numbers or on a saved page. CitationRun::start then gathers citing tables,
 * either by reading that page or by fetching each target's citation page over HTTP with a login
 * ticket. The table goes to an OwnerMerger whose run can pause on a question, leaving the run
 * Waiting until answer resumes it through goOn. finish either shows a chart with a summary note,
 * or writes the HTML report and print file and opens them. pace keeps the window live and reports
 * whether the program has ended, which each long step checks before going on.
 */
#include "citation/CitationRun.h"

#include "citation/CitingPage.h"
#include "citation/CountFiles.h"
#include "citation/NumberLink.h"
#include "citation/OwnerReport.h"
#include "platform/FileRead.h"
#include "platform/PageText.h"
#include "shared/LaunchBrowser.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileReplace.h"
#include "platform/Http.h"
#include "platform/ProgramEnd.h"
#include "platform/TextLineReader.h"
#include "shared/ServiceHosts.h"
#include "shared/SettingsFile.h"
#include "shared/Spreadsheet.h"

#include <QFileInfo>

namespace tovrin::citation {

namespace {

const QString kDataFolderKey = shared::settings::optionKey(shared::settings::Option::DataFolder);
const QString kFetchTitle = QStringLiteral("Patent Webアクセス");
const QString kLineEnd = QStringLiteral("\r\n");
const QString kGoOnWithout = QStringLiteral("このまま分析しますか？");

} // namespace

// The data folder is stored in the settings file before anything else, whichever mode the
// clipboard selects.
LoadResult LoadCitationInput(Session& session, const QString& clipboardText)
{
    auto& s = session.state;
    // A folder the settings file cannot hold keeps the old line; this run uses it all the same.
    QString refused;
    if (shared::settings::rewriteLine(s.ProgramFolder, kDataFolderKey, s.DataFolder, false, &refused) ==
        shared::settings::RewriteResult::Refused)
        session.io.dialogs.message({refused, {}, platform::Buttons::Ok, platform::Icon::Exclamation, 1});
    LoadResult load;
    // In number mode the targets come from the clipboard text itself, and no file is read.
    load.numberMode = IsNumberModeText(clipboardText);
    if (load.numberMode) {
        load.targets = ParseTargetNumbers(clipboardText, true);
        load.firstTarget = load.targets.numbers.empty() ? QString() : load.targets.numbers.front();
        // Numbers of the clipboard that are no target, or repeat one, do not reach the target box:
        // the user is told.
        if (const QString notice = TargetNoticeText(load.targets); !notice.isEmpty())
            session.io.dialogs.message(
                {notice, kCitationCaption, platform::Buttons::Ok, platform::Icon::Exclamation, 1});
        return load;
    }
    // Streamed to the title line, in the set the page declares.
    platform::forEachPageLine(s.InputFileName, [&load](const QString& line) {
        bool title = false;
        auto first = FirstTargetFromLine(line, &title);
        if (title) load.firstTarget = std::move(first);
        // Returning false stops the read at the first title line, so the saved page is read only
        // that far. A page with no title line leaves firstTarget unset.
        return !title;
    });
    return load;
}

// m_linkHtml starts as the joined target text; fetchCitingPages later replaces it with the links
// it builds.
CitationRun::CitationRun(Session& session, CitationView& view, const LoadResult& load)
    : m_session(session), m_view(view), m_load(load), m_linkHtml(load.targets.joined)
{
}

CitationRun::~CitationRun() = default;

bool CitationRun::ended() const { return m_session.io.programEnd.ended(); }

bool CitationRun::pace()
{
    // Waiting events run every few dozen milliseconds, so the window stays live without the
    // event loop's cost on every line or entry.
    if (!m_paceTimer.isValid() || m_paceTimer.elapsed() >= kPaceMs) {
        m_session.io.events.pump();
        m_paceTimer.start();
    }
    // False means the program has ended, and every loop that paces itself stops on it.
    return !ended();
}

// The guard keeps end from running twice, since most callers pass an empty reason right after an
// end made elsewhere. The state is always Ended afterwards.
CitationRun::State CitationRun::endProgram(const QString& reason)
{
    if (!ended()) m_session.io.programEnd.end(reason);
    m_state = State::Ended;
    return m_state;
}

QString CitationRun::hostUrl(const QString& path) const
{
    return QStringLiteral("http://") + shared::patentWebHost() + path;
}

CitationRun::State CitationRun::start(const RunOptions& options)
{
    // Only an Idle run starts; a second call just returns the current state.
    if (m_state != State::Idle) return m_state;
    m_options = options;
    auto& s = m_session.state;
    auto& io = m_session.io;
    // The HTML report and counts-only mode both write the count files, so both need a plain report
    // name.
    const bool needsFiles = options.html || options.countsOnly;
    if (needsFiles) {
        if (!IsPlainReportName(options.reportName)) {
            io.dialogs.message({kBadReportName, {}, platform::Buttons::Ok, platform::Icon::Exclamation, 1});
            // Every check before Waiting returns NotStarted with the state still Idle, so the user
            // can mend the input and start again.
            return State::NotStarted;
        }
        m_htmlFile = platform::joinPath(s.DataFolder, options.reportName.trimmed());
        m_countFiles = CountFileNamesFor(s.DataFolder, options.reportName.trimmed());
    }
    if (options.fullText && !QFileInfo(s.InputFileName).isFile()) {
        // Nothing to read (the window was opened without a saved page): the user may choose numbers.
        io.dialogs.message(
            {kNoSavedPage + kLineEnd + s.InputFileName, {}, platform::Buttons::Ok, platform::Icon::Exclamation, 1});
        return State::NotStarted;
    }
    if (!options.fullText) {
        // Numbers of the box that are no target or repeat one: the user may go on without them or
        // mend the box.
        const QString notice = TargetNoticeText(ParseTargetNumbers(options.targetText, false));
        if (!notice.isEmpty() &&
            io.dialogs.message({notice + kLineEnd + kLineEnd + kGoOnWithout, kCitationCaption,
                                platform::Buttons::OkCancel, platform::Icon::Question, 1}) != platform::Answer::Ok)
            return State::NotStarted;
    }
    m_state = State::Waiting; // running; the state is settled below
    if (options.html) m_view.hideRunControls();

    const bool got = options.fullText ? readSavedPage() : fetchCitingPages();
    // An end during reading or fetching takes precedence over its result. A plain failure still
    // ends the run, with reason PWCit.
    if (ended()) return endProgram({});
    if (!got) return endProgram(QStringLiteral("PWCit"));

    if (needsFiles) {
        QString error;
        // The count rows, in input order and by count, are written before owners are merged, so
        // counts-only mode can stop right after.
        if (!WriteCountFiles(m_countFiles.inputOrder, m_countFiles.byCount, m_rows, io.clock.today(), &error)) {
            io.dialogs.message({QStringLiteral("被引用回数データを書き込めません。") + kLineEnd + error,
                                {},
                                platform::Buttons::Ok,
                                platform::Icon::Critical,
                                1});
            return endProgram(QStringLiteral("PWCit"));
        }
        m_countFilesWritten = true;
    }
    if (options.countsOnly) {
        shared::openInSpreadsheet(io.launcher, m_countFiles.inputOrder);
        shared::openInSpreadsheet(io.launcher, m_countFiles.byCount);
        return endProgram(QStringLiteral("PWCit"));
    }
    // m_citingTable is not read again by this class once the merger is made.
    m_merger = std::make_unique<OwnerMerger>(m_citingTable);
    m_citingTable.clear();
    return goOn();
}

// The progress callback returns pace(), so an ended program stops the merge between steps.
CitationRun::State CitationRun::goOn()
{
    const auto step = m_merger->run([&](int) {
        m_view.showOwnerProgress();
        return pace();
    });
    if (step == OwnerMerger::Step::Stopped || ended()) return endProgram({});
    // On a question the method returns to the event loop with the state Waiting. answer later
    // calls goOn, which runs the merger again.
    if (step == OwnerMerger::Step::Question) {
        m_state = State::Waiting;
        // The names as the report shows them: "M&#0252;ller" as "Müller".
        m_view.showQuestion(PageNameText(m_merger->questionExisting()), PageNameText(m_merger->questionNew()),
                            m_merger->questionEntryIndex());
        return m_state;
    }
    return finish();
}

CitationRun::State CitationRun::answer(OwnerMerger::Answer a)
{
    // An answer that comes with no question pending, or outside Waiting, returns the state
    // unchanged.
    if (m_state != State::Waiting || !m_merger || !m_merger->questionPending()) return m_state;
    m_view.hideQuestion();
    m_merger->answer(a);
    return goOn();
}

void CitationRun::setNoCheck()
{
    if (m_merger) m_merger->setNoCheck();
}

CitationRun::State CitationRun::finish()
{
    auto& io = m_session.io;
    auto& s = m_session.state;
    // The report and the chart rank owners to different limits, kReportOwners and kChartOwners.
    auto ranked = RankOwners(m_merger->owners(), m_options.html ? kReportOwners : kChartOwners);
    const QStringList skipped = m_merger->skipped();
    auto ask = [&io](const QString& prompt, const QString& title, const QString& def) {
        return io.dialogs.input(prompt, title, def);
    };
    if (!m_options.html) {
        ChartData chart;
        // From a saved page the chart names the first target found on load; from fetching it lists
        // every target requested.
        if (m_options.fullText) chart.targetText = m_load.firstTarget.value_or(QString());
        else chart.targets = m_fetchedTargets;
        chart.secondCenterText = m_second;
        chart.thirdCenterText = m_third;
        chart.ranked = std::move(ranked);
        m_view.showChart(ChartOps(chart, ChartTextWidth));
        // Each note is separated from the one before by a blank line with \r\n ends; the cut-pages
        // note has its \n ends turned to match.
        QString text = kAnalysisEnd;
        if (!m_failed.isEmpty()) text += kLineEnd + kLineEnd + NotFetchedNote(m_failed);
        if (!m_cut.empty()) text += kLineEnd + kLineEnd + CutPagesNote(m_cut).replace(QLatin1Char('\n'), kLineEnd);
        if (!skipped.isEmpty()) text += kLineEnd + kLineEnd + SkippedNote(skipped);
        io.dialogs.message({text, {}, platform::Buttons::Ok, platform::Icon::None, 1});
        m_state = State::ChartShown;
        return m_state;
    }

    ReportData report;
    report.versionText = s.VersionText;
    report.firstTarget = m_load.firstTarget.value_or(QString());
    report.linkHtml = m_linkHtml;
    report.secondCenterText = m_second;
    report.thirdCenterText = m_third;
    report.cited = m_cited;
    report.askComments = m_options.comments;
    report.ranked = std::move(ranked);
    report.skipped = skipped;
    report.notFetched = m_failed;
    report.cut = m_cut;
    // ReportLines may ask for comments through input dialogs, during which the program can end;
    // that is checked before anything is written.
    const QStringList lines = ReportLines(report, ask);
    if (ended()) return endProgram({});
    QString error;
    const QString citPrint = platform::joinPath(s.DataFolder, kCitPrintFileName);
    // If the report write fails the print file is not attempted. Either failure ends the run
    // without opening anything.
    if (!platform::atomicWrite(m_htmlFile, platform::encodeLines(lines), &error) ||
        !platform::atomicWrite(citPrint, platform::encodeLines(CitPrintLines()), &error)) {
        io.dialogs.message({QStringLiteral("引用特許分析表を書き込めません。") + kLineEnd + error,
                            {},
                            platform::Buttons::Ok,
                            platform::Icon::Critical,
                            1});
        return endProgram(QStringLiteral("PWCit"));
    }
    // The window is hidden before the browser and spreadsheets are launched.
    m_view.hideWindow();
    shared::launchBrowser(io.launcher, s.BrowserPath, m_htmlFile);
    if (m_countFilesWritten) {
        shared::openInSpreadsheet(io.launcher, m_countFiles.inputOrder);
        shared::openInSpreadsheet(io.launcher, m_countFiles.byCount);
    }
    return endProgram(QStringLiteral("PWCit"));
}

platform::Answer CitationRun::askRetry(const QString& target, const QString& reason)
{
    // Default button 2. Callers act on Retry and Ignore and treat any other answer as Abort.
    return m_session.io.dialogs.message(
        {QStringLiteral("Patent Webの引用ページを取得できませんでした。") + kLineEnd + QStringLiteral("対象；") +
             target + kLineEnd + QStringLiteral("理由；") + reason + kLineEnd + kLineEnd +
             QStringLiteral("再試行：もう一度取得します／中止：分析を終わります／無視：この特許を飛ばします"),
         kFetchTitle, platform::Buttons::AbortRetryIgnore, platform::Icon::Exclamation, 2});
}

// Loops until a 2xx reply, a skip, or an end. PatWebReply is cleared before each try, so a failed
// try never leaves an earlier page there.
std::optional<QString> CitationRun::request(const QString& url, const QString& target, bool* skip)
{
    auto& io = m_session.io;
    *skip = false;
    for (;;) {
        m_session.state.PatWebReply.clear();
        const auto r = io.http.get(url, timeoutMs, bounds);
        if (ended()) return std::nullopt;
        QString reason;
        if (r.ok && r.status >= 200 && r.status < 300) {
            m_session.state.PatWebReply = platform::decodePage(r.body); // in the set it declares
            return m_session.state.PatWebReply;
        }
        // Reason order: timeout first, then a transport error (its own text, or "応答なし" when
        // empty), else the status; a 404 reply gives "HTTP 404".
        if (r.timedOut) reason = QStringLiteral("時間切れ（応答なし）");
        else if (!r.ok) reason = r.error.isEmpty() ? QStringLiteral("応答なし") : shared::httpFailureReason(r);
        else reason = QStringLiteral("HTTP ") + QString::number(r.status);
        const auto a = askRetry(target, reason);
        if (ended()) return std::nullopt;
        if (a == platform::Answer::Retry) continue;
        if (a == platform::Answer::Ignore) {
            *skip = true;
            return std::nullopt;
        }
        // Abort ends the program and returns nullopt with *skip false. Callers tell a skip from an
        // end by *skip and ended().
        io.programEnd.end(QStringLiteral("PWCit aborted"));
        return std::nullopt;
    }
}

bool CitationRun::loginForTicket(int& loginsInRow, bool& lastLoginFailed)
{
    auto& s = m_session.state;
    auto& io = m_session.io;
    for (;;) {
        // The limit is checked before each login, so a call made with loginsInRow already at
        // kMaxLoginsInRow ends the program without showing the window.
        if (loginsInRow >= kMaxLoginsInRow) {
            io.dialogs.message({QStringLiteral("Patent Webにログインできませんでした（") +
                                    QString::number(loginsInRow) + QStringLiteral("回）。分析を終わります。"),
                                kFetchTitle, platform::Buttons::Ok, platform::Icon::Exclamation, 1});
            io.programEnd.end(QStringLiteral("PWCit login"));
            return false;
        }
        s.PatWebLoginScript = kLoginScript;
        // After a refusal or a failed login the window shows its prompt and asks; otherwise it
        // starts afresh (and logs in by itself with a kept password).
        if (!lastLoginFailed) s.PatWebReply.clear();
        // login fills PatWebReply, and the ticket is read from it once login returns. A reply
        // without a ticket counts as a failed login and goes round again.
        m_view.login();
        ++loginsInRow;
        if (ended()) return false;
        const QString reply = s.PatWebReply;
        if (const auto ticket = TicketFromReply(reply)) {
            lastLoginFailed = false;
            m_ticket = *ticket;
            return true;
        }
        lastLoginFailed = true;
    }
}

void CitationRun::failTarget(int index, const QString& target)
{
    // The target is named in the not-fetched notes, and its count row is marked kNotFetched.
    m_failed << target;
    m_rows[size_t(index)] = CountRow(target, kNotFetched);
}

bool CitationRun::fetchCitingPages()
{
    auto& io = m_session.io;
    m_citingTable = kCitingTableHead;
    const TargetList targets = ParseTargetNumbers(m_options.targetText, false);
    const int count = int(targets.numbers.size());
    // One count row per target, at the target's index. A target with no citation page keeps an
    // empty row.
    m_rows.assign(size_t(count), QString());
    QString targetLinks;
    int loginsInRow = 0;
    bool lastLoginFailed = false;
    auto ask = [&io](const QString& prompt, const QString& title, const QString& def) {
        return io.dialogs.input(prompt, title, def);
    };
    for (int i = 0; i < count; ++i) {
        const QString target = WithUsPrefix(targets.numbers[size_t(i)]);
        m_numberText = target;
        m_fetchedTargets << target;
        targetLinks += MakeNumberLink(m_numberText, ask) + QLatin1Char(' ');
        m_view.showFetchProgress(i + 1, count, target);

        // %1 and %2 are filled on each try, so a ticket obtained by a login goes into the next
        // request.
        const QString first = hostUrl(QStringLiteral("/cgi-bin/patgo.pl?ticket=%1&env=&patnum=%2"));
        std::optional<QString> reply;
        qsizetype link = -1;
        bool skip = false;
        for (;;) {
            reply = request(first.arg(m_ticket, target), target, &skip);
            if (!reply) break;
            link = PatgoLinkPosition(*reply);
            // A reply without the link position is followed by a login and then the same request
            // with the new ticket.
            if (link >= 0) break;
            if (!loginForTicket(loginsInRow, lastLoginFailed)) return false;
        }
        if (ended()) return false;
        if (skip) {
            failTarget(i, target);
            continue;
        }
        // The login counter restarts only after a target's first page is reached, so repeated
        // refusals count across the retries of one target.
        loginsInRow = 0;

        const auto follow = FollowUpAddress(*reply, link, target);
        // Such a target is neither fetched nor marked failed; its row stays empty.
        if (!follow) continue; // no citation page offered for this target
        // A reply that holds the page is used as it is; only a follow-up request is checked.
        if (reply->contains(kLoadingMark) && !IsSafeFollowUpPath(*follow)) {
            failTarget(i, target);
            continue;
        }
        // While the reply shows the loading mark, the follow-up address is polled every
        // loadingWaitMs. After kMaxLoadingRepeats polls the user is asked, and Retry restarts the
        // count.
        int repeats = 0;
        while (reply->contains(kLoadingMark)) {
            if (repeats == kMaxLoadingRepeats) {
                const auto a =
                    askRetry(target, kLoadingMark + QStringLiteral(" が") + QString::number(kMaxLoadingRepeats) +
                                         QStringLiteral("回続きました"));
                if (ended()) return false;
                if (a == platform::Answer::Abort) {
                    io.programEnd.end(QStringLiteral("PWCit aborted"));
                    return false;
                }
                if (a == platform::Answer::Ignore) {
                    skip = true;
                    break;
                }
                repeats = 0;
            }
            io.events.wait(loadingWaitMs);
            if (ended()) return false;
            reply = request(hostUrl(*follow), target, &skip);
            if (!reply) break;
            ++repeats;
        }
        if (ended()) return false;
        if (skip || !reply) {
            failTarget(i, target);
            continue;
        }
        m_view.hideFetchProgress();

        const CitationPage page = ParseCitationPage(*reply);
        // Cited numbers are collected from every page read, including pages without a citing
        // heading.
        m_cited.insert(m_cited.end(), page.cited.begin(), page.cited.end());
        if (!page.hasCitingHeading) continue;
        // The count is the one the page states. A table whose rows read fall short of it (cut
        // inside the table, or rows that could not be read) gives the owners of the rows it
        // holds, and the report names the rest as missing; a table read whole is whole, with its
        // "</table>" or without.
        if (!page.countText.isEmpty()) m_rows[size_t(i)] = CountRow(target, page.countText);
        m_citingTable += page.citingRows;
        const int read = CitingEntryCount(page.citingRows);
        const int stated = RowCount(m_rows[size_t(i)]);
        // For example, a page stating 12 citing rows of which 10 are read records a cut entry of
        // (target, 12, 10, cutShort). A cut page that states no count is recorded too.
        if (read < stated || (page.cutShort && page.countText.isEmpty()))
            m_cut.push_back({target, stated, read, page.cutShort});
    }
    m_view.hideFetchProgress();
    io.events.pump();
    // The links built for the fetched targets replace the joined target text set in the
    // constructor.
    m_linkHtml = targetLinks;
    return !ended();
}

bool CitationRun::readSavedPage()
{
    auto& io = m_session.io;
    const QString path = m_session.state.InputFileName;
    m_view.showReadingProgress(true);
    io.events.pump();
    platform::Refusal refused;
    // The read is bounded by the saved-page limit, and the refusal says why nothing came back.
    const auto bytes = platform::readFileBytes(path, platform::readBound(platform::FileKind::SavedPage), &refused);
    if (!bytes) {
        m_view.showReadingProgress(false);
        // With no refusal reason the path is shown alone. Otherwise it is shown as an unread-file
        // entry that tells a too-large file from other refusals.
        const QString named = refused.why == platform::ReadRefusal::None
                                  ? path
                                  : platform::unreadFileEntry(path, refused.why == platform::ReadRefusal::TooLarge);
        io.dialogs.message({kNoSavedPage + kLineEnd + named, {}, platform::Buttons::Ok, platform::Icon::Critical, 1});
        return false;
    }
    const QString text = platform::decodePage(*bytes); // in the set it declares
    SavedPageReader reader;
    reader.reserve(text.size());
    bool stopped = false;
    platform::cp932::forEachLine(text, [&](QStringView line) {
        const bool more = reader.feed(line);
        stopped = !pace();
        // The reader may end the feed itself, but stopped is set only when pace reports that the
        // program has ended.
        return more && !stopped;
    });
    // An ended program discards whatever the reader took in.
    if (stopped) return false;
    // finish comes before the results are taken from the reader.
    reader.finish();
    m_citingTable = reader.citingTable();
    m_cited = reader.cited();
    m_second = reader.secondCenterText();
    m_third = reader.thirdCenterText();
    m_view.showReadingProgress(false);
    io.events.pump();
    return !ended();
}

} // namespace tovrin::citation
