// The table-kept effect controls: what each function makes, where it keeps
// it and how it is bound, both ways, to the test plug-in's parameters.

#include "toolkit/editors/factory/fx_control_functions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear2.h"
#include "toolkit/editors/sliders/fx_slider_linear_text.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/controls/value.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;
using namespace fx_controls;
using Point = GGeoPoint<float>;
using Rect = GView::Rect;

class FxControlFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        for (const char* name : {"fx_thumb_01_00", "fx_thumb_02_00", "fx_thumb_03_00", "fx_thumb_04_00",
                                 "fx_thumb_05_00", "fx_thumb_06_00", "fx_thumb_07_00", "fx_thumb_08_00",
                                 "fx_thumb_09_00", "fx_thumb_10_00", "fx_rad_01_00", "fx_rad_02_00", "fx_rad_03_00",
                                 "fx_horiz_01_00", "fx_horiz_02_00", "fx_horiz_03_00", "fx_horiz_04_00",
                                 "fx_vert_01_00", "fx_vert_03_00", "fx_menu_back"})
            CacheImage(name, 24, 24);
        // Four frames of 20 x 16 side by side.
        CacheImage("fx_button_strip", 20, 16, 4, 1);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }
    void Build(const std::function<void(const TPlace&)>& lay) {
        ASSERT_EQ(shell_.BuildWith(
                      [&](CFactoryTestShell& shell, GView* root) { lay({&shell, &shell, root, &table_}); }),
                  1);
    }
    static std::string ImageName(GImageArrayMixin& images, long id) {
        GRP<GImage> image = images.GetImage(id);
        return image ? image->GetName() : std::string("<none>");
    }
    CCTRLController& Controller(long index) { return *shell_.GetController(index); }
    GTextControl* LabelAt(long id) { return dynamic_cast<GTextControl*>(table_[static_cast<size_t>(id)]); }

    fs::path home_ = fs::temp_directory_path() / ("fx-functions-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
    ControlTable table_ = ControlTable(12, nullptr);
};

// One row per knob: frame, centre, radius, angles, body image and label.
TEST_F(FxControlFunctionsTest, KnobsByTheirTable) {
    struct Row {
        const char* name;
        std::function<GFXKnob*(const TPlace&)> make;
        Rect frame;
        Point centre;
        float radius, start, end;
        const char* body;
        Rect label;
    };
    const std::vector<Row> rows{
        {"64", [](const TPlace& p) { return CreateFxKnob64(p, kPan, 20, 30, 0, 1, 2, 8, 66); }, {20, 30, 84, 94},
         {31, 31}, 20, 250, -70, "fx_rad_02_00", {28, 96, 76, 108}},
        {"74", [](const TPlace& p) { return CreateFxKnob74(p, kPan, 20, 30, 0, 1, 2); }, {20, 30, 94, 103},
         {35, 35}, 24, 270, 270, "fx_rad_03_00", {30, 104, 78, 116}},
        {"74 label", [](const TPlace& p) { return CreateFxKnob74Label(p, kPan, 20, 30, 0, 1, 2, 4, 3); },
         {20, 30, 94, 103}, {35, 35}, 24, 250, -70, "fx_rad_01_00", {34, 107, 86, 119}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        table_.assign(12, nullptr);
        shell_.CloseEditor();
        Build([&](const TPlace& place) {
            GFXKnob* knob = row.make(place);
            EXPECT_EQ(table_[1], knob);
            EXPECT_EQ(knob->GetFrame(), row.frame);
            EXPECT_EQ(knob->GetCenter(0), row.centre);
            EXPECT_FLOAT_EQ(knob->GetRadius(0), row.radius);
            EXPECT_FLOAT_EQ(knob->GetStartAngle(0), row.start);
            EXPECT_FLOAT_EQ(std::fmod(knob->GetEndAngle(0) + 360.0f, 360.0f), std::fmod(row.end + 360.0f, 360.0f));
            EXPECT_EQ(knob->GSliderRadial::GetThumbOffset(0), (Point{11.5f, 11.5f}));
            EXPECT_EQ(ImageName(*knob, 0), "fx_thumb_01_00");
            EXPECT_EQ(ImageName(*knob, 2), row.body);
            EXPECT_EQ(knob->GetValueParamId(0), kPan);
            // Kept in the caller's table only.
            EXPECT_EQ(shell_.GetControl(1), nullptr);
            ASSERT_NE(LabelAt(2), nullptr);
            EXPECT_EQ(LabelAt(2)->GetFrame(), row.label);
            EXPECT_EQ(LabelAt(2)->GetValueParamId(0), kPan);
        });
    }
}

// Track start and end, thumb offset, images and label place of the
// one-value sliders and faders. Faders take the colour scheme even of index
// 0, which names their recoloured images "_0".
TEST_F(FxControlFunctionsTest, SlidersAndFadersByTheirTable) {
    struct Row {
        const char* name;
        std::function<GSliderLinear*(const TPlace&)> make;
        Rect frame;
        Point start, end, thumbOffset;
        const char* thumb;
        const char* bar;
        long labelId;
        Rect label;
    };
    const std::vector<Row> rows{
        {"slider", [](const TPlace& p) { return CreateFxSlider(p, kGain, 10, 40, 200, 5, 0, 1, 2, 120); },
         {10, 40, 154, 65}, {12, 12}, {120, 12}, {11.5f, 11.5f}, "fx_thumb_01_00", "fx_horiz_01_00", 2,
         {200, 5, 250, 17}},
        {"165", [](const TPlace& p) { return CreateFxSlider165(p, kGain, 10, 40, 0, 1, 2, 150); },
         {10, 40, 175, 65}, {12, 12}, {150, 12}, {12, 12}, "fx_thumb_01_00", "fx_horiz_04_00", 2,
         {10 + 150 - 44, 27, 10 + 150 - 44 + 50, 39}},
        {"label end", [](const TPlace& p) { return CreateFxSliderLabelEnd(p, kGain, 10, 40, 0, 1, 2, 131); },
         {10, 40, 154, 65}, {12, 12}, {131, 12}, {11.5f, 11.5f}, "fx_thumb_01_00", "fx_horiz_01_00", 2,
         {10 + 131 - 41, 27, 10 + 131 - 41 + 50, 39}},
        {"vertical", [](const TPlace& p) { return CreateFxVerticalSlider(p, kGain, 30, 20, 0, 1, 2, 100); },
         {30, 20, 55, 120}, {12, 88}, {12, 12}, {11.5f, 11.5f}, "fx_thumb_01_00", "fx_vert_01_00", 2,
         {18, 140, 66, 152}},
        {"vertical near", [](const TPlace& p) { return CreateFxVerticalSliderNear(p, kGain, 30, 20, 0, 1, 2, 100); },
         {30, 20, 55, 120}, {12, 88}, {12, 12}, {11.5f, 11.5f}, "fx_thumb_01_00", "fx_vert_01_00", 2,
         {18, 121, 66, 133}},
        {"fader", [](const TPlace& p) { return CreateFxFader(p, kGain, 5, 6, 0, 1); }, {5, 6, 61, 164}, {39, 143},
         {39, 13}, {40, 12}, "fx_thumb_08_00_0", "fx_vert_03_00_0", 0, {}},
        {"narrow", [](const TPlace& p) { return CreateFxFaderNarrow(p, kGain, 5, 6, 0, 1); }, {5, 6, 59, 164},
         {15, 143}, {15, 13}, {15, 12}, "fx_thumb_07_00_0", "fx_vert_03_00_0", 0, {}},
        {"fader 6", [](const TPlace& p) { return CreateFxFader6(p, kGain, 5, 6, 0, 1); }, {5, 6, 61, 164},
         {41, 143}, {41, 13}, {40, 12}, "fx_thumb_06_00_0", "fx_vert_03_00_0", 0, {}},
        {"fader 5", [](const TPlace& p) { return CreateFxFader5(p, kGain, 5, 6, 0, 1); }, {5, 6, 61, 164},
         {15, 143}, {15, 13}, {15, 12}, "fx_thumb_05_00_0", "fx_vert_03_00_0", 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        table_.assign(12, nullptr);
        shell_.CloseEditor();
        Build([&](const TPlace& place) {
            GSliderLinear* slider = row.make(place);
            EXPECT_EQ(table_[1], slider);
            EXPECT_EQ(slider->GetFrame(), row.frame);
            EXPECT_EQ(slider->GetTrackStart(0), row.start);
            EXPECT_EQ(slider->GetTrackEnd(0), row.end);
            EXPECT_EQ(slider->GetThumbOffset(0), row.thumbOffset);
            auto* images = dynamic_cast<GImageArrayMixin*>(slider);
            ASSERT_NE(images, nullptr);
            EXPECT_EQ(ImageName(*images, 0), row.thumb);
            EXPECT_EQ(ImageName(*images, 2), row.bar);
            EXPECT_EQ(slider->GetValueParamId(0), kGain);
            if (row.labelId > 0) {
                ASSERT_NE(LabelAt(row.labelId), nullptr);
                EXPECT_EQ(LabelAt(row.labelId)->GetFrame(), row.label);
            } else {
                EXPECT_EQ(table_[2], nullptr);
            }
        });
    }
}

TEST_F(FxControlFunctionsTest, FaderTextOffsetsAndColourForEveryIndex) {
    Build([&](const TPlace& place) {
        GFXSliderLinearText* fader = CreateFxFader(place, kGain, 5, 6, 0, 1);
        EXPECT_EQ(fader->GetTextOffset(), (Point{-39, -4}));
        EXPECT_EQ(CreateFxFaderNarrow(place, kGain, 5, 6, 0, 3)->GetTextOffset(), (Point{5, -4}));
        EXPECT_EQ(CreateFxFader6(place, kGain, 5, 6, 0, 4)->GetTextOffset(), (Point{-39, -5}));
        GFXSliderLinearText* green = CreateFxFader5(place, kGain, 5, 6, 2, 5);
        EXPECT_EQ(green->GetTextOffset(), (Point{5, -4}));
        EXPECT_EQ(green->GetTextInfo(0, 0).GetTextColor(), gColourGreen);
        EXPECT_EQ(green->GetTextInfo(0, 0).GetTextSize(), 11.0f);
        EXPECT_EQ(ImageName(*green, 0), "fx_thumb_05_00_2");
    });
}

TEST_F(FxControlFunctionsTest, ColourIndexColoursControlAndLabels) {
    Build([&](const TPlace& place) {
        GFXSliderLinear* plain = CreateFxSlider(place, kGain, 10, 40, 200, 5, 0, 1, 2, 120);
        EXPECT_EQ(ImageName(*plain, 0), "fx_thumb_01_00");
        // Index 0 names no colour: the label stays readable.
        EXPECT_EQ(LabelAt(2)->GetTextInfo(0, 0).GetTextColor(), gDefaultText.GetTextColor());
        GFXKnob* knob = CreateFxKnob74(place, kPan, 20, 30, 5, 3, 4);
        EXPECT_EQ(ImageName(*knob, 2), "fx_rad_03_00_5");
        EXPECT_EQ(LabelAt(4)->GetTextInfo(0, 0).GetTextColor(), gColourOrange);
        EXPECT_EQ(LabelAt(4)->GetTextInfo(0, 0).GetTextSize(), 11.0f);
    });
}

TEST_F(FxControlFunctionsTest, TwoValueSlidersBindBothParameters) {
    Build([&](const TPlace& place) {
        CreateFxDoubleSlider(place, kGain, kPan, 10, 50, 0, 1, 2, 3);
        auto* slider = dynamic_cast<GFXSliderLinear2*>(table_[1]);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->GetFrame(), (Rect{10, 50, 154, 92}));
        EXPECT_EQ(slider->GetTrackStart(0), (Point{12, 13}));
        EXPECT_EQ(slider->GetTrackEnd(1), (Point{132, 34}));
        EXPECT_EQ(slider->GetThumbOffset(0), (Point{11.5f, 12}));
        EXPECT_EQ(slider->GetThumbOffset(1), (Point{11.5f, 15}));
        EXPECT_EQ(ImageName(*slider, 5), "fx_horiz_02_00");
        EXPECT_EQ(slider->GetValueParamId(0), kGain);
        EXPECT_EQ(slider->GetValueParamId(1), kPan);
        EXPECT_EQ(LabelAt(2)->GetFrame(), (Rect{100, 37, 148, 49}));
        EXPECT_EQ(LabelAt(2)->GetValueParamId(0), kGain);
        EXPECT_EQ(LabelAt(3)->GetFrame(), (Rect{100, 99, 148, 111}));
        EXPECT_EQ(LabelAt(3)->GetValueParamId(0), kPan);

        CreateFxDoubleSlider2(place, kGain, kPan, 10, 50, 0, 4, 5, 6);
        EXPECT_EQ(dynamic_cast<GSliderLinear*>(table_[4])->GetTrackStart(1), (Point{12, 33}));

        // Any label id other than 0 makes the mirror slider's label.
        const size_t before = place.parent->GetChildren().size();
        CreateFxMirrorSlider(place, kGain, kPan, 10, 50, 0, 8, -1);
        EXPECT_EQ(place.parent->GetChildren().size(), before + 2);
        CreateFxMirrorSlider(place, kGain, kPan, 10, 50, 0, 9, 0);
        EXPECT_EQ(place.parent->GetChildren().size(), before + 3);
        auto* mirror = dynamic_cast<GFXSliderMirrorLinear*>(table_[8]);
        ASSERT_NE(mirror, nullptr);
        EXPECT_EQ(mirror->GetValueParamId(1), kPan);
        EXPECT_EQ(ImageName(*mirror, GFXSliderMirrorLinear::kThumb1Image), "fx_thumb_10_00");
    });
}

TEST_F(FxControlFunctionsTest, TwoLabelsLeaveTheFirstUnbound) {
    Build([&](const TPlace& place) {
        GFXSliderLinear* slider = CreateFxSliderTwoLabels(place, kGain, 10, 40, 0, 1, 2, 3, 4);
        EXPECT_EQ(ImageName(*slider, 0), "fx_thumb_02_00");
        EXPECT_EQ(ImageName(*slider, 2), "<none>");
        EXPECT_EQ(slider->GetTrackEnd(0), (Point{131, 12}));
        EXPECT_EQ(LabelAt(2)->GetFrame(), (Rect{13, 69, 55, 81}));
        EXPECT_FALSE(LabelAt(2)->HasValue(0) && LabelAt(2)->GetValueParamId(0) != 0);
        EXPECT_EQ(LabelAt(3)->GetFrame(), (Rect{109, 69, 151, 81}));
        EXPECT_EQ(LabelAt(3)->GetValueParamId(0), kGain);
    });
}

TEST_F(FxControlFunctionsTest, BindingGoesBothWays) {
    Controller(kGain).SetStep(180, kReasonUser, nullptr);
    GFXSliderLinear* slider = nullptr;
    Build([&](const TPlace& place) {
        slider = CreateFxSlider(place, kGain, 10, 40, 200, 5, 0, 8, 9, 120);
        // The editor's table shares its ids with the shell's, whose listener
        // finds the control there (ids from 7 on are the parameters').
        GCreate(&shell_).RegisterControl(slider, 8);
    });
    // Bound at the current step, over the controller's steps.
    EXPECT_EQ(slider->GetValue(0), 180);
    EXPECT_EQ(slider->GetMaxValue(0), 240);
    EXPECT_EQ(slider->GetResetValue(0), shell_.GetParameterDefaultStep(kGain));
    // -12 dB + 180 steps of 0.1 dB.
    EXPECT_EQ(LabelAt(9)->GetValueText(0), "6.0");

    // The control moves the parameter...
    slider->SetValue(60, true, true, false, 0, 0);
    EXPECT_EQ(shell_.GetParameterStep(kGain), 60);
    // ...and the parameter moves the control and its label.
    Controller(kGain).SetStep(200, kReasonUser, nullptr);
    UpdateControlsFromShell(&shell_, table_, static_cast<long>(table_.size()));
    EXPECT_EQ(slider->GetValue(0), 200);
    EXPECT_EQ(LabelAt(9)->GetValue(0), 200);
    EXPECT_EQ(LabelAt(9)->GetValueText(0), "8.0");
}

TEST_F(FxControlFunctionsTest, UpdateVisitsIdsOneToCountLessOne) {
    Build([&](const TPlace& place) {
        CreateFxSlider(place, kGain, 10, 40, 200, 5, 0, 0, 0, 120);
        CreateFxSlider(place, kGain, 10, 40, 200, 5, 0, 1, 0, 120);
        CreateFxSlider(place, kPan, 10, 40, 200, 5, 0, 2, 0, 120);
        CreateFxSlider(place, kPan, 10, 40, 200, 5, 0, 3, 0, 120);
    });
    const long first = table_[0]->GetValue(0);
    const long last = table_[3]->GetValue(0);
    Controller(kGain).SetStep(10, kReasonUser, nullptr);
    Controller(kPan).SetStep(20, kReasonUser, nullptr);
    UpdateControlsFromShell(&shell_, table_, 3);
    EXPECT_EQ(table_[0]->GetValue(0), first);
    EXPECT_EQ(table_[1]->GetValue(0), 10);
    EXPECT_EQ(table_[2]->GetValue(0), 20);
    EXPECT_EQ(table_[3]->GetValue(0), last);
    // A count beyond the table reads nothing past it.
    UpdateControlsFromShell(&shell_, table_, 100);
    EXPECT_EQ(table_[3]->GetValue(0), 20);
}

// A value whose parameter has no steps ends the work on its control: the
// value after it is left as it was.
TEST_F(FxControlFunctionsTest, UpdateStopsAtAParameterWithoutSteps) {
    auto* flat = new CCTRLLinear("Flat", nullptr, "", 0.0f, 0.0f, 0, &shell_, 0, "%.0f", 0);
    shell_.AddController(flat);
    shell_.IndexControllers();
    const long flatIndex = flat->GetIndex();
    ASSERT_EQ(shell_.GetParameterMaxStep(flatIndex), 0);
    Build([&](const TPlace& place) { CreateFxDoubleSlider(place, kGain, kPan, 10, 50, 0, 1, 2, 3); });
    GControl* slider = table_[1];
    // Value 0 now points at the parameter without steps.
    slider->SetValueParamId(flatIndex, 0);
    const long before = slider->GetValue(1);
    Controller(kPan).SetStep(before == 150 ? 50 : 150, kReasonUser, nullptr);
    UpdateControlsFromShell(&shell_, table_, 2);
    EXPECT_EQ(slider->GetValue(1), before);
}

TEST_F(FxControlFunctionsTest, ImageButtonIsOneFrameAndKeptOnlyWithATable) {
    Build([&](const TPlace& place) {
        GImageButton* button = CreateImageButtonForParameter(place, kChoice, 40, 50, 2, 1, "fx_button_strip", 0);
        EXPECT_EQ(button->GetFrame(), (Rect{40, 50, 60, 66}));
        EXPECT_EQ(button->GetFrameIndex(), 2);
        EXPECT_EQ(table_[1], button);
        EXPECT_EQ(button->GetValueParamId(0), kChoice);

        const TPlace loose{place.shell, place.listener, place.parent, nullptr};
        GImageButton* free = CreateImageButtonForParameter(loose, kChoice, 0, 0, 0, 2, "fx_button_strip", 0);
        EXPECT_EQ(free->GetValueParamId(0), 0);
        EXPECT_EQ(table_[2], nullptr);
    });
}

TEST_F(FxControlFunctionsTest, MenuGetsItsLookAndOneLinePerStep) {
    Controller(kShape).SetStep(2, kReasonUser, nullptr);
    Build([&](const TPlace& place) {
        const TMenuLook look{4, 2, 50, 12, GRGB{255, 10, 20, 30}, 10, 3, 14, 5, "fx_menu_back", 1};
        GPopUpMenu* menu = CreateMenuForParameter(place, kShape, 20, 30, 80, 16, look);
        EXPECT_EQ(table_[5], menu);
        EXPECT_EQ(menu->GetFrame(), (Rect{20, 30, 100, 46}));
        EXPECT_EQ(menu->GetTextRect(), (Rect{4, 2, 54, 14}));
        EXPECT_EQ(menu->GetTextInfo(0, 0).GetTextColor(), (GRGB{255, 10, 20, 30}));
        EXPECT_EQ(menu->GetTextInfo(0, 0).GetTextSize(), 10.0f);
        EXPECT_EQ(menu->GetTextInfo(0, 0).GetTextAlignment(), 4);
        EXPECT_EQ(menu->GetImageRow(), 1);
        ASSERT_EQ(menu->CountItems(), 3u);
        EXPECT_STREQ(menu->GetItemText(0), "Soft knee");
        EXPECT_FALSE(menu->GetItem(1)->IsEnabled());
        EXPECT_EQ(menu->GetValue(0), 2);
    });
}

// Bad input: nothing half built, nothing written outside the table.
TEST_F(FxControlFunctionsTest, MissingImageOrIdOutsideTheTableIsAClearError) {
    Build([&](const TPlace& place) {
        const size_t children = place.parent->GetChildren().size();
        EXPECT_THROW(CreateImageButtonForParameter(place, kChoice, 0, 0, 0, 1, "fx_no_such_image", 0), GResException);
        EXPECT_EQ(place.parent->GetChildren().size(), children);
        EXPECT_EQ(table_[1], nullptr);
        EXPECT_THROW(CreateFxKnob74(place, kPan, 0, 0, 0, 12, 0), GSystemException);
        EXPECT_THROW(CreateFxKnob74(place, kPan, 0, 0, 0, -1, 0), GSystemException);
    });
}

TEST_F(FxControlFunctionsTest, PicturesTakeTheSizeOfTheirImage) {
    Build([&](const TPlace& place) {
        GImageView* named = CreateImageViewNamed(place.parent, 0, 3, 4, "fx_button_strip", 0);
        // A tiled image is measured by one frame, as everywhere in the
        // factories: one 20 x 16 frame of the strip.
        EXPECT_EQ(named->GetFrame(), (Rect{3, 4, 23, 20}));
        const size_t children = place.parent->GetChildren().size();
        EXPECT_THROW(CreateImageViewNamed(place.parent, 0, 0, 0, "fx_no_such_image", 0), GResException);
        EXPECT_THROW(CreateImageViewRes(place.parent, 0, 0, 0, nullptr, 0), GResException);
        EXPECT_EQ(place.parent->GetChildren().size(), children);
    });
}

TEST_F(FxControlFunctionsTest, GrowControlFrameMovesTheEdgeOfTheSign) {
    Build([&](const TPlace& place) {
        CreateFxKnob74(place, kPan, 20, 30, 0, 1, 0);
        GrowControlFrame(table_, 0, 0, 1);
        EXPECT_EQ(table_[1]->GetFrame(), (Rect{20, 30, 94, 103}));
        GrowControlFrame(table_, 6, -4, 1);
        EXPECT_EQ(table_[1]->GetFrame(), (Rect{20, 26, 100, 103}));
        GrowControlFrame(table_, -5, 7, 1);
        EXPECT_EQ(table_[1]->GetFrame(), (Rect{15, 26, 100, 110}));
        // Empty entries and ids outside the table are left alone.
        GrowControlFrame(table_, 5, 5, 2);
        GrowControlFrame(table_, 5, 5, 99);
    });
}

// A root of its own for table-kept controls: opened, enabled, shown only
// when asked, and the root that the controls made under it report to.
TEST_F(FxControlFunctionsTest, CreateBaseViewOpensARootOfTheFrame) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        std::unique_ptr<GBaseView> root = CreateBaseView(10, 20, 300, 200, shown);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetId(), 0);
        EXPECT_EQ(root->GetFrame(), (Rect{10, 20, 310, 220}));
        EXPECT_NE(root->GetFlags() & kViewFlagOpened, 0);
        EXPECT_TRUE(root->IsEnabled());
        EXPECT_EQ(root->GetActiveState(), 2);
        EXPECT_EQ(root->IsShown(), shown);

        ControlTable table(4, nullptr);
        GFXKnob* knob = CreateFxKnob74({nullptr, nullptr, root.get(), &table}, 0, 5, 6, 0, 2, 0);
        EXPECT_EQ(table[2], knob);
        EXPECT_TRUE(root->IsRegistered(knob));
        GView* found = nullptr;
        EXPECT_TRUE(root->FindViewById(2, found));
        EXPECT_EQ(found, knob);
    }
}

TEST_F(FxControlFunctionsTest, BindersWithoutShellOrParameterOnlyListen) {
    Build([&](const TPlace& place) {
        GFXKnob* knob = CreateFxKnob74(place, 0, 20, 30, 0, 1, 0);
        EXPECT_EQ(knob->GetValueParamId(0), 0);
        BindControlToParameter(nullptr, knob, nullptr, kPan, 0);
        EXPECT_EQ(knob->GetValueParamId(0), 0);
        BindControlToParameter(&shell_, nullptr, &shell_, kPan, 0);
        BindMenuToParameter(&shell_, nullptr, &shell_, kPan, 0);
    });
}

}  // namespace
