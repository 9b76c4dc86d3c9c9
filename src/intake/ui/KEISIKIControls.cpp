/*
 * Implements the two scriptable controls the options window uses: a text box that raises click and
 * double-click signals, and a list of a folder's files matching a name pattern. Each control
 * answers scriptSet and scriptClick, so a script can drive it as a user would. The list can also
 * report its items, its current text and its folder as JSON.
 */
#include "KEISIKIControls.h"

#include <QDir>
#include <QJsonArray>
#include <QMouseEvent>

namespace tovrin::intake::ui {

bool OptionTextBox::scriptSet(const QString& value)
{
    setText(value);
    return true;
}

bool OptionTextBox::scriptClick(const QString& kind)
{
    // Only "click" and "dblclick" are handled; any other kind returns false so the caller knows
    // nothing happened.
    if (kind == QLatin1String("click")) {
        emit clicked();
        return true;
    }
    if (kind == QLatin1String("dblclick")) {
        emit clicked();
        emit doubleClicked();
        return true;
    }
    return false;
}

void OptionTextBox::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    // The base handler runs first; clicked is emitted only for a left-button release inside the
    // box, so a press dragged out of it is no click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void OptionTextBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    // The first release of the pair has already emitted clicked, so only doubleClicked is emitted
    // here.
    if (e->button() == Qt::LeftButton) emit doubleClicked();
}

AttachFileList::AttachFileList(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { emit fileClicked(item->text()); });
    // When the selection is emptied, for example by clear() in setFolder, selectedItems is empty
    // and nothing is emitted.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        const auto selected = selectedItems();
        if (!selected.isEmpty()) emit fileSelected(selected.first()->text());
    });
}

void AttachFileList::setFolder(const QString& folder, const QString& pattern)
{
    m_folder = folder;
    clear();
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // Only plain files matching the pattern are listed, sorted by name without regard to case; a
    // missing or empty folder leaves the list empty.
    addItems(dir.entryList());
}

bool AttachFileList::scriptSet(const QString& value)
{
    // The match is on exact, case-sensitive text, and the first match wins; with no match the
    // current row stays as it was and false is returned.
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() == value) {
            setCurrentRow(i);
            return true;
        }
    return false;
}

bool AttachFileList::scriptClick(const QString& kind)
{
    // Without a current item there is no name to report, so the click is refused.
    if (kind != QLatin1String("click") || !currentItem()) return false;
    emit fileClicked(currentItem()->text());
    return true;
}

QJsonObject AttachFileList::scriptDump() const
{
    QJsonArray items;
    for (int i = 0; i < count(); ++i) items.append(item(i)->text());
    return {{QStringLiteral("items"), items},
            {QStringLiteral("text"), currentItem() ? currentItem()->text() : QString()},
            {QStringLiteral("folder"), m_folder}};
}

} // namespace tovrin::intake::ui
