// Bitmap groups over plain two-state controls: the group's bit set after
// each switch of a slave or of the group's own value, the values its slaves
// are driven to, and what its listeners and the slaves' listeners hear.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/views/controls/bitmap_group.h"

namespace {

struct MessageSpy : GListener {
    std::vector<std::string> log;
    void Message(GChangeMessage& m) override {
        log.push_back(std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                      std::to_string(m.GetValue()));
    }
};

// A two-state slave (0 off, 1 on) with sender id 100 + index.
GControl* MakeSlave(GView* parent, long index) {
    return new GControl(parent, 10 + index, GView::Rect(0, 0, 10, 10), 100 + index, 0, 0, 1, 1);
}

struct GroupFixture {
    CRecordingRoot root;
    GBitmapGroup* group = new GBitmapGroup(&root, 1, 50, 100);
    std::vector<GControl*> slaves;
    explicit GroupFixture(const std::vector<long>& clearMasks) {
        for (size_t i = 0; i < clearMasks.size(); ++i) {
            slaves.push_back(MakeSlave(&root, static_cast<long>(i)));
            group->AddSlave(slaves.back(), 0, clearMasks[i]);
        }
    }
    // What a click on a slave does: its value changes and is sent.
    void Switch(size_t index, bool on) { slaves[index]->SetValue(on ? 1 : 0, true, true, false, 0, 1); }
    std::vector<long> SlaveValues() const {
        std::vector<long> values;
        for (GControl* slave : slaves) values.push_back(slave->GetValue(0));
        return values;
    }
};

TEST(BitmapGroup, SlavesSwitchTheirBitsAndTheClearMasksSwitchTheOthersOff) {
    struct Step {
        long slave;  // -1: the group's value is set from outside
        long value;  // the slave on (1) or off (0), or the group's new value
        long group;
        std::vector<long> slaves;
    };
    struct Case {
        const char* name;
        std::vector<long> clearMasks;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"radio group", {0b110, 0b101, 0b011},
         {{0, 1, 0b001, {1, 0, 0}}, {2, 1, 0b100, {0, 0, 1}}, {1, 1, 0b010, {0, 1, 0}}, {1, 0, 0b000, {0, 0, 0}}}},
        {"independent buttons", {0, 0, 0},
         {{0, 1, 0b001, {1, 0, 0}}, {1, 1, 0b011, {1, 1, 0}}, {0, 0, 0b010, {0, 1, 0}}}},
        {"a radio pair beside a free button", {0b010, 0b001, 0},
         {{2, 1, 0b100, {0, 0, 1}}, {0, 1, 0b101, {1, 0, 1}}, {1, 1, 0b110, {0, 1, 1}}}},
        {"the group's value set from outside", {0b110, 0b101, 0b011},
         {{-1, 5, 5, {1, 0, 1}}, {-1, 2, 2, {0, 1, 0}}, {-1, 0, 0, {0, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupFixture f(c.clearMasks);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(testing::Message() << "slave " << step.slave << " to " << step.value);
            if (step.slave >= 0)
                f.Switch(static_cast<size_t>(step.slave), step.value != 0);
            else
                f.group->SetValue(step.value, true, false, false, 0, 0);
            EXPECT_EQ(f.group->GetValue(0), step.group);
            EXPECT_EQ(f.SlaveValues(), step.slaves);
        }
    }
}

TEST(BitmapGroup, TheShellHearsTheGroupsValueAndTheSlavesListenersHearNothingOfTheGroup) {
    GroupFixture f({0b110, 0b101, 0b011});
    MessageSpy shell, slaveListener;
    f.group->AddListener(&shell);
    f.slaves[1]->AddListener(&slaveListener);

    f.Switch(0, true);
    // With no pointer over the root no edit is announced: only the value.
    EXPECT_EQ(shell.log, std::vector<std::string>{"50:0:1"});
    EXPECT_TRUE(slaveListener.log.empty());

    shell.log.clear();
    f.group->SetValue(2, true, false, false, 0, 0);  // the parameter moved
    EXPECT_TRUE(shell.log.empty());
    EXPECT_TRUE(slaveListener.log.empty());  // slave 1 went on silently
    EXPECT_EQ(f.SlaveValues(), (std::vector<long>{0, 1, 0}));
}

TEST(BitmapGroup, AtMostThirtyTwoSlavesAndNoNullOne) {
    CRecordingRoot root;
    auto* group = new GBitmapGroup(&root, 1, 50, 100);
    EXPECT_EQ(group->AddSlave(nullptr, 0, 0), 0);
    long count = 0;
    for (long i = 0; i < 32; ++i) count = group->AddSlave(MakeSlave(&root, i), 0, 0);
    EXPECT_EQ(count, 32);
    EXPECT_EQ(group->GetMaxValue(0), 0xFFFFFFFFL);
    GControl* extra = MakeSlave(&root, 32);
    EXPECT_EQ(group->AddSlave(extra, 0, 0), 32);
    EXPECT_EQ(group->GetSlaves().size(), 32u);
    EXPECT_EQ(group->GetMaxValue(0), 0xFFFFFFFFL);
    // The 33rd is not listened to: switching it changes nothing.
    extra->SetValue(1, true, true, false, 0, 1);
    EXPECT_EQ(group->GetValue(0), 0);
    // The highest slave owns bit 31.
    group->GetSlaves()[31].control->SetValue(1, true, true, false, 0, 1);
    EXPECT_EQ(group->GetValue(0), 0x80000000L);
}

TEST(BitmapGroup, ClearMasksChangeOnlyForAKnownSlaveAndANewMask) {
    GroupFixture f({0, 0});
    EXPECT_FALSE(f.group->SetSlaveClearMask(2, 1));
    EXPECT_FALSE(f.group->SetSlaveClearMask(0, 0));
    EXPECT_TRUE(f.group->SetSlaveClearMask(0, 0b10));
    f.Switch(1, true);
    f.Switch(0, true);
    EXPECT_EQ(f.group->GetValue(0), 0b01);
    EXPECT_EQ(f.SlaveValues(), (std::vector<long>{1, 0}));
}

TEST(BitmapGroup, ASlaveThatWentFirstIsLeftAlone) {
    GroupFixture f({0, 0, 0});
    delete f.slaves[1];
    f.group->SetValue(0b111, true, false, false, 0, 0);
    EXPECT_EQ(f.slaves[0]->GetValue(0), 1);
    EXPECT_EQ(f.slaves[2]->GetValue(0), 1);
    f.Switch(2, false);
    EXPECT_EQ(f.group->GetValue(0), 0b011);
}

// Entered, left and the edits' begin and end of a slave reach the group's
// own listeners once, also when the group listens to itself.
TEST(BitmapGroup, NoticesGoOnToTheGroupsListenersOnce) {
    GroupFixture f({0});
    MessageSpy shell;
    f.group->AddListener(&shell);
    f.group->AddListener(f.group);
    for (long code : {0L, -10L, -17L}) {
        SCOPED_TRACE(code);
        shell.log.clear();
        GChangeMessage notice(code, 10, 100, 0, true);
        f.slaves[0]->GetValueSender().Notify(notice);
        EXPECT_EQ(shell.log, std::vector<std::string>{std::to_string(code) + ":10:100"});
        EXPECT_EQ(f.group->GetValue(0), 0);
        EXPECT_TRUE(f.group->IsListening());
    }
}

}  // namespace
