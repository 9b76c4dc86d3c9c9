#pragma once
#include <QByteArray>
#include <QString>

#include <memory>

namespace tovrin::platform {

// Writes a file through a temporary file beside it, which replaces the target only at commit();
// a writer discarded or destroyed without commit() leaves an earlier file untouched. The blocks
// handed to write() go to the disk on a thread of its own while the caller goes on, and the
// written data is synced as it goes, so that the commit has little left to wait for. A failed
// write or sync shows at commit(), which then replaces nothing.
class SaveFileWriter {
public:
    SaveFileWriter();
    ~SaveFileWriter();
    bool open(const QString& path);
    bool isOpen() const;
    // Takes the bytes of `block` and leaves in it an empty block to fill next (its room kept).
    void write(QByteArray& block);
    bool commit();
    void discard();
    QString errorString() const;

private:
    struct Output;
    std::unique_ptr<Output> m_out;
    QString m_error;
};

} // namespace tovrin::platform
