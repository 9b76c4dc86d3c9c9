#include "shared/SavedPage.h"

#include "platform/FileRead.h"
#include "shared/HtmlEscape.h"
#include "shared/HtmlText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace tovrin::shared {

namespace {
// A MIME head is read this far; a browser writes some hundred bytes.
constexpr qsizetype kMimeHeadBytes = 16 * 1024;

bool isHeaderNameByte(char c) { return c > 0x20 && c < 0x7F && c != ':'; }

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// "scheme:" at the start of an address.
bool hasScheme(const QString& v)
{
    if (v.isEmpty() || !isAsciiLetter(v.at(0))) return false;
    for (qsizetype i = 1; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c == QLatin1Char(':')) return true;
        if (!isAsciiLetter(c) && !c.isDigit() && c != QLatin1Char('+') && c != QLatin1Char('-') &&
            c != QLatin1Char('.'))
            return false;
    }
    return false;
}

// A path in `folder` itself or anywhere in a "…_files" folder directly in it (where a browser
// saving a page complete puts its pictures).
bool inPageFolders(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || !path.startsWith(folder + QLatin1Char('/'))) return false;
    const QStringList parts = path.mid(folder.size() + 1).split(QLatin1Char('/'));
    if (parts.size() == 1) return !parts.first().isEmpty();
    const QString& sub = parts.first();
    return sub.size() > 6 && sub.endsWith(QStringLiteral("_files"));
}

// The file a local address names; empty when it lies outside the page's own folders (a link on
// the way counts where it leads).
QString pageFileOf(const QUrl& target, const QString& pageFile)
{
    if (pageFile.isEmpty() || !target.isLocalFile()) return {};
    const QString path = QDir::cleanPath(target.toLocalFile());
    // A control character decoded into the name ("x%00.gif") names no file the page saved: the
    // system reads a name only up to a NUL, which would be a link's name ("x") leading elsewhere.
    if (std::any_of(path.begin(), path.end(), [](QChar c) { return c.category() == QChar::Other_Control; })) return {};
    const QString folder = QDir::cleanPath(QFileInfo(pageFile).absolutePath());
    if (!inPageFolders(path, folder)) return {};
    const QFileInfo there(path);
    if (there.exists() || there.isSymLink()) {
        const QString real = there.canonicalFilePath(), realFolder = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || !inPageFolders(real, realFolder)) return {};
    }
    return path;
}

} // namespace

bool isSingleFileSave(QByteArrayView head)
{
    head = head.first(std::min(head.size(), kMimeHeadBytes));
    qsizetype at = 0;
    bool any = false;
    while (at < head.size()) {
        qsizetype end = head.indexOf('\n', at);
        if (end < 0) end = head.size();
        QByteArrayView line = head.sliced(at, end - at);
        if (line.endsWith('\r')) line.chop(1);
        at = end + 1;
        if (line.isEmpty()) return false; // the head ended without the type
        if (line.front() == ' ' || line.front() == '\t') {
            if (!any) return false;
            continue; // a folded header's next line
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) return false;
        for (qsizetype i = 0; i < colon; ++i)
            if (!isHeaderNameByte(line[i])) return false;
        any = true;
        if (line.first(colon).toByteArray().toLower() != "content-type") continue;
        const QByteArray value = line.sliced(colon + 1).toByteArray().trimmed().toLower();
        return value.startsWith("multipart/related");
    }
    return false;
}

bool isSingleFileSaveFile(const QString& path)
{
    // Only the head is read, of a file of any size: opened once, a regular file only.
    platform::OpenedFile f;
    if (!f.open(path, std::numeric_limits<qint64>::max())) return false;
    return isSingleFileSave(f.device().read(kMimeHeadBytes));
}

QString singleFileSaveMessage(const QString& path)
{
    return QStringLiteral("★") + path +
           QStringLiteral("\r\n\r\nは１ファイル保存（MHTML）の頁です。「ウェブページ，完全」か「HTMLのみ」で保存し直し"
                          "てください。");
}

QString attributeText(const QString& value)
{
    // Every reference once, as a browser reads an attribute's value.
    return decodeCharacterReferences(value);
}

QString browserAddress(const QString& value)
{
    QString v = value;
    v.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    qsizetype from = 0, to = v.size();
    while (from < to && v.at(from).unicode() <= 0x20) ++from;
    while (to > from && v.at(to - 1).unicode() <= 0x20) --to;
    v = v.mid(from, to - from);
    for (qsizetype i = 0; i < v.size() && v.at(i) != QLatin1Char('?') && v.at(i) != QLatin1Char('#'); ++i)
        if (v.at(i) == QLatin1Char('\\')) v[i] = QLatin1Char('/');
    return v;
}

bool isPageRelative(const QString& address)
{
    const QString v = browserAddress(address);
    return !v.isEmpty() && !v.startsWith(QLatin1Char('/')) && !hasScheme(v);
}

PageFileAddress pageFileAddress(const QString& address, const QString& pageFile)
{
    const QString v = browserAddress(address);
    QString file;
    if (hasScheme(v)) {
        if (v.left(v.indexOf(QLatin1Char(':'))).toLower() == QLatin1String("file"))
            file = pageFileOf(QUrl(v), pageFile);
    } else if (!v.isEmpty() && !v.startsWith(QLatin1Char('/')) && !pageFile.isEmpty()) {
        // A browser reads a relative address as percent-encoded.
        file = pageFileOf(QUrl::fromLocalFile(QFileInfo(pageFile).absoluteFilePath()).resolved(QUrl(v)), pageFile);
    }
    if (file.isEmpty()) return {};
    return {PageFileAddress::InPage, file};
}

} // namespace tovrin::shared
