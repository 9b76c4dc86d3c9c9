#pragma once
#include <QByteArray>
#include <QDir>
#include <QString>

namespace tovrin::test {

// Points the desktop trash at a folder of the test for its lifetime: HOME and XDG_DATA_HOME
// name `home`, so a folder trashed from the same file system lands in `home`/Trash, never in
// the user's own trash. The old values come back at the end.
class TrashHome {
public:
    explicit TrashHome(const QString& home)
        : m_home(home), m_oldHome(qgetenv("HOME")), m_oldData(qgetenv("XDG_DATA_HOME")),
          m_hadData(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        QDir().mkpath(home);
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.toLocal8Bit());
    }
    ~TrashHome()
    {
        qputenv("HOME", m_oldHome);
        if (m_hadData) qputenv("XDG_DATA_HOME", m_oldData);
        else qunsetenv("XDG_DATA_HOME");
    }
    TrashHome(const TrashHome&) = delete;
    TrashHome& operator=(const TrashHome&) = delete;

    QString files() const { return m_home + QStringLiteral("/Trash/files"); }
    QString info() const { return m_home + QStringLiteral("/Trash/info"); }

private:
    QString m_home;
    QByteArray m_oldHome, m_oldData;
    bool m_hadData;
};

} // namespace tovrin::test
