#include "outputs_support.h"

#include "jobrunner/FrontDrawing.h"

#include <QFile>

using namespace tovrin;
using namespace tovrin::test;
using namespace tovrin::test::outputs;

TEST(FrontDrawing, ConvertsEachDocumentsOwnDrawingOnly)
{
    Job job;
    job.add({DocFolderBuilder(QStringLiteral("AA98123456")).drawing(),
             DocFolderBuilder(QStringLiteral("AA98123457")),
             DocFolderBuilder(QStringLiteral("AA98123458")).drawing("not a picture")});
    auto& s = job.ts.state();
    const QString bmp = s.ProgramFolder + QStringLiteral("/tokkyo.bmp");
    const QString tif = s.ProgramFolder + QStringLiteral("/tokkyo.tif");

    const QImage first = jobrunner::LoadFrontDrawing(*job.ts.session, job.folders[0]);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(64, 48));
    EXPECT_TRUE(QFile::exists(bmp));
    EXPECT_EQ(QFile(tif).size(), QFile(job.folders[0] + QStringLiteral("/000002")).size());

    // No drawing: the bitmap of the document before is not taken for this one.
    EXPECT_TRUE(jobrunner::LoadFrontDrawing(*job.ts.session, job.folders[1]).isNull());
    EXPECT_FALSE(QFile::exists(bmp));

    EXPECT_TRUE(jobrunner::LoadFrontDrawing(*job.ts.session, job.folders[0]).width() == 64);
    EXPECT_FALSE(jobrunner::ConvertFrontDrawing(*job.ts.session, job.folders[2] + QStringLiteral("/000002")));
    EXPECT_FALSE(QFile::exists(bmp));
    EXPECT_TRUE(QFile::exists(tif)); // the copy is made, the conversion fails

    jobrunner::RemoveDrawingWorkFiles(s.ProgramFolder);
    EXPECT_FALSE(QFile::exists(tif));
}

TEST(FrontDrawing, PrintedAndTextJobsLeaveNoWorkFiles)
{
    for (const char* code : {"1", "7"}) {
        SCOPED_TRACE(code);
        Job job;
        job.add({publishedDoc(QStringLiteral("AA98123456"), U(u"特開平１０－１２３４５６"), U(u"紙送り装置")).drawing()});
        job.ts.state().OutputFileName = QStringLiteral("L.TXT");
        ASSERT_TRUE(job.run(QString::fromLatin1(code)));
        EXPECT_FALSE(QFile::exists(job.ts.state().ProgramFolder + QStringLiteral("/tokkyo.tif")));
        EXPECT_FALSE(QFile::exists(job.ts.state().ProgramFolder + QStringLiteral("/tokkyo.bmp")));
    }
}
