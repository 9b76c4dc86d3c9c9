#include "platform/SaveFileWriter.h"

#include "platform/Replacement.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace tovrin::platform {

SaveFileWriter::SaveFileWriter() = default;
SaveFileWriter::~SaveFileWriter() = default;

bool SaveFileWriter::open(const QString& path)
{
    discard();
    m_error.clear();
    auto file = std::make_unique<detail::Replacement>();
    // A file that the user may not write is not replaced either.
    const QByteArray name = QFile::encodeName(path);
    if (::access(name.constData(), F_OK) == 0 && ::access(name.constData(), W_OK) != 0) {
        m_error = qt_error_string(errno);
        return false;
    }
    if (!file->open(path, true)) {
        m_error = file->errorString();
        return false;
    }
    m_file = std::move(file);
    return true;
}

bool SaveFileWriter::isOpen() const { return m_file != nullptr; }

void SaveFileWriter::write(QByteArrayView bytes)
{
    if (m_file && !bytes.isEmpty()) m_file->write(bytes);
}

bool SaveFileWriter::commit()
{
    if (!m_file) return false;
    const bool ok = m_file->place(true);
    if (!ok) m_error = m_file->errorString();
    m_file.reset();
    return ok;
}

void SaveFileWriter::discard() { m_file.reset(); }

QString SaveFileWriter::errorString() const { return m_error; }

} // namespace tovrin::platform
