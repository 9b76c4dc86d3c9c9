#pragma once
#include "shared/Paths.h"
#include "shared/SharedState.h"

#include <QString>
#include <QStringList>

namespace tovrin::intake {

inline const QString kChooseTarget = QStringLiteral("★処理対象を指示してください");
inline const QString kItemCountCaption = QStringLiteral("処理件数＝");

// A folder as the start window's folder and file lists show it.
struct FolderView {
    QString path;           // the folder list's path
    QStringList subFolders; // full paths, in list order
    QStringList files;      // names matching the file-type pattern, in list order
};

using shared::listFiles;
using shared::listSubFolders;
FolderView viewFolder(const QString& folder, const QString& pattern);

// The batch-folder test on the name of a folder's first sub-folder: its first two characters
// are not above "99" by code value and it is at least 8 characters long.
bool passesBatchFolderTest(const QString& firstSubFolderName);

using shared::folderJoin;

// The folder change: data folder, document count, the batch-folder test. A change also
// forgets a file clicked in the folder shown before. Returns whether the test passed.
bool applyFolderChange(shared::SharedState& state, const FolderView& folder);

// A file clicked in the file list.
void applyFileClick(shared::SharedState& state, const QString& name);

// The message that names a chosen input file that cannot be read and why (a single-file save
// too); empty when it can be.
QString unreadableInputMessage(const QString& path);
// The path of the file chosen in `folder`; empty when a folder was chosen.
QString chosenFilePath(const shared::SharedState& state, const FolderView& folder);

// "ＯＫ": records the choice. Returns false when nothing was chosen yet (TargetChosen 0),
// in which case only DataFolder, SourceFolder and ReopenWordData were set.
bool recordChoice(shared::SharedState& state, const FolderView& folder);

} // namespace tovrin::intake
