// A result page saved by Chromium (the engine of the program's browser pane) as a single file:
// the form the road tables' single-file save takes, and what every page reader knows it by.
#include "support/LineSources.h"
#include "shared/PatentWebPage.h"
#include "shared/SavedPage.h"
#include "support/InputForms.h"
#include "support/LoopbackServer.h"
#include "support/Pictures.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

using namespace tovrin;

// Chromium saves the page and its drawing as one MIME message: its head names the type
// "multipart/related" as the fixture's does, the start window's check knows it, and the page
// readers read no record of it.
TEST(SingleFileSave, ChromiumsSaveIsKnownAndNotRead)
{
    test::LoopbackServer server;
    const auto form = test::forms::morvelForms().front(); // as the server writes it
    const auto page = test::forms::morvelPage(form);
    server.on("/pat_www/result", {200, page.bytes, "text/html; charset=Shift_JIS"});
    server.on("/pat_www/imageget", {200, test::WhitePicture(30, 20), "image/png"});
    QWebEngineProfile profile;
    QWebEnginePage web(&profile);
    bool loaded = false;
    QObject::connect(&web, &QWebEnginePage::loadFinished, &web, [&](bool) { loaded = true; });
    web.load(server.url(QStringLiteral("/pat_www/result")));
    ASSERT_TRUE(test::waitUntil([&] { return loaded; }, 60000));

    test::TempDir dir;
    const QString saved = dir.file(QStringLiteral("page.mhtml"));
    QWebEngineDownloadRequest* download = nullptr;
    QObject::connect(&profile, &QWebEngineProfile::downloadRequested, &web,
                     [&](QWebEngineDownloadRequest* r) { download = r; });
    web.save(saved, QWebEngineDownloadRequest::MimeHtmlSaveFormat);
    ASSERT_TRUE(test::waitUntil([&] { return download && download->isFinished(); }, 60000));
    ASSERT_EQ(download->state(), QWebEngineDownloadRequest::DownloadCompleted);

    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QByteArray fixture = test::forms::singleFileSave(QStringLiteral("http://x.test/"), "<html></html>", {});
    for (const QByteArray& mark :
         {QByteArray("From: <Saved by Blink>\r\n"), QByteArray("\r\nContent-Type: multipart/related;\r\n")}) {
        EXPECT_TRUE(bytes.startsWith(mark) || bytes.contains(mark)) << mark.toStdString() << "\n"
                                                                    << bytes.left(600).toStdString();
        EXPECT_TRUE(fixture.startsWith(mark) || fixture.contains(mark)) << mark.toStdString();
    }
    EXPECT_TRUE(shared::isSingleFileSave(bytes));
    EXPECT_TRUE(shared::isSingleFileSaveFile(saved));
    EXPECT_FALSE(test::patentWebPageLines(saved).has_value());
}
