#pragma once
#include "jobrunner/OutputRoute.h"
#include "jobrunner/UsBibliography.h"
#include "platform/Letters.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::jobrunner {

// Texts of a US entry and of the frame of the US lists, as pure functions.

// "【古い順】" for order 1, "【新しい順】" for any other order.
QString usOrderText(int outputOrder);

// Application data line: issue-date text, application number, filing date, claims and pages.
QString usFilingLine(const UsRecord& r, const QString& issueDateText);
// The assignee part, "No Assignee" when there is none.
QString usAssigneeText(const UsRecord& r);
// The inventor part, " No Inventor Data" when there is none.
QString usInventorText(const UsRecord& r);

// Keeps the class line within 166 mm: drops entries from the end of the wider list (or both);
// a list down to one entry (codes written on one line, which hold no separator) is cut within it,
// at its last ";" that leaves it short enough, else at a character. Only a list that lost
// something ends with " +". When the whole line ("U   <I>") is still wider than `room` mm (the
// printable width right of its start; 0: no limit), the lists are cut further so it fits.
// `width` measures a text in mm.
template <class WidthFn> void fitClassLists(QString& us, QString& ipc, WidthFn width, double room = 0);
// The class line from the fitted lists: "U   <I>".
QString usClassLine(const QString& us, const QString& ipc);

// The title as printed: the first carriage return removed, runs of blanks made one.
QString cleanUsTitle(const QString& title);

// The abstract text from the joined "usabj" text: heading marks removed, everything up to the
// first "RACT:" made "ABSTRACT:"; nullopt when the text holds "SUMMARY:" or "CLAIMS:" (it is not
// an abstract then).
std::optional<QString> usAbstractText(const QString& joined);
// The claims text from the joined "usclj" text: heading marks removed, a blank after "AIMS:".
QString usClaimsText(const QString& joined);

// Serial of a list row: the last three digits of the ordinal, zero-padded.
QString usListSerial(int ordinal);
// Assignee column of a list row: 30 characters, ";" made "；", blank pairs made "　",
// padded with "　" and cut to 22 characters.
QString usAssigneeColumn(const QString& assigneeList);

// Text of the rows lists: text (ListKind::Rows) or HTML.
enum class UsListKind { Text, Html };

// Lines of the first row of a list entry: an empty line and the row (text), or "<BR>" and the
// row ended by "<BR>" (HTML). A US number has no server document key, so the HTML row shows it
// without a link.
QStringList usListRowLines(UsListKind kind, int ordinal, const UsRecord& r);
// Second row: title and the abstract's first sentence (its heading in "【…】" left out);
// nullopt when the abstract is 10 characters or fewer.
std::optional<QString> usListAbstractLine(UsListKind kind, const QString& abstract, const QString& title);
// Second row of an entry without an abstract.
QString usNoAbstractLine(UsListKind kind, const QString& title);

// What the head, title line and tail of a list file are made of.
struct UsListFrame {
    int itemCount = 0;
    int outputOrder = 1;
    QString outputFileName;
    QString headerText;
    QString productTitle;
    QString versionText;
    QString serverAddress;
};
// Lines before the first entry of a text, rows or HTML list.
QStringList usListHeadLines(ListKind list, const UsListFrame& f);
// Lines after the last entry of a text, rows or HTML list.
QStringList usListTailLines(ListKind list, const UsListFrame& f);

// ---- template definition

template <class WidthFn> void fitClassLists(QString& us, QString& ipc, WidthFn width, double room)
{
    constexpr double kLine = 166.0, kHalf = 83.0;
    const QString sep = QStringLiteral(";  ");
    const QString plus = QStringLiteral(" +");
    bool usCut = false, ipcCut = false;
    // Shortens a list by its last entry, or a list of one entry by its last code (at a ";") or
    // character; false when nothing is left to cut.
    auto cut = [&](QString& list, bool& wasCut) {
        qsizetype at = list.lastIndexOf(sep);
        if (at < 0) at = list.lastIndexOf(QLatin1Char(';'));
        if (at <= 0) at = platform::letterStart(list, list.size() - 1);
        if (at <= 0) return false;
        list.truncate(at);
        wasCut = true;
        return true;
    };
    // The lists' widths alone, without the marks added after.
    if (width(us + ipc) >= kLine) {
        if (width(us) <= kHalf) {
            while (width(us + ipc) >= kLine && cut(ipc, ipcCut)) {
            }
        } else if (width(ipc) <= kHalf) {
            while (width(us + ipc) >= kLine && cut(us, usCut)) {
            }
        } else {
            while (width(ipc) >= kHalf && cut(ipc, ipcCut)) {
            }
            while (width(us) >= kHalf && cut(us, usCut)) {
            }
        }
    }
    // A paper narrower than the line: the wider list gives way until the line, marks and all, fits.
    auto shown = [&](const QString& list, bool wasCut) { return wasCut ? list + plus : list; };
    auto line = [&] {
        return width(shown(us, usCut) + QStringLiteral("   <") + shown(ipc, ipcCut) + QLatin1Char('>'));
    };
    while (room > 0 && line() > room) {
        const bool usFirst = width(us) >= width(ipc);
        if (!(usFirst ? cut(us, usCut) : cut(ipc, ipcCut)) && !(usFirst ? cut(ipc, ipcCut) : cut(us, usCut))) break;
    }
    if (usCut) us += plus;
    if (ipcCut) ipc += plus;
}

} // namespace tovrin::jobrunner
