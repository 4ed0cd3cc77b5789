// The effect sliders with two and three values in a root on a recording
// host over a flat face: stacked thumbs that push each other, the range
// slider whose span keeps its width when dragged and stops at both ends,
// the range slider whose thumbs may cross, and the mirrored sliders whose
// thumbs move symmetrically about the middle. Pictures are flat colours
// made here, so a pixel tells which picture was drawn where.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/toolkit/editors/sliders/fx_slider_fixture.h"
#include "tests/toolkit/views/controls/strip_controls.h"
#include "toolkit/editors/sliders/fx_slider_double_linear.h"
#include "toolkit/editors/sliders/fx_slider_double_linear2.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear2.h"
#include "toolkit/editors/sliders/fx_slider_linear3.h"
#include "toolkit/editors/sliders/fx_slider_linear_text.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear_pm.h"

namespace {

using namespace fxslidertest;

constexpr GRGB kThumbs[] = {GRGB(255, 250, 0, 0), GRGB(255, 0, 250, 0), GRGB(255, 0, 0, 250)};
constexpr GRGB kBars[] = {GRGB(255, 250, 250, 0), GRGB(255, 0, 250, 250), GRGB(255, 250, 0, 250)};
constexpr GRGB kRests[] = {GRGB(255, 120, 60, 0), GRGB(255, 0, 60, 120), GRGB(255, 60, 0, 120)};
constexpr GRGB kClear(0, 0, 0, 0);

std::vector<long> Values(const GControl& c) {
    std::vector<long> out;
    for (long id : c.GetValueIds()) out.push_back(c.GetValue(id));
    return out;
}

// The value messages of slider 7 ("7:value id:value").
Strings ValueMessages(const Strings& log) {
    Strings out;
    for (const std::string& line : log)
        if (line.rfind("7:", 0) == 0) out.push_back(line);
    return out;
}

// ---- Stacked thumbs ----

// A 120 x 24 slider at (10, 10) with n horizontal tracks over 0..100 from
// x 10 to 110, at y 4, 12 and 20; 6 x 6 thumbs centred on their values.
template <class Slider>
struct Stacked : SliderRoot {
    Slider* slider;
    explicit Stacked(std::initializer_list<long> start) {
        slider = new Slider(&root, Frame(5, kLeft, kTop, 120, 24), 7);
        for (long id = 0; id < static_cast<long>(start.size()); ++id) {
            slider->AddGeometrie({10, 4.0f + 8 * id}, {110, 4.0f + 8 * id}, {3, 3}, id);
            slider->SetValueRange(0, 0, 100, id);
            slider->SetImage(id, Plain(6, 6, kThumbs[id]), 0);
        }
        long id = 0;
        for (long value : start) slider->SetValue(value, false, false, false, id++, GControl::kMouseEdit);
        Open(slider);
    }
};

TEST(FXSliderLinear2, AThumbDraggedPastTheOtherPushesItAlong) {
    {
        Stacked<GFXSliderLinear2> f({60, 30});
        f.PressAt(40, 12);
        EXPECT_EQ(f.slider->GetClickHotSpot(), (HotSpot{1, 1}));
        f.DragTo(90, 12);
        EXPECT_EQ(Values(*f.slider), (std::vector<long>{80, 80})) << "value 1 raised value 0";
        f.ReleaseAt(90, 12);
    }
    {
        Stacked<GFXSliderLinear2> f({60, 30});
        f.PressAt(70, 4);
        f.DragTo(30, 4);
        EXPECT_EQ(Values(*f.slider), (std::vector<long>{20, 20})) << "value 0 lowered value 1";
        f.ReleaseAt(30, 4);
    }
}

TEST(FXSliderLinear3, ASetValueKeepsAllThreeInOrder) {
    struct Case {
        long id, value;
        std::vector<long> expected;
    };
    for (const Case& c : {
             Case{2, 90, {90, 90, 90}},
             Case{0, 10, {10, 10, 10}},
             Case{1, 45, {50, 45, 20}},
             Case{1, 70, {70, 70, 20}},
             Case{1, 5, {50, 5, 5}},
         }) {
        Stacked<GFXSliderLinear3> f({50, 40, 20});
        f.slider->SetValue(c.value, false, true, false, c.id, GControl::kMouseEdit);
        EXPECT_EQ(Values(*f.slider), c.expected) << "value " << c.id << " to " << c.value;
    }
}

TEST(FXSliderLinear2, ThumbsAreTriedInValueOrderAndAMissingThumbEndsTheSearch) {
    Stacked<GFXSliderLinear2> f({50, 50});
    EXPECT_EQ(f.slider->HitTestHotSpot({60, 6}), (HotSpot{1, 0}));
    EXPECT_EQ(f.slider->HitTestHotSpot({60, 12}), (HotSpot{1, 1}));
    EXPECT_EQ(f.slider->GetDragOffset(), Point(0, 0));
    EXPECT_EQ(f.slider->HitTestHotSpot({20, 12}), (HotSpot{0, -1})) << "the track grabs nothing";
    f.slider->RemoveImage(0);
    EXPECT_EQ(f.slider->HitTestHotSpot({60, 12}), (HotSpot{0, -1})) << "no thumb 0: thumb 1 is not tried";
}

TEST(FXSliderLinear2, EachValueShowsItsBarBeforeItAndItsRestAfterIt) {
    Stacked<GFXSliderLinear2> f({60, 30});
    for (long id : {0L, 1L}) {
        // 4 pixels high, centred on the track's row.
        f.slider->SetImage(f.slider->GetBarImageId(id), Plain(120, 4, kBars[id]), 0);
        f.slider->SetImage(f.slider->GetRestImageId(id), Plain(120, 4, kRests[id]), 0);
    }
    f.root.RedrawAll();
    struct Case {
        long x, y;
        GRGB colour;
    };
    // Value 0 sits at x 70 on row 4, value 1 at x 40 on row 12.
    for (const Case c : {Case{30, 2, kBars[0]}, {66, 5, kBars[0]}, {74, 5, kRests[0]}, {119, 2, kRests[0]},
                         {30, 1, kFace}, {30, 6, kFace}, {20, 10, kBars[1]}, {36, 13, kBars[1]},
                         {44, 10, kRests[1]}, {70, 4, kThumbs[0]}, {40, 12, kThumbs[1]}})
        EXPECT_EQ(f.At(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

TEST(FXSliderLinear3, ARestBarCoversTheSliderFromItsCornerBeyondTheValue) {
    Stacked<GFXSliderLinear3> f({80, 50, 20});
    // Value 0 at x 90, value 2 at x 30 on row 20.
    f.slider->SetImage(f.slider->GetRestImageId(0), Plain(120, 24, kRests[0]), 0);
    f.slider->SetImage(f.slider->GetBarImageId(2), Plain(120, 2, kBars[2]), 0);
    f.root.RedrawAll();
    struct Case {
        long x, y;
        GRGB colour;
    };
    for (const Case c : {Case{89, 0, kFace}, {90, 0, kRests[0]}, {119, 23, kRests[0]}, {10, 18, kFace},
                         {10, 19, kBars[2]}, {25, 20, kBars[2]}, {10, 21, kFace}, {34, 19, kFace}})
        EXPECT_EQ(f.At(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

// ---- Range sliders ----

// A 120 x 20 range slider at (10, 10): both tracks from local (10, 10) to
// (110, 10) over 0..100, at 20 and 50 (x 30 and 60); 6 x 6 thumbs.
template <class Slider = GFXSliderDoubleLinear>
struct Range : SliderRoot {
    Slider* slider;
    explicit Range(Point start = {10, 10}, Point end = {110, 10}, long width = 120, long height = 20) {
        slider = new Slider(&root, Frame(5, kLeft, kTop, width, height), 7);
        for (long id : {0L, 1L}) {
            slider->AddGeometrie(start, end, {3, 3}, id);
            slider->SetValueRange(0, 0, 100, id);
            slider->SetImage(id, Plain(6, 6, kThumbs[id]), 0);
        }
        slider->SetValue(50, false, false, false, 1, GControl::kMouseEdit);
        slider->SetValue(20, false, false, false, 0, GControl::kMouseEdit);
        slider->SetValueTextAndUnit("20", " ms", 0);
        slider->SetValueTextAndUnit("50", " ms", 1);
        Open(slider);
    }
};

TEST(FXSliderDoubleLinear, PressesGrabAThumbTheSideOfTheSpanOrTheSpanAtItsMiddle) {
    struct Case {
        const char* what;
        bool spanDrag;
        Point press;
        HotSpot hit;
        Point offset;
    };
    for (const Case c : {
             Case{"thumb 0", true, {31, 11}, {1, 0}, {1, 1}},
             Case{"thumb 1", true, {59, 9}, {2, 1}, {-1, -1}},
             Case{"left of the span", true, {12, 10}, {1, 0}, {-18, 0}},
             Case{"right of the span", true, {100, 15}, {2, 1}, {40, 5}},
             Case{"inside the span", true, {40, 15}, {3, 0}, {-5, 5}},
             Case{"nearer thumb 0", false, {40, 15}, {1, 0}, {10, 5}},
             Case{"nearer thumb 1", false, {50, 15}, {2, 1}, {-10, 5}},
             Case{"half way: thumb 0", false, {45, 15}, {1, 0}, {15, 5}},
         }) {
        Range<> f;
        f.slider->SetSpanDragEnabled(c.spanDrag);
        EXPECT_EQ(f.slider->HitTestHotSpot(c.press), c.hit) << c.what;
        EXPECT_EQ(f.slider->GetDragOffset(), c.offset) << c.what;
    }
    Range<> f;
    f.slider->SetValue(20, false, false, false, 1, GControl::kMouseEdit);
    EXPECT_EQ(f.slider->HitTestHotSpot({30, 10}), (HotSpot{2, 1})) << "thumb 1 lies on top";
}

TEST(FXSliderDoubleLinear, AVerticalSpanLiesBetweenTheLowerAndTheUpperThumb) {
    // Tracks from local (10, 110) up to (10, 10): 20 at y 90, 50 at y 60.
    Range<> f({10, 110}, {10, 10}, 20, 120);
    struct Case {
        float y;
        HotSpot hit;
    };
    for (const Case c : {Case{100, {1, 0}}, {20, {2, 1}}, {75, {3, 0}}})
        EXPECT_EQ(f.slider->HitTestHotSpot({15, c.y}), c.hit) << "y " << c.y;
}

TEST(FXSliderDoubleLinear, Thumb0DraggedPastThumb1PushesItButTheCrossingSliderLetsItPass) {
    Range<GFXSliderDoubleLinear> pushing;
    Range<GFXSliderDoubleLinear2> crossing;
    for (SliderRoot* f : {static_cast<SliderRoot*>(&pushing), static_cast<SliderRoot*>(&crossing)}) {
        f->PressAt(30, 10);
        f->DragTo(80, 10);
        f->ReleaseAt(80, 10);
    }
    EXPECT_EQ(Values(*pushing.slider), (std::vector<long>{70, 70}));
    EXPECT_EQ(Values(*crossing.slider), (std::vector<long>{70, 50}));
}

TEST(FXSliderDoubleLinear, TheDraggedSpanKeepsItsWidthAndStopsAtBothEnds) {
    Range<> f;
    f.PressAt(45, 10);  // the span's middle: centre 35
    ASSERT_EQ(f.slider->GetClickHotSpot(), (HotSpot{3, 0}));
    struct Step {
        float x;
        long low, high;
    };
    // The centre is the range at the track fraction (x - 10) / 100.
    for (const Step s : {Step{60, 35, 65}, {94, 69, 99}, {95, 70, 100}, {130, 70, 100}, {26, 1, 31},
                         {25, 0, 30}, {0, 0, 30}, {45, 20, 50}}) {
        f.DragTo(s.x, 10);
        EXPECT_EQ(Values(*f.slider), (std::vector<long>{s.low, s.high})) << "mouse at " << s.x;
    }
    f.ReleaseAt(45, 10);

    // A step longer than the span: the leading end moves first, so that
    // the listeners never hear the trailing end push it on the way.
    f.spy.log.clear();
    f.PressAt(45, 10);
    f.DragTo(85, 10);
    f.ReleaseAt(85, 10);
    EXPECT_EQ(Values(*f.slider), (std::vector<long>{60, 90}));
    const Strings sent = ValueMessages(f.spy.log);
    ASSERT_FALSE(sent.empty());
    for (const std::string& message : sent) EXPECT_TRUE(message == "7:0:60" || message == "7:1:90") << message;
}

TEST(FXSliderDoubleLinear, DuringASpanDragTheTooltipShowsTheUpperValueAboveTheLower) {
    Range<> f;
    EXPECT_EQ(f.slider->GetToolTipText(0), "20 ms");
    f.PressAt(45, 10);
    EXPECT_EQ(f.slider->GetToolTipText(0), "50 ms\n20 ms");
    f.ReleaseAt(45, 10);
    EXPECT_EQ(f.slider->GetToolTipText(0), "20 ms") << "the span no longer pressed";
    f.PressAt(30, 10);
    EXPECT_EQ(f.slider->GetToolTipText(0), "20 ms") << "a thumb pressed";
    f.ReleaseAt(30, 10);
}

TEST(FXSliderDoubleLinear, ASpanOnATrackOfNoLengthStaysPut) {
    Range<> f({40, 10}, {40, 10});
    f.slider->SetSpanDragEnabled(true);
    f.slider->SetValue(50, false, false, false, 1, GControl::kMouseEdit);
    f.slider->SetValue(20, false, false, false, 0, GControl::kMouseEdit);
    ASSERT_EQ(f.slider->HitTestHotSpot({40, 15}), (HotSpot{3, 0}));
    f.PressAt(40, 15);
    f.DragTo(90, 15);
    EXPECT_EQ(Values(*f.slider), (std::vector<long>{20, 50}));
    f.ReleaseAt(90, 15);
}

TEST(FXSliderDoubleLinear, TheBarLiesBetweenTheThumbsAsAPictureOrALineAPixelAbove) {
    Range<> f;
    f.slider->SetImage(GFXSliderDoubleLinear::kBarImage, Plain(120, 20, kBars[0]), 0);
    f.root.RedrawAll();
    struct Case {
        long x, y;
        GRGB colour;
    };
    for (const Case c : {Case{29, 2, kFace}, {30, 2, kBars[0]}, {59, 2, kBars[0]}, {60, 2, kFace},
                         {30, 10, kThumbs[0]}, {60, 10, kThumbs[1]}})
        EXPECT_EQ(f.At(c.x, c.y), c.colour) << c.x << ", " << c.y;

    f.slider->RemoveImage(GFXSliderDoubleLinear::kBarImage);
    GILine line;
    line.SetColor(kBars[1]);
    line.SetWidth(1);
    EXPECT_TRUE(f.slider->SetLineInfo(line, 0));
    f.root.RedrawAll();
    for (const Case c : {Case{45, 9, kBars[1]}, {45, 10, kFace}, {20, 9, kFace}, {70, 9, kFace}})
        EXPECT_EQ(f.At(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

// A thumb of two tiles: its face (column 0) and a layer under it (column
// 1); the face's left half may be see-through.
GRP<GImage> LayeredThumb(const GRGB& face, const GRGB& under, bool clearLeft) {
    GRP<GImage> strip = MakeStrip(6, 6, {face, under});
    if (clearLeft)
        for (long y = 0; y < 6; ++y)
            for (long x = 0; x < 3; ++x) strip->SetPixel(1 + x, 1 + y, kClear, GMode(kModeSrc, 255));
    return strip;
}

TEST(FXSliderDoubleLinear, TheLayersUnderBothThumbsLieUnderBothFaces) {
    Range<> f;
    const GRGB kFace0(255, 200, 0, 0), kUnder0(255, 100, 0, 0), kFace1(255, 0, 200, 0), kUnder1(255, 0, 100, 0);
    f.slider->SetImage(0, LayeredThumb(kFace0, kUnder0, false), 0);
    f.slider->SetImage(1, LayeredThumb(kFace1, kUnder1, true), 0);
    f.slider->SetValue(23, false, false, false, 1, GControl::kMouseEdit);  // x 33: tiles over 30..35
    f.root.RedrawAll();
    struct Case {
        long x;
        GRGB colour;
    };
    // Thumb 0 over 27..32; thumb 1's face only over 33..35.
    for (const Case c : {Case{28, kFace0}, {31, kFace0}, {32, kFace0}, {33, kFace1}, {35, kFace1}, {36, kFace}})
        EXPECT_EQ(f.At(c.x, 10), c.colour) << "x " << c.x;
    EXPECT_TRUE(f.slider->HitTestHotSpot({30, 10}) == (HotSpot{2, 1})) << "the under-layer grabs thumb 1 too";
}

// ---- Mirrored sliders ----

// A 120 x 20 mirrored slider at (10, 10) between p1 (10, 10) and p2
// (110, 10) over 0..100; 6 x 6 thumbs.
template <class Slider = GFXSliderMirrorLinear>
struct Mirror : SliderRoot {
    Slider* slider;
    Mirror() {
        slider = new Slider(&root, Frame(5, kLeft, kTop, 120, 20), 7, {10, 10}, {110, 10});
        for (long id : {0L, 1L}) {
            slider->SetValueRange(0, 0, 100, id);
            slider->SetThumbOffset({3, 3}, id);
            slider->SetImage(id, Plain(6, 6, kThumbs[id]), 0);
        }
        Open(slider);
    }
    void Show(long value) {
        slider->SetValue(value, false, false, false, 0, GControl::kMouseEdit);
        root.RedrawAll();
    }
};

TEST(FXSliderMirrorLinear, BothThumbsShowOneValueSymmetricallyAboutTheMiddle) {
    struct Case {
        long value;
        float thumb0, thumb1;
    };
    Mirror<GFXSliderMirrorLinear> mirror;
    for (const Case c : {Case{0, 60, 60}, {40, 40, 80}, {100, 10, 110}}) {
        mirror.Show(c.value);
        EXPECT_EQ(Values(*mirror.slider), (std::vector<long>{c.value, c.value}));
        EXPECT_EQ(mirror.slider->GetValuePos(0), Point(c.thumb0, 10)) << c.value;
        EXPECT_EQ(mirror.slider->GetValuePos(1), Point(c.thumb1, 10)) << c.value;
    }
    // The crossing kind starts at the far ends, meets in the middle and crosses.
    Mirror<GFXSliderMirrorLinearPM> crossing;
    for (const Case c : {Case{0, 110, 10}, {50, 60, 60}, {100, 10, 110}}) {
        crossing.Show(c.value);
        EXPECT_EQ(crossing.slider->GetValuePos(0), Point(c.thumb0, 10)) << c.value;
        EXPECT_EQ(crossing.slider->GetValuePos(1), Point(c.thumb1, 10)) << c.value;
    }
    crossing.slider->SetValue(70, false, true, false, 1, GControl::kMouseEdit);
    EXPECT_EQ(Values(*crossing.slider), (std::vector<long>{70, 70})) << "value 1 carries value 0";
}

TEST(FXSliderMirrorLinear, DraggingAThumbMovesBothAndTextsGoToBothValues) {
    Mirror<> f;
    f.Show(40);  // thumb 0 at x 40, thumb 1 at x 80
    f.PressAt(40, 10);
    EXPECT_EQ(f.slider->GetClickHotSpot(), (HotSpot{1, 0}));
    f.DragTo(20, 10);  // 40 of the 50 pixels from the middle toward p1
    f.ReleaseAt(20, 10);
    EXPECT_EQ(Values(*f.slider), (std::vector<long>{80, 80}));

    f.slider->SetValueTextAndUnit("3", " dB", 1);
    EXPECT_EQ(f.slider->GetValueText(0), "3");
    EXPECT_EQ(f.slider->GetValueUnit(0), " dB");
    EXPECT_EQ(f.slider->GetValueText(1), "3");
}

TEST(FXSliderMirrorLinear, Thumb1IsTriedFirstYetThumb0IsDrawnOnTop) {
    Mirror<> f;
    f.Show(0);  // both thumbs on the middle
    EXPECT_EQ(f.slider->HitTestHotSpot({60, 10}), (HotSpot{1, 1}));
    EXPECT_EQ(f.At(60, 10), kThumbs[0]);

    f.Show(40);
    EXPECT_EQ(f.slider->HitTestHotSpot({40, 10}), (HotSpot{1, 0}));
    EXPECT_EQ(f.slider->HitTestHotSpot({60, 10}), (HotSpot{0, -1})) << "between the thumbs";
    f.slider->RemoveImage(0);
    EXPECT_EQ(f.slider->HitTestHotSpot({80, 10}), (HotSpot{1, 1})) << "thumb 1 without thumb 0";
    f.slider->SetImage(0, Plain(6, 6, kThumbs[0]), 0);
    f.slider->RemoveImage(1);
    EXPECT_EQ(f.slider->HitTestHotSpot({40, 10}), (HotSpot{0, -1})) << "no thumb 1: nothing is grabbed";
}

TEST(FXSliderMirrorLinear, TheBarLiesBetweenTheThumbsAsAPictureOrALineAPixelAbove) {
    Mirror<> f;
    f.slider->SetImage(GFXSliderMirrorLinear::kBarImage, Plain(120, 20, kBars[0]), 0);
    f.Show(40);
    struct Case {
        long x, y;
        GRGB colour;
    };
    for (const Case c : {Case{39, 2, kFace}, {40, 2, kBars[0]}, {79, 2, kBars[0]}, {80, 2, kFace}})
        EXPECT_EQ(f.At(c.x, c.y), c.colour) << c.x << ", " << c.y;

    f.slider->RemoveImage(GFXSliderMirrorLinear::kBarImage);
    GILine line;
    line.SetColor(kBars[1]);
    line.SetWidth(1);
    f.slider->SetLineInfo(line, 0);
    f.slider->Disable(false);
    f.Show(40);
    EXPECT_TRUE(Near(f.At(60, 9), Over(GRGB(127, 0, 250, 250), kFace))) << "disabled: half alpha";
    EXPECT_EQ(f.At(60, 10), kFace);
}

// ---- Colour schemes ----

TEST(FXSliders, ANewLookRecoloursExactlyTheImagesOfTheClassesScheme) {
    using Ids = std::vector<long>;
    struct Case {
        const char* what;
        std::function<GImageArrayMixin*(GView*)> make;
        Ids recoloured;
    };
    const GView::TInfo info = Frame(5, 10, 10, 120, 20);
    for (const Case& c : {
             Case{"slider", [&](GView* p) -> GImageArrayMixin* {
                      return new GFXSliderLinear(p, info, 7, {10, 10}, {110, 10});
                  }, Ids{0, 1, 2, 3, 4}},
             Case{"text", [&](GView* p) -> GImageArrayMixin* {
                      return new GFXSliderLinearText(p, info, 7, {10, 10}, {110, 10}, {0, 0});
                  }, Ids{0, 2}},
             Case{"two thumbs", [&](GView* p) -> GImageArrayMixin* { return new GFXSliderLinear2(p, info, 7); },
                  Ids{0, 1, 2, 3, 4, 5, 6, 7}},
             Case{"three thumbs", [&](GView* p) -> GImageArrayMixin* { return new GFXSliderLinear3(p, info, 7); },
                  Ids{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
             Case{"range", [&](GView* p) -> GImageArrayMixin* { return new GFXSliderDoubleLinear(p, info, 7); },
                  Ids{0, 1, 2, 3, 4, 5, 6, 7, 8}},
             Case{"mirrored", [&](GView* p) -> GImageArrayMixin* {
                      return new GFXSliderMirrorLinear(p, info, 7, {10, 10}, {110, 10});
                  }, Ids{0, 1, 2, 3, 4}},
         }) {
        SliderRoot f;
        GImageArrayMixin* images = c.make(&f.root);
        for (long id = 0; id <= 12; ++id) images->SetImage(id, Plain(4, 4, kThumbs[id % 3]), 0);
        std::vector<GImage*> before;
        for (long id = 0; id <= 12; ++id) before.push_back(images->GetImage(id).Get());
        f.root.SetStyleTree(120, 3, false);
        for (long id = 0; id <= 12; ++id) {
            const bool expected = std::find(c.recoloured.begin(), c.recoloured.end(), id) != c.recoloured.end();
            EXPECT_EQ(images->GetImage(id).Get() != before[id], expected) << c.what << " id " << id;
        }
        // Of these only the slider with a value box counts as editing text.
        const auto* control = dynamic_cast<const GControl*>(images);
        ASSERT_NE(control, nullptr) << c.what;
        EXPECT_EQ(control->IsEditing(), std::string(c.what) == "text") << c.what;
    }
}

}  // namespace
