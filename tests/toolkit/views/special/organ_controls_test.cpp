// The organ-style controls in a root on a recording host, drawn from
// test-made images of one flat colour each, so that a pixel tells which
// image (and which tile) was drawn there: the drawbar bank's places,
// presses, drags and swipes; the lamp's frames on the toolkit timers; the
// ring knob's hit parts, tiles and the recolouring of its images.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/views/special/flash_light.h"
#include "toolkit/views/special/multi_drawbar.h"
#include "toolkit/views/special/organ_wheel.h"
#include "toolkit/views/special/ring_knob.h"

namespace {

namespace appkit = platform::appkit;

constexpr GRGB kWhite(255, 255, 255, 255);
constexpr GRGB kShaft(255, 120, 80, 40), kSlot(255, 10, 10, 10), kOverlay(255, 200, 180, 160);
constexpr GRGB kHandles[3] = {GRGB(255, 250, 250, 240), GRGB(255, 30, 30, 30), GRGB(255, 200, 20, 20)};

GRP<GImage> Flat(long width, long height, GRGB colour) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    image->Fill(colour);
    return image;
}

// Tile column i flat in colour colours[i], one row, framed as the image
// table expects of a multi-image.
GRP<GImage> Strip(long tileWidth, long tileHeight, const std::vector<GRGB>& colours) {
    const long columns = static_cast<long>(colours.size());
    GRP<GImage> strip = GImage::CreateBlank(columns * (tileWidth + 1) + 1, tileHeight + 2, kPixelFormatARGB);
    strip->Fill(kImageKeyColour);
    for (long column = 0; column < columns; ++column)
        for (long y = 0; y < tileHeight; ++y)
            for (long x = 0; x < tileWidth; ++x)
                strip->SetPixel(column * (tileWidth + 1) + 1 + x, 1 + y, colours[static_cast<size_t>(column)],
                                GMode(kModeSrc, 255));
    strip->SetTileGrid(columns, 1, tileWidth, tileHeight);
    return strip;
}

appkit::MouseEvent Mouse(double x, double y) {
    appkit::MouseEvent event;
    event.location = {x, y};
    return event;
}

struct MessageSpy : GListener {
    std::vector<std::string> log;
    void Message(GChangeMessage& m) override {
        log.push_back(std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                      std::to_string(m.GetValue()));
    }
};

// A root with a white background and one widget at (kLeft, kTop).
struct RootFixture {
    static constexpr long kLeft = 10, kTop = 20;
    CRecordingHost host;
    CRecordingRoot root{220, 160};
    MessageSpy shell;
    RootFixture() { new CLoggingView(&root, 99, {0, 0, 220, 160}, nullptr, "background", kWhite); }
    void Open() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
    }
    static GView::TInfo At(long width, long height) {
        GView::TInfo info;
        info.Set(5, kLeft, kTop, width, height, true, true, false, false, false, false);
        return info;
    }
    // In the widget's coordinates.
    void Press(double x, double y) {
        root.OnHostMouseMoved(GMouseEvent({kLeft + x, kTop + y}, {}));
        root.OnHostMouseDown(GMouseDownEvent(Mouse(kLeft + x, kTop + y)));
    }
    void Drag(double x, double y) { root.OnHostMouseDrag(GMouseDragEvent(Mouse(kLeft + x, kTop + y), {0, 0})); }
    void Release(double x, double y) { root.OnHostMouseUp(GMouseUpEvent(Mouse(kLeft + x, kTop + y))); }
    GRGB PixelAt(double x, double y) {
        root.RedrawAll();
        GRGB colour;
        EXPECT_TRUE(root.GetScreenImage() && root.GetScreenImage()->GetPixel(kLeft + static_cast<long>(x),
                                                                             kTop + static_cast<long>(y), colour));
        return colour;
    }
};

// ---- Drawbars ----

constexpr long kBankWidth = 170, kBankHeight = 100, kStops = 8;  // values 0..8

struct DrawbarFixture : RootFixture {
    GMPL5MultiDrawbar* bank;
    explicit DrawbarFixture(long count = 9) {
        bank = new GMPL5MultiDrawbar(&root, At(kBankWidth, kBankHeight), 7, count);
        for (long i = 0; i < static_cast<long>(bank->GetDrawbars().size()); ++i) bank->SetMaxValue(kStops, i);
        bank->SetImage(1, Flat(17, kBankHeight, kShaft), 0);
        bank->SetImage(2, Flat(17, 4, kSlot), 0);
        bank->SetImage(3, Flat(17, 2, kOverlay), 0);
        for (long h = 0; h < 3; ++h) bank->SetImage(4 + h, Flat(19, 20, kHandles[h]), 0);
        Open();
        bank->AddListener(&shell);
    }
    static float Left(long i) { return 9.0f + 17.0f * static_cast<float>(i); }
    // The value a bar takes from a pointer at y (from the definition).
    static long BarValueAt(float y) {
        const float d = std::fmin(std::fmax(y / 64.0f, 0.0f), 1.0f);
        return static_cast<long>(std::floor(kStops + (0 - kStops) * d + 0.5f));
    }
    static long SwipeValueAt(float y) {
        const float d = std::fmin(std::fmax(y / kBankHeight, 0.0f), 1.0f);
        return std::lround(kStops + (0 - kStops) * d);
    }
};

TEST(Drawbars, NineBarsSeventeenPixelsApartWithTheirHandleColoursAndNoMore) {
    DrawbarFixture f(12);  // more than the bank has places for
    const auto& bars = f.bank->GetDrawbars();
    ASSERT_EQ(bars.size(), 9u);
    EXPECT_EQ(f.bank->GetValueCount(), 9);
    const long colours[9] = {0, 0, 1, 1, 3, 1, 3, 3, 1};
    for (long i = 0; i < 9; ++i) {
        const auto& bar = bars[static_cast<size_t>(i)];
        EXPECT_EQ(bar.rect.left, 9 + 17 * i);
        EXPECT_EQ(bar.rect.right, 9 + 17 * i + 17);
        EXPECT_EQ(bar.rect.top, 0);
        EXPECT_EQ(bar.rect.bottom, kBankHeight);
        EXPECT_EQ(bar.index, i);
        EXPECT_EQ(bar.colour, colours[i]);
        // The handle image follows the colour: 0 -> 4, 1 -> 5, 3 -> 6.
        const GRGB handle = kHandles[colours[i] == 0 ? 0 : (colours[i] == 1 ? 1 : 2)];
        EXPECT_EQ(f.PixelAt(DrawbarFixture::Left(i) + 8, kBankHeight - 16), handle) << i;
    }
}

TEST(Drawbars, ABarAtItsMaximumIsDrawnSixtyFourPixelsHigherWithItsHandle) {
    DrawbarFixture f;
    const float x = DrawbarFixture::Left(4) + 8;
    // At the minimum: handle 26 pixels above the bottom, slot and overlay on top.
    EXPECT_EQ(f.PixelAt(x, kBankHeight - 16), kHandles[2]);
    EXPECT_EQ(f.PixelAt(x, 1), kOverlay);
    EXPECT_EQ(f.PixelAt(x, 3), kSlot);
    EXPECT_EQ(f.PixelAt(x, 30), kShaft);
    f.bank->SetValue(kStops, true, false, false, 4, 0);
    EXPECT_EQ(f.bank->GetDrawbars()[4].rect.top, -64);
    EXPECT_EQ(f.bank->GetDrawbars()[4].rect.bottom, kBankHeight - 64);
    EXPECT_EQ(f.PixelAt(x, kBankHeight - 16 - 64), kHandles[2]);
    EXPECT_EQ(f.PixelAt(x, kBankHeight - 16), kWhite);  // below the raised bar
    EXPECT_EQ(f.PixelAt(x, 3), kSlot);                 // the slot stays at the top
    EXPECT_EQ(f.PixelAt(x, kBankHeight - 64 - 2), kShaft);
    // Its neighbour stayed down.
    EXPECT_EQ(f.PixelAt(DrawbarFixture::Left(3) + 8, kBankHeight - 16), kHandles[1]);
}

TEST(Drawbars, HitPartsFollowTheBarsBesideAndBelowThem) {
    DrawbarFixture f;
    f.bank->SetValue(kStops, true, false, false, 2, 0);  // bar 2 raised: 36 .. bottom is free
    struct Case {
        float x, y;
        long part, subPart;
    } cases[] = {
        {8.9f, 50, 2, 0},                          // left of the first bar
        {DrawbarFixture::Left(8) + 17, 50, 2, 8},  // right of the last
        {200, 10, 2, 8},
        {DrawbarFixture::Left(2) + 3, 20, 1, 2},  // on the raised bar
        {DrawbarFixture::Left(2) + 3, 36, 2, 2},  // below it, in its column
        {DrawbarFixture::Left(2) + 3, 99, 2, 2},
        {DrawbarFixture::Left(1), 50, 1, 1},      // a bar's left edge is on it
        {DrawbarFixture::Left(2), 50, 2, 2},      // bar 1's right edge is bar 2's column
        {DrawbarFixture::Left(2) + 3, kBankHeight, 0, 0},  // below the control
    };
    for (const auto& c : cases) {
        const GControl::GHotSpot hot = f.bank->HitTestHotSpot({c.x, c.y});
        EXPECT_EQ(hot.part, c.part) << c.x << "," << c.y;
        EXPECT_EQ(hot.subPart, c.subPart) << c.x << "," << c.y;
        for (const auto& bar : f.bank->GetDrawbars())
            EXPECT_EQ(bar.pressed, c.part == 1 && bar.index == c.subPart) << c.x << "," << c.y;
    }
    DrawbarFixture empty(0);
    EXPECT_EQ(empty.bank->HitTestHotSpot({50, 50}), (GControl::GHotSpot{0, 0}));
}

TEST(Drawbars, DraggingABarSetsItFromThePointersHeight) {
    DrawbarFixture f;
    const float x = DrawbarFixture::Left(2) + 8;
    f.Press(x, 50);
    EXPECT_TRUE(f.bank->GetDrawbars()[2].pressed);
    f.Drag(x, 32);  // half the travel below the top: half-way
    EXPECT_EQ(f.bank->GetValue(2), DrawbarFixture::BarValueAt(32));
    EXPECT_EQ(f.bank->GetValue(2), 4);
    f.Drag(x + 30, 16);  // the pointer leaves the column: still this bar
    EXPECT_EQ(f.bank->GetValue(2), DrawbarFixture::BarValueAt(16));
    EXPECT_EQ(f.bank->GetValue(3), 0);
    f.Drag(x, -10);  // above the top: the maximum
    EXPECT_EQ(f.bank->GetValue(2), kStops);
    f.Release(x, -10);
    EXPECT_FALSE(f.bank->GetDrawbars()[2].pressed);
    EXPECT_EQ(f.bank->GetDrawbars()[2].rect.top, -64);
    EXPECT_EQ(f.shell.log.front(), "-12:5:2");
    EXPECT_EQ(f.shell.log.back(), "-13:5:2");
}

TEST(Drawbars, ASwipeSetsEachBarWhoseRightEdgeThePointerPasses) {
    DrawbarFixture f;
    f.Press(3, 50);  // left of the bank: a swipe, edits announced for value 0
    ASSERT_FALSE(f.shell.log.empty());
    EXPECT_EQ(f.shell.log.front(), "-12:5:0");
    f.Drag(DrawbarFixture::Left(0) + 12, 25);  // within 7 pixels left of bar 0's right edge
    EXPECT_EQ(f.bank->GetValue(0), DrawbarFixture::SwipeValueAt(25));
    f.Drag(DrawbarFixture::Left(1) + 5, 75);  // inside bar 1, too far from its right edge
    EXPECT_EQ(f.bank->GetValue(1), 0);
    f.Drag(DrawbarFixture::Left(1) + 16, 75);
    EXPECT_EQ(f.bank->GetValue(1), DrawbarFixture::SwipeValueAt(75));
    f.Drag(DrawbarFixture::Left(2) + 16, 100 + 101);  // beyond the slack below: nothing
    EXPECT_EQ(f.bank->GetValue(2), 0);
    f.Drag(DrawbarFixture::Left(3) + 16, -50);  // above the control, within the slack: the maximum
    EXPECT_EQ(f.bank->GetValue(3), kStops);
    EXPECT_EQ(f.bank->GetValue(0), DrawbarFixture::SwipeValueAt(25));
    f.Release(DrawbarFixture::Left(3) + 16, -50);

    DrawbarFixture g;
    g.Press(DrawbarFixture::Left(8) + 20, 50);  // right of the bank: the last value
    ASSERT_FALSE(g.shell.log.empty());
    EXPECT_EQ(g.shell.log.front(), "-12:5:8");
    g.Release(DrawbarFixture::Left(8) + 20, 50);
}

// ---- The lamp ----

const std::vector<GRGB> kLampColours = {GRGB(255, 10, 0, 0), GRGB(255, 20, 0, 0), GRGB(255, 30, 0, 0),
                                        GRGB(255, 40, 0, 0), GRGB(255, 50, 0, 0)};

TEST(FlashLight, AFlashingLampCyclesThroughAllColumnsButTheLast) {
    RootFixture f;
    auto* lamp = new GFlashLight(&f.root, RootFixture::At(6, 6), 100, true);
    lamp->SetImage(0, Strip(6, 6, kLampColours), 0);
    f.Open();
    EXPECT_EQ(f.PixelAt(3, 3), kLampColours[0]);
    lamp->SetLastFiredForTesting(0);
    const long expected[] = {1, 2, 3, 0, 1};
    uint32_t now = 0;
    for (long column : expected) {
        now += 100;
        GTimerMixin::FireAll(now);
        EXPECT_EQ(lamp->GetFrame(), column);
        EXPECT_EQ(f.PixelAt(3, 3), kLampColours[static_cast<size_t>(column)]);
    }
}

TEST(FlashLight, ASteadyLightShowsColumnOneOnAndZeroOffAndStopsTheFlashing) {
    RootFixture f;
    auto* lamp = new GFlashLight(&f.root, RootFixture::At(6, 6), 100, false);
    lamp->SetImage(0, Strip(6, 6, kLampColours), 0);
    f.Open();
    lamp->SetLight(true, false, true);
    EXPECT_FALSE(lamp->IsRunning());
    EXPECT_EQ(f.PixelAt(3, 3), kLampColours[1]);
    lamp->SetLight(false, true, true);  // flashing from the steady frame
    EXPECT_TRUE(lamp->IsRunning());
    EXPECT_EQ(lamp->GetFrame(), 0);
    lamp->SetLight(true, false, true);  // a flashing lamp stops, keeping its frame
    EXPECT_FALSE(lamp->IsRunning());
    EXPECT_EQ(lamp->GetFrame(), 0);
    // Without an image the timer changes nothing.
    auto* bare = new GFlashLight(&f.root, RootFixture::At(6, 6), 100, false);
    bare->OnTimer();
    EXPECT_EQ(bare->GetFrame(), 0);
}

// ---- The wheel ----

constexpr GRGB kWheelFilled(255, 60, 120, 60), kWheelBeyond(255, 30, 30, 90);

struct WheelFixture : RootFixture {
    GMPL5Wheel* wheel;
    explicit WheelFixture(bool horizontal) {
        wheel = new GMPL5Wheel(&root, At(horizontal ? 61 : 20, horizontal ? 20 : 61), 7);
        if (horizontal)
            wheel->AddGeometrie({0, 10}, {60, 10}, {0, 0}, 0);
        else
            wheel->AddGeometrie({10, 60}, {10, 0}, {0, 0}, 0);
        wheel->SetMaxValue(60, 0);
        wheel->SetImage(2, Flat(horizontal ? 61 : 20, horizontal ? 20 : 61, kWheelFilled), 0);
        wheel->SetImage(3, Flat(horizontal ? 61 : 20, horizontal ? 20 : 61, kWheelBeyond), 0);
        Open();
    }
};

TEST(OrganWheel, TheTrackIsFilledFromTheOriginToTheValueAndBeyondItShowsTheOtherImage) {
    WheelFixture f(true);
    f.wheel->SetValue(30, true, false, false, 0, 0);
    EXPECT_EQ(f.PixelAt(5, 3), kWheelFilled);
    EXPECT_EQ(f.PixelAt(28, 3), kWheelFilled);
    EXPECT_EQ(f.PixelAt(31, 3), kWheelBeyond);
    EXPECT_EQ(f.PixelAt(58, 3), kWheelBeyond);
    EXPECT_NE(f.PixelAt(30, 12), kWheelBeyond);  // the tick at the value, below the track line
    // A vertical wheel fills upwards from its bottom.
    WheelFixture g(false);
    g.wheel->SetValue(20, true, false, false, 0, 0);  // 20 of 60 up from y = 60: y = 40
    EXPECT_EQ(g.PixelAt(3, 55), kWheelFilled);
    EXPECT_EQ(g.PixelAt(3, 42), kWheelFilled);
    EXPECT_EQ(g.PixelAt(3, 38), kWheelBeyond);
    EXPECT_EQ(g.PixelAt(3, 2), kWheelBeyond);
}

TEST(OrganWheel, APressAnywhereGrabsTheWheelWithoutAJump) {
    WheelFixture f(true);
    f.wheel->SetValue(30, true, false, false, 0, 0);
    EXPECT_EQ(f.wheel->HitTestHotSpot({50, 4}), (GControl::GHotSpot{1, 0}));
    EXPECT_EQ(f.wheel->GetDragOffset(), GGeoPoint<float>(20, -6));
    EXPECT_EQ(f.wheel->HitTestHotSpot({61, 4}), (GControl::GHotSpot{0, 0}));
    EXPECT_EQ(f.wheel->HitTestHotSpot({0, 0}), (GControl::GHotSpot{1, 0}));
    f.Press(50, 4);
    f.Drag(50, 4);
    EXPECT_EQ(f.wheel->GetValue(0), 30);
    f.Drag(55, 4);
    EXPECT_EQ(f.wheel->GetValue(0), 35);
    f.Release(55, 4);
}

TEST(OrganWheel, ANewStyleRecoloursImagesZeroToFourOnly) {
    WheelFixture f(true);
    for (long id : {4L, 5L}) {
        GRP<GImage> image = Flat(4, 4, GRGB(255, 200, 40, 40));
        image->SetName("organ_wheel_" + std::to_string(id));
        f.wheel->SetImage(id, image, 0);
    }
    f.wheel->SetStyle(200, 9, false);
    EXPECT_EQ(f.wheel->GetImage(4)->GetName(), std::string("organ_wheel_4_9"));
    EXPECT_EQ(f.wheel->GetImage(5)->GetName(), std::string("organ_wheel_5"));
}

// ---- The ring knob ----

struct RingKnobFixture : RootFixture {
    static constexpr float kCx = 20, kCy = 20, kRadius = 12, kInner = 6, kOuter = 18;
    GMPL5RingKnob* knob;
    RingKnobFixture() {
        knob = new GMPL5RingKnob(&root, At(40, 40), 7);
        knob->AddGeometrie({kCx, kCy}, kRadius, 225, 225, -45, GSliderRadial::kClockwise, 0);
        knob->SetInnerRadius(kInner, 0);
        knob->SetOuterRadius(kOuter, 0);
        knob->SetMaxValue(4, 0);
    }
};

TEST(RingKnob, TheCentreDragsVerticallyTheRingTurnsAndTheBandBetweenIsDead) {
    RingKnobFixture f;
    const struct {
        float distance;
        long part;
    } cases[] = {{0, 12}, {6, 12}, {6.5f, 0}, {12, 0}, {12.5f, 13}, {18, 13}, {18.5f, 0}};
    for (const auto& c : cases) {
        // Straight below the centre and straight to its right.
        for (const GGeoPoint<float> p : {GGeoPoint<float>(20, 20 + c.distance), GGeoPoint<float>(20 + c.distance, 20)}) {
            const GControl::GHotSpot hot = f.knob->HitTestHotSpot(p);
            EXPECT_EQ(hot.part, c.part) << c.distance;
            EXPECT_EQ(hot.subPart, c.part == 0 ? -1 : 0) << c.distance;
        }
    }
    f.knob->HitTestHotSpot({22, 23});
    EXPECT_EQ(f.knob->GetDragOffset(), GGeoPoint<float>(2, 3));
}

TEST(RingKnob, TheRingTileFollowsTheValueAndTheCapTheValueAngle) {
    RingKnobFixture f;
    const std::vector<GRGB> rings = {GRGB(255, 0, 10, 0), GRGB(255, 0, 20, 0), GRGB(255, 0, 30, 0),
                                     GRGB(255, 0, 40, 0), GRGB(255, 0, 50, 0)};
    const std::vector<GRGB> caps = {GRGB(255, 0, 0, 60), GRGB(255, 0, 0, 70), GRGB(255, 0, 0, 80),
                                    GRGB(255, 0, 0, 90)};
    f.knob->SetImage(2, Strip(40, 40, rings), 0);
    f.knob->SetImage(0, Strip(8, 8, caps), 0);
    f.knob->SetThumbOffset({4, 4}, 0);
    f.Open();
    for (long value = 0; value <= 4; ++value) {
        f.knob->SetValue(value, true, false, false, 0, 0);
        // Clockwise from 225 degrees over 270 degrees, wrapped into 0..360.
        float angle = std::fmod(225.0f - 270.0f * static_cast<float>(value) / 4.0f + 360.0f, 360.0f);
        const long capColumn = static_cast<long>(4 * angle / 360.0f);
        EXPECT_EQ(f.PixelAt(1, 1), rings[static_cast<size_t>(value)]) << value;
        EXPECT_EQ(f.PixelAt(20, 20), caps[static_cast<size_t>(capColumn)]) << value;
        EXPECT_EQ(f.PixelAt(15, 20), rings[static_cast<size_t>(value)]) << value;  // outside the 8 x 8 cap
    }
}

TEST(RingKnob, ANewStyleRecoloursImagesZeroToThreeOnly) {
    RingKnobFixture f;
    const char* names[] = {"organ_ring_0", "organ_ring_1", "organ_ring_5"};
    const long ids[] = {0, 1, 5};
    for (int i = 0; i < 3; ++i) {
        GRP<GImage> image = Flat(4, 4, GRGB(255, 200, 40, 40));
        image->SetName(names[i]);
        f.knob->SetImage(ids[i], image, 0);
    }
    f.knob->SetStyle(120, 3, false);
    EXPECT_EQ(f.knob->GetImage(0)->GetName(), std::string("organ_ring_0_3"));
    EXPECT_EQ(f.knob->GetImage(1)->GetName(), std::string("organ_ring_1_3"));
    EXPECT_EQ(f.knob->GetImage(5)->GetName(), std::string("organ_ring_5"));
    GRGB shifted;
    ASSERT_TRUE(f.knob->GetImage(0)->GetPixel(1, 1, shifted));
    EXPECT_NE(shifted, GRGB(255, 200, 40, 40));
}

}  // namespace
