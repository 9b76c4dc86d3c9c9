#pragma once
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tovrin::citation {

// Window name of the citation analysis, as the intake and the job runner open it.
inline const QString kCitationWindow = QStringLiteral("PWCit");
inline const QString kCitationCaption = QStringLiteral("Patent Web／Citation");

// A clipboard text of 1 to this many characters is a list of numbers (number mode); so is a
// longer one whose every word the target reader takes a number from (or passes over as a
// separator, or is the kind code written apart behind a number: "US 9,812,406 B1"). An empty
// text or any other means the saved citing page is read (full-text mode).
constexpr int kNumberModeLimit = 2000;
constexpr int kMaxTargets = 9000;

bool IsNumberModeText(const QString& clipboardText);

struct TargetList {
    std::vector<QString> numbers; // the targets, as parsed
    QString joined;               // each accepted number followed by a blank
    QStringList dropped;          // numbers read that are no target, as written
    QStringList repeated;         // targets written again (in any form), taken once
};

// Cuts the text into number tokens: a token opens at a digit or "R", "E" is passed over, any
// other character closes it. A target is a token of seven characters (patents, reissues
// "RE35123") or an eight-digit patent; a number written in groups ("10,987,654") is read whole.
// Other numbers of five characters or more, or written after "US" (published applications
// "20240098765" or "2024/0098765", numbers of other lengths), are listed in `dropped`.
// With `normalise` the text is first upper-cased, narrowed and its other commas turned into
// blanks (the window's load does this, the run does not).
TargetList ParseTargetNumbers(const QString& text, bool normalise);

// The word on numbers that are no target: the numbers, and what a target is.
QString DroppedNumbersText(const QStringList& dropped);
// The word on targets written more than once.
QString RepeatedNumbersText(const QStringList& repeated);
// Both words, as they apply to the list; empty when the list takes every number as written.
QString TargetNoticeText(const TargetList& targets);

// The target box text: the numbers, then " 合計", the count with its sign place and "件".
QString TargetBoxText(const TargetList& targets);

// The first target named by a saved page's title line ("PatSearch - US5123456B1<" gives
// "US5123456"); nullopt when no line qualifies or no kind letter follows the number.
std::optional<QString> FirstTargetFromPage(const QStringList& lines);
// The same for one line: nullopt when it is not the title line.
std::optional<QString> FirstTargetFromLine(const QString& line, bool* isTitleLine = nullptr);

// "CT" + first target + ".htm".
QString ReportFileName(const QString& firstTarget);

// The report name as typed must be a plain name in the data folder.
bool IsPlainReportName(const QString& name);

// The two count files beside the report: the name's part before its first "." (the whole
// name when it has none) + "-K.csv" and + "-KS.csv".
struct CountFileNames {
    QString inputOrder;
    QString byCount;
};
CountFileNames CountFileNamesFor(const QString& folder, const QString& reportName);

// Help lines shown in the locked box Text4.
QStringList HelpLines();

// Adds "US" in front of a target that does not start with "US" or "us".
QString WithUsPrefix(const QString& number);

} // namespace tovrin::citation
