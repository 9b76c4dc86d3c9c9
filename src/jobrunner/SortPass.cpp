#include "jobrunner/SortPass.h"

#include "jobrunner/Bibliography.h"
#include "platform/Cp932.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "shared/EraDate.h"
#include "shared/NarrowText.h"
#include "shared/WoNumber.h"

#include <QFile>
#include <QSet>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tovrin::jobrunner {

namespace {

constexpr int kMaxBijLines = 10000;
constexpr int kMaxKeyEntries = 50000;
constexpr int kOrderFieldWidth = 20;
const QString kBijFile = QStringLiteral("bij");
const QString kSortingLine = QStringLiteral("　　ソート中  %1 ％");

// Number tags in the order they are looked for, with their class character.
struct NumberTag {
    const char16_t* tag;
    const char16_t* cls;
};
const NumberTag kNumberTags[] = {
    {u"【特許番号】", u"８"}, {u"【登録番号】", u"７"}, {u"【公告番号】", u""},
    {u"【公開番号】", u"４"}, {u"【公表番号】", u"３"}, {u"際公開番号】", u"２"},
};

QString wideDigits(int n, int width = 0)
{
    QString s = QString::number(n);
    if (width > 0) s = s.rightJustified(width, QLatin1Char('0'));
    for (auto& c : s) c = QChar(c.unicode() - u'0' + 0xFF10);
    return s;
}

int wideDigitsAt(const QString& text, qsizetype& i, int maxDigits)
{
    int n = 0;
    int count = 0;
    for (; i < text.size() && count < maxDigits && text.at(i).unicode() >= 0xFF10 && text.at(i).unicode() <= 0xFF19; ++i, ++count)
        n = n * 10 + (text.at(i).unicode() - 0xFF10);
    return count == 0 ? -1 : n;
}

// Era and WO years written as western years: the first "平" year of 1 to 11 or "昭" year of 61
// to 64 before "－" ("平１０－" → "１９９８－"), else the WO year before "／", two or four digits
// ("ＷＯ９８／", "ＷＯ２００５／" → "再公２００５－"); once.
void westernYearInKey(QString& key)
{
    for (qsizetype at = 0; at < key.size(); ++at) {
        const QChar c = key.at(at);
        if (c != QChar(u'平') && c != QChar(u'昭')) continue;
        const shared::Era era = c == QChar(u'平') ? shared::Era::Heisei : shared::Era::Showa;
        qsizetype i = at + 1;
        const int year = wideDigitsAt(key, i, 3);
        const bool inRange = era == shared::Era::Heisei ? year >= 1 && year <= 11 : year >= 61 && year <= 64;
        if (i < key.size() && key.at(i) == QChar(u'－') && inRange) {
            key.replace(at, i - at, wideDigits(shared::westernYear(era, year)));
            return;
        }
    }
    const qsizetype wo = key.indexOf(QStringLiteral("ＷＯ"));
    if (wo < 0) return;
    qsizetype i = wo + 2;
    const qsizetype from = i;
    wideDigitsAt(key, i, 4);
    if (i >= key.size() || key.at(i) != QChar(u'／')) return;
    const int year = shared::woYear(shared::narrowDigits(QStringView(key).mid(from, i - from)));
    if (year > 0) key.replace(wo, i + 1 - wo, QStringLiteral("再公") + wideDigits(year) + QStringLiteral("－"));
}

QString buildNumberKey(QString line, const NumberTag& tag)
{
    const QString dai = QStringLiteral("第");
    int p = line.indexOf(QStringLiteral("特許第"));
    if (p >= 0) line.replace(p, 3, dai);
    p = line.indexOf(QStringLiteral("実用新案登録第"));
    if (p >= 0) line.replace(p, 7, dai);
    const int at = line.indexOf(QString::fromUtf16(tag.tag));
    if (at < 0) return {};
    QString key = QStringLiteral("【") + QString::fromUtf16(tag.cls) + line.mid(at + 2);
    const int paren = key.indexOf(QStringLiteral("（"));
    if (paren >= 0) key.truncate(paren);
    westernYearInKey(key);
    const int dash = key.indexOf(QStringLiteral("－"));
    if (dash >= 0) key = key.left(dash + 1) + (QStringLiteral("０００００００") + key.mid(dash + 1)).right(6);
    return key;
}

QString dropLeadingBlanks(const QString& s)
{
    int i = 0;
    while (i < s.size() && (s.at(i) == QLatin1Char(' ') || s.at(i) == QChar(0x3000))) ++i;
    return s.mid(i);
}

QString padField(const QString& s) { return s.left(kOrderFieldWidth).leftJustified(kOrderFieldWidth, QLatin1Char(' ')); }

// A "," inside a record's fields would move the folder: written as the full-width comma.
QString noComma(QString s) { return s.replace(QLatin1Char(','), QStringLiteral("，")); }

QByteArray readBij(const QString& folder)
{
    return platform::readFileBytes(platform::joinPath(folder, kBijFile)).value_or(QByteArray());
}

} // namespace

QString sortFilePath(const shared::SharedState& state) { return platform::joinPath(state.ProgramFolder, kSortFileName); }

namespace {

// Reads the sort keys from a bij's lines one at a time (heading tags already removed).
class SortKeyReader {
public:
    explicit SortKeyReader(int outputOrder)
        : m_order(outputOrder), m_ipcOrder(outputOrder >= 3 && outputOrder <= 6),
          m_applicantOrder(outputOrder == 7 || outputOrder == 8)
    {
    }

    // False when reading ends at this line.
    bool feed(const QString& line)
    {
        if (line.isEmpty()) return false;

        for (const auto& tag : kNumberTags) {
            if (!line.contains(QStringView(tag.tag))) continue;
            if (keys.numberKey.isEmpty() || &tag == &kNumberTags[0]) keys.numberKey = buildNumberKey(line, tag);
            break;
        }

        if (m_ipcOrder) {
            if (m_ipcArmed) {
                QString ipc = line;
                const int bracket = ipc.indexOf(QStringLiteral("】"));
                if (bracket >= 0) ipc = ipc.mid(bracket + 1);
                ipc = dropLeadingBlanks(ipc);
                const int slash = ipc.indexOf(QLatin1Char('/'));
                if (slash < 0) return false; // no IPC field; reading ends
                if (m_order >= 5) {
                    ipc = ipc.left(slash + 1);
                } else {
                    const int blank = ipc.indexOf(QLatin1Char(' '), slash);
                    if (blank >= 0) ipc = ipc.left(blank);
                }
                keys.orderField = padField(ipc);
                return false;
            }
            if (line.contains(QStringLiteral("【国際特許分類"))) m_ipcArmed = true;
        } else if (m_applicantOrder && !m_applicantTaken) {
            // The first holder, found as the bibliographic reader finds the applicants the lists
            // print: 【出願人】, 【特許権者】 or 【実用新案権者】, then its name; an address first
            // ends the block without one.
            if (line.contains(QStringLiteral("【出願人】")) || line.contains(QStringLiteral("【特許権者】")) ||
                line.contains(QStringLiteral("【実用新案権者】")))
                m_applicantArmed = true;
            if (m_applicantArmed && line.contains(QStringLiteral("名称】"))) {
                // The name as printed (its first "株式会社" dropped), without a leading legal form.
                QString name = DropCompanyWord(dropLeadingBlanks(line.mid(line.indexOf(QStringLiteral("名称】")) + 3)));
                for (const char16_t* word : {u"財団法人", u"有限会社"}) {
                    const QStringView w(word);
                    if (name.startsWith(w)) name = name.mid(w.size());
                }
                keys.orderField = padField(name);
                m_applicantArmed = false;
                m_applicantTaken = true;
            }
            if (line.contains(QStringLiteral("【住所"))) m_applicantArmed = false;
        }
        return true;
    }

    // Whether feed() can do anything with a line whose encoded bytes are `line`: every text it
    // looks for has one encoding in CP932, so a line without those bytes cannot hold it.
    bool mayUse(std::string_view line) const
    {
        if (m_ipcArmed || line.find(kNumberTagEnd) != std::string_view::npos) return true;
        if (m_ipcOrder) return line.find(kIpcTag) != std::string_view::npos;
        if (m_applicantOrder && !m_applicantTaken)
            return line.find(kNameTagEnd) != std::string_view::npos || line.find(kApplicantTag) != std::string_view::npos ||
                   line.find(kHolderTagEnd) != std::string_view::npos || line.find(kAddressTag) != std::string_view::npos;
        return false;
    }

    SortKeys keys;

private:
    // "番号】", "【国際特許分類", "名称】", "【出願人】", "権者】" (【特許権者】, 【実用新案権者】) and
    // "【住所" in CP932.
    static constexpr std::string_view kNumberTagEnd{"\x94\xd4\x8d\x86\x81\x7a"};
    static constexpr std::string_view kIpcTag{"\x81\x79\x8d\x91\x8d\xdb\x93\xc1\x8b\x96\x95\xaa\x97\xde"};
    static constexpr std::string_view kNameTagEnd{"\x96\xbc\x8f\xcc\x81\x7a"};
    static constexpr std::string_view kApplicantTag{"\x81\x79\x8f\x6f\x8a\xe8\x90\x6c\x81\x7a"};
    static constexpr std::string_view kHolderTagEnd{"\x8c\xa0\x8e\xd2\x81\x7a"};
    static constexpr std::string_view kAddressTag{"\x81\x79\x8f\x5a\x8f\x8a"};

    int m_order;
    bool m_ipcOrder;
    bool m_applicantOrder;
    bool m_ipcArmed = false;
    bool m_applicantArmed = false;
    bool m_applicantTaken = false;
};

bool holdsHeadingTag(std::string_view line)
{
    return line.find("<H0>") != std::string_view::npos || line.find("</H0>") != std::string_view::npos;
}

} // namespace

SortKeys SortKeysFromLines(const QStringList& bijLines, int outputOrder)
{
    SortKeyReader reader(outputOrder);
    const int n = std::min<int>(int(bijLines.size()), kMaxBijLines);
    for (int i = 0; i < n; ++i)
        if (!reader.feed(StripHeadingTags(bijLines.at(i)))) break;
    return reader.keys;
}

SortKeys SortKeysFromBij(const QByteArray& bij, int outputOrder)
{
    // The lines as cp932::splitLines gives them after decoding: a CR or LF byte is never the
    // second byte of a character, so the line ends are the same. Only the lines the reader
    // can use are decoded.
    SortKeyReader reader(outputOrder);
    const std::string_view bytes(bij.constData(), size_t(bij.size()));
    size_t start = 0;
    for (int lineNo = 0; lineNo < kMaxBijLines && start < bytes.size(); ++lineNo) {
        size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        const std::string_view line = bytes.substr(start, end - start);
        if (line.empty()) break;
        if (holdsHeadingTag(line)) {
            if (!reader.feed(StripHeadingTags(platform::cp932::decode(QByteArray(line.data(), qsizetype(line.size())))))) break;
        } else if (reader.mayUse(line)) {
            if (!reader.feed(platform::cp932::decode(QByteArray::fromRawData(line.data(), qsizetype(line.size()))))) break;
        }
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return reader.keys;
}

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
            if (marks && f == 1) marks->add(folder);
            if (j % 100 == 0) show(5 + int(qint64(j) * 50 / s.ItemCount));
            const int index = offset + j;
            if (index > count || index > kMaxKeyEntries) continue; // takes no part in the order
            const QByteArray bij = readBij(folder);
            if (keep && !bij.isEmpty()) keep->keep(folder, bij);
            startTo(index);
            keys += RecordKey(SortKeysFromBij(bij, s.OutputOrder));
            folders[size_t(index)] = folder;
        }
        if (marks && f == 1)
            for (int k = j; k <= s.ItemCount; ++k) marks->add(s.ItemFolders.at(1, k));
        offset += j - 1;
    }
    startTo(count + 1);
    auto keyOf = [&](int i) { return QStringView(keys).mid(keyStart[size_t(i)], keyStart[size_t(i) + 1] - keyStart[size_t(i)]); };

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
    QFile::remove(path);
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
                const qsizetype most = utf8.requiredSpace(keyOf(i).size() + folders[size_t(i)].size()) + kSortRecordWidth + 4;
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
