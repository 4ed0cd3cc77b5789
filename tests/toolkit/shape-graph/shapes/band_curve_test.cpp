// The band curve: hit wherever asked once it has a frequency, dragged
// relative to its values at the press, option-click resetting the gain.

#include "toolkit/shape-graph/shapes/band_curve.h"

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

struct Band {
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    GRP<ValueControl> control{new ValueControl};
    GRP<ZUZVmRational> model = ZUZVmRational::Create(control.Get(), 0, 1);
    GRP<ZUZVaRational> frequency = ZUZVaRational::Create("", 1000, 1, 0x11, model, 19980, 20, 20000, false, -1);
    GRP<ZUZVaRational> gain = ZUZVaRational::Create("", 0, 2, 0x11, model, 48, -24, 24, false, -1);
    GRP<ZUZVaRational> q = ZUZVaRational::Create("", 1, 3, 0x11, model, 9.9, 0.1, 10, false, -1);
    ZUZShCustomLine_XYFGQ* curve = new ZUZShCustomLine_XYFGQ("band", root.Get(), 0, 1);
    Band() { root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {600, 400}, {1, 1}, {})); }
    ZUZHotSpot Hit() const { return ZUZHotSpot(GRP<ZUZObject>(curve), ZUZShCustomLine_XY::kPartLine, 1); }
};

TEST(ShapeGraphBandCurve, HitOnlyWithAFrequency) {
    Band b;
    EXPECT_FALSE(b.curve->OnZUZTestAction({300, 300}).object);
    EXPECT_TRUE(b.curve->SetFGQValues(GRP<ZUZValue>(b.frequency.Get()), {}, {}));
    const ZUZHotSpot hit = b.curve->OnZUZTestAction({300, 300});
    EXPECT_EQ(hit.object.Get(), b.curve);
    EXPECT_EQ(hit.part, 256);
    EXPECT_EQ(hit.valueId, 1);
}

TEST(ShapeGraphBandCurve, DragMovesFromTheValuesAtThePress) {
    Band b;
    b.curve->SetFGQValues(GRP<ZUZValue>(b.frequency.Get()), GRP<ZUZValue>(b.gain.Get()), GRP<ZUZValue>(b.q.Get()));
    b.curve->OnZUZBeginAction(b.Hit(), {100, 10});
    EXPECT_TRUE(b.curve->IsClicked());
    b.curve->OnZUZAction(b.Hit(), {150, 13}, true, true);
    EXPECT_EQ(b.frequency->GetValue(), 1050);
    EXPECT_EQ(b.gain->GetValue(), 3);
    // Another party moves the frequency; the drag still counts from the press.
    b.frequency->SetValue(5000, false, false, false);
    b.curve->OnZUZEndAction(b.Hit(), {160, 100}, true);
    EXPECT_EQ(b.frequency->GetValue(), 1060);
    EXPECT_EQ(b.gain->GetValue(), 24) << "clamped by the value, not by the curve";
    EXPECT_FALSE(b.curve->IsClicked());
    EXPECT_EQ(b.q->GetValue(), 1);
}

TEST(ShapeGraphBandCurve, ACutBandMovesOnlyItsFrequency) {
    Band b;
    b.curve->SetFGQValues(GRP<ZUZValue>(b.frequency.Get()), {}, {});
    b.curve->OnZUZBeginAction(b.Hit(), {0, 0});
    b.curve->OnZUZEndAction(b.Hit(), {-200, 40}, true);
    EXPECT_EQ(b.frequency->GetValue(), 800);
    EXPECT_EQ(b.gain->GetValue(), 0);
}

TEST(ShapeGraphBandCurve, OptionClickResetsTheGainOnly) {
    Band b;
    b.control->SetResetValue(5000, 1);
    b.control->SetResetValue(5000, 2);
    b.curve->SetFGQValues(GRP<ZUZValue>(b.frequency.Get()), GRP<ZUZValue>(b.gain.Get()), {});
    b.frequency->SetValue(3000, false, false, false);
    b.gain->SetValue(12, false, false, false);
    b.curve->OnZUZModifierClick(b.Hit(), {0, 0}, Keys(true, true));
    EXPECT_EQ(b.gain->GetValue(), 12) << "option with shift is no reset";
    b.curve->OnZUZModifierClick(b.Hit(), {0, 0}, Keys(true));
    EXPECT_EQ(b.gain->GetValue(), 0);
    EXPECT_EQ(b.frequency->GetValue(), 3000);
}

}  // namespace
