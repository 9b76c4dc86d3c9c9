#pragma once
#include <QString>

#include <functional>

namespace tovrin::platform {

// The embedded web-browser control. Pages are shown with script off unless a caller needs it;
// a page that asks for a new window hands the link to `onNewWindow` instead.
class BrowserView {
public:
    virtual ~BrowserView() = default;
    virtual void navigate(const QString& urlOrFile) = 0;
    virtual void setHtml(const QString& html, const QString& baseUrl = {}) = 0;
    virtual QString currentUrl() const = 0;
    virtual void setScriptEnabled(bool on) = 0;
    std::function<void(const QString&)> onNewWindow;
};

} // namespace tovrin::platform
