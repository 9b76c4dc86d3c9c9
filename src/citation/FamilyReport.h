#pragma once
#include "citation/FamilyPage.h"
#include "platform/FileRead.h"

#include <QHash>

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tovrin::citation {

// One patent of the monitoring ledger: ledger number, patent number, title, note (fields 1 to 4;
// later fields are ignored).
struct LedgerLine {
    QString number;
    QString patent;
    QString title;
    QString note;
};
// A line of the ledger that is not read as a patent, though it looks meant as one.
struct UnreadLedgerLine {
    int line = 0; // of the file, from 1
    QString text; // as typed
};
struct Ledger {
    std::vector<LedgerLine> patents;
    std::vector<UnreadLedgerLine> unread;
    int unclosedLine = 0; // the line of a quote never closed; 0 when none
};
// The ledger's patents. The ledger is read as CSV, as a spreadsheet or an editor saves it (commas
// or tabs, quotes where a field needs them, shared/CsvRows); a row is a patent when it has at least
// three fields and its second holds a digit: a header row, an empty row (",,,") or a note is none,
// and is not counted. A row after the first that is none but holds a digit (a line typed with
// "，" for its commas) is in `unread`, to be named.
Ledger readLedger(const platform::TableLines& lines);
// The same for the ledger file, read a row at a time; nullopt when it cannot be read.
std::optional<Ledger> readLedgerFile(const QString& path);

// The patent number of a ledger field as the family pages write it. The number is the field
// without blanks or an opening bracket before it, up to the first closing bracket or sentence
// mark (".", ";", ":", "!", "?", also full-width, "。") with no digit behind it that stands past
// its first digit, without blanks at its end. Then an EP number not of 9 characters gets its
// digits padded or cut to 7; a WO number keeps its first 4 characters and 5 digits after them,
// or, written with a four-digit year (9 digits or more after "WO"), its first 6 and 6 digits.
QString normalisePatentNumber(const QString& field);

// The report file name of a normalised number: every character other than letters, digits,
// "-" and "_" becomes "_", then ".htm".
QString reportFileName(const QString& normalised);

// The report folder: the data file's path before the last "." of its file name; empty when the
// file name has no "." (or nothing before it).
QString reportFolderOf(const QString& dataFile);

// The ledger number right-aligned in three characters, never cut.
QString ledgerColumn(const QString& number);

// Text taken from a page for a report: its tags dropped, its entities kept.
QString pageText(const QString& text);

inline const QString kFirstReportNotice =
    QStringLiteral("※今月はファミリー特許監視の最初の報告ですので，これまでの全ファミリー特許を連絡します。");
inline const QString kDeemedNote = QStringLiteral("<font size=1 color=cccccc>※処理記録；みなし扱い</font>");

// What a ledger patent gets.
enum class FamilyOutcome {
    NotFound,   // not in this month's data
    NothingNew, // last month's family holds every member
    Report,     // a report with new members, or a first report
};

struct FamilyRow {
    QString key;
    QString date;
    bool isNew = false;
};

struct FamilyCase {
    LedgerLine ledger; // as read
    QString patent;    // normalised
    FamilyOutcome outcome = FamilyOutcome::NotFound;
    bool firstReport = false;
    bool deemed = false;             // the patent is a later member of its group
    bool deemedWithoutTitle = false; // …and no member carries a title
    QString targetNumber, targetDate, targetTitle, targetInfo1, targetInfo2;
    std::vector<FamilyRow> rows;
    int newMembers = 0;
};

// This month's and last month's families compared for the ledger's patents. Every patent is
// looked for in one pass over the member texts (members 1 to 200 of groups 1 to G, the first
// text that contains the number wins), and every found family's member 1 in one pass over last
// month's groups 1 to M.
class FamilyComparison {
public:
    // `patents`: the normalised numbers of the ledger lines.
    FamilyComparison(const CurrentFamilies& current, const PreviousFamilies& previous, const QStringList& patents);
    FamilyCase compare(const LedgerLine& line) const;

private:
    struct Place {
        int group;  // index into current.groups
        int member; // 0-based
    };
    const CurrentFamilies& m_current;
    const PreviousFamilies& m_previous;
    QHash<QString, Place> m_found;    // patent number → its member
    QHash<QString, int> m_previousOf; // member 1's key → last month's group (1 to M)
};

// The report page of a case, one line an entry (an empty entry is the empty line after a line).
QStringList familyReportLines(const FamilyCase& c, const QString& senderName, const QString& versionText,
                              const QDate& today);

} // namespace tovrin::citation
