/*
 * Counts the records of a patent-search CSV download per lead applicant and per year, then writes
 * the counts as a table file and opens it in a spreadsheet. StartApplicantAnalysis runs the
 * caution and format dialogs, then ApplicantTable::read passes each CSV row to takeRow. The first
 * row becomes the column map, and every later row goes to processRecord, which picks the record's
 * year and hands the applicant field to takeApplicant. takeApplicant groups applicants by
 * ApplicantKey and counts implausible years as undated. WriteApplicantTable asks before
 * overwriting, builds the head lines and rows with ApplicantFileLines, writes them and opens the
 * file.
 */
#include "statistics/ApplicantYearStats.h"

#include <algorithm>

#include "jobrunner/Bibliography.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Launcher.h"
#include "platform/Letters.h"
#include "platform/ProgramEnd.h"
#include "shared/CsvRows.h"
#include "shared/EraDate.h"
#include "shared/NarrowText.h"
#include "shared/NumberText.h"
#include "shared/OutputQuestion.h"
#include "shared/Spreadsheet.h"
#include "shared/TableFile.h"

#include <QDir>
#include <QFileInfo>

namespace tovrin::statistics {

namespace {

const QString kIdeographicSpace = QStringLiteral("　");

// Header names of the columns used.
const QString kNumberName = QStringLiteral("公報番号");
const QString kInternationalName = QStringLiteral("国際公開日");
const QString kPublicationName = QStringLiteral("公開日");
const QString kExaminedName = QStringLiteral("公告公報発行日");
const QString kRegistrationName = QStringLiteral("登録日，公告日");
const QString kApplicantName = QStringLiteral("出願人");
const QString kRightHolderName = QStringLiteral("特許権者または");

const QString kKindExamined = QStringLiteral("公告");

// Head lines of the table file.
const QString kLine2Start = QStringLiteral("   　(");
const QString kGap = QStringLiteral("  ");
const QString kRecordCountLabel = QStringLiteral("　　全件数 =");
const QString kApplicantCountLabel = QStringLiteral("   出願人数 =");
const QString kNote1 = QStringLiteral("　　　注１．複数出願人の場合，筆頭出願人のみで集計。");
const QString kNote2 = QStringLiteral("　　　注２．データ＝");
const QString kNote2End = QStringLiteral("公報");
const QString kTotalHeading = QStringLiteral(" 合計");
const QString kUndatedHeading = QStringLiteral("年不明");

// Printed onto the window before the format question.
const QString kFormatHeading = QStringLiteral("　分析処理のフォーマット");
const QString kFormat1 = QStringLiteral("　1. 横；公開年や発行年，縦；出願人");
const QString kAnswerRule = QStringLiteral("-------------------------");
const QString kAnswerLabel = QStringLiteral("分析番号 ＝ ");

// The number text up to the first blank at or after `from` (all of it when there is none).
QString upToBlank(const QString& text, qsizetype from)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '), std::max<qsizetype>(from, 0));
    // With no blank, the whole text is returned, including the part before `from`; a negative
    // `from` is clamped to 0 first.
    return blank < 0 ? text : text.left(blank);
}

} // namespace

int DateYear(const QString& field) { return shared::yearOfDate(field); }

QString ApplicantKey(const QString& field)
{
    QString name = field;
    // Only the text before the first comma is kept, so a record with several applicants is counted
    // under the first one alone.
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma >= 0) name.truncate(comma);
    const qsizetype blank = name.indexOf(kIdeographicSpace);
    if (blank >= 0) name.truncate(blank);
    name = jobrunner::DropCompanyWord(name);
    // Only the first double ASCII blank becomes one ideographic space; the result goes to
    // padLetters with width 10 and the ideographic space as fill.
    const qsizetype pair = name.indexOf(QStringLiteral("  "));
    if (pair >= 0) name.replace(pair, 2, kIdeographicSpace);
    return platform::padLetters(name, 10, kIdeographicSpace[0]);
}

ApplicantColumns ReadApplicantHeader(const QStringList& fields)
{
    ApplicantColumns c;
    // Column numbers are 1-based, and 0 means not found; a later header that matches the same name
    // overrides an earlier one.
    for (int k = 1; k <= fields.size(); ++k) {
        const QString& f = fields[k - 1];
        if (f.contains(kNumberName)) c.number = k;
        // kInternationalName contains kPublicationName, so this test runs before it and keeps
        // publicationDate on the plain column.
        if (f.contains(kInternationalName)) continue;
        if (f.contains(kPublicationName)) c.publicationDate = k;
        if (f.contains(kExaminedName)) c.examinedDate = k;
        if (f.contains(kRegistrationName)) c.registrationDate = k;
        if (f.contains(kApplicantName)) c.applicant = k;
        if (f.contains(kRightHolderName)) c.rightHolder = k;
    }
    return c;
}

bool IsApplicantHeader(const ApplicantColumns& c)
{
    // The applicant column is preferred over the right-holder column. The header qualifies only if
    // some date column sits at a different index: applicant 3 with only publicationDate 3 gives
    // false.
    const int named = c.applicant ? c.applicant : c.rightHolder;
    if (!named) return false;
    for (const int date : {c.publicationDate, c.examinedDate, c.registrationDate})
        if (date && date != named) return true;
    return false;
}

bool IsApplicantDownload(const QString& path)
{
    // The header stands in the first lines: a block of the file's start, cut after its last whole line.
    constexpr qint64 kHeadBytes = 64 * 1024;
    platform::OpenedFile file;
    if (!file.open(path, platform::readBound(platform::FileKind::Table))) return false;
    // Reading two bytes past the limit shows whether the file is longer than the block. A shorter
    // file is taken whole.
    QByteArray head = file.device().read(kHeadBytes + 2);
    if (head.size() > kHeadBytes) {
        qsizetype cut = head.lastIndexOf('\n', kHeadBytes - 1);
        // A block with no line end inside the first kHeadBytes bytes has no whole header line, so
        // the file is not taken as a download.
        if (cut < 0) return false;
        ++cut;
        if (head.startsWith("\xFF\xFE")) ++cut; // UTF-16 LE: the line end's second byte
        head.truncate(cut);
    }
    const shared::CsvTable csv = shared::readCsvRows(platform::tableLines(head));
    return !csv.rows.empty() && IsApplicantHeader(ReadApplicantHeader(csv.rows.front().fields));
}

bool ApplicantTable::read(const QString& path)
{
    begin();
    const auto end = shared::forEachCsvRow(path, [this](shared::CsvRow& row) {
        takeRow(row);
        return true;
    });
    // False when the rows could not be read at all; otherwise the result is whether any record had
    // a filled date column.
    if (!end) return false;
    m_unclosedLine = end->unclosedLine;
    return m_anyDate;
}

bool ApplicantTable::readLines(const platform::TableLines& lines)
{
    begin();
    const shared::CsvTable csv = shared::readCsvRows(lines);
    m_unclosedLine = csv.unclosedLine;
    for (const shared::CsvRow& row : csv.rows) takeRow(row);
    return m_anyDate;
}

void ApplicantTable::begin()
{
    // Only the two flags are reset, so the next row taken is read as the header again.
    m_anyDate = false;
    m_headerRead = false;
}

void ApplicantTable::takeRow(const shared::CsvRow& row)
{
    if (!m_headerRead) {
        m_columns = ReadApplicantHeader(row.fields);
        m_headerRead = true;
        return;
    }
    // A field that opens with a date (era or western), blanks before it passed over.
    auto dated = [](const QString& field) {
        qsizetype at = 0;
        while (at < field.size() && field[at].isSpace()) ++at;
        // The lambda tests for a date only at the first non-blank character, not anywhere in the
        // field.
        return shared::dateYearAt(field, at).has_value();
    };
    // Each row is a record. A record with no field that opens with a date is named by its first
    // line; so is a continued line of a record on which a field opens with a date, since a quote
    // left open may have joined two records.
    bool recordDated = false;
    for (qsizetype k = 0; k < row.fields.size(); ++k) {
        if (!dated(row.fields[k])) continue;
        recordDated = true;
        const int line = row.fieldLines[k];
        // fieldLines[k] is the line on which field k starts. A dated field starting after the
        // record's first line marks a possible join. The last() check keeps several such fields on
        // one line from naming it twice.
        if (line != row.line && m_joinedLines.last() != line) m_joinedLines.add(line);
    }
    // Undated records are still processed and counted; only their first line is listed for the
    // message.
    if (!recordDated) m_undatedLines.add(row.line);
    processRecord(row.fields);
}

void ApplicantTable::processRecord(const QStringList& fields)
{
    // Every row after the header counts as a record, dated or not.
    ++m_recordCount;
    int publicationYear = 0;
    int examinedYear = 0;
    int registrationYear = 0;
    bool applicantTaken = false;
    const ApplicantColumns& c = m_columns;
    // The year is fixed when the applicant column is reached, so only date columns to its left
    // count for it.
    for (int k = 1; k <= fields.size(); ++k) {
        const QString& field = fields[k - 1];
        if (k == c.number) {
            const QString t = shared::ToHalfWidth(field);
            // The dash is searched for only from index 3, and only when the text has at least 4
            // letters; without one, the serial is cut at the first blank from index 3.
            const qsizetype dash = t.size() >= 4 ? t.indexOf(QLatin1Char('-'), 3) : -1;
            const QString throughSerial = upToBlank(t, dash < 0 ? 3 : dash);
            if (t.contains(QStringLiteral("特公平"))) {
                // Kind and number text belong to the whole table, so the last record whose number
                // matches decides them for the file's note line.
                m_publicationKind = kKindExamined;
                const auto heisei =
                    dash >= 0 ? shared::eraYearInNumber(t, t.indexOf(QStringLiteral("特公平")) + 2) : std::nullopt;
                // Only a positive era year found after a dash is converted; otherwise examinedYear
                // stays 0 here.
                if (heisei && heisei->eraYear > 0) examinedYear = heisei->western();
                m_publicationText = throughSerial;
            } else if (t.contains(QStringLiteral("特表平"))) {
                m_publicationKind = QStringLiteral("公表");
                m_publicationText = throughSerial;
            } else if (t.contains(QStringLiteral("特開平"))) {
                m_publicationKind = QStringLiteral("公開");
                m_publicationText = throughSerial;
            } else if (t.contains(QStringLiteral("特開")) || t.contains(QStringLiteral("特表"))) {
                // Western-year numbers ("特開2021-123456(P2021-123456A)", "特表2020-500001").
                m_publicationKind =
                    t.contains(QStringLiteral("特開")) ? QStringLiteral("公開") : QStringLiteral("公表");
                // Clamping to 0 lets a number with no dash search from its start. With a
                // parenthesis the text is cut before it: "特開2021-123456(P2021-123456A)" gives
                // "特開2021-123456".
                const qsizetype anyDash = std::max<qsizetype>(t.indexOf(QLatin1Char('-')), 0);
                const qsizetype paren = t.indexOf(QLatin1Char('('), anyDash);
                m_publicationText = paren >= 0 ? t.left(paren) : upToBlank(t, anyDash);
            }
        }
        if (k == c.publicationDate && !field.isEmpty()) {
            m_anyDate = true;
            // Once the kind is kKindExamined, from this or an earlier record, the publication date
            // is not used for the year but still sets m_anyDate.
            if (m_publicationKind != kKindExamined) publicationYear = DateYear(field);
        }
        if (k == c.examinedDate && !field.isEmpty()) {
            m_anyDate = true;
            examinedYear = DateYear(field);
        }
        if (k == c.registrationDate && !field.isEmpty()) {
            m_anyDate = true;
            registrationYear = DateYear(field);
        }
        if ((k == c.applicant || k == c.rightHolder) && !applicantTaken && !field.isEmpty()) {
            // The examined year wins, then the registration year, then the publication year:
            // publication 2019 with registration 2021 counts under 2021.
            const int year = examinedYear > 0       ? examinedYear
                             : registrationYear > 0 ? registrationYear
                                                    : publicationYear;
            takeApplicant(field, year);
            applicantTaken = true;
        }
    }
}

void ApplicantTable::takeApplicant(const QString& field, int year)
{
    const QString key = ApplicantKey(field);
    auto it = m_index.constFind(key);
    if (it == m_index.constEnd()) {
        // The index maps a key to its position in m_rows, so rows keep the order in which
        // applicants were first met.
        it = m_index.insert(key, int(m_rows.size()));
        m_rows.push_back(Row{key, {}, 0});
    }
    Row& row = m_rows[size_t(*it)];
    // The check uses m_thisYear, which the caller sets before reading. Year 0, when no date was
    // read, lands in the undated count.
    if (!shared::plausibleYear(year, m_thisYear)) {
        ++row.undated;
        ++m_undated;
        return;
    }
    ++row.counts[year];
    // m_firstYear 0 means no year has been counted yet.
    m_firstYear = m_firstYear == 0 ? year : std::min(m_firstYear, year);
    m_lastYear = std::max(m_lastYear, year);
}

std::pair<int, int> ApplicantTable::yearRange() const
{
    // The fixed years are always covered, widened by any counted year outside them.
    if (m_firstYear == 0) return {kFirstFixedYear, kLastFixedYear};
    return {std::min(kFirstFixedYear, m_firstYear), std::max(kLastFixedYear, m_lastYear)};
}

QStringList ApplicantTable::headingLines() const
{
    const auto [first, last] = yearRange();
    QString western, era;
    // Both heading lines share the same columns, a western year and its era label per year, with
    // the undated column only when some record was undated.
    for (int y = first; y <= last; ++y) {
        western += QLatin1Char(',') + QString::number(y);
        era += QLatin1Char(',') + shared::eraYearLabel(y);
    }
    if (anyUndated()) {
        western += QLatin1Char(',') + kUndatedHeading;
        era += QLatin1Char(',') + kUndatedHeading;
    }
    return {western + QLatin1Char(',') + kTotalHeading, era + QLatin1Char(',') + kTotalHeading};
}

QStringList ApplicantTable::tableLines(ApplicantOrder order) const
{
    struct Line {
        QString text;
        int total;
    };
    const auto [first, last] = yearRange();
    std::vector<Line> all;
    for (const Row& r : m_rows) {
        // Listing stops at the first applicant whose key is empty.
        if (r.key.isEmpty()) break;
        QString line = shared::tableText(r.key) + QLatin1Char(',');
        int total = 0;
        auto cell = [&](int count) {
            // Each cell is capped at kMaxCellCount, and the row total adds the capped values, so
            // the total matches the printed cells.
            const int n = std::min(count, kMaxCellCount);
            total += n;
            line += shared::numberText(n) + QLatin1Char(',');
        };
        for (int y = first; y <= last; ++y) cell(r.count(y));
        if (anyUndated()) cell(r.undated);
        line += shared::numberText(total);
        all.push_back({line, total});
    }
    // Equal totals keep the order in which their applicants were met.
    if (order == ApplicantOrder::ByTotal)
        std::stable_sort(all.begin(), all.end(), [](const Line& a, const Line& b) { return a.total > b.total; });
    QStringList lines;
    for (const Line& l : all) lines << l.text;
    return lines;
}

QStringList ApplicantFileLines(const ApplicantTable& table, const ApplicantFileHead& head, ApplicantOrder order,
                               int topCount)
{
    QStringList out;
    out << shared::tableText(head.headerText);
    // The names in line 2 may hold commas: each cell they make is a text cell.
    out << shared::tableText(kLine2Start + head.productTitle + kGap + head.inputFileName + kGap + head.path + kGap +
                             head.dateText + QLatin1Char(')'));
    out << QString();
    out << kRecordCountLabel + shared::numberText(table.recordCount()) + kApplicantCountLabel +
               shared::numberText(table.applicantCount());
    out << QString() << kNote1 << kNote2 + table.publicationKind() + kNote2End << QString() << table.headingLines();
    const QStringList lines = table.tableLines(order);
    for (int i = 1; i <= lines.size(); ++i) {
        out << lines[i - 1];
        // A topCount above 1 keeps that many rows, so 5 keeps 5. A topCount of 0 or 1 keeps every
        // row.
        if (topCount > 1 && topCount <= i) break;
    }
    return out;
}

namespace {

// "12，15行目", the first twenty named and the rest counted: "…，22行目 ほか123456行".
QString namedLines(const shared::NamedLines& lines)
{
    QStringList numbers;
    for (const int line : lines.first()) numbers << QString::number(line);
    QString text = numbers.join(QStringLiteral("，")) + QStringLiteral("行目");
    // The "ほか" part is added only when more lines were counted than named.
    if (lines.count() > lines.first().size())
        text += QStringLiteral(" ほか%1行").arg(lines.count() - lines.first().size());
    return text;
}

} // namespace

QString UndatedLinesMessage(const shared::NamedLines& lines)
{
    return QStringLiteral("日付の読めない行を，それぞれ１件として数えました：") + namedLines(lines);
}

QString JoinedLinesMessage(const shared::NamedLines& lines)
{
    return QStringLiteral("項目の途中で改行されていたため，日付のある行を前の件の続きとして読みました：") +
           namedLines(lines);
}

QString RecordBoundsMessage(const ApplicantTable& table)
{
    QStringList parts;
    if (!table.undatedLines().isEmpty()) parts << UndatedLinesMessage(table.undatedLines());
    if (!table.joinedLines().isEmpty()) parts << JoinedLinesMessage(table.joinedLines());
    // An unclosedLine above 0 means a quote stayed open from that line to the end of the file.
    if (table.unclosedLine() > 0) parts << shared::unclosedQuoteText(table.unclosedLine());
    return parts.join(QStringLiteral("\n"));
}

QString ApplicantTableFileName(const QDate& day)
{
    // yyMMdd gives six digits, year, month and day, between the prefix and the extension.
    return QStringLiteral("SC") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".csv");
}

QString SystemDateText(const QDate& day) { return day.toString(QStringLiteral("yyyy/MM/dd")); }

int TopCountFromText(const QString& text)
{
    QString t = shared::ToHalfWidth(text);
    // ASCII blanks are removed after the half-width conversion, and the rest is passed to
    // leniantInt.
    t.remove(QLatin1Char(' '));
    return shared::leniantInt(t);
}

QString ApplicantTablePath(shared::SharedState& state, const QString& typedName)
{
    // The trailing slash is written back into the shared state, so it stays for later callers.
    if (!state.SourceFolder.endsWith(QLatin1Char('/'))) state.SourceFolder += QLatin1Char('/');
    // A typed name containing '/' is used as given; any other name is joined to SourceFolder, and
    // a path that is still relative is joined to ProgramFolder.
    QString path = typedName.contains(QLatin1Char('/')) ? typedName : state.SourceFolder + typedName;
    if (QDir::isRelativePath(path) && !state.ProgramFolder.isEmpty())
        path = platform::joinPath(state.ProgramFolder, path);
    return path;
}

QString ApplicantCsvPath(const shared::SharedState& state)
{
    QString input = state.InputFileName;
    if (QDir::isRelativePath(input) && !state.ProgramFolder.isEmpty())
        input = platform::joinPath(state.ProgramFolder, input);
    return input;
}

bool CheckApplicantInput(Session& session)
{
    // The input must be named and must be an existing file, not a folder.
    if (!session.state.InputFileName.isEmpty() && QFileInfo(ApplicantCsvPath(session.state)).isFile()) return true;
    session.io.dialogs.inform(kChooseCsvDownload, session.state.ProductTitle, platform::Icon::Exclamation);
    return false;
}

StartOutcome StartApplicantAnalysis(Session& session, AnalysisSurface& surface, ApplicantTable& table)
{
    auto& dialogs = session.io.dialogs;
    QString answer;
    for (;;) {
        surface.clearSurface();
        surface.beep();
        const auto ok = dialogs.message({kCautionText + QStringLiteral("\r\n\r\n"), kCautionTitle,
                                         platform::Buttons::OkCancel, platform::Icon::Question, 1});
        if (ok != platform::Answer::Ok) return StartOutcome::Cancelled;
        surface.print();
        surface.print();
        surface.print(kFormatHeading);
        surface.print();
        surface.print(kFormat1);
        answer = dialogs.input(kFormatPrompt, kFormatTitle, QStringLiteral("1")).value_or(QString());
        // Answers from the ideographic space upward (full-width digits, kana, kanji) are refused.
        if (answer.compare(kIdeographicSpace) >= 0) continue;
        if (answer.isEmpty()) return StartOutcome::Cancelled;
        break;
    }
    surface.print(kAnswerRule);
    surface.print(kAnswerLabel + answer);
    if (dialogs.message({kFormatConfirm, kFormatConfirmTitle, platform::Buttons::OkCancel, platform::Icon::None, 1}) !=
        platform::Answer::Ok)
        return StartOutcome::Cancelled;

    // Setting the year before reading matters because takeApplicant judges each year's
    // plausibility against it.
    table.setThisYear(session.io.clock.today().year());
    if (!table.read(ApplicantCsvPath(session.state))) {
        // A quote never closed may have taken the dates with it: its line is named first.
        if (table.unclosedLine() > 0) dialogs.inform(shared::unclosedQuoteText(table.unclosedLine()));
        dialogs.inform(kNoDateError);
        session.io.programEnd.end(kNoDateError);
        return StartOutcome::Ended;
    }
    // These notes about record bounds only inform: the analysis still goes on as Ready.
    if (const QString bounds = RecordBoundsMessage(table); !bounds.isEmpty()) dialogs.inform(bounds);
    return StartOutcome::Ready;
}

ApplicantWriteResult WriteApplicantTable(Session& session, const ApplicantTable& table,
                                         const ApplicantWriteRequest& request)
{
    auto& s = session.state;
    // The heading is stored in the shared state, so it stays after this call.
    s.HeaderText = request.heading;
    ApplicantWriteResult result;
    result.path = ApplicantTablePath(s, request.fileName);
    // A path equal to writtenBefore is overwritten without asking again.
    if (result.path != request.writtenBefore &&
        !shared::mayWriteOutput(session.io.dialogs, result.path, s.ProductTitle)) {
        result.declined = true;
        return result;
    }
    const QDate today = session.io.clock.today();
    const ApplicantFileHead head{s.HeaderText, s.ProductTitle, s.InputFileName, result.path, SystemDateText(today)};
    result.written =
        shared::writeTableFile(result.path, ApplicantFileLines(table, head, request.order, request.topCount));
    if (!result.written) {
        session.io.dialogs.inform(kWriteError);
        return result;
    }
    // A file that was written but could not be opened still reports written as true, with opened
    // false.
    result.opened = shared::openInSpreadsheet(session.io.launcher, result.path);
    return result;
}

} // namespace tovrin::statistics
