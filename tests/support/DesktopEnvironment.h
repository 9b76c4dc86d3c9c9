#pragma once
#include "shared/Spreadsheet.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace tovrin::test {

// The environment a desktop lookup reads, pointed at `root` for one test and put back after it:
// config/ (mimeapps.list), etc/, data/ and share/applications/ (desktop entries, mimeinfo.cache);
// TOVRIN_SPREADSHEET unset.
class DesktopEnvironment {
public:
    explicit DesktopEnvironment(const QString& root)
    {
        for (const char* v : kVariables) m_saved.emplace_back(v, qgetenv(v));
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", (root + QStringLiteral("/etc")).toUtf8());
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_DATA_DIRS", (root + QStringLiteral("/share")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv(shared::kSpreadsheetVariable);
    }
    ~DesktopEnvironment()
    {
        for (const auto& [v, value] : m_saved) {
            if (value.isNull()) qunsetenv(v);
            else qputenv(v, value);
        }
    }
    DesktopEnvironment(const DesktopEnvironment&) = delete;
    DesktopEnvironment& operator=(const DesktopEnvironment&) = delete;

    // A desktop entry file's text with the given Exec line.
    static QByteArray entry(const char* exec)
    {
        return QByteArray("[Desktop Entry]\nType=Application\nName=Calc\nExec=") + exec + "\n";
    }

private:
    static constexpr const char* kVariables[] = {"XDG_CONFIG_HOME",     "XDG_CONFIG_DIRS",
                                                 "XDG_DATA_HOME",       "XDG_DATA_DIRS",
                                                 "XDG_CURRENT_DESKTOP", shared::kSpreadsheetVariable};
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

} // namespace tovrin::test
