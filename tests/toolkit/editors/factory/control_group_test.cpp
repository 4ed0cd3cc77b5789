// The radio group of buttons for one parameter and the button that sets
// fixed values on other controls, built through the factory in a test
// plug-in's editor.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/control_group.h"
#include "toolkit/editors/factory/remote_button.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/views/controls/image_button.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;

enum Id : long { kFirst = 7, kSecond, kThird, kGroup, kGainControl, kRemote };

// Keeps every message it hears; may act on each.
class Recorder : public GListener {
public:
    void Message(GChangeMessage& message) override {
        heard.push_back(message);
        if (onMessage) onMessage(message);
    }
    std::vector<GChangeMessage> heard;
    std::function<void(const GChangeMessage&)> onMessage;
};

class ControlGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        CacheImage("fx_test_radio", 16, 16, 7, 1);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }

    // Three radio buttons at the ids kFirst..kThird and their group for
    // the choice parameter.
    void BuildGroup() {
        ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GCreate factory(&shell);
                      factory.SetParent(root);
                      for (long id : {kFirst, kSecond, kThird})
                          members_.push_back(factory.CreateButton(id, 0, 10 + 20 * (id - kFirst), 10,
                                                                  "fx_test_radio", 0, GButton::kToggle));
                      group_ = factory.CreateRemoteGroup(kGroup, kChoice, {kFirst, kSecond, kThird});
                  }),
                  1);
    }
    std::vector<long> MemberValues() const {
        std::vector<long> values;
        for (GControl* member : members_) values.push_back(member->GetValue(0));
        return values;
    }
    // What a click on a member does: the member sends its new value.
    static void Press(GControl& member) { member.SetValue(member.GetMaxValue(0), true, true, false, 0, 0); }

    fs::path home_ = fs::temp_directory_path() / ("fx-group-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
    std::vector<GControl*> members_;
    GControlGroup* group_ = nullptr;
};

TEST_F(ControlGroupTest, MembersRunFromOffToTheirIndex) {
    BuildGroup();
    ASSERT_EQ(group_->GetMemberCount(), 3);
    for (long i = 0; i < 3; ++i) {
        EXPECT_EQ(members_[size_t(i)]->GetMinValue(0), -1);
        EXPECT_EQ(members_[size_t(i)]->GetMaxValue(0), i);
    }
    // The parameter starts at its first entry: the first member is on.
    EXPECT_EQ(MemberValues(), (std::vector<long>{0, -1, -1}));
    group_->AddControl(nullptr);
    EXPECT_EQ(group_->GetMemberCount(), 3);
}

TEST_F(ControlGroupTest, PressingAMemberSwitchesTheOthersOffAndSetsTheParameter) {
    BuildGroup();
    Press(*members_[1]);
    EXPECT_EQ(MemberValues(), (std::vector<long>{-1, 1, -1}));
    EXPECT_EQ(group_->GetValue(0), 1);
    EXPECT_EQ(shell_.GetController(kChoice)->GetStep(), 1);
    Press(*members_[2]);
    EXPECT_EQ(MemberValues(), (std::vector<long>{-1, -1, 2}));
    EXPECT_EQ(shell_.GetController(kChoice)->GetStep(), 2);
}

TEST_F(ControlGroupTest, TheParameterSwitchesTheMembers) {
    BuildGroup();
    shell_.GetController(kChoice)->SetStep(2, kReasonUser, nullptr);
    shell_.UpdateControls();
    EXPECT_EQ(MemberValues(), (std::vector<long>{-1, -1, 2}));
    group_->SetValue(0, true, false, false, 0, 0);
    EXPECT_EQ(MemberValues(), (std::vector<long>{0, -1, -1}));
}

// A member's edit notices pass through the group to the editor shell,
// which finds the group's parameter through the member's tag; the shell
// does not refresh a member from that parameter itself.
TEST_F(ControlGroupTest, AMembersEditNoticesReachTheGroupsParameter) {
    BuildGroup();
    EXPECT_EQ(members_[1]->GetValueObject(0)->GetLinkedParameterId(), kChoice);
    EXPECT_EQ(shell_.GetBoundControls(kChoice), std::vector<GControl*>{group_});
    CCTRLController& choice = *shell_.GetController(kChoice);
    ASSERT_FALSE(choice.IsTouched());
    // What the member sends when a press on it begins and ends.
    const auto notice = [&](long code) {
        GChangeMessage message(code, kSecond, 0, 0, true);
        members_[1]->GetValueSender().Notify(message);
    };
    notice(GControl::kMouseEditBeginsMessage);
    EXPECT_TRUE(choice.IsTouched());
    notice(GControl::kMouseEditEndsMessage);
    EXPECT_FALSE(choice.IsTouched());
}

TEST_F(ControlGroupTest, AValueWithoutAMemberSwitchesAllOff) {
    // Two members for a parameter of three steps.
    ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                  GCreate factory(&shell);
                  factory.SetParent(root);
                  for (long id : {kFirst, kSecond})
                      members_.push_back(factory.CreateButton(id, 0, 10, 10, "fx_test_radio", 0, GButton::kToggle));
                  group_ = factory.CreateRemoteGroup(kGroup, kChoice, {kFirst, kSecond});
              }),
              1);
    group_->SetValue(2, true, false, false, 0, 0);
    EXPECT_EQ(MemberValues(), (std::vector<long>{-1, -1}));
}

TEST_F(ControlGroupTest, OtherValuesAndCodeMessages) {
    BuildGroup();
    Recorder recorder;
    group_->AddListener(&recorder);
    // A group that hears itself must not take its own message again.
    group_->AddListener(group_);

    GChangeMessage otherValue(kSecond, 1, 1, 0, true);
    group_->Message(otherValue);
    EXPECT_EQ(MemberValues(), (std::vector<long>{0, -1, -1}));
    EXPECT_TRUE(recorder.heard.empty());

    GChangeMessage editEnds(GControl::kMouseEditEndsMessage, kSecond, 0, 0, true);
    group_->Message(editEnds);
    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.heard[0].GetId(), GControl::kMouseEditEndsMessage);
    EXPECT_EQ(recorder.heard[0].GetValueId(), kSecond);
    EXPECT_EQ(MemberValues(), (std::vector<long>{0, -1, -1}));
    group_->RemoveListener(group_);
}

TEST_F(ControlGroupTest, AMemberThatGoesFirstIsLeftAlone) {
    BuildGroup();
    shell_.RegisterControl(nullptr, kFirst);
    delete members_[0];
    members_.erase(members_.begin());
    Press(*members_[1]);
    EXPECT_EQ(MemberValues(), (std::vector<long>{-1, 2}));
    group_->SetValue(1, true, false, false, 0, 0);
    EXPECT_EQ(MemberValues(), (std::vector<long>{1, -1}));
}

TEST_F(ControlGroupTest, AGroupThatGoesFirstIsNoLongerTold) {
    BuildGroup();
    shell_.RegisterControl(nullptr, kGroup);
    delete group_;
    // The members' senders dropped the group; a press reaches nothing dead.
    Press(*members_[1]);
    EXPECT_EQ(members_[1]->GetValue(0), 1);
    EXPECT_EQ(members_[1]->GetValueSender().GetListenerCount(), 0);
}

class RemoteButtonTest : public ControlGroupTest {
protected:
    // A gain control and a remote button that sets it to step 30.
    void BuildRemote(long remoteId) {
        ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GCreate factory(&shell);
                      factory.SetParent(root);
                      gain_ = factory.CreateButton(kGainControl, kGain, 10, 40, "fx_test_radio", 0, 0);
                      remote_ = factory.CreateLinkedControl(remoteId, kGainControl, 30, 40, 40, 16, 16,
                                                            GButton::kToggle);
                  }),
                  1);
    }
    static void SwitchOn(GRemoteButton& button) {
        button.SetValue(button.GetMaxValue(0), true, true, false, 0, 0);
    }

    GControl* gain_ = nullptr;
    GRemoteButton* remote_ = nullptr;
};

TEST_F(RemoteButtonTest, SwitchedOnItSetsItsTargetsParameter) {
    BuildRemote(kRemote);
    EXPECT_EQ(shell_.GetControl(kRemote), remote_);
    EXPECT_FALSE(remote_->HasImage(0));
    SwitchOn(*remote_);
    EXPECT_EQ(gain_->GetValue(0), 30);
    EXPECT_EQ(shell_.GetController(kGain)->GetStep(), 30);
    // Nothing happens when it goes off.
    gain_->SetValue(10, false, false, false, 0, 0);
    remote_->SetValue(remote_->GetMinValue(0), true, true, false, 0, 0);
    EXPECT_EQ(gain_->GetValue(0), 10);
}

TEST_F(RemoteButtonTest, IdZeroIsNotRegistered) {
    BuildRemote(0);
    EXPECT_EQ(shell_.GetControl(0), nullptr);
    SwitchOn(*remote_);
    EXPECT_EQ(gain_->GetValue(0), 30);
}

TEST_F(RemoteButtonTest, ATargetThatLeadsBackIsNotSetTwice) {
    BuildRemote(kRemote);
    Recorder target;
    gain_->AddListener(&target);
    int valueMessages = 0;
    target.onMessage = [&](const GChangeMessage& message) {
        if (message.GetId() != kGainControl) return;
        ++valueMessages;
        // The target's change switches the button off and on again.
        remote_->SetValue(remote_->GetMinValue(0), false, false, false, 0, 0);
        SwitchOn(*remote_);
    };
    SwitchOn(*remote_);
    EXPECT_EQ(gain_->GetValue(0), 30);
    EXPECT_LE(valueMessages, 2);
    gain_->RemoveListener(&target);
}

TEST_F(RemoteButtonTest, ParametersAreAddedAndRemovedByTargetAndValueId) {
    BuildRemote(kRemote);
    EXPECT_FALSE(remote_->AddParam(nullptr, 5, 0));
    EXPECT_TRUE(remote_->AddParam(gain_, 50, 1));
    EXPECT_EQ(remote_->GetParams().size(), 2u);
    EXPECT_FALSE(remote_->RemoveParam(nullptr, 0));
    EXPECT_FALSE(remote_->RemoveParam(gain_, -1));
    EXPECT_FALSE(remote_->RemoveParam(gain_, 2));
    EXPECT_TRUE(remote_->RemoveParam(gain_, 1));
    ASSERT_EQ(remote_->GetParams().size(), 1u);
    EXPECT_EQ(remote_->GetParams()[0].value, 30);
}

}  // namespace
