#include "jobrunner/FitDrawing.h"
#include "viewer/ViewerDrawing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace tovrin::viewer;
using namespace tovrin::jobrunner;

TEST(FitDrawing, ShrinksStepByStepUntilBothSidesFit)
{
    const struct {
        double w, h, factor, boxH, boxW;
        int steps;
    } cases[] = {
        {50, 50, 0.9, 100, 100, 1},    // fits already: shrunk once all the same
        {100, 100, 0.9, 90, 90, 1},    // equal to the box after one step fits
        {100, 100, 0.9, 89.9, 200, 2}, // height decides
        {100, 100, 0.9, 200, 80, 3},   // width decides: 90, 81, 72.9
        {400, 300, 0.85, 80, 60, 12},  // printed drawings' box: width 400 to 56.9
        {20, 20, 0.85, 40, 30, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH);
        const FitResult r = FitDrawing({c.w, c.h}, c.factor, c.boxH, c.boxW);
        EXPECT_TRUE(r.fits);
        EXPECT_EQ(r.steps, c.steps);
        EXPECT_NEAR(r.size.width, c.w * std::pow(c.factor, c.steps), 1e-9);
        EXPECT_NEAR(r.size.height, c.h * std::pow(c.factor, c.steps), 1e-9);
        EXPECT_LE(r.size.height, c.boxH + 1e-6);
        EXPECT_LE(r.size.width, c.boxW + 1e-6);
    }
}

TEST(FitDrawing, BoxThatCannotBeReachedStopsBounded)
{
    for (const auto& box : {std::pair{0.0, 50.0}, std::pair{50.0, -3.0}}) {
        const FitResult r = FitDrawing({100, 100}, 0.9, box.first, box.second);
        EXPECT_FALSE(r.fits);
        EXPECT_EQ(r.steps, kFitDrawingMaxSteps);
    }
    EXPECT_FALSE(FitDrawing({100, 100}, 1.0, 50, 50).fits);
}

TEST(FitDrawing, PictureOwnSizeIsFifteenTwipsAPixel)
{
    const DrawingSize s = pictureOwnSize(QImage(96, 192, QImage::Format_Mono));
    EXPECT_NEAR(s.width, 25.4, 1e-9);
    EXPECT_NEAR(s.height, 50.8, 1e-9);
    EXPECT_EQ(pictureOwnSize(QImage()).width, 0);
}

// --- drawing files, conversion, zoom and pan ---------------------------------------------------

#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "viewer/ViewerDrawing.h"

#include <QFileInfo>
#include <QImage>

namespace {

QString drawingFolder(const tovrin::test::TempDir& root, const QString& name, std::initializer_list<int> numbers)
{
    for (int n : numbers)
        root.write(name + QStringLiteral("/0000%1").arg(n, 2, 10, QLatin1Char('0')),
                   tovrin::test::DocFolderBuilder::smallTiff());
    return root.mkdir(name);
}

} // namespace

TEST(ViewerDrawing, CountsTheDrawingFilesFromTheFirstOne)
{
    tovrin::test::TempDir root;
    const struct {
        const char* name;
        std::initializer_list<int> numbers;
        int count;
        bool none;
        int first;
    } cases[] = {
        {"AA98000001", {2, 3, 4, 5}, 4, false, 2},
        {"AA98000002", {3, 4}, 2, false, 3}, // no 000002: the drawings begin at 000003
        {"AA98000003", {}, 0, true, 3},
        {"AA98000004", {2, 3, 5}, 2, false, 2}, // a gap ends the count
        {"TT98000005", {2, 3, 4}, 2, false, 3}, // a kind whose drawings begin at 000003
        {"AA98000006", {2}, 1, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto files = countDrawings(drawingFolder(root, QString::fromLatin1(c.name), c.numbers));
        EXPECT_EQ(files.count, c.count);
        EXPECT_EQ(files.noDrawing, c.none);
        EXPECT_EQ(files.firstNumber, c.first);
    }
    // "TT" in a parent folder does not count.
    EXPECT_EQ(countDrawings(drawingFolder(root, QStringLiteral("TTbatch/AA98000007"), {2, 3})).count, 2);
    EXPECT_EQ(countDrawings(QString()).count, 0);
}

TEST(ViewerDrawing, ConvertsTheChosenDrawingAndNeverLeavesAnOldBitmap)
{
    tovrin::test::TempDir root, program;
    tovrin::test::TestSession ts;
    ts.state().ProgramFolder = program.path();
    // 000003 is not a readable drawing: the third drawing falls back to 000004.
    const QString folder = drawingFolder(root, QStringLiteral("AA98000001"), {2});
    root.write(QStringLiteral("AA98000001/000004"), tovrin::test::DocFolderBuilder::smallTiff());
    const auto files = countDrawings(folder);
    ASSERT_EQ(files.count, 1);

    const QString bmp = prepareDrawing(*ts.session, folder, files, 0);
    EXPECT_EQ(bmp, program.file(QStringLiteral("tokkyo.bmp")));
    const QImage first(bmp);
    EXPECT_EQ(first.size(), QSize(64, 48));
    EXPECT_TRUE(QFileInfo::exists(program.file(QStringLiteral("tokkyo.tif"))));

    // Index 1 finds no 000003 and falls back to 000004.
    EXPECT_FALSE(QImage(prepareDrawing(*ts.session, folder, files, 1)).isNull());
    // Index 10: nothing from 000012 on: both work files are gone, no picture is left.
    prepareDrawing(*ts.session, folder, files, 10);
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("tokkyo.bmp"))));
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("tokkyo.tif"))));
    // A folder without drawings converts nothing and clears the work files too.
    prepareDrawing(*ts.session, folder, files, 0);
    prepareDrawing(*ts.session, root.mkdir(QStringLiteral("AA98000009")), DrawingFiles{}, 0);
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("tokkyo.bmp"))));
}

TEST(ViewerDrawing, CounterZoomAndPan)
{
    EXPECT_EQ(drawingCounter(1, 5), QStringLiteral("図2/5"));
    EXPECT_EQ(drawingCounter(0, 0), QStringLiteral("図0/0"));

    // A drag from (10, 10) to (30, 40) in a pane 108 x 137 mm.
    const auto z = zoomDrawing(10, 10, 30, 40, 108, 137, QRectF(2, 6.3, 50, 60));
    ASSERT_TRUE(z);
    EXPECT_NEAR(z->factor, 110.0 / 30.0, 1e-9);
    EXPECT_NEAR(z->image.top(), -36.667, 1e-3);
    EXPECT_NEAR(z->image.left(), -36.667, 1e-3);
    EXPECT_NEAR(z->image.width(), 50 * 110.0 / 30.0, 1e-9);
    EXPECT_EQ(z->vValue, 25);
    EXPECT_EQ(z->hValue, 20);
    // The horizontal ratio decides when it is the smaller.
    EXPECT_NEAR(zoomDrawing(0, 0, 81, 10, 108, 137, {})->factor, 1.0, 1e-9);
    // Too low, too narrow or a click: no zoom.
    EXPECT_FALSE(zoomDrawing(10, 10, 30, 11.9, 108, 137, {}));
    EXPECT_FALSE(zoomDrawing(10, 10, 11.9, 40, 108, 137, {}));
    EXPECT_FALSE(zoomDrawing(10, 10, 10, 10, 108, 137, {}));
    // Dragged from any other corner: the same rectangle.
    for (const auto& corners :
         {std::array{30.0, 40.0, 10.0, 10.0}, std::array{30.0, 10.0, 10.0, 40.0}, std::array{10.0, 40.0, 30.0, 10.0}}) {
        const auto o = zoomDrawing(corners[0], corners[1], corners[2], corners[3], 108, 137, QRectF(2, 6.3, 50, 60));
        ASSERT_TRUE(o);
        EXPECT_EQ(o->image, z->image);
        EXPECT_EQ(o->vValue, z->vValue);
        EXPECT_EQ(o->hValue, z->hValue);
    }
    // Halves go to the even number.
    EXPECT_EQ(roundHalfEven(22.5), 22);
    EXPECT_EQ(roundHalfEven(23.5), 24);

    tovrin::shared::SharedState s;
    // Before any zoom one unit is 1 mm from left 2, top 6.2.
    EXPECT_DOUBLE_EQ(panLeft(s, 10), -8);
    EXPECT_DOUBLE_EQ(panTop(s, 0), 6.2);
    s.ZoomX1 = 10, s.ZoomX2 = 30, s.ZoomY1 = 10, s.ZoomY2 = 40, s.ZoomFactor = 2;
    // At the rectangle's middle the drawing stands where the zoom put the rectangle's start.
    EXPECT_DOUBLE_EQ(panLeft(s, 10), 2);
    EXPECT_DOUBLE_EQ(panTop(s, 15), 6.2);
    EXPECT_DOUBLE_EQ(panLeft(s, 20), 2 - 20);
    EXPECT_DOUBLE_EQ(panTop(s, 30), 6.2 - 30);
}
