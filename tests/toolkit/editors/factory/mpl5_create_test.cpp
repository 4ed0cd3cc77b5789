// The organ-look factory: what each operation makes, where, with which
// images and geometry, and that it is registered and bound.

#include "toolkit/editors/factory/mpl5_create.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "tests/toolkit/golden_png.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/knobs/fx_pot.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/controls/light_button.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/controls/text_display.h"
#include "toolkit/views/special/organ_wheel.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;
using Point = GGeoPoint<float>;
using Rect = GView::Rect;

class MPL5CreateTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        for (const char* name : {"mpl5_button_08", "mpl5_thumb_01", "mpl5_thumb_02", "mpl5_thumb_03", "mpl5_rad_01",
                                 "mpl5_rad_02", "mpl5_rad_03", "mpl5_rad_04", "mpl5_lin_01", "mpl5_lin_02",
                                 "mpl5_lin_03", "mpl5_lin_04", "mpl5_lin_05"})
            CacheImage(name, 24, 24);
        // Three frames of 18 x 14 stacked.
        CacheImage("mpl5_light_strip", 18, 14, 1, 3);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }
    void Build(const std::function<void(GMPL5Create&)>& lay) {
        ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GMPL5Create factory(&shell);
                      factory.SetParent(root);
                      lay(factory);
                  }),
                  1);
    }
    static std::string ImageName(GImageArrayMixin& images, long id) {
        GRP<GImage> image = images.GetImage(id);
        return image ? image->GetName() : std::string("<none>");
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-mpl5-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

TEST_F(MPL5CreateTest, TextDefaults) {
    GMPL5Create factory(&shell_);
    EXPECT_EQ(factory.GetTextSize(), 9.0f);
    EXPECT_EQ(factory.GetTextAlignment(), 5);
    EXPECT_EQ(factory.GetTextFont(), gDefaultText.GetTextFont());
    EXPECT_TRUE(factory.GetBindToShell());
}

TEST_F(MPL5CreateTest, FieldsShareTheButtonImageAndTextRectangle) {
    Build([&](GMPL5Create& factory) {
        GPopUpMenu* edit = factory.CreateEditField(10, kShape, 20, 30, 80, 16);
        GPopUpMenu* edit2 = factory.CreateEditField2(11, kShape, 20, 50, 80, 16);
        GPopUpMenu* edit3 = factory.CreateEditField3(12, kShape, 20, 70, 80, 16);
        GTextDisplay* display = factory.CreateTextDisplay(13, kGain, 20, 90, 60, 14);
        GTextControl* field = factory.CreateTextField(14, kGain, 20, 110, 60, 14);
        for (GPopUpMenu* menu : {edit, edit2, edit3}) {
            EXPECT_EQ(menu->GetTextRect(), (Rect{9, 0, 80, 16}));
            EXPECT_EQ(ImageName(*menu, 0), "mpl5_button_08");
            EXPECT_EQ(menu->GetValueParamId(0), kShape);
        }
        EXPECT_EQ(edit->GetFrame(), (Rect{20, 30, 100, 46}));
        EXPECT_EQ(display->GetTextRect(), (Rect{9, 0, 60, 14}));
        EXPECT_EQ(field->GetTextRect(), (Rect{9, 0, 60, 14}));
        EXPECT_EQ(field->GetFrame(), (Rect{20, 110, 80, 124}));
        for (long id = 10; id <= 14; ++id) EXPECT_NE(shell_.GetControl(id), nullptr);
        EXPECT_EQ(shell_.GetControl(14)->GetValueParamId(0), kGain);
    });
}

TEST_F(MPL5CreateTest, KnobsAndPotsByTheirTable) {
    struct Row {
        const char* name;
        std::function<GFXKnob*(GMPL5Create&)> make;
        Rect frame;
        Point centre;
        float radius, start, end;
        const char* thumb;
        const char* body;
        Point thumbOffset;
        float inner, outer;
        bool pot;
    };
    const std::vector<Row> rows{
        {"knob", [](GMPL5Create& f) { return f.CreateKnob(10, kPan, 5, 6); }, {5, 6, 39, 40}, {17, 17}, 0, 228,
         312, "mpl5_thumb_03", "mpl5_rad_01", {16, 16}, 18, 30, true},
        {"knob 4", [](GMPL5Create& f) { return f.CreateKnob4(10, kPan, 5, 6); }, {5, 6, 39, 40}, {17, 17}, 0, 228,
         312, "mpl5_thumb_03", "mpl5_rad_04", {16, 16}, 18, 30, true},
        {"small", [](GMPL5Create& f) { return f.CreateSmallKnob(10, kPan, 5, 6); }, {5, 6, 41, 36}, {20, 16}, 0,
         228, 312, "mpl5_thumb_03", "mpl5_rad_02", {16, 16}, 18, 30, true},
        {"big", [](GMPL5Create& f) { return f.CreateBigKnob(10, kPan, 5, 6); }, {5, 6, 71, 64}, {32.5f, 31.5f},
         22, 270, -33, "mpl5_thumb_02", "mpl5_rad_03", {28.5f, 32.5f}, 22, 35, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        shell_.CloseEditor();
        Build([&](GMPL5Create& factory) {
            GFXKnob* knob = row.make(factory);
            EXPECT_EQ(dynamic_cast<GFXPot*>(knob) != nullptr, row.pot);
            EXPECT_EQ(knob->GetFrame(), row.frame);
            EXPECT_EQ(knob->GetCenter(0), row.centre);
            EXPECT_FLOAT_EQ(knob->GetRadius(0), row.radius);
            EXPECT_FLOAT_EQ(knob->GetStartAngle(0), row.start);
            EXPECT_FLOAT_EQ(std::fmod(knob->GetEndAngle(0) + 360.0f, 360.0f), std::fmod(row.end + 360.0f, 360.0f));
            EXPECT_EQ(ImageName(*knob, 0), row.thumb);
            EXPECT_EQ(ImageName(*knob, 2), row.body);
            EXPECT_EQ(knob->GSliderRadial::GetThumbOffset(0), row.thumbOffset);
            EXPECT_FLOAT_EQ(knob->GetInnerRadius(0), row.inner);
            EXPECT_FLOAT_EQ(knob->GetOuterRadius(0), row.outer);
            EXPECT_EQ(shell_.GetControl(10), knob);
            EXPECT_EQ(knob->GetValueParamId(0), kPan);
        });
    }
}

TEST_F(MPL5CreateTest, SmallKnobHasItsAuxiliaryAngle) {
    Build([&](GMPL5Create& factory) {
        EXPECT_FLOAT_EQ(factory.CreateSmallKnob(10, kPan, 5, 6)->GetAuxAngle(0), 180.0f);
    });
}

TEST_F(MPL5CreateTest, WheelsAndFadersByTheirTable) {
    struct Row {
        const char* name;
        std::function<GSliderLinear*(GMPL5Create&)> make;
        Rect frame;
        Point start, end, thumbOffset;
        const char* track;
        const char* thumb;
    };
    const std::vector<Row> rows{
        {"wheel", [](GMPL5Create& f) { return f.CreateWheel(10, kGain, 5, 6); }, {5, 6, 17, 71}, {0, 65}, {0, 0},
         {0, 0}, "mpl5_lin_03", "<none>"},
        {"wheel 4", [](GMPL5Create& f) { return f.CreateWheel4(10, kGain, 5, 6); }, {5, 6, 17, 71}, {3, 65},
         {3, 0}, {0, 0}, "mpl5_lin_04", "<none>"},
        {"horizontal", [](GMPL5Create& f) { return f.CreateHorizontalWheel(10, kGain, 5, 6); }, {5, 6, 58, 19},
         {52, 4}, {1, 4}, {0, 0}, "mpl5_lin_05", "<none>"},
        {"fader", [](GMPL5Create& f) { return f.CreateFader(10, kGain, 5, 6); }, {5, 6, 94, 16}, {7, 6}, {81, 6},
         {7, 6}, "mpl5_lin_02", "mpl5_thumb_01"},
        {"centre fader", [](GMPL5Create& f) { return f.CreateCentreFader(10, kGain, 5, 6); }, {5, 6, 94, 16},
         {7, 6}, {81, 6}, {7, 6}, "mpl5_lin_01", "mpl5_thumb_01"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        shell_.CloseEditor();
        Build([&](GMPL5Create& factory) {
            GSliderLinear* slider = row.make(factory);
            EXPECT_EQ(slider->GetFrame(), row.frame);
            EXPECT_EQ(slider->GetTrackStart(0), row.start);
            EXPECT_EQ(slider->GetTrackEnd(0), row.end);
            EXPECT_EQ(slider->GetThumbOffset(0), row.thumbOffset);
            auto* images = dynamic_cast<GImageArrayMixin*>(slider);
            ASSERT_NE(images, nullptr);
            EXPECT_EQ(ImageName(*images, 2), row.track);
            EXPECT_EQ(ImageName(*images, 0), row.thumb);
            EXPECT_EQ(shell_.GetControl(10), slider);
            EXPECT_EQ(slider->GetValueParamId(0), kGain);
        });
    }
}

// The horizontal wheel's minimum is at the right: a higher value sits
// further left; the upright wheels rise from the bottom.
TEST_F(MPL5CreateTest, WheelDirections) {
    Build([&](GMPL5Create& factory) {
        GMPL5Wheel* across = factory.CreateHorizontalWheel(10, kGain, 5, 6);
        GMPL5Wheel* upright = factory.CreateWheel(11, kGain, 5, 6);
        across->SetValue(across->GetMinValue(0), false, false, false, 0, 0);
        upright->SetValue(upright->GetMinValue(0), false, false, false, 0, 0);
        const Point acrossLow = across->GetValuePos(0);
        const Point uprightLow = upright->GetValuePos(0);
        across->SetValue(across->GetMaxValue(0), false, false, false, 0, 0);
        upright->SetValue(upright->GetMaxValue(0), false, false, false, 0, 0);
        EXPECT_LT(across->GetValuePos(0).x, acrossLow.x);
        EXPECT_LT(upright->GetValuePos(0).y, uprightLow.y);
    });
}

TEST_F(MPL5CreateTest, FaderIsBoundBothWays) {
    shell_.GetController(kGain)->SetStep(30, kReasonUser, nullptr);
    GFXSliderLinear* fader = nullptr;
    Build([&](GMPL5Create& factory) { fader = factory.CreateCentreFader(10, kGain, 5, 6); });
    EXPECT_EQ(fader->GetValue(0), 30);
    fader->SetValue(100, true, true, false, 0, 0);
    EXPECT_EQ(shell_.GetParameterStep(kGain), 100);
    shell_.GetController(kGain)->SetStep(220, kReasonUser, nullptr);
    shell_.UpdateControls();
    EXPECT_EQ(fader->GetValue(0), 220);
}

TEST_F(MPL5CreateTest, LightButtonIsOneFrameLarge) {
    Build([&](GMPL5Create& factory) {
        GLightButton* button = factory.CreateLightButton(10, kChoice, 40, 50, "mpl5_light_strip", 1, 0);
        EXPECT_EQ(button->GetFrame(), (Rect{40, 50, 58, 64}));
        EXPECT_EQ(shell_.GetControl(10), button);
        EXPECT_EQ(button->GetValueParamId(0), kChoice);
    });
}

TEST_F(MPL5CreateTest, LightButtonFromARecord) {
    const fs::path path = home_ / "light.png";
    golden_png::WritePng(path.string(), std::vector<uint8_t>(30 * 12 * 4, 200), 30, 12);
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> png{std::istreambuf_iterator<char>(file), {}};
    const std::vector<uint8_t> junk(40, 0x42);
    const GResFormatImagePNG picture{"mpl5-test-record", 0, uint32_t(png.size()), png.data()};
    const GResFormatImagePNG broken{"mpl5-test-broken", 0, uint32_t(junk.size()), junk.data()};
    Build([&](GMPL5Create& factory) {
        GLightButton* button = factory.CreateLightButtonRes(10, kChoice, 4, 5, &picture, 0, 0);
        EXPECT_EQ(button->GetFrame(), (Rect{4, 5, 34, 17}));
        EXPECT_EQ(shell_.GetControl(10), button);
        EXPECT_EQ(button->GetValueParamId(0), kChoice);

        const size_t children = factory.GetParent()->GetChildren().size();
        EXPECT_THROW(factory.CreateLightButtonRes(11, kChoice, 0, 0, &broken, 0, 0), GResException);
        EXPECT_THROW(factory.CreateLightButtonRes(11, kChoice, 0, 0, nullptr, 0, 0), GResException);
        EXPECT_EQ(factory.GetParent()->GetChildren().size(), children);
        EXPECT_EQ(shell_.GetControl(11), nullptr);
    });
}

TEST_F(MPL5CreateTest, MissingImageMakesNothing) {
    Build([&](GMPL5Create& factory) {
        const size_t children = factory.GetParent()->GetChildren().size();
        EXPECT_THROW(factory.CreateLightButton(10, kChoice, 0, 0, "mpl5_no_such", 0, 0), GResException);
        EXPECT_EQ(factory.GetParent()->GetChildren().size(), children);
        EXPECT_EQ(shell_.GetControl(10), nullptr);
    });
}

}  // namespace
