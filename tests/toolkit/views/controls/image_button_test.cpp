// Image buttons drawn from strips made in the test (one flat colour per
// tile): which tile each state, enable, activity and highlight shows, the
// highlight that a click ends, clicks through transparent pixels, radio
// and light buttons, blinking on the toolkit clock, drawbar levels, step
// buttons and the texts of text buttons.

#include "toolkit/views/controls/image_button.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/foundation/run_loop.h"
#include "tests/toolkit/views/controls/button_fixture.h"
#include "tests/toolkit/views/controls/tile_strip.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/views/controls/blink_button.h"
#include "toolkit/views/controls/light_button.h"
#include "toolkit/views/controls/preset_button.h"
#include "toolkit/views/controls/step_button.h"

namespace {

using namespace button_test;

// A 40 x 30 button (view 5, sender 7) at (10, 10) of the root, drawn from a
// 7 x 2 strip of 40 x 30 tiles; its middle is (30, 25).
template <typename Button = GImageButton>
struct StripButton : RootFixture {
    Button* button;
    explicit StripButton(long kind = GButton::kToggle) : button(Make(kind)) {
        button->SetImage(0, MakeStrip(7, 2, 40, 30), 0);
        button->SetFrameIndex(0);
        Open();
        Listen(button);
        root.RedrawAll();
    }
    Button* Make(long kind) {
        if constexpr (std::is_same_v<Button, GStepButton>) return new Button(&root, Frame(5, 10, 10, 40, 30), 7);
        else return new Button(&root, Frame(5, 10, 10, 40, 30), 7, kind);
    }
    // What the screen shows at a point after the update pass.
    GRGB Shown(long x = 30, long y = 25) {
        root.RunUpdate();
        return PixelOf(root.GetScreenImage(), x, y);
    }
    void Click(double x = 30, double y = 25) {
        Press(x, y);
        Release(x, y);
    }
};

TEST(ImageButtonDrawing, EachLookShowsItsTile) {
    struct Case {
        const char* name;
        std::function<void(StripButton<>&)> set;
        long column, row;
    };
    const auto on = [](StripButton<>& f) { f.button->SetValue(1, true, false, false, 0, 0); };
    const Case cases[] = {
        {"off", [](StripButton<>&) {}, 0, 0},
        {"on", on, 2, 0},
        {"held", [](StripButton<>& f) { f.Press(30, 25); }, 1, 0},
        {"disabled off", [](StripButton<>& f) { f.button->Disable(true); }, 3, 0},
        {"disabled on", [&](StripButton<>& f) { on(f), f.button->Disable(true); }, 4, 0},
        {"inactive off", [](StripButton<>& f) { f.button->Deactivate(true); }, 3, 0},
        {"inactive on", [&](StripButton<>& f) { on(f), f.button->Deactivate(true); }, 4, 0},
        {"always highlighted off", [](StripButton<>& f) { f.button->SetHighlightMode(2, true); }, 5, 0},
        {"always highlighted on", [&](StripButton<>& f) { on(f), f.button->SetHighlightMode(2, true); }, 6, 0},
        {"always highlighted, held", [](StripButton<>& f) { f.button->SetHighlightMode(2, true), f.Press(30, 25); },
         6, 0},
        {"second frame", [&](StripButton<>& f) { on(f), f.button->SetFrameIndex(1), f.button->Invalidate(); }, 2, 1},
        // In a slide group a held button shows its value, not the press.
        {"held in a slide group",
         [](StripButton<>& f) {
             f.button->AddSlideActivation(GRP<GSlideActivation>(new GSlideActivation));
             f.Press(30, 25);
         },
         2, 0},
    };
    for (const Case& c : cases) {
        StripButton<> f;
        c.set(f);
        EXPECT_EQ(f.Shown(), TileColour(c.column, c.row)) << c.name;
    }
}

TEST(ImageButtonDrawing, SeparateImagesAreDrawnByStateImageId) {
    StripButton<> f;
    const GRGB colours[] = {{255, 10, 0, 0}, {255, 20, 0, 0}, {255, 30, 0, 0}, {255, 40, 0, 0}};
    for (long id = 0; id < 4; ++id) f.button->SetImage(id, MakeFlat(40, 30, colours[id]), 0);
    f.button->SetFrameIndex(GImageButton::kNoFrame);
    f.button->Invalidate();
    EXPECT_EQ(f.Shown(), colours[0]);
    f.Press(30, 25);
    EXPECT_EQ(f.Shown(), colours[1]);
    f.Release(30, 25);
    EXPECT_EQ(f.Shown(), colours[2]);
    f.button->SetValue(0, true, false, false, 0, 0);
    f.button->Disable(true);
    EXPECT_EQ(f.Shown(), colours[3]) << "a disabled button shows its dimmed image";
}

TEST(ImageButtonHighlight, HoverShowsItUntilAClickAndAgainWhenThePointerComesBack) {
    StripButton<> f;
    f.Move(30, 25);
    EXPECT_EQ(f.Shown(), TileColour(5, 0));
    f.Click();
    EXPECT_EQ(f.Shown(), TileColour(2, 0)) << "the click ends the highlight";
    f.Move(32, 26);
    EXPECT_EQ(f.Shown(), TileColour(2, 0));
    f.Move(150, 80);  // out
    EXPECT_EQ(f.Shown(), TileColour(2, 0));
    f.Move(30, 25);  // back in
    EXPECT_EQ(f.Shown(), TileColour(6, 0));
    EXPECT_TRUE(f.button->SetHighlightMode(0, true));
    EXPECT_FALSE(f.button->SetHighlightMode(0, true));
    EXPECT_EQ(f.Shown(), TileColour(2, 0));
}

TEST(ImageButtonHighlight, NeedsSevenColumns) {
    StripButton<> f;
    f.button->SetImage(0, MakeStrip(6, 1, 40, 30), 0);
    f.button->SetHighlightMode(2, true);
    EXPECT_FALSE(f.button->UsesHighlightImages());
    EXPECT_EQ(f.Shown(), TileColour(0, 0));
}

TEST(LightButton, ItsLightHighlightsAndAPressLeavesTheLightOn) {
    StripButton<GLightButton> f;
    f.button->SetLight(true, true);
    EXPECT_EQ(f.button->GetHighlightMode(), GImageButton::kHighlightAlways);
    EXPECT_EQ(f.Shown(), TileColour(5, 0));
    f.Click();
    EXPECT_EQ(f.Shown(), TileColour(6, 0));
    f.button->SetLight(false, true);
    EXPECT_EQ(f.Shown(), TileColour(2, 0));
}

// The strip's tile 0 is transparent left of x = 20 and opaque right of it.
GRP<GImage> HalfTransparentStrip(uint8_t leftAlpha) {
    GRP<GImage> strip = MakeStrip(7, 1, 40, 30);
    GGeoRect<long> tile;
    strip->GetTileRect(0, 0, tile);
    FillRect(strip, {tile.left, tile.top, tile.left + 20, tile.bottom}, GRGB(leftAlpha, 0, 0, 0));
    return strip;
}

TEST(ImageButtonClicks, TransparentPixelsPassClicksToTheViewBelow) {
    struct Case {
        const char* name;
        uint8_t alpha;
        bool growHitRect;
        bool buttonTakesIt;
    };
    const Case cases[] = {
        {"alpha 0", 0, false, false},
        {"alpha 191", 191, false, false},
        {"alpha 192", 192, false, true},
        {"alpha 0, hit rectangle larger than the frame", 0, true, true},
    };
    for (const Case& c : cases) {
        RootFixture f;
        auto* below = new GButton(&f.root, Frame(1, 0, 0, 100, 60), 3, GButton::kToggle);
        auto* button = new GImageButton(&f.root, Frame(5, 10, 10, 40, 30), 7, GButton::kToggle);
        button->SetImage(0, HalfTransparentStrip(c.alpha), 0);
        button->SetFrameIndex(0);
        if (c.growHitRect) button->GrowHitRect(2, 2);
        f.Open();
        f.Press(15, 25);  // the transparent half
        f.Release(15, 25);
        EXPECT_EQ(button->GetValue(0), c.buttonTakesIt ? 1 : 0) << c.name;
        EXPECT_EQ(below->GetValue(0), c.buttonTakesIt ? 0 : 1) << c.name;
        f.Press(45, 25);  // the opaque half always belongs to the button
        f.Release(45, 25);
        EXPECT_EQ(button->GetValue(0), c.buttonTakesIt ? 0 : 1) << c.name;
    }
}

TEST(RadioButton, APressTurnsItOnAndNeverOff) {
    struct Case {
        const char* name;
        long kind;
        long start;
        Strings expected;
        long value;
    };
    const Case cases[] = {
        {"off", GButton::kToggle, 0, {"-12:5:0", "7:0:1", "7:0:1 force", "-13:5:0"}, 1},
        {"already on", GButton::kToggle, 1, {"-12:5:0", "7:0:1 force", "-13:5:0"}, 1},
        {"momentary", GButton::kMomentary, 0, {"-12:5:0", "7:0:1 force", "7:0:0 force", "-13:5:0"}, 0},
    };
    for (const Case& c : cases) {
        StripButton<GImageButton2> f(c.kind);
        f.button->SetValue(c.start, true, false, false, 0, 0);
        f.Press(30, 25);
        f.Drag(150, 80);
        f.Release(150, 80);
        EXPECT_EQ(f.spy.log, c.expected) << c.name;
        EXPECT_EQ(f.button->GetValue(0), c.value) << c.name;
    }
    // Only a value set from outside turns it off.
    StripButton<GLightButton2> f;
    f.Click();
    f.Click();
    EXPECT_EQ(f.button->GetValue(0), 1);
    EXPECT_EQ(f.Shown(), TileColour(2, 0));
    f.button->SetValue(0, true, false, false, 0, 0);
    EXPECT_EQ(f.Shown(), TileColour(0, 0));
}

TEST(RadioButton, APressIsOnTheScreenBeforeTheNextUpdatePass) {
    StripButton<GImageButton2> f;
    f.Press(30, 25);
    EXPECT_EQ(PixelOf(f.root.GetScreenImage(), 30, 25), TileColour(1, 0));
    f.Release(30, 25);
}

// The toolkit's timers follow a run loop moved by hand.
struct LoopClock {
    platform::foundation::ManualRunLoop loop;
    LoopClock() {
        loop.advance(std::chrono::milliseconds(10000));
        GTimer::FollowRunLoop(&loop);
    }
    ~LoopClock() { GTimer::FollowRunLoop(nullptr); }
    void Advance(long ms) {
        loop.advance(std::chrono::milliseconds(ms));
        GTimerMixin::FireAll();
    }
};

TEST(BlinkButton, AlternatesTheFirstTwoRowsEveryHalfSecond) {
    LoopClock clock;
    StripButton<GBlinkButton> f;
    f.button->SetValue(1, true, false, false, 0, 0);
    EXPECT_TRUE(f.button->SetBlinking(true));
    EXPECT_FALSE(f.button->SetBlinking(true));
    const long expectedRows[] = {0, 1, 1, 0, 0, 1};  // after 499, 500, 999, 1000, 1499, 1500 ms
    const long steps[] = {499, 1, 499, 1, 499, 1};
    for (int i = 0; i < 6; ++i) {
        clock.Advance(steps[i]);
        EXPECT_EQ(f.button->GetFrameIndex(), expectedRows[i]) << "step " << i;
        EXPECT_EQ(f.Shown(), TileColour(2, expectedRows[i])) << "step " << i;
    }
    EXPECT_TRUE(f.button->SetBlinking(false));
    EXPECT_FALSE(f.button->SetBlinking(false));
    EXPECT_EQ(f.Shown(), TileColour(2, 0));
    clock.Advance(2000);
    EXPECT_EQ(f.button->GetFrameIndex(), 0);
}

TEST(BlinkButton, OwnTimesAndAWheelEditThatPausesTheBlink) {
    LoopClock clock;
    StripButton<GBlinkButton> f;
    EXPECT_TRUE(f.button->SetBlinkTimes(100, 300));
    EXPECT_FALSE(f.button->SetBlinkTimes(100, 300));
    f.button->SetBlinking(true);
    clock.Advance(100);
    EXPECT_EQ(f.button->GetFrameIndex(), 1);
    clock.Advance(299);
    EXPECT_EQ(f.button->GetFrameIndex(), 1);
    clock.Advance(1);
    EXPECT_EQ(f.button->GetFrameIndex(), 0);

    // The wheel's edit takes the timer and still ends; the blink goes on.
    f.Click();
    f.spy.log.clear();
    f.root.OnHostMouseWheel(GMouseWheelEvent({30, 25}, {}, {0, -1}));
    clock.Advance(500);
    EXPECT_EQ(f.spy.log, (Strings{"-14:5:0", "7:0:0 force", "7:0:0 force", "-15:5:0"}));
    const long before = f.button->GetFrameIndex();
    clock.Advance(300);
    EXPECT_NE(f.button->GetFrameIndex(), before);

    // Blinking that starts while a wheel edit waits for its end starts after it.
    f.button->SetBlinking(false);
    f.spy.log.clear();
    f.root.OnHostMouseWheel(GMouseWheelEvent({30, 25}, {}, {0, 1}));
    clock.Advance(200);
    f.button->SetBlinking(true);
    clock.Advance(300);
    EXPECT_EQ(f.spy.log, (Strings{"-14:5:0", "7:0:1 force", "7:0:1 force", "-15:5:0"}));
    EXPECT_EQ(f.button->GetFrameIndex(), 0);
    clock.Advance(100);
    EXPECT_EQ(f.button->GetFrameIndex(), 1) << "the off time counts from the end of the edit";
}

TEST(PresetButton, LevelsTakeTheFirstNineValuesAndKeepTheRest) {
    StripButton<GPresetButton> f;
    const long twelve[] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 9, 9, 9};
    f.button->SetLevels(twelve, 12);
    for (long i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(f.button->GetLevel(i), static_cast<float>(twelve[i]) / 9.0f);
    const long four[] = {0, 0, 0, 0};
    f.button->SetLevels(four, 4);
    for (long i = 0; i < 4; ++i) EXPECT_EQ(f.button->GetLevel(i), 0.0f);
    for (long i = 4; i < 9; ++i) EXPECT_FLOAT_EQ(f.button->GetLevel(i), static_cast<float>(twelve[i]) / 9.0f);
}

TEST(PresetButton, DrawsEachLevelAsALineDownFromTheTop) {
    StripButton<GPresetButton> f;
    const long levels[] = {9, 0, 9, 0, 0, 0, 0, 0, 0};
    f.button->SetLevels(levels, 9);
    f.button->Invalidate();
    // Columns (40 - 1) / 9 wide: line 2 runs at x = 8.67, that is pixel 8,
    // from y 0 to (30 - 2) x 1 = 28. Half-transparent black over the tile.
    const GRGB tile = TileColour(0, 0);
    const auto darkened = [](uint8_t c) { return static_cast<int>(c) / 2; };
    const GRGB line = f.Shown(10 + 8, 10 + 27);
    EXPECT_NEAR(line.r, darkened(tile.r), 1);
    EXPECT_NEAR(line.g, darkened(tile.g), 1);
    EXPECT_EQ(f.Shown(10 + 4, 10 + 10), tile) << "line 1 has level 0";
    EXPECT_EQ(f.Shown(10 + 8, 10 + 29), tile) << "below the line's end";
    // Held or on, the lines move one pixel right and down.
    f.button->SetValue(1, true, false, false, 0, 0);
    EXPECT_EQ(f.Shown(10 + 8, 10 + 5), TileColour(2, 0));
    EXPECT_NE(f.Shown(10 + 9, 10 + 5), TileColour(2, 0));
}

TEST(StepButton, EachPressStepsOnceAndWrapsWhenAsked) {
    struct Case {
        long step;
        bool wrap;
        long start;
        long expected;
    };
    // Over 0..5.
    const Case cases[] = {
        {1, false, 2, 3}, {1, false, 5, 5}, {-1, true, 0, 5}, {2, true, 5, 0}, {-1, false, 0, 0}, {0, true, 3, 3},
    };
    for (const Case& c : cases) {
        StripButton<GStepButton> f;
        f.button->SetValueRange(c.start, 0, 5, 0);
        f.button->SetValue(c.start, false, false, false, 0, 0);
        f.button->SetStep(c.step);
        f.button->SetWrap(c.wrap);
        f.Press(30, 25);
        EXPECT_EQ(f.button->GetValue(0), c.expected) << c.step << (c.wrap ? " wrap " : " ") << c.start;
        if (c.step != 0) {
            EXPECT_EQ(f.Shown(), TileColour(2, 0)) << "held";
        }
        f.Drag(31, 25);
        f.Release(31, 25);
        EXPECT_EQ(f.button->GetValue(0), c.expected) << "no repeat";
        EXPECT_EQ(f.Shown(), TileColour(0, 0)) << "released";
    }
}

TEST(StepButton, SettersAnswerWhetherTheyChangedSomething) {
    StripButton<GStepButton> f;
    EXPECT_FALSE(f.button->SetStep(1));
    EXPECT_TRUE(f.button->SetStep(-1));
    EXPECT_FALSE(f.button->SetWrap(false));
    EXPECT_TRUE(f.button->SetWrap(true));
}

}  // namespace
