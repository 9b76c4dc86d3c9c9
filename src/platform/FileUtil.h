#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QFile;

namespace tovrin::platform {

// Path of the file named `name` in `folder`, matched without regard to case; the exact
// spelling wins when several match. Empty when there is none.
QString findFileNoCase(const QString& folder, const QString& name);
// The whole CP932 file named `name` in `folder`, decoded: the exact spelling is read first
// (no look at the folder when it is there), else the one findFileNoCase finds. nullopt when
// there is none or it cannot be read.
std::optional<QString> readTextFileNoCase(const QString& folder, const QString& name);

// Joins a folder and a name with one "/".
QString joinPath(const QString& folder, const QString& name);

std::optional<QByteArray> readFileBytes(const QString& path);
// Whether a file or folder is there (as QFileInfo::exists, with one system call).
bool pathExists(const QString& path);
// Whether two paths name one file: the same device and inode when both exist, else the same
// path once ".", "..", links of the existing folders and repeated "/" are resolved.
bool sameFile(const QString& a, const QString& b);
// Whole file decoded from CP932; nullopt when it cannot be read.
std::optional<QString> readTextFile(const QString& path);
// Lines of a CP932 file (CR LF, LF or CR ends a line); nullopt when it cannot be read.
std::optional<QStringList> readTextLines(const QString& path);

// The lines of a CP932 file one at a time (CR LF, LF or CR ends a line), read in blocks so that
// a large file is never held whole.
class TextLineReader {
public:
    TextLineReader();
    ~TextLineReader();
    bool open(const QString& path);
    // The next line; nullopt at the end of the file or after a read error (failed()).
    std::optional<QString> next();
    bool failed() const { return m_failed; }

private:
    qsizetype lineEnd();

    std::unique_ptr<QFile> m_file;
    QByteArray m_block;
    qsizetype m_pos = 0;
    qsizetype m_nextLf = -1; // the block's first LF at or after m_pos (its size: none); -1 not yet sought
    bool m_afterCr = false; // a CR ended the last line: an LF right after it ends nothing
    bool m_eof = false;
    bool m_failed = false;
};

// The lines of a CP932 file handed one by one to `line` (CR LF, LF or CR ends a line), read in
// blocks so that a large file is never held whole; stops when `line` returns false. False when
// the file cannot be read.
bool forEachTextLine(const QString& path, const std::function<bool(const QString&)>& line);
// Replacing a user's file, two ways only; nothing writes a user's file in place.
//
// One file: atomicWrite() for a whole text, SaveFileWriter for a stream of blocks. The bytes go
// to a temporary file in the same folder, which is flushed to the disk and renamed over the old
// file; on any failure the old file stays as it was.
bool atomicWrite(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Many files, then one wait for the disk: each file is written into an unnamed file of its
// folder and given its name once it is whole (renamed over an old file of that name, which stays
// as it was on any failure), without waiting for the disk after it; sync() then waits once until
// all of them are on the disk, before the run reports them written. For runs that write a folder of files (individual files, family
// reports); a work file that every run makes again (the sort file) is written without the sync.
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
    bool writeThroughTemporary(const QString& path, const std::function<bool(const Piece&)>& fill, QString* error);
    void written(const QString& folder);

    QMutex m_lock;         // guards the folders
    QStringList m_folders; // where files were written since the last sync()
    QString m_lastFolder;  // the folder of the last file, as its path gave it
};

// CP932 text with every line ended by CR LF.
QByteArray encodeLines(const QStringList& lines);
bool writeTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// Moves a file or folder into the desktop trash (freedesktop Trash: the home trash under
// $XDG_DATA_HOME, or the trash of the volume that holds it), where the user can restore it.
// False, with nothing moved, when there is no trash to move it to.
bool moveToTrash(const QString& path, QString* error = nullptr);

} // namespace tovrin::platform
