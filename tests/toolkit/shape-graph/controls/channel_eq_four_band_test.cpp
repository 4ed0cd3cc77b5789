// The four-band channel EQ graph: columns hit by quarter of the width, the
// band selection that follows the mouse and clears when it leaves, a drag
// that moves frequency and gain from the band's own place, option-click
// resets, the gain mapping onto the top four fifths, and its two curves.

#include "toolkit/shape-graph/controls/channel_eq_four_band.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/views/controls/value.h"

namespace {

namespace appkit = platform::appkit;

constexpr float kW = 299, kH = 129;

appkit::MouseEvent Mouse(double x, double y, appkit::Modifiers keys = {}) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.modifiers = keys;
    return event;
}

// The builder's layout: bands 1 to 4 switched by values 1 to 4, their
// frequencies 5 to 8 and gains 9 to 12 over 0..1000 (reset 500).
struct Compact {
    CRecordingHost host;
    CRecordingRoot root{static_cast<long>(kW), static_cast<long>(kH)};
    ZUZGraphChannelEQ_Corbella* eq = new ZUZGraphChannelEQ_Corbella(&root, 5, {0, 0, kW, kH}, "Corbella");
    ZUZShCustomLine_XY* sum = new ZUZShCustomLine_XY("Sum", eq, 0, 0, {}, {});
    ZUZShCustomLine_XY* analyzer = new ZUZShCustomLine_XY("Analyzer", eq, 0, 1, {}, {});

    Compact() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        for (long id = 1; id <= 4; ++id) AddValue(id, 1, 1, 1);
        for (long id = 5; id <= 12; ++id) AddValue(id, 1000, 500, 500);
        AddValue(13, 4, 0, 0);
        AddValue(14, 1, 1, 1);
        eq->SetBandArea({0, 0, kW, kH});
    }
    void AddValue(long id, long max, long value, long reset) {
        eq->SetValueObject(GValue::Create("", "", 0, 0, max, 1), id);
        eq->SetValue(value, false, false, true, id, 1);
        eq->SetResetValue(reset, id);
    }
    void Move(double x, double y) { root.OnHostMouseMoved(GMouseEvent(appkit::Point{x, y}, {})); }
};

TEST(ShapeGraphFourBandEQ, ColumnsByQuarterOfTheWidth) {
    Compact c;
    struct Case {
        float x;
        long part;
    };
    for (const Case& k : {Case{0, 257}, Case{kW * 0.25f - 0.01f, 257}, Case{kW * 0.25f, 258}, Case{kW * 0.75f, 260},
                          Case{kW - 0.01f, 260}, Case{kW, 0}, Case{-1, 0}}) {
        const GControl::GHotSpot hit = c.eq->HitTestHotSpot({k.x, 50});
        EXPECT_EQ(hit.part, k.part) << k.x;
        EXPECT_EQ(hit.subPart, k.part ? 13 : -1) << k.x;
    }
    c.eq->SetValue(0, false, false, false, 3, 1);
    EXPECT_EQ(c.eq->HitTestHotSpot({kW * 0.6f, 50}).part, 0) << "band 3 is off";
    EXPECT_EQ(c.eq->GetBandRect(1), (GGeoRect<float>{kW * 0.25f, 0, kW * 0.5f, kH}));
    EXPECT_TRUE(c.eq->GetBandRect(4).IsEmpty());
    EXPECT_TRUE(c.eq->GetBandRect(-1).IsEmpty());
}

TEST(ShapeGraphFourBandEQ, GainMapsOntoTheTopFourFifths) {
    Compact c;
    for (const GGeoPoint<float> t : {GGeoPoint<float>{0, 0}, GGeoPoint<float>{0.3f, 0.7f}, GGeoPoint<float>{1, 1},
                                     GGeoPoint<float>{0.25f, 0.5f}}) {
        const ZUZPxPoint px = c.eq->TToPx(t);
        EXPECT_FLOAT_EQ(px.x, kW * t.x);
        EXPECT_FLOAT_EQ(px.y, kH * 0.8f * (1 - t.y));
        const GGeoPoint<float> back = c.eq->PxToT(px);
        EXPECT_NEAR(back.x, t.x, 1e-6);
        EXPECT_NEAR(back.y, t.y, 1e-6);
    }
    EXPECT_LT(c.eq->PxToT({10, kH * 0.9f}).y, 0) << "the lowest fifth lies below the gain range";
}

TEST(ShapeGraphFourBandEQ, HoverSelectsAndLeavingClears) {
    Compact c;
    c.Move(kW * 0.3, 40);
    EXPECT_EQ(c.eq->GetValue(13), 2);
    EXPECT_EQ(c.eq->GetActionBandID(), 1);
    c.eq->SetValue(0, false, false, false, 4, 1);
    c.Move(kW * 0.9, 40);
    EXPECT_EQ(c.eq->GetValue(13), 2) << "a column whose band is off keeps the selection";
    c.Move(kW + 30, 40);
    EXPECT_EQ(c.eq->GetValue(13), 0);
    EXPECT_EQ(c.eq->GetActionBandID(), -1);
}

TEST(ShapeGraphFourBandEQ, DragMovesFrequencyAndGainFromTheBandsPlace) {
    Compact c;
    // Band 2's place: frequency 0.5 and gain 0.5 of their ranges.
    const ZUZPxPoint place = c.eq->TToPx({0.5f, 0.5f});
    const float pressX = kW * 0.3f, pressY = 30;
    const float dx = 12, dy = -20;
    c.root.OnHostMouseDown(GMouseDownEvent(Mouse(pressX, pressY)));
    c.root.OnHostMouseDrag(GMouseDragEvent(Mouse(pressX + dx, pressY + dy), {0, 0}));
    const GGeoPoint<float> t = c.eq->PxToT({place.x + dx, place.y + dy});
    EXPECT_EQ(c.eq->GetValue(6), static_cast<long>(std::trunc(1000.0 * t.x)));
    EXPECT_EQ(c.eq->GetValue(10), static_cast<long>(std::trunc(1000.0 * t.y)));
    c.root.OnHostMouseUp(GMouseUpEvent(Mouse(pressX + dx, pressY + dy)));
    EXPECT_EQ(c.eq->GetDragOffset(), (GGeoPoint<float>{0, 0}));
    EXPECT_EQ(c.eq->GetValue(13), 2) << "the hover is refreshed at the release";
}

TEST(ShapeGraphFourBandEQ, OptionClickResetsTheColumnsBand) {
    Compact c;
    for (long id = 5; id <= 12; ++id) c.eq->SetValue(100 + id, false, false, false, id, 1);
    const appkit::Modifiers option{false, true, false, false}, commandOption{true, true, false, false};
    c.root.OnHostMouseDown(GMouseDownEvent(Mouse(kW * 0.8, 30, commandOption)));
    c.root.OnHostMouseUp(GMouseUpEvent(Mouse(kW * 0.8, 30, commandOption)));
    EXPECT_NE(c.eq->GetValue(8), 500) << "option with command resets nothing";
    c.root.OnHostMouseDown(GMouseDownEvent(Mouse(kW * 0.8, 30, option)));
    c.root.OnHostMouseUp(GMouseUpEvent(Mouse(kW * 0.8, 30, option)));
    EXPECT_EQ(c.eq->GetValue(8), 500);
    EXPECT_EQ(c.eq->GetValue(12), 500);
    EXPECT_EQ(c.eq->GetValue(7), 107) << "other bands stay";
}

TEST(ShapeGraphFourBandEQ, CurvesAndTheAnalyzerSwitch) {
    Compact c;
    const float xs[] = {-0.1f, 0.5f, 1.1f}, ys[] = {0.5f, 0.8f, 0.5f};
    for (long id : {0L, 1L, 2L, 3L, -1L}) EXPECT_FALSE(c.eq->SetBandPoints(id, 3, xs, ys)) << id;
    EXPECT_TRUE(c.eq->SetBandPoints(ZUZGraphChannelEQ_Corbella::kSumLine, 3, xs, ys));
    EXPECT_EQ(c.sum->GetPoints().size(), 3u);
    EXPECT_TRUE(c.eq->SetBandPoints(ZUZGraphChannelEQ_Corbella::kAnalyzerLine, 3, xs, ys));
    EXPECT_FALSE(c.eq->ShowSumBandOnly(true));

    c.eq->SetValue(0, false, false, false, 14, 1);
    EXPECT_FALSE(c.analyzer->IsVisible());
    c.eq->SetValue(1, false, false, false, 14, 1);
    EXPECT_TRUE(c.analyzer->IsVisible());
}

}  // namespace
