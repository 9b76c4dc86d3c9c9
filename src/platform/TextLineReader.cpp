#include "platform/TextLineReader.h"

#include "platform/Cp932.h"
#include "platform/PageText.h"

#include <QFile>

namespace tovrin::platform {

static_assert(PageCharset{} == PageCharset::Cp932,
              "a line reader reads code page 932 until openPage finds another set");
TextLineReader::TextLineReader() = default;
TextLineReader::~TextLineReader() = default;

bool TextLineReader::open(const QString& path, qint64 bound, Refusal* refused)
{
    m_file = std::make_unique<QFile>(path);
    m_block.clear();
    m_pos = 0;
    m_nextLf = -1;
    m_afterCr = m_eof = m_failed = false;
    m_charset = PageCharset::Cp932;
    m_decoded.reset();
    m_nextDecoded = 0;
    m_page = false;
    m_left = m_bound = bound;
    if (path.startsWith(QLatin1Char(':'))) return m_file->open(QIODevice::ReadOnly);
    ReadRefusal why = ReadRefusal::None;
    if (openFileWithin(*m_file, bound, &why)) return true;
    if (refused && why != ReadRefusal::None) *refused = {path, why};
    m_file.reset();
    return false;
}
bool TextLineReader::openPage(const QString& path, qint64 bound, Refusal* refused)
{
    // The set is found in the opened file, which is then read from its start: the file is opened
    // once, never again by name.
    if (!open(path, bound, refused)) return false;
    const auto charset = pageCharsetOf(*m_file);
    if (!charset || !m_file->seek(0)) {
        m_file.reset();
        return false;
    }
    m_charset = *charset;
    m_page = true;
    if (m_charset == PageCharset::Utf16Le || m_charset == PageCharset::Utf16Be) {
        // Its line ends are no single bytes: read from the opened file, within the bound, and
        // decoded whole.
        QByteArray bytes;
        for (;;) {
            const QByteArray block = m_file->read(1 << 20);
            if (m_file->error() != QFileDevice::NoError || bytes.size() + block.size() > m_left) {
                if (refused && m_file->error() == QFileDevice::NoError) *refused = {path, ReadRefusal::TooLarge};
                m_file.reset();
                return false;
            }
            if (block.isEmpty()) break;
            bytes += block;
        }
        m_decoded = decodePageBytes(QByteArrayView(bytes).sliced(byteOrderMarkSize(bytes)), m_charset);
        return true;
    }
    if (const qsizetype bom = byteOrderMarkSize(m_file->peek(3))) m_file->skip(bom);
    return true;
}

bool TextLineReader::rewind()
{
    if (m_decoded) {
        m_nextDecoded = 0;
        return true;
    }
    if (!m_file || !m_file->isOpen() || !m_file->seek(0)) return false;
    if (m_page)
        if (const qsizetype bom = byteOrderMarkSize(m_file->peek(3))) m_file->skip(bom);
    m_block.clear();
    m_pos = 0;
    m_nextLf = -1;
    m_afterCr = m_eof = m_failed = false;
    m_left = m_bound;
    return true;
}

// Where the line from m_pos ends in the block: its first CR or LF, or the block's end. The LF
// found is kept, so that a file of CR-ended lines is not searched to the block's end per line.
qsizetype TextLineReader::lineEnd()
{
    const char* data = m_block.constData();
    const qsizetype n = m_block.size();
    if (m_nextLf < m_pos) {
        const auto* lf = static_cast<const char*>(std::memchr(data + m_pos, '\n', size_t(n - m_pos)));
        m_nextLf = lf ? lf - data : n;
    }
    const auto* cr = static_cast<const char*>(std::memchr(data + m_pos, '\r', size_t(m_nextLf - m_pos)));
    return cr ? cr - data : m_nextLf;
}

std::optional<QString> TextLineReader::next()
{
    if (m_decoded) {
        const auto line = cp932::nextLine(*m_decoded, m_nextDecoded);
        return line ? std::optional<QString>(line->toString()) : std::nullopt;
    }
    if (!m_file || !m_file->isOpen()) return std::nullopt;
    QByteArray pending;
    for (;;) {
        if (m_pos >= m_block.size()) {
            if (m_eof) break;
            m_block = m_file->read(1 << 20);
            m_pos = 0;
            m_nextLf = -1;
            // A file that grows past its bound while it is read ends there, as one read in error.
            m_left -= m_block.size();
            if (m_left < 0) {
                m_eof = m_failed = true;
                return std::nullopt;
            }
            if (m_block.isEmpty()) {
                m_eof = true;
                m_failed = m_file->error() != QFileDevice::NoError;
                break;
            }
        }
        if (m_afterCr) {
            m_afterCr = false;
            if (pending.isEmpty() && m_block[m_pos] == '\n') {
                ++m_pos;
                continue;
            }
        }
        const qsizetype i = lineEnd();
        if (i == m_block.size()) {
            pending.append(m_block.constData() + m_pos, i - m_pos);
            m_pos = i;
            continue;
        }
        // A line within the block is decoded where it lies.
        const QByteArray line = pending.isEmpty() ? QByteArray::fromRawData(m_block.constData() + m_pos, i - m_pos)
                                                  : pending.append(m_block.constData() + m_pos, i - m_pos);
        m_afterCr = m_block[i] == '\r';
        m_pos = i + 1;
        return m_charset == PageCharset::Cp932 ? cp932::decode(line) : decodePageBytes(line, m_charset);
    }
    if (m_failed || pending.isEmpty()) return std::nullopt;
    return m_charset == PageCharset::Cp932 ? cp932::decode(pending) : decodePageBytes(pending, m_charset);
}

bool forEachTextLine(const QString& path, const std::function<bool(const QString&)>& line, qint64 bound,
                     Refusal* refused)
{
    TextLineReader reader;
    if (!reader.open(path, bound, refused)) return false;
    while (const auto l = reader.next())
        if (!line(*l)) return true;
    return !reader.failed();
}

std::optional<QStringList> readFirstWrittenLines(const QString& path, int count, qint64 bound, Refusal* refused)
{
    OpenedFile file;
    if (!file.open(path, bound, refused)) return std::nullopt;
    if (count == 0) return QStringList();
    QFile& in = file.device();
    // The bytes of the lines to read: the set is judged on them alone.
    QByteArray bytes;
    bool whole = count < 0; // UTF-16, whose line ends are no single bytes, is read whole
    int ends = 0;
    bool afterCr = false;
    for (;;) {
        const QByteArray block = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError) return std::nullopt;
        if (block.isEmpty()) break;
        // A file that grows past its bound while it is read is not read.
        if (bytes.size() + block.size() > bound) {
            if (refused) *refused = {path, ReadRefusal::TooLarge};
            return std::nullopt;
        }
        const qsizetype from = bytes.size();
        bytes += block;
        if (from == 0 && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) whole = true;
        if (whole) continue;
        qsizetype cut = -1;
        const char* data = bytes.constData();
        for (qsizetype i = from; i < bytes.size() && cut < 0; ++i) {
            const char c = data[i];
            const bool lfOfCrLf = afterCr && c == '\n';
            afterCr = c == '\r';
            if ((c == '\r' || c == '\n') && !lfOfCrLf && ++ends == count) cut = i + 1;
        }
        if (cut >= 0) {
            bytes.truncate(cut);
            break;
        }
    }
    QStringList lines;
    forEachLineInItsSet(bytes, bytes.size(), [&lines, count](const QString& line, QByteArrayView) {
        if (count >= 0 && lines.size() >= count) return false;
        lines << line;
        return true;
    });
    return lines;
}

bool forEachPageLine(const QString& path, const std::function<bool(const QString&)>& line, qint64 bound,
                     Refusal* refused)
{
    TextLineReader reader;
    if (!reader.openPage(path, bound, refused)) return false;
    while (const auto l = reader.next())
        if (!line(*l)) return true;
    return !reader.failed();
}

} // namespace tovrin::platform
