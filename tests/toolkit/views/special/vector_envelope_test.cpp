// The envelope editor: points laid out over the width with their segment
// boxes, the part each press finds (the last match wins), segment boxes
// dragged over 64 pixels, Shift- and Control-clicks that ask the owner for a
// new point or a removal, and the picture: point tiles, markers and the
// band between them with its tick and arrowheads.

#include "toolkit/views/special/vector_envelope.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/toolkit/views/special/special_fixture.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"

namespace {

using namespace specialtest;
using striptest::keys::kNone;
using striptest::keys::kShift;
using Envelope = GKV7VEnvelope;
using Rect = GGeoRect<float>;

constexpr GRGB kNormal(255, 200, 30, 30);
constexpr GRGB kUnused(255, 90, 90, 90);
constexpr GRGB kSelected(255, 30, 200, 30);
constexpr GRGB kFirstMarker(255, 240, 240, 0);
constexpr GRGB kSecondMarker(255, 0, 240, 240);
constexpr GRGB kBand(255, 60, 60, 220);
constexpr platform::appkit::Modifiers kControl{false, false, true, false};

// The envelope at (10, 10), 215 x 100, with 15-pixel point tiles: three
// points sit 100 pixels apart at x 0, 100 and 200 (local).
constexpr float kLeft = 10, kTop = 10;

struct EnvelopeFixture : Fixture {
    Envelope* envelope;
    explicit EnvelopeFixture(long points = 3) {
        envelope = new Envelope(&root, 5, {kLeft, kTop, kLeft + 215, kTop + 100}, 7);
        envelope->SetImage(Envelope::kPointImage, MakeStrip(15, 12, {kNormal, kUnused, kSelected}), 0);
        for (long i = 0; i < points; ++i) envelope->AddPoint(std::make_unique<Envelope::VEPoint>());
        OpenWith(envelope);
    }
    // Local points to root points.
    void PressAt(float x, float y, platform::appkit::Modifiers keys = kNone) { Press(x + kLeft, y + kTop, keys); }
    void DragTo(float x, float y, platform::appkit::Modifiers keys = kNone) { Drag(x + kLeft, y + kTop, keys); }
    void ReleaseAt(float x, float y, platform::appkit::Modifiers keys = kNone) {
        Release(x + kLeft, y + kTop, keys);
    }
    // The part a press finds, and where in a gap it fell.
    long PartAt(float x, float y, platform::appkit::Modifiers keys = kNone, float* fraction = nullptr) {
        PressAt(x, y, keys);
        const long part = envelope->GetClickHotSpot().part;
        if (fraction != nullptr) *fraction = envelope->GetInsertFraction();
        ReleaseAt(x, y, keys);
        return part;
    }
    void SetRange(long id, long min, long max, long value) {
        envelope->SetValueRange(value, min, max, id);
    }
    GRGB LocalPixel(float x, float y) { return Pixel(static_cast<long>(x + kLeft), static_cast<long>(y + kTop)); }
};

float AsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// ---- Layout ----

TEST(VectorEnvelopeLayout, PointsSpreadOverTheWidthWithBoxesBetweenThem) {
    EnvelopeFixture f;
    // step = (215 - 15) / 2; box i centred between the previous image's
    // right edge and point i: ((i - 1) step + 15 + i step) / 2 - 13.
    const float step = 100;
    for (long i = 0; i < 3; ++i) {
        const Envelope::VEPoint* point = f.envelope->GetPoint(i);
        ASSERT_NE(point, nullptr);
        EXPECT_FLOAT_EQ(point->x, i * step) << i;
        EXPECT_FLOAT_EQ(point->y, 29) << i;
        if (i == 0) {
            EXPECT_TRUE(point->box.IsEmpty());
            continue;
        }
        const float left = ((i - 1) * step + 15 + i * step) * 0.5f - 13;
        EXPECT_EQ(point->box, Rect(left, 22, left + 26, 47)) << i;
    }
    EXPECT_EQ(f.envelope->GetMinValue(Envelope::kSelectedPoint), 0);
    EXPECT_EQ(f.envelope->GetMaxValue(Envelope::kSelectedPoint), 2);
}

TEST(VectorEnvelopeLayout, OnePointStaysWhereItWasAndNoPointsLeaveAValidRange) {
    EnvelopeFixture f(2);
    f.envelope->GetPoint(1)->x = 77;
    f.envelope->RemovePoint(0L);
    // The remaining point keeps its place and the selection its range.
    EXPECT_FLOAT_EQ(f.envelope->GetPoint(0)->x, 77);
    EXPECT_EQ(f.envelope->GetMaxValue(Envelope::kSelectedPoint), 1);

    f.envelope->RemovePoint(f.envelope->GetPoint(0));
    EXPECT_EQ(f.envelope->GetPointCount(), 0);
    EXPECT_EQ(f.envelope->GetMinValue(Envelope::kSelectedPoint), 0);
    EXPECT_EQ(f.envelope->GetMaxValue(Envelope::kSelectedPoint), 0);
    EXPECT_EQ(f.envelope->GetValue(Envelope::kSelectedPoint), 0);
    // Presses and drawing on an empty envelope find and draw nothing.
    EXPECT_EQ(f.PartAt(50, 30), 0);
    EXPECT_EQ(f.LocalPixel(5, 35), kFaceColour);
}

TEST(VectorEnvelopeLayout, RefusedInsertionsChangeNothing) {
    EnvelopeFixture f;
    EXPECT_FALSE(f.envelope->InsertPoint(nullptr, 0));
    EXPECT_FALSE(f.envelope->InsertPoint(std::make_unique<Envelope::VEPoint>(), -1));
    EXPECT_FALSE(f.envelope->InsertPoint(std::make_unique<Envelope::VEPoint>(), 4));
    EXPECT_EQ(f.envelope->GetPointCount(), 3);
    Envelope::VEPoint stranger;
    EXPECT_FALSE(f.envelope->RemovePoint(&stranger));
    f.envelope->RemovePoint(3L);
    f.envelope->RemovePoint(-1L);
    EXPECT_EQ(f.envelope->GetPointCount(), 3);
    EXPECT_EQ(f.envelope->GetPoint(3), nullptr);
    EXPECT_EQ(f.envelope->GetPoint(-1), nullptr);

    // Inserting at the front moves the others one place on.
    auto first = std::make_unique<Envelope::VEPoint>();
    first->valueText = "front";
    ASSERT_TRUE(f.envelope->InsertPoint(std::move(first), 0));
    EXPECT_EQ(f.envelope->GetPoint(0)->valueText, "front");
    EXPECT_FLOAT_EQ(f.envelope->GetPoint(3)->x, 200);
    EXPECT_EQ(f.envelope->GetMaxValue(Envelope::kSelectedPoint), 3);
}

// ---- Presses ----

TEST(VectorEnvelopeHitTest, TheLastMatchingAreaAnswers) {
    struct Case {
        float x, y;
        bool shift;
        long part;
        float fraction;
    };
    // Box 1 spans [44.5, 70.5) x [22, 47), box 2 [144.5, 170.5); the
    // columns [0, 15), [100, 115), [200, 215) over y [16, 53); the gaps run
    // from x + 14 to the next point over y [25, 45).
    const Case cases[] = {
        {57, 34, false, 502, 0},                      // a segment box
        {57, 34, true, 301, (57 - 14) / 86.0f},       // Shift passes through boxes into the gap
        {105, 30, false, 2, 0},                       // a point's middle
        {105, 23, false, 102, 0},                     // its first marker strip, 23 included
        {105, 16, false, 102, 0},
        {105, 46, false, 202, 0},                     // its second marker strip
        {105, 52, false, 202, 0},
        {105, 53, false, 0, 0},                       // below the column
        {105, 15, false, 0, 0},                       // above it
        {14, 30, false, 301, 0},                      // the gap begins inside point 0's column
        {150, 40, false, 503, 0},                     // box 2 over the gap after point 1
        {150, 40, true, 302, (150 - 114) / 86.0f},
        {212, 30, false, 3, 0},                       // the last point has no gap
    };
    for (const Case& c : cases) {
        EnvelopeFixture f;
        float fraction = -1;
        EXPECT_EQ(f.PartAt(c.x, c.y, c.shift ? kShift : kNone, &fraction), c.part) << c.x << ", " << c.y;
        // The fraction counts only when the gap answers.
        if (c.part / 100 == 3) EXPECT_FLOAT_EQ(fraction, c.fraction) << c.x << ", " << c.y;
    }
}

TEST(VectorEnvelopeTracking, PressesSelectPointsAndPlaceMarkers) {
    EnvelopeFixture f;
    f.SetRange(Envelope::kFirstMarker, -1, 2, -1);
    f.SetRange(Envelope::kSecondMarker, -1, 2, -1);
    f.PartAt(205, 30);
    EXPECT_EQ(f.envelope->GetValue(Envelope::kSelectedPoint), 2);
    f.PartAt(105, 18);
    EXPECT_EQ(f.envelope->GetValue(Envelope::kFirstMarker), 1);
    f.PartAt(5, 50);
    EXPECT_EQ(f.envelope->GetValue(Envelope::kSecondMarker), 0);
    // A press into a gap changes no value.
    ASSERT_EQ(f.PartAt(30, 30), 301);
    EXPECT_EQ(f.envelope->GetValue(Envelope::kSelectedPoint), 2);
}

TEST(VectorEnvelopeTracking, ABoxDraggedOver64PixelsReachesTheEndOfItsRange) {
    struct Case {
        float dy;
        bool control;
        long a, b;
    };
    // From a start of 20 in 0..100: 32 pixels up go half-way to 100, 32
    // down half-way to 0, 64 and more reach the end.
    const Case cases[] = {
        {-32, false, 60, 20}, {32, false, 10, 20}, {-64, false, 100, 20}, {-90, false, 100, 20},
        {0, false, 20, 20},   {-32, true, 20, 60}, {16, true, 20, 15},
    };
    for (const Case& c : cases) {
        EnvelopeFixture f;
        f.SetRange(Envelope::kDragA, 0, 100, 20);
        f.SetRange(Envelope::kDragB, 0, 100, 20);
        // The press lands half a pixel off the box centre (57.5, 34.5); the
        // drag offset takes that out.
        f.PressAt(57, 34, c.control ? kControl : kNone);
        EXPECT_EQ(f.envelope->GetValue(Envelope::kSelectedPoint), 1);
        f.DragTo(57, 34 + c.dy, c.control ? kControl : kNone);
        EXPECT_EQ(f.envelope->GetValue(Envelope::kDragA), c.a) << c.dy << (c.control ? " with Control" : "");
        EXPECT_EQ(f.envelope->GetValue(Envelope::kDragB), c.b) << c.dy << (c.control ? " with Control" : "");
        // The box's point is lit, with Control also the next one.
        EXPECT_TRUE(f.envelope->GetPoint(1)->active);
        EXPECT_EQ(f.envelope->GetPoint(2)->active, c.control);
        f.ReleaseAt(57, 34 + c.dy, c.control ? kControl : kNone);
        EXPECT_FALSE(f.envelope->GetPoint(1)->active);
        EXPECT_FALSE(f.envelope->GetPoint(2)->active);
    }
}

TEST(VectorEnvelopeTracking, AHoverLightsNothing) {
    EnvelopeFixture f;
    f.root.OnHostMouseMoved(GMouseEvent({57 + kLeft, 34 + kTop}, {}));
    EXPECT_FALSE(f.envelope->GetPoint(1)->active);
}

TEST(VectorEnvelopeRequests, ShiftClickInAGapAsksForAPointAndControlClickForARemoval) {
    EnvelopeFixture f;
    f.PressAt(57, 34, kShift);
    f.ReleaseAt(57, 34, kShift);
    auto inserts = f.log.Of(Envelope::kInsertRequest);
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].id, 7);
    EXPECT_EQ(inserts[0].value, 0);  // the gap after point 0
    EXPECT_FLOAT_EQ(AsFloat(inserts[0].secondValue), (57 - 14) / 86.0f);

    f.PressAt(105, 30, kControl);
    f.ReleaseAt(105, 30, kControl);
    auto removals = f.log.Of(Envelope::kDeleteRequest);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].value, 1);
    EXPECT_EQ(removals[0].secondValue, 0u);
    // The control leaves the points to its owner.
    EXPECT_EQ(f.envelope->GetPointCount(), 3);
}

TEST(VectorEnvelopeRequests, NoRequestWithoutTheKeyOrForAReleaseOutside) {
    EnvelopeFixture f;
    f.PartAt(57, 34);                  // a plain click on a box
    f.PartAt(30, 30);                  // a plain click into a gap
    f.PartAt(105, 30, kShift);         // Shift on a point
    f.PressAt(30, 30, kShift);         // Shift into a gap, released outside
    f.Release(280, 190, kShift);
    f.PressAt(105, 30, kControl);      // Control on a point, released outside
    f.Release(280, 190, kControl);
    EXPECT_TRUE(f.log.Of(Envelope::kInsertRequest).empty());
    EXPECT_TRUE(f.log.Of(Envelope::kDeleteRequest).empty());
}

// ---- Drawing ----

TEST(VectorEnvelopeDrawing, TheSelectedPointShowsItsSelectedTile) {
    EnvelopeFixture f;
    f.envelope->SetValue(1, false, false, false, Envelope::kSelectedPoint, GControl::kMouseEdit);
    EXPECT_EQ(f.LocalPixel(7, 35), kNormal);
    EXPECT_EQ(f.LocalPixel(107, 35), kSelected);
    EXPECT_EQ(f.LocalPixel(207, 35), kNormal);
    EXPECT_EQ(f.LocalPixel(50, 35), kFaceColour);  // between the points
    EXPECT_EQ(f.LocalPixel(107, 28), kFaceColour);  // above the point image
    // Without a point image the envelope draws nothing, not even its points.
    f.envelope->RemoveImage(Envelope::kPointImage);
    EXPECT_EQ(f.LocalPixel(107, 35), kFaceColour);
}

struct BandFixture : EnvelopeFixture {
    BandFixture(long mode, long first, long second) {
        envelope->SetImage(Envelope::kFirstMarkerImage, MakeFlat(9, 5, kFirstMarker), 0);
        envelope->SetImage(Envelope::kSecondMarkerImage, MakeFlat(9, 3, kSecondMarker), 0);
        envelope->SetImage(Envelope::kBandImage, MakeFlat(215, 20, kBand), 0);
        SetRange(Envelope::kMarkerMode, 0, 3, mode);
        SetRange(Envelope::kFirstMarker, -1, 5, first);
        SetRange(Envelope::kSecondMarker, -1, 5, second);
    }
};

TEST(VectorEnvelopeDrawing, MarkersSitOnTheirPointsAndModeZeroShowsOnlyTheFirst) {
    BandFixture f(1, 0, 2);
    EXPECT_EQ(f.LocalPixel(3, 16), kFirstMarker);
    EXPECT_EQ(f.LocalPixel(11, 20), kFirstMarker);
    EXPECT_EQ(f.LocalPixel(203, 43), kSecondMarker);
    EXPECT_EQ(f.LocalPixel(100, 60), kBand);

    f.SetRange(Envelope::kMarkerMode, 0, 3, 0);
    EXPECT_EQ(f.LocalPixel(3, 16), kFirstMarker);
    EXPECT_EQ(f.LocalPixel(203, 43), kFaceColour);
    EXPECT_EQ(f.LocalPixel(100, 60), kFaceColour);

    // A marker of no point, or of a point that has gone, is not drawn.
    f.SetRange(Envelope::kMarkerMode, 0, 3, 1);
    f.envelope->SetValue(-1, false, false, false, Envelope::kFirstMarker, GControl::kMouseEdit);
    f.envelope->SetValue(5, false, false, false, Envelope::kSecondMarker, GControl::kMouseEdit);
    EXPECT_EQ(f.LocalPixel(3, 16), kFaceColour);
    EXPECT_EQ(f.LocalPixel(203, 43), kFaceColour);
    EXPECT_EQ(f.LocalPixel(100, 60), kFaceColour);
}

TEST(VectorEnvelopeDrawing, TheBandRunsBetweenItsEndsWithTheModesOffsets) {
    struct Case {
        long mode, first, second;
        float left, right;  // the band's first and last-plus-one column
    };
    // x of point 0 is 0 and of point 2 is 200; a second marker left of the
    // first uses the c and d offsets.
    const Case cases[] = {
        {1, 0, 2, 0 + 5, 200 - 4},  {2, 0, 2, 0 + 12, 200 + 1},  {3, 0, 2, 0 + 12, 200 - 4},
        {1, 2, 0, 0 + 10, 200 - 1}, {2, 2, 0, 0 + 17, 200 + 4}, {3, 2, 0, 0 + 17, 200 - 1},
    };
    for (const Case& c : cases) {
        BandFixture f(c.mode, c.first, c.second);
        const std::string which = "mode " + std::to_string(c.mode) + " from " + std::to_string(c.first);
        EXPECT_EQ(f.LocalPixel(c.left, 60), kBand) << which;
        EXPECT_EQ(f.LocalPixel(c.left - 1, 60), kFaceColour) << which;
        EXPECT_EQ(f.LocalPixel(c.right - 1, 60), kBand) << which;
        EXPECT_EQ(f.LocalPixel(c.right, 60), kFaceColour) << which;
        EXPECT_EQ(f.LocalPixel(c.left + 2, 48), kFaceColour) << which << ": the band image starts at 49";
    }
}

TEST(VectorEnvelopeDrawing, TheTickAndTheArrowheadsShowTheDirection) {
    constexpr GRGB kLine = Envelope::kDecorationColour;
    {
        // Mode 1 from point 0 to point 2: the band [5, 196), the tick at 5,
        // the arrowhead pointing right in columns 197, 198, 199.
        BandFixture f(1, 0, 2);
        for (float y : {48.0f, 50.0f, 52.0f}) EXPECT_EQ(f.LocalPixel(5, y), kLine) << y;
        EXPECT_EQ(f.LocalPixel(5, 53), kBand);
        EXPECT_EQ(f.LocalPixel(197, 48), kLine);
        EXPECT_EQ(f.LocalPixel(197, 52), kLine);
        EXPECT_EQ(f.LocalPixel(198, 48), kFaceColour);
        EXPECT_EQ(f.LocalPixel(198, 49), kLine);
        EXPECT_EQ(f.LocalPixel(198, 51), kLine);
        EXPECT_EQ(f.LocalPixel(199, 50), kLine);
        EXPECT_EQ(f.LocalPixel(199, 49), kFaceColour);
        EXPECT_EQ(f.LocalPixel(3, 50), kFaceColour) << "no arrow on the left";
    }
    {
        // Mode 2 with the second marker left of the first: the band
        // [17, 204), the tick at the first marker's 200 + 5, the arrowhead
        // pointing left in columns 15, 14, 13.
        BandFixture f(2, 2, 0);
        EXPECT_EQ(f.LocalPixel(205, 50), kLine);
        EXPECT_EQ(f.LocalPixel(15, 48), kLine);
        EXPECT_EQ(f.LocalPixel(14, 49), kLine);
        EXPECT_EQ(f.LocalPixel(14, 48), kFaceColour);
        EXPECT_EQ(f.LocalPixel(13, 50), kLine);
        EXPECT_EQ(f.LocalPixel(206, 50), kFaceColour) << "no arrow on the right";
    }
    {
        // Mode 3 with both markers on one point: the tick, no arrowheads.
        BandFixture f(3, 1, 1);
        EXPECT_EQ(f.LocalPixel(105, 50), kLine);
        EXPECT_EQ(f.LocalPixel(98, 50), kFaceColour);
        EXPECT_EQ(f.LocalPixel(111, 50), kFaceColour);
    }
}

class VectorEnvelopeText : public ::testing::Test {
protected:
    void SetUp() override {
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
    }
    void TearDown() override { GFont::ShutdownFonts(); }
    GStartupFonts fonts_;
};

long CountColour(EnvelopeFixture& f, const Rect& area, const GRGB& colour) {
    f.root.RedrawAll();
    long count = 0;
    for (float y = area.top; y < area.bottom; ++y)
        for (float x = area.left; x < area.right; ++x)
            if (f.ScreenPixel(static_cast<long>(x + kLeft), static_cast<long>(y + kTop)) == colour) ++count;
    return count;
}

TEST_F(VectorEnvelopeText, TheSelectedLabelAndAPressedPointsTextsAreHighlighted) {
    constexpr GRGB kInk(255, 250, 250, 250);
    EnvelopeFixture f;
    f.envelope->TextInfo().SetFont(fonts_.bitmap);
    f.envelope->TextInfo().SetSize(11);
    f.envelope->TextInfo().SetColor(kInk);
    f.envelope->SetValue(1, false, false, false, Envelope::kSelectedPoint, GControl::kMouseEdit);
    const Rect label0(0, 2, 15, 13), label1(100, 2, 115, 13), box1(44, 22, 71, 47);
    EXPECT_GT(CountColour(f, label0, kInk), 0);
    EXPECT_EQ(CountColour(f, label0, Envelope::kHighlightColour), 0);
    EXPECT_GT(CountColour(f, label1, Envelope::kHighlightColour), 0);
    EXPECT_EQ(CountColour(f, label1, kInk), 0);
    EXPECT_GT(CountColour(f, box1, kInk), 0);
    EXPECT_EQ(CountColour(f, box1, Envelope::kHighlightColour), 0);

    // While its box is pressed, point 1's texts are lit too.
    f.PressAt(57, 34);
    EXPECT_GT(CountColour(f, box1, Envelope::kHighlightColour), 0);
    EXPECT_EQ(CountColour(f, box1, kInk), 0);
    f.ReleaseAt(57, 34);
    EXPECT_EQ(CountColour(f, box1, Envelope::kHighlightColour), 0);
}

}  // namespace
