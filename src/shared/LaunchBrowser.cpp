#include "shared/LaunchBrowser.h"

#include "platform/Launcher.h"

#include <QFileInfo>
#include <QUrl>

namespace tovrin::shared {

bool isBrowsableTarget(const QString& target)
{
    const QString t = target.trimmed();
    // A target with blanks around it is refused rather than trimmed.
    if (t.isEmpty() || t != target) return false;
    const QUrl url(t);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.isValid() && !url.host().isEmpty();
    QString path = t;
    if (scheme == QLatin1String("file")) path = url.toLocalFile();
    else if (!t.startsWith(QLatin1Char('/'))) return false;
    // A fragment ("page.htm#pw") names a place in an existing file.
    if (scheme != QLatin1String("file") && !QFileInfo(path).isFile()) {
        // The fragment is cut only when the whole path is no file, so a file whose name holds "#"
        // still passes; a "#" in the first place is never cut.
        const int hash = path.indexOf(QLatin1Char('#'));
        if (hash > 0) path = path.left(hash);
    }
    return QFileInfo(path).isFile();
}

bool isWebAddress(const QString& url)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !u.host().isEmpty();
}

bool openPageLink(platform::Launcher& launcher, const QString& browserPath, const QString& url)
{
    if (!isWebAddress(url)) return false;
    return launchBrowser(launcher, browserPath, url.trimmed());
}

QString ownPageFile(const QString& url, const QString& folder)
{
    if (folder.isEmpty()) return {};
    const QUrl u(url);
    if (u.scheme().toLower() != QLatin1String("file")) return {};
    const QFileInfo page(u.toLocalFile());
    const QFileInfo own(folder);
    if (!page.isFile() || !own.isDir()) return {};
    // Canonical paths resolve links and ".." on both sides; a file in a subfolder of `folder` is
    // refused.
    if (QFileInfo(page.canonicalPath()).canonicalFilePath() != own.canonicalFilePath()) return {};
    return page.canonicalFilePath();
}

bool launchBrowser(platform::Launcher& launcher, const QString& browserPath, const QString& target)
{
    if (!shared::isBrowsableTarget(target)) return false;
    if (!browserPath.trimmed().isEmpty() && launcher.start(browserPath.trimmed(), {target})) return true;
    return launcher.openWithDesktop(target);
}

} // namespace tovrin::shared
