// A saved page written by an outsider, through PatWebF (both forms), the split and a browser:
// none of the page's script survives into the files, and the processed file's policy lets the
// browser run our drawing loader and nothing else.
#include "support/FullRecordPage.h"
#include "../SavedPages.h"
#include "patentweb/ClaimsDownload.h"
#include "patentweb/HtmlFileJob.h"
#include "patentweb/PatWeb3KJob.h"
#include "patentweb/ProcessedFile.h"
#include "platform/Cp932.h"
#include "platform/FileReplace.h"
#include "support/QuietJobView.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tovrin;

namespace {

// What a browser would run from an HTML text: a script element or any other active element, an
// on… attribute, a script or data address. Comments and declarations are passed over as the
// browser ends them; quoted values may hold ">".
QStringList activeParts(QString html)
{
    static const QRegularExpression comment(
        QStringLiteral("<!--(?:>|->|.*?--!?>|.*$)|<[!?][^>]*(?:>|$)|</[^A-Za-z>][^>]*(?:>|$)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<([A-Za-z][^\\s/>]*)((?:\"[^\"]*\"|'[^']*'|[^'\">])*)>"));
    static const QRegularExpression attribute(
        QStringLiteral("(?:^|[\\s/\"'])([^\\s/>=\"']+)\\s*(?:=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]*))?"));
    html.remove(comment);
    QStringList found;
    for (auto t = tag.globalMatch(html); t.hasNext();) {
        const auto m = t.next();
        const QString name = m.captured(1).toLower();
        for (const char* bad : {"script", "iframe", "object", "embed", "applet", "frame", "base", "form", "svg"})
            if (name == QLatin1String(bad)) found << m.captured();
        for (auto a = attribute.globalMatch(m.captured(2)); a.hasNext();) {
            const auto am = a.next();
            QString value = am.captured(2).toLower();
            value.remove(QRegularExpression(QStringLiteral("[\\s\"']")));
            if (am.captured(1).toLower().startsWith(QLatin1String("on")) ||
                value.contains(QLatin1String("javascript:")) || value.startsWith(QLatin1String("data:")))
                found << m.captured();
        }
    }
    return found;
}

// The page: a contents-list title with a script, a record whose abstract hides a handler behind
// a ">" in a quoted value, a script address.
QStringList hostilePage()
{
    auto records = test::threeFullRecords();
    records[0].title = QStringLiteral("<script>document.title='page'</script>Motor control device");
    records[0].abstract =
        QStringLiteral("A motor.<img alt=\">\" src=x onerror=\"document.body.setAttribute('data-page','1')\">");
    records[1].abstract = QStringLiteral("<a href=\"jav&#x61;script:alert(1)\">see</a><iframe src=\"x.htm\"></iframe>");
    return test::fullRecordPage(records);
}

struct Files {
    test::TempDir dir;

    QString patWebF(bool table, const QStringList& page = hostilePage())
    {
        test::TestSession t;
        auto& s = t.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.SourceFolder = dir.mkdir(QStringLiteral("data"));
        QFile::copy(QStringLiteral(":/program/qzsjava.htm"), dir.file(QStringLiteral("prog/qzsjava.htm")));
        s.InputFileName = dir.writeLines(QStringLiteral("data/PW.htm"), page);
        s.OutputFileName = table ? QStringLiteral("PW-T.htm") : QStringLiteral("PW-F.htm");
        s.InputKind = shared::kPatentWebInput;
        s.OutputModeCode = QStringLiteral("8");
        s.ListFileKind = table ? 2 : 0;
        s.HeaderText = QStringLiteral("Team A");
        t.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        test::QuietJobView view;
        patentweb::HtmlFileJob job(*t.session, view);
        job.run();
        return job.outputPath();
    }

    // The split of a processed file into a folder typed as a relative name.
    QString split(const QString& processed, const QString& typedFolder)
    {
        test::TestSession t;
        auto& s = t.state();
        s.InputFileName = processed;
        s.SourceFolder = QFileInfo(processed).absolutePath();
        s.OutputModeCode = QStringLiteral("8");
        t.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:") + typedFolder, QStringLiteral("OK")});
        test::QuietJobView view;
        patentweb::PatWeb3KJob job(*t.session, view);
        job.run();
        return QFileInfo(processed).absoluteDir().filePath(typedFolder);
    }
};

QString text(const QString& path) { return platform::cp932::decode(test::readAll(path)); }

QString chromium() { return QStandardPaths::findExecutable(QStringLiteral("chromium")); }

// Each page's DOM after it loaded, from headless Chromium runs side by side, each with a profile of
// its own; no name is resolved, so nothing leaves the machine.
QStringList loadedDoms(const QStringList& files)
{
    std::vector<std::unique_ptr<test::TempDir>> profiles;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const QString& file : files) {
        profiles.push_back(std::make_unique<test::TempDir>());
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(
            chromium(),
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
             QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
             QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
             QStringLiteral("--disable-sync"), QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND"),
             QStringLiteral("--user-data-dir=") + profiles.back()->path(), QStringLiteral("--virtual-time-budget=500"),
             QStringLiteral("--dump-dom"), QUrl::fromLocalFile(file).toString()});
    }
    QStringList doms;
    for (auto& run : runs) {
        if (!run->waitForFinished(90000)) run->kill();
        doms << QString::fromUtf8(run->readAllStandardOutput());
    }
    return doms;
}

} // namespace

TEST(HostilePages, NoScriptOfThePageReachesTheFilesOrTheSplit)
{
    Files f;
    const QString processed = f.patWebF(false);
    const QString table = f.patWebF(true);
    const QString folder = f.split(processed, QStringLiteral("PW-F-KOB"));

    // Our own load handler aside, the processed file's one script is our loader.
    QString p = text(processed);
    ASSERT_TRUE(p.contains(QStringLiteral("GETCLIP_US5123456")));
    ASSERT_EQ(p.count(patentweb::processed::BodyLine()), 1);
    p.remove(patentweb::processed::BodyLine());
    EXPECT_EQ(activeParts(p), QStringList{QStringLiteral("<script type=\"text/javascript\">")});
    EXPECT_EQ(activeParts(p.mid(p.indexOf(QStringLiteral("</script>")))), QStringList{});
    EXPECT_TRUE(p.contains(QStringLiteral("<img alt=\">\" src=x>")));

    QString t = text(table);
    t.remove(patentweb::processed::BodyLine());
    ASSERT_TRUE(t.contains(QStringLiteral("Motor control device<td VALIGN=TOP>Acme Motors Inc")));
    EXPECT_EQ(activeParts(t), QStringList{});
    EXPECT_FALSE(t.contains(QStringLiteral("document.title")));

    // The relative folder is beside the input; every individual file is clean.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QFileInfo(folder).absolutePath(), f.dir.file(QStringLiteral("data")));
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_EQ(files.size(), 3);
    for (const QString& name : files) {
        const QString doc = text(QDir(folder).filePath(name));
        EXPECT_EQ(activeParts(doc), QStringList{}) << name.toStdString();
        EXPECT_TRUE(doc.contains(QStringLiteral("script-src 'none'"))) << name.toStdString();
    }
}

// In the browser: the loader runs (the drawing gets its clip address) and a handler put into
// the file behind the sanitizer's back does not. Without the policy the same handler runs, so
// the test can tell.
TEST(HostilePages, PolicyLetsOnlyOurLoaderRunInChromium)
{
    if (chromium().isEmpty()) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    Files f;
    const QString processed = f.patWebF(false);
    QString page = text(processed);
    const QString injected =
        QStringLiteral("<img src=\"missing.png\" onerror=\"document.body.setAttribute('data-injected','1')\">"
                       "<script>document.body.setAttribute('data-inline','1')</script>");
    page.replace(QStringLiteral("<B>Abstract:</B>"), injected + QStringLiteral("<B>Abstract:</B>"));
    const QString hooked = f.dir.file(QStringLiteral("data/hooked.htm"));
    ASSERT_TRUE(platform::atomicWrite(hooked, platform::cp932::encode(page)));

    // The control: the policy taken out, the same handlers run.
    QString open = page;
    const qsizetype meta = open.indexOf(QStringLiteral("<META http-equiv=\"Content-Security-Policy\""));
    ASSERT_GE(meta, 0);
    open.remove(meta, open.indexOf(QLatin1Char('>'), meta) + 1 - meta);
    const QString unguardedFile = f.dir.file(QStringLiteral("data/open.htm"));
    ASSERT_TRUE(platform::atomicWrite(unguardedFile, platform::cp932::encode(open)));

    const QStringList doms = loadedDoms({hooked, unguardedFile});
    const QString& dom = doms[0];
    ASSERT_TRUE(dom.contains(QStringLiteral("GETCLIP_US5123456"))) << dom.left(2000).toStdString();
    EXPECT_TRUE(dom.contains(
        QStringLiteral("src=\"http://patentweb.example.com:80/cgi-bin/getclip?ticket=&amp;patent=US5123456\"")))
        << dom.left(3000).toStdString();
    EXPECT_FALSE(dom.contains(QStringLiteral("data-injected=")));
    EXPECT_FALSE(dom.contains(QStringLiteral("data-inline=")));

    const QString& unguarded = doms[1];
    EXPECT_TRUE(unguarded.contains(QStringLiteral("data-injected=\"1\""))) << unguarded.left(2000).toStdString();
    EXPECT_TRUE(unguarded.contains(QStringLiteral("data-inline=\"1\"")));
}

// A contents section with the page's search form and a record with a mail link, through
// PatWebF and into Chromium: none of the form's texts shows, the mail link keeps its address.
TEST(HostilePages, SearchFormGoesAndMailLinkStaysInChromium)
{
    if (chromium().isEmpty()) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    auto records = test::threeFullRecords();
    records[0].abstract = QStringLiteral("A motor. Ask <a href=\" mailto:ip@example.com\">the IP desk</a>.");
    QStringList page = test::fullRecordPage(records);
    const qsizetype contents = page.indexOf(QStringLiteral("<font size=4>Table of Contents</font><BR>"));
    ASSERT_GE(contents, 0);
    page.insert(
        contents + 1,
        QStringLiteral(
            "<form action=\"/cgi-bin/mark\"><noscript>Enable scripting to mark records</noscript>"
            "<select name=v><option>Abstract view<option>Claims view</select>"
            "<textarea name=n>Your notes</textarea><input type=submit value=Mark><button>Mark now</button></form>"));
    Files f;
    const QString processed = f.patWebF(false, page);
    const QString file = text(processed);
    ASSERT_TRUE(file.contains(QStringLiteral("GETCLIP_US5123456")));
    const QString dom = loadedDoms({processed}).value(0);
    ASSERT_TRUE(dom.contains(QStringLiteral("GETCLIP_US5123456"))) << dom.left(2000).toStdString();
    for (const QString* shown : {&file, &dom}) {
        for (const char* gone : {"Enable scripting", "Abstract view", "Claims view", "Your notes", "Mark now"})
            EXPECT_FALSE(shown->contains(QLatin1String(gone))) << gone;
    }
    EXPECT_TRUE(dom.contains(QStringLiteral("href=\" mailto:ip@example.com\">the IP desk</a>"))) << dom.toStdString();
}

namespace {
struct SilentClaimsView : patentweb::ClaimsDownloadView {
    void showRunLook() override {}
    void showProgress(const QString&, const QColor&) override {}
    void showFinal(const QString& caption) override { final = caption; }
    void beep() override {}
    QString final;
};
} // namespace

// A megabyte of nested frame pieces in a record: PatWebF and the claims download each take it in
// one pass (the bound only stops a run gone astray: a pass over the megabyte for each piece takes
// hours; the speed of the pass is the bench's).
TEST(HostilePages, NestedFramePiecesOfAMegabyte)
{
    QString nest;
    while (nest.size() < (1 << 20)) nest += QStringLiteral("<ifr<iframe>ame>");
    auto records = test::threeFullRecords();
    records[1].abstract = nest;
    const QStringList page = test::fullRecordPage(records);

    Files f;
    QElapsedTimer timer;
    timer.start();
    const QString processed = f.patWebF(false, page);
    EXPECT_LT(timer.elapsed(), 60000);
    const QString p = text(processed);
    EXPECT_TRUE(p.contains(QStringLiteral("<B>Abstract:</B> ame>ame>")));
    EXPECT_FALSE(p.contains(QStringLiteral("<ifr"), Qt::CaseInsensitive));

    // The claims download reads the saved record page, whose US records it asks claims for.
    auto saved = test::threeRecords();
    saved[1].abstract = nest;
    test::TestSession t;
    t.state().InputFileName = f.dir.writeLines(QStringLiteral("data/PWN.htm"), test::savedPage(saved));
    t.dialogs.queue({QStringLiteral("text:2"), QStringLiteral("Yes")});
    SilentClaimsView view;
    timer.restart();
    patentweb::ClaimsDownload(*t.session, view).run();
    EXPECT_LT(timer.elapsed(), 60000);
    const QString merged = text(f.dir.file(QStringLiteral("data/PWNC.htm")));
    EXPECT_TRUE(merged.contains(QStringLiteral("<B>Abstract:</B> ame>ame>")));
    EXPECT_FALSE(merged.contains(QStringLiteral("<ifr"), Qt::CaseInsensitive));
    EXPECT_FALSE(merged.contains(QStringLiteral("<SCRIPT"), Qt::CaseInsensitive));
}
