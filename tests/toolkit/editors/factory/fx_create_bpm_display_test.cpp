// The standard factory's tempo readout: its frame, registration and three
// bound values, and the layout of its characters: large ones in 23-pixel
// places from the left edge (units next to the point), the point low in the
// gap after the units, one small decimal in the lower right corner, each
// with its own image set.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/special/blink_seven_segment.h"
#include "toolkit/views/special/seven_segment.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;

constexpr long kReadoutId = 7;
constexpr const char* kCharacters = "-0123456789";

std::string LargeName(char c) { return c == '-' ? "fx_digit_bpmminus" : std::string("fx_digit_bpm") + c; }
std::string SmallName(char c) { return LargeName(c) + "s"; }

// Units, tens, hundreds in that order, each place ten times as sensitive
// as the one to its right; then the one decimal; large images left of the
// point, the small set right of it.
void ExpectTempoLayout(GEdit7Segment& readout) {
    struct Place {
        float x, y, sensitivity;
    };
    const Place digits[3] = {{46, 0, 0.02f}, {23, 0, 0.2f}, {0, 0, 2.0f}};
    ASSERT_EQ(readout.GetDigitCount(), 3);
    for (long k = 0; k < 3; ++k) {
        const GEdit7Segment::GDigit got = readout.GetDigitPosition(k);
        EXPECT_EQ(got.x, digits[k].x) << k;
        EXPECT_EQ(got.y, digits[k].y) << k;
        EXPECT_FLOAT_EQ(got.sensitivity, digits[k].sensitivity) << k;
    }
    ASSERT_EQ(readout.GetDecimalCount(), 1);
    const GEdit7Segment::GDigit decimal = readout.GetDecimalPosition(0);
    EXPECT_EQ(decimal.x, 73);
    EXPECT_EQ(decimal.y, 9);
    EXPECT_FLOAT_EQ(decimal.sensitivity, 0.002f);

    for (const char* c = kCharacters; *c; ++c) {
        const auto code = static_cast<unsigned char>(*c);
        const GRP<GImage> large = readout.GetImage(GEdit7Segment::kDigitImageBase + code);
        const GRP<GImage> small = readout.GetImage(GEdit7Segment::kDecimalImageBase + code);
        ASSERT_TRUE(large && small) << *c;
        EXPECT_EQ(large->GetName(), LargeName(*c));
        EXPECT_EQ(small->GetName(), SmallName(*c));
    }
    EXPECT_EQ(readout.GetHighestDigitChar(), '9');
    EXPECT_EQ(readout.GetHighestDecimalChar(), '9');
}

class FXCreateBPMDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        for (const char* c = kCharacters; *c; ++c) {
            CacheImage(LargeName(*c).c_str(), 21, 28);
            CacheImage(SmallName(*c).c_str(), 11, 19);
        }
        CacheImage("fx_digit_bpmdot", 6, 3);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-bpm-display-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

TEST_F(FXCreateBPMDisplayTest, TheReadoutHasTheTabledPlacesImagesPointAndCover) {
    GBlinkEdit7Segment* readout = nullptr;
    ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                  GFXCreate factory(&shell);
                  factory.SetParent(root);
                  readout = factory.CreateBPMDisplay(kReadoutId, kGain, kShape, kSeven, 97, 27);
              }),
              1);
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(shell_.GetControl(kReadoutId), readout);
    EXPECT_EQ(readout->GetFrame(), (GView::Rect{97, 27, 97 + 84, 27 + 28}));
    const long parameters[3] = {kGain, kShape, kSeven};
    for (long id = 0; id < 3; ++id) {
        const GRP<GValue> value = readout->GetValueObject(id);
        ASSERT_TRUE(value) << id;
        EXPECT_EQ(value->GetParameterId(), parameters[id]) << id;
    }

    ExpectTempoLayout(*readout);
    const GRP<GImage> point = readout->GetImage(GEdit7Segment::kPointImage);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetName(), "fx_digit_bpmdot");
    EXPECT_EQ(readout->GetImageOffset(GEdit7Segment::kPointImage), (GGeoPoint<float>{67, 25}));
    EXPECT_EQ(readout->GetOverlayColor(), (GRGB{255, 38, 46, 57}));
}

// The plain readout: no blinking, the same layout, its values bound where
// a parameter is given.
TEST_F(FXCreateBPMDisplayTest, TheTaktorenReadoutHasTheSameLayoutWithoutBlinking) {
    GEdit7Segment* readout = nullptr;
    ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                  GFXCreate factory(&shell);
                  factory.SetParent(root);
                  readout = factory.CreateTaktorenDisplay(kReadoutId, kGain, 0, kSeven, 10, 20);
              }),
              1);
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(dynamic_cast<GBlinkEdit7Segment*>(readout), nullptr);
    EXPECT_EQ(shell_.GetControl(kReadoutId), readout);
    EXPECT_EQ(readout->GetFrame(), (GView::Rect{10, 20, 10 + 84, 20 + 28}));
    EXPECT_EQ(readout->GetValueParamId(0), kGain);
    EXPECT_EQ(readout->GetValueParamId(1), 0);
    EXPECT_EQ(readout->GetValueParamId(2), kSeven);
    ExpectTempoLayout(*readout);
    const GRP<GImage> point = readout->GetImage(GEdit7Segment::kPointImage);
    ASSERT_TRUE(point);
    EXPECT_EQ(readout->GetImageOffset(GEdit7Segment::kPointImage), (GGeoPoint<float>{67, 25}));
}

}  // namespace
