/*
 * Gives a keyword tree a script interface over its node list, where slot 0 is unused and node i is
 * found by index: scriptSet ticks, unticks or clicks a node named by number or text, and
 * scriptDump reports texts and ticked indexes in index order.
 */
#include "keywords/ui/KeywordTree.h"

#include <QJsonArray>

namespace tovrin::keywords::ui {

int KeywordTree::indexOf(QTreeWidgetItem* item) const
{
    for (size_t i = 1; i < m_nodes.size(); ++i)
        if (m_nodes[i] == item) return int(i);
    return 0;
}

bool KeywordTree::scriptSet(const QString& value)
{
    auto nodeAt = [this](const QString& number) -> QTreeWidgetItem* {
        bool ok = false;
        const int i = number.toInt(&ok);
        // Anything but a whole number from 1 to the last index gives no node, so "check:0" fails.
        return ok && i >= 1 && i < int(m_nodes.size()) ? m_nodes[size_t(i)] : nullptr;
    };
    for (const auto& [prefix, state] :
         {std::pair{QStringLiteral("check:"), Qt::Checked}, std::pair{QStringLiteral("uncheck:"), Qt::Unchecked}}) {
        if (!value.startsWith(prefix)) continue;
        QTreeWidgetItem* n = nodeAt(value.mid(prefix.size()));
        if (!n) return false;
        n->setCheckState(0, state);
        return true;
    }
    QTreeWidgetItem* n = value.startsWith(QLatin1Char('#')) ? nodeAt(value.mid(1)) : nullptr;
    // With no valid "#i", the first node whose text equals value is taken, so an out-of-range "#9"
    // is looked up as text.
    for (size_t i = 1; !n && i < m_nodes.size(); ++i)
        if (m_nodes[i]->text(0) == value) n = m_nodes[i];
    if (!n) return false;
    setCurrentItem(n);
    // Emitted as if clicked, so the tree's click handlers run.
    emit itemClicked(n, 0);
    return true;
}

QJsonObject KeywordTree::scriptDump() const
{
    QJsonArray items, checked;
    for (size_t i = 1; i < m_nodes.size(); ++i) {
        items.append(m_nodes[i]->text(0));
        if (m_nodes[i]->checkState(0) == Qt::Checked) checked.append(int(i));
    }
    return {{QStringLiteral("items"), items}, {QStringLiteral("checked"), checked}};
}

} // namespace tovrin::keywords::ui
