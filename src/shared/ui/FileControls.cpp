/*
 * Widgets for picking a file. DriveList holds the roots of the mounted volumes, FolderList shows
 * the chain of folders down to the current one plus its sub-folders through FolderListModel, and
 * FileList shows the files of a folder that match a pattern. changeDrive ties the drive box to the
 * folder list. Each list also has scriptSet, scriptDump and sometimes scriptClick; these change
 * the widget and emit the same signals a user's action would, so a script drives the same paths as
 * a person.
 */
#include "shared/ui/FileControls.h"

#include "platform/Dialogs.h"
#include "shared/Paths.h"

#include <QAbstractListModel>
#include <QApplication>

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QJsonArray>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QStyle>

namespace tovrin::shared::ui {

// ---- DriveList

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    refresh();
    // activated is emitted only for a user's choice, not for a change made in code, so refresh and
    // setDriveOf never emit driveChosen.
    connect(this, &QComboBox::activated, this, [this](int) { emit driveChosen(drive()); });
}

void DriveList::refresh()
{
    QStringList roots;
    for (const auto& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && !roots.contains(v.rootPath())) roots << v.rootPath();
    roots.sort();
    // Roots are made unique and sorted, then "/" is forced to the first place whether or not it
    // was listed.
    roots.removeAll(QStringLiteral("/"));
    roots.prepend(QStringLiteral("/"));
    // Blocking keeps the combo's own signals quiet while the list is briefly empty and then
    // refilled.
    const QSignalBlocker block(this);
    clear();
    for (const auto& r : roots) addItem(r, r);
}

QString DriveList::volumeOf(const QString& path)
{
    const QStorageInfo info(path);
    // An invalid path maps to "/", which refresh always puts first.
    return info.isValid() ? info.rootPath() : QStringLiteral("/");
}

void DriveList::setDriveOf(const QString& path)
{
    const QString root = volumeOf(path);
    int i = findData(root);
    // A root missing from the list, such as a volume mounted after the last refresh, is added so
    // the box can show it.
    if (i < 0) {
        addItem(root, root);
        i = count() - 1;
    }
    const QSignalBlocker block(this);
    setCurrentIndex(i);
}

bool DriveList::scriptSet(const QString& value)
{
    // The value is first matched as a root path, then read as "#k", an item index: "#0" picks "/".
    int i = findData(value);
    if (i < 0 && value.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int k = value.mid(1).toInt(&ok);
        if (ok && k >= 0 && k < count()) i = k;
    }
    if (i < 0) return false;
    setCurrentIndex(i);
    // setCurrentIndex does not emit activated, so the choice is announced here by hand.
    emit driveChosen(drive());
    return true;
}

QJsonObject DriveList::scriptDump() const
{
    QJsonArray items;
    for (int i = 0; i < count(); ++i) items.append(itemText(i));
    return {{QStringLiteral("text"), drive()}, {QStringLiteral("items"), items}};
}

// ---- FolderList

// The rows of a folder list: the levels from the root down to the current folder, each indented
// one step further, then the sub-folders one step below the last level. Texts are made as a view
// asks for them; a row's folder (Qt::UserRole) is its entry in one of the two lists.
class FolderListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void reset(QStringList levels, QStringList subFolders, QIcon open, QIcon closed)
    {
        beginResetModel();
        m_levels = std::move(levels);
        m_subFolders = std::move(subFolders);
        m_open = std::move(open);
        m_closed = std::move(closed);
        endResetModel();
    }

    const QStringList& subFolders() const { return m_subFolders; }
    int levelCount() const { return int(m_levels.size()); }

    // Rows below levelCount are levels and the rest are sub-folders: with 3 levels, row 4 is
    // subFolders[1]. Rows past the end give an empty path.
    QString pathAt(int row) const
    {
        if (row < 0) return {};
        if (row < m_levels.size()) return m_levels[row];
        row -= int(m_levels.size());
        return row < m_subFolders.size() ? m_subFolders[row] : QString();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_levels.size() + m_subFolders.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int row = index.row();
        if (!index.isValid() || row >= rowCount()) return {};
        const bool level = row < m_levels.size();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const QString p = pathAt(row);
            // Level rows are indented by their row number and every sub-folder by the number of
            // levels. For "/home/a": "/" gets 0 spaces, "home" 2, "a" 4, and its sub-folders 6.
            const int depth = level ? row : int(m_levels.size());
            // The root is shown whole; any other folder is shown by its last component.
            return QString(depth * 2, QLatin1Char(' ')) + (p == QLatin1String("/") ? p : lastComponent(p));
        }
        case Qt::DecorationRole: return level ? m_open : m_closed;
        case Qt::UserRole: return pathAt(row);
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

private:
    QStringList m_levels;
    QStringList m_subFolders;
    QIcon m_open;
    QIcon m_closed;
};

FolderList::FolderList(QWidget* parent) : QListView(parent), m_model(new FolderListModel(this))
{
    setModel(m_model);
    setBackground(QColor(255, 255, 0));
    connect(this, &QAbstractItemView::doubleClicked, this, &FolderList::open);
}

const QStringList& FolderList::subFolders() const { return m_model->subFolders(); }

void FolderList::open(const QModelIndex& index)
{
    // A double-click moves into the row's folder, and pathChanged is emitted only when that folder
    // can be entered.
    if (index.isValid() && setPath(m_model->pathAt(index.row()))) emit pathChanged(m_path);
}

bool FolderList::setPath(const QString& folder)
{
    const QFileInfo info(folder);
    // An empty, non-folder or unreadable path is refused, and the current path and rows stay as
    // they were.
    if (folder.isEmpty() || !info.isDir() || !info.isReadable()) return false;
    // Cleaning makes the path absolute with no trailing parts, so that walking up through
    // parentFolder ends at a root that equals its own parent.
    m_path = QDir::cleanPath(info.absoluteFilePath());
    fill();
    return true;
}

void FolderList::refresh()
{
    if (!m_path.isEmpty()) fill();
}

void FolderList::fill()
{
    QStringList levels;
    // Walks up until a folder is its own parent and prepends each step, so the root comes first:
    // "/a/b" gives "/", "/a", "/a/b".
    for (QString p = m_path;; p = parentFolder(p)) {
        levels.prepend(p);
        if (p == parentFolder(p)) break;
    }
    m_model->reset(std::move(levels), listSubFolders(m_path), style()->standardIcon(QStyle::SP_DirOpenIcon),
                   style()->standardIcon(QStyle::SP_DirClosedIcon));
    // The current folder's own row is the current one, as a click would make it.
    selectionModel()->setCurrentIndex(m_model->index(m_model->levelCount() - 1), QItemSelectionModel::ClearAndSelect);
}

void FolderList::setBackground(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    setPalette(p);
}

QColor FolderList::background() const { return palette().color(QPalette::Base); }

bool FolderList::scriptSet(const QString& value)
{
    if (!setPath(value)) return false;
    emit pathChanged(m_path);
    return true;
}

QJsonObject FolderList::scriptDump() const
{
    QJsonArray items;
    for (const auto& s : subFolders()) items.append(lastComponent(s));
    return {{QStringLiteral("text"), m_path},
            {QStringLiteral("items"), items},
            {QStringLiteral("background"), background().name()}};
}

bool FolderList::scriptClick(const QString& kind)
{
    // Only "dblclick" on a current row is accepted; emitting doubleClicked runs open() just as a
    // real double-click would.
    if (kind != QLatin1String("dblclick") || !currentIndex().isValid()) return false;
    emit doubleClicked(currentIndex());
    return true;
}

// ---- FileList

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // m_filling hides the currentItemChanged signals that clearing and refilling emit, so that
        // only a real choice emits fileClicked.
        if (!m_filling && item) emit fileClicked(item->text());
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item) emit fileDoubleClicked(item->text());
    });
}

void FileList::setPath(const QString& folder)
{
    m_path = folder;
    refresh();
    // pathChanged is emitted even when the folder is the same.
    emit pathChanged(m_path);
}

void FileList::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    refresh();
}

void FileList::refresh()
{
    m_filling = true;
    clear();
    if (!m_path.isEmpty()) addItems(listFiles(m_path, m_pattern));
    // No row is current after a refill, so no file counts as chosen until one is clicked.
    setCurrentRow(-1);
    m_filling = false;
}

QStringList FileList::names() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i) out << item(i)->text();
    return out;
}

bool FileList::scriptSet(const QString& value)
{
    const auto found = findItems(value, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    // Setting the item quietly and then emitting fileClicked once makes it fire exactly once.
    m_filling = true;
    setCurrentItem(found.first());
    m_filling = false;
    emit fileClicked(found.first()->text());
    return true;
}

QJsonObject FileList::scriptDump() const
{
    QJsonArray items;
    for (int i = 0; i < count(); ++i) items.append(item(i)->text());
    return {{QStringLiteral("text"), currentItem() ? currentItem()->text() : QString()},
            {QStringLiteral("items"), items},
            {QStringLiteral("pattern"), m_pattern},
            {QStringLiteral("path"), m_path}};
}

bool FileList::scriptClick(const QString& kind)
{
    if (kind != QLatin1String("dblclick") || !currentItem()) return false;
    emit itemDoubleClicked(currentItem());
    return true;
}

// ---- ClickLabel, ClickTextBox

void ClickLabel::mousePressEvent(QMouseEvent* e)
{
    // The right press is reported and then still passed on to QLabel.
    if (e->button() == Qt::RightButton) emit rightPressed();
    QLabel::mousePressEvent(e);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // The release must be inside the label, so a press that is dragged off and released outside is
    // not a click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(e);
}

ClickTextBox::ClickTextBox(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void ClickTextBox::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        emit rightPressed();
        // Returning without calling the base keeps the right button from moving the cursor or
        // changing the selection.
        return; // no context menu
    }
    QLineEdit::mousePressEvent(e);
}

void ClickTextBox::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

// ---- drive change

bool changeDrive(platform::Dialogs& dialogs, DriveList& drive, FolderList& folder, const QString& root)
{
    const QFileInfo info(root);
    // A drive that is not a readable folder triggers a beep, the box is put back on the drive of
    // the folder now shown, a warning is shown, and the result is false.
    if (!info.isDir() || !info.isReadable() || !QDir(root).exists()) {
        QApplication::beep();
        drive.setDriveOf(folder.path());
        dialogs.message({kDriveNotReady, kDriveNotReadyTitle, platform::Buttons::Ok, platform::Icon::Exclamation, 1});
        return false;
    }
    // setPath itself does not emit pathChanged, so the caller has to announce the change.
    return folder.setPath(root);
}

} // namespace tovrin::shared::ui
