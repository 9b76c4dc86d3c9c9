/*
 * Checks how patent and utility-model number texts become the server's document keys, and how the
 * server and help pages are handed to a test session's browser launcher. The first test runs a
 * table of number texts through serverDocumentKey. The second sets the session state, calls
 * openServerPage and openHelpPage, and reads back the BrowserStart result and the arguments the
 * launcher recorded.
 */
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "viewer/ServerPage.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::viewer;

TEST(ServerPage, DocumentKeys)
{
    // Each case pairs a number text with the key it should give. A text the function leaves alone,
    // such as the 実用新案1012345 and 意匠 entries, expects itself back, and the empty text expects an
    // empty key. The full-width WO text expects the same key as its ASCII form.
    const struct {
        const char16_t* number;
        const char16_t* key;
    } cases[] = {
        {u"特許2512345", u"PP02512345"},
        {u"実用新案2312345", u"QQ02312345"},
        {u"実用新案3012345", u"VV03012345"},
        {u"実用新案1012345", u"実用新案1012345"},
        {u"特開平11-1234", u"AA99001234"},
        {u"特表平7-50012", u"TT95050012"},
        {u"実開平11-1234", u"UU99001234"},
        {u"実開平3-1234", u"UU001234"},
        {u"特公平5-12", u"BB93000012"},
        {u"実公平8-7", u"YY96000007"},
        {u"意匠平8-7", u"意匠平8-7"},
        {u"特開平11", u"AA"},
        {u"特開2000-123(P2000-123A)", u"AA00000123"},
        {u"特表2001-500(P2001-500A)", u"AA01000500"},
        {u"特開2000-123", u"AA00000123"},
        {u"WO98/12345", u"OO98012345"},
        {u"WO2005/012345", u"OO05012345"},
        {u"ＷＯ２００５／０１２３４５", u"OO05012345"},
        {u"WO2019/7", u"OO19000007"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        // All cases share one test body, so the trace puts the failing number into the failure
        // output.
        SCOPED_TRACE(QString::fromUtf16(c.number).toStdString());
        EXPECT_EQ(serverDocumentKey(QString::fromUtf16(c.number)), QString::fromUtf16(c.key));
    }
}

TEST(ServerPage, OpensTheFirstServersPageAndTheHelpPage)
{
    test::TestSession ts;
    test::TempDir program;
    auto& s = ts.state();
    s.ProgramFolder = program.path();
    s.ServerAddress = QStringLiteral("patserv.example");
    s.ServerAddress2 = QStringLiteral("other.example");
    // ServerChoice selects 2, yet the expected URL is built from ServerAddress, so the first
    // server is expected whatever the choice.
    s.ServerChoice = 2;
    EXPECT_EQ(openServerPage(*ts.session, QStringLiteral("特許2512345")), BrowserStart::Started);
    // Opening the page also leaves the derived key in the session's DocumentKey.
    EXPECT_EQ(s.DocumentKey, QStringLiteral("PP02512345"));
    ASSERT_EQ(ts.launcher.launches.size(), 1u);
    EXPECT_EQ(ts.launcher.launches[0].args,
              QStringList{QStringLiteral("http://patserv.example/pat_www/document?PP02512345/sel.htm-*OFFLINE")});
    // Started from the number text each time: a second click gives the same page.
    EXPECT_EQ(openServerPage(*ts.session, QStringLiteral("特許2512345")), BrowserStart::Started);
    EXPECT_EQ(ts.launcher.launches[1].args, ts.launcher.launches[0].args);
    // A WO number of a four-digit year opens its own document, not the Japanese "AA05…".
    EXPECT_EQ(openServerPage(*ts.session, QStringLiteral("WO2005/012345")), BrowserStart::Started);
    EXPECT_EQ(ts.launcher.launches.back().args,
              QStringList{QStringLiteral("http://patserv.example/pat_www/document?OO05012345/sel.htm-*OFFLINE")});
    ts.launcher.launches.pop_back();

    // A launcher whose start fails gives NoBrowser, but the attempt is still recorded as a launch.
    ts.launcher.startResult = false;
    EXPECT_EQ(openServerPage(*ts.session, QStringLiteral("特許2512345")), BrowserStart::NoBrowser);
    ts.launcher.startResult = true;
    // No server, or one that makes no address: nothing is started.
    for (const char* server : {"", "bad host/x y"}) {
        s.ServerAddress = QString::fromLatin1(server);
        EXPECT_EQ(openServerPage(*ts.session, QStringLiteral("特許2512345")), BrowserStart::NoAddress);
    }
    // The count traces as three successful opens, less the one popped, plus the failed start, and
    // nothing for the two NoAddress cases.
    EXPECT_EQ(ts.launcher.launches.size(), 3u);

    // With no help.htm in the program folder there is no address. Once the file exists, its path
    // is the launcher's only argument.
    EXPECT_EQ(openHelpPage(*ts.session), BrowserStart::NoAddress);
    program.write(QStringLiteral("help.htm"), "<html></html>");
    EXPECT_EQ(openHelpPage(*ts.session), BrowserStart::Started);
    EXPECT_EQ(ts.launcher.launches.back().args, QStringList{program.file(QStringLiteral("help.htm"))});
}
