#include "browsing/JoinPages.h"
#include "patentweb/ActiveContent.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::browsing;

// An individual file put into the folder by someone else: its title and body reach the joined
// page only as an abstract page shows them, and the joined page lets the browser run the clip
// loader alone.
TEST(JoinSafety, PagesAreMadeSafeAndThePolicyAllowsTheLoaderOnly)
{
    const QStringList hostile{
        QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>"),
        QStringLiteral("<TITLE>US1\" onmouseover=\"steal()</TITLE>"),
        QStringLiteral("<BODY><!TITL><CENTER>Widget<script>steal()</script><!/TITL>"),
        QStringLiteral("<CENTER><B>US1</B></CENTER>"),
        QStringLiteral("<B>Abstract:</B> <img src=x onerror=steal()><a href=\"javascript:steal()\">x</a>"),
        QStringLiteral("</BODY></HTML>")};
    const QStringList script{QStringLiteral("<script>"), QStringLiteral("function runGetClips() {}"),
                             QStringLiteral("</script>")};
    const QString text =
        platform::cp932::decode(JoinedFileBytes({hostile}, script, QStringLiteral("Survey"), JoinOptions{}));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("<HTML><HEAD>") +
                            patentweb::contentSecurityPolicyMeta({QStringLiteral("\nfunction runGetClips() {}\n")},
                                                                 QStringLiteral("runGetClips()")));
    EXPECT_EQ(text.count(QStringLiteral("<script"), Qt::CaseInsensitive), 1);
    // The title's handler is left as text outside the tag; the script and the image's handler go.
    EXPECT_TRUE(text.contains(QStringLiteral(" 1. <A HREF=\"#US1\">US1\" onmouseover=\"steal()</A><br>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<A NAME=\"US1\"></A>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<script>steal")));
    EXPECT_FALSE(text.contains(QStringLiteral("onerror")));
    EXPECT_FALSE(text.contains(QStringLiteral("javascript:")));
    EXPECT_TRUE(text.contains(QStringLiteral("<img src=x>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<!TITL><CENTER>Widget<!/TITL>")));
}
