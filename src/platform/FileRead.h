#pragma once
// Finding and reading files: case-blind lookup, whole files, lines one at a time.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFile;

namespace tovrin::platform {

// Every reader takes only a regular file (a link to one included), opened without blocking, so
// that a named pipe, a device ("/dev/zero"), a socket or a folder under a file's name is never
// waited on or read without end; and at most `bound` bytes of it: a larger file is not read.
inline constexpr qint64 kDefaultReadBound = qint64(512) << 20;

// The bound of each kind of file a job reads, a good deal above what a real one holds: a file
// larger than its bound is passed over and named by the job. A mark file is a line; a
// bibliographic file a few hundred KB (16 MB for one whose line ends were lost); a section text a
// few MB; a drawing a few tens of MB; a document's page ("sel.htm") and a page browser's file
// under a MB; a saved result page, a processed file or a table may hold tens of thousands of
// records.
enum class FileKind {
    MarkFile,
    BibliographyFile,
    SectionFile,
    DescriptionFile,
    DrawingFile,
    DocumentPage,
    BrowserFile,
    SavedPage,
    ProcessedFile,
    Table
};
constexpr qint64 readBound(FileKind kind)
{
    constexpr qint64 MB = qint64(1) << 20;
    switch (kind) {
    case FileKind::MarkFile: return 4096;
    case FileKind::BibliographyFile: return 16 * MB;
    case FileKind::SectionFile: return 4 * MB;
    case FileKind::DescriptionFile: return 16 * MB;
    case FileKind::DrawingFile: return 32 * MB;
    case FileKind::DocumentPage: return 16 * MB;
    case FileKind::BrowserFile: return 16 * MB;
    case FileKind::SavedPage: return 128 * MB;
    case FileKind::ProcessedFile: return 128 * MB;
    case FileKind::Table: return 128 * MB;
    }
    return kDefaultReadBound;
}

// Why a reader would not take the file at `path`: None when it is a regular file within `bound`,
// a folder or not there at all.
enum class ReadRefusal { None, NotRegular, TooLarge };
// A file a reader passed over though it is there (a folder under the name is not counted).
struct Refusal {
    QString path;
    ReadRefusal why = ReadRefusal::None;
};

// Path of the file named `name` in `folder`, matched without regard to case; the exact
// spelling wins when several match, else the first in byte order. Empty when there is none.
QString findFileNoCase(const QString& folder, const QString& name);
// The whole CP932 file named `name` in `folder`, decoded: the exact spelling is read first
// (no look at the folder when it is there), else the one findFileNoCase finds. nullopt when
// there is none or it cannot be read.
std::optional<QString> readTextFileNoCase(const QString& folder, const QString& name, qint64 bound = kDefaultReadBound,
                                          Refusal* refused = nullptr);

// A path read back from a CP932 file: the path when it is there, else the path whose folders and
// file have names that encode to the same CP932 bytes as the path's (a folder named with the
// "〜" a Linux desktop types is read back with the Windows "～"); the path as given when none is.
QString pathReadBack(const QString& path);

// Joins a folder and a name with one "/".
QString joinPath(const QString& folder, const QString& name);

// Opens `file` (its name set) for reading when it is a regular file within `bound`, from the
// descriptor that was checked; else false and, when the file is refused by its kind or size, why.
bool openFileWithin(QFile& file, qint64 bound, ReadRefusal* why);

ReadRefusal readRefusal(const QString& path, qint64 bound);
// The entries of `folder` a reader would not take, each with why, in byte order of their names:
// `bound` gives the bound of a name, 0 for a name not looked at (sub-folders are passed over).
struct RefusedFile {
    QString path;
    ReadRefusal why;
};
std::vector<RefusedFile> refusedFiles(const QString& folder, const std::function<qint64(const QString&)>& bound);

// Whether `path` is a regular file (a link to one included) that can be read.
bool isReadableFile(const QString& path);
// The same, and within `bound`: a reader would take it.
bool isReadableFile(const QString& path, qint64 bound);

// The whole file; nullopt when it is missing, cannot be read, is no regular file or is larger
// than `bound` (the last two also said in `refused`, when given).
// A file passed over, as the messages that name it write it: its path, then why
// ("…（大きすぎます）", "…（通常のファイルではありません）").
QString unreadFileEntry(const QString& path, bool tooLarge);
std::optional<QByteArray> readFileBytes(const QString& path, qint64 bound = kDefaultReadBound,
                                        Refusal* refused = nullptr);
// A regular file opened once: checked on its opened descriptor (fstat) and read from it, so that
// a file put under the name between a check and a read is never the one read. Never mapped: a
// file cut while it is read ends the read, not the program.
class OpenedFile {
public:
    OpenedFile();
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    // False when `path` is missing, cannot be opened, is no regular file or is larger than
    // `bound` (the last two also said in `refused`, when given). A path holding a NUL names no
    // file, as for Qt's file calls: the system would read the name only up to it.
    bool open(const QString& path, qint64 bound = kDefaultReadBound, Refusal* refused = nullptr);
    bool isOpen() const { return m_fd >= 0; }
    // Why the last open failed, as the system's error number: ENOENT for a missing file (or a
    // path holding a NUL), EACCES where reading is not allowed, EISDIR for a folder; 0 after an
    // open that succeeded or a file refused by its kind or size (said in `refused`).
    int openError() const { return m_openError; }
    // The size the opened file had.
    qint64 size() const { return m_size; }
    // The whole file, no further than the bound (a file may grow while it is read); nullopt on a
    // read error or past the bound. Read before any read through device().
    std::optional<QByteArray> readAll(Refusal* refused = nullptr);
    // The opened file for reads in steps (read, readLine, peek, seek).
    QFile& device();
    void close();

private:
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_bound = 0;
    int m_openError = 0;
    std::unique_ptr<QFile> m_file;
};

// Whether a file or folder is there (as QFileInfo::exists, with one system call).
bool pathExists(const QString& path);
// Whether two paths name one file: the same device and inode when both exist, else the same
// path once ".", "..", links of the existing folders and repeated "/" are resolved.
bool sameFile(const QString& a, const QString& b);
// Whole file decoded from CP932; nullopt when it cannot be read.
std::optional<QString> readTextFile(const QString& path, qint64 bound = kDefaultReadBound, Refusal* refused = nullptr);
// Lines of a CP932 file (CR LF, LF or CR ends a line); nullopt when it cannot be read.
std::optional<QStringList> readTextLines(const QString& path, qint64 bound = kDefaultReadBound,
                                         Refusal* refused = nullptr);
// The lines of a table, its empty lines counted and passed over: a file of line ends is no list
// of empty texts. Each line kept has its number in the file, so that a message names the file's
// own line.
struct TableLines {
    QStringList lines;  // the lines that hold a character, in order
    QList<int> numbers; // the line of the file (1-based) each of them is
    int lineCount = 0;  // the lines of the file, the empty ones included
    // Lines in hand, numbered in order (line 1 first), the empty ones passed over.
    static TableLines of(const QStringList& all);
    // Every line of the file, the empty ones put back.
    QStringList all() const;
    // The file's line numbered `number` (from 1); empty for an empty line or one not in the file.
    QString line(int number) const;
    // The file's next line: counted, and kept when it holds a character.
    void add(const QString& line);
};

// The set a table's bytes are read in: its byte order mark, else UTF-8 when every byte is valid
// UTF-8 and one is not ASCII, else CP932.
enum class TableSet { Cp932, Utf8, Utf8Marked, Utf16LE, Utf16BE };
TableSet tableSetOf(const QByteArray& bytes);
// Where a table's bytes end: before a DOS end-of-file byte (0x1A) that is the last byte, as DOS
// tools leave one behind the text (in UTF-16, the letter U+001A that is the last one, or a lone
// 0x1A after the last letter); else at their size. A 0x1A inside the table is part of its line.
qsizetype tableEnd(const QByteArray& bytes);

// A text file of ours that a user may also keep in an editor (the keyword lists, the settings file,
// the attachment note, qzuser.txt) is read line by line, each line in the set it was written in:
// it may gain a line from a shell in UTF-8 or one pasted from an old Shift-JIS file. A UTF-16 file
// is read whole by its mark. With a UTF-8 mark, a line of valid UTF-8 is UTF-8, any other CP932.
// Without a mark, a file of valid UTF-8 (as a Linux editor saves it) is UTF-8 but for a line that
// reads as a script no Japanese list holds while its CP932 reading holds none
// (foreignOnlyInUtf8); in any other file a line valid in one set only is read in it, one valid in
// both is weighed (weighReadings: the reading less like Japanese text loses; a tie goes to the
// set most of the file's lines valid in one set only are in, CP932 when as many), one valid in
// neither is CP932. A line of ASCII reads alike in both. Each line is handed to `line` with the
// bytes it was read from (its line end and the mark left out; none in UTF-16), the empty ones too
// (CR LF, LF or CR ends a line; a final line end adds no empty line), up to `end`; the reading stops
// when `line` returns false. Returns the set the file shows: its mark, else UTF-8 when every line
// is valid UTF-8 and one is not ASCII or when more lines are valid in UTF-8 only than in CP932
// only, else CP932 (the set a writer writes its own lines in).
TableSet forEachLineInItsSet(const QByteArray& bytes, qsizetype end,
                             const std::function<bool(const QString&, QByteArrayView)>& line);
// Such a file's lines, empty ones kept, each with its bytes, and the set it shows, for a writer
// that keeps every line it does not change as it was.
struct LinesInSet {
    QStringList lines;
    TableSet set = TableSet::Cp932;
    QList<QByteArray> bytes;
};
LinesInSet linesInSet(const QByteArray& bytes);
// The same read from a file; nullopt when it cannot be read.
std::optional<LinesInSet> readLinesInSet(const QString& path, qint64 bound = kDefaultReadBound,
                                         Refusal* refused = nullptr);

// A line of a table that holds a character, with its line in the file (from 1); false stops the reading.
using TableLineVisitor = std::function<bool(const QString& line, int number)>;
// The lines of a table or list a user may have saved from elsewhere (a spreadsheet's or today's
// download, an editor), handed one at a time to `line`, an empty line only counted, none kept:
// decoded by its byte order mark (UTF-8, UTF-16 LE or BE), the mark dropped; without one, as
// UTF-8 when every byte is valid UTF-8 and one is not ASCII (what LibreOffice and most Linux
// programs write), else as CP932 (readTextLines); up to tableEnd. The file's bytes are held
// once, as for the same bytes on one line. The lines counted (up to where `line` stopped); nullopt when the file
// cannot be read.
std::optional<int> forEachTableLine(const QString& path, const TableLineVisitor& line,
                                    qint64 bound = readBound(FileKind::Table), Refusal* refused = nullptr);
// The same for bytes in hand.
int forEachTableLine(const QByteArray& bytes, const TableLineVisitor& line);
// The lines of a table in hand kept whole (a head of a file).
TableLines tableLines(const QByteArray& bytes);

// As forEachTableLine, but each line in the set it was written in (forEachLineInItsSet): the
// keyword lists, which the keyword window writes and a user may keep in an editor.
std::optional<int> forEachTableLineInItsOwnSet(const QString& path, const TableLineVisitor& line,
                                               qint64 bound = readBound(FileKind::Table), Refusal* refused = nullptr);
int forEachTableLineInItsOwnSet(const QByteArray& bytes, const TableLineVisitor& line);

} // namespace tovrin::platform
