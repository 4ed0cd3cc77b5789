// The film-strip knob, the knob with its own drag and the pot, in a root on
// a recording host: which part a press finds, what a drag sets and which
// tile and which part of the arc the screen shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "tests/toolkit/editors/knobs/knob_fixture.h"
#include "toolkit/editors/knobs/arc_mask.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/knobs/fx_knob2.h"
#include "toolkit/editors/knobs/fx_pot.h"
#include "toolkit/images/source_over_row.h"
#include "toolkit/views/controls/ring_mask.h"

namespace {

using namespace knobtest;
using H = GControl::GHotSpot;

// The factories' knob: radius 30 from 250 clockwise to -70, a span of 320
// degrees; over 0..320 each step is one degree, so value v sits at 250 - v.
constexpr float kStart = 250, kEnd = -70;
constexpr long kMax = 320;

float AngleOf(long value) { return kStart - static_cast<float>(value); }

// Opaque cells of many colours under a knob: a step that takes the wrong
// part of what lies under the knob shows it.
class CCheckers : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        for (int y = 0; y < 100; y += 5)
            for (int x = 0; x < 100; x += 5) {
                port->GIFill::SetColor(GRGB(255, uint8_t(x * 11 + y), uint8_t(y * 7), uint8_t((x + y) * 5)));
                port->FillRect({float(x), float(y), float(x + 5), float(y + 5)});
            }
    }
};

template <typename Knob>
struct KnobFixture : KnobRoot {
    Knob* knob;
    explicit KnobFixture(long max = kMax, long direction = GSliderRadial::kClockwise, bool checkered = false) {
        if (checkered) new CCheckers(&root, 8, GGeoRect<float>(kLeft, kTop, kLeft + 100, kTop + 100));
        knob = new Knob(&root, Frame(5, kLeft, kTop, 100, 100), 7, kCentre, 30, kStart, kEnd, direction);
        knob->SetValueRange(0, 0, max, 0);
        knob->SetImage(GFXKnob::kThumbImage, Caps(), 0);
        knob->SetThumbOffset({6, 6}, 0);
        knob->SetImage(GFXKnob::kArcImage, Ring(15, 25, kArc), 0);
        Open(knob);
    }
    void Show(long value) {
        knob->SetValue(value, false, false, false, 0, GControl::kMouseEdit);
        root.RedrawAll();
    }
};

TEST(FXKnob, APressFindsTheThumbTheInsideOrTheRing) {
    KnobFixture<GFXKnob> f;
    f.Show(160);  // 90 degrees: the thumb at (50, 20)
    ASSERT_EQ(f.knob->GetInnerRadius(0), 23.0f) << "radius - 7";
    ASSERT_EQ(f.knob->GetOuterRadius(0), 35.0f) << "radius + 5";
    struct Case {
        Point p;
        H part;
    };
    for (const Case& c : {Case{{50, 20}, H{1, 0}}, {{55, 16}, H{1, 0}}, {{50, 50}, H{12, 0}}, {Polar(23, 0), H{12, 0}},
                          {Polar(30, 180), H{13, 0}}, {Polar(34.5f, 300), H{13, 0}}, {Polar(36, 0), H{0, 0}},
                          {{1, 1}, H{0, 0}}})
        EXPECT_EQ(f.knob->HitTestHotSpot(c.p), c.part) << c.p.x << ", " << c.p.y;

    // The drag offset: from the thumb for the thumb, from the centre inside;
    // a ring hit leaves it as it was.
    f.knob->HitTestHotSpot({53, 18});
    EXPECT_EQ(f.knob->GetDragOffset(), Point(3, -2));
    f.knob->HitTestHotSpot({45, 52});
    EXPECT_EQ(f.knob->GetDragOffset(), Point(-5, 2));
    f.knob->HitTestHotSpot(Polar(30, 180));
    EXPECT_EQ(f.knob->GetDragOffset(), Point(-5, 2));

    // Without a thumb image the thumb's place is ring.
    f.knob->RemoveImage(GFXKnob::kThumbImage);
    EXPECT_EQ(f.knob->HitTestHotSpot({50, 20}), (H{13, 0}));
}

TEST(FXKnob, TheArcShowsFromTheStartOrTheAuxPointToTheValue) {
    KnobFixture<GFXKnob> f;
    f.Show(160);  // 90 degrees
    for (float degrees : {240.0f, 200.0f, 135.0f, 95.0f}) EXPECT_EQ(f.PixelAt(20, degrees), kArc) << degrees;
    for (float degrees : {85.0f, 0.0f, 270.0f, 300.0f}) EXPECT_EQ(f.PixelAt(20, degrees), kFace) << degrees;
    // Angle 90 of a whole turn: the second of four tiles, centred on the thumb.
    EXPECT_EQ(f.PixelAt(30, 90), kCaps[1]);
    EXPECT_EQ(f.ScreenPixel(kLeft + 50 - 6, kTop + 20 - 6), kCaps[1]) << "the thumb's corner: less its offset";

    f.Show(0);
    EXPECT_EQ(f.PixelAt(20, 240), kFace) << "nothing lit at the minimum";
    EXPECT_EQ(f.PixelAt(30, 250), kCaps[2]) << "250 of 360 degrees: tile 2";

    // An aux point at 90 degrees for value 160: the arc runs between it and
    // the value, on whichever side the value lies; on the point, no arc.
    f.knob->SetAuxAngle(90, 160, 0);
    f.Show(200);  // 50 degrees
    EXPECT_EQ(f.PixelAt(20, 70), kArc);
    EXPECT_EQ(f.PixelAt(20, 120), kFace);
    EXPECT_EQ(f.PixelAt(20, 30), kFace);
    f.Show(120);  // 130 degrees
    EXPECT_EQ(f.PixelAt(20, 110), kArc);
    EXPECT_EQ(f.PixelAt(20, 70), kFace);
    f.Show(160);
    for (float degrees : {240.0f, 110.0f, 70.0f, 0.0f}) EXPECT_EQ(f.PixelAt(20, degrees), kFace) << degrees;
}

TEST(FXKnob, AFullCircleShowsTheWholeArc) {
    KnobRoot f;
    auto* knob = new GFXKnob(&f.root, Frame(5, kLeft, kTop, 100, 100), 7, kCentre, 30, 0, 360,
                             GSliderRadial::kCounterClockwise);
    knob->SetValueRange(0, 0, 360, 0);
    knob->SetImage(GFXKnob::kArcImage, Ring(15, 25, kArc), 0);
    f.Open(knob);
    ASSERT_TRUE(knob->IsFullCircle(0));
    f.root.RedrawAll();
    for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f}) EXPECT_EQ(f.PixelAt(20, degrees), kArc) << degrees;
}

bool SameBytes(const GImage& a, const GImage& b) {
    return a.GetBufferLength() == b.GetBufferLength() &&
           std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetBufferLength())) == 0;
}

// Each step of a drag draws what a knob drawn afresh at that value shows,
// byte for byte: the step reuses the images of the steps before it and,
// once the whole knob is on the screen, draws only the part that changed
// (the thumb, the pointer line and the sector of the arc between the two
// values). A translucent arc shows any pixel those images kept from an
// earlier step; the ends (pointer in the gap past them) light nothing and
// the whole span, a step to the same place changes nothing, a pointer line
// draws over the kept canvas, and the arc from an aux point flips sides as
// the value passes it.
TEST(FXKnob, EachDragStepDrawsWhatAFreshKnobDrawsAtItsValue) {
    struct Case {
        GRGB arc;
        long direction;
        float lineWidth;
        long aux;
        bool checkered = false;
    };
    const GRGB translucentArc(140, 0, 250, 250);
    // A knob without an arc picture: the thumb and the line alone change.
    static const GRGB kNoArc(0, 1, 2, 3);
    const Case cases[] = {{translucentArc, GSliderRadial::kClockwise, 0, 0},
                          {kArc, GSliderRadial::kClockwise, 0, 0},
                          {kArc, GSliderRadial::kClockwise, 3, 0},
                          {translucentArc, GSliderRadial::kCounterClockwise, 2, 0},
                          {kArc, GSliderRadial::kClockwise, 0, 160},
                          {kNoArc, GSliderRadial::kClockwise, 3, 0},
                          {translucentArc, GSliderRadial::kClockwise, 3, 0, true}};
    const auto setUp = [](KnobFixture<GFXKnob>& f, const Case& c) {
        if (c.arc == kNoArc) f.knob->RemoveImage(GFXKnob::kArcImage);
        else f.knob->SetImage(GFXKnob::kArcImage, Ring(15, 25, c.arc), 0);
        for (long state = 0; state < 4; ++state) {
            f.knob->SetLineWidth(c.lineWidth, 0, state);
            f.knob->SetLineColor(GRGB(255, 10, 20, 30), 0, state);
        }
        if (c.aux != 0) f.knob->SetAuxAngle(90, c.aux, 0);
        // A line reaching past the thumb.
        if (c.lineWidth > 0) f.knob->SetRadius2(45, 0);
    };
    for (const Case& c : cases) {
        KnobFixture<GFXKnob> dragged(kMax, c.direction, c.checkered);
        setUp(dragged, c);
        dragged.Show(160);
        const GGeoRect<float> knobFrame = dragged.knob->GetFrame();
        dragged.PressLocal(Polar(30, 90));
        long lowest = kMax, highest = 0;
        bool partSeen = false;
        for (float degrees : {60.0f, 200.0f, 200.0f, 255.0f, 120.0f, 285.0f, 240.0f, 30.0f, 150.0f, 148.0f, 91.0f,
                              89.5f, 87.0f}) {
            dragged.DragLocal(Polar(30, degrees));
            const long value = dragged.knob->GetValue(0);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            for (const GGeoRect<float>& r : dragged.root.GetLastUpdateRects())
                partSeen |= r.Width() * r.Height() < 0.5f * knobFrame.Width() * knobFrame.Height();
            KnobFixture<GFXKnob> fresh(kMax, c.direction, c.checkered);
            setUp(fresh, c);
            fresh.Show(value);
            EXPECT_TRUE(SameBytes(*dragged.root.GetScreenImage(), *fresh.root.GetScreenImage()))
                << "at " << degrees << " degrees, value " << value << ", direction " << c.direction << ", line "
                << c.lineWidth << ", aux " << c.aux;
            if (c.lineWidth > 0) {
                KnobFixture<GFXKnob> lineless(kMax, c.direction, c.checkered);
                setUp(lineless, {c.arc, c.direction, 0, c.aux, c.checkered});
                lineless.Show(value);
                EXPECT_FALSE(SameBytes(*lineless.root.GetScreenImage(), *fresh.root.GetScreenImage()))
                    << "the pointer line shows at value " << value;
            }
        }
        // Counter-clockwise the same start and end span 40 degrees only.
        if (c.direction == GSliderRadial::kClockwise) {
            EXPECT_EQ(lowest, 0) << "the drag reaches the minimum";
            EXPECT_EQ(highest, kMax) << "the drag reaches the maximum";
        } else {
            EXPECT_LT(lowest, highest);
        }
        EXPECT_TRUE(partSeen) << "some step drew less than half the knob, direction " << c.direction;
        dragged.ReleaseLocal(Polar(30, 150));
    }
}

// The arc picture may change during a drag, in place or for another of
// another size: the next step shows the new one, all of it.
TEST(FXKnob, ADragStepShowsAnArcPictureChangedSinceTheLastStep) {
    const GRGB translucentArc(140, 0, 250, 250), otherArc(200, 250, 0, 40);
    KnobFixture<GFXKnob> dragged;
    dragged.knob->SetImage(GFXKnob::kArcImage, Ring(15, 25, translucentArc), 0);
    dragged.Show(160);
    dragged.PressLocal(Polar(30, 90));
    dragged.DragLocal(Polar(30, 60));
    // A step that would draw only the sector between the two values.
    dragged.DragLocal(Polar(30, 55));
    const GRP<GImage> picture = dragged.knob->GetImage(GFXKnob::kArcImage);
    for (long y = 0; y < 100; ++y)
        for (long x = 0; x < 50; ++x) picture->SetPixel(x, y, otherArc, GMode(kModeSrc, 255));
    dragged.DragLocal(Polar(30, 50));

    KnobFixture<GFXKnob> fresh;
    fresh.knob->SetImage(GFXKnob::kArcImage, picture, 0);
    fresh.Show(dragged.knob->GetValue(0));
    EXPECT_TRUE(SameBytes(*dragged.root.GetScreenImage(), *fresh.root.GetScreenImage())) << "changed in place";

    dragged.knob->SetImage(GFXKnob::kArcImage, Ring(10, 20, otherArc), 0);
    dragged.DragLocal(Polar(30, 200));
    fresh.knob->SetImage(GFXKnob::kArcImage, Ring(10, 20, otherArc), 0);
    fresh.Show(dragged.knob->GetValue(0));
    EXPECT_TRUE(SameBytes(*dragged.root.GetScreenImage(), *fresh.root.GetScreenImage())) << "replaced";
    dragged.ReleaseLocal(Polar(30, 200));
}

// One byte of the picture changed anywhere shows at the next step, far from
// the sector it draws: in the first and the last row the picture stores
// (it stores them bottom up) and in between. Each pixel lies in the lit
// part of the turn, clear until its alpha (its first byte) is set.
TEST(FXKnob, ADragStepShowsOneByteOfTheArcPictureChanged) {
    const struct {
        const char* name;
        long x, y;
    } cases[] = {{"top left corner", 0, 0}, {"bottom left corner", 0, 99}, {"left middle", 3, 50},
                 {"top middle", 50, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KnobFixture<GFXKnob> dragged;
        dragged.Show(160);
        dragged.PressLocal(Polar(30, 90));
        dragged.DragLocal(Polar(30, 60));
        dragged.DragLocal(Polar(30, 55));
        const GRP<GImage> picture = dragged.knob->GetImage(GFXKnob::kArcImage);
        uint8_t* pixel = picture->GetPtr(c.x, c.y);
        ASSERT_NE(pixel, nullptr);
        ASSERT_EQ(pixel[0], 0) << "clear before";
        pixel[0] = 255;
        dragged.DragLocal(Polar(30, 50));

        KnobFixture<GFXKnob> fresh;
        fresh.knob->SetImage(GFXKnob::kArcImage, picture, 0);
        fresh.Show(dragged.knob->GetValue(0));
        EXPECT_TRUE(SameBytes(*dragged.root.GetScreenImage(), *fresh.root.GetScreenImage()));
        KnobFixture<GFXKnob> unchanged;
        unchanged.Show(dragged.knob->GetValue(0));
        EXPECT_FALSE(SameBytes(*unchanged.root.GetScreenImage(), *fresh.root.GetScreenImage()))
            << "the changed pixel shows";
        dragged.ReleaseLocal(Polar(30, 50));
    }
}

// Over translucent pixels the knob's picture is blended over them, as any
// control's: only an opaque picture may take their place. The picture is
// built on a copy of those pixels, which a copy blends over transparent
// ones, then the arc's pixel as a cleared copy of the arc holds it.
class CGlass : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        port->GIFill::SetColor(GRGB(100, 200, 40, 60));
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }
};

TEST(FXKnob, OverTranslucentPixelsTheKnobBlendsItsPicture) {
    const GRGB arcColour(140, 0, 250, 250);
    RootFixture bare;
    new CGlass(&bare.root, 9, GGeoRect<float>(0, 0, 300, 200));
    bare.root.AttachToHost(&bare.host);
    bare.root.Open(true, true, true);
    bare.root.RedrawAll();

    RootFixture drawn;
    new CGlass(&drawn.root, 9, GGeoRect<float>(0, 0, 300, 200));
    auto* knob = new GFXKnob(&drawn.root, Frame(5, kLeft, kTop, 100, 100), 7, kCentre, 30, kStart, kEnd,
                             GSliderRadial::kClockwise);
    knob->SetValueRange(0, 0, kMax, 0);
    knob->SetImage(GFXKnob::kArcImage, Ring(15, 25, arcColour), 0);
    drawn.Open(knob);
    knob->SetValue(160, false, false, false, 0, GControl::kMouseEdit);
    drawn.root.RedrawAll();

    const Point at = Polar(20, 200);  // lit at 90 degrees
    const long x = kLeft + std::lround(at.x), y = kTop + std::lround(at.y);
    const GRGB under = bare.ScreenPixel(x, y);
    ASSERT_LT(under.a, 255);
    GRGB arc(0, 0, 0, 0), canvas(0, 0, 0, 0);
    GSourceOverPixel(arc, arcColour, arcColour.a);
    GSourceOverPixel(canvas, under, under.a);
    GSourceOverPixel(canvas, arc, arc.a);
    GRGB expected = under;
    GSourceOverPixel(expected, canvas, canvas.a);
    ASSERT_NE(expected, canvas) << "a copy of the picture would show otherwise";
    EXPECT_EQ(drawn.ScreenPixel(x, y), expected);
}

// The lit arc goes straight onto the canvas in the bytes of the way it
// replaces: the arc picture drawn into a cleared copy, the pie over the
// unlit part (7 segments) hidden in that copy, the copy drawn over the
// canvas. Pixels of every alpha on both, a canvas smaller than the arc.
class CArcProbe : public GFXKnob {
public:
    using GFXKnob::DrawArcAndThumb;
    using GFXKnob::GFXKnob;
};

GRP<GImage> Varied(long width, long height, int salt) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            const int alpha = (x * 37 + y * 11 + salt) % 300;  // a sixth of them 255
            const GRGB colour(static_cast<uint8_t>(std::min(alpha, 255)), static_cast<uint8_t>(x * 5 + salt),
                              static_cast<uint8_t>(y * 3), static_cast<uint8_t>(x * y + salt));
            image->SetPixel(x, y, colour, GMode(kModeSrc, 255));
        }
    return image;
}

// Runs of opaque, transparent and translucent pixels, long and short, that
// move along each row: the straight drawing copies, skips or blends them.
GRP<GImage> Banded(long width, long height) {
    struct Band {
        int length, alpha;
    };
    const Band bands[] = {{9, 255}, {5, 0}, {3, 255}, {2, 0}, {6, 100}, {12, 255}, {1, 0}, {7, 1}, {8, 255}};
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    for (long y = 0; y < height; ++y) {
        long x = -(y % 17);
        for (size_t band = 0; x < width; band = (band + 1) % std::size(bands)) {
            for (int i = 0; i < bands[band].length; ++i, ++x) {
                if (x < 0 || x >= width) continue;
                const GRGB colour(static_cast<uint8_t>(bands[band].alpha), static_cast<uint8_t>(x * 5),
                                  static_cast<uint8_t>(y * 3), static_cast<uint8_t>(x * y));
                image->SetPixel(x, y, colour, GMode(kModeSrc, 255));
            }
        }
    }
    return image;
}

TEST(FXKnob, TheArcDrawnStraightOntoTheCanvasIsTheCutCopyDrawnOverIt) {
    for (const GRP<GImage>& arc : {Varied(100, 100, 7), Banded(100, 100)})
        for (long direction : {GSliderRadial::kClockwise, GSliderRadial::kCounterClockwise})
            for (long value : {0L, 1L, 90L, 160L, 300L, 319L, kMax})
                for (long canvasWidth : {100L, 70L}) {
                    KnobRoot root;
                    auto* knob = new CArcProbe(&root.root, Frame(5, kLeft, kTop, 100, 100), 7, kCentre, 30,
                                               kStart, kEnd, direction);
                    knob->SetValueRange(0, 0, kMax, 0);
                    knob->SetImage(GFXKnob::kArcImage, arc, 0);
                    root.Open(knob);
                    knob->SetValue(value, false, false, false, 0, GControl::kMouseEdit);

                    const GRP<GImage> canvas = Varied(canvasWidth, 90, 3);
                    const GRP<GImage> expected = Varied(canvasWidth, 90, 3);
                    float litFrom = 0, litTo = 0;
                    if (GKnobLitArc(*knob, litFrom, litTo)) {
                        GRP<GImage> copy = GImage::CreateLike(arc);
                        arc->SetFillMode(GMode(kModeSrcOver, 255));
                        arc->SetPosition({0, 0});
                        ASSERT_TRUE(arc->DrawInto(copy));
                        ASSERT_TRUE(GFXHideArcPie(copy, kCentre, litTo, litFrom, direction, 7));
                        copy->SetFillMode(GMode());
                        copy->SetPosition({0, 0});
                        copy->DrawInto(expected);
                    }
                    ASSERT_TRUE(knob->DrawArcAndThumb(canvas, 0));
                    EXPECT_TRUE(SameBytes(*canvas, *expected))
                        << "value " << value << ", direction " << direction << ", width " << canvasWidth;
                }
}

// The knob with its own drag shows and tests the tile of its normalised
// value: at 240 of 320 that is the last of four, where the angle (10
// degrees) would choose the first.
TEST(FXKnob2, TheThumbTileFollowsTheNormalisedValue) {
    KnobFixture<GFXKnob2> f2;
    f2.Show(240);
    EXPECT_EQ(f2.PixelAt(30, AngleOf(240)), kCaps[3]);
    EXPECT_EQ(f2.knob->HitTestHotSpot(Polar(30, AngleOf(240))), (H{1, 0}));

    KnobFixture<GFXKnob> f;
    f.Show(240);
    EXPECT_EQ(f.PixelAt(30, AngleOf(240)), kCaps[0]);
}

// Pressed inside the inner radius, 150 pixels sweep the range: the share
// below the value at the press takes the drag down, the rest the drag up.
TEST(FXKnob2, AVerticalDragSweepsTheRangeFromThePressValue) {
    struct Case {
        long direction;
        float down;  // pixels; negative moves up
        long expected;
    };
    // From 25 of 0..100 clockwise: 37.5 pixels below, 112.5 above.
    // Counter-clockwise, up runs to the minimum: 112.5 below, 37.5 above.
    const Case cases[] = {
        {GSliderRadial::kClockwise, 37.5f, 0},        {GSliderRadial::kClockwise, -112.5f, 100},
        {GSliderRadial::kClockwise, 18.75f, 13},      // 25 - 12.5, rounded
        {GSliderRadial::kClockwise, -56.25f, 63},     // 25 + 37.5, rounded
        {GSliderRadial::kClockwise, 60.0f, 0},        {GSliderRadial::kClockwise, -140.0f, 100},
        {GSliderRadial::kCounterClockwise, 112.5f, 100}, {GSliderRadial::kCounterClockwise, -37.5f, 0},
    };
    for (const Case& c : cases) {
        KnobFixture<GFXKnob2> f(100, c.direction);
        f.Show(25);
        f.PressLocal({48, 52});
        ASSERT_EQ(f.knob->GetClickHotSpot(), (H{12, 0}));
        f.DragLocal({48, 52 + c.down});
        EXPECT_EQ(f.knob->GetValue(0), c.expected) << c.direction << " " << c.down;
        f.ReleaseLocal({48, 52 + c.down});
    }
}

TEST(FXKnob2, AVerticalDragOverAnEmptyRangeChangesNothing) {
    KnobFixture<GFXKnob2> f(0);
    f.PressLocal({50, 50});
    f.DragLocal({50, 10});
    EXPECT_EQ(f.knob->GetValue(0), 0);
    f.ReleaseLocal({50, 10});
}

// With option held the thumb follows the angle in 15-degree steps: the
// integer part of the angle plus 7, divided by 15, times 15. The mouse
// moves by whole pixels, so the points are whole offsets from the centre
// whose angles (atan2, worked out here) fall at 52.3 and 53.1 degrees.
TEST(FXKnob2, OptionSnapsTheThumbAngleToFifteenDegrees) {
    struct Case {
        long dx, dy;  // up is positive
        long wholeDegrees;
        float snapped;
    };
    for (const Case& c : {Case{17, 22, 52, 45}, {18, 24, 53, 60}, {-3, 30, 95, 90}, {-5, 29, 99, 105}}) {
        const double degrees = std::atan2(static_cast<double>(c.dy), static_cast<double>(c.dx)) * 180.0 / M_PI;
        ASSERT_EQ(static_cast<long>(degrees), c.wholeDegrees);
        KnobFixture<GFXKnob2> f;
        f.Show(160);
        f.PressLocal(Polar(30, 90));
        ASSERT_EQ(f.knob->GetClickHotSpot(), (H{1, 0}));
        const Point to{kCentre.x + static_cast<float>(c.dx), kCentre.y - static_cast<float>(c.dy)};
        f.DragLocal(to, keys::kOption);
        EXPECT_EQ(f.knob->GetValue(0), static_cast<long>(kStart - c.snapped)) << degrees;
        f.ReleaseLocal(to);
    }
}

// The ring of this knob follows the pointer's angle itself: grabbed at 270
// degrees while the value sits at 90, it goes to the pointer's angle.
TEST(FXKnob2, TheRingFollowsThePointersAngle) {
    KnobFixture<GFXKnob2> f;
    f.Show(160);
    f.PressLocal({50, 80});
    ASSERT_EQ(f.knob->GetClickHotSpot(), (H{13, 0}));
    f.DragLocal({20, 50});  // 180 degrees
    EXPECT_EQ(f.knob->GetValue(0), static_cast<long>(kStart - 180));
    f.ReleaseLocal({20, 50});
}

// The factories' pot: radius 0 from 228 clockwise to 312, so the thumb
// turns in place on the centre.
struct PotFixture : KnobRoot {
    GFXPot* pot;
    PotFixture() {
        pot = new GFXPot(&root, Frame(5, kLeft, kTop, 100, 100), 7, kCentre, 0, 228, 312,
                         GSliderRadial::kClockwise);
        pot->SetValueRange(0, 0, 276, 0);
        pot->SetImage(GFXKnob::kThumbImage, Caps(), 0);
        pot->SetThumbOffset({6, 6}, 0);
        Open(pot);
    }
};

TEST(FXPot, ThePotTurnsItsThumbInPlace) {
    PotFixture f;
    EXPECT_EQ(f.pot->GetSpan(0), 228.0f + (360.0f - 312.0f));
    struct Case {
        long value;
        GRGB tile;  // angle / 360 of four tiles
    };
    // 0 at 228 degrees (tile 2), 138 at 90 (tile 1), 276 at 312 (tile 3).
    for (const Case& c : {Case{0, kCaps[2]}, {138, kCaps[1]}, {276, kCaps[3]}}) {
        f.pot->SetValue(c.value, false, false, false, 0, GControl::kMouseEdit);
        f.root.RedrawAll();
        EXPECT_EQ(f.pot->GetThumbPos(0), kCentre) << c.value;
        EXPECT_EQ(f.ScreenPixel(kLeft + 50, kTop + 50), c.tile) << c.value;
        EXPECT_EQ(f.ScreenPixel(kLeft + 50 + 7, kTop + 50), kFace) << c.value;
    }
}

// Radius 0 with the default hit radii (-7 and 5): nothing is inside the
// inner radius, the ring reaches 5 pixels out, and the pot has no thumb to
// grab.
TEST(FXPot, WithRadiusZeroOnlyTheRingIsLive) {
    PotFixture f;
    struct Case {
        Point p;
        H part;
    };
    for (const Case& c : {Case{{50, 50}, H{0, -1}}, {{53, 50}, H{13, 0}}, {{50, 45}, H{13, 0}}, {{54, 53}, H{13, 0}},
                          {{55.5f, 50}, H{0, -1}}, {{90, 90}, H{0, -1}}})
        EXPECT_EQ(f.pot->HitTestHotSpot(c.p), c.part) << c.p.x << ", " << c.p.y;

    f.pot->SetInnerRadius(3, 0);
    EXPECT_EQ(f.pot->HitTestHotSpot({52, 50}), (H{12, 0}));
    EXPECT_EQ(f.pot->GetDragOffset(), Point(2, 0));
}

TEST(FXKnob, ANewColourSchemeRecoloursTheThumbsAndArcsOnly) {
    KnobFixture<GFXKnob> f;
    f.knob->SetImage(4, Plain(10, 10, kFace), 0);
    const GRP<GImage> thumb = f.knob->GetImage(GFXKnob::kThumbImage);
    const GRP<GImage> arc = f.knob->GetImage(GFXKnob::kArcImage);
    const GRP<GImage> other = f.knob->GetImage(4);
    f.root.SetStyleTree(120, 3, false);
    EXPECT_NE(f.knob->GetImage(GFXKnob::kThumbImage).Get(), thumb.Get());
    EXPECT_NE(f.knob->GetImage(GFXKnob::kArcImage).Get(), arc.Get());
    EXPECT_EQ(f.knob->GetImage(4).Get(), other.Get());
}

// Either side may go first: the other is left with no pointer to it.
TEST(FXKnob, TheKnobAndItsListenersLetGoOfEachOther) {
    {
        KnobFixture<GFXKnob> f;
        auto listener = std::make_unique<MessageSpy>();
        f.knob->AddListener(listener.get());
        ASSERT_EQ(listener->GetSenders().size(), 1u);
        const long before = f.knob->GetValueSender().GetListenerCount();
        listener.reset();
        EXPECT_EQ(f.knob->GetValueSender().GetListenerCount(), before - 1);
        f.PressLocal({50, 50});
        f.DragLocal({50, 30});
        f.ReleaseLocal({50, 30});  // tells the remaining listeners only
    }
    MessageSpy listener;
    {
        KnobRoot f;
        auto* knob = new GFXKnob2(&f.root, Frame(5, kLeft, kTop, 100, 100), 7, kCentre, 30, kStart, kEnd, 0);
        knob->AddListener(&listener);
        ASSERT_EQ(listener.GetSenders().size(), 1u);
        delete knob;
        EXPECT_TRUE(listener.GetSenders().empty());
    }
}

}  // namespace
