#include "SettingsFile.h"

#include "NumberText.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"

#include <QFileInfo>

namespace tovrin::shared::settings {

using platform::findFileNoCase;
using platform::joinPath;

QStringList optionKeys()
{
    return {QStringLiteral("インターネット="), QStringLiteral("データフォルダ="), QStringLiteral("ヘッダ="),
            QStringLiteral("種類="),           QStringLiteral("3件="),           QStringLiteral("図面大小="),
            QStringLiteral("先頭="),           QStringLiteral("クレーム="),       QStringLiteral("複数図面="),
            QStringLiteral("図面数="),         QStringLiteral("Struct="),        QStringLiteral("リストファイル="),
            QStringLiteral("サーバ="),         QStringLiteral("サーバアドレス１="), QStringLiteral("サーバアドレス２="),
            QStringLiteral("Patent WebCGIサーバ="), QStringLiteral("PatTranser="), QStringLiteral("ワンタッチ表示="),
            QStringLiteral("添付ファイル="),   QStringLiteral("出力順序="),       QStringLiteral("要・不要="),
            QStringLiteral("表示・プリント="), QStringLiteral("翻訳="),           QStringLiteral("プリント法="),
            QStringLiteral("ファミリー="),     QStringLiteral("M2="),            QStringLiteral("M3=")};
}

QString filePath(const QString& programFolder)
{
    const QString found = findFileNoCase(programFolder, kFileName);
    return found.isEmpty() ? joinPath(programFolder, kFileName) : found;
}

QStringList defaultLines(const QString& browserPath, const QString& dataFolder)
{
    return {kHeadKey,
            QStringLiteral("インターネット=") + browserPath,
            QStringLiteral("データフォルダ=") + dataFolder,
            QStringLiteral("ヘッダ=適宜変更してください"),
            QStringLiteral("種類=3"),
            QStringLiteral("3件=1"),
            QStringLiteral("図面大小=2"),
            QStringLiteral("先頭=2"),
            QStringLiteral("クレーム=2"),
            QStringLiteral("複数図面=1"),
            QStringLiteral("図面数=2"),
            QStringLiteral("Struct=1"),
            QStringLiteral("リストファイル=4"),
            QStringLiteral("サーバ=2"),
            QStringLiteral("サーバアドレス１="),
            QStringLiteral("サーバアドレス２="),
            QStringLiteral("Patent WebCGIサーバ="),
            QStringLiteral("PatTranser=c:\\program files\\nova\\PatEJ4\\bin\\patej4.exe"),
            QStringLiteral("添付ファイル=S添付なし.txt"),
            QStringLiteral("ワンタッチ表示=1"),
            QStringLiteral("出力順序=2"),
            QStringLiteral("要・不要=1"),
            QStringLiteral("表示・プリント=1"),
            QStringLiteral("翻訳=1"),
            QStringLiteral("プリント法=1"),
            QStringLiteral("ファミリー=0"),
            QStringLiteral("Hyperlink=1001011"),
            QStringLiteral("M2="),
            QStringLiteral("M3=")};
}

QString refusal(const QString& value, bool path)
{
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))) {
        QString shown = value;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("↵")).replace(QLatin1Char('\r'), QStringLiteral("↵"));
        shown.replace(QLatin1Char('\n'), QStringLiteral("↵"));
        return kLineEndRefused + shown;
    }
    if (path && !platform::cp932::canEncode(value)) return kNotCp932Refused + value;
    return {};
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
    auto lines = platform::readTextLines(found);
    if (!lines) return std::nullopt;
    return Values(*lines);
}

Load loadOrCreate(const QString& programFolder, const QString& browserPath, const QString& defaultDataFolder)
{
    Load r;
    const QString found = findFileNoCase(programFolder, kFileName);
    if (!found.isEmpty()) {
        r.path = found;
        if (auto lines = platform::readTextLines(found)) {
            r.values = Values(*lines);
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
    QStringList values = {o.browser,    o.dataFolder, o.header,     o.kind,         o.content3,     o.figureSize,
                                o.first,      o.claims,     o.multiFigures, o.figureCount, o.structFlag,  o.listFile,
                                o.server,     o.address1,   o.address2,   o.cgiServer,    o.translator,   o.oneTouch,
                                o.attachFile, o.order,      o.selection,  o.display,      o.translation,  o.printMethod,
                                o.family,     QString(),    QString()};
    const QStringList keys = optionKeys();
    // Values that name a folder, a file or a program (the family value holds three paths).
    static const QStringList pathKeys = {QStringLiteral("インターネット="), QStringLiteral("データフォルダ="),
                                         QStringLiteral("PatTranser="), QStringLiteral("添付ファイル="),
                                         QStringLiteral("ファミリー=")};
    const Values old(previous);
    auto keep = [&](const QString& key, const QString& value) {
        const QString why = refusal(value, pathKeys.contains(key));
        if (why.isEmpty()) return value;
        if (refused) *refused << why;
        return old.text(key);
    };
    QString printName = o.printName;
    if (const QString why = refusal(printName, false); !why.isEmpty()) {
        if (refused) *refused << why;
        printName = old.printName();
    }
    QStringList out{kHeadKey + printName};
    for (int i = 0; i < keys.size(); ++i) out << keys[i] + keep(keys[i], values[i]);
    for (int i = 1; i < previous.size(); ++i) {
        const QString& line = previous[i];
        const bool isOption = std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return line.startsWith(k); });
        if (!isOption) out << line;
    }
    return out;
}

bool writeOptions(const QString& programFolder, const OptionLines& o, QString* error, QStringList* refused)
{
    const QString found = findFileNoCase(programFolder, kFileName);
    QStringList previous;
    if (!found.isEmpty()) {
        auto lines = platform::readTextLines(found);
        if (!lines) {
            // Kept lines would be lost: leave the file as it is.
            if (error) *error = QStringLiteral("settings file cannot be read");
            return false;
        }
        previous = *lines;
    }
    const QString target = found.isEmpty() ? joinPath(programFolder, kFileName) : found;
    return platform::writeTextLines(target, optionFileLines(o, previous, refused), error, platform::LinkRule::Follow);
}

RewriteResult rewriteLine(const QString& programFolder, const QString& key, const QString& value, bool append,
                          QString* refused)
{
    if (const QString why = refusal(value); !why.isEmpty()) {
        if (refused) *refused = why;
        return RewriteResult::Refused;
    }
    const QString found = findFileNoCase(programFolder, kFileName);
    if (found.isEmpty()) return RewriteResult::NotRead;
    auto lines = platform::readTextLines(found);
    if (!lines) return RewriteResult::NotRead;
    bool replaced = false;
    QStringList out;
    for (const auto& line : *lines) {
        if (line.startsWith(key)) {
            out << key + value;
            replaced = true;
        } else {
            out << line;
        }
    }
    if (!replaced) {
        if (!append) return RewriteResult::Unchanged;
        out << key + value;
    }
    if (!platform::atomicWrite(found, platform::encodeLines(out), nullptr, platform::LinkRule::Follow))
        return RewriteResult::NotWritten;
    return replaced ? RewriteResult::Replaced : RewriteResult::Appended;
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
