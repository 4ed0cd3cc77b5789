// The straight-track slider: track points to values and back, the mouse
// scale of fine and coarse drags, command jumps, parts that do not track,
// scaling without accumulation, and a thumb drawn where the value sits.

#include "toolkit/views/controls/slider_linear.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "tests/toolkit/views/controls/strip_controls.h"
#include "toolkit/drawing/tooltip.h"

namespace {

using namespace striptest;
using Point = GGeoPoint<float>;

constexpr GRGB kFace(255, 20, 20, 20);
constexpr GRGB kResting(255, 250, 0, 0);
constexpr GRGB kPressed(255, 0, 250, 0);
constexpr GRGB kDisabled(255, 0, 0, 250);

GRP<GImage> Thumbs() {
    return MakeStrip(CStripSlider::kThumbSize, CStripSlider::kThumbSize, {kResting, kPressed, kDisabled});
}

// A slider over min..max on a track from start to end, its frame at
// (0, 0) in a 300 x 200 root.
struct SliderFixture : RootFixture {
    CStripSlider* slider;
    SliderFixture(Point start, Point end, long min, long max) {
        slider = new CStripSlider(&root, 5, {0, 0, 150, 130}, 7, start, end, min, max, Thumbs(), kFace);
        Open(slider);
    }
};

TEST(SliderLinearTrack, APointOnTheTrackGivesTheValueUnderIt) {
    // floor(min + (max - min) * f + 0.5) along x; left of the start the
    // value would be negative and is clamped to the minimum.
    struct Case {
        float x;
        long expected;
    };
    for (const Case c : {Case{71.5f, 50}, {12, 0}, {131, 100}, {13.19f, 1}, {0, 0}, {140, 100}, {41.75f, 25}}) {
        // The pointer is on whole pixels: the offset reaches the point between.
        SliderFixture f({12, 12}, {131, 12}, 0, 100);
        f.slider->TrackPointerLess({std::ceil(c.x) - c.x, 0});
        f.Press(std::ceil(c.x), 12);
        EXPECT_EQ(f.slider->GetValue(0), c.expected) << "x = " << c.x;
        f.Release(std::ceil(c.x), 12);
    }
}

TEST(SliderLinearTrack, AVerticalTrackRisesUpwards) {
    SliderFixture f({12, 111}, {12, 12}, 0, 100);
    f.slider->TrackPointerLess({0, 0});
    EXPECT_FALSE(f.slider->IsHorizontal());
    f.Press(12, 111);
    EXPECT_EQ(f.slider->GetValue(0), 0);
    f.Drag(40, 80);  // x does not count on a vertical track
    EXPECT_EQ(f.slider->GetValue(0), 31);  // floor(100 * 31 / 99 + 0.5)
    f.Drag(12, 12);
    EXPECT_EQ(f.slider->GetValue(0), 100);
    f.Release(12, 12);
    EXPECT_EQ(f.spy.log, (Strings{"-12:5:0", "7:0:31", "7:0:100", "7:0:100", "-13:5:0"}));
}

TEST(SliderLinearTrack, TheValuePositionFollowsTheValue) {
    SliderFixture f({12, 12}, {131, 12}, 0, 100);
    f.slider->SetValue(25, false, false, false, 0, GControl::kMouseEdit);
    EXPECT_EQ(f.slider->GetValuePos(0), Point(12 + 119 * 0.25f, 12));
    EXPECT_EQ(f.slider->GetOriginPos(0), Point(12, 12));
    // Registering again starts the origin and the value position anew.
    f.slider->SetOriginPos({70, 12}, 0);
    f.slider->AddGeometrie({20, 30}, {120, 30}, {4, 4}, 0);
    EXPECT_EQ(f.slider->GetOriginPos(0), Point(20, 30));
    EXPECT_EQ(f.slider->GetValuePos(0), Point(20, 30));
    EXPECT_EQ(f.slider->GetThumbOffset(0), Point(4, 4));
}

TEST(SliderLinearTrack, AFollowingTooltipGoesWithTheValue) {
    // Above the value on a horizontal track (at the height of the track
    // less its own y), beside it on a vertical one.
    struct Case {
        Point start, end;
        bool follows;
        Point anchor;  // local; nothing moves when the tip does not follow
    };
    const Case cases[] = {
        {{12, 12}, {131, 12}, true, {12 + 119 * 0.25f, 0}},
        {{12, 111}, {12, 12}, true, {24, 111 - 99 * 0.25f}},
        {{12, 12}, {131, 12}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SliderFixture f(c.start, c.end, 0, 100);
        f.slider->SetToolTip(true, c.follows, 0);
        ASSERT_NE(f.slider->GetToolTip(), nullptr);
        const Point before = f.slider->GetToolTip()->GetPosition();
        f.slider->SetValue(25, false, false, false, 0, GControl::kMouseEdit);
        Point expected = c.anchor;
        f.slider->LocalToWindow(expected);
        EXPECT_EQ(f.slider->GetToolTip()->GetPosition(), c.follows ? expected : before);
    }
}

TEST(SliderLinearTrack, IdsWithoutATrackAnswerZeroAndChangeNothing) {
    SliderFixture f({12, 12}, {131, 12}, 0, 100);
    f.slider->SetOriginPos({1, 1}, 3);
    EXPECT_EQ(f.slider->GetOriginPos(3), Point(0, 0));
    EXPECT_EQ(f.slider->GetTrackEnd(3), Point(0, 0));
    EXPECT_FALSE(f.slider->IsHorizontalAt(3));
    EXPECT_TRUE(f.slider->IsHorizontalAt(0));
    EXPECT_EQ(f.slider->GetGeometrieCount(), 1);
}

TEST(SliderLinearTrack, IsHorizontalOnlyWhenEveryTrackIs) {
    SliderFixture f({12, 12}, {131, 12}, 0, 100);
    EXPECT_TRUE(f.slider->IsHorizontal());
    f.slider->AddGeometrie({12, 111}, {12, 12}, {0, 0}, 1);
    EXPECT_FALSE(f.slider->IsHorizontal());
}

TEST(SliderLinearScale, FineAndCoarseDragsSlowDownOnlyTracksWithMoreStepsThanPixels) {
    struct Case {
        long max;
        long mode;
        bool coarse;
        float expected;
    };
    const float length = 119;  // (12, 12) to (131, 12)
    const Case cases[] = {
        {1000, -1, false, 1.0f},                                 // no modifier: the base scale
        {1000, 2, false, length / 1000 * 0.33333334f},          // shift: a step per three pixels
        {1000, 1, true, length / 1000 * 5},                      // coarse: five steps per pixel
        {1000, 1, false, length / 1000 * 0.33333334f},          // mode 1 without the coarse state
        {100, 2, false, 1.0f},                                   // fewer steps than pixels
        {119, 2, false, 1.0f},                                   // exactly a pixel per step
    };
    for (const Case& c : cases) {
        SliderFixture f({12, 12}, {131, 12}, 0, c.max);
        f.slider->SetCoarseDrag(c.coarse);
        EXPECT_FLOAT_EQ(f.slider->GetMouseScale(0, c.mode), c.expected) << c.max << " mode " << c.mode;
    }
}

TEST(SliderLinearScale, WithShiftThreePixelsMoveOneStep) {
    SliderFixture f({12, 12}, {131, 12}, 0, 1000);
    f.slider->TrackPointerLess({0.5f, 0});
    f.Press(72, 12, keys::kShift);  // tracked at 71.5: the middle
    EXPECT_EQ(f.slider->GetValue(0), 500);
    f.Drag(75, 12, keys::kShift);
    EXPECT_EQ(f.slider->GetValue(0), 501);
    f.Drag(102, 12, keys::kShift);
    EXPECT_EQ(f.slider->GetValue(0), 510);
    f.Release(102, 12, keys::kShift);

    // Without shift the same three pixels are worth 25 steps.
    SliderFixture g({12, 12}, {131, 12}, 0, 1000);
    g.slider->TrackPointerLess({0.5f, 0});
    g.Press(72, 12);
    g.Drag(75, 12);
    EXPECT_EQ(g.slider->GetValue(0), 525);  // floor(1000 * 62.5 / 119 + 0.5)
    g.Release(75, 12);
}

TEST(SliderLinearDrag, TheGrabbedThumbMovesWithoutAJumpAndCommandJumpsToThePointer) {
    SliderFixture f({12, 12}, {131, 12}, 0, 119);  // a step per pixel
    f.slider->SetValue(50, false, false, false, 0, GControl::kMouseEdit);
    f.Press(90, 12);  // 28 pixels right of the thumb
    EXPECT_EQ(f.slider->GetValue(0), 50);
    EXPECT_EQ(f.slider->GetDragOffset(), Point(28, 0));
    f.Drag(100, 12);
    EXPECT_EQ(f.slider->GetValue(0), 60);
    f.Drag(100, 12, keys::kCommand);
    EXPECT_EQ(f.slider->GetValue(0), 88);
    EXPECT_EQ(f.slider->GetDragOffset(), Point(0, 0));
    // The grab is gone for the rest of the drag.
    f.Drag(110, 12);
    EXPECT_EQ(f.slider->GetValue(0), 98);
    f.Release(110, 12);
    EXPECT_EQ(f.spy.log, (Strings{"-12:5:0", "7:0:60", "7:0:88", "7:0:98", "7:0:98", "-13:5:0"}));
}

TEST(SliderLinearDrag, PartsOtherThanTheTrackDoNotTrack) {
    for (long part : {3L, 12L}) {
        SliderFixture f({12, 12}, {131, 12}, 0, 100);
        f.slider->SetPressPart(part);
        f.slider->TrackPointerLess({0, 0});
        f.Press(71, 12, keys::kCommand);
        f.Drag(100, 12, keys::kCommand);
        f.Release(100, 12);
        EXPECT_EQ(f.slider->GetValue(0), 0) << "part " << part;
    }
    SliderFixture f({12, 12}, {131, 12}, 0, 100);
    f.slider->SetPressPart(2);
    f.slider->TrackPointerLess({0, 0});
    f.Press(71, 12);
    EXPECT_EQ(f.slider->GetValue(0), 50);
}

TEST(SliderLinearScaling, EveryScalingStartsFromTheRegisteredTracks) {
    SliderFixture f({12, 12}, {131, 12}, 0, 100);
    f.slider->SetOriginPos({70, 12}, 0);
    f.slider->SetScale(2.0f);
    EXPECT_EQ(f.slider->GetTrackEnd(0), Point(262, 24));
    f.slider->SetScale(1.5f);
    EXPECT_EQ(f.slider->GetTrackStart(0), Point(18, 18));
    EXPECT_EQ(f.slider->GetTrackEnd(0), Point(196.5f, 18));
    EXPECT_EQ(f.slider->GetOriginPos(0), Point(105, 18));
    EXPECT_EQ(f.slider->GetThumbOffset(0), Point(6, 6));
    EXPECT_TRUE(f.slider->IsHorizontalAt(0));
    // The thumb sits at the value of the moment, not at the one the value
    // had when the tracks were first scaled.
    f.slider->SetValue(50, false, false, false, 0, GControl::kMouseEdit);
    f.slider->SetScale(2.0f);
    EXPECT_EQ(f.slider->GetValuePos(0), Point(24 + 238 * 0.5f, 24));
    f.slider->SetScale(1.5f);

    // A track registered after a scaling is taken in the scaled points and
    // keeps its place through the next scaling.
    f.slider->AddGeometrie({30, 30}, {30, 180}, {0, 0}, 1);
    f.slider->SetScale(3.0f);
    EXPECT_EQ(f.slider->GetTrackStart(1), Point(60, 60));
    EXPECT_EQ(f.slider->GetTrackEnd(1), Point(60, 360));
    EXPECT_EQ(f.slider->GetTrackEnd(0), Point(393, 36));
}

// The thumb's tile is drawn where the value sits: resting, pressed while
// tracked, and the disabled tile once the slider is disabled.
TEST(SliderLinearDrawing, TheThumbTileSitsAtTheValueInTheLookOfTheMoment) {
    SliderFixture f({12, 12}, {131, 12}, 0, 119);
    f.root.RedrawAll();
    EXPECT_EQ(f.ScreenPixel(12, 12), kResting);
    EXPECT_EQ(f.ScreenPixel(8, 8), kResting);  // the tile's top-left: value position less half a tile
    EXPECT_EQ(f.ScreenPixel(17, 12), kFace);

    f.Press(14, 12);  // on the thumb
    f.Drag(64, 12);   // value 50: drawn at once, during the drag
    EXPECT_EQ(f.slider->GetValue(0), 50);
    EXPECT_EQ(f.ScreenPixel(62, 12), kPressed);
    EXPECT_EQ(f.ScreenPixel(12, 12), kFace) << "the old thumb is gone";
    f.Release(64, 12);
    f.root.RunUpdate();
    EXPECT_EQ(f.ScreenPixel(62, 12), kResting);

    f.slider->Disable(true);
    f.root.RunUpdate();
    EXPECT_EQ(f.ScreenPixel(62, 12), kDisabled);
}

}  // namespace
