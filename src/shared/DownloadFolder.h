#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

class QTemporaryDir;

namespace tovrin::shared {

// Where the printers put the drawings they download: a work folder of their own (a temporary
// folder of the run), never the folder of the user's page, whose files a page could name. A
// drawing that "keep image files" keeps is copied beside the page afterwards; a ledger in the
// program folder remembers each file so kept, with its size and digest, so that a later run
// takes (and may delete) only a file it kept itself and never a file of the user's that bears
// the name a page asks for. The ledger is read at the first question and written once, when
// the folder is done with.
class DownloadFolder {
public:
    explicit DownloadFolder(QString programFolder);
    ~DownloadFolder();
    DownloadFolder(const DownloadFolder&) = delete;
    DownloadFolder& operator=(const DownloadFolder&) = delete;

    // `name` in the work folder (made at the first call); empty when it cannot be made.
    QString workFile(const QString& name);
    // Whether `path` is a file that an earlier run kept and that is unchanged since.
    bool isKept(const QString& path) const;
    // Removes a file that an earlier run kept (only such a file) and its ledger line.
    void removeKept(const QString& path);

    struct Kept {
        QString path;         // where the file was kept; empty when it was not
        bool renamed = false; // the wanted name belongs to another file: a free name was taken
    };
    // Copies a work file beside the user's files as `wanted`; a name that another file holds
    // (one this program did not keep unchanged) is left alone and "NAME-2.ext", "NAME-3.ext"…
    // is taken instead.
    Kept keep(const QString& workFile, const QString& wanted);

private:
    struct Entry {
        qint64 size = 0;
        QByteArray digest; // hex SHA-256
    };
    void load() const;
    void save() const;
    QString m_ledger;
    std::unique_ptr<QTemporaryDir> m_work;
    mutable bool m_loaded = false;
    mutable QHash<QString, Entry> m_entries; // by absolute path
    bool m_changed = false;
};

inline const QString kKeptDrawingsLedger = QStringLiteral("keptdrawings.txt");

} // namespace tovrin::shared
