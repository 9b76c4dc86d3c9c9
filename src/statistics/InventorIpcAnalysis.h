#pragma once
#include "jobrunner/JobRoutines.h"
#include "shared/Session.h"
#include "statistics/YearTable.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::statistics {

// The inventor and IPC analysis: over the document folders of a batch (inventors or first IPC
// by year), or over a text list of the list-file creation (first applicants or "CD=" codes by year).

// Keys.
QString MakeInventorKey(const QString& name); // 7 characters, filled with "　"
QString MakeIpcKey(const QString& ipc);       // 14 characters from the first non-blank, filled with " "
QString MakeListNameKey(const QString& item); // 6 characters, filled with "　"
// 6 characters, filled with " "; nullopt when the item's end lies before its marker.
std::optional<QString> MakeListCodeKey(const QString& item);

// A publication line of a bij item: kind, western year and publication text.
struct PublicationLine {
    QString kind;
    int year = 0;
    QString text;
};
// The issue date (the bij tag of the issue date and an era or western date) or, when `kindWords`, the first of
// "特公平", "特表平", "特開平" (平成 years), "特開２０", "特表２０" (western years) in the item.
// nullopt when none is there; `broken` set when one is there without the "年" or hyphen its
// year needs, or with a 平成 year that never was.
std::optional<PublicationLine> TakePublicationLine(const QString& item, bool kindWords, bool* broken = nullptr);

// The counting of the folder mode from the given answers, on a table; false on a failure that
// ends the run (a bij missing, a year out of range, a key past the table's end).
struct FolderCount {
    QString analysisFormat; // "2": IPC table
    QString inventorScope;  // "1": first inventor only
    QString publicationKind;
    int year = 0;
    QString publicationText;
    // The marks as the pre-pass read them; none: each mark is read when its document comes.
    std::optional<jobrunner::NotNeededMarks> marks;
    QString failedFolder; // the document folder the counting stopped at
};
bool CountFolderDocuments(shared::SharedState& state, FolderCount& count, YearTable& table);

// The readers of the list mode over the items of a text list.
struct ListCount {
    QString publicationKind;
    int year = 0; // western; 0 before any number
    QString publicationText;
    bool namesExpected = false; // a number was read: the next item is its name
};
// One item of the list at a time.
void TakeListNameItem(const QString& item, ListCount& count, YearTable& table, QString& lineBuf);
// False on a failure that ends the run.
bool TakeListCodeItem(const QString& item, ListCount& count, YearTable& table, QString& lineBuf);
void ReadListForNames(const QStringList& items, ListCount& count, YearTable& table, QString& lineBuf);
bool ReadListForCodes(const QStringList& items, ListCount& count, YearTable& table, QString& lineBuf);

// The whole job of the analysis window: the mode by InputFileName, the questions, the counting,
// the dialogue, the file and the end. Every path ends the program.
void RunInventorIpcAnalysis(Session& session, YearAnalysisView& view);

} // namespace tovrin::statistics
