/*
 * Counts how often keys (inventor names, IPC entries, list names or "CD=" codes) occur per
 * publication year, into a YearTable. RunInventorIpcAnalysis chooses folder mode when
 * InputFileName ends in a slash and list mode otherwise; each mode asks its questions through the
 * dialogs, confirms, counts, then hands the table to FinishYearTable or ends with a message. The
 * counting is item by item: a publication line (an issue date or a number's kind word) sets the
 * current kind and year in FolderCount or ListCount, and later name, IPC or code items are added
 * under that year. The run writes each item it reads into s.LineBuf, and folder mode steps
 * s.CurItemIndex.
 */
#include "statistics/InventorIpcAnalysis.h"

#include <algorithm>
#include <limits>

#include "jobrunner/Bibliography.h"
#include "jobrunner/JobRoutines.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/FileRead.h"
#include "platform/Letters.h"
#include "platform/ProgramEnd.h"
#include "shared/EraDate.h"
#include "shared/NarrowText.h"
#include "shared/NumberText.h"
#include "statistics/ClaimsPagesStats.h"
#include "statistics/TextItems.h"

#include <QDir>

namespace tovrin::statistics {

namespace {

const QString kIdeographicSpace = QStringLiteral("　");
const QString kRule = QStringLiteral("-------------------------");
const QString kFormatHeading = QStringLiteral("分析処理のフォーマット");
const QString kFormatTitle = QStringLiteral("処理の選定");
const QString kConfirm = QStringLiteral("よろしいですか？");
const QString kConfirmTitle = QStringLiteral("分析番号の確認");
const QString kAnswerLabel = QStringLiteral("分析番号 ＝ ");
const QString kListUnreadable = QStringLiteral("リストファイルが読めません。");
constexpr int kMaxRepeats = 1000;

// Converts to half-width, skips leading blanks and reads the digits that follow, so "２１－３" gives
// 21 and an empty or non-digit start gives 0; digits stop being added once the value reaches
// 100000, which keeps it within int.
int leadingNumber(const QString& text)
{
    const QString t = shared::ToHalfWidth(text);
    qsizetype i = 0;
    while (i < t.size() && t[i] == QLatin1Char(' ')) ++i;
    long long n = 0;
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i)
        if (n < 100000) n = n * 10 + (t[i].unicode() - u'0');
    return int(n);
}

// Cuts the whole text, not just the part from `from`, at the first blank at or after `from`:
// ("特開平10-123 X", 6) gives "特開平10-123"; a negative `from` searches from 0, and with no blank the
// text comes back whole.
QString upToBlank(const QString& text, qsizetype from)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '), std::max<qsizetype>(from, 0));
    return blank < 0 ? text : text.left(blank);
}

// Compares by UTF-16 code units, so any string ordered from "1" up to the full-width "１" passes
// ("1", "2" and "１" do), while an empty answer or "0" does not.
bool fromOneToFullWidthOne(const QString& a)
{
    return a.compare(QStringLiteral("1")) >= 0 && a.compare(QStringLiteral("１")) <= 0;
}

// True only when the OK button answers the question; any other answer counts as a refusal.
bool confirmed(Session& session)
{
    return session.io.dialogs.message(
               {kConfirm, kConfirmTitle, platform::Buttons::OkCancel, platform::Icon::None, 1}) == platform::Answer::Ok;
}

// A relative path is taken from ProgramFolder when that is set; absolute paths and an unset folder
// leave it as given.
QString resolved(const shared::SharedState& s, const QString& path)
{
    return QDir::isRelativePath(path) && !s.ProgramFolder.isEmpty() ? platform::joinPath(s.ProgramFolder, path) : path;
}

// Kind words of the document numbers and how each writes its year.
struct NumberWord {
    QString word;
    QString kind;
    bool western; // "特開２０２１－…": the western year; else "特開平１０－…": the 平成 year
};

// The year of a number whose kind word stands at the start of `kept`, its hyphen at `dash`;
// 0 when the number holds no year that ever was.
int numberYear(const QString& kept, const NumberWord& w, qsizetype dash)
{
    const qsizetype from = w.word.size();
    if (w.western)
        return 2000 + (dash > from ? leadingNumber(kept.mid(from, dash - from))
                                   : 0);                       // the word holds the year's first two digits
    const auto year = shared::eraYearInNumber(kept, from - 1); // the word ends in its era's character
    return year && year->end <= dash && year->exists() ? year->western() : 0;
}

// The year of an issue date that starts `kept` (an era date or a western one); 0 when it has none.
int issueYear(const QString& kept)
{
    // An era date counts only when it starts at 0; an era name at 0 without a readable date gives
    // 0 rather than falling through to the western reading.
    const auto d = shared::findEraDate(kept);
    if (d && d->start == 0) return d->year();
    if (shared::eraNameAt(kept, 0)) return 0;
    return shared::yearOfDate(kept);
}

bool startsIssueDate(const QString& kept)
{
    // Only the first character is checked, after narrowing, so "2021年" and "２０２１年" both start a
    // date.
    return shared::eraNameAt(kept, 0) || (!kept.isEmpty() && shared::narrowDigits(kept.left(1)).at(0).isDigit());
}

void runFolderMode(Session& session, YearAnalysisView& view);
void runListMode(Session& session, YearAnalysisView& view);

} // namespace

QString MakeInventorKey(const QString& name)
{
    // Half-width blanks go before the cut to 10 letters and ideographic ones after it, so a name
    // with an ideographic gap keeps more of its characters before padding fills it to 7.
    QString k = name;
    k.remove(QLatin1Char(' '));
    k = platform::leftLetters(k, 10);
    k.remove(kIdeographicSpace);
    return platform::padLetters(k, 7, kIdeographicSpace[0]);
}

QString MakeIpcKey(const QString& ipc)
{
    // Only half-width blanks are skipped; padLetters fills to 14 with half-width blanks.
    qsizetype i = 0;
    while (i < ipc.size() && ipc[i] == QLatin1Char(' ')) ++i;
    return platform::padLetters(ipc.mid(i), 14, QLatin1Char(' '));
}

QString MakeListNameKey(const QString& item)
{
    // The name runs to the first ideographic space, then loses the company word, is cut at ';',
    // and its first double blank becomes one ideographic space before the padding to 6.
    QString k = item;
    if (const qsizetype b = k.indexOf(kIdeographicSpace); b >= 0) k.truncate(b);
    k = jobrunner::DropCompanyWord(k);
    if (const qsizetype semi = k.indexOf(QLatin1Char(';')); semi >= 0) k.truncate(semi);
    if (const qsizetype pair = k.indexOf(QStringLiteral("  ")); pair >= 0) k.replace(pair, 2, kIdeographicSpace);
    return platform::padLetters(k, 6, kIdeographicSpace[0]);
}

std::optional<QString> MakeListCodeKey(const QString& item)
{
    qsizetype marker = item.indexOf(QStringLiteral("CD="));
    if (marker < 0) marker = item.indexOf(QStringLiteral("ＣＤ＝"));
    if (marker < 0) return std::nullopt;
    // The end is the first blank of the whole item, not the first after the marker, so a blank
    // before "CD=" makes the item unusable; "CD=12;3 x" keeps "12;3", and dropping its first ';'
    // gives "123".
    qsizetype end = item.indexOf(QLatin1Char(' '));
    if (end < 0) end = item.indexOf(kIdeographicSpace);
    if (end < 0) end = item.size();
    if (end < marker) return std::nullopt;
    QString code = item.mid(marker + 3, end - marker - 3);
    if (const qsizetype semi = code.indexOf(QLatin1Char(';')); semi >= 0) code.remove(semi, 1);
    return platform::padLetters(code, 6, QLatin1Char(' '));
}

std::optional<PublicationLine> TakePublicationLine(const QString& item, bool kindWords, bool* broken)
{
    // The issue date is tried first and wins over any kind word in the same item; its year needs
    // both a "年" and a positive year.
    if (broken) *broken = false;
    if (const auto issued = jobrunner::TextBehindTag(item, jobrunner::BijTag::IssueDate);
        issued && startsIssueDate(*issued)) {
        const QString& kept = *issued;
        const qsizetype nen = kept.indexOf(QStringLiteral("年"));
        const int year = issueYear(kept);
        if (nen < 0 || year <= 0) {
            if (broken) *broken = true;
            return std::nullopt;
        }
        return PublicationLine{QStringLiteral("登録"), year, upToBlank(kept, nen)};
    }
    if (!kindWords) return std::nullopt;
    // These kind words carry full-width "２０"; the list readers below use half-width "20".
    static const NumberWord words[] = {{QStringLiteral("特公平"), QStringLiteral("公告"), false},
                                       {QStringLiteral("特表平"), QStringLiteral("公表"), false},
                                       {QStringLiteral("特開平"), QStringLiteral("公開"), false},
                                       {QStringLiteral("特開２０"), QStringLiteral("公開"), true},
                                       {QStringLiteral("特表２０"), QStringLiteral("公表"), true}};
    // The words are tried in table order and each may stand anywhere in the item, so the first
    // table entry found wins, not the leftmost in the text.
    for (const NumberWord& w : words) {
        const qsizetype p = item.indexOf(w.word);
        if (p < 0) continue;
        const QString kept = item.mid(p);
        // The hyphen is searched from index 3, past the kind word's start, half-width first and
        // full-width only when none is found; the text runs to the first blank after it.
        qsizetype dash = kept.indexOf(QLatin1Char('-'), 3);
        if (dash < 0) dash = kept.indexOf(QStringLiteral("－"), 3);
        const int year = dash < 0 ? 0 : numberYear(kept, w, dash);
        if (year <= 0) {
            if (broken) *broken = true;
            return std::nullopt;
        }
        return PublicationLine{w.kind, year, upToBlank(kept, dash)};
    }
    return std::nullopt;
}

bool CountFolderDocuments(shared::SharedState& s, FolderCount& count, YearTable& table)
{
    using jobrunner::BijTag;
    using jobrunner::HoldsTag;
    using jobrunner::TextBehindTag;
    // These flags and the counter are declared outside the folder loop, so they carry from one
    // document to the next until a tag resets them.
    const bool ipc = count.analysisFormat == QLatin1String("2");
    bool inventorOpen = false;
    bool ipcOpen = false;
    int ipcCounter = 0;
    // CurItemIndex is 1-based and is left at ItemCount + 1 when every folder has been seen.
    for (s.CurItemIndex = 1; s.CurItemIndex <= s.ItemCount; ++s.CurItemIndex) {
        const QString folder = s.ItemFolders.at(1, s.CurItemIndex);
        bool taken = false;
        // The marks read by the pre-pass decide when present, so the counting takes the same
        // documents as the note's count of unneeded ones.
        if (!(count.marks ? count.marks->takes(s.PrintSelection, folder)
                          : jobrunner::SelectionTakes(s.PrintSelection, folder)))
            continue;
        auto bij = jobrunner::ReadBijText(folder);
        if (!bij) {
            count.failedFolder = folder;
            return false;
        }
        TextItems items(std::move(*bij));
        while (const auto next = items.next()) {
            const QString& item = *next;
            s.LineBuf = item;
            bool broken = false;
            // Once a document has given its publication line, kind words are no longer looked for
            // in it; only a later issue date can replace the year.
            if (const auto pub = TakePublicationLine(item, !taken, &broken)) {
                count.publicationKind = pub->kind;
                count.year = pub->year;
                count.publicationText = pub->text;
                taken = true;
                inventorOpen = false;
                continue;
            }
            if (broken) {
                count.failedFolder = folder;
                return false;
            }
            if (!ipc) {
                // A name counts only while an inventor section is open; an agent or
                // patent-attorney tag closes it, and so does a new publication line.
                if (HoldsTag(item, BijTag::Inventor)) inventorOpen = true;
                if (HoldsTag(item, BijTag::Agent) || HoldsTag(item, BijTag::PatentAttorney)) inventorOpen = false;
                const auto name = TextBehindTag(item, BijTag::Name);
                if (!inventorOpen || !name) continue;
                table.add(MakeInventorKey(*name), count.year); // a full table is reported after the run
                // With scope "1" the rest of the document is skipped after its first counted name,
                // so only the first inventor is counted.
                if (count.inventorScope == QLatin1String("1")) break;
            } else {
                if (HoldsTag(item, BijTag::IpcHeading)) ipcOpen = true;
                if (HoldsTag(item, BijTag::ExamRequest) || HoldsTag(item, BijTag::Inventor) ||
                    HoldsTag(item, BijTag::Name)) {
                    ipcOpen = false;
                    ipcCounter = 0;
                }
                // The heading item itself makes the counter 1, so only the item right after the
                // heading (counter 2) is added; the counter restarts only on the closing tags.
                if (!ipcOpen || ++ipcCounter != 2) continue;
                table.add(MakeIpcKey(item), count.year);
            }
        }
    }
    return true;
}

void TakeListNameItem(const QString& item, ListCount& count, YearTable& table, QString& lineBuf)
{
    static const NumberWord words[] = {{QStringLiteral("特公平"), QStringLiteral("公告"), false},
                                       {QStringLiteral("特表平"), QStringLiteral("公表"), false},
                                       {QStringLiteral("特開平"), QStringLiteral("公開"), false},
                                       {QStringLiteral("特開20"), QStringLiteral("公開"), true},
                                       {QStringLiteral("特表20"), QStringLiteral("公表"), true}};
    static const QString issued = QStringLiteral("発行");
    lineBuf = item;
    // "発行" followed by a date makes a registration line; the text is the item up to its first
    // blank.
    if (const qsizetype p = item.indexOf(issued); p >= 0 && startsIssueDate(item.mid(p + issued.size()))) {
        count.publicationKind = QStringLiteral("登録");
        // Without its "年" the document counts as one without a year.
        count.year = issueYear(item.mid(p + issued.size()));
        count.publicationText = upToBlank(item, 0);
        count.namesExpected = true;
        return;
    }
    for (const NumberWord& w : words) {
        // Kind words count only at the start of the item; with no half-width hyphen from index 3
        // the year is 0 and the text is cut from the item's start.
        if (!item.startsWith(w.word)) continue;
        count.publicationKind = w.kind;
        const qsizetype dash = item.indexOf(QLatin1Char('-'), 3);
        count.year = dash > 0 ? numberYear(item, w, dash) : 0;
        count.publicationText = upToBlank(item, dash);
        count.namesExpected = true;
        return;
    }
    // Only the first item after a number line is taken as its name; items before any number, or
    // after the name, are ignored. A year of 0 is still counted.
    if (!count.namesExpected) return;
    count.namesExpected = false;
    table.add(MakeListNameKey(item), count.year);
}

bool TakeListCodeItem(const QString& item, ListCount& count, YearTable& table, QString& lineBuf)
{
    static const NumberWord words[] = {{QStringLiteral("特開平"), QStringLiteral("公開"), false},
                                       {QStringLiteral("特開20"), QStringLiteral("公開"), true}};
    lineBuf = item;
    const NumberWord* word = nullptr;
    // A number line must hold its hyphen and a positive year, or the reading stops with false; it
    // changes the year for the codes that follow.
    for (const NumberWord& w : words)
        if (item.startsWith(w.word)) word = &w;
    if (word) {
        const qsizetype dash = item.indexOf(QLatin1Char('-'), 3);
        if (dash < 0) return false;
        count.year = numberYear(item, *word, dash);
        count.publicationText = upToBlank(item, dash);
        return count.year > 0;
    }
    // Items without a "CD=" marker are passed over; a marker with an unusable end stops the
    // reading.
    if (!item.contains(QStringLiteral("CD=")) && !item.contains(QStringLiteral("ＣＤ＝"))) return true;
    const auto key = MakeListCodeKey(item);
    if (!key) return false;
    table.add(*key, count.year); // a full table is reported after the reading
    return true;
}

void ReadListForNames(const QStringList& items, ListCount& count, YearTable& table, QString& lineBuf)
{
    for (const QString& item : items) TakeListNameItem(item, count, table, lineBuf);
}

bool ReadListForCodes(const QStringList& items, ListCount& count, YearTable& table, QString& lineBuf)
{
    // Stops at the first item that fails, leaving count and table as they were at that point.
    for (const QString& item : items)
        if (!TakeListCodeItem(item, count, table, lineBuf)) return false;
    return true;
}

void RunInventorIpcAnalysis(Session& session, YearAnalysisView& view)
{
    const QString& input = session.state.InputFileName;
    // A trailing slash or backslash marks a batch folder; anything else is read as a list file.
    if (input.endsWith(QLatin1Char('/')) || input.endsWith(QLatin1Char('\\'))) {
        view.clearSurface();
        runFolderMode(session, view);
    } else {
        runListMode(session, view);
    }
}

namespace {

void runFolderMode(Session& session, YearAnalysisView& view)
{
    auto& s = session.state;
    auto& dialogs = session.io.dialogs;
    // The marks are read once: for the note and for the counting.
    FolderCount count;
    // The marks are kept in count so that CountFolderDocuments uses them instead of reading each
    // again.
    count.marks = jobrunner::NotNeededMarks::read(s);
    const int unneeded = count.marks->count();

    view.beep();
    QString note = QStringLiteral("　バッチ転送で受信したデータを直接，統計処理します。\n　\n全データ数 = ") +
                   shared::numberText(s.ItemCount) + QStringLiteral("\n\n");
    if (s.PrintSelection == shared::kSelectAll)
        note += QStringLiteral("●｢要･不要｣の宣言に無関係に全データを対象にします。\n\n");
    else if (s.PrintSelection == shared::kSelectNeeded)
        note += QStringLiteral("●｢不要｣マークのデータ ") + shared::numberText(unneeded) +
                QStringLiteral("件は対象にしません｡ \n\n");
    else if (s.PrintSelection == shared::kSelectNotNeeded)
        note += QStringLiteral("●｢不要｣マークのデータのみ対象･･･実施できません。\n\n");
    // Anything but OK ends without a message.
    if (dialogs.message({note, QStringLiteral("使用上の注意"), platform::Buttons::OkCancel, platform::Icon::Question,
                         1}) != platform::Answer::Ok) {
        EndQuietly(session);
        return;
    }

    const QString formatPrompt =
        QStringLiteral("　1. 横；公開年や発行年，縦；発明者\n\n　2. 横；公開年や発行年，縦；ＩＰＣ\n\n") +
        QStringLiteral("分析処理のフォーマットを選択してください。\n\n");
    QString format;
    // A cancelled or unusable answer comes back as a string that fails the check, so the prompt is
    // shown again; after kMaxRepeats tries the run ends quietly.
    for (int i = 0;; ++i) {
        if (i == kMaxRepeats) {
            EndQuietly(session);
            return;
        }
        view.print();
        view.print();
        view.print(kFormatHeading);
        view.print();
        for (const QString& l : formatPrompt.split(QLatin1Char('\n'))) view.print(l);
        format = dialogs.input(formatPrompt, kFormatTitle, QString()).value_or(QString());
        if (fromOneToFullWidthOne(format)) break;
    }
    view.print(kRule);
    view.print(kAnswerLabel + format);
    if (!confirmed(session)) {
        EndQuietly(session);
        return;
    }

    count.analysisFormat = format;
    const bool ipc = format == QLatin1String("2");
    QString scopeText;
    // The inventor scope is asked only for the inventor table; its answer decides whether
    // CountFolderDocuments stops after each document's first name.
    if (!ipc) {
        const QString prompt =
            QStringLiteral("１．第一発明者\n\n２．全発明者\n\n対象とする発明者を選択してください。\n\n");
        for (int i = 0;; ++i) {
            if (i == kMaxRepeats) {
                EndQuietly(session);
                return;
            }
            count.inventorScope = dialogs.input(prompt, QStringLiteral("発明者の選定"), QString()).value_or(QString());
            if (fromOneToFullWidthOne(count.inventorScope)) break;
        }
        view.print(kRule);
        view.print(QStringLiteral("発明者の対象＝ ") + count.inventorScope);
        scopeText = count.inventorScope == QLatin1String("1") ? QStringLiteral("対象＝第一発明者のみ")
                                                              : QStringLiteral("対象＝全発明者");
    }
    // The second confirmation is asked in both formats, after the scope question when there is
    // one.
    if (!confirmed(session)) {
        EndQuietly(session);
        return;
    }

    view.setWorking(true);
    YearTable table;
    // The table is given the clock's current year before any key is added.
    table.setThisYear(session.io.clock.today().year());
    const bool counted = CountFolderDocuments(s, count, table);
    view.setWorking(false);
    if (!counted) {
        // The document that stopped the run is named, so that it can be looked at.
        EndWithMessage(session, count.failedFolder.isEmpty() ? kBijFailure
                                                             : kBijFailure + QLatin1Char('\n') + count.failedFolder);
        return;
    }
    // A table that ran out of room ends the run with its own message instead of being written.
    if (table.full()) {
        EndWithMessage(session, TableFullMessage(table));
        return;
    }
    FinishYearTable(session, view, table, ipc ? YearTableKind::Ipc : YearTableKind::Inventor,
                    YearFileHead{format, scopeText, count.publicationKind, unneeded});
}

void runListMode(Session& session, YearAnalysisView& view)
{
    auto& s = session.state;
    auto& dialogs = session.io.dialogs;
    // The list path is resolved against ProgramFolder so that a relative name works from any
    // working directory.
    const QString path = resolved(s, s.InputFileName);
    const auto unreadable = [&] { EndWithMessage(session, kListUnreadable + QStringLiteral("\n") + path); };
    // The list is read item by item after the questions; one that cannot be read is named first.
    if (!platform::isReadableFile(path, platform::readBound(platform::FileKind::Table))) {
        unreadable();
        return;
    }
    QString format;
    // The answer is checked before the repeat limit, so the question is asked kMaxRepeats + 1
    // times at most; clearing the answer afterwards sends the run to EndAnalysis.
    for (int i = 0;; ++i) {
        view.clearSurface();
        view.beep();
        view.print();
        view.print();
        view.print(kFormatHeading);
        view.print();
        view.print(QStringLiteral("1. 横；公開年や発行年，縦；発明者"));
        format =
            dialogs
                .input(QStringLiteral("分析処理のフォーマットを選択してください。"), kFormatTitle, QStringLiteral("1"))
                .value_or(QString());
        if (BelowIdeographicSpace(format)) break;
        if (i == kMaxRepeats) {
            format.clear();
            break;
        }
    }
    if (format.isEmpty()) {
        EndAnalysis(session, {});
        return;
    }
    view.print(kRule);
    view.print(kAnswerLabel + format);
    if (!confirmed(session)) {
        EndQuietly(session);
        return;
    }

    // The name table counts every name before it is cut to its lines; the code table keeps its
    // limit and says so when it is reached.
    const bool names = format != QLatin1String("2");
    YearTable table(names ? std::numeric_limits<int>::max() : YearTable::kMaxKeys);
    table.setThisYear(session.io.clock.today().year());
    ListCount count;
    bool broken = false;
    // Items are fed as the file is read; the code reader's false stops the reading and is
    // remembered in `broken`.
    const bool read = ForEachTableItem(path, [&](const QString& item) {
        if (names) {
            TakeListNameItem(item, count, table, s.LineBuf);
            return true;
        }
        broken = !TakeListCodeItem(item, count, table, s.LineBuf);
        return !broken;
    });
    // A read that fails at any point names the list file, as the check before the questions does.
    if (!read) {
        unreadable();
        return;
    }
    if (!names) {
        if (broken) {
            EndWithMessage(session, kWriteError);
            return;
        }
        if (table.full()) {
            EndWithMessage(session, TableFullMessage(table));
            return;
        }
        FinishYearTable(session, view, table, YearTableKind::ListCodes, YearFileHead{format, {}, {}, 0});
        return;
    }
    FinishYearTable(session, view, table, YearTableKind::ListNames, YearFileHead{format, {}, count.publicationKind, 0});
}

} // namespace

} // namespace tovrin::statistics
