#include "platform/Launcher.h"
#include "shared/Spreadsheet.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// The environment a desktop lookup reads, set for one test and put back after it.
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

private:
    static constexpr const char* kVariables[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                                                 "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP", shared::kSpreadsheetVariable};
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

QByteArray entry(const char* exec) { return QByteArray("[Desktop Entry]\nType=Application\nExec=") + exec + "\n"; }

} // namespace

// LibreOffice, named by the environment or chosen by the desktop for CSV, is told that the file is
// Shift-JIS and comma-separated; any other program gets the file alone, as does the desktop's opener.
TEST(Spreadsheet, LibreOfficeGetsTheCsvImportOptions)
{
    const QString import = shared::kLibreOfficeCsvImport;
    const struct {
        const char* name;
        const char* variable;      // TOVRIN_SPREADSHEET; nullptr: unset
        const char* defaults;      // mimeapps.list of the user's config; nullptr: none
        const char* cache;         // mimeinfo.cache of the installed applications; nullptr: none
        QString program;
        QStringList args;
    } cases[] = {
        {"variable soffice", "soffice", nullptr, nullptr, QStringLiteral("soffice"), {import, QStringLiteral("/t/SC.csv")}},
        {"variable full path", "/usr/lib/libreoffice/program/soffice", nullptr, nullptr,
         QStringLiteral("/usr/lib/libreoffice/program/soffice"), {import, QStringLiteral("/t/SC.csv")}},
        {"variable other program", "/opt/calc/bin/calc", nullptr, nullptr, QStringLiteral("/opt/calc/bin/calc"),
         {QStringLiteral("/t/SC.csv")}},
        {"desktop default LibreOffice", nullptr, "[Default Applications]\ntext/csv=gone.desktop;libreoffice-calc.desktop;\n",
         nullptr, QStringLiteral("libreoffice"), {QStringLiteral("--calc"), import, QStringLiteral("/t/SC.csv")}},
        {"desktop default other", nullptr, "[Default Applications]\ntext/csv=sheets.desktop\n",
         "[MIME Cache]\ntext/csv=libreoffice-calc.desktop;\n", QStringLiteral("xdg-open"), {QStringLiteral("/t/SC.csv")}},
        {"installed for CSV", nullptr, nullptr, "[MIME Cache]\ntext/csv=libreoffice-calc.desktop;sheets.desktop;\n",
         QStringLiteral("libreoffice"), {QStringLiteral("--calc"), import, QStringLiteral("/t/SC.csv")}},
        {"nothing for CSV", nullptr, nullptr, "[MIME Cache]\ntext/plain=libreoffice-calc.desktop;\n",
         QStringLiteral("xdg-open"), {QStringLiteral("/t/SC.csv")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        DesktopEnvironment env(dir.path());
        dir.write(QStringLiteral("share/applications/libreoffice-calc.desktop"), entry("libreoffice --calc %U"));
        dir.write(QStringLiteral("share/applications/sheets.desktop"), entry("\"/opt/my sheets/bin/sheets\" %F"));
        if (c.variable) qputenv(shared::kSpreadsheetVariable, c.variable);
        if (c.defaults) dir.write(QStringLiteral("config/mimeapps.list"), c.defaults);
        if (c.cache) dir.write(QStringLiteral("share/applications/mimeinfo.cache"), c.cache);
        platform::RecordingLauncher launcher;
        EXPECT_TRUE(shared::openInSpreadsheet(launcher, QStringLiteral("/t/SC.csv")));
        ASSERT_EQ(launcher.launches.size(), 1u);
        EXPECT_EQ(launcher.launches[0].program, c.program);
        EXPECT_EQ(launcher.launches[0].args, c.args);
    }

    // The file after the options still never reads as an option; the options do.
    test::TempDir dir;
    DesktopEnvironment env(dir.path());
    qputenv(shared::kSpreadsheetVariable, "localc");
    platform::RecordingLauncher launcher;
    shared::openInSpreadsheet(launcher, QStringLiteral("-SC.csv"));
    EXPECT_EQ(launcher.launches.at(0).args, (QStringList{import, QStringLiteral("./-SC.csv")}));
    // A link to LibreOffice under another name.
    const QString soffice = dir.write(QStringLiteral("lo/program/soffice"), "#!/bin/sh\n");
    QFile::link(soffice, dir.file(QStringLiteral("calc")));
    EXPECT_TRUE(shared::isLibreOffice(dir.file(QStringLiteral("calc"))));
    EXPECT_FALSE(shared::isLibreOffice(QStringLiteral("gnumeric")));
}
