#include "platform/SaveFileWriter.h"

#include <QSaveFile>

namespace tovrin::platform {

SaveFileWriter::SaveFileWriter() = default;
SaveFileWriter::~SaveFileWriter() { discard(); }

bool SaveFileWriter::open(const QString& path)
{
    discard();
    m_error.clear();
    m_failed = false;
    auto file = std::make_unique<QSaveFile>(path);
    // Never write into the target itself: a file that cannot be replaced is a failure.
    file->setDirectWriteFallback(false);
    if (!file->open(QIODevice::WriteOnly)) {
        m_error = file->errorString();
        return false;
    }
    m_file = std::move(file);
    return true;
}

bool SaveFileWriter::isOpen() const { return m_file != nullptr; }

void SaveFileWriter::write(QByteArrayView bytes)
{
    if (!m_file || m_failed || bytes.isEmpty()) return;
    if (m_file->write(bytes.data(), bytes.size()) != bytes.size()) {
        m_failed = true;
        m_error = m_file->errorString();
    }
}

bool SaveFileWriter::commit()
{
    if (!m_file) return false;
    bool ok = !m_failed;
    if (ok) {
        ok = m_file->commit();
        if (!ok) m_error = m_file->errorString();
    } else {
        m_file->cancelWriting();
        m_file->commit(); // removes the temporary file, leaves the target
    }
    m_file.reset();
    return ok;
}

void SaveFileWriter::discard()
{
    if (!m_file) return;
    m_file->cancelWriting();
    m_file->commit(); // removes the temporary file, leaves the target
    m_file.reset();
}

QString SaveFileWriter::errorString() const { return m_error; }

} // namespace tovrin::platform
