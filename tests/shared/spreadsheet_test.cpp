#include "platform/Cp932.h"
#include "platform/DesktopEntry.h"
#include "platform/FileEncoding.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Launcher.h"
#include "shared/Spreadsheet.h"
#include "shared/TableFile.h"
#include "support/DesktopEnvironment.h"
#include "support/TechnicalWords.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tovrin;

using test::DesktopEnvironment;

namespace {
QByteArray entry(const char* exec) { return DesktopEnvironment::entry(exec); }
} // namespace

// LibreOffice, named by the environment or chosen by the desktop for CSV, is told that the file is
// Shift-JIS and comma-separated; any other program gets the file alone, as does the desktop's opener.
TEST(Spreadsheet, LibreOfficeGetsTheCsvImportOptions)
{
    const QString import = shared::kLibreOfficeCsvImport;
    const struct {
        const char* name;
        const char* variable; // TOVRIN_SPREADSHEET; nullptr: unset
        const char* defaults; // mimeapps.list of the user's config; nullptr: none
        const char* cache;    // mimeinfo.cache of the installed applications; nullptr: none
        QString program;
        QStringList args;
    } cases[] = {
        {"variable soffice",
         "soffice",
         nullptr,
         nullptr,
         QStringLiteral("soffice"),
         {import, QStringLiteral("/t/SC.csv")}},
        {"variable full path",
         "/usr/lib/libreoffice/program/soffice",
         nullptr,
         nullptr,
         QStringLiteral("/usr/lib/libreoffice/program/soffice"),
         {import, QStringLiteral("/t/SC.csv")}},
        {"variable other program",
         "/opt/calc/bin/calc",
         nullptr,
         nullptr,
         QStringLiteral("/opt/calc/bin/calc"),
         {QStringLiteral("/t/SC.csv")}},
        {"desktop default LibreOffice",
         nullptr,
         "[Default Applications]\ntext/csv=gone.desktop;libreoffice-calc.desktop;\n",
         nullptr,
         QStringLiteral("libreoffice"),
         {QStringLiteral("--calc"), import, QStringLiteral("/t/SC.csv")}},
        {"desktop default other",
         nullptr,
         "[Default Applications]\ntext/csv=sheets.desktop\n",
         "[MIME Cache]\ntext/csv=libreoffice-calc.desktop;\n",
         QStringLiteral("xdg-open"),
         {QStringLiteral("/t/SC.csv")}},
        {"installed for CSV",
         nullptr,
         nullptr,
         "[MIME Cache]\ntext/csv=libreoffice-calc.desktop;sheets.desktop;\n",
         QStringLiteral("libreoffice"),
         {QStringLiteral("--calc"), import, QStringLiteral("/t/SC.csv")}},
        {"nothing for CSV",
         nullptr,
         nullptr,
         "[MIME Cache]\ntext/plain=libreoffice-calc.desktop;\n",
         QStringLiteral("xdg-open"),
         {QStringLiteral("/t/SC.csv")}},
        // LibreOffice behind a launcher, by a desktop entry or by the variable.
        {"desktop snap through env",
         nullptr,
         "[Default Applications]\ntext/csv=lo-snap.desktop\n",
         nullptr,
         QStringLiteral("env"),
         {QStringLiteral("BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/libreoffice_calc.desktop"),
          QStringLiteral("/snap/bin/libreoffice"), QStringLiteral("--calc"), import, QStringLiteral("/t/SC.csv")}},
        {"desktop flatpak",
         nullptr,
         "[Default Applications]\ntext/csv=lo-flatpak.desktop\n",
         nullptr,
         QStringLiteral("/usr/bin/flatpak"),
         {QStringLiteral("run"), QStringLiteral("--branch=stable"), QStringLiteral("--arch=x86_64"),
          QStringLiteral("--command=libreoffice"), QStringLiteral("org.libreoffice.LibreOffice"),
          QStringLiteral("--calc"), import, QStringLiteral("/t/SC.csv")}},
        {"desktop flatpak forwarding the file",
         nullptr,
         "[Default Applications]\ntext/csv=lo-forward.desktop\n",
         nullptr,
         QStringLiteral("/usr/bin/flatpak"),
         {QStringLiteral("run"), QStringLiteral("--file-forwarding"), QStringLiteral("org.libreoffice.LibreOffice"),
          QStringLiteral("--calc"), import, QStringLiteral("@@u"), QStringLiteral("/t/SC.csv"), QStringLiteral("@@")}},
        {"desktop flatpak of another program",
         nullptr,
         "[Default Applications]\ntext/csv=gnumeric.desktop\n",
         nullptr,
         QStringLiteral("xdg-open"),
         {QStringLiteral("/t/SC.csv")}},
        {"variable flatpak command",
         "flatpak run org.libreoffice.LibreOffice --calc",
         nullptr,
         nullptr,
         QStringLiteral("flatpak"),
         {QStringLiteral("run"), QStringLiteral("org.libreoffice.LibreOffice"), QStringLiteral("--calc"), import,
          QStringLiteral("/t/SC.csv")}},
        {"variable snap run",
         "snap run libreoffice.calc",
         nullptr,
         nullptr,
         QStringLiteral("snap"),
         {QStringLiteral("run"), QStringLiteral("libreoffice.calc"), import, QStringLiteral("/t/SC.csv")}},
        {"variable env and another program",
         "env -u LANG LC_ALL=C gnumeric",
         nullptr,
         nullptr,
         QStringLiteral("env"),
         {QStringLiteral("-u"), QStringLiteral("LANG"), QStringLiteral("LC_ALL=C"), QStringLiteral("gnumeric"),
          QStringLiteral("/t/SC.csv")}},
        {"variable env -u before LibreOffice",
         "env -u LANG /usr/bin/soffice --calc",
         nullptr,
         nullptr,
         QStringLiteral("env"),
         {QStringLiteral("-u"), QStringLiteral("LANG"), QStringLiteral("/usr/bin/soffice"), QStringLiteral("--calc"),
          import, QStringLiteral("/t/SC.csv")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        DesktopEnvironment env(dir.path());
        dir.write(QStringLiteral("share/applications/libreoffice-calc.desktop"), entry("libreoffice --calc %U"));
        dir.write(QStringLiteral("share/applications/sheets.desktop"), entry("\"/opt/my sheets/bin/sheets\" %F"));
        dir.write(QStringLiteral("share/applications/lo-snap.desktop"),
                  entry("env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/libreoffice_calc.desktop "
                        "/snap/bin/libreoffice --calc %U"));
        dir.write(QStringLiteral("share/applications/lo-flatpak.desktop"),
                  entry("/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=libreoffice "
                        "org.libreoffice.LibreOffice --calc %U"));
        dir.write(QStringLiteral("share/applications/lo-forward.desktop"),
                  entry("/usr/bin/flatpak run --file-forwarding org.libreoffice.LibreOffice --calc @@u %U @@"));
        dir.write(QStringLiteral("share/applications/gnumeric.desktop"),
                  entry("/usr/bin/flatpak run --command=libreoffice org.gnumeric.Gnumeric %U"));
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

// An Exec line is read by the desktop-entry rules: string escapes, then quoted words, then field
// codes, the file going where its code stands.
TEST(Spreadsheet, DesktopEntryExecIsReadByTheDesktopEntryRules)
{
    const struct {
        const char* exec; // as it stands in the file
        QStringList before;
        QStringList after;
        const char* around = ""; // the file's word around it, "before|after"; "" when it has its own
    } cases[] = {
        {"\"/opt/my sheets/bin/sheets\" %F", {QStringLiteral("/opt/my sheets/bin/sheets")}, {}},
        {"calc --title=\"100%% sure\" --name=%c %u",
         {QStringLiteral("calc"), QStringLiteral("--title=100% sure"), QStringLiteral("--name=Calc")},
         {}},
        {"a\\sb %f", {QStringLiteral("a"), QStringLiteral("b")}, {}},
        {"\"a\\sb\" %f", {QStringLiteral("a b")}, {}},
        {"\"say \\\\\"hi\\\\\" \\\\\\\\ $\" %f", {QStringLiteral("say \"hi\" \\ $")}, {}},
        {"calc %i %U --end %U", {QStringLiteral("calc")}, {QStringLiteral("--end")}},
        {"calc --from=%k %d %D %n %N %v %m", {QStringLiteral("calc"), QStringLiteral("--from=/e/calc.desktop")}, {}},
        // A %f or %u inside a word: the file goes there.
        {"calc --infile=%f --x", {QStringLiteral("calc")}, {QStringLiteral("--x")}, "--infile=|"},
        {"calc -i%u.csv %F", {QStringLiteral("calc")}, {}, "-i|.csv"},
        {"calc --files=%F", {QStringLiteral("calc"), QStringLiteral("--files=")}, {}},
        {"  calc\t\\t--x  ", {QStringLiteral("calc"), QStringLiteral("--x")}, {}},
        {"%U", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        const auto command =
            platform::execCommand(QString::fromUtf8(c.exec), QStringLiteral("Calc"), QStringLiteral("/e/calc.desktop"));
        EXPECT_EQ(command.beforeFile, c.before);
        EXPECT_EQ(command.afterFile, c.after);
        const QString around = command.fileBefore.isEmpty() && command.fileAfter.isEmpty()
                                   ? QString()
                                   : command.fileBefore + QLatin1Char('|') + command.fileAfter;
        EXPECT_EQ(around, QString::fromUtf8(c.around));
    }
    // Started, the file stands inside its word, never read as an option.
    test::TempDir dir;
    DesktopEnvironment env(dir.path());
    qputenv(shared::kSpreadsheetVariable, "/opt/sheets --infile=%f --x");
    platform::RecordingLauncher launcher;
    EXPECT_TRUE(shared::openInSpreadsheet(launcher, QStringLiteral("-SC.csv")));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].program, QStringLiteral("/opt/sheets"));
    EXPECT_EQ(launcher.launches[0].args, (QStringList{QStringLiteral("--infile=./-SC.csv"), QStringLiteral("--x")}));
}

// A text cell that a spreadsheet would take for a formula is written so that it shows as text;
// every other text stays as it is.
TEST(Spreadsheet, TextCellsNeverReadAsFormulas)
{
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"=SUM(1)", "'=SUM(1)"},
        {"+81 3", "'+81 3"},
        {"-1", "'-1"},
        {"@cmd", "'@cmd"},
        {"  =A1", "'  =A1"},
        {"青葉光学", "青葉光学"},
        {"US5123456", "US5123456"},
        {"a=b", "a=b"},
        {"", ""},
        {"x,=SUM(1),-2", "x,'=SUM(1),'-2"},
        {"＝全角", "＝全角"},
        // A quoted cell is read by what its quotes hold: the "'" goes inside them.
        {"\"=5*6\"", "\"'=5*6\""},
        {"茜雲,\"=5*6\",要覧.csv", "茜雲,\"'=5*6\",要覧.csv"},
        {"  \" @x\"", "  \"' @x\""},
        {"\"+81", "\"'+81"},
        {"\"a=b\",\"\",\"", "\"a=b\",\"\",\""},
        {"\"\"=1", "\"\"=1"},
        {"   　(架空抄録  /d/鵜飼/茜雲要覧.csv  2026/12/12)", "   　(架空抄録  /d/鵜飼/茜雲要覧.csv  2026/12/12)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shared::tableText(QString::fromUtf8(c.text)), QString::fromUtf8(c.written));
    }
}

// A table is Shift-JIS as every file of the program, unless it holds a letter Shift-JIS lacks:
// then UTF-8 with its mark, which LibreOffice is told to read as UTF-8.
TEST(Spreadsheet, TableBytesKeepEveryLetter)
{
    const QStringList plain{QStringLiteral("出願人,1993"), QStringLiteral("青葉光学〜,1")};
    EXPECT_EQ(shared::tableFileBytes(plain), platform::encodeLines(plain));
    const QStringList letters{QStringLiteral("出願人,1993"), QStringLiteral("Müller GmbH,1")};
    EXPECT_EQ(shared::tableFileBytes(letters),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("出願人,1993\r\nMüller GmbH,1\r\n").toUtf8());

    test::TempDir dir;
    qputenv(shared::kSpreadsheetVariable, "localc");
    const struct {
        QStringList lines, readBack;
        QString option;
    } cases[] = {
        {plain, {QStringLiteral("出願人,1993"), QStringLiteral("青葉光学～,1")}, shared::kLibreOfficeCsvImport},
        {letters, letters, shared::kLibreOfficeUtf8CsvImport}};
    for (const auto& [lines, readBack, option] : cases) {
        const QString path = dir.file(QStringLiteral("SC.csv"));
        ASSERT_TRUE(shared::writeTableFile(path, lines));
        EXPECT_EQ(test::readLines(path), readBack); // "〜" as its Windows form
        platform::RecordingLauncher launcher;
        ASSERT_TRUE(shared::openInSpreadsheet(launcher, path));
        ASSERT_EQ(launcher.launches.size(), 1u);
        EXPECT_EQ(launcher.launches[0].args, (QStringList{option, path}));
    }
    qunsetenv(shared::kSpreadsheetVariable);
}

// A table whose Shift-JIS bytes are all valid UTF-8 as well (a word data file or a one-row table of
// words like 罐詰 or ﾗｲﾅｰ) would read back as other letters: written in UTF-8 with its mark, and so
// is the file it is appended to when that holds only ASCII. Any other table stays Shift-JIS.
TEST(Spreadsheet, TableBytesReadBackAsWritten)
{
    const auto S = [](const char16_t* t) { return QString::fromUtf16(t); };
    const auto read = [](const QByteArray& bytes) { return platform::tableLines(bytes).all(); };
    const auto windowsForms = [](QStringList lines) {
        for (QString& line : lines) line = platform::cp932::windowsForms(line);
        return lines;
    };
    QStringList chaining; // the technical words whose Shift-JIS bytes are valid UTF-8
    for (const QString& word : test::technicalWords())
        if (platform::cp932::encode(word).isValidUtf8()) chaining << word;
    ASSERT_GT(chaining.size(), 30);
    const struct {
        const char* name;
        QStringList lines;
        bool utf8;
    } tables[] = {
        {"one word", {S(u"罐詰")}, true},
        {"half-width katakana", {S(u"ﾗｲﾅｰ,ﾜｲﾔｰ")}, true},
        {"a word data file", {S(u"/home/user/batch"), S(u"罐詰,2,AA01,AA02,"), S(u"閾値,1,AA03,")}, true},
        {"the words one a line", chaining, true},
        {"a word that is no UTF-8 before", {S(u"装置"), S(u"罐詰")}, false},
        {"a JIS form", {S(u"〜罐詰")}, false},
        {"ASCII", {S(u"Total,3")}, false},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        const QByteArray bytes = shared::tableFileBytes(t.lines);
        EXPECT_EQ(read(bytes), windowsForms(t.lines));
        EXPECT_EQ(bytes.startsWith(platform::kUtf8Mark), t.utf8);
        if (!t.utf8) EXPECT_EQ(bytes, platform::encodeLines(t.lines));
    }

    // Blocks appended to a Shift-JIS file (a DOS end-of-file byte behind it dropped).
    const QStringList block{S(u"罐詰,2"), S(u"ﾗｲﾅｰ,1")};
    const struct {
        const char* name;
        QByteArray old;
        QStringList oldLines;
        bool utf8;
    } files[] = {
        {"no file yet", {}, {}, true},
        {"ASCII", "Total,3\r\n", {S(u"Total,3")}, true},
        {"ASCII without a last line end", "Total,3\x1A", {S(u"Total,3")}, true},
        {"Shift-JIS", platform::cp932::encode(S(u"装置,3\r\n")), {S(u"装置,3")}, false},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QByteArray bytes = shared::appendedTableBytes(f.old, block);
        EXPECT_EQ(read(bytes), f.oldLines + block);
        EXPECT_EQ(bytes.startsWith(platform::kUtf8Mark), f.utf8);
        if (!f.utf8) EXPECT_TRUE(bytes.startsWith(f.old));
    }
}
