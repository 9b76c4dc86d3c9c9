#pragma once
#include "shared/ui/Form.h"

class QEventLoop;

namespace tovrin::platform::ui {
class WebBrowserView;
}

namespace tovrin::searchweb::ui {

// The server's login page in the program's own browser window. Every cookie the page sets goes
// into the run's cookie jar, so the program's requests after the login are logged in too.
// `openLogin` returns when the window is closed.
class MorvelLogin : public shared::ui::Form {
    Q_OBJECT
public:
    explicit MorvelLogin(Session& session);
    Q_INVOKABLE void openLogin(const QString& url);
    platform::ui::WebBrowserView* view() const { return m_view; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    platform::ui::WebBrowserView* m_view = nullptr;
    QEventLoop* m_wait = nullptr;
};

} // namespace tovrin::searchweb::ui
