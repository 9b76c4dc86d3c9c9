/*
 * Tests how a document's front drawing becomes a picture: LoadFrontDrawing copies the chosen
 * drawing file to tokkyo.tif in the program folder, converts it to tokkyo.bmp and loads that
 * picture, and the tests check both work files after each call. FrontDrawingNumber picks which
 * numbered file is the front drawing from the folder's own name, and DrawingFileName turns that
 * number into a six-digit file name. A drawing that gives no picture is reported, with the reason,
 * through an optional out-string. Jobs of codes 1 and 7 must leave neither work file behind.
 */
#include "outputs_support.h"

#include "jobrunner/FrontDrawing.h"
#include "jobrunner/WorkFiles.h"
#include "support/HostileFiles.h"

#include <QBuffer>
#include <QFile>

using namespace tovrin;
using namespace tovrin::test;
using namespace tovrin::test::outputs;

TEST(FrontDrawing, ConvertsEachDocumentsOwnDrawingOnly)
{
    Job job;
    // Folder 0 has a working drawing that loads as 64 by 48, folder 1 has none, and folder 2 has
    // text under a drawing's name.
    job.add({DocFolderBuilder(QStringLiteral("AA98123456")).drawing(), DocFolderBuilder(QStringLiteral("AA98123457")),
             DocFolderBuilder(QStringLiteral("AA98123458")).drawing("not a picture")});
    auto& s = job.ts.state();
    const QString bmp = s.ProgramFolder + QStringLiteral("/tokkyo.bmp");
    const QString tif = s.ProgramFolder + QStringLiteral("/tokkyo.tif");

    const QImage first = jobrunner::LoadFrontDrawing(*job.ts.session, job.folders[0]);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(64, 48));
    EXPECT_TRUE(QFile::exists(bmp));
    // The tif matches the size of 000002, the front drawing of an AA folder.
    EXPECT_EQ(QFile(tif).size(), QFile(job.folders[0] + QStringLiteral("/000002")).size());

    // No drawing: the bitmap of the document before is not taken for this one.
    EXPECT_TRUE(jobrunner::LoadFrontDrawing(*job.ts.session, job.folders[1]).isNull());
    // The bitmap from the first call is gone once the next document has no drawing, so a stale
    // picture cannot be loaded for it.
    EXPECT_FALSE(QFile::exists(bmp));

    EXPECT_TRUE(jobrunner::LoadFrontDrawing(*job.ts.session, job.folders[0]).width() == 64);
    // Calling the conversion directly shows the two steps apart: the copy to tokkyo.tif is made,
    // but no tokkyo.bmp comes out.
    EXPECT_FALSE(jobrunner::ConvertFrontDrawing(*job.ts.session, job.folders[2] + QStringLiteral("/000002")));
    EXPECT_FALSE(QFile::exists(bmp));
    EXPECT_TRUE(QFile::exists(tif)); // the copy is made, the conversion fails

    jobrunner::RemoveDrawingWorkFiles(s.ProgramFolder);
    EXPECT_FALSE(QFile::exists(tif));
}

TEST(FrontDrawing, PrintedAndTextJobsLeaveNoWorkFiles)
{
    // The same cleanup is checked for both job codes, each in a fresh job.
    for (const char* code : {"1", "7"}) {
        SCOPED_TRACE(code);
        Job job;
        job.add(
            {publishedDoc(QStringLiteral("AA98123456"), U(u"特開平１０－１２３４５６"), U(u"紙送り装置")).drawing()});
        job.ts.state().OutputFileName = QStringLiteral("L.TXT");
        ASSERT_TRUE(job.run(QString::fromLatin1(code)));
        EXPECT_FALSE(QFile::exists(job.ts.state().ProgramFolder + QStringLiteral("/tokkyo.tif")));
        EXPECT_FALSE(QFile::exists(job.ts.state().ProgramFolder + QStringLiteral("/tokkyo.bmp")));
    }
}

TEST(FrontDrawing, ChoiceLooksAtTheFoldersOwnNameOnly)
{
    // The cases fix which folder names give drawing 3 and which give 2, and show that parent
    // directories, a login name and a trailing slash do not change the choice.
    const struct {
        const char* path;
        int number;
    } cases[] = {
        {"/home/matt/Database_Data/batch/AA98123456", 2}, // "tt" in the login name
        {"/home/ootani/Database_Data/batch/AA98123456", 2},
        {"/data/books/AA98123456/", 2},
        {"/home/matt/Database_Data/batch/TT98123456", 3},
        {"/data/OO00012345", 3},
        {"/data/xTt12345678", 3},
        {"/data/xoo12345678", 3},
        {"/data/tT98123456", 2}, // case matters: "tT" and "oO" are no marks
        {"/data/oO98123456", 2},
        {"AA98123456", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(jobrunner::FrontDrawingNumber(QString::fromLatin1(c.path)), c.number);
    }
    EXPECT_EQ(jobrunner::DrawingFileName(2), QStringLiteral("000002"));
    EXPECT_EQ(jobrunner::DrawingFileName(12), QStringLiteral("000012"));
}

// Both folders hold a 20 by 30 file 000003, but only the TT folder takes it; the AA folder still
// loads its 64 by 48 file 000002.
TEST(FrontDrawing, KindWithDrawingsFromThreeTakesItsThirdFile)
{
    Job job;
    QImage other(20, 30, QImage::Format_RGB32);
    other.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    other.save(&buffer, "PNG");
    job.add({DocFolderBuilder(QStringLiteral("TT98123456")).drawing().file(QStringLiteral("000003"), png),
             DocFolderBuilder(QStringLiteral("AA98123457")).drawing().file(QStringLiteral("000003"), png)});
    EXPECT_EQ(jobrunner::LoadFrontDrawing(*job.ts.session, job.folders[0]).size(), QSize(20, 30));
    EXPECT_EQ(jobrunner::LoadFrontDrawing(*job.ts.session, job.folders[1]).size(), QSize(64, 48));
}

// A drawing that gives no picture is put in the files passed over, with why: a copy cut in
// mid-strip and a text under a drawing's name do not decode, an empty file is empty, a link to a
// device is no regular file. A drawing that converts puts nothing there.
TEST(FrontDrawing, ADrawingThatGivesNoPictureIsNamedWithWhy)
{
    // The first half of a valid TIFF is a copy cut in mid-strip.
    const QByteArray whole = DocFolderBuilder::smallTiff();
    Job job;
    job.add({DocFolderBuilder(QStringLiteral("AA98123456")).drawing(whole.left(whole.size() / 2)),
             DocFolderBuilder(QStringLiteral("AA98123457")).file(QStringLiteral("000002"), QByteArray()),
             DocFolderBuilder(QStringLiteral("AA98123458")).drawing("not a picture\r\n"),
             DocFolderBuilder(QStringLiteral("AA98123459")), DocFolderBuilder(QStringLiteral("AA98123460")).drawing()});
    ASSERT_TRUE(linkToDevZero(job.folders[3] + QStringLiteral("/000002")));
    // The reasons go with the folders in order; the last one converts, so it has no reason.
    const char16_t* why[] = {u"（図面として読めません）", u"（空のファイルです）", u"（図面として読めません）",
                             u"（通常のファイルではありません）", u""};
    for (size_t i = 0; i < std::size(why); ++i) {
        SCOPED_TRACE(i);
        // The preset text shows that a successful load leaves the out-string alone, while a
        // failure replaces it instead of appending to it.
        QString passedOver = QStringLiteral("left over");
        const QImage picture = jobrunner::LoadFrontDrawing(*job.ts.session, job.folders[i], &passedOver);
        EXPECT_EQ(picture.isNull(), i < 4);
        const QString expected = i < 4 ? job.folders[i] + QStringLiteral("/000002") + QString::fromUtf16(why[i])
                                       : QStringLiteral("left over");
        EXPECT_EQ(passedOver, expected);
    }
}
