#pragma once
#include "platform/BrowserView.h"

#include <QWidget>

namespace tovrin::platform::ui {

// The embedded web-browser control over the desktop's web engine (a plain text browser when
// the program is built without one). Script is off unless a caller turns it on; a page that
// asks for a new window hands the link to `onNewWindow` and opens nothing itself; pages without
// a declared character set are decoded as Shift_JIS.
class WebBrowserView : public QWidget, public BrowserView {
    Q_OBJECT
public:
    explicit WebBrowserView(QWidget* parent = nullptr);
    ~WebBrowserView() override;

    void navigate(const QString& urlOrFile) override;
    void setHtml(const QString& html, const QString& baseUrl = {}) override;
    QString currentUrl() const override { return m_url; }
    void setScriptEnabled(bool on) override;
    void stop() override;
    void reload() override;
    void followLink(const QString& text, std::function<void(bool found)> done) override;

    // The address a navigate() string stands for: a web or file address as it is, a local path
    // as a file address.
    static QUrl toUrl(const QString& urlOrFile);
    // The text encoding of pages that declare none.
    static inline const QString kDefaultEncoding = QStringLiteral("Shift_JIS");

private:
    class Impl;
    Impl* m_impl;
    QString m_url;
};

} // namespace tovrin::platform::ui
