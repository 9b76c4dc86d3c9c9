#pragma once
// Files read a line at a time in blocks, never held whole: CP932 text files, and saved pages in
// the set they declare.
#include "platform/FileRead.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QFile;

namespace tovrin::platform {

enum class PageCharset; // PageText.h: the set a page opened by TextLineReader::openPage is read in

// The lines of a CP932 file one at a time (CR LF, LF or CR ends a line), read in blocks so that
// a large file is never held whole; only a regular file is opened.
class TextLineReader {
public:
    TextLineReader();
    ~TextLineReader();
    // False when the file cannot be read or is larger than `bound` (said in `refused`).
    bool open(const QString& path, qint64 bound = kDefaultReadBound, Refusal* refused = nullptr);
    // Opens a saved page: its lines are decoded by the character set it is read in
    // (pageCharsetOf, PageText.h), its byte order mark dropped. A UTF-16 page, whose line ends
    // are no single bytes, is read and decoded whole into one text.
    bool openPage(const QString& path, qint64 bound = readBound(FileKind::SavedPage), Refusal* refused = nullptr);
    // The next line; nullopt at the end of the file or after a read error (failed()).
    std::optional<QString> next();
    bool failed() const { return m_failed; }
    // Back to the file's start (past a page's byte order mark), to read it again as opened.
    bool rewind();

private:
    qsizetype lineEnd();

    std::unique_ptr<QFile> m_file;
    QByteArray m_block;
    qsizetype m_pos = 0;
    qsizetype m_nextLf = -1; // the block's first LF at or after m_pos (its size: none); -1 not yet sought
    bool m_afterCr = false;  // a CR ended the last line: an LF right after it ends nothing
    bool m_eof = false;
    bool m_failed = false;
    qint64 m_bound = 0;
    qint64 m_left = 0;                // bytes the bound lets still be read
    bool m_page = false;              // opened as a page: a byte order mark is passed over
    PageCharset m_charset{};          // code page 932 until openPage finds another
    std::optional<QString> m_decoded; // a page decoded whole, its lines cut from m_nextDecoded on
    qsizetype m_nextDecoded = 0;
};

// The lines of a CP932 file handed one by one to `line` (CR LF, LF or CR ends a line), read in
// blocks so that a large file is never held whole; stops when `line` returns false. False when
// the file cannot be read.
bool forEachTextLine(const QString& path, const std::function<bool(const QString&)>& line,
                     qint64 bound = kDefaultReadBound, Refusal* refused = nullptr);

// The first `count` lines (every line when `count` is negative) of a text a user writes in an
// editor (the attachment note, the user help), read no further than those lines, each line in the
// set it was written in as those lines show it (forEachLineInItsSet). CR LF, LF or CR ends a line;
// empty lines are kept.
// nullopt when the file cannot be read.
std::optional<QStringList> readFirstWrittenLines(const QString& path, int count, qint64 bound = kDefaultReadBound,
                                                 Refusal* refused = nullptr);

// The lines of a saved page (PageText.h: PageLines) handed one by one to `line`, read in blocks;
// stops when `line` returns false.
// False when the file cannot be read.
bool forEachPageLine(const QString& path, const std::function<bool(const QString&)>& line,
                     qint64 bound = readBound(FileKind::SavedPage), Refusal* refused = nullptr);

} // namespace tovrin::platform
