// The bar meters: where the parts of a level lie (worked out from the
// meter's geometry), the slots of a multi-bar meter, the rectangle kept
// inside the frame, and the pixels they leave in the editor, including the
// background captured again when a meter is shown again.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/toolkit/editors/meters/meter_fixture.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/editors/meters/level_meter_level.h"
#include "toolkit/editors/meters/level_meter_multi_bar.h"

namespace {

using namespace metertest;
using Rect = GView::Rect;

constexpr GRGB kBar(255, 20, 90, 200), kBeyond(255, 210, 40, 10), kMarker(255, 250, 250, 0),
    kMarkerBeyond(255, 0, 0, 0);

// Records the cross range of every level drawn, in drawing order.
template <typename Meter>
class CRecording : public Meter {
public:
    using Meter::Meter;
    void DrawLevelVertical(GPort* port, GLevelMeter::GLevel* level, float start, float extent) override {
        drawn.push_back({this->GetLevelObject(0) == level ? 0 : -1, start, extent});
        slots.emplace_back(start, extent);
        Meter::DrawLevelVertical(port, level, start, extent);
    }
    struct Drawn {
        int first;
        float start, extent;
    };
    std::vector<Drawn> drawn;
    std::vector<std::pair<float, float>> slots;
};

void ShowLevel(GLevelMeterBar& meter, long index, float hold) {
    meter.SetShowHold(index, true);
    meter.SetLevel(index, hold, false);
}

void Colour(GLevelMeterBar& meter) {
    meter.SetLevelColor(kBar);
    meter.SetLevelColor2(kBeyond);
    meter.SetLevelColor3(kMarker);
    meter.SetLevelColor4(kMarkerBeyond);
}

struct BarTest : ::testing::Test {
    SteppedClock clock;
    Editor editor;
    GLevelMeterBar* Meter(long width, long height, bool vertical, long levels = 1) {
        return new GLevelMeterBar(&editor.root, Info(5, 10, 10, width, height), levels, 0, vertical, 0);
    }
};

TEST_F(BarTest, PartsOfAHorizontalBar) {
    GLevelMeterBar* meter = Meter(217, 10, false);
    ShowLevel(*meter, 0, 0.5f);
    const float a = 0, b = 9;  // the cross extent one pixel short of the height
    auto parts = meter->LayoutLevel(*meter->GetLevelObject(0), a, b);
    EXPECT_TRUE(parts.bar);
    EXPECT_EQ(parts.first, Rect(0, 0, 108.5f, 9));
    EXPECT_FALSE(parts.beyond) << "the threshold at max";
    meter->SetReversed(true);
    parts = meter->LayoutLevel(*meter->GetLevelObject(0), a, b);
    EXPECT_EQ(parts.first, Rect(108.5f, 0, 217, 9)) << "reversed: from the right edge back";
    EXPECT_FALSE(parts.beyond);
}

TEST_F(BarTest, AVerticalBarSplitsAtTheThreshold) {
    GLevelMeterBar* meter = Meter(6, 100, true);
    meter->SetThreshold(0.5f);
    ShowLevel(*meter, 0, 0.75f);
    const auto parts = meter->LayoutLevel(*meter->GetLevelObject(0), 0, 5);
    EXPECT_EQ(parts.first, Rect(0, 50, 5, 100)) << "bottom edge up to the threshold";
    ASSERT_TRUE(parts.beyond);
    EXPECT_EQ(parts.second, Rect(0, 25, 5, 50)) << "threshold up to the hold";
}

TEST_F(BarTest, TheMarkerTurnsBackAtTheEndOfTheScale) {
    struct Case {
        bool vertical;
        float hold2;
        Rect expected;
        bool beyond;
    } cases[] = {
        {false, 1.0f, Rect(216, 0, 217, 9), false},  // at the end: one width back
        {false, 0.5f, Rect(108.5f, 0, 109.5f, 9), false},
        {true, 1.0f, Rect(0, 0, 5, 1), false},
        {true, 0.5f, Rect(0, 49, 5, 50), false},
    };
    for (const Case& c : cases) {
        GLevelMeterBar* meter = c.vertical ? Meter(6, 100, true) : Meter(217, 10, false);
        meter->SetShowHold2(0, true);
        meter->SetLevel(0, c.hold2, false);
        const auto parts = meter->LayoutLevel(*meter->GetLevelObject(0), 0, c.vertical ? 5 : 9);
        ASSERT_TRUE(parts.marker);
        EXPECT_EQ(parts.markerRect, c.expected) << c.vertical << " " << c.hold2;
        EXPECT_EQ(parts.markerBeyond, c.beyond);
        EXPECT_FALSE(parts.bar) << "show hold off";
        delete meter;
    }
}

TEST_F(BarTest, NoBarAtZeroOrOnAnEmptyScale) {
    GLevelMeterBar* meter = Meter(217, 10, false);
    ShowLevel(*meter, 0, 0.0f);
    EXPECT_FALSE(meter->LayoutLevel(*meter->GetLevelObject(0), 0, 9).bar);
    meter->SetLevel(0, 0.5f, false);
    meter->SetRange(0.3f, 0.3f);
    EXPECT_EQ(meter->NormalizedToPixels(0.5f, false), 0.0f) << "every value at the zero end";
    EXPECT_FALSE(meter->LayoutLevel(*meter->GetLevelObject(0), 0, 9).bar);
}

TEST_F(BarTest, AMeterWithoutExtentDividesNothingAndDrawsNothing) {
    GLevelMeterBar* meter = Meter(0, 0, true);
    ShowLevel(*meter, 0, 0.5f);
    EXPECT_EQ(meter->PixelsToNormalized(10, false), 0.0f);
    EXPECT_EQ(meter->PixelsToNormalized(10, true), 0.0f);
    EXPECT_FALSE(meter->SetHoldFallRate(0, 75)) << "a rate of 0 is what is stored already";
    editor.Open();
    EXPECT_EQ(editor.PixelAt(10, 10), kBackground);
    EXPECT_FALSE(meter->GetBackground());
}

TEST_F(BarTest, MeterRectStaysInsideTheFrame) {
    GLevelMeterBar* meter = Meter(60, 40, true);
    EXPECT_EQ(meter->GetMeterRect(), Rect(0, 0, 60, 40));
    EXPECT_TRUE(meter->SetMeterRect(-5, 2, 90, 30));
    EXPECT_EQ(meter->GetMeterRect(), Rect(0, 2, 60, 30));
    EXPECT_FALSE(meter->SetMeterRect(-5, 2, 90, 30)) << "the same rectangle again";
    EXPECT_FALSE(meter->SetMeterRect(0, 2, 60, 30));
    EXPECT_TRUE(meter->SetMeterRect(0, 0, 60, 40));
}

TEST_F(BarTest, MultiBarSlotsShareTheCrossExtent) {
    auto* meter = new CRecording<GLevelMeterMultiBar>(&editor.root, Info(5, 10, 10, 57, 40), 4, 0, true, 0);
    meter->SetLevelHighlight(1, 40);
    meter->SetLevelVisible(3, false);
    editor.Open();
    editor.root.RedrawAll();
    // share = (57 - 1) / 4 = 14; plain bars 2 px short of it, highlighted 1.
    const std::vector<std::pair<float, float>> expected = {{0, 12}, {14, 13}, {28, 12}, {42, 12}};
    EXPECT_EQ(meter->slots, expected) << "every level, visible or not";
    meter->slots.clear();
    meter->SetLevelHighlight(2, 40);
    editor.root.RedrawAll();
    ASSERT_EQ(meter->slots.size(), 4u);
    EXPECT_EQ(meter->slots[2], std::make_pair(28.0f, 13.0f));
}

TEST_F(BarTest, PlainBarsSkipHiddenLevels) {
    auto* meter = new CRecording<GLevelMeterBar>(&editor.root, Info(5, 10, 10, 30, 40), 2, 0, true, 0);
    meter->SetLevelVisible(0, false);
    editor.Open();
    editor.root.RedrawAll();
    ASSERT_EQ(meter->drawn.size(), 1u);
    EXPECT_EQ(meter->drawn[0].first, -1);
    EXPECT_EQ(meter->drawn[0].extent, 29.0f) << "one pixel short of the width";
}

// A highlighted horizontal bar of 101 px across the threshold at 0.5: the
// part beyond the threshold starts at its pixel in the second colour, with
// no edge where the parts meet.
TEST_F(BarTest, HighlightedBarPixels) {
    GLevelMeterBar* meter = Meter(101, 11, false);
    Colour(*meter);
    meter->SetThreshold(0.5f);
    meter->SetLevelHighlight(0, 40);
    ShowLevel(*meter, 0, 0.8f);
    editor.Open();
    const long x0 = 10, y0 = 10, mid = y0 + 5;
    EXPECT_EQ(editor.PixelAt(x0 + 20, mid), kBar);
    EXPECT_EQ(editor.PixelAt(x0 + 50, mid), kBeyond) << "the threshold column";
    EXPECT_EQ(editor.PixelAt(x0 + 49, mid), kBar) << "no dark edge before the threshold";
    EXPECT_EQ(editor.PixelAt(x0 + 51, mid), kBeyond) << "no bright edge after it";
    EXPECT_EQ(editor.PixelAt(x0 + 20, y0), kBar.Brighter(40)) << "top edge";
    // The cross extent is 10 and a fill covers both edge rows: rows 0 to 10.
    EXPECT_EQ(editor.PixelAt(x0 + 20, y0 + 10), kBar.Darker(40)) << "bottom edge";
    EXPECT_EQ(editor.PixelAt(x0 + 60, y0), kBeyond.Brighter(40));
    EXPECT_EQ(editor.PixelAt(x0 + 80, mid), kBeyond.Darker(40)) << "right edge at the hold";
    EXPECT_EQ(editor.PixelAt(x0 + 81, mid), kBackground);
    EXPECT_EQ(editor.PixelAt(x0 + 20, y0 + 11), kBackground) << "nothing below the meter";
}

TEST_F(BarTest, MarkerTakesTheBeyondColourPastTheThreshold) {
    GLevelMeterBar* meter = Meter(20, 101, true);
    Colour(*meter);
    meter->SetThreshold(0.5f);
    meter->SetShowHold2(0, true);
    meter->SetHold2Width(0, 2);
    meter->SetLevel(0, 0.8f, false);
    editor.Open();
    // Hold 2 at 0.8: y = 101 * 0.2 = 20.2, the marker 2 px toward the top.
    EXPECT_EQ(editor.PixelAt(15, 10 + 19), kMarkerBeyond);
    meter->SetLevel(0, 0.3f, false);
    meter->ResetHold2();
    EXPECT_EQ(editor.PixelAt(15, 10 + 70), kMarker) << "hold 2 at 0.3: y 70.7";
}

// What lies behind is captured once per showing: a changed background
// shows only after the meter was hidden and shown again.
TEST_F(BarTest, BackgroundIsCapturedAgainWhenShownAgain) {
    GLevelMeterBar* meter = Meter(40, 20, false);
    ShowLevel(*meter, 0, 0.25f);
    editor.Open();
    EXPECT_EQ(editor.PixelAt(10 + 30, 15), kBackground);
    const GRGB changed(255, 90, 160, 90);
    editor.background->SetColour(changed);
    EXPECT_EQ(editor.PixelAt(5, 5), changed);
    EXPECT_EQ(editor.PixelAt(10 + 30, 15), kBackground) << "kept until shown again";
    meter->Hide(true);
    EXPECT_EQ(editor.PixelAt(10 + 30, 15), changed);
    meter->Show(true);
    EXPECT_EQ(editor.PixelAt(10 + 30, 15), changed);
    EXPECT_EQ(editor.PixelAt(10 + 2, 15), GRGB(255, 40, 120, 210)) << "the bar drawn over it";
    editor.background->SetColour(kBackground);
    meter->Deactivate(false);
    meter->Activate(true);
    EXPECT_EQ(editor.PixelAt(10 + 30, 15), kBackground) << "and when activated again";
}

bool SamePixels(const GImage& a, const GImage& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    for (long y = 0; y < a.GetHeight(); ++y)
        for (long x = 0; x < a.GetWidth(); ++x) {
            GRGB pa, pb;
            a.GetPixel(x, y, pa);
            b.GetPixel(x, y, pb);
            if (!(pa == pb)) return false;
        }
    return true;
}

// A tick redraws a meter alone over what it keeps of its background, unless
// another view lies over it; either way the screen shows what drawing the
// whole tree afresh shows, over an opaque or a translucent background.
TEST_F(BarTest, ATickRedrawsTheMeterAloneUnlessAViewLiesOverIt) {
    struct Case {
        const char* name;
        GRGB background;
        bool viewOver;
        size_t areasDrawn;
    };
    const Case cases[] = {
        {"opaque", kBackground, false, 1},
        {"translucent", GRGB(120, 30, 200, 90), false, 1},
        {"covered", kBackground, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor fresh;
        fresh.background->SetColour(c.background);
        std::vector<std::string> log;
        new CLoggingView(&fresh.root, 7, {12, 12, 20, 20}, &log, "under", c.background);
        auto* meter = new GLevelMeterBar(&fresh.root, Info(5, 10, 10, 40, 20), 1, 0, false, 0);
        Colour(*meter);
        meter->SetThreshold(0.5f);
        ShowLevel(*meter, 0, 0.25f);
        CLoggingView* over = nullptr;
        if (c.viewOver) over = new CLoggingView(&fresh.root, 6, {30, 5, 45, 25}, nullptr, "over", GRGB(128, 0, 0, 255));
        fresh.Open();
        fresh.root.RedrawAll();
        fresh.root.RunUpdate();
        log.clear();
        meter->SetLevel(0, 0.9f, true);
        fresh.root.RunUpdate();
        EXPECT_EQ(log, c.viewOver ? std::vector<std::string>{"under:Draw"} : std::vector<std::string>{}) << "the view under the meter";
        ASSERT_EQ(fresh.root.GetLastUpdateRects().size(), c.areasDrawn);
        if (!over) {
            EXPECT_EQ(fresh.root.GetLastUpdateRects()[0], Rect(10, 10, 50, 30));
        }
        GRP<GImage> expected = fresh.root.RenderToImage(kPixelFormatARGB);
        ASSERT_TRUE(expected);
        EXPECT_TRUE(SamePixels(*fresh.root.GetScreenImage(), *expected));
    }
}

// Both kept images follow the frame when either side of it changes: an
// image that still fits in one side must not pass for one that fits.
TEST(BarResize, AResizedMeterCapturesBehindItsNewFrame) {
    const struct {
        const char* name;
        float width, height;
    } cases[] = {{"wider and taller", 60, 30}, {"wider only", 60, 20}, {"taller only", 40, 30}, {"narrower", 24, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SteppedClock clock;
        Editor editor;
        auto* meter = new GLevelMeterBar(&editor.root, Info(5, 10, 10, 40, 20), 1, 0, false, 0);
        ShowLevel(*meter, 0, 1.0f);
        editor.Open();
        editor.root.RedrawAll();
        ASSERT_TRUE(meter->GetBackground());
        meter->SetSize({c.width, c.height}, true);
        meter->SetMeterRect(0, 0, c.width, c.height);
        // The bar fills the meter but for its last row: near its far corner.
        EXPECT_EQ(editor.PixelAt(10 + long(c.width) - 5, 10 + long(c.height) - 5), GRGB(255, 40, 120, 210));
        ASSERT_TRUE(meter->GetBackground() && meter->GetWorkImage());
        EXPECT_EQ(meter->GetBackground()->GetWidth(), long(c.width));
        EXPECT_EQ(meter->GetBackground()->GetHeight(), long(c.height));
        EXPECT_EQ(meter->GetWorkImage()->GetWidth(), long(c.width));
        EXPECT_EQ(meter->GetWorkImage()->GetHeight(), long(c.height));
    }
}

}  // namespace
