#pragma once
#include <QNetworkCookie>
#include <QString>

#include <functional>

namespace tovrin::platform {

// The embedded web-browser control. Pages are shown with script off unless a caller needs it;
// a page that asks for a new window hands the link to `onNewWindow` instead. A page that
// declares no character set is read as Shift_JIS, the code page of the pages the program writes.
class BrowserView {
public:
    virtual ~BrowserView() = default;
    virtual void navigate(const QString& urlOrFile) = 0;
    virtual void setHtml(const QString& html, const QString& baseUrl = {}) = 0;
    virtual QString currentUrl() const = 0;
    virtual void setScriptEnabled(bool on) = 0;
    // Stops the navigation in progress; nothing when none runs.
    virtual void stop() = 0;
    // Loads the page on screen again.
    virtual void reload() = 0;
    // Activates the first link of the page whose text is `text`, as a click on it does (for
    // scripted sessions): a link for a new window goes to `onNewWindow`, any other is followed in
    // the view. `done` gets whether the page had such a link.
    virtual void followLink(const QString& text, std::function<void(bool found)> done) = 0;
    std::function<void(const QString&)> onNewWindow;
    // Called whenever a navigation ends: loaded (true), or failed or stopped (false).
    std::function<void(bool ok)> onNavigationFinished;
    // Called for every cookie a page sets (a login): the program's own requests can share it.
    std::function<void(const QNetworkCookie& cookie)> onCookieAdded;
};

} // namespace tovrin::platform
