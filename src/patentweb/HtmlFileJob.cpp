#include "patentweb/HtmlFileJob.h"
#include "shared/SavedPage.h"

#include "jobrunner/JobRoutines.h"
#include "jobrunner/OutputRoute.h"
#include "patentweb/ActiveContent.h"
#include "patentweb/HtmlFile.h"
#include "patentweb/PatentWebRecord.h"
#include "patentweb/ProcessedFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/PageText.h"
#include "platform/Launcher.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "shared/LaunchBrowser.h"
#include "shared/NumberText.h"
#include "shared/PatentWebPage.h"

#include <QByteArrayMatcher>
#include <QFile>
#include <QFileInfo>
#include <QPoint>

#include <cmath>

namespace tovrin::patentweb {

namespace hf = htmlfile;
namespace pf = processed;

namespace {
// The page's records, counted in its bytes as its reading joins its lines.
bool countRecordMarks(const QString& path, int& count)
{
    // Only a regular file within a saved page's bound, opened once and read, never mapped.
    const auto bytes = platform::readFileBytes(path, platform::readBound(platform::FileKind::SavedPage));
    if (!bytes) return false;
    if (bytes->isEmpty()) return true;
    if (shared::isSingleFileSave(*bytes)) return false;
    // A UTF-16 page has no marks in its bytes: counted in its lines.
    const auto charset = platform::pageCharset(*bytes);
    if (charset == platform::PageCharset::Utf16Le || charset == platform::PageCharset::Utf16Be) {
        RecordMarkCount marks;
        if (!shared::forEachPatentWebPageLine(path, [&marks](const QString& l) {
                marks.add(l);
                return true;
            }))
            return false;
        count = marks.count();
        return true;
    }
    count = CountPatentWebRecords(QByteArrayView(*bytes));
    return true;
}
} // namespace

struct HtmlFileJob::Run {
    pf::Writer writer;
};

HtmlFileJob::HtmlFileJob(Session& session, PatWebSurfaceView& view) : m_s(session), m_view(view) {}
HtmlFileJob::~HtmlFileJob() = default;

QString HtmlFileJob::outputPath() const { return platform::joinPath(m_s.state.SourceFolder, m_s.state.OutputFileName); }

void HtmlFileJob::abortClicked()
{
    jobrunner::ConfirmAbort(m_s, {QStringLiteral("QZAB2"), kHtmlFileWindow, QStringLiteral("FileSel")}, [this] {
        // The output in progress goes; an earlier file of the name stays.
        if (m_run) m_run->writer.discard();
    });
}

void HtmlFileJob::end(const QString& message)
{
    auto& io = m_s.io;
    io.dialogs.inform(message, m_s.state.ProductTitle);
    m_view.setFrameVisible(false);
    io.events.pump();
    if (!io.programEnd.ended()) io.programEnd.end(kHtmlFileEnd);
    io.windows.unload(kHtmlFileWindow);
}

void HtmlFileJob::run()
{
    auto& s = m_s.state;
    auto& io = m_s.io;
    m_view.clearSurface();
    s.PatentWebCgiServer = hf::NormaliseCgiServer(s.PatentWebCgiServer);

    // Counting pass.
    int count = 0;
    const bool readable = countRecordMarks(s.InputFileName, count);
    s.ItemCount = count;
    if (!readable) {
        io.dialogs.inform(UnreadableInputMessage(s.InputFileName), s.ProductTitle, platform::Icon::Exclamation);
        end();
        return;
    }
    if (count == 0) {
        // No processed file is written for a page that holds no record.
        end(kNoRecordsInPage + s.InputFileName);
        return;
    }
    const bool table = jobrunner::OutputMeaningOf(s).table == jobrunner::ListTable::NumbersTitles;
    const QString path = outputPath();
    m_view.writeLine();
    m_view.writeLine(QStringLiteral("●処理 ＝ ファイル作成") +
                     (table ? QStringLiteral("（番号・題名）") : QStringLiteral("抄録・代表図")));
    m_view.writeLine();
    m_view.writeLine(QStringLiteral("対象のファイル名称＝") + s.InputFileName);
    m_view.writeLine(QStringLiteral("対 象 件 数 ＝") + shared::printedNumber(s.ItemCount));
    m_view.writeLine(QStringLiteral("保存するファイル名称＝") + path);

    platform::InputBox box{kHtmlFilePrompt, QStringLiteral("　"), QStringLiteral("Y"), QPoint(2500, 4500)};
    const QString answer = io.dialogs.input(box).value_or(QString());
    if (io.programEnd.ended()) return;
    if (answer != QLatin1String("Y") && answer != QLatin1String("y")) {
        end();
        return;
    }
    io.windows.hide(QStringLiteral("KEISIKI"));
    io.windows.hide(QStringLiteral("QZAB2"));
    if (QFileInfo(path).canonicalFilePath() == QFileInfo(s.InputFileName).canonicalFilePath()) {
        // The page would be replaced by its own processed file.
        io.dialogs.inform(kHtmlFileIsInput + path, s.ProductTitle, platform::Icon::Exclamation);
        end();
        return;
    }

    // The translation, read once.
    hf::RecordContext context;
    context.translation = s.TranslationFlag != 0;
    context.count = s.ItemCount;
    context.cgiServer = s.PatentWebCgiServer;
    if (context.translation) {
        m_view.setFrameVisible(true);
        m_view.showProgress(QStringLiteral("翻訳データ読み込み中"));
        io.events.pump();
        if (io.programEnd.ended()) return;
        context.translations = TranslationIndex(ReadTranslation(s.SourceFolder, TranslationReading{true}));
        m_view.setFrameVisible(false);
    }

    Run run;
    m_run = &run;
    struct Release {
        Run*& r;
        ~Release() { r = nullptr; }
    } release{m_run};
    pf::Writer& w = run.writer;
    if (!w.open(path)) {
        io.dialogs.inform(kHtmlFileNotWritten + path, s.ProductTitle, platform::Icon::Exclamation);
        end();
        return;
    }
    // The clip loader's lines, and the policy in the head that lets the browser run that script
    // and its load handler and nothing else (the table runs none).
    QStringList script;
    if (!table) {
        const QString page = platform::findFileNoCase(s.ProgramFolder, pf::kScriptPage);
        if (!page.isEmpty())
            if (const auto lines = platform::readTextLines(page)) script = *lines;
    }
    const QStringList code = scriptTexts(script);
    w.lines(
        pf::HeadLines(s.HeaderText, contentSecurityPolicyMeta(code, code.isEmpty() ? QString() : pf::kLoadHandler)));
    w.lines(table ? hf::TableHeadLines() : script);
    m_view.showProgress(QStringLiteral("　　準備中"));
    m_view.setFrameVisible(true);

    // The pieces, one after another as the page is read: piece 1 before the first "<HR>", then
    // the records.
    int piece = 0;
    hf::RecordSequence records;
    bool closing = false; // the processed file ends with the closing line
    bool stop = false;
    bool ended = false;
    const QDateTime t0 = io.clock.now();
    platform::ProgressSlice slice(io.clock);
    const auto handle = [&](const QString& text) {
        ++piece;
        if (text.isEmpty()) {
            stop = true;
            return;
        }
        if (piece == 1) {
            const hf::FirstPiece first = hf::TakeFirstPiece(text, table, s.PatentWebCgiServer, records);
            w.lines(first.lines);
            closing = first.recordsFollow;
            stop = !first.recordsFollow;
            return;
        }
        // Progress with the time still needed, shown and events run once a time slice (every
        // record under a clock that stands still).
        if (slice.due()) {
            const double perPiece = double(t0.msecsTo(io.clock.now())) / 1000.0 / (piece - 1);
            const int minutes = int(std::floor((s.ItemCount - piece) * perPiece / 60.0));
            const int done = std::min(piece - 1, s.ItemCount);
            m_view.setFrameVisible(false);
            m_view.showProgress((minutes > 1 ? QStringLiteral("残り推定時間　") + shared::numberText(minutes) +
                                                   QStringLiteral("分\r\n\r\n")
                                             : QString()) +
                                QStringLiteral("　　  ") + shared::numberText(done) + QStringLiteral("件 /") +
                                shared::numberText(s.ItemCount) + QStringLiteral("件"));
            m_view.setFrameVisible(true);
            io.events.pump();
            if (io.programEnd.ended()) {
                ended = true;
                stop = true;
                return;
            }
        }
        w.text(records.render(text, context));
        s.PatentNumberText = records.number();
    };

    hf::PieceCutter cutter;
    std::vector<QString> pieces;
    const bool read = shared::forEachPatentWebPageLine(s.InputFileName, [&](const QString& line) {
        cutter.addLine(line, pieces);
        for (auto& p : pieces) {
            handle(p);
            if (stop) break;
        }
        pieces.clear();
        return !stop;
    });
    if (ended || io.programEnd.ended()) return; // "中止": the writer is dropped, an earlier file stays
    if (!stop) handle(cutter.finish());
    if (ended || io.programEnd.ended()) return;
    if (closing) {
        w.line(QString());
        w.line(pf::ClosingLine(s.ProductTitle, s.VersionText));
        w.line(pf::kLastLine);
    }
    bool written = read && w.commit();
    if (!read) {
        w.discard();
        io.dialogs.inform(UnreadableInputMessage(s.InputFileName), s.ProductTitle, platform::Icon::Exclamation);
    } else if (!written) {
        io.dialogs.inform(kHtmlFileNotWritten + path, s.ProductTitle, platform::Icon::Exclamation);
    }
    if (written && s.OpenAfterCreate != 0) shared::launchBrowser(io.launcher, s.BrowserPath, path);
    end();
}

} // namespace tovrin::patentweb
