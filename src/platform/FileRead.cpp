#include "FileRead.h"

#include "Cp932.h"
#include "FileEncoding.h"
#include "LineReadings.h"
#include "Utf8Check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovrin::platform {

namespace {

// A path holding a NUL names no file: the system would read it only up to the NUL ("x\0.gif" is
// "x"), so it is refused as Qt's file calls refuse it.
bool holdsNul(const QString& path) { return path.contains(QChar(u'\0')); }

bool isAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7F) return false;
    return true;
}

// The entry of `folder` named `name` without regard to case; of several, the first in byte order.
// Read with the plain system calls: a batch job looks so for a mark file missing from each of
// thousands of document folders.
QString listedNoCase(const QString& folder, const QString& name)
{
    if (folder.startsWith(QLatin1Char(':'))) { // Qt's resource files
        const QDir dir(folder);
        for (const auto& e : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
        return {};
    }
    if (holdsNul(folder) || holdsNul(name)) return {};
    DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir) return {};
    const bool ascii = isAscii(name);
    const QByteArray wanted = QFile::encodeName(name);
    QByteArray best;
    while (const dirent* e = ::readdir(dir)) {
        const char* entry = e->d_name;
        if (std::strcmp(entry, ".") == 0 || std::strcmp(entry, "..") == 0) continue;
        const bool match = ascii ? ::strcasecmp(entry, wanted.constData()) == 0
                                 : QFile::decodeName(entry).compare(name, Qt::CaseInsensitive) == 0;
        if (match && (best.isEmpty() || std::strcmp(entry, best.constData()) < 0)) best = entry;
    }
    ::closedir(dir);
    return best.isEmpty() ? QString() : joinPath(folder, QFile::decodeName(best));
}

} // namespace

QString findFileNoCase(const QString& folder, const QString& name)
{
    const QString exact = joinPath(folder, name);
    if (QFileInfo::exists(exact)) return exact;
    return listedNoCase(folder, name);
}

std::optional<QString> readTextFileNoCase(const QString& folder, const QString& name, qint64 bound, Refusal* refused)
{
    Refusal exact;
    if (auto text = readTextFile(joinPath(folder, name), bound, &exact)) return text;
    if (exact.why != ReadRefusal::None) {
        if (refused) *refused = exact;
        return std::nullopt;
    }
    const QString file = listedNoCase(folder, name);
    return file.isEmpty() ? std::nullopt : readTextFile(file, bound, refused);
}

QString pathReadBack(const QString& path)
{
    if (path.isEmpty() || pathExists(path)) return path;
    const QStringList parts = path.split(QLatin1Char('/'));
    QString found = parts.front(); // empty for an absolute path
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString next = found + QLatin1Char('/') + part;
        if (part.isEmpty() || isAscii(part) || pathExists(next)) {
            found = next;
            continue;
        }
        const QByteArray wanted = cp932::encode(part);
        QString match;
        DIR* dir = ::opendir(QFile::encodeName(found.isEmpty() ? QStringLiteral("/") : found).constData());
        if (!dir) return path;
        while (const dirent* e = ::readdir(dir)) {
            const QString name = QFile::decodeName(e->d_name);
            if (name.size() == part.size() && cp932::encode(name) == wanted && (match.isEmpty() || name < match))
                match = name;
        }
        ::closedir(dir);
        if (match.isEmpty()) return path;
        found += QLatin1Char('/') + match;
    }
    return found;
}

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty()) return name;
    if (folder.endsWith(QLatin1Char('/'))) return folder + name;
    return folder + QLatin1Char('/') + name;
}

namespace {
// A regular file opened for reading without blocking (a named pipe under the name would block a
// plain open until a writer came); -1 when there is none, with `why` NotRegular when something
// else stands under the name (a pipe, a device, a socket; a folder is only no file) and `error`
// the system's error number (EISDIR for a folder).
int openRegular(const QString& path, struct stat* st, ReadRefusal* why = nullptr, int* error = nullptr)
{
    if (holdsNul(path)) {
        if (error) *error = ENOENT;
        return -1;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errno;
        if (why && (errno == ENXIO || errno == ENODEV))
            *why = ReadRefusal::NotRegular; // a socket, a device without its driver
        return -1;
    }
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        if (why && !S_ISDIR(st->st_mode)) *why = ReadRefusal::NotRegular;
        if (error && S_ISDIR(st->st_mode)) *error = EISDIR;
        ::close(fd);
        return -1;
    }
    return fd;
}

// A regular file opened for reading when it is within `bound`: its descriptor (and its size), else
// -1 and why.
int openWithin(const QString& path, qint64 bound, qint64* size, ReadRefusal* why, int* error = nullptr)
{
    struct stat st {};
    const int fd = openRegular(path, &st, why, error);
    if (fd < 0) return -1;
    if (qint64(st.st_size) > bound) {
        ::close(fd);
        *why = ReadRefusal::TooLarge;
        return -1;
    }
    if (size) *size = qint64(st.st_size);
    return fd;
}
} // namespace

bool openFileWithin(QFile& file, qint64 bound, ReadRefusal* why)
{
    const int fd = openWithin(file.fileName(), bound, nullptr, why);
    if (fd < 0) return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    return false;
}

ReadRefusal readRefusal(const QString& path, qint64 bound)
{
    struct stat st {};
    if (path.isEmpty() || path.startsWith(QLatin1Char(':')) || holdsNul(path) ||
        ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return ReadRefusal::None;
    if (S_ISDIR(st.st_mode)) return ReadRefusal::None; // a folder is only no file
    if (!S_ISREG(st.st_mode)) return ReadRefusal::NotRegular;
    return qint64(st.st_size) > bound ? ReadRefusal::TooLarge : ReadRefusal::None;
}

std::vector<RefusedFile> refusedFiles(const QString& folder, const std::function<qint64(const QString&)>& bound)
{
    std::vector<RefusedFile> out;
    DIR* dir = folder.isEmpty() ? nullptr : ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return out;
    const int fd = ::dirfd(dir);
    // One look at the folder; only the names that have a bound are looked at further.
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_type == DT_DIR) continue;
        const QString name = QFile::decodeName(e->d_name);
        const qint64 b = bound(name);
        if (b <= 0) continue;
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, 0) != 0) {
            struct stat link {};
            // A link that leads nowhere is a missing file.
            if (::fstatat(fd, e->d_name, &link, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(link.st_mode))
                out.push_back({joinPath(folder, name), ReadRefusal::NotRegular});
            continue;
        }
        if (S_ISDIR(st.st_mode)) continue;
        if (!S_ISREG(st.st_mode)) out.push_back({joinPath(folder, name), ReadRefusal::NotRegular});
        else if (qint64(st.st_size) > b) out.push_back({joinPath(folder, name), ReadRefusal::TooLarge});
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end(), [](const RefusedFile& a, const RefusedFile& b) {
        return QFile::encodeName(a.path) < QFile::encodeName(b.path);
    });
    return out;
}

bool isReadableFile(const QString& path)
{
    struct stat st {};
    const int fd = path.isEmpty() ? -1 : openRegular(path, &st);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool isReadableFile(const QString& path, qint64 bound)
{
    ReadRefusal why = ReadRefusal::None;
    const int fd = path.isEmpty() ? -1 : openWithin(path, bound, nullptr, &why);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

namespace {
// The rest of the opened file `fd` of `size` bytes at opening, no further than `bound`; nullopt
// on a read error or when the file grew past the bound (`tooLarge`).
std::optional<QByteArray> readRest(int fd, qint64 size, qint64 bound, bool* tooLarge)
{
    // A small file takes one read and one allocation of its own size.
    QByteArray data;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        if (data.size() + qint64(n) > bound) {
            *tooLarge = true;
            return std::nullopt;
        }
        if (data.isEmpty()) {
            data = QByteArray(chunk, qsizetype(n));
            // A file larger than one chunk gets its whole size at once: growing step by step
            // would touch fresh memory several times its size.
            if (n == ssize_t(sizeof chunk) && size > n) data.reserve(qsizetype(std::min(size, bound)) + 1);
        } else {
            data.append(chunk, qsizetype(n));
        }
    }
    return data;
}
} // namespace

OpenedFile::OpenedFile() = default;
OpenedFile::~OpenedFile() { close(); }

bool OpenedFile::open(const QString& path, qint64 bound, Refusal* refused)
{
    close();
    m_openError = 0;
    if (path.isEmpty() || path.startsWith(QLatin1Char(':'))) {
        m_openError = ENOENT;
        return false;
    }
    ReadRefusal why = ReadRefusal::None;
    qint64 size = 0;
    if (const int fd = openWithin(path, bound, &size, &why, &m_openError); fd >= 0) {
        m_path = path;
        m_fd = fd;
        m_size = size;
        m_bound = bound;
        return true;
    }
    if (refused && why != ReadRefusal::None) *refused = {path, why};
    return false;
}

std::optional<QByteArray> OpenedFile::readAll(Refusal* refused)
{
    if (m_fd < 0) return std::nullopt;
    bool tooLarge = false;
    auto data = readRest(m_fd, m_size, m_bound, &tooLarge);
    if (tooLarge && refused) *refused = {m_path, ReadRefusal::TooLarge};
    return data;
}

QFile& OpenedFile::device()
{
    if (!m_file) {
        m_file = std::make_unique<QFile>();
        if (m_fd >= 0) m_file->open(m_fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    }
    return *m_file;
}

void OpenedFile::close()
{
    m_file.reset();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

QString unreadFileEntry(const QString& path, bool tooLarge)
{
    return path + (tooLarge ? QStringLiteral("（大きすぎます）") : QStringLiteral("（通常のファイルではありません）"));
}

std::optional<QByteArray> readFileBytes(const QString& path, qint64 bound, Refusal* refused)
{
    // Qt's resource files (":/…") through QFile; every other file with the plain system calls,
    // which are much lighter than QFile's for the many small files of a batch.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.size() > bound) return std::nullopt;
        QByteArray data = f.readAll();
        if (f.error() != QFileDevice::NoError) return std::nullopt;
        return data;
    }
    OpenedFile file;
    if (!file.open(path, bound, refused)) return std::nullopt;
    return file.readAll(refused);
}

namespace {
// The path with its existing part resolved through the file system and the rest cleaned.
QString resolvedPath(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists()) return info.canonicalFilePath();
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    const QFileInfo parent(QFileInfo(absolute).path());
    if (parent.exists())
        return QDir::cleanPath(parent.canonicalFilePath() + QLatin1Char('/') + QFileInfo(absolute).fileName());
    return absolute;
}
} // namespace

bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty()) return false;
    struct stat sa {};
    struct stat sb {};
    if (holdsNul(a) || holdsNul(b)) return a == b;
    const QByteArray pa = QFile::encodeName(a), pb = QFile::encodeName(b);
    if (::stat(pa.constData(), &sa) == 0 && ::stat(pb.constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return resolvedPath(a) == resolvedPath(b);
}

bool pathExists(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char(':'))) return QFileInfo::exists(path);
    if (holdsNul(path)) return false;
    return ::access(QFile::encodeName(path).constData(), F_OK) == 0;
}

std::optional<QString> readTextFile(const QString& path, qint64 bound, Refusal* refused)
{
    auto bytes = readFileBytes(path, bound, refused);
    if (!bytes) return std::nullopt;
    return cp932::decode(*bytes);
}

namespace {

// The one walk of a text's bytes by lines: take(from, size) for each line of data[from, end), the
// empty ones too; CR LF, LF or CR ends a line (never part of a double-byte code nor of a UTF-8
// sequence), a final line end adds no empty line. Stops when take returns false.
template <typename Take> void forEachByteLine(const char* data, qsizetype from, qsizetype end, Take take)
{
    qsizetype start = from;
    for (qsizetype i = from; i < end; ++i) {
        if (data[i] != '\r' && data[i] != '\n') continue;
        if (!take(start, i - start)) return;
        if (data[i] == '\r' && i + 1 < end && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < end) take(start, end - start);
}

QStringList splitCp932Lines(const QByteArray& bytes)
{
    QStringList lines;
    const char* data = bytes.constData();
    forEachByteLine(data, 0, bytes.size(), [&](qsizetype from, qsizetype size) {
        lines.append(cp932::decode(QByteArray::fromRawData(data + from, size)));
        return true;
    });
    return lines;
}

} // namespace

std::optional<QStringList> readTextLines(const QString& path, qint64 bound, Refusal* refused)
{
    const auto bytes = readFileBytes(path, bound, refused);
    if (!bytes) return std::nullopt;
    return splitCp932Lines(*bytes);
}

namespace {
// A file without a byte order mark whose bytes are valid UTF-8 holding a letter beyond ASCII, as
// LibreOffice and most Linux programs write one: the rule a page under no declaration is read by.
bool utf8WithoutMark(const QByteArray& bytes)
{
    Utf8Check check;
    check.add(bytes);
    return check.valid() && check.multiByte();
}
} // namespace

TableLines TableLines::of(const QStringList& all)
{
    TableLines t;
    for (const QString& line : all) t.add(line);
    return t;
}

void TableLines::add(const QString& line)
{
    ++lineCount;
    if (line.isEmpty()) return;
    lines << line;
    numbers << lineCount;
}

QStringList TableLines::all() const
{
    QStringList out;
    out.reserve(lineCount);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        while (out.size() + 1 < numbers[i]) out << QString();
        out << lines[i];
    }
    while (out.size() < lineCount) out << QString();
    return out;
}

QString TableLines::line(int number) const
{
    const auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
    return at != numbers.end() && *at == number ? lines.at(at - numbers.begin()) : QString();
}

TableSet tableSetOf(const QByteArray& bytes)
{
    if (bytes.startsWith(kUtf8Mark)) return TableSet::Utf8Marked;
    if (bytes.startsWith("\xFF\xFE")) return TableSet::Utf16LE;
    if (bytes.startsWith("\xFE\xFF")) return TableSet::Utf16BE;
    return utf8WithoutMark(bytes) ? TableSet::Utf8 : TableSet::Cp932;
}

namespace {
qsizetype tableEndIn(const QByteArray& bytes, TableSet set)
{
    const qsizetype n = bytes.size();
    if (set != TableSet::Utf16LE && set != TableSet::Utf16BE) return n > 0 && bytes[n - 1] == '\x1A' ? n - 1 : n;
    if ((n - 2) % 2 == 1) return bytes[n - 1] == '\x1A' ? n - 1 : n;
    if (n < 4) return n;
    const char low = set == TableSet::Utf16LE ? bytes[n - 2] : bytes[n - 1];
    const char high = set == TableSet::Utf16LE ? bytes[n - 1] : bytes[n - 2];
    return low == '\x1A' && high == '\0' ? n - 2 : n;
}
} // namespace

qsizetype tableEnd(const QByteArray& bytes) { return tableEndIn(bytes, tableSetOf(bytes)); }

int forEachTableLine(const QByteArray& bytes, const TableLineVisitor& visit)
{
    std::optional<QStringConverter::Encoding> encoding;
    qsizetype mark = 0;
    const TableSet set = tableSetOf(bytes);
    const qsizetype end = tableEndIn(bytes, set);
    switch (set) {
    case TableSet::Utf8Marked: encoding = QStringConverter::Utf8, mark = 3; break;
    case TableSet::Utf16LE: encoding = QStringConverter::Utf16LE, mark = 2; break;
    case TableSet::Utf16BE: encoding = QStringConverter::Utf16BE, mark = 2; break;
    case TableSet::Utf8: encoding = QStringConverter::Utf8; break;
    case TableSet::Cp932: break;
    }
    int count = 0;
    bool going = true;
    // An empty line is only counted; a line that holds a character is decoded for the visitor and dropped.
    if (!encoding || *encoding == QStringConverter::Utf8) {
        const bool utf8 = encoding.has_value();
        const char* data = bytes.constData();
        forEachByteLine(data, mark, end, [&](qsizetype from, qsizetype n) {
            ++count;
            if (n > 0)
                going = visit(utf8 ? QString::fromUtf8(data + from, n)
                                   : cp932::decode(QByteArray::fromRawData(data + from, n)),
                              count);
            return going;
        });
        return count;
    }
    // UTF-16, whose line ends are no single bytes: decoded whole, its lines handed out as views.
    QStringDecoder decode(*encoding);
    const QString text = decode(QByteArrayView(bytes).first(end).sliced(mark));
    cp932::forEachLine(text, [&](QStringView line) {
        ++count;
        if (!line.isEmpty()) going = visit(line.toString(), count);
        return going;
    });
    return count;
}

std::optional<int> forEachTableLine(const QString& path, const TableLineVisitor& line, qint64 bound, Refusal* refused)
{
    const auto bytes = readFileBytes(path, bound, refused);
    if (!bytes) return std::nullopt;
    return forEachTableLine(*bytes, line);
}

namespace {
// How a line valid in both sets is read in a file without a mark that holds a line invalid as UTF-8.
enum class Verdict : uchar { Ascii, Utf8, Cp932, Tie };
} // namespace

namespace {
// forEachLineInItsSet for a file whose set tableSetOf has found.
template <typename Visit>
TableSet walkLinesInTheirSets(const QByteArray& bytes, TableSet set, qsizetype end, Visit visit)
{
    const char* data = bytes.constData();
    if (set == TableSet::Utf16LE || set == TableSet::Utf16BE) {
        // Its line ends are no single bytes: decoded whole, its lines cut from the text.
        QStringDecoder decode(set == TableSet::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString text = decode(QByteArrayView(bytes).first(end).sliced(2));
        cp932::forEachLine(text, [&visit](QStringView line) { return visit(line.toString(), {}); });
        return set;
    }
    const auto take = [&](qsizetype from, qsizetype size, bool utf8) {
        const QByteArrayView line(data + from, size);
        return visit(utf8 ? QString::fromUtf8(line) : cp932::decode(QByteArray::fromRawData(data + from, size)), line);
    };
    const auto ascii = [](QByteArrayView line) {
        return std::all_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x80; });
    };
    if (set == TableSet::Utf8Marked) {
        // The program writes its UTF-8 files with the mark: every line valid UTF-8 is UTF-8.
        forEachByteLine(data, 3, end, [&](qsizetype from, qsizetype size) {
            return take(from, size, QByteArrayView(data + from, size).isValidUtf8());
        });
        return set;
    }
    if (set == TableSet::Utf8) {
        // Valid UTF-8 throughout, as an editor saves it: UTF-8, but for a line that reads as a
        // script no Japanese list holds where its CP932 reading holds none.
        forEachByteLine(data, 0, end, [&](qsizetype from, qsizetype size) {
            const QByteArrayView line(data + from, size);
            return take(from, size, ascii(line) || !foreignOnlyInUtf8(line));
        });
        return set;
    }
    // Any other file: a line valid in one set only is read in it; one valid in both is weighed,
    // the reading less like Japanese text losing, a tie going to the set most lines valid in one
    // set only are in (CP932 when as many). A line valid in neither is CP932.
    std::vector<Verdict> verdicts;
    qsizetype utf8Only = 0, cp932Only = 0;
    forEachByteLine(data, 0, end, [&](qsizetype from, qsizetype size) {
        const QByteArrayView line(data + from, size);
        if (ascii(line)) {
            verdicts.push_back(Verdict::Ascii);
            return true;
        }
        const LineReadings r = weighReadings(line);
        utf8Only += r.utf8 && !r.cp932;
        cp932Only += r.cp932 && !r.utf8;
        verdicts.push_back(!r.utf8                                    ? Verdict::Cp932
                           : !r.cp932 || r.utf8Weight < r.cp932Weight ? Verdict::Utf8
                           : r.utf8Weight > r.cp932Weight             ? Verdict::Cp932
                                                                      : Verdict::Tie);
        return true;
    });
    const bool utf8Shown = utf8Only > cp932Only;
    size_t i = 0;
    forEachByteLine(data, 0, end, [&](qsizetype from, qsizetype size) {
        const Verdict v = verdicts[i++];
        return take(from, size, v == Verdict::Utf8 || (v == Verdict::Tie && utf8Shown));
    });
    return utf8Shown ? TableSet::Utf8 : TableSet::Cp932;
}
} // namespace

TableSet forEachLineInItsSet(const QByteArray& bytes, qsizetype end,
                             const std::function<bool(const QString&, QByteArrayView)>& visit)
{
    return walkLinesInTheirSets(bytes, tableSetOf(bytes), end, visit);
}

LinesInSet linesInSet(const QByteArray& bytes)
{
    LinesInSet read;
    read.set = forEachLineInItsSet(bytes, bytes.size(), [&read](const QString& line, QByteArrayView raw) {
        read.lines << line;
        read.bytes << raw.toByteArray();
        return true;
    });
    if (read.set == TableSet::Utf16LE || read.set == TableSet::Utf16BE) read.bytes.clear();
    return read;
}

std::optional<LinesInSet> readLinesInSet(const QString& path, qint64 bound, Refusal* refused)
{
    const auto bytes = readFileBytes(path, bound, refused);
    if (!bytes) return std::nullopt;
    return linesInSet(*bytes);
}

TableLines tableLines(const QByteArray& bytes)
{
    TableLines t;
    t.lineCount = forEachTableLine(bytes, [&t](const QString& line, int number) {
        t.lines << line;
        t.numbers << number;
        return true;
    });
    return t;
}

int forEachTableLineInItsOwnSet(const QByteArray& bytes, const TableLineVisitor& visit)
{
    int count = 0;
    const TableSet set = tableSetOf(bytes);
    walkLinesInTheirSets(bytes, set, tableEndIn(bytes, set), [&](const QString& line, QByteArrayView) {
        ++count;
        return line.isEmpty() || visit(line, count);
    });
    return count;
}

std::optional<int> forEachTableLineInItsOwnSet(const QString& path, const TableLineVisitor& line, qint64 bound,
                                               Refusal* refused)
{
    const auto bytes = readFileBytes(path, bound, refused);
    if (!bytes) return std::nullopt;
    return forEachTableLineInItsOwnSet(*bytes, line);
}

} // namespace tovrin::platform
