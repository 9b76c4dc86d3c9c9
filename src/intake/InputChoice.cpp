/*
 * Turns the start window's folder and file choices into the shared state's input fields.
 * applyFolderChange and applyFileClick track the choice as the user clicks. recordChoice, on OK,
 * turns it into a joined input file, a row of the folder table, or the list of files to read.
 * unreadableInputMessage and chosenFilePath name a chosen file and say why it cannot be read.
 */
#include "intake/InputChoice.h"

#include "platform/PageText.h"
#include "shared/Paths.h"
#include "shared/SavedPage.h"

#include <QDir>

#include <algorithm>

namespace tovrin::intake {

namespace {
const QString kWordData = QStringLiteral("worddata.txt");
const QString kUnreadable = QStringLiteral("★このファイルを読めません：");
} // namespace

QString unreadableInputMessage(const QString& path)
{
    // A single-file save is a MIME message no job reads: named before any option is offered (its
    // page's quoted-printable declaration is no label to name).
    if (shared::isSingleFileSaveFile(path)) return shared::singleFileSaveMessage(path);
    QString system;
    QString why;
    // pageTrouble fills `system`, which is used only for a read error (its reason) and for an
    // unknown character set (the declared name).
    switch (platform::pageTrouble(path, &system)) {
    case platform::PageTrouble::None: return {};
    case platform::PageTrouble::Missing: why = QStringLiteral("ファイルが見つかりません。"); break;
    case platform::PageTrouble::NotAFile: why = QStringLiteral("ファイルではありません。"); break;
    case platform::PageTrouble::NoPermission: why = QStringLiteral("読み取りが許されていません。"); break;
    case platform::PageTrouble::TooLarge: why = QStringLiteral("ファイルが大きすぎます。"); break;
    case platform::PageTrouble::ReadError:
        why = QStringLiteral("読み取りに失敗しました（") + system + QStringLiteral("）。");
        break;
    case platform::PageTrouble::UnknownCharset:
        why = QStringLiteral("ページが宣言する文字コード「") + system + QStringLiteral("」を読み取れません。");
        break;
    }
    return kUnreadable + path + QStringLiteral("\r\n\r\n") + why;
}

QString chosenFilePath(const shared::SharedState& state, const FolderView& folder)
{
    // TargetChosen 0 means nothing was picked, and an empty name means a folder was picked, so
    // either case gives no path.
    if (state.TargetChosen == 0 || state.InputFileName.isEmpty()) return {};
    return folderJoin(folder.path, state.InputFileName);
}

FolderView viewFolder(const QString& folder, const QString& pattern)
{
    return {folder, listSubFolders(folder), listFiles(folder, pattern)};
}

bool passesBatchFolderTest(const QString& name)
{
    // The comparison is by string. "12345678" passes, "ab345678" fails because "ab" is above "99",
    // and "1234567" fails for length.
    return !name.isEmpty() && name.left(2) <= QLatin1String("99") && name.size() >= 8;
}

bool applyFolderChange(shared::SharedState& state, const FolderView& folder)
{
    state.DataFolder = folder.path;
    state.ItemCount = int(folder.subFolders.size());
    state.InputFileName.clear();
    state.TargetChosen = 1;
    // With no sub-folder the name is empty and the test fails, so a folder without sub-folders is
    // never batch.
    const QString first = folder.subFolders.isEmpty() ? QString() : shared::lastComponent(folder.subFolders.first());
    if (!passesBatchFolderTest(first)) {
        state.BatchFolderValid = 0;
        return false;
    }
    state.BatchFolderValid = 1;
    return true;
}

void applyFileClick(shared::SharedState& state, const QString& name)
{
    // Setting BatchFolderValid makes recordChoice take its folder branch for a clicked file too,
    // even after a failed folder test, and that branch joins the name to the folder path.
    state.InputFileName = name;
    state.TargetChosen = 1;
    state.BatchFolderValid = 1;
}

bool recordChoice(shared::SharedState& state, const FolderView& folder)
{
    state.DataFolder = folder.path;
    // worddata.txt is marked for reopening whether or not a target was chosen.
    if (state.InputFileName == kWordData) state.ReopenWordData = 1;
    state.SourceFolder = state.DataFolder;
    if (state.TargetChosen == 0) return false;

    // FolderTotal counts the recorded folders. This folder's sub-folders fill row FolderTotal of
    // ItemFolders from column 1, and DataFolder then moves up to the parent.
    if (state.ReopenWordData == 1 || state.BatchFolderValid != 0) {
        state.InputFileName = folderJoin(folder.path, state.InputFileName);
        state.FolderTotal += 1;
        // The table holds 50000 documents a folder; further ones are dropped, and the count
        // follows the entries so that no job looks for a document that is not in the table.
        state.ItemCount = std::min(state.ItemCount, shared::DocumentTable::kMaxItems);
        // The loop also stops at the listed sub-folders: an ItemCount of 3 with 2 sub-folders
        // listed sets only 2 entries.
        const int count = std::min<int>(state.ItemCount, int(folder.subFolders.size()));
        for (int i = 1; i <= count; ++i) state.ItemFolders.set(state.FolderTotal, i, folder.subFolders[i - 1]);
        state.DataFolder = shared::parentFolder(state.DataFolder);
        // FolderCounts grows as a comma-ended list with one count per recorded folder, such as
        // "120,45,".
        state.FolderCounts += QString::number(state.ItemCount) + QLatin1Char(',');
    }

    if (!state.InputFileName.isEmpty()) {
        state.FileCount = 0;
    } else {
        // The last slot of InputFiles is kept for the closing entry. With 10 slots at most 9 files
        // are listed, and the slot after them holds the folder joined with an empty name.
        const int last = int(state.InputFiles.size()) - 1;
        const int count = std::min<int>(int(folder.files.size()), last);
        state.FileCount = count;
        for (int k = 0; k < count; ++k) state.InputFiles[k] = folderJoin(folder.path, folder.files[k]);
        state.InputFiles[count] = folderJoin(folder.path, QString());
    }
    return true;
}

} // namespace tovrin::intake
