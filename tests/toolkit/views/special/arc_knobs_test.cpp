// The arc knobs in a root on a recording host, drawn from test-made flat
// images so that a pixel tells which image shows there: the body tile, the
// value arc with the unswept part of the ring cleared, the hit parts and
// the drags worked out from the knob's definition, and the cover sliding
// on the pulse of a run loop moved by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_pulse.h"
#include "platform/foundation/run_loop.h"
#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/host/host_pulse.h"
#include "toolkit/views/special/arc_knob.h"
#include "toolkit/views/special/arc_knob2.h"

namespace {

namespace appkit = platform::appkit;
using std::chrono::milliseconds;

constexpr GRGB kWhite(255, 255, 255, 255), kRing(255, 40, 160, 220);
constexpr GRGB kPanelA(255, 220, 90, 10), kPanelB(255, 10, 200, 60);
constexpr long kSize = 42, kHeight = 76;
constexpr float kCx = 21, kCy = 21, kStart = 223, kEnd = -43, kSpan = 266;

GRP<GImage> Flat(long width, long height, GRGB colour) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    image->Fill(colour);
    return image;
}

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

// A point at angle (degrees, 90 up) and radius from the knob's centre.
GGeoPoint<float> OnRing(float angle, float radius) {
    const float a = angle * std::numbers::pi_v<float> / 180.0f;
    return {kCx + radius * std::cos(a), kCy - radius * std::sin(a)};
}

// The clockwise knob of the vocoder-family editors, 42 wide with the text
// field of value 1 below it, a degree of turn per step of value 0 (0 .. 266).
struct KnobFixture {
    static constexpr long kLeft = 10, kTop = 10;
    CRecordingHost host;
    CRecordingRoot root{120, 120};
    GArcKnob2* knob;
    MessageSpy shell;
    KnobFixture(bool visible = true) {
        new CLoggingView(&root, 99, {0, 0, 120, 120}, nullptr, "background", kWhite);
        GView::TInfo info;
        info.Set(5, kLeft, kTop, kSize, kHeight, visible, true, false, false, false, false);
        knob = new GArcKnob2(&root, info, 7, {kCx, kCy}, 20, kStart, kEnd, GSliderRadial::kClockwise);
        knob->SetInnerRadius(14, 0);
        knob->SetOuterRadius(19, 0);
        knob->SetMaxValue(static_cast<long>(kSpan), 0);
    }
    void Open() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        knob->AddListener(&shell);
    }
    void Press(double x, double y) {
        root.OnHostMouseMoved(GMouseEvent({kLeft + x, kTop + y}, {}));
        root.OnHostMouseDown(GMouseDownEvent(Mouse(kLeft + x, kTop + y)));
    }
    void Drag(double x, double y) { root.OnHostMouseDrag(GMouseDragEvent(Mouse(kLeft + x, kTop + y), {0, 0})); }
    void Release(double x, double y) { root.OnHostMouseUp(GMouseUpEvent(Mouse(kLeft + x, kTop + y))); }
    GRGB PixelAt(const GGeoPoint<float>& p) {
        root.RedrawAll();
        GRGB colour;
        EXPECT_TRUE(root.GetScreenImage() && root.GetScreenImage()->GetPixel(kLeft + std::lround(p.x),
                                                                             kTop + std::lround(p.y), colour));
        return colour;
    }
    // The value whose angle is angle on this knob (a degree a step).
    static long ValueAt(float angle) { return static_cast<long>(std::lround(kStart - angle)); }
};

// ---- Drawing ----

TEST(ArcKnob2, WithoutAnAuxPointTheBodyShowsColumnZeroAtZeroAndTheLastColumnAbove) {
    KnobFixture f;
    const std::vector<GRGB> body = {GRGB(255, 1, 0, 0), GRGB(255, 2, 0, 0), GRGB(255, 3, 0, 0)};
    f.knob->SetImage(0, Strip(kSize, kSize, body), 0);
    f.Open();
    EXPECT_EQ(f.PixelAt({2, 2}), body[0]);
    for (long value : {1L, 2L, 100L}) {
        f.knob->SetValue(value, true, false, false, 0, 0);
        EXPECT_EQ(f.PixelAt({2, 2}), body[2]) << value;
    }
    // An aux point at value 1: value 1 still has its own column.
    f.knob->SetAuxPoint(90, 1);
    f.knob->SetValue(1, true, false, false, 0, 0);
    EXPECT_EQ(f.PixelAt({2, 2}), body[1]);
}

TEST(ArcKnob2, TheRingShowsOnlyTheSweptArcFromTheStartAngle) {
    KnobFixture f;
    f.knob->SetImage(1, Flat(kSize, kSize, kRing), 0);
    f.Open();
    // At the minimum nothing is swept: the whole ring is cleared.
    for (float angle : {200.0f, 180.0f, 90.0f, 0.0f, 270.0f}) EXPECT_EQ(f.PixelAt(OnRing(angle, 10)), kWhite) << angle;
    // Half-way the arc runs clockwise from 223 down to 90.
    f.knob->SetValue(KnobFixture::ValueAt(90), true, false, false, 0, 0);
    EXPECT_EQ(f.PixelAt(OnRing(180, 10)), kRing);
    EXPECT_EQ(f.PixelAt(OnRing(120, 10)), kRing);
    EXPECT_EQ(f.PixelAt(OnRing(45, 10)), kWhite);
    EXPECT_EQ(f.PixelAt(OnRing(250, 10)), kWhite);  // before the start
    // At the maximum only the dead zone below the knob stays cleared.
    f.knob->SetValue(static_cast<long>(kSpan), true, false, false, 0, 0);
    EXPECT_EQ(f.PixelAt(OnRing(0, 10)), kRing);
    EXPECT_EQ(f.PixelAt(OnRing(330, 10)), kRing);
    EXPECT_EQ(f.PixelAt(OnRing(270, 10)), kWhite);
}

TEST(ArcKnob2, WithAnOriginTheArcRunsFromTheOriginToTheValueOnEitherSide) {
    KnobFixture f;
    f.knob->SetImage(1, Flat(kSize, kSize, kRing), 0);
    f.knob->SetOriginAngle(90, 0);
    f.Open();
    struct Case {
        float valueAngle, sample;
        bool shown;
    } cases[] = {
        {45, 67, true},   {45, 135, false}, {45, 20, false},  // past the origin
        {180, 135, true}, {180, 45, false}, {180, 200, false},  // before it
        {90, 135, false}, {90, 45, false},                      // on it: no arc
    };
    for (const Case& c : cases) {
        f.knob->SetValue(KnobFixture::ValueAt(c.valueAngle), true, false, false, 0, 0);
        EXPECT_EQ(f.PixelAt(OnRing(c.sample, 10)), c.shown ? kRing : kWhite) << c.valueAngle << " " << c.sample;
    }
}

TEST(ArcKnob2, ThePointerIsDrawnBetweenTheInnerAndOuterRadiusAtTheValueAngle) {
    KnobFixture f;
    f.Open();
    f.knob->SetValue(KnobFixture::ValueAt(180), true, false, false, 0, 0);
    EXPECT_NE(f.PixelAt(OnRing(180, 16.5f)), kWhite);
    EXPECT_EQ(f.PixelAt(OnRing(180, 8)), kWhite);
    EXPECT_EQ(f.PixelAt(OnRing(0, 16.5f)), kWhite);
}

// ---- Presses and drags ----

TEST(ArcKnob2, HitPartsOfTheTextFieldTheZonesAndTheKnob) {
    KnobFixture f;
    f.knob->Zones().AddZone(3, {0, 0, 10, 10}, 0);
    f.knob->Zones().AddZone(0, {30, 50, 42, 60}, 0);
    using H = GControl::GHotSpot;
    EXPECT_EQ(f.knob->HitTestHotSpot({22, 62}), (H{1, 1}));
    EXPECT_EQ(f.knob->GetDragOffset(), GGeoPoint<float>(22 - 37.5f, 62 - 67.5f));
    EXPECT_EQ(f.knob->HitTestHotSpot({52.9f, 72.9f}), (H{1, 1}));
    EXPECT_EQ(f.knob->HitTestHotSpot({53, 65}), (H{12, 0}));  // right of the field
    EXPECT_EQ(f.knob->HitTestHotSpot({5, 5}), (H{4, 0}));
    EXPECT_EQ(f.knob->GetDragOffset(), GGeoPoint<float>(5 - kCx, 5 - kCy));
    EXPECT_EQ(f.knob->HitTestHotSpot({31, 51}), (H{1, 0}));  // zone 0 grabs from the field's centre
    EXPECT_EQ(f.knob->GetDragOffset(), GGeoPoint<float>(31 - 37.5f, 51 - 67.5f));
    EXPECT_EQ(f.knob->HitTestHotSpot({25, 25}), (H{12, 0}));
    EXPECT_EQ(f.knob->GetDragOffset(), GGeoPoint<float>(4, 4));
    // With value 0 not 0 the field is part of the vertical drag.
    f.knob->SetValue(3, false, false, false, 0, 0);
    EXPECT_EQ(f.knob->HitTestHotSpot({22, 62}), (H{12, 0}));
}

TEST(ArcKnob2, AVerticalDragSweepsTheRangeIn192PixelsSplitAtThePress) {
    struct Case {
        long pressValue;
        float up;  // pixels, negative down
    } cases[] = {{133, 48}, {133, -48}, {133, 200}, {133, -200}, {66, 72}, {66, -24}, {0, 96}, {266, -96}};
    for (const Case& c : cases) {
        KnobFixture f;
        f.Open();
        f.knob->SetValue(c.pressValue, true, false, false, 0, 0);
        // From the definition: the press divides 192 pixels in the share
        // that the pressed value has turned of the arc.
        const float share = static_cast<float>(c.pressValue) / kSpan;
        const float down = std::fmax(192 * share, 1e-10f), up = std::fmax(192 - 192 * share, 1e-10f);
        const float h = std::fmin(c.up < 0 ? -c.up / down : c.up / up, 1.0f);
        const float target = c.up < 0 ? 0.0f : kSpan;
        const long expected = static_cast<long>(std::floor(c.pressValue + h * (target - c.pressValue) + 0.5f));
        f.Press(kCx + 3, kCy + 2);
        f.Drag(kCx + 3, kCy + 2 - c.up);
        EXPECT_EQ(f.knob->GetValue(0), expected) << c.pressValue << " " << c.up;
        f.Release(kCx + 3, kCy + 2 - c.up);
    }
}

TEST(ArcKnob2, AClickZoneSetsValueZeroToItsId) {
    KnobFixture f;
    f.knob->Zones().AddZone(5, {0, 0, 8, 8}, 0);
    f.Open();
    f.Press(4, 4);
    f.Drag(5, 5);
    EXPECT_EQ(f.knob->GetValue(0), 5);
    f.Release(5, 5);
}

TEST(ArcKnob2, TheTextFieldDragsValueOneTowardsItsFartherEnd) {
    KnobFixture f;
    f.knob->SetMaxValue(40, 1);
    f.knob->SetValue(10, false, false, false, 1, 0);
    f.Open();
    f.Press(30, 66);
    f.Drag(30, 66 - 64);  // half of 128 pixels up
    // The farther end from 10 is 40: 10 + (40 - 10) / 2.
    EXPECT_EQ(f.knob->GetValue(1), 25);
    EXPECT_EQ(f.knob->GetValue(0), 0);
    EXPECT_NE(std::find(f.shell.log.begin(), f.shell.log.end(), "7:1:25"), f.shell.log.end());
    f.Release(30, 2);
}

TEST(ArcKnob2, TheSecondValuesTextShowsTheSecondPartOrWithShiftTheFirst) {
    const struct {
        const char* text;
        const char* second;
        const char* first;
    } cases[] = {{"Lo-Hi", "Hi", "Lo"}, {"12 Hz", "12 Hz", "12 Hz"}, {"-3", "3", ""}, {"A-", "", "A"},
                 {"a-b-c", "b-c", "a"}, {"", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(GPartOfJoinedText(c.text, false), c.second) << c.text;
        EXPECT_EQ(GPartOfJoinedText(c.text, true), c.first) << c.text;
    }
}

TEST(ArcKnobs, WideRangesMoveFinerInProportion) {
    KnobFixture f;
    EXPECT_FLOAT_EQ(f.knob->GetMouseScale(0, 0), 150.0f / kSpan / 3.0f);
    f.knob->SetMaxValue(150, 0);
    EXPECT_FLOAT_EQ(f.knob->GetMouseScale(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(f.knob->GetMouseScale(0, -1), 1.0f);
    GView::TInfo info;
    info.Set(6, 0, 0, 30, 30, true, true, false, false, false, false);
    auto* plain = new GArcKnob(&f.root, info, 8, {15, 15}, 12, 225, -45, 0);
    plain->SetMaxValue(300, 0);
    EXPECT_FLOAT_EQ(plain->GetMouseScale(0, 0), 96.0f / 300.0f / 3.0f);
    plain->SetMaxValue(96, 0);
    EXPECT_FLOAT_EQ(plain->GetMouseScale(0, 0), 1.0f);
    EXPECT_EQ(plain->HitTestHotSpot({3, 4}), (GControl::GHotSpot{12, 0}));
    EXPECT_EQ(plain->GetDragOffset(), GGeoPoint<float>(-12, -11));
}

TEST(ArcKnobs, ThePlainKnobDrawsFaceSweptArcAndThumb) {
    KnobFixture f;
    GView::TInfo info;
    info.Set(6, 60, 60, kSize, kSize, true, true, false, false, false, false);
    auto* plain = new GArcKnob(&f.root, info, 8, {kCx, kCy}, 20, kStart, kEnd, 0);
    plain->SetMaxValue(static_cast<long>(kSpan), 0);
    const GRGB face(255, 90, 90, 90), thumb(255, 250, 0, 250);
    plain->SetImage(1, Flat(kSize, kSize, face), 0);
    plain->SetImage(2, Flat(kSize, kSize, kRing), 0);
    plain->SetImage(0, Flat(4, 4, thumb), 0);
    plain->SetThumbOffset({2, 2}, 0);
    f.Open();
    plain->SetValue(KnobFixture::ValueAt(90), true, false, false, 0, 0);
    auto at = [&](GGeoPoint<float> p) {
        f.root.RedrawAll();
        GRGB c;
        EXPECT_TRUE(f.root.GetScreenImage()->GetPixel(60 + std::lround(p.x), 60 + std::lround(p.y), c));
        return c;
    };
    EXPECT_EQ(at(OnRing(180, 10)), kRing);
    EXPECT_EQ(at(OnRing(0, 10)), face);
    EXPECT_EQ(at(OnRing(90, 20)), thumb);  // the thumb position at radius 20
}

// ---- The cover ----

TEST(ArcKnob2, AHiddenKnobPlacesItsCoverAtOnce) {
    KnobFixture f(false);
    f.knob->SetImage(2, Flat(19, kSize, kPanelA), 0);
    f.Open();
    f.knob->Disable(false);
    EXPECT_EQ(f.knob->GetCoverA(), GGeoPoint<float>(0, 0));
    EXPECT_EQ(f.knob->GetCoverB(), GGeoPoint<float>(19, 0));
    f.knob->Enable(false);
    EXPECT_EQ(f.knob->GetCoverA(), GGeoPoint<float>(-19, 0));
    EXPECT_EQ(f.knob->GetCoverB(), GGeoPoint<float>(38, 0));
    EXPECT_FALSE(f.knob->IsCoverSliding());
}

class CoverSlideTest : public ::testing::Test {
protected:
    struct OpenEditor : appkit::ToolkitPulseTarget {
        void pulse() override {}
    };
    void SetUp() override {
        loop.advance(milliseconds(5000));
        GInstallHostPulse(&loop);
        appkit::ToolkitPulse::shared().add(&editor);
    }
    void TearDown() override {
        appkit::ToolkitPulse::shared().remove(&editor);
        GRemoveHostPulse();
    }
    void AdvancePulse(int n) {
        loop.advance(appkit::ToolkitPulse::offsetOfPulse(n) - appkit::ToolkitPulse::offsetOfPulse(n - 1));
    }
    platform::foundation::ManualRunLoop loop;
    OpenEditor editor;
};

// Perlin's bias and gain, from their definitions.
float Bias(float b, float t) { return std::pow(t, std::log(b) / std::log(0.5f)); }
float Gain(float g, float t) { return t < 0.5f ? 0.5f * Bias(1 - g, 2 * t) : 1 - 0.5f * Bias(1 - g, 2 - 2 * t); }

TEST_F(CoverSlideTest, DisablingAVisibleKnobSlidesTheCoverInOver1500MsWithGain085) {
    KnobFixture f;
    f.knob->SetImage(2, Flat(19, kSize, kPanelA), 0);
    f.knob->SetImage(3, Flat(19, kSize, kPanelB), 0);
    f.knob->SetImage(4, Flat(kSize, kSize, kWhite), 0);
    f.Open();
    f.knob->Disable(false);
    ASSERT_TRUE(f.knob->IsCoverSliding());
    const long pulses = 45;  // 1500 ms
    for (int n = 1; n <= pulses; ++n) {
        AdvancePulse(n);
        const float p = static_cast<float>(appkit::ToolkitPulse::offsetOfPulse(n).count()) / 1500.0f;
        const float t = Gain(0.85f, std::fmin(p, 1.0f));
        EXPECT_NEAR(f.knob->GetCoverA().x, -19 + t * 19, 1e-3) << n;
        EXPECT_NEAR(f.knob->GetCoverB().x, 38 - t * 19, 1e-3) << n;
    }
    AdvancePulse(pulses + 1);
    EXPECT_FALSE(f.knob->IsCoverSliding());
    EXPECT_EQ(f.knob->GetCoverA(), GGeoPoint<float>(0, 0));
    EXPECT_EQ(f.knob->GetCoverB(), GGeoPoint<float>(19, 0));
    EXPECT_EQ(f.PixelAt({5, 21}), kPanelA);
    EXPECT_EQ(f.PixelAt({25, 21}), kPanelB);
    EXPECT_EQ(f.PixelAt({40, 21}), kWhite);  // past the second panel

    // Enabled again: the panels slide away with gain 0.5.
    f.knob->Enable(false);
    ASSERT_TRUE(f.knob->IsCoverSliding());
    const auto started = appkit::ToolkitPulse::offsetOfPulse(pulses + 1);
    for (int n = pulses + 2; n <= pulses + 47; ++n) {
        AdvancePulse(n);
        const float p = static_cast<float>((appkit::ToolkitPulse::offsetOfPulse(n) - started).count()) / 1500.0f;
        if (!f.knob->IsCoverSliding()) break;
        EXPECT_NEAR(f.knob->GetCoverA().x, -Gain(0.5f, std::fmin(p, 1.0f)) * 19, 1e-3) << n;
    }
    loop.advance(milliseconds(200));
    EXPECT_FALSE(f.knob->IsCoverSliding());
    EXPECT_EQ(f.knob->GetCoverA(), GGeoPoint<float>(-19, 0));
    EXPECT_EQ(f.PixelAt({5, 21}), kWhite);
    EXPECT_EQ(f.PixelAt({25, 21}), kWhite);
}

}  // namespace
