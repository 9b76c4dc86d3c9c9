#pragma once
#include "platform/LinkRule.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace tovrin::platform {

namespace detail {
class Replacement;
}

// Replaces one file with what is written in a stream of blocks: the blocks go to an unnamed file
// of its folder, which is flushed to the disk and given the file's name at commit(); a writer
// discarded or destroyed without commit() leaves an earlier file untouched. A failed write shows
// at commit(), which then replaces nothing. A name that is a symbolic link is replaced as the
// LinkRule tells. atomicWrite() is the same for a whole text.
class SaveFileWriter {
public:
    SaveFileWriter();
    ~SaveFileWriter();
    bool open(const QString& path, LinkRule links = LinkRule::StayInFolder);
    bool isOpen() const;
    void write(QByteArrayView bytes);
    bool commit();
    void discard();
    QString errorString() const;

private:
    void flushBuffer();

    std::unique_ptr<detail::Replacement> m_file;
    QByteArray m_buffer; // small writes gather here: a list written line by line is one write a block
    QString m_error;
};

} // namespace tovrin::platform
