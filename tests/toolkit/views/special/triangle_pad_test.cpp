// The triangle pad: drags held inside the triangle on the way out from the
// box's centre, corners that catch a point within 4 pixels, the corners'
// shares while a press runs, the plain x/y pad that holds nothing in, the
// option-click reset of both values, and the marker drawn at the point.

#include "toolkit/views/special/triangle_pad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/toolkit/views/special/special_fixture.h"

namespace {

using namespace specialtest;
using striptest::keys::kNone;
using striptest::keys::kOption;
using striptest::keys::kShift;
using Point = GGeoPoint<float>;

constexpr GRGB kPad(255, 70, 20, 90);
constexpr float kLeft = 20, kTop = 20;
// A triangle with its top at (40, 10) and its base from (10, 70) to (70,
// 70): the box is (10, 10, 70, 70), its centre (40, 40). Over 0..60 a value
// is the distance from the box's left or bottom edge.
const Point kTop1{40, 10}, kLeft2{10, 70}, kRight3{70, 70};

GView::TInfo PadInfo() {
    GView::TInfo info;
    info.Set(5, static_cast<long>(kLeft), static_cast<long>(kTop), 80, 80, true, true, false, false, false, false);
    return info;
}

struct PadFixture : Fixture {
    GTrianglePad* pad;
    explicit PadFixture(bool triangle = true) {
        pad = triangle ? new GTrianglePad(&root, PadInfo(), 7, kTop1, kLeft2, kRight3)
                       : new GTrianglePad(&root, PadInfo(), 7, GGeoRect<float>(10.7f, 10.2f, 70.9f, 70.5f));
        pad->SetImage(0, MakeFlat(80, 80, kPad), 0);
        pad->SetValueRange(30, 0, 60, 0);
        pad->SetValueRange(30, 0, 60, 1);
        OpenWith(pad);
    }
    void PressAt(float x, float y, platform::appkit::Modifiers keys = kNone) { Press(x + kLeft, y + kTop, keys); }
    void DragTo(float x, float y, platform::appkit::Modifiers keys = kNone) { Drag(x + kLeft, y + kTop, keys); }
    void ReleaseAt(float x, float y) { Release(x + kLeft, y + kTop); }
    Point Values() const { return {static_cast<float>(pad->GetValue(0)), static_cast<float>(pad->GetValue(1))}; }
    GRGB LocalPixel(float x, float y) { return Pixel(static_cast<long>(x + kLeft), static_cast<long>(y + kTop)); }
};

// A share as the pad writes it: the fraction times 100, then "%".
std::string ShareText(float fraction) {
    std::ostringstream text;
    text << fraction * 100 << "%";
    return text.str();
}

TEST(TrianglePadGeometry, TheBoxIsBuiltFromTheCornersOrTruncatedFromTheGivenBox) {
    PadFixture triangle;
    EXPECT_TRUE(triangle.pad->HasTriangle());
    EXPECT_EQ(triangle.pad->GetBoundingBox(), GGeoRect<float>(10, 10, 70, 70));
    PadFixture plain(false);
    EXPECT_FALSE(plain.pad->HasTriangle());
    EXPECT_EQ(plain.pad->GetBoundingBox(), GGeoRect<float>(10, 10, 70, 70));
}

TEST(TrianglePadTracking, DragsStayInTheTriangleAndSnapToCorners) {
    struct Case {
        float x, y;
        Point values;  // (q.x - 10, 70 - q.y) of the point the pad keeps
    };
    const Case cases[] = {
        {40, 50, {30, 20}},  // inside
        {40, 90, {30, 0}},   // below the base: stops on it under the centre
        {0, 40, {15, 30}},   // left: stops on the left edge at (25, 40)
        {75, 40, {45, 30}},  // right: the right edge at (55, 40)
        {40, 0, {30, 60}},   // above the top: the top corner
        {12, 67, {0, 0}},    // 3.6 pixels from the left corner: on it
        {13, 66, {3, 4}},    // 5 pixels away: stays
        {69, 68, {60, 0}},   // 2.2 pixels from the right corner
    };
    for (const Case& c : cases) {
        PadFixture f;
        f.PressAt(40, 40);
        f.DragTo(c.x, c.y);
        EXPECT_EQ(f.Values(), c.values) << c.x << ", " << c.y;
        f.ReleaseAt(c.x, c.y);
        EXPECT_EQ(f.Values(), c.values) << c.x << ", " << c.y << " released";
    }
}

TEST(TrianglePadTracking, APlainPadHoldsNothingInButItsValuesClamp) {
    PadFixture f(false);
    f.pad->SetValueTextAndUnit("x", " px", 0);
    f.pad->SetValueTextAndUnit("y", " px", 1);
    f.PressAt(40, 40);
    EXPECT_EQ(f.Values(), Point(30, 30));
    f.DragTo(5, 75);
    EXPECT_EQ(f.Values(), Point(0, 0)) << "-5 and -5 clamped";
    f.DragTo(65, 15);
    EXPECT_EQ(f.Values(), Point(55, 55)) << "a triangle would have held this point in";
    // The texts are the values' own.
    EXPECT_EQ(f.pad->GetShareText(0), "x px");
    EXPECT_EQ(f.pad->GetShareText(1), "y px");
    f.ReleaseAt(65, 15);
    EXPECT_TRUE(f.pad->GetShareText(0).empty());
}

TEST(TrianglePadTracking, ShiftMovesAtAQuarterOfThePointersSpeed) {
    PadFixture f;
    f.PressAt(40, 50, kShift);
    f.DragTo(40, 30, kShift);  // 20 pixels up count 5
    EXPECT_EQ(f.Values(), Point(30, 25));
    f.ReleaseAt(40, 30);
}

TEST(TrianglePadShares, EachCornersShareOfThePointWhileAPressRuns) {
    PadFixture f;
    EXPECT_TRUE(f.pad->GetShareText(0).empty());
    // The centroid (40, 50): a third each.
    f.PressAt(40, 50);
    for (long k = 0; k < 3; ++k) EXPECT_EQ(f.pad->GetShareText(k), ShareText(1.0f / 3.0f)) << k;
    // On the base under the top: nothing of the top, half of each base corner.
    f.DragTo(40, 90);
    EXPECT_EQ(f.pad->GetShareText(0), ShareText(0));
    EXPECT_EQ(f.pad->GetShareText(1), ShareText(0.5f));
    EXPECT_EQ(f.pad->GetShareText(2), ShareText(0.5f));
    // On the left corner: all of it.
    f.DragTo(11, 69);
    EXPECT_EQ(f.pad->GetShareText(0), ShareText(0));
    EXPECT_EQ(f.pad->GetShareText(1), ShareText(1));
    EXPECT_EQ(f.pad->GetShareText(2), ShareText(0));
    f.ReleaseAt(11, 69);
    for (long k = 0; k < 3; ++k) EXPECT_TRUE(f.pad->GetShareText(k).empty()) << k;
}

TEST(TrianglePadPresses, OnlyTheOpaquePadAnswersAndOptionResetsBothValues) {
    PadFixture f;
    GRP<GImage> holed = MakeFlat(80, 80, kPad);
    for (long y = 0; y < 10; ++y)
        for (long x = 0; x < 10; ++x) holed->SetPixel(x, y, GRGB(100, 70, 20, 90), GMode(kModeSrc, 255));
    f.pad->SetImage(0, holed, 0);
    f.PressAt(5, 5);  // alpha 100: not the pad
    EXPECT_EQ(f.pad->GetClickHotSpot().part, 0);
    EXPECT_EQ(f.Values(), Point(30, 30));
    f.ReleaseAt(5, 5);

    f.pad->SetResetToDefaultEnabled(true);
    f.pad->SetResetValue(10, 0);
    f.pad->SetResetValue(50, 1);
    f.PressAt(40, 50, kOption);
    f.ReleaseAt(40, 50);
    EXPECT_EQ(f.Values(), Point(10, 50));
}

TEST(TrianglePadPresses, AKeyUpChangesNoValue) {
    PadFixture f;
    platform::appkit::KeyEvent key;
    key.characters = "a";
    f.pad->ProcessKeyUp(GKeyUpEvent(key));
    EXPECT_EQ(f.Values(), Point(30, 30));
}

TEST(TrianglePadDrawing, TheMarkerSitsAtThePointInItsBrackets) {
    PadFixture f;
    // Values (30, 20): the point (40, 50).
    f.pad->SetValue(20, false, false, false, 1, GControl::kMouseEdit);
    EXPECT_EQ(f.LocalPixel(20, 20), kPad);
    EXPECT_EQ(f.LocalPixel(39, 49), GTrianglePad::kMarkerColour);
    EXPECT_EQ(f.LocalPixel(41, 51), GTrianglePad::kMarkerColour);
    EXPECT_EQ(f.LocalPixel(40, 50), kPad) << "the square is open";
    // The brackets' corners, 4 pixels out.
    for (const Point& corner : {Point(36, 46), Point(44, 46), Point(36, 54), Point(44, 54)})
        EXPECT_EQ(f.LocalPixel(corner.x, corner.y), GTrianglePad::kBracketColour) << corner.x << ", " << corner.y;
    EXPECT_EQ(f.LocalPixel(38, 46), GTrianglePad::kBracketColour);
    EXPECT_EQ(f.LocalPixel(40, 46), kPad) << "a gap between the brackets";

    // On a corner the square is white and closed.
    f.pad->SetValue(0, false, false, false, 0, GControl::kMouseEdit);
    f.pad->SetValue(0, false, false, false, 1, GControl::kMouseEdit);
    EXPECT_EQ(f.LocalPixel(10, 70), GTrianglePad::kMarkerOnCornerColour);
    EXPECT_EQ(f.LocalPixel(9, 69), GTrianglePad::kMarkerOnCornerColour);
    EXPECT_EQ(f.LocalPixel(40, 50), kPad);
}

TEST(TrianglePadDrawing, TheShareBoxesShowOnlyWhileAPressRuns) {
    PadFixture f;
    // The top row of each box, above its text and clear of the marker.
    const Point corners[] = {Point(65, 12), Point(13, 33), Point(65, 54)};
    for (const Point& p : corners) EXPECT_EQ(f.LocalPixel(p.x, p.y), kPad);
    f.PressAt(40, 50);
    for (const Point& p : corners) {
        const GRGB shaded = f.LocalPixel(p.x, p.y);
        EXPECT_GT(shaded.r, kPad.r) << "a faint white box at " << p.x << ", " << p.y;
        EXPECT_LT(shaded.r, kPad.r + 40);
    }
    f.ReleaseAt(40, 50);
    for (const Point& p : corners) EXPECT_EQ(f.LocalPixel(p.x, p.y), kPad);
}

}  // namespace
