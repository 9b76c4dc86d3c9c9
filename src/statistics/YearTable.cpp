/*
 * Builds the year table of the inventor, IPC and list analyses and writes it out. YearTable::add
 * gathers counts per key and year. AskYearTableOptions walks the user through order, range, row
 * count and file name. YearTableFileLines puts head lines before the table's own lines.
 * FinishYearTable runs those last two steps and then ends the program through EndAnalysis or
 * EndWithMessage. The heading line and every row are cut from the same yearRange, so their columns
 * match.
 */
#include "statistics/YearTable.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "shared/EraDate.h"
#include "shared/NumberText.h"
#include "shared/OutputQuestion.h"
#include "shared/Spreadsheet.h"
#include "shared/TableFile.h"

#include <QDir>

namespace tovrin::statistics {

namespace {

const QString kRule = QStringLiteral("-------------------------");
const QString kOrderTitle = QStringLiteral("分析表の並べ方");
const QString kRangePrompt = QStringLiteral("１．全データ\n\n２．上位に限定");
const QString kRowsPrompt = QStringLiteral("上位限定の行数を入力してください。");
const QString kRowsTitle = QStringLiteral("行数の入力");
const QString kFilePrompt = QStringLiteral("分析表を入れるファイルの名称を入力してください。");
const QString kFileTitle = QStringLiteral("ファイル名称の入力");
const QString kConfirmPrompt = QStringLiteral("\n\nよろしいですか？");
const QString kTotalHeading = QStringLiteral("合計");
const QString kUndatedHeading = QStringLiteral("年不明");
// A question that is only ever cancelled (a script without answers) stops being asked.
constexpr int kMaxRepeats = 1000;

// Each kind is offered "as met" first, and only Ipc gets a third choice; a value outside the enum
// gets the first choice alone.
QString orderPrompt(YearTableKind kind)
{
    const QString first = QStringLiteral("１．出てくる順\n\n");
    switch (kind) {
    case YearTableKind::Inventor: return first + QStringLiteral("２．件数の多い順に並べ変える\n\n");
    case YearTableKind::Ipc: return first + QStringLiteral("２．件数の多い順に並べ変える\n\n３．ＩＰＣの順\n\n");
    case YearTableKind::ListNames: return first + QStringLiteral("２．件数の多い順に並べ変える");
    case YearTableKind::ListCodes: return first + QStringLiteral("２．コードの大小の順に並べ変える");
    }
    return first;
}

bool listMode(YearTableKind kind) { return kind == YearTableKind::ListNames || kind == YearTableKind::ListCodes; }

enum class Confirm { Go, Back, Cancel };

// Cancelling the input box gives an empty answer and so Cancel. N or n, half- or full-width, gives
// Back. Any other non-empty answer, the default Y included, gives Go.
Confirm confirm(platform::Dialogs& dialogs, const QString& title)
{
    const QString a = dialogs.input(kConfirmPrompt, title, QStringLiteral("Y")).value_or(QString());
    if (a == QLatin1String("N") || a == QLatin1String("n") || a == QStringLiteral("Ｎ") || a == QStringLiteral("ｎ"))
        return Confirm::Back;
    return a.isEmpty() ? Confirm::Cancel : Confirm::Go;
}

// A name holding '/' is kept as it is; any other name is put under DataFolder. A path that is
// still relative is then joined to ProgramFolder when one is set: DataFolder "out" and name
// "t.csv" give "out/t.csv", then that under ProgramFolder. DataFolder gets its trailing '/' in the
// shared state itself.
QString tablePath(shared::SharedState& s, const QString& name)
{
    if (!s.DataFolder.endsWith(QLatin1Char('/'))) s.DataFolder += QLatin1Char('/');
    QString path = name.contains(QLatin1Char('/')) ? name : s.DataFolder + name;
    if (QDir::isRelativePath(path) && !s.ProgramFolder.isEmpty()) path = platform::joinPath(s.ProgramFolder, path);
    return path;
}

} // namespace

// Compares code units, so ASCII answers and the empty answer pass, while an answer starting at or
// above U+3000 fails: "2" is accepted and the full-width "２" is not.
bool BelowIdeographicSpace(const QString& answer) { return answer.compare(QStringLiteral("　")) < 0; }

bool YearTable::add(const QString& key, int year)
{
    auto it = m_index.constFind(key);
    if (it == m_index.constEnd()) {
        // A new key past the limit goes into m_overflow, a set, so a key met many times after the
        // table filled still counts once in distinctKeys.
        if (int(m_rows.size()) >= m_maxKeys) {
            m_overflow.insert(key);
            return false;
        }
        it = m_index.insert(key, int(m_rows.size()));
        m_rows.push_back(Row{key, {}});
    }
    Row& row = m_rows[size_t(*it)];
    // A year that plausibleYear rejects against m_thisYear counts in both the row's and the
    // table's undated tallies; the table's tally is what makes the extra column appear.
    if (!shared::plausibleYear(year, m_thisYear)) {
        ++row.undated;
        ++m_undated;
        return true;
    }
    ++row.counts[year];
    // m_firstYear 0 means no dated publication yet, so the first dated one sets it outright.
    m_firstYear = m_firstYear == 0 ? year : std::min(m_firstYear, year);
    m_lastYear = std::max(m_lastYear, year);
    return true;
}

std::pair<int, int> YearTable::yearRange() const
{
    // With no dated publication the fixed 1993 to 2002 stand. Otherwise the range is only widened:
    // counted years 1990 and 2005 give 1990 to 2005, while 1995 to 1999 give 1993 to 2002.
    if (m_firstYear == 0) return {kFirstFixedYear, kLastFixedYear};
    return {std::min(kFirstFixedYear, m_firstYear), std::max(kLastFixedYear, m_lastYear)};
}

QString YearTable::headingLine() const
{
    const auto [first, last] = yearRange();
    QString line;
    // The leading comma leaves the first cell, the one above the keys, empty.
    for (int y = first; y <= last; ++y) line += QLatin1Char(',') + shared::eraYearLabel(y);
    if (anyUndated()) line += QLatin1Char(',') + kUndatedHeading;
    return line + QLatin1Char(',') + kTotalHeading;
}

QString TableFullMessage(const YearTable& table)
{
    // trimmed drops any blanks numberText puts around the numbers, so they sit tight inside the
    // message.
    return QStringLiteral("エラー終了（分析表に入る項目は ") + shared::numberText(table.maxKeys()).trimmed() +
           QStringLiteral(" 件までです。今回のデータには ") + shared::numberText(table.distinctKeys()).trimmed() +
           QStringLiteral(" 件あります）");
}

QStringList YearTable::lines(Sort sort, int maxRows) const
{
    struct Line {
        QString text; // the key as it is, then the counts
        int total;
        qsizetype keySize;
    };
    const auto [first, last] = yearRange();
    std::vector<Line> all;
    for (const Row& r : m_rows) {
        // A row with an empty key ends the listing: it and every row after it are left out.
        if (r.key.isEmpty()) break;
        QString line = r.key;
        int total = 0;
        auto cell = [&](int n) {
            // Each cell is held to kMaxCellCount before it joins the total, so a count of 12000 is
            // written and totalled as 10000.
            const int count = std::min(n, kMaxCellCount);
            total += count;
            line += QLatin1Char(',') + shared::numberText(count);
        };
        for (int y = first; y <= last; ++y) cell(r.count(y));
        if (anyUndated()) cell(r.undated);
        line += QLatin1Char(',') + shared::numberText(total);
        // keySize records where the key ends in text, so after sorting the key can be split off
        // and wrapped as spreadsheet text.
        all.push_back({line, total, r.key.size()});
    }
    // Every key is placed before the table is cut, so a key met late with a large total is
    // never left out; equal keys keep the order in which they were met.
    if (sort == Sort::ByTotal)
        std::stable_sort(all.begin(), all.end(), [](const Line& a, const Line& b) { return a.total > b.total; });
    else if (sort != Sort::AsMet) {
        // The key sorts compare the first 14 or 6 characters of the whole line, so a shorter key
        // is compared together with the comma and counts that follow it.
        const int width = sort == Sort::ByKey14 ? 14 : 6;
        std::stable_sort(all.begin(), all.end(), [width](const Line& a, const Line& b) {
            return a.text.left(width).compare(b.text.left(width)) < 0;
        });
    }
    QStringList out;
    // Sorted by the keys as they are; written with each key as the spreadsheet's text.
    for (size_t i = 0; i < all.size() && int(i) < maxRows; ++i)
        out << shared::tableText(all[i].text.left(all[i].keySize)) + all[i].text.mid(all[i].keySize);
    return out;
}

std::optional<YearTableOptions> AskYearTableOptions(Session& session, YearAnalysisView& view, YearTableKind kind,
                                                    YearTableOptions* cancelled)
{
    auto& dialogs = session.io.dialogs;
    auto& s = session.state;
    YearTableOptions o;
    // A loop over steps: Back or a refused answer leaves the step as it is or moves it back, so a
    // question is asked again.
    enum class Step { Order, Range, Rows, File } step = Step::Order;
    bool rangeAsked = false;
    QString keptName; // a name whose file the user kept: asked again with it
    auto echo = [&](const QString& label, const QString& answer) {
        view.print(kRule);
        view.print(label + answer);
    };
    auto cancel = [&]() -> std::optional<YearTableOptions> {
        if (cancelled) *cancelled = o;
        return std::nullopt;
    };
    // The rounds are shared by all steps; after kMaxRepeats times four rounds in all, the dialogue
    // ends as if cancelled.
    for (int round = 0; round < kMaxRepeats * 4; ++round) {
        switch (step) {
        case Step::Order: {
            // The default is the third choice for Ipc and the second for every other kind.
            const QString def = kind == YearTableKind::Ipc ? QStringLiteral("3") : QStringLiteral("2");
            const QString a = dialogs.input(orderPrompt(kind), kOrderTitle, def).value_or(QString());
            echo(QStringLiteral("並べ方 ＝ "), a);
            // A refused answer asks the order again, with no confirmation.
            if (!BelowIdeographicSpace(a)) break;
            const Confirm c = confirm(dialogs, QStringLiteral("並べ方の確認"));
            if (c == Confirm::Cancel) return cancel();
            if (c == Confirm::Back) break;
            o.order = a;
            // Any answer other than 1, 2 or 3 leaves orderText empty. The empty answer also passes
            // the check and then counts as not as-met.
            o.orderText = a == QLatin1String("1")   ? QStringLiteral("出てきた順")
                          : a == QLatin1String("2") ? QStringLiteral("合計件数多い順")
                          : a == QLatin1String("3") ? QStringLiteral("ＩＰＣ順")
                                                    : QString();
            const bool asMet = a == QLatin1String("1");
            switch (kind) {
            case YearTableKind::Inventor:
            case YearTableKind::Ipc:
                o.sort = asMet                     ? YearTable::Sort::AsMet
                         : a == QLatin1String("3") ? YearTable::Sort::ByKey14
                                                   : YearTable::Sort::ByTotal;
                // The range question follows only a by-total order; as-met and IPC order go
                // straight to the file name.
                rangeAsked = !asMet && a != QLatin1String("3");
                break;
            case YearTableKind::ListNames:
                o.sort = asMet ? YearTable::Sort::AsMet : YearTable::Sort::ByTotal;
                rangeAsked = !asMet;
                break;
            case YearTableKind::ListCodes:
                o.sort = asMet ? YearTable::Sort::AsMet : YearTable::Sort::ByCode6;
                rangeAsked = false;
                break;
            }
            // topRows is reset whenever an order is settled, so a row count from an earlier pass
            // through Rows does not linger.
            o.topRows = 0;
            step = rangeAsked ? Step::Range : Step::File;
            break;
        }
        case Step::Range: {
            const QString a = dialogs.input(kRangePrompt, kOrderTitle, QStringLiteral("1")).value_or(QString());
            if (!BelowIdeographicSpace(a)) break;
            echo(QStringLiteral("出力データの範囲 ＝ "), a);
            const Confirm c = confirm(dialogs, QStringLiteral("出力データの範囲の確認"));
            if (c == Confirm::Cancel) return cancel();
            if (c == Confirm::Back) break;
            o.topRows = 0;
            // Only "1" means all rows; any other accepted answer asks for the count.
            step = a == QLatin1String("1") ? Step::File : Step::Rows;
            break;
        }
        case Step::Rows: {
            const QString a = dialogs.input(kRowsPrompt, kRowsTitle, QStringLiteral("40")).value_or(QString());
            if (!BelowIdeographicSpace(a)) {
                step = Step::Range;
                break;
            }
            // A negative count becomes 0, which rows in YearTableFileLines takes as no limit.
            o.topRows = std::max(0, shared::leniantInt(a));
            echo(QStringLiteral("出力行数 ＝ "), a);
            const Confirm c = confirm(dialogs, QStringLiteral("出力行数の確認"));
            if (c == Confirm::Cancel) return cancel();
            // Back returns to the range question, not to the row count.
            step = c == Confirm::Back ? Step::Range : Step::File;
            break;
        }
        case Step::File: {
            // A default name is offered for the folder-mode kinds, for ListNames only when the
            // range was asked, and for ListCodes only when the order is not as met; otherwise the
            // box opens empty.
            const bool offer = kind == YearTableKind::ListNames   ? rangeAsked
                               : kind == YearTableKind::ListCodes ? o.order != QLatin1String("1")
                                                                  : true;
            // "SH", then the day as yyMMdd, then ".csv".
            const QString def = offer ? QStringLiteral("SH") +
                                            session.io.clock.today().toString(QStringLiteral("yyMMdd")) +
                                            QStringLiteral(".csv")
                                      : QString();
            const QString a =
                dialogs.input(kFilePrompt, kFileTitle, keptName.isEmpty() ? def : keptName).value_or(QString());
            // An empty name, a cancelled box included, asks again rather than cancelling.
            if (a.isEmpty()) break;
            echo(QStringLiteral("ファイルの名称＝ "), a);
            // The raw name is stored before the confirmation, so a cancel reports it through
            // `cancelled`; only a confirmed name is resolved into a path.
            o.path = a;
            const Confirm c = confirm(dialogs, QStringLiteral(" ファイル名称の確認"));
            if (c == Confirm::Cancel) return cancel();
            if (c == Confirm::Back) break;
            o.path = tablePath(s, a);
            // When mayWriteOutput declines, the name becomes the next default and the question is
            // asked again.
            if (!shared::mayWriteOutput(dialogs, o.path, s.ProductTitle)) {
                keptName = a;
                break;
            }
            return o;
        }
        }
    }
    return cancel();
}

QStringList YearTableFileLines(const shared::SharedState& s, const YearTable& table, YearTableKind kind,
                               const YearTableOptions& o, const YearFileHead& head, const QDate& day)
{
    const QString date = SystemDateText(day);
    const QString gap = QStringLiteral("  ");
    // The prefixes given to sourceLine carry the opening parenthesis that the ')' after the date
    // closes.
    const QString source = s.ProductTitle + gap + s.InputFileName + gap + o.path + gap + date + QLatin1Char(')');
    // The names in the source line may hold commas: each cell they make is a text cell.
    const auto sourceLine = [&](const QString& prefix) { return shared::tableText(prefix + source); };
    QStringList out;
    auto rows = [&](const QStringList& lines, const QString& prefix) {
        for (int j = 1; j <= lines.size(); ++j) {
            out << prefix + lines[j - 1];
            if (o.topRows != 0 && o.topRows <= j) break;
        }
    };
    if (listMode(kind)) {
        // List mode takes at most 200 lines. The name table is further cut by topRows; the code
        // table is written whole, each line prefixed "CD=".
        const QStringList lines = table.lines(o.sort, 200);
        const bool names = kind == YearTableKind::ListNames;
        out << shared::tableText(s.HeaderText) << sourceLine(names ? QStringLiteral("   　(") : QStringLiteral("　 ("))
            << QString() << QStringLiteral("　　　注１．複数出願人の場合，筆頭出願人のみで集計。");
        if (names) out << QStringLiteral("　　　注２．データ＝") + head.publicationKind + QStringLiteral("公報");
        out << QString() << table.headingLine();
        if (names) rows(lines, QString());
        else
            for (const QString& l : lines) out << QStringLiteral("CD=") + l;
        return out;
    }

    const bool ipc = kind == YearTableKind::Ipc;
    const QStringList lines = table.lines(o.sort);
    out << (ipc ? QStringLiteral("　　　　　　　◆ ＩＰＣ分析 ◆") : QStringLiteral("　　　　　　　◆ 発明者分析 ◆"))
        << QString() << shared::tableText(s.HeaderText) << sourceLine(QStringLiteral("  　 (")) << QString()
        << QStringLiteral("　　※ソート順；") + o.orderText << QString();
    if (ipc) out << QStringLiteral("  　注１．筆頭ＩＰＣのみ集計。");
    else
        out << QStringLiteral("  　注１．複数発明者の場合，各発明者ごと１件として集計。")
            << QStringLiteral("　　　　　") + head.inventorScopeText;
    out << QStringLiteral("　　注２．データ＝") + head.publicationKind + QStringLiteral("公報");
    const QString all =
        QStringLiteral("　　注３．対象；全データ") + shared::printedNumber(s.ItemCount) + QStringLiteral("件");
    // Only the three known PrintSelection values add a target line. For the needed selection it
    // gives the whole count, the unneeded count and their difference, so 120 items with 20
    // unneeded give 100.
    if (s.PrintSelection == shared::kSelectAll) out << all;
    else if (s.PrintSelection == shared::kSelectNeeded)
        out << all + QStringLiteral("のうち，｢不要｣とされている") + shared::numberText(head.unneededCount) +
                   QStringLiteral("件を除いた") + shared::printedNumber(s.ItemCount - head.unneededCount) +
                   QStringLiteral("件。");
    else if (s.PrintSelection == shared::kSelectNotNeeded)
        out << all + QStringLiteral("のうち，｢不要｣とされた") + shared::numberText(head.unneededCount) +
                   QStringLiteral("件のみ。");
    out << QString() << table.headingLine();
    rows(lines, QString());
    // The count covers every line the table gave, not only those written when topRows cut them.
    if (head.analysisFormat == QLatin1String("1"))
        out << QStringLiteral("発明者数＝") + shared::printedNumber(lines.size());
    else if (head.analysisFormat == QLatin1String("2"))
        out << QStringLiteral("ＩＰＣ数＝") + shared::printedNumber(lines.size());
    return out;
}

// Unloads both analysis windows, then ends the program only if it has not ended yet, so calling
// this again does not end it twice.
void EndQuietly(Session& session)
{
    session.io.windows.unload(kInventorAnalysisWindow);
    session.io.windows.unload(QStringLiteral("QZTOKEI1"));
    if (!session.io.programEnd.ended()) session.io.programEnd.end(kInventorAnalysisWindow);
}

void EndAnalysis(Session& session, const QString& tablePath)
{
    // Without a written table there is nothing to open.
    if (!tablePath.isEmpty()) shared::openInSpreadsheet(session.io.launcher, tablePath);
    EndQuietly(session);
}

void EndWithMessage(Session& session, const QString& message)
{
    // The message is shown before the windows go.
    session.io.dialogs.inform(message);
    EndQuietly(session);
}

void FinishYearTable(Session& session, YearAnalysisView& view, const YearTable& table, YearTableKind kind,
                     const YearFileHead& head)
{
    const auto options = AskYearTableOptions(session, view, kind);
    // A cancelled dialogue ends with an empty path, so no spreadsheet is opened.
    if (!options) {
        EndAnalysis(session, {});
        return;
    }
    const QStringList lines = YearTableFileLines(session.state, table, kind, *options, head, session.io.clock.today());
    // A failed write ends with kWriteError, and the spreadsheet is not opened.
    if (!shared::writeTableFile(options->path, lines)) {
        EndWithMessage(session, kWriteError);
        return;
    }
    EndAnalysis(session, options->path);
}

} // namespace tovrin::statistics
