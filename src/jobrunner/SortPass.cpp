#include "jobrunner/SortPass.h"

#include "jobrunner/Bibliography.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"

#include <QFile>
#include <QSet>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <future>

namespace tovrin::jobrunner {

namespace {

constexpr int kMaxKeyEntries = 50000;
const QString kSortingLine = QStringLiteral("　　ソート中  %1 ％");

// A "," inside a record's fields would move the folder: written as the full-width comma.
QString noComma(QString s) { return s.replace(QLatin1Char(','), QStringLiteral("，")); }

} // namespace

QString RecordKey(const SortKeys& keys) { return noComma(keys.orderField) + noComma(keys.numberKey); }

QString RecordText(const SortKeys& keys, const QString& folder)
{
    return RecordKey(keys) + QLatin1Char(',') + folder + QLatin1Char(',');
}

int CompareRecords(QStringView keyA, QStringView folderA, QStringView keyB, QStringView folderB)
{
    const QChar comma(u',');
    // Where one key is the start of the other, the shorter one's "," meets a key character.
    const qsizetype k = std::min(keyA.size(), keyB.size());
    if (const int c = keyA.first(k).compare(keyB.first(k)); c != 0) return c;
    if (keyA.size() < keyB.size()) return comma < keyB[k] ? -1 : 1;
    if (keyB.size() < keyA.size()) return keyA[k] < comma ? -1 : 1;
    // The same key: the folders with their closing ",". Where one folder is the start of the
    // other, the shorter one's "," meets the longer one's next character, and when that is a ","
    // too the shorter record ends first.
    const qsizetype f = std::min(folderA.size(), folderB.size());
    if (const int c = folderA.first(f).compare(folderB.first(f)); c != 0) return c;
    if (folderA.size() < folderB.size()) return folderB[f] < comma ? 1 : -1;
    if (folderB.size() < folderA.size()) return folderA[f] < comma ? -1 : 1;
    return 0;
}

std::vector<int> Arrangement(int n, int sortMode, int outputOrder)
{
    std::vector<int> place(size_t(std::max(n, 0)));
    if (sortMode == 1) {
        for (int i = 0; i < n; ++i) place[size_t(i)] = i;
    } else {
        int counter = -2;
        bool overflowed = false;
        for (int j = 0; j < n; ++j) {
            counter += 3;
            if (counter > n) {
                counter = overflowed ? 3 : 2;
                overflowed = true;
            }
            place[size_t(counter - 1)] = j;
        }
    }
    if (outputOrder == 2 || outputOrder == 4 || outputOrder == 6 || outputOrder == 8)
        std::reverse(place.begin(), place.end());
    return place;
}

QString FolderOfRecord(const QString& record)
{
    const int first = record.indexOf(QLatin1Char(','));
    const int last = record.lastIndexOf(QLatin1Char(','));
    if (first < 0 || last <= first) return {};
    return record.mid(first + 1, last - first - 1);
}

SortResult RunSortPass(Session& session, const SortProgress& progress, BijStore* keep, NotNeededMarks* marks)
{
    auto& s = session.state;
    auto show = [&](int percent) {
        if (progress) progress(kSortingLine.arg(percent));
        session.io.events.pump();
    };
    show(5);

    s.SortCount = s.ItemCount;
    s.FolderTotal = 0;
    const int count = std::max(0, s.SortCount);
    // The marks are read beside the bij files, by threads of their own.
    std::future<NotNeededMarks> pendingMarks;
    if (marks)
        pendingMarks = std::async(
            std::launch::async, [folders = NotNeededMarks::tableFolders(s)] { return NotNeededMarks::read(folders); });
    // Record i is the order part keys[keyStart[i], keyStart[i + 1]) + "," + folders[i] + ",", or
    // none (an empty text) when its folder is empty. The records are compared and written from
    // these parts: a batch of thousands holding every record text beside the sort file's bytes
    // made the job's peak memory.
    QString keys;
    std::vector<qsizetype> keyStart(size_t(count) + 2, 0);
    std::vector<QString> folders(size_t(count) + 1);
    int offset = 0;
    int started = 0; // keyStart holds the starts of records 1 to started
    auto startTo = [&](int index) {
        for (; started < index; ++started) keyStart[size_t(started) + 1] = keys.size();
    };
    for (int f = 1; f <= shared::DocumentTable::kMaxFolders; ++f) {
        s.FolderTotal = f;
        if (s.ItemFolders.at(f, 1).isEmpty()) break;
        int j = 1;
        for (; j <= s.ItemCount; ++j) {
            const QString folder = s.ItemFolders.at(f, j);
            if (folder.isEmpty()) break;
            if (j % 100 == 0) show(5 + int(qint64(j) * 50 / s.ItemCount));
            const int index = offset + j;
            if (index > count || index > kMaxKeyEntries) continue; // takes no part in the order
            const QByteArray bij = ReadBijBytes(folder).value_or(QByteArray());
            if (keep && !bij.isEmpty()) keep->keep(folder, bij);
            startTo(index);
            keys += RecordKey(SortKeysFromBij(bij, s.OutputOrder));
            folders[size_t(index)] = folder;
        }
        offset += j - 1;
    }
    startTo(count + 1);
    if (marks) *marks = pendingMarks.get();
    auto keyOf = [&](int i) {
        return QStringView(keys).mid(keyStart[size_t(i)], keyStart[size_t(i) + 1] - keyStart[size_t(i)]);
    };

    show(60);
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) order[size_t(i)] = i + 1;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QString& fa = folders[size_t(a)];
        const QString& fb = folders[size_t(b)];
        if (fa.isEmpty() || fb.isEmpty()) return fa.isEmpty() && !fb.isEmpty(); // an empty text first
        return CompareRecords(keyOf(a), fa, keyOf(b), fb) < 0;
    });

    show(80);
    const auto places = Arrangement(count, s.SortMode, s.OutputOrder);

    show(95);
    // The records in UTF-8, each padded with blanks to the width.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    auto writeRecord = [&](char* out, int i) {
        qsizetype chars = 0;
        if (!folders[size_t(i)].isEmpty()) {
            const QStringView key = keyOf(i);
            const QString& folder = folders[size_t(i)];
            out = utf8.appendToBuffer(out, key);
            *out++ = ',';
            out = utf8.appendToBuffer(out, folder);
            *out++ = ',';
            chars = key.size() + folder.size() + 2;
        }
        for (; chars < kSortRecordWidth; ++chars) *out++ = ' ';
        *out++ = '\r';
        *out++ = '\n';
        return out;
    };
    SortResult result;
    const QString path = sortFilePath(s);
    RemoveWorkFile(s.ProgramFolder, kSortFileName);
    QString error;
    // A work file that every run makes again: replaced whole, without waiting for the disk, and
    // written a block at a time, never held whole.
    result.written = platform::ReplaceMany().write(
        path,
        [&](const platform::ReplaceMany::Piece& put) {
            constexpr qsizetype kBlock = 1 << 16;
            QByteArray block;
            qsizetype used = 0;
            for (int r = 0; r < count; ++r) {
                const int i = order[size_t(places[size_t(r)])];
                const qsizetype most =
                    utf8.requiredSpace(keyOf(i).size() + folders[size_t(i)].size()) + kSortRecordWidth + 4;
                if (used + most > block.size()) {
                    if (used > 0 && !put(QByteArrayView(block).first(used))) return false;
                    used = 0;
                    block.resize(std::max(kBlock, most));
                }
                used = writeRecord(block.data() + used, i) - block.constData();
            }
            return used == 0 || put(QByteArrayView(block).first(used));
        },
        &error);
    if (!result.written) result.error = path + QStringLiteral(": ") + error;
    show(100);
    return result;
}

// The open sort file, read in blocks: the document loop asks for the records in order, so most
// of them come from the block already read.
struct SortFile::Reader {
    static constexpr qint64 kBlock = 1 << 16;
    QFile file;
    QByteArray block;
    qint64 blockStart = 0;

    // The bytes at [start, start + length); empty when they cannot be read.
    QByteArrayView bytes(qint64 start, qint64 length)
    {
        if (start < blockStart || start + length > blockStart + block.size()) {
            block.resize(std::max(length, kBlock));
            const qint64 n = file.seek(start) ? file.read(block.data(), block.size()) : -1;
            block.resize(std::max<qint64>(n, 0));
            blockStart = start;
            if (n < length) return {};
        }
        return QByteArrayView(block).sliced(start - blockStart, length);
    }
};

SortFile SortFile::open(const shared::SharedState& state)
{
    SortFile f;
    auto reader = std::make_shared<Reader>();
    reader->file.setFileName(sortFilePath(state));
    if (!reader->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return f;
    // Records end at "\n", a byte that is never part of a longer UTF-8 character; a last end of
    // line adds no empty record.
    f.m_starts.push_back(0);
    qint64 base = 0;
    QByteArray block(Reader::kBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 n = reader->file.read(block.data(), block.size());
        if (n < 0) {
            f.m_starts.clear();
            return f;
        }
        if (n == 0) break;
        const char* const begin = block.constData();
        const char* const end = begin + n;
        for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))); ++p)
            f.m_starts.push_back(base + (p - begin) + 1);
        base += n;
    }
    if (f.m_starts.back() < base) f.m_starts.push_back(base + 1); // a last line without its end
    f.m_reader = std::move(reader);
    f.m_exists = true;
    return f;
}

QString SortFile::record(int r) const
{
    if (r < 1 || r > recordCount()) return {};
    const qint64 start = m_starts[size_t(r - 1)];
    QByteArrayView bytes = m_reader->bytes(start, m_starts[size_t(r)] - 1 - start);
    if (bytes.endsWith('\r')) bytes.chop(1);
    return QString::fromUtf8(bytes);
}

QString FetchSortedDocument(const shared::SharedState& state, const SortFile& file)
{
    return file.folder(state.CurItemIndex + 1);
}

QString FetchSortedDocument(const shared::SharedState& state)
{
    return FetchSortedDocument(state, SortFile::open(state));
}

QString CheckReusableSortFile(const shared::SharedState& state)
{
    const QString unfit = MissingBibliographyMessage(state, QString());
    const SortFile file = SortFile::open(state);
    if (!file.exists() || file.recordCount() != state.ItemCount) return unfit;
    QSet<QString> table;
    for (int i = 1; i <= state.ItemCount; ++i) table.insert(state.ItemFolders.at(1, i));
    for (int r = 1; r <= file.recordCount(); ++r) {
        // Each folder of the job once: a taken folder leaves the table.
        if (!table.remove(file.folder(r))) return unfit;
    }
    return {};
}

} // namespace tovrin::jobrunner
