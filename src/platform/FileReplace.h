#pragma once
// Replacing a user's files: one file whole, or many files with one wait for the disk.
#include "platform/FileEncoding.h" // the bytes the writers hand over
#include "platform/LinkRule.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>

namespace tovrin::platform {

// Replacing a user's file, two ways only; nothing writes a user's file in place.
//
// One file: atomicWrite() for a whole text, SaveFileWriter for a stream of blocks. The bytes go
// to an unnamed file in the same folder (or one under a hidden name), which is flushed to the disk
// and given the file's name (renamed over the old file); on any failure the old file stays as it
// was. A run killed at any instant leaves no file under a name a reader takes; what it leaves is
// removed when a later run writes into that folder. A replaced file keeps its permissions, a new
// one gets 0666 less the umask. A name that is a symbolic link is replaced as `links` tells.
bool atomicWrite(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                 LinkRule links = LinkRule::StayInFolder);

// Many files, then one wait for the disk: each file is written into an unnamed file of its
// folder and given its name once it is whole (renamed over an old file of that name, which stays
// as it was on any failure), without waiting for the disk after it; sync() then waits once until
// all of them are on the disk, before the run reports them written. A name that is a symbolic
// link is replaced by the file; the link's target is never written. For runs that write a folder
// of files (individual files, family reports); a work file that every run makes again (the sort
// file) is written without the sync.
class ReplaceMany {
public:
    // Hands a piece of the file to its place; false when it could not be written.
    using Piece = std::function<bool(QByteArrayView bytes)>;
    // May be called from several threads at once.
    bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // The same for a file made piece by piece, so that a large one is never held whole: `fill`
    // hands every piece in order to the function it gets and returns false when it could not.
    bool write(const QString& path, const std::function<bool(const Piece&)>& fill, QString* error = nullptr);
    // False when a file system written to could not be synced.
    bool sync();

private:
    void written(const QString& folder);

    QMutex m_lock;         // guards the folders
    QStringList m_folders; // where files were written since the last sync()
    QString m_lastFolder;  // the folder of the last file, as its path gave it
};

bool writeTextLines(const QString& path, const QStringList& lines, QString* error = nullptr,
                    LinkRule links = LinkRule::StayInFolder);

} // namespace tovrin::platform
