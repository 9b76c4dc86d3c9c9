#pragma once
#include "browsing/PageFiles.h"
#include "shared/ui/Form.h"

#include <optional>

class QLabel;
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
    // The close box: asks first when the box holds text not saved.
    bool queryUnload(bool byUser) override;
    void unloaded() override;
    // The "　保存　" key; false when the memo was not written. A memo shown in part is left as
    // the page has it and the editor closes.
    bool saveMemo();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    HTMLBrws* browser();
    // Closes the editor without saving; the browser is enabled again.
    void leave();
    void storePlacement();
    QString boxText() const;

    QWidget* m_toolbar = nullptr;
    QLabel* m_memoNote = nullptr; // says why the box is read only
    QPlainTextEdit* m_text1 = nullptr;
    QString m_pageText;
    std::optional<PageSource> m_page; // the page as read, to be written back in its set
    QString m_memoText;
    QString m_savedText;     // the box's text as the page holds it
    bool m_memoKept = false; // the memo is too long for the box: shown in part, read only, kept
};

} // namespace tovrin::browsing::ui
