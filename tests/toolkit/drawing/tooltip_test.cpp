#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/drawing/tooltip.h"

namespace {

struct Call {
    std::string name;
    void* view;
    void* object;
    long tag;
    GGeoPoint<float> point;
};

class RecordingWindow : public GToolTipWindow {
public:
    std::vector<Call> calls;
    void Close() override { calls.push_back({"close", nullptr, nullptr, 0, {}}); }
    void SetPosition(const GGeoPoint<float>& point, void* view) override {
        calls.push_back({"move", view, nullptr, 0, point});
    }
    void Show(void* view, void* object, long tag, const GGeoPoint<float>& point) override {
        calls.push_back({"show", view, object, tag, point});
    }
};

class Owner : public GToolTipOwner {
public:
    GToolTip* current = nullptr;
    bool keepsSlot = true;
    int hostView = 0;
    GToolTip** GetCurrentToolTipSlot() override { return keepsSlot ? &current : nullptr; }
    void* GetHostingView() override { return &hostView; }
};

class ToolTips : public ::testing::Test {
protected:
    void SetUp() override { GSetToolTipWindow(&window_); }
    void TearDown() override { GSetToolTipWindow(nullptr); }
    RecordingWindow window_;
    Owner owner_;
};

TEST_F(ToolTips, Defaults) {
    GToolTip tip(&owner_, 12);
    EXPECT_EQ(tip.GetOwner(), &owner_);
    EXPECT_EQ(tip.GetTag(), 12);
    EXPECT_EQ(tip.GetPosition(), GGeoPoint<float>(0, 0));
    EXPECT_EQ(tip.GetOffset(), GGeoPoint<float>(0, 0));
    EXPECT_FALSE(tip.IsShown());
    EXPECT_FALSE(tip.GetFollowMouse());
    EXPECT_EQ(tip.GetFill().GetFillColor(), GRGB(180, 255, 255, 255));
    EXPECT_TRUE(tip.GetFill().IsFillOn());
    EXPECT_EQ(tip.GetFill().GetFillMode().mode, 2u);
    EXPECT_EQ(tip.GetFill().GetFillMode().channels, 15);
    EXPECT_EQ(tip.GetFill().GetFillMode().opacity, 255);
    EXPECT_TRUE(window_.calls.empty());
}

TEST_F(ToolTips, ShowOpensOnceThenMovesAtPositionPlusOffset) {
    GToolTip tip(&owner_, 5);
    tip.SetPosition({10, 20});
    tip.SetOffset({15, 0});
    tip.Show();
    EXPECT_EQ(owner_.current, &tip);
    ASSERT_EQ(window_.calls.size(), 1u);
    EXPECT_EQ(window_.calls[0].name, "show");
    EXPECT_EQ(window_.calls[0].view, &owner_.hostView);
    EXPECT_EQ(window_.calls[0].object, &owner_.hostView);
    EXPECT_EQ(window_.calls[0].tag, 5);
    EXPECT_EQ(window_.calls[0].point, GGeoPoint<float>(25, 20));

    tip.Show();
    ASSERT_EQ(window_.calls.size(), 2u);
    EXPECT_EQ(window_.calls[1].name, "move");
    EXPECT_EQ(window_.calls[1].point, GGeoPoint<float>(25, 20));

    // The same point sends nothing; a new one moves the shown window.
    tip.SetPosition({10, 20});
    EXPECT_EQ(window_.calls.size(), 2u);
    tip.SetPosition({11, 21});
    ASSERT_EQ(window_.calls.size(), 3u);
    EXPECT_EQ(window_.calls[2].name, "move");
    EXPECT_EQ(window_.calls[2].point, GGeoPoint<float>(26, 21));

    tip.Hide();
    EXPECT_FALSE(tip.IsShown());
    EXPECT_EQ(window_.calls.back().name, "close");
    // Hidden: positions are stored but not sent.
    tip.SetPosition({1, 1});
    EXPECT_EQ(window_.calls.back().name, "close");
    EXPECT_EQ(tip.GetPosition(), GGeoPoint<float>(1, 1));
}

TEST_F(ToolTips, FollowingAndDestruction) {
    owner_.keepsSlot = false;
    {
        GToolTip tip(&owner_, 1);
        tip.MoveIfFollowing({5, 5});
        EXPECT_EQ(tip.GetPosition(), GGeoPoint<float>(0, 0));
        tip.SetFollowMouse(true);
        tip.MoveIfFollowing({5, 5});
        EXPECT_EQ(tip.GetPosition(), GGeoPoint<float>(5, 5));
        tip.Show();
        EXPECT_EQ(owner_.current, nullptr);
        window_.calls.clear();
    }
    // Destruction closes the shared window.
    ASSERT_EQ(window_.calls.size(), 1u);
    EXPECT_EQ(window_.calls[0].name, "close");
}

TEST_F(ToolTips, WithoutAWindowStateStillChanges) {
    GSetToolTipWindow(nullptr);
    GToolTip tip(&owner_, 1);
    tip.Show();
    EXPECT_TRUE(tip.IsShown());
    EXPECT_EQ(owner_.current, &tip);
    tip.Hide();
    EXPECT_FALSE(tip.IsShown());
}

}  // namespace
