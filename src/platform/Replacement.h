#pragma once
// The one way a user's file is replaced, for atomicWrite/SaveFileWriter and ReplaceMany only.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tovrin::platform::detail {

// A file written to take the place of `path` once it is whole. It is an unnamed file of the
// target's folder where the file system has them, else a hidden file ".NAME.tovrin-PID-XXXX"; a
// taken name is replaced by a rename from such a hidden name. So a run killed at any instant
// leaves the old file or the new one under the file's name, and at most a hidden file that no
// reader takes, which the next write into that folder (of a later run) removes.
class Replacement {
public:
    Replacement() = default;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement(); // a replacement never placed leaves nothing behind

    // `followLink`: a symbolic link is replaced through, its target gets the new file.
    bool open(const QString& path, bool followLink);
    bool write(QByteArrayView bytes);
    // Gives the file its name; `sync` waits until its bytes are on the disk first.
    bool place(bool sync);
    bool isOpen() const { return m_fd >= 0; }
    QString folder() const { return m_folder; }
    QString errorString() const;

private:
    bool fail(int code);
    bool renameOver(const QByteArray& from);

    int m_fd = -1;
    int m_error = 0;
    QByteArray m_target;
    QByteArray m_hidden; // the hidden name the file has while it is written, if any
    QString m_folder;
    bool m_existing = false;
};

// Whether unnamed files are used where the file system has them (the default); off, every file
// takes the way of a file system without them. For tests of that way.
void useUnnamedFiles(bool on);

// Removes what killed runs of the program left in `folder` (hidden files of Replacement whose
// process is gone), once a process for each folder.
void removeLeftovers(const QString& folder);

} // namespace tovrin::platform::detail
