#include "jobrunner/SortPass.h"

#include "jobrunner/Bibliography.h"
#include "platform/Cp932.h"
#include "platform/EventPump.h"
#include "platform/FileUtil.h"

#include <QFile>
#include <QSet>

#include <algorithm>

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

// Era and WO years written as western years: the first text found is replaced, once.
const std::vector<std::pair<QString, QString>>& yearReplacements()
{
    static const auto table = [] {
        std::vector<std::pair<QString, QString>> t;
        for (int y = 11; y >= 1; --y)
            t.emplace_back(QStringLiteral("平") + wideDigits(y) + QStringLiteral("－"), wideDigits(1988 + y) + QStringLiteral("－"));
        for (int y = 64; y >= 61; --y)
            t.emplace_back(QStringLiteral("昭") + wideDigits(y) + QStringLiteral("－"), wideDigits(1925 + y) + QStringLiteral("－"));
        const int woYears[] = {5, 4, 3, 2, 1, 0, 99, 98, 97, 96, 95, 94, 93, 92, 91, 90, 89};
        for (int y : woYears)
            t.emplace_back(QStringLiteral("ＷＯ") + wideDigits(y, 2) + QStringLiteral("／"),
                           QStringLiteral("再公") + wideDigits(y < 50 ? 2000 + y : 1900 + y) + QStringLiteral("－"));
        return t;
    }();
    return table;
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
    for (const auto& [from, to] : yearReplacements()) {
        const int q = key.indexOf(from);
        if (q >= 0) {
            key.replace(q, from.size(), to);
            break;
        }
    }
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

QStringList readBijLines(const QString& folder)
{
    return platform::readTextLines(platform::joinPath(folder, kBijFile)).value_or(QStringList());
}

} // namespace

QString sortFilePath(const shared::SharedState& state) { return platform::joinPath(state.ProgramFolder, kSortFileName); }

SortKeys SortKeysFromLines(const QStringList& bijLines, int outputOrder)
{
    SortKeys k;
    const bool ipcOrder = outputOrder >= 3 && outputOrder <= 6;
    const bool applicantOrder = outputOrder == 7 || outputOrder == 8;
    bool ipcArmed = false;
    bool applicantArmed = false;
    const int n = std::min<int>(int(bijLines.size()), kMaxBijLines);
    for (int i = 0; i < n; ++i) {
        const QString line = StripHeadingTags(bijLines.at(i));
        if (line.isEmpty()) break;

        for (const auto& tag : kNumberTags) {
            if (!line.contains(QString::fromUtf16(tag.tag))) continue;
            if (k.numberKey.isEmpty() || &tag == &kNumberTags[0]) k.numberKey = buildNumberKey(line, tag);
            break;
        }

        if (ipcOrder) {
            if (ipcArmed) {
                QString ipc = line;
                const int bracket = ipc.indexOf(QStringLiteral("】"));
                if (bracket >= 0) ipc = ipc.mid(bracket + 1);
                ipc = dropLeadingBlanks(ipc);
                const int slash = ipc.indexOf(QLatin1Char('/'));
                if (slash < 0) break; // no IPC field; reading ends
                if (outputOrder >= 5) {
                    ipc = ipc.left(slash + 1);
                } else {
                    const int blank = ipc.indexOf(QLatin1Char(' '), slash);
                    if (blank >= 0) ipc = ipc.left(blank);
                }
                k.orderField = padField(ipc);
                break;
            }
            if (line.contains(QStringLiteral("【国際特許分類"))) ipcArmed = true;
        } else if (applicantOrder) {
            if (applicantArmed && line.contains(QStringLiteral("名称】"))) {
                QString name = dropLeadingBlanks(line.mid(line.indexOf(QStringLiteral("名称】")) + 3));
                for (const char16_t* word : {u"株式会社", u"財団法人", u"有限会社"}) {
                    const QString w = QString::fromUtf16(word);
                    if (name.startsWith(w)) name = name.mid(w.size());
                }
                k.orderField = padField(name);
                applicantArmed = false;
            } else if (line.contains(QStringLiteral("【出願人】"))) {
                applicantArmed = true;
            }
        }
    }
    return k;
}

QString RecordText(const SortKeys& keys, const QString& folder)
{
    return noComma(keys.orderField) + noComma(keys.numberKey) + QLatin1Char(',') + folder + QLatin1Char(',');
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

SortResult RunSortPass(Session& session, const SortProgress& progress)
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
    std::vector<QString> keys(size_t(count) + 1);
    int offset = 0;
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
            keys[size_t(index)] = RecordText(SortKeysFromLines(readBijLines(folder), s.OutputOrder), folder);
        }
        offset += j - 1;
    }

    show(60);
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) order[size_t(i)] = i + 1;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });

    show(80);
    const auto places = Arrangement(count, s.SortMode, s.OutputOrder);

    show(95);
    QByteArray bytes;
    for (int r = 0; r < count; ++r) {
        const QString& text = keys[size_t(order[size_t(places[size_t(r)])])];
        bytes += text.leftJustified(kSortRecordWidth, QLatin1Char(' ')).toUtf8();
        bytes += "\r\n";
    }
    SortResult result;
    const QString path = sortFilePath(s);
    QFile::remove(path);
    QString error;
    result.written = platform::atomicWrite(path, bytes, &error);
    if (!result.written) result.error = path + QStringLiteral(": ") + error;
    show(100);
    return result;
}

SortFile SortFile::open(const shared::SharedState& state)
{
    SortFile f;
    const auto bytes = platform::readFileBytes(sortFilePath(state));
    if (!bytes) return f;
    f.m_exists = true;
    const QString text = QString::fromUtf8(*bytes);
    f.m_records = text.split(QLatin1Char('\n'));
    if (!f.m_records.isEmpty() && f.m_records.last().isEmpty()) f.m_records.removeLast();
    for (auto& r : f.m_records)
        if (r.endsWith(QLatin1Char('\r'))) r.chop(1);
    return f;
}

SortFile SortFile::fromRecords(QStringList records)
{
    SortFile f;
    f.m_exists = true;
    f.m_records = std::move(records);
    return f;
}

QString SortFile::record(int r) const
{
    return r >= 1 && r <= m_records.size() ? m_records.at(r - 1) : QString();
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
    const SortFile file = SortFile::open(state);
    if (!file.exists() || file.recordCount() == 0) return kNoReusableSortFile;
    QSet<QString> table;
    for (int i = 1; i <= state.ItemCount; ++i) table.insert(state.ItemFolders.at(1, i));
    for (int r = 1; r <= file.recordCount(); ++r) {
        const QString folder = file.folder(r);
        if (folder.isEmpty() || !table.contains(folder)) return kNoReusableSortFile;
    }
    return {};
}

} // namespace tovrin::jobrunner
