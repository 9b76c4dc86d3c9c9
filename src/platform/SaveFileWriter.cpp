/*
 * Gathers small writes into blocks of up to 64 KiB and hands them to a Replacement opened on the
 * target, which commit() syncs to the disk and places under the file's name. open() must come
 * first: write() does nothing without an open file, and commit() or discard() ends the writer and
 * leaves isOpen() false.
 */
#include "platform/SaveFileWriter.h"

#include "platform/Replacement.h"

#include <cerrno>
#include <unistd.h>

namespace tovrin::platform {

namespace {
constexpr qsizetype kBlockSize = 64 * 1024;
}

SaveFileWriter::SaveFileWriter() = default;
SaveFileWriter::~SaveFileWriter() = default;

bool SaveFileWriter::open(const QString& path, LinkRule links)
{
    discard();
    m_error.clear();
    auto file = std::make_unique<detail::Replacement>();
    if (!file->open(path, links)) {
        m_error = file->errorString();
        return false;
    }
    // A file that the user may not write is not replaced either (a link that goes is no such file).
    const QByteArray name = file->target();
    // An existing target without write permission is refused; when the link itself is replaced,
    // its target's permission does not count.
    if (!file->replacesLink() && ::access(name.constData(), F_OK) == 0 && ::access(name.constData(), W_OK) != 0) {
        m_error = qt_error_string(errno);
        return false;
    }
    m_file = std::move(file);
    return true;
}

bool SaveFileWriter::isOpen() const { return m_file != nullptr; }

void SaveFileWriter::write(QByteArrayView bytes)
{
    if (!m_file || bytes.isEmpty()) return;
    if (m_buffer.size() + bytes.size() > kBlockSize) flushBuffer();
    // The buffer is always empty by this point for a large write, so 70000 bytes go straight to
    // the file while 100 bytes join the buffer.
    if (bytes.size() >= kBlockSize) m_file->write(bytes);
    else m_buffer.append(bytes);
}

void SaveFileWriter::flushBuffer()
{
    if (m_file && !m_buffer.isEmpty()) m_file->write(m_buffer);
    m_buffer.clear();
}

bool SaveFileWriter::commit()
{
    if (!m_file) return false;
    flushBuffer();
    const bool ok = m_file->place(true);
    // The error is read before reset() destroys the Replacement that holds it.
    if (!ok) m_error = m_file->errorString();
    m_file.reset();
    return ok;
}

void SaveFileWriter::discard()
{
    m_buffer.clear();
    m_file.reset();
}

QString SaveFileWriter::errorString() const { return m_error; }

} // namespace tovrin::platform
