// The split button's hit rule, the three-line setters and the entry table.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "tests/toolkit/views/controls/strip_controls.h"
#include "toolkit/editors/widgets/entry_table.h"
#include "toolkit/editors/widgets/line_setters.h"
#include "toolkit/editors/widgets/split_button.h"

namespace {

using namespace striptest;
using Point = GGeoPoint<float>;

GView::TInfo Frame(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

// A 40 x 40 round button at (10, 10) with the ring between 8 and 18 pixels
// from its centre; its picture is opaque but for a clear 4 x 4 corner.
struct SplitFixture : RootFixture {
    GSplitButton* button;
    SplitFixture() {
        button = new GSplitButton(&root, Frame(5, 10, 10, 40, 40), 7, 0);
        GRP<GImage> strip = MakeStrip(40, 40, {GRGB(255, 1, 1, 1), GRGB(255, 2, 2, 2), GRGB(255, 3, 3, 3),
                                               GRGB(255, 4, 4, 4)});
        for (long column = 0; column < 4; ++column)
            for (long y = 0; y < 4; ++y)
                for (long x = 0; x < 4; ++x)
                    strip->SetPixel(column * 41 + 1 + x, 1 + y, GRGB(0, 0, 0, 0), GMode(kModeSrc, 255));
        button->SetImage(0, strip, 0);
        button->SetRadii(8, 18);
        root.AttachToHost(&host);
        root.Open(true, true, true);
    }
};

TEST(SplitButton, TheButtonStateChoosesTheRingOrTheDisc) {
    SplitFixture f;
    struct Case {
        long state;
        Point p;
        bool hit;
    };
    const Point centre{20, 20};
    for (const Case& c : {Case{GButton::kStateOff, {32, 20}, true},   // 12 from the centre: on the ring
                          {GButton::kStateOff, {25, 20}, false},      // 5: the disc
                          {GButton::kStateOff, {20, 38.5f}, false},   // 18.5: beyond the ring
                          {GButton::kStateOff, {20, 38}, true},       // 18: its edge
                          {GButton::kStateOn, {25, 20}, true},        // the disc
                          {GButton::kStateOn, {28, 20}, true},        // 8: its edge
                          {GButton::kStateOn, {32, 20}, false},       // the ring
                          {GButton::kStatePressed, {37, 37}, true},   // anywhere opaque
                          {GButton::kStatePressed, {41, 20}, false},  // outside the frame
                          {GButton::kStatePressed, {1, 1}, false}})   // the clear corner
    {
        f.button->SetButtonState(c.state, false);
        const float distance = std::hypot(c.p.x - centre.x, c.p.y - centre.y);
        EXPECT_EQ(f.button->HitsButton(c.p), c.hit)
            << "state " << c.state << " at " << c.p.x << ", " << c.p.y << " (" << distance << " from the centre)";
    }
}

TEST(SplitButton, ClearPixelsHitOnlyWithAWiderHitRectAndNoImageHitsEverywhere) {
    SplitFixture f;
    f.button->SetButtonState(GButton::kStatePressed, false);
    EXPECT_FALSE(f.button->HitsButton({1, 1}));
    f.button->SetHitRect(GGeoRect<float>(5, 5, 55, 55));
    EXPECT_TRUE(f.button->HitsButton({1, 1}));

    SplitFixture plain;
    plain.button->RemoveImage(0);
    plain.button->SetButtonState(GButton::kStateOff, false);
    EXPECT_TRUE(plain.button->HitsButton({20, 20})) << "no picture: the whole frame";
    EXPECT_FALSE(plain.button->HitsButton({45, 20}));
}

GFXLineTriple Lines(float width, const GRGB& colour) {
    GFXLineTriple lines;
    for (GILine& line : lines) {
        line.SetWidth(width);
        line.SetColor(colour);
    }
    return lines;
}

TEST(LineSetters, TheyReportAChangeOnlyWhenOneWasMade) {
    const GRGB red(255, 200, 0, 0);
    GFXLineTriple lines = Lines(1, red);
    EXPECT_FALSE(SetLineWidthAll(lines, 1));
    EXPECT_TRUE(SetLineWidthAll(lines, 2.5f));
    for (const GILine& line : lines) EXPECT_EQ(line.GetLineWidth(), 2.5f);
    EXPECT_FALSE(SetLineWidthAll(lines, 2.5f));

    // Alpha is not compared: a colour that differs only there changes nothing.
    EXPECT_FALSE(SetLineColourAll(lines, GRGB(80, 200, 0, 0)));
    for (const GILine& line : lines) EXPECT_EQ(line.GetLineColor(), red);
    const GRGB blue(255, 0, 0, 200);
    EXPECT_TRUE(SetLineColourAll(lines, blue));
    for (const GILine& line : lines) EXPECT_EQ(line.GetLineColor(), blue);

    // One descriptor out of step is enough for a change, and only it moves.
    lines[1].SetWidth(7);
    EXPECT_TRUE(SetLineWidthAll(lines, 2.5f));
    EXPECT_EQ(lines[1].GetLineWidth(), 2.5f);
}

TEST(EntryTable, OnlyIndexesZeroToNineAreStored) {
    GFXEntryTable table{};
    const GFXEntryTable empty{};
    for (long index : {10L, -1L, 1000L}) {
        EXPECT_FALSE(SetTableEntry(table, index, 7, {1, 2})) << index;
        EXPECT_EQ(table, empty) << index;
    }
    EXPECT_TRUE(SetTableEntry(table, 0, 7, {1, 2}));
    EXPECT_TRUE(SetTableEntry(table, 9, 0xFFFFFFFFu, {-3, 4}));
    EXPECT_EQ(table[0], (GFXTableEntry{7, 1, 2}));
    EXPECT_EQ(table[9], (GFXTableEntry{0xFFFFFFFFu, -3, 4}));
    EXPECT_EQ(table[5], GFXTableEntry{});
}

}  // namespace
