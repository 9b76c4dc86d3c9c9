#pragma once
#include "shared/ui/Form.h"

namespace tovrin::platform::ui {
class WebBrowserView;
}

namespace tovrin::browsing::ui {

// The examination-progress tool: puts a copied application number on the clipboard in the
// inquiry page's form and shows an instruction page that links to the inquiry page.
class SinsaKeika : public shared::ui::Form {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("SinsaKeika");
    explicit SinsaKeika(Session& session);

    void load() override;
    // A link of the page asks for a new window: the address goes to the desktop's browser and
    // the program ends.
    void followLink(const QString& url);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    platform::ui::WebBrowserView* m_wb1 = nullptr;
};

} // namespace tovrin::browsing::ui
