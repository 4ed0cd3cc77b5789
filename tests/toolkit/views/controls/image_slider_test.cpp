// The image-drawn slider and knob, in a root on a recording host over a
// flat face, read back as pixels: each image is a strip of flat-coloured
// tiles made here, so a pixel tells which tile was drawn where. The fill
// and the ring show only between the origin and the value, the looks
// change columns, and the knob's hit test tells the cap, the inside and
// the ring apart.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "tests/toolkit/views/controls/strip_controls.h"
#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/image_slider_linear.h"
#include "toolkit/views/controls/image_slider_radial.h"

namespace {

using namespace striptest;
using Point = GGeoPoint<float>;

constexpr GRGB kFace(255, 20, 20, 20);
constexpr GRGB kBackNormal(255, 60, 60, 60), kBackHover(255, 70, 70, 90), kBackDisabled(255, 90, 90, 90);
constexpr GRGB kThumbNormal(255, 250, 0, 0), kThumbHover(255, 0, 250, 0), kThumbDisabled(255, 0, 0, 250);
constexpr GRGB kFill(255, 250, 250, 0);
constexpr GRGB kRing(255, 0, 250, 250);
constexpr GRGB kCaps[] = {GRGB(255, 200, 0, 0), GRGB(255, 0, 200, 0), GRGB(255, 0, 0, 200), GRGB(255, 200, 0, 200)};
constexpr GRGB kClear(0, 0, 0, 0);

class CFace : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        port->GIFill::SetColor(kFace);
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }
};

GView::TInfo Frame(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

GRP<GImage> Plain(long width, long height, const GRGB& colour) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    image->Fill(colour);
    return image;
}

// A tile strip whose tiles have a clear square of the given half side in
// the middle.
GRP<GImage> StripWithHole(long size, long hole, std::initializer_list<GRGB> colours) {
    GRP<GImage> strip = MakeStrip(size, size, colours);
    const long count = static_cast<long>(colours.size());
    for (long column = 0; column < count; ++column)
        for (long y = size / 2 - hole; y < size / 2 + hole; ++y)
            for (long x = size / 2 - hole; x < size / 2 + hole; ++x)
                strip->SetPixel(column * (size + 1) + 1 + x, 1 + y, kClear, GMode(kModeSrc, 255));
    return strip;
}

// A 120 x 20 slider at (10, 10) of the root, over 0..100 on a track from
// local (10, 10) to (110, 10); a 6 x 6 thumb centred on the value.
struct LinearFixture : RootFixture {
    GImageSliderLinear* slider;
    LinearFixture() {
        new CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        slider = new GImageSliderLinear(&root, Frame(5, 10, 10, 120, 20), 7, Point{10, 10}, Point{110, 10});
        slider->SetValueRange(0, 0, 100, 0);
        slider->SetImage(GImageSliderLinear::kBackgroundImage,
                         MakeStrip(120, 20, {kBackNormal, kBackHover, kBackDisabled}), 0);
        slider->SetImage(GImageSliderLinear::kThumbImage, MakeStrip(6, 6, {kThumbNormal, kThumbHover, kThumbDisabled}),
                         0);
        slider->SetImage(GImageSliderLinear::kFillImage, Plain(120, 20, kFill), 0);
        slider->SetThumbOffset({3, 3}, 0);
        Open(slider);
    }
    void Show(long value) {
        slider->SetValue(value, false, false, false, 0, GControl::kMouseEdit);
        root.RedrawAll();
    }
    // Pixels in the slider's own coordinates.
    GRGB At(long x, long y) const { return ScreenPixel(10 + x, 10 + y); }
};

TEST(ImageSliderLinear, TheFillImageShowsOnlyBetweenTheOriginAndTheValue) {
    LinearFixture f;
    f.Show(50);  // the value sits at local x 60
    EXPECT_EQ(f.At(60, 10), kThumbNormal);
    EXPECT_EQ(f.At(57, 7), kThumbNormal) << "the thumb's corner: value less its offset";
    struct Case {
        long x, y;
        GRGB colour;
    };
    for (const Case c : {Case{10, 2, kFill}, {30, 18, kFill}, {59, 2, kFill}, {60, 2, kBackNormal},
                         {9, 15, kBackNormal}, {90, 15, kBackNormal}})
        EXPECT_EQ(f.At(c.x, c.y), c.colour) << c.x << ", " << c.y;

    // Value on the origin: no fill at all.
    f.Show(0);
    for (long x : {5L, 10L, 11L, 30L, 90L}) EXPECT_EQ(f.At(x, 2), kBackNormal) << x;

    // An origin right of the value: the span from the value to the origin,
    // the origin's own column included.
    f.slider->SetOriginPos({100, 10}, 0);
    f.Show(50);
    for (const Case c : {Case{59, 2, kBackNormal}, {60, 2, kFill}, {100, 2, kFill}, {101, 2, kBackNormal},
                         {30, 2, kBackNormal}})
        EXPECT_EQ(f.At(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

TEST(ImageSliderLinear, AVerticalFillRunsFromTheBottomUpToTheValue) {
    RootFixture f;
    new CFace(&f.root, 9, GGeoRect<float>(0, 0, 300, 200));
    auto* slider = new GImageSliderLinear(&f.root, Frame(5, 10, 10, 20, 120), 7, GGeoPoint<long>{10, 110},
                                          GGeoPoint<long>{10, 10});
    slider->SetValueRange(50, 0, 100, 0);
    slider->SetImage(GImageSliderLinear::kBackgroundImage, MakeStrip(20, 120, {kBackNormal, kBackHover}), 0);
    slider->SetImage(GImageSliderLinear::kFillImage, Plain(20, 120, kFill), 0);
    f.Open(slider);
    f.root.RedrawAll();
    EXPECT_EQ(slider->GetValuePos(0), Point(10, 60));
    struct Case {
        long y;
        GRGB colour;
    };
    for (const Case c : {Case{59, kBackNormal}, {60, kFill}, {109, kFill}, {110, kBackNormal}, {20, kBackNormal}})
        EXPECT_EQ(f.ScreenPixel(10 + 2, 10 + c.y), c.colour) << "y " << c.y;
}

TEST(ImageSliderLinear, ADisabledSliderShowsColumnTwoAndAFillLineAtHalfAlpha) {
    LinearFixture f;
    f.slider->RemoveImage(GImageSliderLinear::kFillImage);
    f.slider->SetLineColor(GRGB(255, 250, 0, 0), 0, 0);
    f.slider->SetLineWidth(1, 0, 0);
    f.Show(50);
    EXPECT_EQ(f.At(30, 10), GRGB(255, 250, 0, 0)) << "an enabled line in its own colour";
    EXPECT_EQ(f.At(30, 11), kBackNormal);

    f.slider->Disable(true);
    f.Show(50);
    EXPECT_EQ(f.At(90, 2), kBackDisabled);
    EXPECT_EQ(f.At(60, 10), kThumbDisabled);
    // Red at alpha 127 over the disabled background, as the source-over
    // rule mixes them.
    const GRGB line = f.At(30, 10);
    const double a = 127.0 / 255.0;
    EXPECT_NEAR(line.r, 250 * a + 90 * (1 - a), 1.5);
    EXPECT_NEAR(line.g, 90 * (1 - a), 1.5);
    EXPECT_EQ(f.At(30, 11), kBackDisabled);
}

TEST(ImageSliderLinear, APressAnywhereGrabsTheThumbWhereItIs) {
    LinearFixture f;
    f.Show(50);
    EXPECT_EQ(f.slider->HitTestHotSpot({100, 15}), (GControl::GHotSpot{1, 0}));
    EXPECT_EQ(f.slider->GetDragOffset(), Point(40, 5));
    EXPECT_EQ(f.slider->HitTestHotSpot({120, 15}), (GControl::GHotSpot{0, 0})) << "right edge outside";
    EXPECT_EQ(f.slider->HitTestHotSpot({-1, 15}), (GControl::GHotSpot{0, 0}));
    // Pressed far from the thumb and moved 20 pixels: the value moves by
    // 20 steps, it does not jump to the pointer.
    f.Press(110, 25);
    f.Drag(130, 25);
    EXPECT_EQ(f.slider->GetValue(0), 70);
    f.Release(130, 25);
}

TEST(ImageSliderLinear, TheMouseOverTheSliderShowsTheHoveredColumn) {
    LinearFixture f;
    f.Show(50);
    f.root.OnHostMouseMoved(GMouseEvent({30, 20}, {}));  // entering
    f.root.OnHostMouseMoved(GMouseEvent({40, 20}, {}));  // moving inside
    f.root.RunUpdate();
    EXPECT_EQ(f.slider->GetHoverHotSpot(), (GControl::GHotSpot{1, 0}));
    EXPECT_EQ(f.At(90, 2), kBackHover);
    EXPECT_EQ(f.At(60, 10), kThumbHover);
    f.root.OnHostMouseMoved(GMouseEvent({200, 150}, {}));  // gone
    f.root.RunUpdate();
    EXPECT_EQ(f.At(90, 2), kBackNormal);
}

TEST(ImageSliderLinear, ANewLookRecoloursTheThumbAndTheFillButNotTheBackground) {
    LinearFixture f;
    const GRP<GImage> background = f.slider->GetImage(GImageSliderLinear::kBackgroundImage);
    const GRP<GImage> thumb = f.slider->GetImage(GImageSliderLinear::kThumbImage);
    const GRP<GImage> fill = f.slider->GetImage(GImageSliderLinear::kFillImage);
    f.root.SetStyleTree(120, 3, false);
    EXPECT_EQ(f.slider->GetImage(GImageSliderLinear::kBackgroundImage).Get(), background.Get());
    EXPECT_NE(f.slider->GetImage(GImageSliderLinear::kThumbImage).Get(), thumb.Get());
    EXPECT_NE(f.slider->GetImage(GImageSliderLinear::kFillImage).Get(), fill.Get());
}

// A 100 x 100 knob at (150, 10) of the root round local (50, 50), radius
// 30, from 225 clockwise to 315 over 0..128; background at (0, 0), ring
// image over the whole knob, a 12 x 12 cap centred on the thumb.
struct KnobFixture : RootFixture {
    GImageSliderRadial* knob;
    explicit KnobFixture(long radius = 30) {
        new CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        knob = new GImageSliderRadial(&root, Frame(5, 150, 10, 100, 100), 7, Point{50, 50}, radius, 225, 315,
                                      GSliderRadial::kClockwise);
        knob->SetValueRange(0, 0, 128, 0);
        knob->SetInnerRadius(10, 0);
        knob->SetOuterRadius(45, 0);
        knob->SetImage(GImageSliderRadial::kBackgroundImage, MakeStrip(100, 100, {kBackNormal, kBackDisabled}), 0);
        knob->SetImage(GImageSliderRadial::kRingImage, Plain(100, 100, kRing), 0);
        knob->SetImage(GImageSliderRadial::kCapImage, MakeStrip(12, 12, {kCaps[0], kCaps[1], kCaps[2], kCaps[3]}),
                       0);
        knob->SetThumbOffset({6, 6}, 0);
        Open(knob);
    }
    void Show(long value) {
        knob->SetValue(value, false, false, false, 0, GControl::kMouseEdit);
        root.RedrawAll();
    }
    // The pixel at a distance and an angle from the centre (0 right, 90 up).
    GRGB Polar(float radius, float degrees) const {
        const float a = degrees * 3.14159265f / 180.0f;
        return ScreenPixel(150 + 50 + std::lround(radius * std::cos(a)), 10 + 50 - std::lround(radius * std::sin(a)));
    }
};

TEST(ImageSliderRadial, TheRingShowsFromTheStartToTheValue) {
    KnobFixture f;
    f.Show(64);  // 90 degrees, straight up
    for (float degrees : {200.0f, 135.0f, 100.0f}) EXPECT_EQ(f.Polar(20, degrees), kRing) << degrees;
    for (float degrees : {80.0f, 0.0f, 270.0f}) EXPECT_EQ(f.Polar(20, degrees), kBackNormal) << degrees;
    // The cap at the thumb, in the tile of 90 / 360 of four.
    EXPECT_EQ(f.Polar(30, 90), kCaps[1]);
    f.Show(0);
    EXPECT_EQ(f.Polar(20, 200), kBackNormal) << "nothing lit at the minimum";
}

TEST(ImageSliderRadial, AnAuxPointLightsTheRingBetweenItAndTheValue) {
    KnobFixture f;
    f.knob->SetAuxAngle(90, 64, 0);
    struct Case {
        long value;
        float lit, dark;
    };
    // 96 sits at 22.5 degrees, 32 at 157.5: each side of 90 spreads 64 steps over 135.
    for (const Case c : {Case{96, 56, 120}, {32, 124, 56}}) {
        f.Show(c.value);
        EXPECT_EQ(f.Polar(20, c.lit), kRing) << c.value;
        EXPECT_EQ(f.Polar(20, c.dark), kBackNormal) << c.value;
        EXPECT_EQ(f.Polar(20, 270), kBackNormal) << c.value;
    }
    // On the aux point nothing is lit, also not the whole ring.
    f.Show(64);
    for (float degrees : {56.0f, 124.0f, 200.0f, 0.0f}) EXPECT_EQ(f.Polar(20, degrees), kBackNormal) << degrees;
    f.Show(65);
    EXPECT_EQ(f.Polar(20, 124), kBackNormal);
    EXPECT_EQ(f.Polar(20, 56), kBackNormal) << "one step lights two degrees only";
}

TEST(ImageSliderRadial, WithoutARingImageAnArcInTheLineStyle) {
    KnobFixture f;
    f.knob->RemoveImage(GImageSliderRadial::kRingImage);
    f.knob->SetRadius2(35, 0);
    const GRGB arc(255, 250, 120, 0);
    f.knob->SetLineColor(arc, 0, 0);
    f.knob->SetLineWidth(3, 0, 0);
    f.Show(96);  // 22.5 degrees
    EXPECT_EQ(f.Polar(35, 90), arc);
    EXPECT_EQ(f.Polar(35, 180), arc);
    EXPECT_EQ(f.Polar(35, 0), kBackNormal);
    EXPECT_EQ(f.Polar(20, 90), kBackNormal) << "an arc, not a pie";
    f.Show(0);
    EXPECT_EQ(f.Polar(35, 200), kBackNormal) << "no arc at the minimum";
}

TEST(ImageSliderRadial, ADisabledKnobShowsItsLastBackgroundColumnAndNoCap) {
    KnobFixture f;
    f.Show(64);
    EXPECT_EQ(f.Polar(30, 95), kCaps[1]);
    f.knob->Disable(true);
    f.root.RedrawAll();
    EXPECT_EQ(f.Polar(30, 95), kRing) << "the ring, where the cap was";
    EXPECT_EQ(f.Polar(20, 0), kBackDisabled);
}

TEST(ImageSliderRadial, APressFindsTheCapTheInsideOrTheRing) {
    // A cap of 40 x 40 with a clear middle of 12 x 12, 4 pixels from the
    // centre: the middle of the knob shows through it.
    KnobFixture f(4);
    f.knob->SetImage(GImageSliderRadial::kCapImage, StripWithHole(40, 6, {kCaps[0], kCaps[1], kCaps[2], kCaps[3]}), 0);
    f.knob->SetThumbOffset({20, 20}, 0);
    f.Show(64);  // the thumb at (50, 46)
    using H = GControl::GHotSpot;
    struct Case {
        Point p;
        H part;
    };
    for (const Case c : {Case{{50, 50}, H{12, 0}}, {{50, 30}, H{1, 0}}, {{50, 62}, H{1, 0}}, {{50, 90}, H{13, 0}},
                         {{95, 50}, H{13, 0}}, {{96, 50}, H{0, 0}}, {{2, 2}, H{0, 0}}})
        EXPECT_EQ(f.knob->HitTestHotSpot(c.p), c.part) << c.p.x << ", " << c.p.y;
    f.knob->HitTestHotSpot({52, 49});
    EXPECT_EQ(f.knob->GetDragOffset(), Point(2, -1)) << "from the centre";
    f.knob->HitTestHotSpot({50, 30});
    EXPECT_EQ(f.knob->GetDragOffset(), Point(0, -16)) << "from the thumb";
}

}  // namespace
