#include "shared/PatentWebPage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;

// The marks that cut a page into records come back in the server's form whatever case a browser
// saved them in; the rest of the line (text, other tags, attribute values) stands.
TEST(PatentWebPage, RecordMarksInAnyCaseReadAsTheServerWritesThem)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<hr><b>Record 2</b><br>", "<HR><B>Record 2</B><br>"},
        {"<center><b>US 6000001</b></center>", "<CENTER><B>US 6000001</B></CENTER>"},
        {"<B>RECORD 3</B>", "<B>Record 3</B>"},
        {"<b>Abstract:</b> Ä <a href=\"/x/Y.gif\">More</a>", "<B>Abstract:</B> Ä <a href=\"/x/Y.gif\">More</a>"},
        {"<B>Record 1</B><HR>", "<B>Record 1</B><HR>"},
        {"no marks", "no marks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        QString line = QString::fromUtf8(c.in);
        shared::canonicalPatentWebMarks(line);
        EXPECT_EQ(line, QString::fromUtf8(c.out));
    }
    EXPECT_TRUE(shared::hasPatentWebSign(QStringLiteral("<title>PatSearch</title>")));
    EXPECT_TRUE(shared::hasPatentWebSign(QStringLiteral("<FONT>micropatent</FONT>")));
    EXPECT_FALSE(shared::hasPatentWebSign(QStringLiteral("<title>Other</title>")));
}

TEST(PatentWebPage, ASavedPageIsReadByItsCharacterSet)
{
    test::TempDir dir;
    const QString path = dir.write(QStringLiteral("p.htm"), QStringLiteral("<html><head><meta charset=\"utf-8\"></head>\n"
                                                                          "<hr><b>Record 1</b> Müller — x\n")
                                                                .toUtf8());
    const QStringList want{QStringLiteral("<html><head><meta charset=\"utf-8\"></head>"),
                           QStringLiteral("<HR><B>Record 1</B> Müller — x")};
    EXPECT_EQ(shared::readPatentWebPageLines(path).value_or(QStringList()), want);
    QStringList streamed;
    EXPECT_TRUE(shared::forEachPatentWebPageLine(path, [&](const QString& l) {
        streamed << l;
        return true;
    }));
    EXPECT_EQ(streamed, want);
}
