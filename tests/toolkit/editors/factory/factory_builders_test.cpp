// The ready-made builders: a knob or slider with its value labels in one
// named colour, kept in the caller's control table rather than the shell's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/sliders/fx_slider_linear2.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/views/controls/text_control.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;
using Point = GGeoPoint<float>;

constexpr GRGB kFactoryText{255, 133, 210, 245};

class FactoryBuildersTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        for (const char* name : {"fx_thumb_01_00", "fx_rad_01_00", "fx_rad_02_00", "fx_rad_03_00", "fx_thumb_03_00",
                                 "fx_thumb_04_00", "fx_horiz_01_00", "fx_horiz_02_00", "fx_thumb_09_00",
                                 "fx_thumb_10_00", "fx_horiz_03_00"})
            CacheImage(name, 24, 24);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }
    // The builders in a view of the editor, with a table of ten entries.
    void Build(const std::function<void(GCreate&, GView*)>& lay) {
        ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GCreate factory(&shell, root, kFactoryText, 9.0f, 4, false, true);
                      lay(factory, root);
                  }),
                  1);
    }
    GCreate::TBuildPlace Place(GView* view, long x, long y, long colour) {
        return {&shell_, view, &table_, x, y, colour};
    }
    static std::string ImageName(GImageArrayMixin& images, long id) { return images.GetImage(id)->GetName(); }

    fs::path home_ = fs::temp_directory_path() / ("fx-builders-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
    GCreate::ControlTable table_ = GCreate::ControlTable(10, nullptr);
};

TEST_F(FactoryBuildersTest, KnobWithALabelInItsColour) {
    Build([&](GCreate& factory, GView* root) {
        GFXKnob* knob = GCreate::BuildKnob1(factory, Place(root, 20, 30, 2), kPan, 1, 2, {8, 66});
        EXPECT_EQ(knob->GetFrame(), (GView::Rect{20, 30, 84, 94}));
        EXPECT_EQ(knob->GetCenter(0), (Point{31, 31}));
        EXPECT_FLOAT_EQ(knob->GetRadius(0), 20.0f);
        EXPECT_FLOAT_EQ(knob->GetStartAngle(0), 250.0f);
        // -70 degrees, kept as the same angle within one turn.
        EXPECT_FLOAT_EQ(std::fmod(knob->GetEndAngle(0) + 360.0f, 360.0f), std::fmod(-70.0f + 360.0f, 360.0f));
        EXPECT_EQ(knob->GSliderRadial::GetThumbOffset(0), (Point{11.5f, 11.5f}));
        // Green: the images are recoloured copies named by the index.
        EXPECT_EQ(ImageName(*knob, 0), "fx_thumb_01_00_2");
        EXPECT_EQ(ImageName(*knob, 2), "fx_rad_02_00_2");
        EXPECT_EQ(knob->GetValueParamId(0), kPan);
        EXPECT_EQ(table_[1], knob);
        // Kept in the caller's table, not the shell's.
        EXPECT_EQ(shell_.GetControl(1), nullptr);

        auto* label = dynamic_cast<GTextControl*>(table_[2]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetFrame(), (GView::Rect{28, 96, 76, 108}));
        EXPECT_EQ(label->GetTextInfo(0, 0).GetTextColor(), gColourGreen);
        EXPECT_EQ(label->GetTextInfo(0, 0).GetTextSize(), 9.0f);
        EXPECT_EQ(label->GetValueParamId(0), kPan);
    });
}

TEST_F(FactoryBuildersTest, ColourZeroKeepsImagesAndTheFactorysTextColour) {
    Build([&](GCreate& factory, GView* root) {
        GFXKnob* knob = GCreate::BuildKnob3(factory, Place(root, 0, 0, 0), kGain, 3, 4, {0, 0});
        EXPECT_EQ(ImageName(*knob, 2), "fx_rad_01_00");
        auto* label = dynamic_cast<GTextControl*>(table_[4]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetFrame(), (GView::Rect{10, 74, 62, 86}));
        EXPECT_EQ(label->GetTextInfo(0, 0).GetTextColor(), kFactoryText);

        // No label id, no label.
        GFXKnob* bare = GCreate::BuildKnob2(factory, Place(root, 100, 0, 0), kGain, 5, 0);
        EXPECT_FLOAT_EQ(bare->GetStartAngle(0), 270.0f);
        EXPECT_FLOAT_EQ(bare->GetEndAngle(0), 270.0f);
        EXPECT_EQ(table_[0], nullptr);
        EXPECT_EQ(table_[6], nullptr);
    });
}

TEST_F(FactoryBuildersTest, DoubleAndMirrorSliders) {
    Build([&](GCreate& factory, GView* root) {
        GFXSliderLinear2* pair = GCreate::BuildDoubleSlider2(factory, Place(root, 10, 40, 1), kGain, kPan, 1, 2, 3);
        EXPECT_EQ(pair->GetFrame(), (GView::Rect{10, 40, 154, 82}));
        EXPECT_EQ(pair->GetTrackStart(0), (Point{12, 13}));
        EXPECT_EQ(pair->GetTrackEnd(1), (Point{132, 33}));
        EXPECT_EQ(ImageName(*pair, 5), "fx_horiz_02_00_1");
        EXPECT_EQ(pair->GetValueParamId(1), kPan);
        EXPECT_EQ(table_[2]->GetFrame(), (GView::Rect{100, 27, 148, 39}));
        EXPECT_EQ(table_[3]->GetFrame(), (GView::Rect{100, 89, 148, 101}));
        EXPECT_EQ(table_[3]->GetValueParamId(0), kPan);

        GFXSliderMirrorLinear* mirror =
            GCreate::BuildMirrorSlider(factory, Place(root, 10, 120, 0), kGain, kPan, 4, 5);
        EXPECT_EQ(mirror->GetFrame(), (GView::Rect{10, 120, 154, 145}));
        EXPECT_EQ(ImageName(*mirror, 1), "fx_thumb_10_00");
        EXPECT_EQ(table_[5]->GetFrame(), (GView::Rect{100, 107, 148, 119}));
    });
}

TEST_F(FactoryBuildersTest, AnIdOutsideTheTableIsRefused) {
    Build([&](GCreate& factory, GView* root) {
        for (long id : {10L, -1L}) {
            try {
                GCreate::BuildKnob2(factory, Place(root, 0, 0, 0), kGain, id, 0);
                ADD_FAILURE() << "id " << id << " is outside the table";
            } catch (const GSystemException& e) {
                EXPECT_STREQ(e.what(), "conditional error");
            }
        }
        EXPECT_EQ(std::count(table_.begin(), table_.end(), nullptr), 10);
    });
}

}  // namespace
