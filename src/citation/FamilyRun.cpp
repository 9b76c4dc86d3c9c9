#include "citation/FamilyRun.h"

#include "citation/FamilyPage.h"
#include "citation/FamilyReport.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/PageText.h"
#include "platform/FileReplace.h"
#include "platform/ProgramEnd.h"
#include "shared/CsvRows.h"
#include "shared/NumberText.h"
#include "shared/OutputQuestion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tovrin::citation {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoPrevious = QStringLiteral("前回のファイル名がありません。新規処理とみなします。");
const QString kNoCurrent = QStringLiteral("今回のファイル名がありません。実行できません。");
const QString kSameNames = QStringLiteral("前回と今回が同じファイル名です。実行できません。");
const QString kSameAsLedger = QStringLiteral("今回のファイル名が監視台帳ファイルと同じです。実行できません。");
const QString kLogOverInput =
    QStringLiteral("記録ファイル kiroku.txt が監視台帳または前回のファイルと同じです。実行できません。");
const QString kPreviousUnreadable = QStringLiteral("前回のファイルを読めません。実行できません。");
const QString kNoDot =
    QStringLiteral("今回のファイル名に「.」がないので，報告書のフォルダを決められません。実行できません。");
const QString kFolderIsFile = QStringLiteral("報告書のフォルダと同じ名前のファイルがあります。実行できません。");
const QString kLedgerQuote = QStringLiteral("監視台帳：");
const QString kLedgerUnreadable = QStringLiteral("監視台帳ファイルを読めません。実行できません。");
const QString kInputUnreadable =
    QStringLiteral("今回のデータ（クリップボードから保存したファイル）を読めません。実行できません。");
const QString kSettingNotSaved = QStringLiteral(
    "設定ファイル QZsrk.INF を読めない（または書けない）ので，今回の設定を保存しませんでした。処理は続けます。");
const QString kCopyFailed = QStringLiteral("今回のデータを保存するファイルを書けません。処理を中止します。");
const QString kFolderFailed = QStringLiteral("報告書のフォルダを作れません。処理を中止します。");
const QString kNotWritten = QStringLiteral("次のファイルを書けませんでした。");
const QString kLogHeader = QStringLiteral("   ファミリー特許監視記録 　フォルダ＝");
const QString kLogReport = QStringLiteral("◎あり ");
const QString kLogNothingNew = QStringLiteral("　新規ファミリーなし ");
const QString kLogNotFound = QStringLiteral("・監視台帳にある特許が今回ﾃﾞｰﾀに無い");
const QString kLogNotWritten = QStringLiteral("×報告書を書けない ");
const QString kLogUnread = QStringLiteral("×読めない行 ");
const QString kUnreadLines = QStringLiteral("監視台帳の読めない行（監視していません）：");
const QString kEnd = QStringLiteral("◆終了◆");
constexpr qsizetype kUnreadShown = 5;
const QString kUnreadMore = QStringLiteral("ほか%1行（記録ファイル %2 にあります）");
const QString kPreviousCount = QStringLiteral("前月のデータにある独立した件数＝");
const QString kCurrentCount = QStringLiteral("今月のデータにある独立した件数＝");
const QString kLedgerCount = QStringLiteral("監視台帳の件数＝");
const QString kNotFoundCount = QStringLiteral("台帳の番号のうち見つからない件数＝");

QString notFoundMessage(const FamilyCase& c)
{
    return QStringLiteral("エラー；監視台帳にある特許(No.") + c.ledger.number + QLatin1Char(' ') + c.patent +
           QStringLiteral(")が見つからない(2820)");
}

QString noTitleMessage(const FamilyCase& c)
{
    return QStringLiteral("エラー;みなし処理／題名なし(No.") + c.ledger.number + QLatin1Char(' ') + c.patent +
           QStringLiteral(")(3572)");
}

// The log's lines: the header first, then the ledger lines in text order without regard to
// case (a stable sort keeps equal lines in their order).
QStringList sortedLog(const QString& header, QStringList lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    lines.prepend(header);
    // A text list: a letter Shift-JIS lacks (of a path or a ledger number) as a reference.
    for (QString& line : lines) line = platform::cp932::withCharacterReferences(line);
    return lines;
}

struct Checked {
    QString reportFolder;
    QByteArray page;
    Ledger ledger;
};

// The checks before anything is written; nullopt when one stops the run.
std::optional<Checked> check(Session& session, const FamilyFields& f)
{
    auto& dialogs = session.io.dialogs;
    auto stop = [&dialogs](const QString& text) {
        dialogs.message({text, {}, Buttons::Ok, Icon::Information, 1});
        return std::nullopt;
    };
    if (f.previousDataFile.isEmpty()) dialogs.message({kNoPrevious, {}, Buttons::Ok, Icon::Exclamation, 1});
    if (f.currentDataFile.isEmpty()) return stop(kNoCurrent);
    // The names are compared as files: "<folder>/./x.htm" or a link is last month's file too,
    // and copying this month's page over it would lose last month's data.
    if (f.currentDataFile == f.previousDataFile || platform::sameFile(f.currentDataFile, f.previousDataFile))
        return stop(kSameNames);
    if (platform::sameFile(f.currentDataFile, f.ledgerFile)) return stop(kSameAsLedger + kCrLf + f.ledgerFile);
    Checked c;
    c.reportFolder = reportFolderOf(f.currentDataFile);
    if (c.reportFolder.isEmpty()) return stop(kNoDot);
    const QFileInfo folder(c.reportFolder);
    if (folder.exists() && !folder.isDir()) return stop(kFolderIsFile + kCrLf + c.reportFolder);
    // The log is written over whatever has its name: never over the run's own inputs.
    const QString logPath = platform::joinPath(c.reportFolder, kFamilyLogName);
    if (platform::sameFile(logPath, f.ledgerFile) || platform::sameFile(logPath, f.previousDataFile))
        return stop(kLogOverInput + kCrLf + logPath);
    // The ledger is typed by the user: read in its own set (its mark, else UTF-8, else Shift-JIS).
    auto ledger = readLedgerFile(f.ledgerFile);
    if (!ledger || QFileInfo(f.ledgerFile).isDir()) return stop(kLedgerUnreadable + kCrLf + f.ledgerFile);
    c.ledger = std::move(*ledger);
    // A named last month's file that cannot be read would give every patent a first report.
    if (!f.previousDataFile.isEmpty()) {
        if (!platform::isReadableFile(f.previousDataFile))
            return stop(kPreviousUnreadable + kCrLf + f.previousDataFile);
    }
    const QString& input = session.state.InputFileName;
    auto page = QFileInfo(input).isDir()
                    ? std::nullopt
                    : platform::readFileBytes(input, platform::readBound(platform::FileKind::SavedPage));
    if (!page) return stop(kInputUnreadable + kCrLf + input);
    c.page = std::move(*page);
    if (QFileInfo::exists(f.currentDataFile) &&
        dialogs.message({shared::kOutputExists, {}, Buttons::OkCancel, Icon::Critical, 1}) != Answer::Ok)
        return std::nullopt;
    return c;
}

} // namespace

FamilyRunEnd runFamilyMonitoring(Session& session, FamilyRunView& view, const FamilyFields& fields)
{
    auto& s = session.state;
    auto& io = session.io;
    s.FamilySetting = fields.joined();

    auto checked = check(session, fields);
    if (!checked) return FamilyRunEnd::Stopped;
    const QString& folder = checked->reportFolder;

    view.showProgress(kProcessing);
    io.events.pump();
    if (io.programEnd.ended()) return FamilyRunEnd::Cancelled;

    // A field the settings file cannot hold keeps the one saved before, named; the run goes on
    // with the boxes' values.
    QStringList refused;
    const FamilySaveResult saved = saveFamilySetting(s.ProgramFolder, s.FamilySetting, &refused);
    if (saved == FamilySaveResult::NotRead || saved == FamilySaveResult::NotWritten)
        io.dialogs.message({kSettingNotSaved, {}, Buttons::Ok, Icon::Exclamation, 1});
    else if (!refused.isEmpty()) io.dialogs.message({refused.join(kCrLf), {}, Buttons::Ok, Icon::Exclamation, 1});

    // This month's data is the page as saved; a copy that fails stops the run, so nothing stale
    // is read in its place.
    if (!platform::atomicWrite(fields.currentDataFile, checked->page)) {
        view.hideProgress();
        io.dialogs.message({kCopyFailed + kCrLf + fields.currentDataFile, {}, Buttons::Ok, Icon::Exclamation, 1});
        return FamilyRunEnd::Stopped;
    }
    if (!QDir().mkpath(folder)) {
        view.hideProgress();
        io.dialogs.message({kFolderFailed + kCrLf + folder, {}, Buttons::Ok, Icon::Exclamation, 1});
        return FamilyRunEnd::Stopped;
    }
    const QString logPath = platform::joinPath(folder, kFamilyLogName);
    const QString header = kLogHeader + logPath + QStringLiteral("  ") + s.ProductTitle + s.VersionText;

    FamilyPageReader reader;
    // The page's lines from its bytes in hand, decoded one at a time in the set it declares.
    platform::PageLines pageLines(std::move(checked->page));
    const CurrentFamilies current = reader.readCurrentLines(FamilyPageReader::Lines::of(pageLines), [&] {
        view.showProgress(kProcessing + QLatin1Char(' ') + io.clock.now().time().toString(QStringLiteral("hh:mm:ss")));
        io.events.pump();
        return !io.programEnd.ended();
    });
    if (!reader.completed() || io.programEnd.ended()) return FamilyRunEnd::Cancelled;
    const PreviousFamilies previous =
        fields.previousDataFile.isEmpty() ? PreviousFamilies{} : reader.readPrevious(fields.previousDataFile);

    const Ledger& ledger = checked->ledger;
    if (ledger.unclosedLine > 0)
        io.dialogs.message(
            {kLedgerQuote + shared::unclosedQuoteText(ledger.unclosedLine), {}, Buttons::Ok, Icon::Exclamation, 1});
    const std::vector<LedgerLine>& ledgerLines = ledger.patents;
    QStringList patents;
    for (const LedgerLine& line : ledgerLines) patents << normalisePatentNumber(line.patent);
    const FamilyComparison comparison(current, previous, patents);
    QStringList log;
    QStringList unwritten;
    platform::ReplaceMany files; // the reports and the log
    int notFound = 0;
    const QDate today = io.clock.today();
    for (const LedgerLine& line : ledgerLines) {
        const FamilyCase c = comparison.compare(line);
        const QString column = ledgerColumn(c.ledger.number);
        switch (c.outcome) {
        case FamilyOutcome::NotFound:
            view.beep();
            io.dialogs.message({notFoundMessage(c), {}, Buttons::Ok, Icon::None, 1});
            ++notFound;
            log << column + kLogNothingNew + kLogNotFound + QLatin1Char(' ') + c.patent;
            break;
        case FamilyOutcome::NothingNew: log << column + kLogNothingNew + QLatin1Char(' ') + c.patent; break;
        case FamilyOutcome::Report: {
            if (c.deemedWithoutTitle) io.dialogs.message({noTitleMessage(c), {}, Buttons::Ok, Icon::None, 1});
            const QString path = platform::joinPath(folder, reportFileName(c.patent));
            const QStringList lines = familyReportLines(c, fields.senderName, s.VersionText, today);
            // A report never replaces the ledger or last month's file.
            const bool input =
                platform::sameFile(path, fields.ledgerFile) || platform::sameFile(path, fields.previousDataFile);
            if (!input && files.write(path, platform::encodeLines(lines))) {
                log << column + kLogReport + QLatin1Char(' ') + path;
            } else {
                unwritten << path;
                log << column + kLogNotWritten + QLatin1Char(' ') + path;
            }
            break;
        }
        }
    }
    // A ledger line not read is named by its line number in the ledger column.
    QStringList unreadLines;
    for (const UnreadLedgerLine& u : ledger.unread) {
        QString typed = u.text; // a tab of the line is a blank in the log
        for (QChar& ch : typed)
            if (ch.unicode() < 0x20) ch = QLatin1Char(' ');
        unreadLines << ledgerColumn(QString::number(u.line)) + kLogUnread + typed;
    }
    log += unreadLines;
    if (!files.write(logPath, platform::encodeLines(sortedLog(header, log)))) unwritten << logPath;
    // The reports and the log reach the disk before the run says it is done.
    if (!files.sync()) unwritten << folder;

    view.hideProgress();
    if (!unwritten.isEmpty())
        io.dialogs.message({kNotWritten + kCrLf + unwritten.join(kCrLf), {}, Buttons::Ok, Icon::Exclamation, 1});
    QString closing = kEnd + kCrLf + kCrLf + kPreviousCount + shared::numberText(previous.groupCount) + kCrLf +
                      kCurrentCount + shared::numberText(current.groupCount) + kCrLf + kLedgerCount +
                      shared::numberText(int(ledgerLines.size())) + kCrLf + kNotFoundCount +
                      shared::numberText(notFound) + kCrLf;
    // The box names the first few; the log holds them all.
    if (!unreadLines.isEmpty())
        closing += kCrLf + kUnreadLines + kCrLf + unreadLines.mid(0, kUnreadShown).join(kCrLf) + kCrLf;
    if (unreadLines.size() > kUnreadShown)
        closing += kUnreadMore.arg(unreadLines.size() - kUnreadShown).arg(logPath) + kCrLf;
    io.dialogs.message({closing, {}, Buttons::Ok, Icon::None, 1});
    return FamilyRunEnd::Finished;
}

} // namespace tovrin::citation
