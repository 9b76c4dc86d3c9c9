#include "SettingsFile.h"

#include "NumberText.h"
#include "platform/Cp932.h"
#include "platform/FileEncoding.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"

#include <QFileInfo>
#include <QStringEncoder>

namespace tovrin::shared::settings {

using platform::findFileNoCase;
using platform::joinPath;

namespace {
// A line a writer puts out: its text, and the line read from the file that it stands for (-1: none).
struct Written {
    QString text;
    qsizetype from = -1;
};

// Whether the line goes back as the bytes it was read with: its text is the text its line was read as.
bool keptAsRead(const Written& line, const platform::LinesInSet& read)
{
    return line.from >= 0 && line.from < read.bytes.size() && read.lines[line.from] == line.text;
}

// The file's bytes in the set it was read in, every line ended by CR LF: CP932 as the program
// writes it (a new file too), else UTF-8 or UTF-16 with the byte order mark it had. A line kept as
// read goes back as the bytes it was read with, whatever set they are in; UTF-16 is written whole.
QByteArray fileBytes(const std::vector<Written>& lines, const platform::LinesInSet& read)
{
    using platform::TableSet;
    if (read.set == TableSet::Utf16LE || read.set == TableSet::Utf16BE) {
        QStringEncoder encode(read.set == TableSet::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                              QStringConverter::Flag::WriteBom);
        QByteArray out;
        for (const Written& line : lines) out += encode(line.text + QStringLiteral("\r\n"));
        return out;
    }
    QByteArray out = read.set == TableSet::Utf8Marked ? QByteArray(platform::kUtf8Mark) : QByteArray();
    for (const Written& line : lines) {
        if (keptAsRead(line, read)) out += read.bytes[line.from] + "\r\n";
        else if (read.set == TableSet::Cp932) out += platform::encodeForFile(line.text) + "\r\n";
        else out += platform::encodeLineUtf8(line.text);
    }
    return out;
}

// The writer's own lines (those not kept as read) that `bytes` would not give back as written,
// by their places: a line's reading depends on the file's other lines, so the whole file is read.
// A line compares in the code page's forms ("〜" written in CP932 reads back as "～"). UTF-16
// gives back every line.
std::vector<qsizetype> linesNotReadBack(const std::vector<Written>& lines, const platform::LinesInSet& read,
                                        const QByteArray& bytes)
{
    using platform::TableSet;
    if (read.set == TableSet::Utf16LE || read.set == TableSet::Utf16BE) return {};
    const platform::LinesInSet back = platform::linesInSet(bytes);
    std::vector<qsizetype> out;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        if (keptAsRead(lines[size_t(i)], read)) continue;
        if (i >= back.lines.size() ||
            platform::cp932::windowsForms(back.lines[i]) != platform::cp932::windowsForms(lines[size_t(i)].text))
            out.push_back(i);
    }
    return out;
}

// Writes the checked bytes over the file found; without one, the lines go into a new file
// through `create`, which writes them as `fileBytes` does for a new file.
bool writeFile(const QString& programFolder, const QString& found, const std::vector<Written>& lines,
               const QByteArray& bytes, QString* error)
{
    if (found.isEmpty()) {
        QStringList texts;
        for (const Written& line : lines) texts << line.text;
        return create(programFolder, texts, error);
    }
    return platform::atomicWrite(found, bytes, error, platform::LinkRule::Follow);
}

// The place of the last line that starts with `key`; -1 when none does.
qsizetype lastLineOf(const QStringList& lines, const QString& key)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].startsWith(key)) return i;
    return -1;
}

// The options file's lines, each with the line of `previous` it stands for: the head for the first
// line, the last line of its key for an option, a kept line for itself. `unread` marks by place
// (the head 0, the options from 1) the lines whose new value would not read back: each keeps the
// value `previous` holds, named as a value the file cannot hold is.
std::vector<Written> optionFileWritten(const OptionLines& o, const QStringList& previous, QStringList* refused,
                                       const std::vector<bool>& unread = {})
{
    const auto& rows = optionTable();
    const Values old(previous);
    auto unreadAt = [&unread](size_t place) { return place < unread.size() && unread[place]; };
    auto keep = [&](const QString& key, const QString& value, bool path, size_t place) {
        QString why = refusal(value, old.value(key), path);
        if (why.isEmpty() && unreadAt(place)) why = kNotReadBackRefused + value;
        if (why.isEmpty()) return value;
        if (refused) *refused << why;
        return old.text(key);
    };
    std::vector<Written> out{{kHeadKey + keep(kHeadKey, o.printName, false, 0), previous.isEmpty() ? -1 : 0}};
    for (const OptionRow& row : rows)
        out.push_back({row.key + keep(row.key, row.value ? o.*row.value : QString(), row.path, out.size()),
                       lastLineOf(previous, row.key)});
    for (qsizetype i = 1; i < previous.size(); ++i) {
        const QString& line = previous[i];
        const bool isOption =
            std::any_of(rows.begin(), rows.end(), [&](const OptionRow& r) { return line.startsWith(r.key); });
        if (!isOption) out.push_back({line, i});
    }
    return out;
}
} // namespace

const std::vector<OptionRow>& optionTable()
{
    using O = Option;
    using S = Shown;
    using L = OptionLines;
    auto key = [](const char16_t* k) { return QString::fromUtf16(k); };
    static const std::vector<OptionRow> rows = {
        {O::Browser, key(u"インターネット="), {}, 2, &L::browser, true, S::Program},
        {O::DataFolder, key(u"データフォルダ="), {}, 3, &L::dataFolder, true, S::Program},
        {O::Header, key(u"ヘッダ="), key(u"適宜変更してください"), 4, &L::header, false, S::Window},
        {O::Kind, key(u"種類="), key(u"3"), 5, &L::kind, false, S::Window},
        {O::Content3, key(u"3件="), key(u"1"), 6, &L::content3, false, S::Window},
        {O::FigureSize, key(u"図面大小="), key(u"2"), 7, &L::figureSize, false, S::Window},
        {O::First, key(u"先頭="), key(u"2"), 8, &L::first, false, S::Window},
        {O::Claims, key(u"クレーム="), key(u"2"), 9, &L::claims, false, S::Window},
        {O::MultiFigures, key(u"複数図面="), key(u"1"), 10, &L::multiFigures, false, S::Window},
        {O::FigureCount, key(u"図面数="), key(u"2"), 11, &L::figureCount, false, S::Window},
        {O::Struct, key(u"Struct="), key(u"1"), 12, &L::structFlag, false, S::Window},
        {O::ListFile, key(u"リストファイル="), key(u"4"), 13, &L::listFile, false, S::Window},
        {O::Server, key(u"サーバ="), key(u"2"), 14, &L::server, false, S::Window},
        {O::Address1, key(u"サーバアドレス１="), {}, 15, &L::address1, false, S::Window},
        {O::Address2, key(u"サーバアドレス２="), {}, 16, &L::address2, false, S::Window},
        {O::CgiServer, key(u"Patent WebCGIサーバ="), {}, 17, &L::cgiServer, false, S::Window},
        {O::Translator, key(u"PatTranser="), key(u"c:\\program files\\nova\\PatEJ4\\bin\\patej4.exe"), 18,
         &L::translator, true, S::Run},
        {O::OneTouch, key(u"ワンタッチ表示="), key(u"1"), 20, &L::oneTouch, false, S::Window},
        {O::Attach, key(u"添付ファイル="), key(u"S添付なし.txt"), 19, &L::attachFile, true, S::Window},
        {O::Order, key(u"出力順序="), key(u"2"), 21, &L::order, false, S::Window},
        {O::Selection, key(u"要・不要="), key(u"1"), 22, &L::selection, false, S::Window},
        {O::Display, key(u"表示・プリント="), key(u"1"), 23, &L::display, false, S::Window},
        {O::Translation, key(u"翻訳="), key(u"1"), 24, &L::translation, false, S::Window},
        {O::PrintMethod, key(u"プリント法="), key(u"1"), 25, &L::printMethod, false, S::Window},
        // The family value holds three paths.
        {O::Family, key(u"ファミリー="), key(u"0"), 26, &L::family, true, S::Run},
        {O::Reserved, key(u"M2="), {}, 28, nullptr, false, S::Nowhere},
        {O::Reserved, key(u"M3="), {}, 29, nullptr, false, S::Nowhere},
    };
    return rows;
}

const QString& optionKey(Option option)
{
    const auto& rows = optionTable();
    return std::find_if(rows.begin(), rows.end(), [option](const OptionRow& r) { return r.option == option; })->key;
}

QStringList optionKeys()
{
    QStringList keys;
    for (const OptionRow& row : optionTable()) keys << row.key;
    return keys;
}

QString filePath(const QString& programFolder)
{
    const QString found = findFileNoCase(programFolder, kFileName);
    return found.isEmpty() ? joinPath(programFolder, kFileName) : found;
}

QStringList defaultLines(const QString& browserPath, const QString& dataFolder)
{
    QStringList lines(qsizetype(optionTable().size()) + 2);
    lines[0] = kHeadKey;
    lines[kDefaultLinksLineNumber - 1] = kDefaultLinksLine;
    for (const OptionRow& row : optionTable()) {
        const QString& value = row.option == Option::Browser      ? browserPath
                               : row.option == Option::DataFolder ? dataFolder
                                                                  : row.defaultValue;
        lines[row.defaultLine - 1] = row.key + value;
    }
    return lines;
}

QString refusal(const QString& value, bool path)
{
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))) {
        QString shown = value;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("↵")).replace(QLatin1Char('\r'), QStringLiteral("↵"));
        shown.replace(QLatin1Char('\n'), QStringLiteral("↵"));
        return kLineEndRefused + shown;
    }
    if (!platform::cp932::canEncode(value)) return (path ? kNotCp932Refused : kNotCp932TextRefused) + value;
    return {};
}

QString refusal(const QString& value, const std::optional<QString>& held, bool path)
{
    return value == held ? QString() : refusal(value, path);
}

QString fieldRefusal(const QString& field, const QString& value, bool path, const QString& held)
{
    const QString why = refusal(value, held, path);
    if (why.isEmpty()) return {};
    if (held.isEmpty())
        return field + QStringLiteral("：") + why + QStringLiteral("（") + field +
               QStringLiteral("は保存していません。次回もう一度入力してください。実行は続けます）");
    return field + QStringLiteral("：") + why + QStringLiteral("（前の") + field +
           QStringLiteral("のまま保存しました。実行は続けます）");
}

std::optional<QString> lineValue(const QString& line, const QString& key)
{
    if (!line.startsWith(key)) return std::nullopt;
    return line.mid(key.size());
}

std::optional<QString> heldValue(const QStringList& lines, const QString& key)
{
    const qsizetype last = lastLineOf(lines, key);
    if (last < 0) return std::nullopt;
    return lines[last].mid(key.size());
}

std::optional<QString> Values::value(const QString& key) const { return heldValue(m_lines, key); }

int Values::number(const QString& key) const { return leniantInt(text(key)); }

std::optional<Values> read(const QString& programFolder)
{
    const QString found = findFileNoCase(programFolder, kFileName);
    if (found.isEmpty()) return std::nullopt;
    auto file = platform::readLinesInSet(found);
    if (!file) return std::nullopt;
    return Values(std::move(file->lines));
}

bool create(const QString& programFolder, const QStringList& lines, QString* error)
{
    return platform::writeTextLines(joinPath(programFolder, kFileName), lines, error, platform::LinkRule::Follow);
}

Load loadOrCreate(const QString& programFolder, const QString& browserPath, const QString& defaultDataFolder)
{
    Load r;
    const QString found = findFileNoCase(programFolder, kFileName);
    if (!found.isEmpty()) {
        r.path = found;
        if (auto file = platform::readLinesInSet(found)) {
            r.values = Values(std::move(file->lines));
            r.status = LoadStatus::Loaded;
        } else {
            r.values = Values(defaultLines(browserPath, defaultDataFolder));
            r.status = LoadStatus::Unreadable;
        }
        return r;
    }
    r.path = joinPath(programFolder, kFileName);
    // A default the file cannot hold is left empty rather than written as another path.
    const auto lines = defaultLines(refusal(browserPath).isEmpty() ? browserPath : QString(),
                                    refusal(defaultDataFolder).isEmpty() ? defaultDataFolder : QString());
    r.values = Values(lines);
    r.status = create(programFolder, lines) ? LoadStatus::CreatedDefault : LoadStatus::NotCreated;
    return r;
}

QStringList optionFileLines(const OptionLines& o, const QStringList& previous, QStringList* refused)
{
    QStringList out;
    for (const Written& line : optionFileWritten(o, previous, refused)) out << line.text;
    return out;
}

bool writeOptions(const QString& programFolder, const OptionLines& o, QString* error, QStringList* refused)
{
    const QString found = findFileNoCase(programFolder, kFileName);
    platform::LinesInSet previous; // a new file is CP932
    if (!found.isEmpty()) {
        auto file = platform::readLinesInSet(found);
        if (!file) {
            // Kept lines would be lost: leave the file as it is.
            if (error) *error = QStringLiteral("settings file cannot be read");
            return false;
        }
        previous = std::move(*file);
    }
    // Written back in the set it was read in, every line it does not change as it was. A line that
    // would not read back as written keeps its old value; each pass marks one more at least, and
    // an old value that would not read back either (its line not kept as read) ends the write.
    std::vector<bool> unread(optionTable().size() + 1, false);
    for (;;) {
        QStringList messages;
        const std::vector<Written> lines = optionFileWritten(o, previous.lines, &messages, unread);
        const QByteArray bytes = fileBytes(lines, previous);
        const std::vector<qsizetype> notBack = linesNotReadBack(lines, previous, bytes);
        if (notBack.empty()) {
            if (refused) *refused << messages;
            return writeFile(programFolder, found, lines, bytes, error);
        }
        for (const qsizetype place : notBack) {
            if (size_t(place) >= unread.size() || unread[size_t(place)]) {
                if (error) *error = QStringLiteral("settings file would not read back as written");
                return false;
            }
            unread[size_t(place)] = true;
        }
    }
}

RewriteResult rewriteLine(const QString& programFolder, const QString& key, const LineValue& value, bool append,
                          QString* refused)
{
    const QString found = findFileNoCase(programFolder, kFileName);
    // Without a file, a line to append goes into a new one holding it alone.
    if (found.isEmpty() && !append) return RewriteResult::NotRead;
    platform::LinesInSet file; // a new file is CP932
    if (!found.isEmpty()) {
        auto read = platform::readLinesInSet(found);
        if (!read) return RewriteResult::NotRead;
        file = std::move(*read);
    }
    const std::optional<QString> written = value(heldValue(file.lines, key));
    if (!written) return RewriteResult::Refused;
    bool replaced = false;
    std::vector<Written> out;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const QString& line = file.lines[i];
        replaced |= line.startsWith(key);
        out.push_back({line.startsWith(key) ? key + *written : line, i});
    }
    if (!replaced) {
        if (!append) return RewriteResult::Unchanged;
        out.push_back({key + *written});
    }
    // Written back in the set it was read in: the lines not rewritten stay as they were.
    const QByteArray bytes = fileBytes(out, file);
    if (!linesNotReadBack(out, file, bytes).empty()) {
        if (refused) *refused = kNotReadBackRefused + *written;
        return RewriteResult::Refused;
    }
    if (!writeFile(programFolder, found, out, bytes, nullptr)) return RewriteResult::NotWritten;
    return found.isEmpty() ? RewriteResult::Created : replaced ? RewriteResult::Replaced : RewriteResult::Appended;
}

RewriteResult rewriteLine(const QString& programFolder, const QString& key, const QString& value, bool append,
                          QString* refused)
{
    // Judged against the value the file holds for the key; without the file, on the value alone.
    auto refuse = [&](const QString& why) {
        if (refused) *refused = why;
        return RewriteResult::Refused;
    };
    const RewriteResult result = rewriteLine(
        programFolder, key,
        [&](const std::optional<QString>& held) -> std::optional<QString> {
            if (const QString why = refusal(value, held, true); !why.isEmpty()) {
                refuse(why);
                return std::nullopt;
            }
            return value;
        },
        append, refused);
    if (const QString why = refusal(value); result == RewriteResult::NotRead && !why.isEmpty()) return refuse(why);
    return result;
}

} // namespace tovrin::shared::settings
