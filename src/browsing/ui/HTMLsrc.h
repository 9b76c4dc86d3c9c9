#pragma once
#include "shared/ui/Form.h"

class QPlainTextEdit;
class QToolButton;

namespace tovrin::browsing::ui {

class HTMLBrws;

// The memo editor: shows the memo of the page on the page browser's screen and writes it back
// into the page's memo block.
class HTMLsrc : public shared::ui::Form {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("HTMLsrc");
    explicit HTMLsrc(Session& session);

    void load() override;
    void unloaded() override;
    // The "　保存　" key; false when the memo was not written.
    bool saveMemo();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    HTMLBrws* browser();
    QString boxText() const;

    QWidget* m_toolbar = nullptr;
    QPlainTextEdit* m_text1 = nullptr;
    QString m_pageText;
    QString m_memoText;
};

} // namespace tovrin::browsing::ui
