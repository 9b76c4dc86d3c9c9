// What a browser leaves of a saved page: the single-file form, attribute text, the page's folders.
#include "platform/PageText.h"
#include "shared/SavedPage.h"
#include "support/HostileFiles.h"
#include "support/InputForms.h"
#include "support/TempDir.h"
#include "support/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tovrin;
using tovrin::test::S;

// A MIME head whose Content-Type is "multipart/related" is a single-file save, however the
// browser folds its lines; a page that only quotes such a head, another MIME type, or a head
// broken by a line that is no header is not.
TEST(SavedPage, ASingleFileSaveIsKnownByItsMimeHead)
{
    const struct {
        const char* name;
        QByteArray head;
        bool single;
    } cases[] = {
        {"Chromium's head, folded", test::forms::singleFileSave(S("http://x.test/p"), "<html></html>", {}), true},
        {"one line, LF, lower case", "mime-version: 1.0\ncontent-type: Multipart/Related; boundary=\"b\"\n\n--b\n",
         true},
        {"the type first", "Content-Type: multipart/related;\r\n boundary=\"b\"\r\n\r\n", true},
        {"a MIME message of another type", "MIME-Version: 1.0\r\nContent-Type: text/html\r\n\r\n<html>", false},
        {"an HTML page quoting the head", "<html><pre>\nContent-Type: multipart/related;\n</pre></html>", false},
        {"a header after the blank line", "From: a\r\n\r\nContent-Type: multipart/related\r\n", false},
        {"a line that is no header before it", "From: a\r\nnot a header\r\nContent-Type: multipart/related\r\n", false},
        {"a byte order mark and HTML", "\xEF\xBB\xBF<html><head><meta charset=\"utf-8\">", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shared::isSingleFileSave(c.head), c.single);
    }
    test::TempDir dir;
    EXPECT_TRUE(shared::isSingleFileSaveFile(dir.write(S("p.mhtml"), cases[0].head)));
    EXPECT_FALSE(shared::isSingleFileSaveFile(dir.file(S("missing.mhtml"))));
    EXPECT_FALSE(shared::isSingleFileSaveFile(dir.path()));
}

// An attribute's value is read with its references decoded, numeric and named alike; a text
// that is no reference stays.
TEST(SavedPage, AttributeTextDecodesReferences)
{
    EXPECT_EQ(shared::attributeText(S("R&amp;D_files/KeyImg.gif")), S("R&D_files/KeyImg.gif"));
    EXPECT_EQ(shared::attributeText(S("a&#38;b&#x26;c")), S("a&b&c"));
    EXPECT_EQ(shared::attributeText(S("M&#252;ller_files/x.gif")), S("Müller_files/x.gif"));
    EXPECT_EQ(shared::attributeText(S("image?a=1&b=2&amp;c")), S("image?a=1&b=2&c"));
    EXPECT_EQ(shared::attributeText(S("&lt;&quot;&apos;&gt;")), S("<\"'>"));
}

// A relative address names a file of the page's own folder or of a "…_files" folder in it;
// one that leaves them ("../", another folder) is outside, as is any address of a server.
TEST(SavedPage, RelativeAddressesAreFilesOfThePagesFolders)
{
    test::TempDir dir;
    const QString page = dir.write(S("R&D.htm"), "<html>");
    const QString folder = QFileInfo(page).absolutePath();
    dir.write(S("R&D_files/US6000001.png"), "PNG");
    EXPECT_EQ(shared::pageFileAddress(S("R&D_files/US6000001.png"), page).path, folder + S("/R&D_files/US6000001.png"));
    EXPECT_EQ(shared::pageFileAddress(S(" ./R&D_files\\US6000001.png"), page).kind, shared::PageFileAddress::InPage);
    for (const char* outside :
         {"../R&D_files/US6000001.png", "other/x.png", "/clips/US6000001.png", "http://x.test/a.png"})
        EXPECT_EQ(shared::pageFileAddress(S(outside), page).kind, shared::PageFileAddress::OutsidePage) << outside;
    // A control character decoded into the name: a NUL would end the name the system reads at a
    // link of the page's folder ("R&D_files/x") leading anywhere. Refused whatever follows it.
    test::TempDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.write(S("outside.png"), "PNG"), dir.file(S("R&D_files/x"))));
    EXPECT_EQ(shared::pageFileAddress(S("R&D_files/x"), page).kind, shared::PageFileAddress::OutsidePage);
    const QString absolute = QUrl::fromLocalFile(folder).toString() + S("/R&D_files/x%00.png");
    for (const QString& control :
         {S("R&D_files/x%00.png"), S("R&D_files/x%00"), absolute, S("R&D_files/US6000001.png%00"),
          S("R&D_files/x%01.png"), S("R&D_files/x%1F"), S("R&D_files/x%7F.png"), S("R&D_files/x%C2%85.png")})
        EXPECT_EQ(shared::pageFileAddress(control, page).kind, shared::PageFileAddress::OutsidePage)
            << control.toStdString();
    EXPECT_TRUE(shared::isPageRelative(S("R&D_files/a.png")));
    EXPECT_FALSE(shared::isPageRelative(S("/icons/pdf.gif")));
    EXPECT_FALSE(shared::isPageRelative(S("https://x.test/a.png")));
}

// The start window's checks of a chosen page open it once and judge the opened file: a named
// pipe at the name is neither waited on (no writer) nor read (a writer's bytes in it).
TEST(SavedPage, TheChecksOfAChosenPageOpenItOnce)
{
    test::TempDir dir;
    const QByteArray head = test::forms::singleFileSave(S("http://x.test/p"), "<html></html>", {});
    const QString empty = dir.file(S("empty.mhtml"));
    ASSERT_TRUE(test::makePipe(empty));
    test::FilledPipe filled(dir.file(S("filled.mhtml")), head);
    ASSERT_TRUE(filled.ok());
    for (const QString& pipe : {empty, dir.file(S("filled.mhtml"))}) {
        SCOPED_TRACE(pipe.toStdString());
        EXPECT_FALSE(shared::isSingleFileSaveFile(pipe));
        EXPECT_EQ(platform::pageTrouble(pipe), platform::PageTrouble::NotAFile);
    }
    EXPECT_TRUE(filled.untouched());
    const QString saved = dir.write(S("p.mhtml"), head), page = dir.write(S("p.htm"), "<html>");
    test::OpenWatch savedOpens(saved), pageOpens(page);
    ASSERT_TRUE(savedOpens.ok() && pageOpens.ok());
    EXPECT_TRUE(shared::isSingleFileSaveFile(saved));
    EXPECT_EQ(savedOpens.opens(), 1);
    EXPECT_EQ(platform::pageTrouble(page), platform::PageTrouble::None);
    EXPECT_EQ(pageOpens.opens(), 1);
}
