// Keeping controls in step: leaders' value messages move the followers to
// the same normalised position, once per message and without messages of
// their own.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "toolkit/views/controls/sync_control_value.h"
#include "toolkit/views/controls/value.h"

namespace {

// A control reduced to what synchronisation needs: values by id and the
// sender of its value messages, which it sends when told to notify.
class FakeControl : public GSyncedControl {
public:
    struct Set {
        long value;
        bool invalidate, notify, force;
        long id, editMode;
    };
    explicit FakeControl(long viewId) : viewId_(viewId) {}
    void AddValue(long id, long minimum, long maximum) { values_[id] = GValue::Create("", "", 0, minimum, maximum, 0); }
    GValue& Value(long id) { return *values_.at(id); }
    // A user's edit: the value changes and the message goes out.
    void Edit(long id, long value, bool force = false) {
        values_.at(id)->SetValue(value);
        GChangeMessage message(viewId_, id, value, 0, force);
        sender_.Notify(message);
    }

    GSender& GetValueSender() override { return sender_; }
    long GetViewId() const override { return viewId_; }
    float GetNormValue(long id) const override { return values_.at(id)->GetNormValue(); }
    long GetMinValue(long id) const override { return values_.at(id)->GetMinValue(); }
    long GetMaxValue(long id) const override { return values_.at(id)->GetMaxValue(); }
    bool SetValue(long value, bool invalidate, bool notify, bool force, long id, long editMode) override {
        sets.push_back({value, invalidate, notify, force, id, editMode});
        const bool changed = values_.at(id)->SetValue(value);
        if (notify) {
            GChangeMessage message(viewId_, id, value, 0, force);
            sender_.Notify(message);
        }
        return changed;
    }
    std::vector<Set> sets;

private:
    long viewId_;
    GSender sender_;
    std::map<long, GRP<GValue>> values_;
};

TEST(SyncControlValue, TheLeaderMovesFollowersToItsPositionInTheirOwnRange) {
    FakeControl leader(1), narrow(2), wide(3);
    leader.AddValue(0, 0, 100);
    narrow.AddValue(0, 10, 20);
    wide.AddValue(5, -1000, 1000);
    GSyncControlValue sync;
    EXPECT_EQ(sync.AddControl(&leader, 0, GSyncControlValue::kLeads), 1);
    EXPECT_EQ(sync.AddControl(&narrow, 0, GSyncControlValue::kFollows), 2);
    EXPECT_EQ(sync.AddControl(&wide, 5, GSyncControlValue::kFollows), 3);
    EXPECT_EQ(sync.AddControl(nullptr, 0, GSyncControlValue::kFollows), 3);

    leader.Edit(0, 50);
    EXPECT_EQ(narrow.Value(0).GetValue(), 15);
    EXPECT_EQ(wide.Value(5).GetValue(), 0);
    ASSERT_EQ(narrow.sets.size(), 1u);
    const FakeControl::Set& set = narrow.sets[0];
    EXPECT_EQ(set.value, 15);
    EXPECT_TRUE(set.invalidate);
    EXPECT_FALSE(set.notify);  // followers send nothing of their own
    EXPECT_FALSE(set.force);
    EXPECT_EQ(set.id, 0);
    EXPECT_EQ(set.editMode, 1);

    // The final flag of the message forces the followers' messages.
    leader.Edit(0, 73, true);
    ASSERT_EQ(narrow.sets.size(), 2u);
    EXPECT_EQ(narrow.sets[1].value, long(std::floor(10 + 10 * 0.73 + 0.5)));
    EXPECT_TRUE(narrow.sets[1].force);
    EXPECT_EQ(wide.Value(5).GetValue(), long(std::floor(-1000 + 2000 * 0.73 + 0.5)));
}

TEST(SyncControlValue, OnlyLeadersOfTheMessagesIdAndValueIdAreServed) {
    FakeControl leader(1), follower(2);
    leader.AddValue(0, 0, 10);
    leader.AddValue(1, 0, 10);
    follower.AddValue(0, 0, 100);
    GSyncControlValue sync;
    sync.AddControl(&leader, 0, GSyncControlValue::kLeads);
    sync.AddControl(&follower, 0, GSyncControlValue::kFollows);

    leader.Edit(1, 5);  // value 1 does not lead
    EXPECT_TRUE(follower.sets.empty());
    GChangeMessage stranger(99, 0, 3, 0, false);  // no entry with view id 99
    sync.Message(stranger);
    EXPECT_TRUE(follower.sets.empty());

    // A follower already at the position is left alone.
    follower.Value(0).SetValue(50);
    leader.Edit(0, 5);
    EXPECT_TRUE(follower.sets.empty());
}

TEST(SyncControlValue, TwoWayLinksSettleWithoutEchoes) {
    FakeControl left(1), right(2);
    left.AddValue(0, 0, 100);
    right.AddValue(0, 0, 200);
    GSyncControlValue sync;
    const long both = GSyncControlValue::kLeads | GSyncControlValue::kFollows;
    sync.AddControl(&left, 0, both);
    sync.AddControl(&right, 0, both);
    EXPECT_EQ(sync.AddControl(&left, 0, both), 2);  // no second entry

    left.Edit(0, 30);
    EXPECT_EQ(right.Value(0).GetValue(), 60);
    EXPECT_TRUE(left.sets.empty());  // the leader is never set from itself
    right.Edit(0, 150);
    EXPECT_EQ(left.Value(0).GetValue(), 75);
    EXPECT_EQ(left.sets.size(), 1u);
    EXPECT_EQ(right.sets.size(), 1u);
}

TEST(SyncControlValue, RemovingEntriesKeepsSetAndConnectionsConsistent) {
    FakeControl leader(1), follower(2);
    leader.AddValue(0, 0, 10);
    follower.AddValue(0, 0, 10);
    follower.AddValue(1, 0, 10);
    GSyncControlValue sync;
    sync.AddControl(&leader, 0, GSyncControlValue::kLeads);
    sync.AddControl(&follower, 0, GSyncControlValue::kFollows);
    sync.AddControl(&follower, 1, GSyncControlValue::kFollows);
    EXPECT_EQ(follower.GetValueSender().GetListenerCount(), 1);

    // A follow-only entry goes too; the control is still heard for its other id.
    EXPECT_EQ(sync.RemoveControl(&follower, 0), 2);
    EXPECT_EQ(follower.GetValueSender().GetListenerCount(), 1);
    leader.Edit(0, 4);
    EXPECT_EQ(follower.Value(0).GetValue(), 0);
    EXPECT_EQ(follower.Value(1).GetValue(), 4);

    EXPECT_EQ(sync.RemoveControl(&follower, 1), 1);
    EXPECT_EQ(follower.GetValueSender().GetListenerCount(), 0);
    EXPECT_EQ(sync.RemoveControl(nullptr, 0), 1);
    EXPECT_EQ(sync.RemoveControl(&leader, 0), 0);
    EXPECT_EQ(leader.GetValueSender().GetListenerCount(), 0);
}

TEST(SyncControlValue, GoingAwayDisconnectsFromEveryControl) {
    FakeControl leader(1), follower(2);
    leader.AddValue(0, 0, 10);
    follower.AddValue(0, 0, 10);
    {
        GSyncControlValue sync;
        sync.AddControl(&leader, 0, GSyncControlValue::kLeads);
        sync.AddControl(&follower, 0, GSyncControlValue::kFollows);
    }
    EXPECT_EQ(leader.GetValueSender().GetListenerCount(), 0);
    EXPECT_EQ(follower.GetValueSender().GetListenerCount(), 0);
    leader.Edit(0, 5);  // nothing left to reach
    EXPECT_EQ(follower.Value(0).GetValue(), 0);
}

TEST(SyncControlValue, EntriesAreOrderedFollowersFirst) {
    FakeControl a(1), b(2);
    GSyncControlValue sync;
    sync.AddControl(&a, 3, GSyncControlValue::kLeads);
    sync.AddControl(&b, 1, GSyncControlValue::kFollows);
    sync.AddControl(&a, 0, GSyncControlValue::kFollows);
    std::vector<bool> leads;
    for (const auto& entry : sync.GetEntries()) leads.push_back(entry.Leads());
    EXPECT_EQ(leads, (std::vector<bool>{false, false, true}));
}

}  // namespace
