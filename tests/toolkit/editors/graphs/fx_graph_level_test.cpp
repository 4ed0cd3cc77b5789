// The level graph in a root on a recording host: its gradient field under
// the overlay read back as pixels, and its vertical drag driven through the
// root's mouse events.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/toolkit/editors/graphs/graph_screen.h"
#include "toolkit/editors/graphs/fx_graph_level.h"

namespace appkit = platform::appkit;

namespace {

appkit::MouseEvent Mouse(double x, double y) {
    appkit::MouseEvent event;
    event.location = {x, y};
    return event;
}

}  // namespace

// Pale blue at the top left shading to black at the bottom right, drawn
// anew each time, with the overlay on top.
TEST(FxGraphLevel, DrawsAGradientFieldUnderItsOverlay) {
    FxGraphScreen f;
    auto* level = new GFXGraphLevel(&f.root, FxGraphInfo(8, 10, 20, 100, 50), 0);
    const GRGB green(255, 0, 200, 0);
    level->SetImage(0, FlatPicture(6, 4, green, "level_overlay"), 0);
    f.Open();
    f.root.RedrawAll();
    EXPECT_EQ(f.Pixel(10, 20), green);
    const GRGB nearCorner = f.Pixel(17, 20), far = f.Pixel(109, 69);
    EXPECT_EQ(nearCorner.r, nearCorner.g);
    EXPECT_GT(nearCorner.b, nearCorner.r + 30);
    EXPECT_GT(nearCorner.b, 150);
    EXPECT_LT(far.b, 40);
    EXPECT_EQ(f.Pixel(110, 20), kFxWhite) << "nothing beside the view";
    f.root.RedrawAll();
    EXPECT_EQ(f.Pixel(17, 20), nearCorner);
}

// The level graph's drag reaches its value only through TrackMouse; a
// press finds no part.
TEST(FxGraphLevel, APressFindsNoPart) {
    FxGraphScreen f;
    auto* level = new GFXGraphLevel(&f.root, FxGraphInfo(8, 0, 220, 100, 50), 0);
    level->SetGraphRect({0, 10, 100, 40});
    EXPECT_EQ(level->GetGraphRect(), (GGeoRect<float>{0, 10, 100, 40}));
    EXPECT_EQ(level->HitTestHotSpot({50, 20}), (GControl::GHotSpot{0, -1}));
    EXPECT_EQ(level->GetValueCount(), 4);
}

namespace {

// The level graph as an editor that let presses reach its drag would have
// it: a press anywhere picks value 0 with no drag offset.
class PressableLevel : public GFXGraphLevel {
public:
    using GFXGraphLevel::GFXGraphLevel;
    GHotSpot HitTestHotSpot(const Point&) override {
        SetDragOffset({0, 0});
        return {1, 0};
    }
};

}  // namespace

// The graph rectangle's top edge is the maximum, its bottom the minimum;
// the fraction is not clamped, the value's own range holds it.
TEST(FxGraphLevel, AVerticalDragRunsFromMaximumAtTheTopToMinimumAtTheBottom) {
    FxGraphScreen f;
    auto* level = new PressableLevel(&f.root, FxGraphInfo(8, 0, 220, 100, 60), 0);
    level->SetGraphRect({0, 10, 100, 50});  // 40 pixels high
    level->SetValueRange(0, -50, 150, 0);
    f.Open();
    f.root.SetWindowActive(true);
    auto press = [&](double y) {
        f.root.OnHostMouseMoved(GMouseEvent({5, 220 + y}, {}));
        f.root.OnHostMouseDown(GMouseDownEvent(Mouse(5, 220 + y)));
    };
    auto drag = [&](double y) { f.root.OnHostMouseDrag(GMouseDragEvent(Mouse(5, 220 + y), {0, 0})); };
    auto release = [&](double y) { f.root.OnHostMouseUp(GMouseUpEvent(Mouse(5, 220 + y))); };
    struct Case {
        double y;  // in the level graph
        long expected;
    };
    const Case cases[] = {{10, 150}, {50, -50}, {30, 50}, {20, 100}, {0, 150}, {60, -50}, {11, 145}};
    for (const Case& c : cases) {
        const double f01 = (c.y - 10) / 40.0;
        const long worked = static_cast<long>(std::floor(150 + f01 * (-50 - 150) + 0.5));
        EXPECT_EQ(std::clamp(worked, -50L, 150L), c.expected) << c.y;
        press(30);
        drag(c.y);
        EXPECT_EQ(level->GetValue(0), c.expected) << c.y;
        release(c.y);
    }
}
