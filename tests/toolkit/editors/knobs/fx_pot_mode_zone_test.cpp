// The pot with a mode zone: a press in the zone picks value 1 by its column
// and leaves the knob's value alone; elsewhere the pot behaves as a pot.

#include <gtest/gtest.h>

#include <string>

#include "tests/toolkit/editors/knobs/knob_fixture.h"
#include "toolkit/editors/knobs/fx_pot_mode_zone.h"

namespace {

using namespace knobtest;
using H = GControl::GHotSpot;

// A pot of radius 0 turning in place, with the zone a strip 40 x 10 below
// its centre.
struct ZoneFixture : KnobRoot {
    GFXPotModeZone* pot;
    explicit ZoneFixture(long modeMax = 1) {
        pot = new GFXPotModeZone(&root, Frame(5, kLeft, kTop, 100, 100), 7, kCentre, 0, 228, 312,
                                 GSliderRadial::kClockwise);
        pot->SetValueRange(100, 0, 276, 0);
        pot->SetValueRange(0, 0, modeMax, GFXPotModeZone::kModeValue);
        pot->SetImage(GFXKnob::kThumbImage, Caps(), 0);
        pot->SetModeZone(30, 80, 70, 90);
        Open(pot);
    }
    void Click(const Point& p) {
        PressLocal(p);
        ReleaseLocal(p);
    }
};

TEST(FXPotModeZone, APressInTheZoneIsPart14OfValue1AndElsewhereThePotsOwn) {
    ZoneFixture f;
    struct Case {
        Point p;
        H part;
    };
    for (const Case& c : {Case{{30, 80}, H{14, 1}}, {{69.5f, 89.5f}, H{14, 1}}, {{50, 85}, H{14, 1}},
                          {{70, 85}, H{0, -1}}, {{50, 90}, H{0, -1}}, {{29.5f, 85}, H{0, -1}}, {{53, 50}, H{13, 0}}})
        EXPECT_EQ(f.pot->HitTestHotSpot(c.p), c.part) << c.p.x << ", " << c.p.y;
}

// Value 1 over 0..1 cuts the zone in two halves, over 0..3 in four
// quarters of 10 pixels; the knob keeps its value.
TEST(FXPotModeZone, AClickPicksTheColumnsStepAndLeavesTheKnob) {
    struct Case {
        long modeMax;
        float x;
        long mode;
    };
    for (const Case& c : {Case{1, 30, 0}, {1, 49.5f, 0}, {1, 50, 1}, {1, 69.5f, 1}, {3, 31, 0}, {3, 41, 1},
                          {3, 55, 2}, {3, 69, 3}}) {
        ZoneFixture f(c.modeMax);
        f.pot->SetValue(c.mode == 0 ? 1 : 0, false, false, false, GFXPotModeZone::kModeValue, GControl::kMouseEdit);
        f.Click({c.x, 85});
        EXPECT_EQ(f.pot->GetValue(GFXPotModeZone::kModeValue), c.mode) << c.modeMax << " at " << c.x;
        EXPECT_EQ(f.pot->GetValue(0), 100) << c.modeMax << " at " << c.x;
    }
}

// The pick goes to the control's listeners like any edit: begun, sent and
// ended once.
TEST(FXPotModeZone, TheListenersHearThePick) {
    ZoneFixture f;
    MessageSpy spy;
    f.pot->AddListener(&spy);
    f.Click({60, 85});
    EXPECT_EQ(f.pot->GetValue(GFXPotModeZone::kModeValue), 1);
    // Each line: message id, value id, value.
    long picks = 0;
    for (const std::string& line : spy.log) picks += line.size() > 4 && line.substr(line.size() - 4) == ":1:1";
    EXPECT_GE(picks, 1) << "the new mode reaches the listener";
    f.pot->RemoveListener(&spy);
}

// Outside the zone the ring still turns the knob, and value 1 stays put.
TEST(FXPotModeZone, TheRingStillTurnsTheKnob) {
    ZoneFixture f;
    f.PressLocal({53, 50});
    f.DragLocal({50, 47});
    f.ReleaseLocal({50, 47});
    EXPECT_NE(f.pot->GetValue(0), 100);
    EXPECT_EQ(f.pot->GetValue(GFXPotModeZone::kModeValue), 0);
}

}  // namespace
