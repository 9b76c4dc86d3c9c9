#include "shared/ui/FileControls.h"

#include "platform/Dialogs.h"
#include "shared/Paths.h"

#include <QApplication>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QStyle>

namespace tovrin::shared::ui {

// ---- DriveList

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    refresh();
    connect(this, &QComboBox::activated, this, [this](int) { emit driveChosen(drive()); });
}

void DriveList::refresh()
{
    QStringList roots;
    for (const auto& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && !roots.contains(v.rootPath())) roots << v.rootPath();
    roots.sort();
    roots.removeAll(QStringLiteral("/"));
    roots.prepend(QStringLiteral("/"));
    const QSignalBlocker block(this);
    clear();
    for (const auto& r : roots) addItem(r, r);
}

QString DriveList::volumeOf(const QString& path)
{
    const QStorageInfo info(path);
    return info.isValid() ? info.rootPath() : QStringLiteral("/");
}

void DriveList::setDriveOf(const QString& path)
{
    const QString root = volumeOf(path);
    int i = findData(root);
    if (i < 0) {
        addItem(root, root);
        i = count() - 1;
    }
    const QSignalBlocker block(this);
    setCurrentIndex(i);
}

bool DriveList::scriptSet(const QString& value)
{
    int i = findData(value);
    if (i < 0 && value.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int k = value.mid(1).toInt(&ok);
        if (ok && k >= 0 && k < count()) i = k;
    }
    if (i < 0) return false;
    setCurrentIndex(i);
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

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    setBackground(QColor(255, 255, 0));
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item && setPath(item->data(Qt::UserRole).toString())) emit pathChanged(m_path);
    });
}

bool FolderList::setPath(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable()) return false;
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
    m_subFolders = listSubFolders(m_path);
    clear();
    // The path from the root down: one entry per level, each indented one step further.
    QStringList levels;
    for (QString p = m_path;; p = parentFolder(p)) {
        levels.prepend(p);
        if (p == parentFolder(p)) break;
    }
    int depth = 0;
    for (const auto& p : levels) {
        const QString name = p == QLatin1String("/") ? p : lastComponent(p);
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        item->setData(Qt::UserRole, p);
        ++depth;
    }
    setCurrentRow(count() - 1);
    for (const auto& sub : m_subFolders) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + lastComponent(sub), this);
        item->setIcon(style()->standardIcon(QStyle::SP_DirClosedIcon));
        item->setData(Qt::UserRole, sub);
    }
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
    for (const auto& s : m_subFolders) items.append(lastComponent(s));
    return {{QStringLiteral("text"), m_path}, {QStringLiteral("items"), items},
            {QStringLiteral("background"), background().name()}};
}

bool FolderList::scriptClick(const QString& kind)
{
    if (kind != QLatin1String("dblclick") || !currentItem()) return false;
    emit itemDoubleClicked(currentItem());
    return true;
}

// ---- FileList

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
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
    if (e->button() == Qt::RightButton) emit rightPressed();
    QLabel::mousePressEvent(e);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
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
    if (!info.isDir() || !info.isReadable() || !QDir(root).exists()) {
        QApplication::beep();
        drive.setDriveOf(folder.path());
        dialogs.message({kDriveNotReady, kDriveNotReadyTitle, platform::Buttons::Ok, platform::Icon::Exclamation, 1});
        return false;
    }
    return folder.setPath(root);
}

} // namespace tovrin::shared::ui
