// The grid tool: lines thinned by their pixel spacing as the system zooms,
// and drawn across the grid area, the far edge included.

#include "toolkit/shape-graph/tools/grid_tool.h"

#include <gtest/gtest.h>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

namespace {

// 100 x 50 pixels showing x 0..100 (one pixel per unit) and y 0..10 upwards.
GRP<ZUZCoordSystem> System(double xScale = 1) {
    return ZUZCoordSystem::CreateFromRects("grid", {0, 0, 100, 50}, {0, 0, 100, 50}, {0, 10, 100 / xScale, 0},
                                           {false, true});
}

TEST(ShapeGraphGridTool, LinesTooCloseHideTheLessImportant) {
    GRP<ZUZToGrid> grid = ZUZToGrid::Create();
    grid->SetCoordSystem(System());
    EXPECT_EQ(grid->AddLine(ZUZToGrid::kDirectionX, 1, 10, 3)->GetLevel(), 0) << "no level above 0";
    struct Case {
        long level;
        double value;
        long threshold;
    };
    // Minimum distance 2 px: lines closer than 4 px thin.
    for (const Case& k : {Case{-10, 30, LONG_MIN}, Case{-10, 13.9, -9}, Case{-10, 14, LONG_MIN}}) {
        grid->AddLine(ZUZToGrid::kDirectionX, 2, k.value, k.level);
        EXPECT_EQ(grid->GetLineLevel(ZUZToGrid::kDirectionX), k.threshold) << k.value;
    }
    // A line moved or demoted tells its grid.
    ZUZToGrid::TLine* line = grid->GetLine(ZUZToGrid::kDirectionX, 2);
    EXPECT_TRUE(line->SetValue(12));
    EXPECT_EQ(grid->GetLineLevel(ZUZToGrid::kDirectionX), -9);
    grid->GetLine(ZUZToGrid::kDirectionX, 1)->SetLevel(-25);
    EXPECT_EQ(grid->GetLineLevel(ZUZToGrid::kDirectionX), -24);
    // Zooming out by four brings 14 - 10 = 4 units to 1 px.
    grid->SetCoordSystem(System(0.25));
    grid->AddLine(ZUZToGrid::kDirectionX, 2, 14, -10);
    EXPECT_EQ(grid->GetLineLevel(ZUZToGrid::kDirectionX), -24);

    EXPECT_TRUE(grid->ClearLines());
    EXPECT_EQ(grid->GetLineLevel(ZUZToGrid::kDirectionX), 0);
    EXPECT_EQ(grid->GetLineLevel(ZUZToGrid::kDirectionY), LONG_MIN) << "an empty direction keeps its threshold";
    EXPECT_FALSE(grid->SetLineLevel(5, 0));
    EXPECT_EQ(grid->GetNLines(5), 0u);
}

TEST(ShapeGraphGridTool, DrawsVisibleLinesAcrossTheAreaAndTheFarEdge) {
    GRP<ZUZToGrid> grid = ZUZToGrid::Create();
    grid->SetCoordSystem(System());
    EXPECT_EQ(grid->GetGridRect(), GGeoRect<float>(0, 0, 100, 50));
    // The frame in style 1: a 1 px outline, no fill.
    grid->SetLineColor(GRGB(255, 0, 0, 255), 1, 0);
    grid->SetLineWidth(1, 1, 0);
    grid->SetFillColor(GRGB(0, 0, 0, 0), 1, 0);
    const GRGB black(255, 0, 0, 0);
    const auto add = [&grid, &black](long direction, long key, double value, long level) {
        ZUZToGrid::TLine* line = grid->AddLine(direction, key, value, level);
        line->SetLineColor(black, 0, 0);
        line->SetLineWidth(1, 0, 0);
        return line;
    };
    add(ZUZToGrid::kDirectionX, 1, 20.5, 0);
    add(ZUZToGrid::kDirectionX, 2, 22.5, -10);  // thinned: 2 px from the line before
    add(ZUZToGrid::kDirectionX, 3, 60.5, 0)->SetVisible(false);
    add(ZUZToGrid::kDirectionX, 4, 100, 0);  // on the right edge
    add(ZUZToGrid::kDirectionY, 1, 5.1, 0);  // y 5.1 is pixel 24.5

    GRP<GImage> image = GImage::CreateBlank(101, 50, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    EXPECT_TRUE(grid->Draw(*port, GGeoRect<float>(0, 0, 100, 50)));
    const auto alpha = [&image](long x, long y) {
        GRGB c;
        image->GetPixel(x, y, c);
        return c.a;
    };
    EXPECT_EQ(alpha(20, 10), 255);
    EXPECT_EQ(alpha(22, 10), 0);
    EXPECT_EQ(alpha(60, 10), 0);
    EXPECT_GT(alpha(99, 10) + alpha(100, 10), 0);
    EXPECT_EQ(alpha(70, 24), 255);
    EXPECT_EQ(alpha(70, 10), 0);
    GRGB frame;
    image->GetPixel(50, 0, frame);
    EXPECT_GT(frame.b, 0);
}

}  // namespace
