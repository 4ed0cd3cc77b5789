// Value syncs: selected values move by the same fraction of their own
// range, from their desired values, so a selection keeps its shape at the
// limits; bitmap members take the same state; unselected members, an
// unselected source and a switched-off control move nobody; a member
// shared through one control id moves once; a destroyed member leaves.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/core/coord_system.h"
#include "toolkit/shape-graph/core/graph_host.h"
#include "toolkit/shape-graph/core/object.h"
#include "toolkit/shape-graph/values/bitmap_value.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/value_sync.h"

namespace {

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
// Values read back from a control pass through its single-precision model.
constexpr double kReadBack = 1e-6;

// The control's side of a graph: shown, with a value-sync switch.
class SyncHost : public ZUZGraphHost {
public:
    GRP<ZUZCoordSystem> GetCoordSystem() const override { return {}; }
    bool IsShown() const override { return true; }
    bool HasFrame() const override { return true; }
    bool InvalidatePxRect(const GGeoRect<float>&, long) override { return false; }
    GControl::GHotSpot GetHoverHotSpot() const override { return {}; }
    bool IsValueSyncOn() const override { return syncOn; }
    bool syncOn = true;
};

// A tap that can be selected.
class Tap : public ZUZObject {
public:
    explicit Tap(ZUZGraphHost* host) : ZUZObject("tap", nullptr, 0, 0, host) {}
    bool IsSelected() const override { return selected; }
    bool selected = true;
};

// A control that, like a graph control, lets every value under a changed
// id read the control back.
class ReadingControl : public ValueControl {
public:
    std::map<long, std::vector<ZUZValue*>> readers;

protected:
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override {
        ValueControl::ValueChanged(invalidate, notify, force, id);
        for (ZUZValue* value : readers[id]) value->ReadFromControl();
    }
};

struct Graph {
    SyncHost host;
    GRP<ReadingControl> control{new ReadingControl};
    GRP<ZUZVmRational> linear = ZUZVmRational::Create(control.Get(), 0, 1);
    GRP<ZUZVmBitmap> direct = ZUZVmBitmap::Create(control.Get());
    GRP<ZUZVsRational> sync = ZUZVsRational::Create(&host, &ZUZVsRational::HasSelectedObject);
    std::vector<GRP<Tap>> taps;

    // A member over [min, max] shown by its own tap.
    GRP<ZUZVaRational> Member(long id, double start, double min = 0, double max = 1) {
        if (!control->HasValue(id)) AddControlValue(*control, id, 0, 10000);
        GRP<ZUZVaRational> value = ZUZVaRational::Create("", start, id, kReadWrite, linear, max - min, min, max,
                                                         false, -1);
        value->SetValue(start, false, true, false);
        value->ResetDesiredValue();
        taps.emplace_back(new Tap(&host));
        value->AddObject(taps.back().Get());
        value->AddSync(sync);
        return value;
    }
};

TEST(ShapeGraphValueSync, SelectionKeepsItsShapeAtTheLimits) {
    Graph g;
    const GRP<ZUZVaRational> first = g.Member(1, 0.2), second = g.Member(2, 0.5), third = g.Member(3, 0.9);
    second->SetValue(0.7, true, false, true);
    EXPECT_NEAR(first->GetValue(), 0.4, 1e-12);
    EXPECT_EQ(third->GetValue(), 1.0) << "held at its limit";
    EXPECT_NEAR(third->GetDesiredValue(), 1.1, 1e-12);
    EXPECT_EQ(g.control->GetValue(3), 10000) << "members write their control values";

    second->SetValue(0.5, true, false, true);
    EXPECT_NEAR(first->GetValue(), 0.2, 1e-12);
    EXPECT_NEAR(third->GetValue(), 0.9, 1e-12) << "back by the distance the drag began with";

    // A member over [0, 10] moves by ten times the fraction.
    const GRP<ZUZVaRational> wide = g.Member(4, 5, 0, 10);
    second->SetValue(0.6, true, false, true);
    EXPECT_NEAR(wide->GetValue(), 6.0, 1e-9);
}

TEST(ShapeGraphValueSync, OnlySelectedMembersOfASwitchedOnControlMove) {
    Graph g;
    const GRP<ZUZVaRational> source = g.Member(1, 0.5), follower = g.Member(2, 0.5), idle = g.Member(3, 0.5);
    g.taps[2]->selected = false;
    source->SetValue(0.6, true, false, true);
    EXPECT_NEAR(follower->GetValue(), 0.6, 1e-12);
    EXPECT_EQ(idle->GetValue(), 0.5) << "an unselected member stays";

    g.taps[0]->selected = false;
    source->SetValue(0.7, true, false, true);
    EXPECT_NEAR(follower->GetValue(), 0.6, 1e-12) << "an unselected source moves nobody";

    g.taps[0]->selected = true;
    g.host.syncOn = false;
    source->SetValue(0.8, true, false, true);
    EXPECT_NEAR(follower->GetValue(), 0.6, 1e-12) << "the control's switch is off";

    g.host.syncOn = true;
    source->SetValue(0.9, true, false, false);
    EXPECT_NEAR(follower->GetValue(), 0.6, 1e-12) << "a write without the sync flag moves only itself";
}

TEST(ShapeGraphValueSync, ChangesReadFromTheControlMoveTheSelection) {
    Graph g;
    const GRP<ZUZVaRational> source = g.Member(1, 0.5), follower = g.Member(2, 0.25);
    g.control->SetValue(7000, false, false, false, 1, 1);  // automation
    source->ReadFromControl();
    EXPECT_NEAR(source->GetValue(), 0.7, kReadBack);
    EXPECT_NEAR(follower->GetValue(), 0.45, kReadBack);
}

// Four members: the second writes id 2, the third and fourth share id 3,
// so the fourth re-reads the third's write in the middle of a pass. Each
// must still move once, by the source's change.
TEST(ShapeGraphValueSync, MembersSharingAControlValueMoveOnce) {
    Graph g;
    const GRP<ZUZVaRational> source = g.Member(1, 0.1), second = g.Member(2, 0.3);
    const GRP<ZUZVaRational> third = g.Member(3, 0.5), fourth = g.Member(3, 0.5);
    g.control->readers[3] = {third.Get(), fourth.Get()};
    g.control->readers[1] = {source.Get()};
    source->SetValue(0.2, true, false, true);
    EXPECT_NEAR(source->GetValue(), 0.2, kReadBack);
    EXPECT_NEAR(second->GetValue(), 0.4, kReadBack);
    EXPECT_NEAR(third->GetValue(), 0.6, kReadBack);
    EXPECT_NEAR(fourth->GetValue(), 0.6, kReadBack);
    EXPECT_TRUE(g.sync->IsEnabled()) << "every pass and write ends quiet no more";
}

TEST(ShapeGraphValueSync, MembershipAndDestroyedMembers) {
    Graph g;
    GRP<ZUZVaRational> gone = g.Member(1, 0.5);
    const GRP<ZUZVaRational> source = g.Member(2, 0.5);
    EXPECT_FALSE(gone->AddSync(g.sync)) << "held once";
    EXPECT_FALSE(g.sync->AddValue(gone.Get()));
    EXPECT_FALSE(g.sync->AddValue(nullptr));
    EXPECT_EQ(g.sync->CountValues(), 2u);

    gone.Reset();
    EXPECT_EQ(g.sync->CountValues(), 1u) << "a destroyed value leaves its syncs";
    source->SetValue(0.6, true, false, true);  // must not touch the freed member

    EXPECT_TRUE(source->RemoveSync(g.sync));
    EXPECT_FALSE(g.sync->HasValue(source.Get()));
    EXPECT_FALSE(source->RemoveSync(g.sync));
}

TEST(ShapeGraphValueSync, ResetsAndBitmapStatesFollow) {
    Graph g;
    AddControlValue(*g.control, 1, 0, 10000, 5000);
    AddControlValue(*g.control, 2, 0, 10000, 2500);
    const GRP<ZUZVaRational> source = g.Member(1, 0.9), follower = g.Member(2, 0.9);
    source->ResetToDefault();
    EXPECT_NEAR(source->GetValue(), 0.5, 1e-12);
    EXPECT_NEAR(follower->GetValue(), 0.25, 1e-12) << "reset to its own default, not moved by the source";

    const GRP<ZUZVsBitmap> switches = ZUZVsBitmap::Create(&g.host, &ZUZVsBitmap::HasSelectedObject);
    std::vector<GRP<ZUZVaBitmap>> bits;
    for (long id = 10; id < 13; ++id) {
        AddControlValue(*g.control, id, 0, 255);
        bits.push_back(ZUZVaBitmap::Create("", 0, id, kReadWrite, g.direct, 0x4, 0x3, -1));
        bits.back()->AddObject(g.taps[0].Get());
        bits.back()->AddSync(switches);
    }
    bits[0]->SetOn(true, true, false, true);
    for (const GRP<ZUZVaBitmap>& member : bits) {
        EXPECT_EQ(member->GetBits(), 0x4u) << member->GetID();
        EXPECT_EQ(g.control->GetValue(member->GetID()), 0x4) << member->GetID();
    }
}

}  // namespace
