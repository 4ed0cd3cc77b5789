// The Tappolin shell in surround layouts: the pan controllers each layout
// names, starts and hides, "Diversity" as the mirror of the displayed tap's
// radius, a balance's first radius, the pan bookkeeping kept in settings,
// and pans converted when a setting made in the other kind of layout loads.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/plugins/host_tables.h"
#include "plugin-framework/multi_tap_layout.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "tests/plugins/delay/delay_test_support.h"

namespace {

using namespace delay_test;
using Shell = CMultiTapDelayShell;

long Tap(long tap, long offset) { return Shell::TapIndex(tap, offset); }
constexpr long kEditRadius = 675 + 9;
constexpr size_t kInfoWords = 84;  // after the Info chunk's tag and length

// Stereo pans edited, surround pans edited, stereo valid, surround valid.
std::vector<uint32_t> PanFlags(CPlugInShell& shell) {
    const auto record = Export(shell);
    return {WordAt(record, kInfoWords), WordAt(record, kInfoWords + 4), WordAt(record, kInfoWords + 8),
            WordAt(record, kInfoWords + 12)};
}

float Get(CPlugInShell& shell, long index) {
    float value = NAN;
    shell.GetParameter(index, &value);
    return value;
}

std::string Name(CPlugInShell& shell, long index) {
    char name[64] = {};
    shell.GetController(index)->GetName(name, sizeof name);
    return name;
}

bool Hidden(CPlugInShell& shell, long index) { return shell.GetController(index)->IsHidden(); }

class MultiTapSurroundShell : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFamily();
        host.channelPosition = [](long layout, long channel) { return SpeakerAngle(layout, channel); };
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }
    std::unique_ptr<Shell> Make(long inputs, long outputs) { return Start<Shell>(host, inputs, outputs); }
    CTestHost host;
};

struct TLayoutCase {
    long inputs, outputs;
    const char* angleName;
    const char* radiusName;
    float radius;
    bool amountShown, percentSpreadShown, angleShown, degreeSpreadShown, radiusShown, diversity;
};

TEST_F(MultiTapSurroundShell, PanControllersFollowTheLayout) {
    const TLayoutCase cases[] = {
        {1, 1, "Pan Angle A", "Pan Radius (Diversity) A", 70.0f, false, false, false, false, false, false},
        {2, 2, "Pan Angle A", "Pan Radius (Diversity) A", 70.0f, true, true, false, false, false, false},
        {1, 6, "Pan Angle A", "Pan Radius (Diversity) A", 70.0f, false, false, true, false, true, true},
        {2, 8, "Pan Angle A", "Pan Radius (Diversity) A", 70.0f, false, false, true, true, true, true},
        {6, 6, "Pan Direction A", "Pan Radius (Amount) A", 0.0f, false, false, true, false, true, false},
    };
    for (const TLayoutCase& c : cases) {
        const std::string layout = std::to_string(c.inputs) + " to " + std::to_string(c.outputs);
        auto shell = Make(c.inputs, c.outputs);
        ASSERT_NE(shell, nullptr) << layout;
        EXPECT_EQ(Name(*shell, Tap(0, 7)), c.angleName) << layout;
        EXPECT_EQ(Name(*shell, Tap(0, 9)), c.radiusName) << layout;
        EXPECT_FLOAT_EQ(Get(*shell, Tap(0, 9)), c.radius) << layout;
        EXPECT_FLOAT_EQ(Get(*shell, Tap(0, 8)), 90.0f) << layout;
        EXPECT_EQ(!Hidden(*shell, Tap(0, 5)), c.amountShown) << layout;
        EXPECT_EQ(!Hidden(*shell, Tap(0, 6)), c.percentSpreadShown) << layout;
        EXPECT_EQ(!Hidden(*shell, Tap(0, 7)), c.angleShown) << layout;
        EXPECT_EQ(!Hidden(*shell, Tap(0, 8)), c.degreeSpreadShown) << layout;
        EXPECT_EQ(!Hidden(*shell, Tap(0, 9)), c.radiusShown) << layout;
        EXPECT_EQ(shell->GetController(Shell::kDiversity) != nullptr, c.diversity) << layout;
        // A new surround instance has valid surround pans, a stereo one
        // valid stereo pans, and neither edited.
        const bool surround = c.outputs > 2;
        EXPECT_EQ(PanFlags(*shell), (std::vector<uint32_t>{0, 0, surround ? 0u : 1u, surround ? 1u : 0u})) << layout;
    }
}

// "Diversity" shows the displayed tap's radius from the other end.
TEST_F(MultiTapSurroundShell, DiversityMirrorsTheDisplayedTapsRadius) {
    auto shell = Make(2, 6);
    ASSERT_NE(shell, nullptr);
    EXPECT_FLOAT_EQ(Get(*shell, Shell::kDiversity), 30.0f);
    shell->SetParameter(multitap::kDisplayedTap, 0.0f);
    shell->SetParameter(kEditRadius, 80.0f);
    EXPECT_FLOAT_EQ(Get(*shell, Shell::kDiversity), 20.0f);
    EXPECT_FLOAT_EQ(Get(*shell, Tap(0, 9)), 80.0f) << "the edit block stands for the displayed tap";
    shell->SetParameter(Shell::kDiversity, 75.0f);
    EXPECT_FLOAT_EQ(Get(*shell, kEditRadius), 25.0f);
    EXPECT_FLOAT_EQ(Get(*shell, Tap(0, 9)), 25.0f);
}

// A surround tap's balance starts with no radius, where its direction does
// nothing: the user's first edit of the direction gives it a third.
TEST_F(MultiTapSurroundShell, EditingTheDirectionGivesABalanceItsFirstRadius) {
    auto shell = Make(6, 6);
    ASSERT_NE(shell, nullptr);
    CCTRLController* direction = shell->GetController(Tap(1, 7));
    direction->SetTouched(true, nullptr);
    direction->SetValue(45.0f, kReasonUser, nullptr);
    direction->SetTouched(false, nullptr);
    EXPECT_EQ(shell->GetParameterStep(Tap(1, 9)), 33);
    // Once the radius is on, it is left to the user.
    shell->SetParameter(Tap(1, 9), 0.0f);
    direction->SetTouched(true, nullptr);
    direction->SetValue(90.0f, kReasonUser, nullptr);
    direction->SetTouched(false, nullptr);
    EXPECT_EQ(shell->GetParameterStep(Tap(1, 9)), 0);
    EXPECT_EQ(shell->GetParameterStep(Tap(2, 9)), 0) << "other taps keep theirs";
}

TEST_F(MultiTapSurroundShell, PanEditsAreKeptByKindOfLayout) {
    auto stereo = Make(2, 2);
    ASSERT_NE(stereo, nullptr);
    stereo->SetParameter(Tap(0, 5), 30.0f);
    EXPECT_EQ(PanFlags(*stereo), (std::vector<uint32_t>{1, 0, 1, 0}));
    auto surround = Make(2, 6);
    ASSERT_NE(surround, nullptr);
    surround->SetParameter(Tap(0, 9), 30.0f);
    EXPECT_EQ(PanFlags(*surround), (std::vector<uint32_t>{0, 1, 0, 1}));
    auto flipped = Make(1, 6);
    ASSERT_NE(flipped, nullptr);
    flipped->SetParameter(Tap(0, 12), 1.0f);
    EXPECT_EQ(PanFlags(*flipped), (std::vector<uint32_t>{0, 1, 0, 1}));
    // Read with flag 1, a setting counts as unedited, and the pans of the
    // other kind of layout no longer as valid.
    const auto record = Export(*stereo);
    ASSERT_TRUE(surround->ImportSetting(record.data(), long(record.size()), 1));
    EXPECT_EQ(PanFlags(*surround), (std::vector<uint32_t>{0, 0, 0, 1}));
    ASSERT_TRUE(stereo->ImportSetting(record.data(), long(record.size()), 1));
    EXPECT_EQ(PanFlags(*stereo), (std::vector<uint32_t>{0, 0, 1, 0}));
}

// An older stereo setting has no "Info" chunk: it is taken as made in
// stereo.
std::vector<unsigned char> WithoutInfo(std::vector<unsigned char> record) {
    record.erase(record.begin() + 76, record.begin() + 100);
    const uint32_t size = uint32_t(record.size());
    std::memcpy(record.data(), &size, sizeof size);
    return record;
}

struct TStereoToSurround {
    const char* what;
    long inputs, outputs;
    bool info;
    float radius;
};

// Amount 100 points a quarter circle right (45 degrees); spread 100 opens
// half the circle (180 degrees). A balance radius comes from the amount and
// the narrowness of the spread; a diversity radius returns to its default.
TEST_F(MultiTapSurroundShell, StereoSettingsConvertToSurroundPans) {
    auto stereo = Make(2, 2);
    ASSERT_NE(stereo, nullptr);
    stereo->SetParameter(Tap(0, 5), 100.0f);
    stereo->SetParameter(Tap(0, 6), 100.0f);
    stereo->SetParameter(Tap(0, 7), -20.0f);  // a hidden surround value the setting still holds
    const auto record = Export(*stereo);
    const TStereoToSurround cases[] = {
        {"stereo to 5.1", 2, 6, true, 70.0f},
        {"stereo to 5.1, no Info", 2, 6, false, 70.0f},
        {"5.1 to 5.1, no Info", 6, 6, false, 100.0f * 0.5f + (100.0f - 100.0f) * 0.4f},
    };
    for (const TStereoToSurround& c : cases) {
        auto surround = Make(c.inputs, c.outputs);
        ASSERT_NE(surround, nullptr) << c.what;
        surround->SetParameter(Tap(0, 9), 12.0f);
        const auto loaded = c.info ? record : WithoutInfo(record);
        ASSERT_TRUE(surround->ImportSetting(loaded.data(), long(loaded.size()), 0)) << c.what;
        EXPECT_NEAR(Get(*surround, Tap(0, 7)), 45.0f, 1e-4) << c.what;
        EXPECT_NEAR(Get(*surround, Tap(0, 8)), 180.0f, 1e-4) << c.what;
        EXPECT_NEAR(Get(*surround, Tap(0, 9)), c.radius, 1e-4) << c.what;
        EXPECT_FLOAT_EQ(Get(*surround, Tap(0, 5)), 100.0f) << c.what << ": the stereo pans are kept";
        // Converted, the surround pans are now valid; the conversion itself
        // is no edit: the setting had none of the surround pans.
        const auto flags = PanFlags(*surround);
        EXPECT_EQ(flags[3], 1u) << c.what;
        EXPECT_EQ(flags[1], 0u) << c.what;
    }
}

struct TSurroundToStereo {
    float angle, spread;
    float amount, percentSpread;
};

// A direction's front half maps onto the stereo amount, the sides to full
// left or right, and a rear direction mirrors forward with its spread
// reversed, since its left and right are swapped. The amount and spread
// controllers keep whole percents.
TEST_F(MultiTapSurroundShell, SurroundSettingsConvertToStereoPans) {
    const TSurroundToStereo cases[] = {
        {150.0f, 90.0f, (180.0f - 150.0f) * 2.2222223f, -90.0f * 0.5555556f},
        {-150.0f, 90.0f, (-180.0f + 150.0f) * 2.2222223f, -90.0f * 0.5555556f},
        {30.0f, -36.0f, 30.0f * 2.2222223f, -36.0f * 0.5555556f},
        {90.0f, 180.0f, 100.0f, 100.0f},
        {120.0f, 180.0f, 100.0f, -100.0f},
        {-60.0f, 0.0f, -100.0f, 0.0f},
    };
    for (const TSurroundToStereo& c : cases) {
        auto surround = Make(2, 6);
        ASSERT_NE(surround, nullptr);
        surround->SetParameter(Tap(0, 7), c.angle);
        surround->SetParameter(Tap(0, 8), c.spread);
        const auto record = Export(*surround);
        auto stereo = Make(2, 2);
        ASSERT_NE(stereo, nullptr);
        ASSERT_TRUE(stereo->ImportSetting(record.data(), long(record.size()), 0));
        EXPECT_FLOAT_EQ(Get(*stereo, Tap(0, 5)), std::round(c.amount)) << c.angle;
        EXPECT_FLOAT_EQ(Get(*stereo, Tap(0, 6)), std::round(c.percentSpread)) << c.angle;
        EXPECT_FLOAT_EQ(Get(*stereo, Tap(0, 7)), c.angle) << c.angle << ": the surround pans are kept";
        EXPECT_EQ(PanFlags(*stereo)[2], 1u);
    }
}

TEST_F(MultiTapSurroundShell, SettingsRoundTripIn51) {
    auto shell = Make(6, 6);
    ASSERT_NE(shell, nullptr);
    const std::pair<long, float> values[] = {
        {Tap(0, 7), -120.0f}, {Tap(0, 9), 80.0f},  {Tap(0, 12), 1.0f},  {Tap(4, 0), 1.0f}, {Tap(4, 1), 250.0f},
        {Tap(4, 3), -10.0f},  {Tap(4, 7), 60.0f},  {Tap(4, 9), 40.0f}, {multitap::kFeedbackTapMenu, 4.0f},
        {multitap::kFeedbackSwitch, 1.0f},
    };
    for (const auto& [index, value] : values) shell->SetParameter(index, value);
    const auto record = Export(*shell);
    auto other = Make(6, 6);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->ImportSetting(record.data(), long(record.size()), 0));
    for (long index = 1; index < Shell::kControllerCount; ++index) {
        if (!shell->GetController(index) || index == Shell::kCopyPasteAction) continue;
        EXPECT_FLOAT_EQ(Get(*other, index), Get(*shell, index)) << index;
    }
    EXPECT_EQ(Export(*other), record);
    // The loaded instance sounds like the one that was saved.
    Signals ins(6, Impulse(12000, 0.5f));
    shell->ResetDSP();
    other->ResetDSP();
    EXPECT_EQ(RunShell(*other, ins, 6), RunShell(*shell, ins, 6));
}

}  // namespace
