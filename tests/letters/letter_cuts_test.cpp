// Every cut, pad and wrap by a count of characters, each with a letter beyond the BMP ("𠮷") just
// where a count of UTF-16 units would split it: the result keeps the letter whole.
#include "batchprint/BatchBlock.h"
#include "batchprint/TextRoutines.h"
#include "jobrunner/ListFiles.h"
#include "jobrunner/PaperWidth.h"
#include "jobrunner/PrintedAbstracts.h"
#include "jobrunner/UsListRows.h"
#include "jobrunner/UsTextLayout.h"
#include "patentweb/RecordPrinting.h"
#include "platform/Letters.h"
#include "platform/Printer.h"
#include "searchweb/AbstractText.h"
#include "searchweb/WebPrintJob.h"
#include "statistics/ApplicantYearStats.h"
#include "statistics/InventorIpcAnalysis.h"
#include "support/RecordingPrinter.h"
#include "support/Text.h"
#include "viewer/DocumentHeading.h"
#include "viewer/ViewerPrint.h"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using test::S;

const QString kYoshi = S("𠮷");
const QString kIdeo = S("　");

QString times(const char* letter, int n) { return S(letter).repeated(n); }

struct CutRow {
    const char* where;
    QString got;
    QString want;
};

TEST(LetterCuts, EveryCutByCountKeepsALetterBeyondTheBmpWhole)
{
    // Nine pairs of blanks and two letters make 29 letters; the pre-cut of 30 ends on "𠮷", and
    // the column of 22 letters holds it after the pairs became "　".
    const QString spaced = S("あ  ").repeated(9) + S("いい") + kYoshi + S("村");
    const QString column = S("あ　").repeated(9) + S("いい") + kYoshi + kIdeo;

    searchweb::MorvelRecord morvel;
    morvel.RecordNo = 1;
    morvel.TitleLine = spaced;
    morvel.NumberText = S("特開2021-000001");
    const QString webRow = searchweb::WebListRow(morvel, S("iserver"), false);

    jobrunner::BibliographicRecord bib;
    bib.Applicants = times("あ", 54) + kYoshi + S("村");

    const batchprint::FittedLine fitted = batchprint::FitLineWidth(times("あ", 5) + kYoshi + S("村"), 6);

    platform::Printer measuring;
    QString abstract = S("あい") + kYoshi + S("村");
    const QString filled = searchweb::FillLineToWidth(measuring, abstract, 3, 0);
    const auto unitWide = [](const QString& t) { return double(t.size()); };

    // Entries of ten letters, a blank the last, each with a "𠮷": a cut at 80, 92, 100 or 102
    // letters ends after a blank or inside an entry; one of 101 "あ" and a "𠮷" holds no blank.
    const QString entry = S("G06F1") + kYoshi + S("/00 ");
    const QString ipc = entry.repeated(12);
    jobrunner::BibliographicRecord ipcRecord, unbroken;
    ipcRecord.IpcText = ipc;
    unbroken.IpcText = times("あ", 101) + kYoshi + S("村");
    const auto viewerClassLine = [](const QString& classes, bool large) {
        viewer::HeadingContext c;
        c.largeType = large;
        return viewer::composeHeading({S("【国際特許分類第７版】"), classes}, c).ClassLine;
    };

    // The US compact abstract: pieces of 102 letters, the page's last with "+" inside the room.
    // A letter before the pairs puts every count of units that is even inside one.
    const QString beyondBmp = S("a") + kYoshi.repeated(150);
    int pageLine = 0;
    const QString usPiece = jobrunner::usCompactPieces(beyondBmp, pageLine, 1000, unitWide).lines.front().text;
    pageLine = 68;
    const QString usLast = jobrunner::usCompactPieces(beyondBmp, pageLine, 51, unitWide).lines.front().text;

    // A Patent Web block whose classes are unbroken letters past their room.
    test::RecordingPrinter webPrinter;
    patentweb::PatentWebRecord web;
    web.NumberText = S("US 6000001");
    web.USClass = S("428/212 ");
    web.IntlClass = kYoshi.repeated(120);
    int blockLine = 0;
    patentweb::PrintRecordBlock(webPrinter, patentweb::kBlock3, web, 1, 1, 1, blockLine);
    QString webClasses;
    for (const platform::PrintOp& op : webPrinter.ops())
        if (op.text.startsWith(S("428/212"))) webClasses = op.text;

    const std::vector<CutRow> rows{
        {"applicant key of the statistics (10)", statistics::ApplicantKey(S("株式会社さくら光学精機工業𠮷村")),
         S("さくら光学精機工業𠮷")},
        {"inventor key (7)", statistics::MakeInventorKey(S("さくら光学精𠮷村")), S("さくら光学精𠮷")},
        {"list name key (6)", statistics::MakeListNameKey(S("光学精機工𠮷村")), S("光学精機工𠮷")},
        {"IPC key (14)", statistics::MakeIpcKey(S("G06F 17/30 AB𠮷X")), S("G06F 17/30 AB𠮷")},
        {"applicant column of the list (30, 22)", jobrunner::ApplicantColumn(spaced), column},
        {"assignee column of the US list (30, 22)", jobrunner::usAssigneeColumn(spaced), column},
        {"Morvel list title (30, 22)", webRow.section(QLatin1Char('*'), 0, 0).mid(4), column},
        {"printed applicant line (55)", jobrunner::ApplicantLineText(bib), times("あ", 54) + kYoshi + S("+")},
        {"viewer's number row (50)", viewer::printedNumberRow(1, times("あ", 49) + kYoshi + S("村")),
         S("   1 ") + times("あ", 49) + kYoshi},
        // The classification line, cut at the last blank: "+" alone, or the letters kept, without one.
        {"printed IPC line (102)", jobrunner::IpcLineText(ipcRecord), entry.repeated(10) + S("+")},
        {"printed IPC line without a blank (102)", jobrunner::IpcLineText(unbroken), S("+")},
        {"viewer's class line (100)", viewerClassLine(ipc, false), entry.repeated(10) + S("+")},
        {"viewer's class line, large type (92)", viewerClassLine(ipc, true), entry.repeated(9) + S("+")},
        {"viewer's class line without a blank (100)", viewerClassLine(unbroken.IpcText, false), S("+")},
        {"batch class line (102)", batchprint::ClassLineText(ipc), entry.repeated(10) + S("+")},
        {"batch class line without a blank (102)", batchprint::ClassLineText(unbroken.IpcText),
         times("あ", 101) + kYoshi + S("+")},
        {"batch class line that fits", batchprint::ClassLineText(S("G06F 17/30 ") + kYoshi), S("G06F 17/30 ") + kYoshi},
        {"batch line of a count (6)", fitted.line + S("|") + fitted.rest, times("あ", 5) + kYoshi + S("|村")},
        {"Morvel line's first characters (3)", filled + S("|") + abstract, S("あい") + kYoshi + S("|村")},
        {"US abstract piece (102)", usPiece, S("a") + kYoshi.repeated(101)},
        {"US abstract's last line, its \"+\" inside the room", usLast, S("a") + kYoshi.repeated(24) + S("+")},
        {"Patent Web classes line, cut back by letters", webClasses.right(5), S("𠮷 +>")},
        {"a line at the paper's edge takes one whole letter where none fits",
         kYoshi.left(jobrunner::fittingLength(kYoshi + S("村"), 0.1, unitWide, false, true)), kYoshi},
        {"a line at the paper's edge ends before a letter that does not fit",
         S("あ𠮷").left(jobrunner::fittingLength(S("あ𠮷"), 2.5, unitWide, false, true)), S("あ")},
    };
    for (const CutRow& row : rows) {
        SCOPED_TRACE(row.where);
        EXPECT_EQ(row.got, row.want);
        EXPECT_FALSE(platform::holdsLoneSurrogate(row.got));
    }
}

} // namespace
} // namespace tovrin
