#pragma once
#include "shared/ui/Form.h"

class QPlainTextEdit;

namespace tovrin::browsing::ui {

// The concept-search question builder: candidate question sentences from a copied patent
// description, edited by the user and copied to the clipboard.
class Gainen : public shared::ui::Form {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("Gainen");
    explicit Gainen(Session& session);

    void load() override;
    void unloaded() override;
    void copyClicked();

private:
    QPlainTextEdit* m_text1 = nullptr;
    QPlainTextEdit* m_text2 = nullptr;
    QPlainTextEdit* m_text3 = nullptr;
};

} // namespace tovrin::browsing::ui
