#include "jobrunner/DocumentFiles.h"

#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"

#include <QFileInfo>

#include <algorithm>

namespace tovrin::jobrunner {

namespace {
bool isDrawingName(QStringView name)
{
    if (name.size() != 6) return false;
    for (const QChar c : name)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

struct Kind {
    const char* name;
    qint64 bound;
};
constexpr Kind kKinds[] = {
    {"check.txt", kMarkFileBound}, {"siori.txt", kMarkFileBound}, {"bij", kBijFileBound},
    {"usbij", kBijFileBound},      {"abj", kSectionFileBound},    {"CLJ", kSectionFileBound},
    {"field", kSectionFileBound},  {"means", kSectionFileBound},  {"usabj", kSectionFileBound},
    {"usclj", kSectionFileBound},  {"Struct", kSectionFileBound}, {"dej", kDescriptionFileBound},
};

// The bound of a document file's name; 0 for a name no document file has.
qint64 boundOf(QStringView name)
{
    if (isDrawingName(name)) return kDrawingFileBound;
    for (const Kind& k : kKinds)
        if (name.compare(QLatin1StringView(k.name), Qt::CaseInsensitive) == 0) return k.bound;
    return 0;
}
} // namespace

qint64 DocumentFileBound(QStringView name)
{
    const qint64 bound = boundOf(name);
    return bound > 0 ? bound : platform::kDefaultReadBound;
}

QString UnreadFileEntry(const QString& path, bool tooLarge) { return platform::unreadFileEntry(path, tooLarge); }

QStringList UnreadDocumentFiles(const QString& folder)
{
    QStringList unread;
    for (const auto& f : platform::refusedFiles(folder, [](const QString& name) { return boundOf(name); }))
        unread << UnreadFileEntry(f.path, f.why == platform::ReadRefusal::TooLarge);
    return unread;
}

QString NamedEntriesText(const QString& heading, const QStringList& entries)
{
    if (entries.isEmpty()) return {};
    constexpr qsizetype kNamesShown = 20;
    QString text = heading + QStringLiteral("（") + QString::number(entries.size()) + QStringLiteral("件）：");
    for (qsizetype i = 0; i < entries.size() && i < kNamesShown; ++i) text += QLatin1Char('\n') + entries[i];
    if (entries.size() > kNamesShown)
        text += QStringLiteral("\nほか") + QString::number(entries.size() - kNamesShown) + QStringLiteral("件");
    return text;
}

QString UnreadFilesText(const QStringList& files)
{
    return NamedEntriesText(QStringLiteral("次のファイルは読めないため，無いものとして処理しました"), files);
}

namespace {
// The first byte at or after `from` below 0x20 but CR and LF; the size when there is none. The
// bytes are only read: a clean text is never copied.
qsizetype firstControlByte(QByteArrayView bytes, qsizetype from)
{
    const auto at = std::find_if(bytes.begin() + from, bytes.end(),
                                 [](char c) { return uchar(c) < 0x20 && c != '\r' && c != '\n'; });
    return at - bytes.begin();
}
} // namespace

QByteArray DocumentTextBytes(QByteArray bytes)
{
    // No byte below 0x20 is part of a double-byte CP932 code, so the cut never splits a letter,
    // and another control byte (a tab, junk in a damaged file) becomes a blank: no list or print
    // takes it. The bytes are only looked at until one must change.
    for (qsizetype i = firstControlByte(bytes, 0); i < bytes.size(); i = firstControlByte(bytes, i + 1)) {
        const char c = bytes.at(i);
        if (c == '\x1A' || c == '\0') {
            bytes.truncate(i);
            break;
        }
        bytes[i] = ' ';
    }
    return bytes;
}

std::optional<QByteArray> ReadDocumentBytes(const QString& path, platform::Refusal* refused)
{
    // The bound of the name behind the last "/", looked up without building a QFileInfo.
    auto bytes =
        platform::readFileBytes(path, DocumentFileBound(QStringView(path).sliced(path.lastIndexOf(u'/') + 1)), refused);
    if (!bytes) return std::nullopt;
    return DocumentTextBytes(std::move(*bytes));
}

std::optional<QString> ReadDocumentText(const QString& path, platform::Refusal* refused)
{
    const auto bytes = ReadDocumentBytes(path, refused);
    if (!bytes) return std::nullopt;
    return platform::cp932::decode(*bytes);
}

std::optional<QString> ReadDocumentTextNoCase(const QString& folder, const QString& name, platform::Refusal* refused)
{
    platform::Refusal exact;
    if (auto text = ReadDocumentText(platform::joinPath(folder, name), &exact)) return text;
    if (exact.why != platform::ReadRefusal::None) {
        if (refused) *refused = exact;
        return std::nullopt;
    }
    const QString file = platform::findFileNoCase(folder, name);
    return file.isEmpty() ? std::nullopt : ReadDocumentText(file, refused);
}

bool CopyDrawingToWork(const QString& drawing, const QString& work, platform::Refusal* refused)
{
    const auto bytes = platform::readFileBytes(drawing, kDrawingFileBound, refused);
    return bytes && platform::atomicWrite(work, *bytes);
}

QString UndecodedDrawingEntry(const QString& path)
{
    return path + (QFileInfo(path).size() == 0 ? QStringLiteral("（空のファイルです）")
                                               : QStringLiteral("（図面として読めません）"));
}

} // namespace tovrin::jobrunner
