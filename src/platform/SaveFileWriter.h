#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class QSaveFile;

namespace tovrin::platform {

// Replaces one file with what is written in a stream of blocks: the blocks go to a temporary
// file beside it, which is flushed to the disk and renamed over the file at commit(); a writer
// discarded or destroyed without commit() leaves an earlier file untouched. A failed write
// shows at commit(), which then replaces nothing. atomicWrite() is the same for a whole text.
class SaveFileWriter {
public:
    SaveFileWriter();
    ~SaveFileWriter();
    bool open(const QString& path);
    bool isOpen() const;
    void write(QByteArrayView bytes);
    bool commit();
    void discard();
    QString errorString() const;

private:
    std::unique_ptr<QSaveFile> m_file;
    bool m_failed = false;
    QString m_error;
};

} // namespace tovrin::platform
