#include <gtest/gtest.h>

#include "app/window/wave/wave_pointer.h"

namespace {

TEST(WavePointer, OverviewCursorFollowsTheAreaAndIndicatorPart) {
    using Kind = SvOverviewPointer::Kind;
    struct Case {
        int area;
        int part;
        bool shift;
        Kind kind;
        const char* name;
        bool time;
    };
    const Case cases[] = {
        {kSvAreaOverviewTimeBar, kSvIndicatorInside, false, Kind::crosshair, "", true},
        {kSvAreaOverviewUpperLane, kSvIndicatorOutside, false, Kind::arrow, "", false},
        {kSvAreaOverviewUpperLane, kSvIndicatorInside, false, Kind::named, "cursor_indicatorMove0", false},
        {kSvAreaOverviewUpperLane, kSvIndicatorInside, true, Kind::named, "cursor_regionMove0", false},
        {kSvAreaOverviewLowerLane, kSvIndicatorEdgeBand, false, Kind::named, "cursor_regionMove0", false},
        {kSvAreaOverviewLowerLane, kSvIndicatorLeftEdge, false, Kind::named, "cursor_trimAtBegin0", false},
        {kSvAreaOverviewLowerLane, kSvIndicatorRightEdge, false, Kind::named, "cursor_trimAtEnd0", false},
        {kSvAreaNone, -1, false, Kind::unchanged, "", false},
    };
    for (const Case& c : cases) {
        SvWaveHitInfo hit;
        hit.area = c.area;
        hit.hitType = c.part;
        const SvOverviewPointer pointer = SvWave_OverviewPointer(hit, c.shift);
        EXPECT_EQ(pointer.kind, c.kind) << c.area << " " << c.part;
        EXPECT_EQ(pointer.cursorName, c.name) << c.area << " " << c.part;
        EXPECT_EQ(pointer.showsTime, c.time) << c.area << " " << c.part;
    }
}

}  // namespace
