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
// The file's bytes in the set it was read in, every line ended by CR LF: CP932 as the program
// writes it (a new file too), else UTF-8 or UTF-16 with the byte order mark it had.
QByteArray fileBytes(const QStringList& lines, platform::TableSet set)
{
    using platform::TableSet;
    switch (set) {
    case TableSet::Cp932: break;
    case TableSet::Utf8Marked: return platform::encodeLinesUtf8(lines);
    case TableSet::Utf8: {
        QByteArray out;
        for (const QString& line : lines) out += platform::encodeLineUtf8(line);
        return out;
    }
    case TableSet::Utf16LE:
    case TableSet::Utf16BE: {
        QStringEncoder encode(set == TableSet::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                              QStringConverter::Flag::WriteBom);
        QByteArray out;
        for (const QString& line : lines) out += encode(line + QStringLiteral("\r\n"));
        return out;
    }
    }
    return platform::encodeLines(lines);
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
    std::optional<QString> v;
    for (const auto& line : lines)
        if (auto found = lineValue(line, key)) v = found;
    return v;
}

std::optional<QString> Values::value(const QString& key) const
{
    std::optional<QString> v;
    for (const auto& line : m_lines)
        if (auto found = lineValue(line, key)) v = found;
    return v;
}

int Values::number(const QString& key) const { return leniantInt(text(key)); }

std::optional<Values> read(const QString& programFolder)
{
    const QString found = findFileNoCase(programFolder, kFileName);
    if (found.isEmpty()) return std::nullopt;
    auto file = platform::readLinesInSet(found);
    if (!file) return std::nullopt;
    return Values(std::move(file->lines));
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
    r.status = platform::writeTextLines(r.path, lines, nullptr, platform::LinkRule::Follow) ? LoadStatus::CreatedDefault
                                                                                            : LoadStatus::NotCreated;
    return r;
}

QStringList optionFileLines(const OptionLines& o, const QStringList& previous, QStringList* refused)
{
    const auto& rows = optionTable();
    const Values old(previous);
    auto keep = [&](const OptionRow& row) {
        const QString value = row.value ? o.*row.value : QString();
        const QString why = refusal(value, old.value(row.key), row.path);
        if (why.isEmpty()) return value;
        if (refused) *refused << why;
        return old.text(row.key);
    };
    QString printName = o.printName;
    if (const QString why = refusal(printName, old.value(kHeadKey), false); !why.isEmpty()) {
        if (refused) *refused << why;
        printName = old.printName();
    }
    QStringList out{kHeadKey + printName};
    for (const OptionRow& row : rows) out << row.key + keep(row);
    for (int i = 1; i < previous.size(); ++i) {
        const QString& line = previous[i];
        const bool isOption =
            std::any_of(rows.begin(), rows.end(), [&](const OptionRow& r) { return line.startsWith(r.key); });
        if (!isOption) out << line;
    }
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
    const QString target = found.isEmpty() ? joinPath(programFolder, kFileName) : found;
    // Written back in the set it was read in.
    return platform::atomicWrite(target, fileBytes(optionFileLines(o, previous.lines, refused), previous.set), error,
                                 platform::LinkRule::Follow);
}

RewriteResult rewriteLine(const QString& programFolder, const QString& key, const LineValue& value, bool append)
{
    const QString found = findFileNoCase(programFolder, kFileName);
    if (found.isEmpty()) return RewriteResult::NotRead;
    const auto file = platform::readLinesInSet(found);
    if (!file) return RewriteResult::NotRead;
    const std::optional<QString> written = value(heldValue(file->lines, key));
    if (!written) return RewriteResult::Refused;
    bool replaced = false;
    QStringList out;
    for (const auto& line : file->lines) {
        if (line.startsWith(key)) {
            out << key + *written;
            replaced = true;
        } else {
            out << line;
        }
    }
    if (!replaced) {
        if (!append) return RewriteResult::Unchanged;
        out << key + *written;
    }
    // Written back in the set it was read in: the lines not rewritten stay as they read.
    if (!platform::atomicWrite(found, fileBytes(out, file->set), nullptr, platform::LinkRule::Follow))
        return RewriteResult::NotWritten;
    return replaced ? RewriteResult::Replaced : RewriteResult::Appended;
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
        append);
    if (const QString why = refusal(value); result == RewriteResult::NotRead && !why.isEmpty()) return refuse(why);
    return result;
}

std::optional<QString> readLineValue(const QString& programFolder, const QString& key)
{
    auto values = read(programFolder);
    if (!values) return std::nullopt;
    for (const auto& line : values->lines())
        if (auto found = lineValue(line, key)) return found;
    return std::nullopt;
}

} // namespace tovrin::shared::settings
