#include "patentweb/TranslationHandOff.h"
#include "support/Text.h"
#include "SavedPages.h"
#include "support/BrowserSavedPage.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::patentweb;

namespace {

using tovrin::test::S;

struct ProgressView : HandOffView {
    void showProgress(const QString& text) override
    {
        progress << text;
        if (stopAt && progress.size() == stopAt) handOff->stop();
    }
    void hideProgress() override { hidden = true; }
    QStringList progress;
    bool hidden = false;
    int stopAt = 0;
    TranslationHandOff* handOff = nullptr;
};

class HandOffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.state().ProductTitle = S("TovrinEx");
        t.state().TranslatorPath = S("/opt/pattranser/patej4");
    }
    bool run(const QStringList& page)
    {
        t.state().InputFileName = dir.writeLines(S("PW.htm"), page);
        t.dialogs.queue(S("OK"));
        TranslationHandOff h(*t.session, view);
        view.handOff = &h;
        return h.run();
    }
    test::TempDir dir;
    test::TestSession t;
    ProgressView view;
};

} // namespace

TEST_F(HandOffTest, ThreeRecordsOnTheClipboardAndTheTranslatorStarted)
{
    t.clipboard.setText(S("old"));
    ASSERT_TRUE(run(test::savedPage(test::threeRecords())));
    const QString clip = t.clipboard.text();
    EXPECT_TRUE(clip.startsWith(S(" US5123456B1 , - 1/ 3-\n, :TI: Motor control device\n\\|  AB: \\|")))
        << clip.toStdString();
    EXPECT_TRUE(clip.contains(S("\\|  AB: \\|Abstract: A motor control device has a motor and a sensor.\r\n \r\n"
                                "\\| ED: \\|\r\n\r\nUS2003")))
        << clip.toStdString();
    EXPECT_TRUE(clip.contains(S("US20030012345A1 , - 2/ 3-\n, :TI: Sensor housing\n")));
    EXPECT_TRUE(clip.contains(S("EP1234567A2 , - 3/ 3-\n")));
    EXPECT_EQ(clip.count(S("\\| ED: \\|")), 3);
    EXPECT_FALSE(clip.contains(QLatin1Char('<')));

    ASSERT_EQ(t.launcher.launches.size(), 1u);
    EXPECT_EQ(t.launcher.launches[0].program, S("/opt/pattranser/patej4"));
    EXPECT_EQ(t.launcher.launches[0].args, QStringList{S("/C")});
    EXPECT_EQ(t.state().TranslationPending, 1);
    EXPECT_EQ(view.progress.first(), S("準備　1%"));
    EXPECT_EQ(view.progress.last(), S("準備　 100%"));
    EXPECT_TRUE(view.hidden);
}

// A page saved by today's browsers (every tag in lower case, values quoted) hands the
// translator the texts of the server's page: its "</pre>" starts the records, its anchors start
// the blocks, its "<p>" ends a text and becomes a line end.
TEST_F(HandOffTest, APageSavedTodayHandsOverTheServersTexts)
{
    const QStringList page = test::savedPage(test::threeRecords());
    QStringList saved;
    for (const QString& line : page) saved << test::AsSavedByBrowser(line);
    QString clips[2];
    for (int lower = 0; lower < 2; ++lower) {
        t.clipboard.setText(S("old"));
        ASSERT_TRUE(run(lower ? saved : page));
        clips[lower] = t.clipboard.text();
    }
    EXPECT_EQ(clips[0].count(S("\\| ED: \\|")), 3) << clips[0].toStdString();
    EXPECT_EQ(clips[1], clips[0]);
}

TEST_F(HandOffTest, TranslatorThatCannotStart)
{
    t.state().TranslatorPath.clear();
    t.launcher.startResult = false;
    run(test::savedPage(test::threeRecords()));
    ASSERT_EQ(t.launcher.launches.size(), 1u);
    EXPECT_EQ(t.launcher.launches[0].program, kDefaultTranslatorPath);
    EXPECT_EQ(t.dialogs.messages().last(), kTranslatorMissing);
    EXPECT_EQ(t.state().TranslationPending, 0);
    EXPECT_TRUE(t.clipboard.text().contains(S("US5123456B1")));
}

TEST_F(HandOffTest, UnreadableInputIsNamed)
{
    t.state().InputFileName = dir.file(S("gone.htm"));
    t.dialogs.queue(S("OK"));
    EXPECT_FALSE(TranslationHandOff(*t.session, view).run());
    EXPECT_TRUE(t.dialogs.messages().last().endsWith(S("gone.htm")));
    EXPECT_TRUE(view.hidden);
    EXPECT_TRUE(t.launcher.launches.empty());
}

TEST_F(HandOffTest, ClaimsMergedRecordsAndCleaning)
{
    test::PageRecord field{S("US5123456 B1"), S("Motor"), S("A motor&nbsp;device.<P>It turns.<!-- note <B>x</B> -->")};
    field.extra = S("<BR>\r\n<B>Claim:</B>\r\n<BR>1. A motor.<BR><BR>");
    test::PageRecord all{S("US5123457 B1"), S("Rotor"), S("A rotor.")};
    all.extra = S("<BR>\r\n<B>Claim(s):</B>\r\n<BR>1. A rotor.<BR><BR>");
    QStringList page = test::savedPage({field, all});
    // The field block of the download stands before the abstract line.
    page.replace(
        page.indexOf(S("<B>Abstract:</B> A motor&nbsp;device.<P>It turns.<!-- note <B>x</B> --><P>")),
        S("<BR><B>Field: </B>Motors.<BR><B>Abstract:</B> A motor&nbsp;device.<P>It turns.<!-- note <B>x</B> --><P>"));
    run(page);
    const QString clip = t.clipboard.text();
    // Field, abstract and first claim; a line break for "<P>", one blank for "&nbsp;", no comment.
    EXPECT_TRUE(clip.contains(S("\\|  AB: \\|Field: Motors.Abstract: A motor device.\r\nIt turns.")))
        << clip.toStdString();
    EXPECT_TRUE(clip.contains(S("  Claim: 1. A motor. \r\n\\| ED: \\|")));
    EXPECT_FALSE(clip.contains(S("note")));
    // With all claims the text is the abstract alone.
    const QString rotor = clip.mid(clip.indexOf(S(":TI: Rotor")));
    EXPECT_TRUE(rotor.startsWith(S(":TI: Rotor\n\\|  AB: \\|Abstract: A rotor.\r\n  \r\n\\| ED: \\|")))
        << rotor.toStdString();
}

TEST_F(HandOffTest, StopKeepsTheClipboardAndNextPressStartsAfresh)
{
    t.clipboard.setText(S("kept"));
    view.stopAt = 2;
    EXPECT_FALSE(run(test::savedPage(test::threeRecords())));
    EXPECT_EQ(t.clipboard.text(), S("kept"));
    EXPECT_TRUE(t.launcher.launches.empty());
    EXPECT_EQ(t.state().TranslationPending, 0);

    view = ProgressView{};
    ASSERT_TRUE(run(test::savedPage(test::threeRecords())));
    EXPECT_EQ(t.clipboard.text().count(S(":TI:")), 3);
    EXPECT_TRUE(t.clipboard.text().contains(S(" 1/ 3-")));
}

TEST(HandOffBlocks, RecordWithoutMarkersGetsEmptyTexts)
{
    int k = 4;
    const auto blocks = translationBlocks(S(" <A NAME=\"US1\"> <CENTER><B>US1</B></CENTER> nothing else"), k, 9);
    ASSERT_TRUE(blocks);
    EXPECT_EQ(*blocks, S("US1 , - 5/ 9-\n, :TI: \n\\|  AB: \\|\r\n\\| ED: \\|\r\n\r\n"));
    EXPECT_EQ(k, 5);
    // Two anchors in one record text give two blocks; a split spelling of the abstract is mended.
    const auto two =
        translationBlocks(S(" <A NAME=\"US1\"><CENTER><B>US1</B><CENTER><B>One</B> Abstr act: </B>First.<B>US.Class"
                            " <A NAME=\"US2\"><CENTER><B>US2</B><CENTER><B>Two</B> <B>Abst ract:</B> Second.<P>"),
                          k, 9);
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->contains(S("US1 , - 6/ 9-\n, :TI: One\n\\|  AB: \\|Abstract: First.\r\n")));
    EXPECT_TRUE(two->contains(S("US2 , - 7/ 9-\n, :TI: Two\n\\|  AB: \\|Abst ract: Second.")));
}

// A record whose text starts before its anchor (no title after it) ended before that anchor, and
// the search went back to it for ever; it goes on after the anchor. Comments and tags of a long
// record go in one pass.
TEST(HandOffBlocks, TextBeforeItsAnchorEndsTheSearch)
{
    int k = 0;
    const auto blocks = translationBlocks(S("<B>Abstract: one two three<B>x <A NAME=\"US1\"><CENTER><B>US1</B>"), k, 1);
    ASSERT_TRUE(blocks);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(*blocks, S("US1 , - 1/ 1-\n, :TI: \n\\|  AB: \\|Abstract: one two three\r\n\\| ED: \\|\r\n\r\n"));
    EXPECT_EQ(cleanTranslationText(S("a<!--x-->").repeated(50000) + S("<!<!--y-->--z-->b<P><i>c")),
              S("a").repeated(50000) + S("b\r\nc"));
}
