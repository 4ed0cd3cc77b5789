// The one-value effect slider and the text slider in a root on a recording
// host over a flat face, read back as pixels: each picture is one flat
// colour made here, so a pixel tells which picture was drawn where. The
// thumb is grabbed by its opaque pixels only, a press elsewhere grabs the
// value where it is, bars show only on their side of the value, drawn lines
// fade on disabled and inactive sliders, and the text slider writes its
// value in a box that needs a font.

#include <gtest/gtest.h>

#include "tests/toolkit/editors/sliders/fx_slider_fixture.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear_text.h"
#include "toolkit/editors/sliders/sa_slider.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"

namespace {

using namespace fxslidertest;

constexpr GRGB kThumb(255, 250, 0, 0), kBar(255, 250, 250, 0), kRest(255, 0, 0, 250);
constexpr GRGB kRed(255, 250, 0, 0), kGreen(255, 0, 250, 0);

// A 120 x 20 slider at (10, 10) of the root over 0..100 on a track from
// local (10, 10) to (110, 10); a 6 x 6 thumb centred on the value.
struct LinearSlider : SliderRoot {
    GFXSliderLinear* slider;
    explicit LinearSlider(uint8_t thumbCornerAlpha = 255) {
        slider = new GFXSliderLinear(&root, Frame(5, kLeft, kTop, 120, 20), 7, {10, 10}, {110, 10});
        slider->SetValueRange(50, 0, 100, 0);
        slider->SetImage(GFXSliderLinear::kThumbImage, WithCorner(6, 6, kThumb, thumbCornerAlpha), 0);
        slider->SetImage(GFXSliderLinear::kBarImage, Plain(120, 20, kBar), 0);
        slider->SetImage(GFXSliderLinear::kRestImage, Plain(120, 20, kRest), 0);
        slider->SetThumbOffset({3, 3}, 0);
        Open(slider);
    }
    void Show(long value) {
        slider->SetValue(value, false, false, false, 0, GControl::kMouseEdit);
        root.RedrawAll();
    }
    // Lines only: no bar or rest pictures.
    void UseLines() {
        slider->RemoveImage(GFXSliderLinear::kBarImage);
        slider->RemoveImage(GFXSliderLinear::kRestImage);
    }
};

TEST(FXSliderLinear, OnlyAnOpaqueThumbPixelGrabsTheThumbAndTheRestOfTheBoundsGrabsTheValue) {
    struct Case {
        const char* what;
        uint8_t cornerAlpha;
        Point press;
        HotSpot hit;
        Point offset;
    };
    // The value 50 sits at (60, 10); the thumb covers (57..62, 7..12), its
    // corner pixel at (57, 7).
    for (const Case c : {
             Case{"thumb centre", 255, {60, 10}, {1, 0}, {0, 0}},
             Case{"thumb off centre", 255, {62.5f, 12.75f}, {1, 0}, {2.5f, 2.75f}},
             Case{"corner at 192", 192, {57, 7}, {1, 0}, {-3, -3}},
             Case{"corner at 191", 191, {57, 7}, {2, 0}, {-3, -3}},
             Case{"beside the thumb", 255, {100, 15}, {2, 0}, {40, 5}},
             Case{"left edge", 255, {0, 0}, {2, 0}, {-60, -10}},
             Case{"right of the bounds", 255, {120, 15}, {0, 0}, {0, 0}},
             Case{"above the bounds", 255, {30, -1}, {0, 0}, {0, 0}},
         }) {
        LinearSlider f(c.cornerAlpha);
        f.slider->SetDragOffset({0, 0});
        EXPECT_EQ(f.slider->HitTestHotSpot(c.press), c.hit) << c.what;
        EXPECT_EQ(f.slider->GetDragOffset(), c.offset) << c.what;
    }
    LinearSlider f;
    f.slider->RemoveImage(GFXSliderLinear::kThumbImage);
    EXPECT_EQ(f.slider->HitTestHotSpot({60, 10}), (HotSpot{2, 0})) << "no thumb picture: the bounds test alone";
}

TEST(FXSliderLinear, APressBesideTheThumbKeepsTheValueUntilTheMouseMovesAndCommandJumps) {
    LinearSlider f;
    f.PressAt(100, 15);
    EXPECT_EQ(f.slider->GetValue(0), 50) << "no jump on the press";
    f.DragTo(120, 15);
    EXPECT_EQ(f.slider->GetValue(0), 70) << "20 pixels, 20 steps";
    f.ReleaseAt(120, 15);
    EXPECT_EQ(f.slider->GetValue(0), 70);

    // With command the value under the pointer: x 30 is a fifth of the track.
    f.PressAt(30, 15, keys::kCommand);
    EXPECT_EQ(f.slider->GetValue(0), 20);
    f.ReleaseAt(30, 15);
}

// The value under the reference point is floor(min + (max - min) t + 0.5)
// for t along the track. Positions are chosen so that t is exact in binary.
TEST(FXSliderLinear, TheValueIsTheRangeAtTheTrackFractionRoundedHalfUp) {
    struct Case {
        long min, max;
        float x;
        long value;
    };
    for (const Case c : {
             Case{0, 8, 10 + 28, 4},   // t 28/64: 3.5 rounds up
             Case{0, 8, 10 + 27, 3},   // 3.375
             Case{-8, 8, 10 + 26, -1}, // -1.5 rounds up to -1
             Case{-8, 8, 10 + 25, -2}, // -1.75
             Case{-8, 8, 10 + 32, 0},
             Case{0, 8, 0, 0},         // before the start: clamped
             Case{0, 8, 100, 8},       // past the end: clamped
             Case{5, 5, 40, 5},        // no range: nothing to divide
         }) {
        SliderRoot f;
        auto* slider = new GFXSliderLinear(&f.root, Frame(5, SliderRoot::kLeft, SliderRoot::kTop, 120, 20), 7,
                                           {10, 10}, {74, 10});
        slider->SetValueRange(c.min == c.max ? c.min : (c.min + c.max) / 2 + 1, c.min, c.max, 0);
        f.Open(slider);
        f.PressAt(c.x, 10, keys::kCommand);
        EXPECT_EQ(slider->GetValue(0), c.value) << c.min << ".." << c.max << " at " << c.x;
        f.ReleaseAt(c.x, 10);
    }
}

TEST(FXSliderLinear, ATrackOfNoLengthKeepsItsValue) {
    SliderRoot f;
    auto* slider =
        new GFXSliderLinear(&f.root, Frame(5, SliderRoot::kLeft, SliderRoot::kTop, 120, 20), 7, {40, 10}, {40, 10});
    slider->SetValueRange(30, 0, 100, 0);
    f.Open(slider);
    f.PressAt(20, 10, keys::kCommand);
    f.DragTo(90, 10, keys::kCommand);
    EXPECT_EQ(slider->GetValue(0), 30);
    f.ReleaseAt(90, 10);
}

TEST(FXSliderLinear, TheBarShowsBetweenTheOriginAndTheValueAndTheRestBeyondTheValue) {
    struct Case {
        long x;
        GRGB colour;
    };
    LinearSlider f;
    f.Show(50);
    // Row 2 lies above the thumb.
    for (const Case c : {Case{9, kFace}, {10, kBar}, {59, kBar}, {60, kRest}, {119, kRest}})
        EXPECT_EQ(f.At(c.x, 2), c.colour) << "x " << c.x;
    EXPECT_EQ(f.At(60, 10), kThumb);

    // On its origin the value has no bar, but the rest and the thumb show.
    f.Show(0);
    EXPECT_EQ(f.At(10, 10), kThumb);
    EXPECT_EQ(f.At(9, 2), kFace);
    EXPECT_EQ(f.At(10, 2), kRest);

    // An origin right of the value: the bar covers the origin's column.
    f.slider->RemoveImage(GFXSliderLinear::kRestImage);
    f.slider->SetOriginPos({100, 10}, 0);
    f.Show(50);
    for (const Case c : {Case{59, kFace}, {60, kBar}, {100, kBar}, {101, kFace}})
        EXPECT_EQ(f.At(c.x, 2), c.colour) << "x " << c.x;

    // The track rectangle bounds the bar.
    EXPECT_TRUE(f.slider->SetTrackRect({0, 0, 80, 20}));
    EXPECT_FALSE(f.slider->SetTrackRect({0, 0, 80, 20})) << "unchanged";
    f.Show(50);
    for (const Case c : {Case{79, kBar}, {80, kFace}}) EXPECT_EQ(f.At(c.x, 2), c.colour) << "x " << c.x;
}

TEST(FXSliderLinear, AVerticalBarRunsFromTheOriginUpToTheValue) {
    SliderRoot f;
    auto* slider =
        new GFXSliderLinear(&f.root, Frame(5, SliderRoot::kLeft, SliderRoot::kTop, 20, 120), 7, {10, 110}, {10, 10});
    slider->SetValueRange(50, 0, 100, 0);
    slider->SetImage(GFXSliderLinear::kBarImage, Plain(20, 120, kBar), 0);
    slider->SetImage(GFXSliderLinear::kRestImage, Plain(20, 120, kRest), 0);
    f.Open(slider);
    f.root.RedrawAll();
    EXPECT_FALSE(slider->IsHorizontal());
    struct Case {
        long y;
        GRGB colour;
    };
    // Bar from the value (y 60) to the origin's row 110; rest above the value.
    for (const Case c : {Case{0, kRest}, {59, kRest}, {60, kBar}, {110, kBar}, {111, kFace}})
        EXPECT_EQ(f.At(2, c.y), c.colour) << "y " << c.y;
}

TEST(FXSliderLinear, LinesAreDrawnByWidthAndTheRestLineRunsFromTheEndToTheValue) {
    struct Case {
        const char* what;
        float width;
        GRGB atLine, aboveLine;
    };
    // The bar line runs along y 10 from x 10 to the value at 60.
    for (const Case c : {
             Case{"width 1: a plain line", 1, kRed, kFace},
             Case{"width 2: a stroked path", 2, kRed, kRed},
             Case{"width 0: nothing", 0, kFace, kFace},
             Case{"below 0: nothing", -1, kFace, kFace},
         }) {
        LinearSlider f;
        f.UseLines();
        f.slider->SetLineColor(kRed, GFXSliderLinear::kBarLine, 0);
        f.slider->SetLineWidth(c.width, GFXSliderLinear::kBarLine, 0);
        f.Show(50);
        EXPECT_EQ(f.At(30, 10), c.atLine) << c.what;
        EXPECT_EQ(f.At(30, 9), c.aboveLine) << c.what;
        EXPECT_EQ(f.At(30, 7), kFace) << c.what;
        EXPECT_EQ(f.At(90, 10), kFace) << c.what << ": the rest line starts at width 0";
    }
    LinearSlider f;
    f.UseLines();
    f.slider->SetLineColor(kGreen, GFXSliderLinear::kRestLine, 0);
    f.slider->SetLineWidth(1, GFXSliderLinear::kRestLine, 0);
    f.Show(50);
    for (long x : {64L, 90L, 110L}) EXPECT_EQ(f.At(x, 10), kGreen) << x;
    EXPECT_EQ(f.At(111, 10), kFace);
    EXPECT_EQ(f.At(30, 10), kFace);
}

TEST(FXSliderLinear, LinesStayInsideTheTrackRectangle) {
    LinearSlider f;
    f.UseLines();
    f.slider->SetLineColor(kRed, GFXSliderLinear::kBarLine, 0);
    f.slider->SetLineWidth(1, GFXSliderLinear::kBarLine, 0);
    f.slider->SetOriginPos({-20, 10}, 0);
    f.slider->SetTrackRect({5, 0, 40, 20});
    f.Show(50);
    struct Case {
        long x;
        GRGB colour;
    };
    // From the origin raised to the rectangle's left to the value lowered to its right.
    for (const Case c : {Case{0, kFace}, {4, kFace}, {5, kRed}, {39, kRed}, {41, kFace}})
        EXPECT_EQ(f.At(c.x, 10), c.colour) << "x " << c.x;
}

TEST(FXSliderLinear, AVerticalSlidersLinesRunAlongItsTrack) {
    SliderRoot f;
    auto* slider =
        new GFXSliderLinear(&f.root, Frame(5, SliderRoot::kLeft, SliderRoot::kTop, 20, 120), 7, {10, 110}, {10, 10});
    slider->SetValueRange(50, 0, 100, 0);
    slider->SetLineColor(kRed, GFXSliderLinear::kBarLine, 0);
    slider->SetLineWidth(1, GFXSliderLinear::kBarLine, 0);
    slider->SetLineColor(kGreen, GFXSliderLinear::kRestLine, 0);
    slider->SetLineWidth(1, GFXSliderLinear::kRestLine, 0);
    f.Open(slider);
    f.root.RedrawAll();
    struct Case {
        long x, y;
        GRGB colour;
    };
    // The bar from the value (y 60) down to the origin, the rest up to the end.
    for (const Case c : {Case{10, 80, kRed}, {10, 105, kRed}, {10, 40, kGreen}, {10, 15, kGreen}, {11, 80, kFace},
                         {10, 115, kFace}, {10, 5, kFace}})
        EXPECT_EQ(f.At(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

TEST(FXSliderLinear, ADisabledSliderShowsTheIdleColourAtHalfAlphaAnInactiveOneItsOwnAtTwoThirds) {
    LinearSlider f;
    f.UseLines();
    f.slider->SetLineColor(kRed, GFXSliderLinear::kBarLine, 0);
    f.slider->SetLineWidth(1, GFXSliderLinear::kBarLine, 0);
    f.slider->SetLineColor(kGreen, GFXSliderLinear::kBarLine, 1);
    f.slider->SetLineWidth(1, GFXSliderLinear::kBarLine, 1);
    f.slider->SetHoverHotSpot({2, 0});  // hovered: state 1
    f.Show(50);
    EXPECT_EQ(f.At(30, 10), kGreen);

    f.slider->Disable(false);
    f.Show(50);
    EXPECT_TRUE(Near(f.At(30, 10), Over(GRGB(255 / 2, 250, 0, 0), kFace))) << "idle red at alpha 127";

    f.slider->Enable(false);
    f.slider->Deactivate(false);
    f.Show(50);
    EXPECT_TRUE(Near(f.At(30, 10), Over(GRGB(170, 0, 250, 0), kFace))) << "hovered green at alpha 255 / 1.5";
}

TEST(SaSlider, TheTrackRunsFromTheSecondPointToTheFirst) {
    SliderRoot f;
    GRP<GSaSlider> slider =
        GSaSlider::Create(&f.root, Frame(5, 10, 10, 120, 20), 7, {110, 10}, {10, 10}, {999, 999});
    EXPECT_EQ(slider->GetTrackStart(0), Point(10, 10));
    EXPECT_EQ(slider->GetTrackEnd(0), Point(110, 10));
}

// ---- The text slider ----

constexpr GRGB kInk(255, 0, 0, 0), kBox(255, 255, 255, 255);

class FXSliderLinearText : public ::testing::Test {
protected:
    void SetUp() override {
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
    }
    void TearDown() override { GFont::ShutdownFonts(); }

    // A vertical 60 x 120 slider at (10, 10) of the root over 0..100 from
    // local (10, 110) up to (10, 10), at 50 (local y 60); its box 20
    // pixels right of the value.
    GFXSliderLinearText* Make(SliderRoot& f) {
        auto* slider = new GFXSliderLinearText(&f.root, Frame(5, SliderRoot::kLeft, SliderRoot::kTop, 60, 120), 7,
                                               {10, 110}, {10, 10}, {20, -6});
        slider->SetValueRange(50, 0, 100, 0);
        slider->SetImage(GFXSliderLinearText::kThumbImage, Plain(8, 4, kThumb), 0);
        slider->SetThumbOffset({4, 2}, 0);
        slider->SetValueTextAndUnit("42", " ms", 0);
        slider->SetTextFont(fonts_.bitmap, 0, 0);
        slider->SetTextSize(9, 0, 0);
        slider->SetTextColor(kInk, 0, 0);
        slider->SetTextColor2(kBox, 0, 0);
        f.Open(slider);
        return slider;
    }
    // Ink pixels (dark) and box pixels (the fill) in the box at (30..63, 54..66).
    static void CountBox(const SliderRoot& f, long& ink, long& fill) {
        ink = fill = 0;
        for (long y = 54; y < 66; ++y)
            for (long x = 30; x < 63; ++x) {
                const GRGB c = f.At(x, y);
                if (c == kBox) ++fill;
                if (c.r < 100 && c.g < 100 && c.b < 100 && !(c == kFace)) ++ink;
            }
    }
    GStartupFonts fonts_;
};

TEST_F(FXSliderLinearText, TheThumbAndTheWholeSliderGrabTheValueWhereItIs) {
    SliderRoot f;
    GFXSliderLinearText* slider = Make(f);
    EXPECT_EQ(slider->HitTestHotSpot({10, 60}), (HotSpot{1, 0}));
    EXPECT_EQ(slider->HitTestHotSpot({50, 100}), (HotSpot{1, 0}));
    EXPECT_EQ(slider->GetDragOffset(), Point(40, 40));
    EXPECT_EQ(slider->HitTestHotSpot({60, 100}), (HotSpot{0, -1}));
    slider->RemoveImage(GFXSliderLinearText::kThumbImage);
    EXPECT_EQ(slider->HitTestHotSpot({50, 100}), (HotSpot{0, -1})) << "no thumb: nothing to grab";
}

TEST_F(FXSliderLinearText, TheValueIsWrittenInAFilledBoxOnlyWhileTheStyleHasAFont) {
    SliderRoot f;
    GFXSliderLinearText* slider = Make(f);
    f.root.RedrawAll();
    long ink = 0, fill = 0;
    CountBox(f, ink, fill);
    EXPECT_GT(ink, 10);
    EXPECT_GT(fill, 33 * 12 / 3);
    EXPECT_EQ(f.At(63, 60), kFace) << "the box is 33 pixels wide";
    EXPECT_EQ(f.At(40, 66), kFace) << "and 12 high";

    // Disabled: the fill at half its alpha over the face.
    slider->Disable(false);
    f.root.RedrawAll();
    EXPECT_TRUE(Near(f.At(31, 55), Over(GRGB(127, 255, 255, 255), kFace)));

    slider->Enable(false);
    slider->SetTextFont(0, 0, 0);
    f.root.RedrawAll();
    CountBox(f, ink, fill);
    EXPECT_EQ(ink + fill, 0) << "no font, no box";
}

TEST_F(FXSliderLinearText, TheBarShowsFromTheValueDownToTheBottom) {
    SliderRoot f;
    GFXSliderLinearText* slider = Make(f);
    slider->SetTextFont(0, 0, 0);
    // Placed four pixels up and left of the track's end (10, 10).
    slider->SetImage(GFXSliderLinearText::kBarImage, Plain(8, 130, kBar), 0);
    f.root.RedrawAll();
    struct Case {
        long x, y;
        GRGB colour;
    };
    for (const Case c : {Case{8, 56, kFace}, {8, 63, kBar}, {8, 119, kBar}, {6, 100, kBar}, {13, 100, kBar},
                         {14, 100, kFace}, {5, 100, kFace}})
        EXPECT_EQ(f.At(c.x, c.y), c.colour) << c.x << ", " << c.y;

    // On its origin the value has no bar.
    slider->SetValue(0, false, false, false, 0, GControl::kMouseEdit);
    f.root.RedrawAll();
    EXPECT_EQ(f.At(6, 100), kFace);
}

}  // namespace
