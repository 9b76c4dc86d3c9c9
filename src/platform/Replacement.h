#pragma once
// The one way a user's file is replaced, for atomicWrite/SaveFileWriter and ReplaceMany only.
#include "platform/LinkRule.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tovrin::platform::detail {

// A file written to take the place of `path` once it is whole. It is an unnamed file of the
// target's folder where the file system has them, else a hidden file (hiddenName()); a taken name
// is replaced by a rename from such a hidden name. So a run killed at any instant leaves the old
// file or the new one under the file's name, and at most a hidden file that no reader takes, which
// the next write into that folder (of a later run on this computer) removes.
class Replacement {
public:
    Replacement() = default;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement(); // a replacement never placed leaves nothing behind

    // A `path` that is a symbolic link is replaced as `links` tells; `replaceLink`: the link itself
    // is replaced by the file, wherever it leads (a folder of files written afresh).
    bool open(const QString& path, LinkRule links, bool replaceLink = false);
    bool write(QByteArrayView bytes);
    // Gives the file its name; `sync` waits until its bytes are on the disk first.
    bool place(bool sync);
    bool isOpen() const { return m_fd >= 0; }
    QString folder() const { return m_folder; }
    // The name the file will take (a link's target where the link is replaced through).
    QByteArray target() const { return m_target; }
    // Whether that name is a symbolic link that the file replaces.
    bool replacesLink() const { return m_replacesLink; }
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
    bool m_replacesLink = false;
};

// The hidden name under which a file named `fileName` is written by process `pid` of computer
// `host`: ".NAME" + a mark that only this program writes + "HOST~PID~RANDOM". A host name's
// characters other than letters, digits, ".", "-" and "_" are written as "_".
QString hiddenName(const QString& fileName, qint64 pid, const QString& host);
// This computer's name as hidden names carry it.
QString thisHost();

// Removes what killed runs of the program left in `folder`: hidden names of Replacement written on
// this computer by a process that is gone; once a process for each folder. A name of another
// computer (a shared folder) or of any other form is left alone.
void removeLeftovers(const QString& folder);

} // namespace tovrin::platform::detail
