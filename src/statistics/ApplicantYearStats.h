#pragma once
#include "platform/FileRead.h"
#include "shared/CsvRows.h"
#include "shared/Session.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tovrin::statistics {

// Applicants by year from a Morvel CSV download: the reading of the download into the applicant
// table, and the table file "SC" + yymmdd + ".csv" written from it.

// --- Reading helpers ------------------------------------------------------------------------------
// The western year of a date field: its first era date (令和, 平成, 昭和…; full-width digits and
// "元" read too), else a four-digit western year; 0 when there is none.
int DateYear(const QString& field);
// The applicant key of an applicant field: the first name (before "," and before "　"), without
// its first "株式会社", its first double blank made one "　", cut or filled with "　" to ten characters.
QString ApplicantKey(const QString& field);

// Columns of the download (1-based field numbers; 0 = not in the header).
struct ApplicantColumns {
    int number = 0;
    int publicationDate = 0;
    int examinedDate = 0;
    int registrationDate = 0;
    int applicant = 0;
    int rightHolder = 0;
};
ApplicantColumns ReadApplicantHeader(const QStringList& headerFields);
// Whether a header names the columns the analysis counts by: a date column (publication,
// examined or registration) and an applicant or right-holder column, in fields of their own.
bool IsApplicantHeader(const ApplicantColumns& columns);
// Whether the file at `path` is a CSV download the analysis reads: its first line that is not
// blank, read as the table reader reads it, is such a header. Only the file's start is read.
bool IsApplicantDownload(const QString& path);

enum class ApplicantOrder { AsMet, ByTotal };

// The applicant table: one row per applicant in the order first met, with its documents counted
// per western year. The written years are 1993 to 2004 (平成5 to 16), widened to the earliest and
// the latest year that holds a document; documents without a year, or dated outside the years a
// document can have (明治 to next year), are written in a column "年不明" when there are any, so
// every counted document is in a written column.
class ApplicantTable {
public:
    static constexpr int kFirstFixedYear = 1993;
    static constexpr int kLastFixedYear = 2004;
    static constexpr int kMaxCellCount = 10000;

    struct Row {
        QString key;
        std::map<int, int> counts; // western year → documents
        int undated = 0;           // documents without a year
        int count(int year) const
        {
            const auto it = counts.find(year);
            return it == counts.end() ? 0 : it->second;
        }
    };

    // Reads the download at `path` into the table; true when any record carried a date. A file
    // that cannot be read carries none. The download is read as CSV (shared/CsvRows): whatever a
    // spreadsheet saves it as, each row a record, the first line that is not blank the header.
    // The rows are taken one at a time, none kept.
    bool read(const QString& path);
    bool readLines(const platform::TableLines& lines);
    // The same for every line of a download in hand, line 1 first.
    bool readLines(const QStringList& lines) { return readLines(platform::TableLines::of(lines)); }
    // The current year, which bounds the years a document can have.
    void setThisYear(int year) { m_thisYear = year; }
    // Counts one document of the applicant field in the given western year (0: no year).
    void takeApplicant(const QString& field, int year);

    int recordCount() const { return m_recordCount; }
    int applicantCount() const { return int(m_rows.size()); }
    // "公開", "公告" or "公表": the kind of the last number that matched; empty when none did.
    const QString& publicationKind() const { return m_publicationKind; }
    const std::vector<Row>& rows() const { return m_rows; }
    // Lines of the file (1-based) that begin a record with no date at the start of any of its
    // fields: each was counted as a record of its own, under no year.
    const shared::NamedLines& undatedLines() const { return m_undatedLines; }
    // Lines of the file (1-based) on which a field opens with a date, yet that were read as the
    // continuation of the record before them, since a quoted field of that record ran on past its line.
    const shared::NamedLines& joinedLines() const { return m_joinedLines; }
    // The line of a quote never closed, whose field ran to the end of the file; 0 when none.
    int unclosedLine() const { return m_unclosedLine; }
    // The written years, first and last.
    std::pair<int, int> yearRange() const;
    // Whether a counted document has no year (the table then has its "年不明" column).
    bool anyUndated() const { return m_undated > 0; }
    // The two heading lines of the year columns: western years, then era years.
    QStringList headingLines() const;

    // The table lines (the key, the counts of the written years and their total) of every applicant,
    // in the given order: "全データ" writes them all, "上位" cuts them after placing them, so that
    // an applicant met late with a large total is never left out.
    QStringList tableLines(ApplicantOrder order) const;

private:
    void begin();
    // A row of the download: the header's first, then each record.
    void takeRow(const shared::CsvRow& row);
    void processRecord(const QStringList& fields);

    ApplicantColumns m_columns;
    std::vector<Row> m_rows; // every applicant, in the order first met
    QHash<QString, int> m_index;
    int m_recordCount = 0;
    int m_firstYear = 0; // earliest and latest year counted; 0 before any
    int m_lastYear = 0;
    int m_undated = 0;
    int m_thisYear = QDate::currentDate().year();
    shared::NamedLines m_undatedLines;
    shared::NamedLines m_joinedLines;
    bool m_headerRead = false;
    int m_unclosedLine = 0;
    QString m_publicationKind;
    QString m_publicationText;
    bool m_anyDate = false;
};

// --- The table file -----------------------------------------------------------------------------
struct ApplicantFileHead {
    QString headerText;
    QString productTitle;
    QString inputFileName;
    QString path;
    QString dateText;
};
// Lines of the table file: the ten head lines, then the table lines in the order, cut after
// `topCount` lines when it is above 1.
QStringList ApplicantFileLines(const ApplicantTable& table, const ApplicantFileHead& head, ApplicantOrder order,
                               int topCount);
// "SC" + yymmdd + ".csv"
QString ApplicantTableFileName(const QDate& day);
// The system date text written into the files' second line.
QString SystemDateText(const QDate& day);
// The row limit typed after "上位": full-width turned half-width, blanks skipped; 0 when no number.
int TopCountFromText(const QString& text);
// Where the typed name is written: a bare name in SourceFolder (which gets its trailing "/"),
// a name with a "/" as typed (relative to the program folder).
QString ApplicantTablePath(shared::SharedState& state, const QString& typedName);

// --- The analysis steps of the menu window --------------------------------------------------------
inline const QString kCautionText = QStringLiteral("MorvelのCSVダウンロード出力データを分析します。");
inline const QString kCautionTitle = QStringLiteral("使用上の注意");
inline const QString kFormatPrompt = QStringLiteral("◆分析処理のフォーマットを選択してください。");
inline const QString kFormatTitle = QStringLiteral("処理の選定");
inline const QString kFormatConfirm = QStringLiteral("よろしいですか？");
inline const QString kFormatConfirmTitle = QStringLiteral("分析番号の確認");
inline const QString kNoDateError = QStringLiteral("エラー･･･公開日，登録・公告日などが全くありません。");
inline const QString kWriteError = QStringLiteral("エラー・・・データ書込み不良");
// Lines of the download that no date begins, each counted as a record of its own.
QString UndatedLinesMessage(const shared::NamedLines& lines);
// Lines with a date that were read as the continuation of the record before them.
QString JoinedLinesMessage(const shared::NamedLines& lines);
// What the reading tells of its record bounds: the two messages above and a quote never closed,
// those that apply, one a line; empty when every record began at a date, no dated line was
// joined and every quote was closed.
QString RecordBoundsMessage(const ApplicantTable& table);

// The window's printed surface.
class AnalysisSurface {
public:
    virtual ~AnalysisSurface() = default;
    virtual void clearSurface() = 0;
    virtual void print(const QString& line = {}) = 0;
    virtual void beep() {}
};

// What the user is told when no CSV download was chosen (a batch folder is the input).
inline const QString kChooseCsvDownload =
    QStringLiteral("出願人，発行年別件数は，MorvelのCSVダウンロード出力データを分析します。\n"
                   "CSVファイルが選ばれていません（選ばれているのはフォルダです）。\n"
                   "開始画面でCSVダウンロードのファイルを選んでください。");
// The CSV download the applicant analysis reads: InputFileName, relative ones in the program folder.
QString ApplicantCsvPath(const shared::SharedState& state);
// False, after telling the user to choose the CSV download, when the input is not a file.
bool CheckApplicantInput(Session& session);

enum class StartOutcome { Cancelled, Ended, Ready };
// The questions and the reading of the applicant analysis (the menu's first button). Ready: the
// table is read and the result frame may be shown. Ended: no date in the file; the program has ended.
StartOutcome StartApplicantAnalysis(Session& session, AnalysisSurface& surface, ApplicantTable& table);

struct ApplicantWriteRequest {
    QString heading;  // becomes HeaderText
    QString fileName; // as typed
    ApplicantOrder order = ApplicantOrder::AsMet;
    int topCount = 0;
    QString writtenBefore; // the table this job wrote last: replaced without a question
};
struct ApplicantWriteResult {
    QString path;
    bool declined = false; // a file of that name stands and the user kept it: nothing written
    bool written = false;
    bool opened = false; // the spreadsheet program was started
};
// Writes the table file and opens it in the spreadsheet program; a file that could not be
// written is reported and not opened. A file of the name that this job did not write is replaced
// only when the user says so.
ApplicantWriteResult WriteApplicantTable(Session& session, const ApplicantTable& table,
                                         const ApplicantWriteRequest& request);

} // namespace tovrin::statistics
