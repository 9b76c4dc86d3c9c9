/*
 * Checks FitDrawing, which shrinks a drawing's size by one factor per step until its height and
 * width both fit a box, and pictureOwnSize, which turns an image's pixel count into a drawing
 * size.
 */
#include "viewer/FitDrawing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tovrin::viewer;

TEST(FitDrawing, ShrinksStepByStepUntilBothSidesFit)
{
    // At least one step is always taken; in the 400x300 case, 0.85 to the eleventh power leaves
    // the width at 66.9, still above 60, so a twelfth step is needed to bring it to 56.9.
    const struct {
        double w, h, factor, boxH, boxW;
        int steps;
    } cases[] = {
        {50, 50, 0.9, 100, 100, 1},   // fits already: shrunk once all the same
        {100, 100, 0.9, 90, 90, 1},   // equal to the box after one step fits
        {100, 100, 0.9, 89.9, 200, 2}, // height decides
        {100, 100, 0.9, 200, 80, 3},  // width decides: 90, 81, 72.9
        {400, 300, 0.85, 80, 60, 12}, // printed drawings' box: width 400 to 56.9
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
    // A zero height or a negative width can never be reached, so shrinking stops at the step
    // limit; a factor of 1.0 never shrinks at all.
    for (const auto& box : {std::pair{0.0, 50.0}, std::pair{50.0, -3.0}}) {
        const FitResult r = FitDrawing({100, 100}, 0.9, box.first, box.second);
        EXPECT_FALSE(r.fits);
        EXPECT_EQ(r.steps, kFitDrawingMaxSteps);
    }
    EXPECT_FALSE(FitDrawing({100, 100}, 1.0, 50, 50).fits);
}

TEST(FitDrawing, PictureOwnSizeIsFifteenTwipsAPixel)
{
    // 96 pixels at 15 twips each make 1440 twips, which is one inch, or 25.4 mm.
    const DrawingSize s = pictureOwnSize(QImage(96, 192, QImage::Format_Mono));
    EXPECT_NEAR(s.width, 25.4, 1e-9);
    EXPECT_NEAR(s.height, 50.8, 1e-9);
    EXPECT_EQ(pictureOwnSize(QImage()).width, 0);
}
