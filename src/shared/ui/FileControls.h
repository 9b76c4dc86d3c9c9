#pragma once
#include "shared/ui/ScriptControl.h"

#include <QColor>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>

#include <functional>

namespace tovrin::platform {
class Dialogs;
}

// The drive, folder and file lists of the program's file frames (the start window, the family
// monitoring window's "参照" frames, the translator location chooser). A window places them and
// wires them like this:
//
//     auto* drive = new DriveList(this);   // starts on "/"
//     auto* dir = new FolderList(this);    // dir->setPath(start folder)
//     auto* file = new FileList(this);     // file->setPattern("*.htm*")
//     connect(drive, &DriveList::driveChosen, this, [=](const QString& root) {
//         if (changeDrive(dialogs, *drive, *dir, root)) file->setPath(dir->path());
//     });
//     connect(dir, &FolderList::pathChanged, file, &FileList::setPath);
//     connect(file, &FileList::fileClicked, this, [=](const QString& name) { … });
//
// Each list is a ScriptControl: `set` takes a volume root, a folder path or a file name.
namespace tovrin::shared::ui {

// The drive list: the mounted volumes, "/" first.
class DriveList : public QComboBox, public shared::ui::ScriptControl {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    void refresh();
    QString drive() const { return currentData().toString(); }
    // Selects the volume that holds `path`, without the change handling.
    void setDriveOf(const QString& path);
    // The mounted volume holding a path.
    static QString volumeOf(const QString& path);

    bool scriptSet(const QString& value) override;
    QJsonObject scriptDump() const override;

signals:
    // The user chose a volume.
    void driveChosen(const QString& root);
};

class FolderListModel;

// The folder list: the path from the volume's root down to the current folder, then the
// current folder's sub-folders. A double click opens an entry.
// A batch folder holds thousands of sub-folders, and the start window keeps its list through the
// whole job: the rows are drawn from the two path lists, one icon per kind, nothing per row.
class FolderList : public QListView, public shared::ui::ScriptControl {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);
    QString path() const { return m_path; }
    // Moves to a folder; false (and no change) when it is not a readable folder.
    bool setPath(const QString& folder);
    void refresh();
    const QStringList& subFolders() const;
    void setBackground(const QColor& c);
    QColor background() const;

    bool scriptSet(const QString& value) override;
    QJsonObject scriptDump() const override;
    bool scriptClick(const QString& kind) override;

signals:
    void pathChanged(const QString& path);

private:
    void fill();
    void open(const QModelIndex& index);
    QString m_path;
    FolderListModel* m_model;
};

// The file list: the names in a folder that match the file-type pattern. A click (or `set`)
// reports the file; a double click (or `dblclick`) reports it once more as double-clicked.
class FileList : public QListWidget, public shared::ui::ScriptControl {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);
    void setPath(const QString& folder);
    void setPattern(const QString& pattern);
    QString path() const { return m_path; }
    QString pattern() const { return m_pattern; }
    void refresh();
    QStringList names() const;

    bool scriptSet(const QString& value) override;
    QJsonObject scriptDump() const override;
    bool scriptClick(const QString& kind) override;

signals:
    void pathChanged(const QString& path);
    void fileClicked(const QString& name);
    void fileDoubleClicked(const QString& name);

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    bool m_filling = false;
};

// A label that reports clicks (left) and right presses.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
    void rightPressed();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A text box locked against typing that reports clicks (left) and right presses.
class ClickTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit ClickTextBox(QWidget* parent = nullptr);
signals:
    void clicked();
    void rightPressed();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

inline const QString kDriveNotReady = QStringLiteral("デバイスが用意されていません。");
inline const QString kDriveNotReadyTitle = QStringLiteral("ﾌｧｲﾙを開く");

// The drive list's change: a volume that cannot be read beeps, puts the drive list back on the
// folder list's volume and says kDriveNotReady (false); otherwise the folder list moves to the
// volume's root (true; the caller then refreshes what follows the folder).
bool changeDrive(platform::Dialogs& dialogs, DriveList& drive, FolderList& folder, const QString& root);

} // namespace tovrin::shared::ui
