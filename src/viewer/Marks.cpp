/*
 * Reads and writes the mark files kept in each document folder, the need mark and the bookmark,
 * and moves folders marked not needed to the desktop trash. Every mark path goes through markPath,
 * so an existing file found by findFileNoCase is reused rather than joined anew. Each writer
 * checks refusedAsLinked first, so nothing is written into a folder that is a symbolic link.
 * deleteNotNeeded applies the job runner's not-needed rule to documents 1 to ItemCount. Each
 * marked folder must pass trashDocumentFolder's checks against the batch folder before it is
 * moved.
 */
#include "viewer/Marks.h"
#include "jobrunner/DocumentFiles.h"

#include "jobrunner/JobRoutines.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Trash.h"
#include "shared/Paths.h"
#include "shared/SharedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tovrin::viewer {

namespace {

QString markPath(const QString& folder, const QString& name)
{
    // When no file is found, the plain joined path is returned so that a writer can create the
    // file there.
    const QString found = platform::findFileNoCase(folder, name);
    return found.isEmpty() ? platform::joinPath(folder, name) : found;
}

bool endsInEightDigits(const QString& name)
{
    // Only the last eight characters are checked, and they must be ASCII digits: "A12345678"
    // passes, "1234567" (too short) and "A1234567" fail.
    if (name.size() < 8) return false;
    for (qsizetype i = name.size() - 8; i < name.size(); ++i)
        if (name[i] < QLatin1Char('0') || name[i] > QLatin1Char('9')) return false;
    return true;
}

// The batch folder the document folders must lie in: the chosen source folder, else the
// folder of the first document.
QString batchFolder(const shared::SharedState& state)
{
    // canonicalFilePath returns an empty string for a path that does not exist;
    // trashDocumentFolder then refuses every folder.
    const QString chosen =
        state.SourceFolder.isEmpty() ? shared::parentFolder(state.ItemFolders.at(1, 1)) : state.SourceFolder;
    return QFileInfo(chosen).canonicalFilePath();
}

// Moves a document folder, with everything in it, to the desktop trash, where the user can
// restore it. Only a real folder that is a direct child of the batch folder and named like a
// document folder goes; anything else stays where it is.
bool trashDocumentFolder(const QString& folder, const QString& batch)
{
    const QFileInfo info(folder);
    // isDir follows links, so the link test must come first, or a link to a folder would count as
    // a folder.
    if (info.isSymLink() || !info.isDir()) return false;
    if (!endsInEightDigits(shared::lastComponent(folder))) return false;
    // The parent is compared in canonical form, so a parent reached through links or ".." still
    // matches the batch folder.
    if (batch.isEmpty() || QFileInfo(info.absolutePath()).canonicalFilePath() != batch) return false;
    return platform::moveToTrash(info.absoluteFilePath());
}

} // namespace

std::optional<QString> firstItem(const QString& path)
{
    const auto text = jobrunner::ReadDocumentText(path);
    if (!text) return std::nullopt;
    qsizetype pos = 0;
    const auto first = platform::cp932::nextLine(*text, pos);
    // An empty file yields an empty item, not nullopt, so readBookmark reports Blank rather than
    // Missing.
    if (!first) return QString();
    const QString line = first->trimmed().toString();
    // A quoted first field runs to the next quote, so commas inside it are kept: "\"a,b\",c" gives
    // "a,b". With no closing quote, the rest of the line is taken.
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
        return close < 0 ? line.mid(1) : line.mid(1, close - 1);
    }
    // An unquoted field ends at the first comma and is trimmed: " 1 ,x" gives "1".
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    return (comma < 0 ? line : line.left(comma)).trimmed();
}

// One not-needed rule for the whole program: the job runner's.
bool isNotNeeded(const QString& folder) { return jobrunner::IsNotNeeded(folder); }

BookmarkState readBookmark(const QString& folder)
{
    if (folder.isEmpty()) return BookmarkState::Missing;
    const auto item = firstItem(markPath(folder, kBookmarkFileName));
    if (!item) return BookmarkState::Missing;
    return item->isEmpty() ? BookmarkState::Blank : BookmarkState::Set;
}

bool isLinkedFolder(const QString& folder)
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return QFileInfo(path).isSymLink();
}

namespace {
bool refusedAsLinked(const QString& folder, QString* error)
{
    if (!isLinkedFolder(folder)) return false;
    if (error) *error = kLinkedFolderMarks;
    return true;
}
} // namespace

bool writeNeedMark(const QString& folder, bool notNeeded, QString* error)
{
    if (refusedAsLinked(folder, error)) return false;
    return platform::writeTextLines(markPath(folder, jobrunner::kMarkFileName),
                                    {notNeeded ? QStringLiteral("1") : QStringLiteral("0")}, error);
}

QString bookmarkLine(const QDateTime& when)
{
    // The date takes 10 characters and is padded with 4 blanks, so the time always starts at
    // column 15.
    return when.toString(QStringLiteral("MM-dd-yyyy")).leftJustified(14, QLatin1Char(' ')) +
           when.toString(QStringLiteral("HH:mm:ss"));
}

bool writeBookmark(const QString& folder, const QDateTime& when, QString* error)
{
    if (refusedAsLinked(folder, error)) return false;
    return platform::writeTextLines(markPath(folder, kBookmarkFileName), {bookmarkLine(when)}, error);
}

bool removeBookmark(const QString& folder, QString* error)
{
    if (refusedAsLinked(folder, error)) return false;
    const QString path = platform::findFileNoCase(folder, kBookmarkFileName);
    // A missing bookmark counts as success, since nothing is left to remove.
    if (path.isEmpty()) return true;
    QFile f(path);
    if (f.remove()) return true;
    if (error) *error = f.errorString();
    return false;
}

int countNotNeeded(const shared::SharedState& state) { return jobrunner::CountNotNeededDocuments(state); }

DeletionResult deleteNotNeeded(const shared::SharedState& state)
{
    DeletionResult r;
    const QString batch = batchFolder(state);
    // The failed list collects every marked folder that was not moved, including those refused by
    // trashDocumentFolder's checks; the loop carries on past each one.
    for (int i = 1; i <= state.ItemCount; ++i) {
        const QString folder = state.ItemFolders.at(1, i);
        if (!isNotNeeded(folder)) continue;
        if (trashDocumentFolder(folder, batch)) ++r.removed;
        else r.failed << folder;
    }
    return r;
}

} // namespace tovrin::viewer
