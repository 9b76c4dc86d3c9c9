#pragma once
#include "shared/ui/ScriptControl.h"

#include <QTreeWidget>

#include <vector>

namespace tovrin::keywords::ui {

// A keyword tree whose nodes are kept by their index (node i stands for keyword or rank i).
// Scripts set "#i" or a node's text to click it, "check:i" / "uncheck:i" to tick it; the dump
// lists the node texts in index order and the ticked indexes.
class KeywordTree : public QTreeWidget, public shared::ui::ScriptControl {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    std::vector<QTreeWidgetItem*>& nodes() { return m_nodes; }
    const std::vector<QTreeWidgetItem*>& nodes() const { return m_nodes; }
    // Index of a node, 0 when it is none of this tree's.
    int indexOf(QTreeWidgetItem* item) const;

    bool scriptSet(const QString& value) override;
    QJsonObject scriptDump() const override;

private:
    std::vector<QTreeWidgetItem*> m_nodes; // 0 unused
};

} // namespace tovrin::keywords::ui
