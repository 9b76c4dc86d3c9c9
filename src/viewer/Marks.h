#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::shared {
struct SharedState;
}

namespace tovrin::viewer {

// The document marks kept in the document folder: jobrunner::kMarkFileName (first item "1" = not needed)
// and the bookmark "siori.txt" (present with a first item = set).
inline const QString kBookmarkFileName = QStringLiteral("siori.txt");

// First item of a mark file as a comma-separated reader takes it; nullopt when it cannot be read.
std::optional<QString> firstItem(const QString& path);

bool isNotNeeded(const QString& folder);

enum class BookmarkState { Set, Blank, Missing }; // Blank: the file is there but its first item is empty
BookmarkState readBookmark(const QString& folder);

// A document folder that is itself a symbolic link (another batch's document reached through
// it): its marks are neither written nor deleted, as the deletion never takes such a folder, so
// that the files of the folder it leads to stay byte for byte.
bool isLinkedFolder(const QString& folder);
inline const QString kLinkedFolderMarks =
    QStringLiteral("この文書のフォルダは別のフォルダへのリンクのため，「要･不要」と「ｼﾞｬﾝﾌﾟ栞」を書き込みません。");

// Writes "1" (not needed) or "0", CR LF, replacing the file atomically; refused (with
// kLinkedFolderMarks) in a linked folder.
bool writeNeedMark(const QString& folder, bool notNeeded, QString* error = nullptr);
// "MM-dd-yyyy", blanks to column 14, "HH:mm:ss" from column 15.
QString bookmarkLine(const QDateTime& when);
bool writeBookmark(const QString& folder, const QDateTime& when, QString* error = nullptr);
// True when no bookmark is left (also when there was none); false in a linked folder.
bool removeBookmark(const QString& folder, QString* error = nullptr);

// Documents 1 to ItemCount of folder 1 marked not needed.
int countNotNeeded(const shared::SharedState& state);

// Said wherever the deletion is offered: deleted folders wait in the desktop trash.
inline const QString kRecoverFromTrash = QStringLiteral("削除データは、ごみ箱から回復できます。");

struct DeletionResult {
    int removed = 0;    // folders moved to the trash
    QStringList failed; // marked folders left in place (not a document folder, a link, no trash…)
};
// Moves the folders of the documents marked not needed to the desktop trash (freedesktop Trash,
// recoverable there): only direct children of the batch folder whose names end in eight digits
// and which are not symbolic links. A folder that cannot go to the trash stays whole; the rest go on.
DeletionResult deleteNotNeeded(const shared::SharedState& state);

} // namespace tovrin::viewer
