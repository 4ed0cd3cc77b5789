// The ready-made sliders and faders, checked against tables written from
// their definitions: frame, track, images and labels, all kept in the
// caller's control table and bound to the parameter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear_text.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/views/controls/text_control.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;
using Point = GGeoPoint<float>;
using Rect = GView::Rect;

constexpr long kTableSize = 12;

class FactorySliderBuildersTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        for (const char* name : {"fx_thumb_01_00", "fx_thumb_02_00", "fx_thumb_05_00", "fx_thumb_06_00",
                                 "fx_thumb_07_00", "fx_thumb_08_00", "fx_horiz_01_00", "fx_horiz_04_00",
                                 "fx_horiz_07_00", "fx_vert_01_00", "fx_vert_03_00"})
            if (name != missing_) CacheImage(name, 24, 24);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }
    void Build(const std::function<void(GCreate&, GView*)>& lay) {
        ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GCreate factory(&shell, root, GRGB(255, 133, 210, 245), 9.0f, 4, false, true);
                      lay(factory, root);
                  }),
                  1);
    }
    GCreate::TBuildPlace Place(GView* view, long x, long y, long colour = 0) {
        return {&shell_, view, &table_, x, y, colour};
    }
    static std::string ImageName(GImageArrayMixin& images, long id) {
        const GRP<GImage> image = images.GetImage(id);
        return image ? image->GetName() : std::string();
    }

    // An image no bundle holds, for the failure cases.
    std::string missing_;
    fs::path home_ = fs::temp_directory_path() / ("fx-slider-builders-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
    GCreate::ControlTable table_ = GCreate::ControlTable(kTableSize, nullptr);
};

struct SliderRow {
    const char* name;
    // Builds the slider under id 1 (labels 2 and 3) at (x, y) = (20, 40).
    std::function<GSliderLinear*(GCreate&, const GCreate::TBuildPlace&)> make;
    Rect frame;
    Point trackStart, trackEnd;
    std::map<long, std::string> images;  // ids 0, 2 and 3; the rest empty
    std::map<long, Rect> labels;         // by table id
};

// Horizontal tracks keep the thumb's centre 12 px inside each end; vertical
// ones run from 13 px above the bottom up to 12 px below the top.
TEST_F(FactorySliderBuildersTest, SlidersAndFadersByTheirTables) {
    constexpr long x = 20, y = 40;
    auto fader = [](float w, float h) { return Rect{x, y, x + w, y + h}; };
    const std::vector<SliderRow> rows = {
        {"slider 1", [](GCreate& f, auto& p) { return GCreate::BuildSlider1(f, p, kGain, 1, 2, {100, 5}); },
         {x, y, x + 144, y + 25}, {12, 12}, {131, 12}, {{0, "fx_thumb_01_00"}, {2, "fx_horiz_01_00"}},
         {{2, {100, 5, 150, 17}}}},
        {"slider 2, length 100", [](GCreate& f, auto& p) { return GCreate::BuildSlider2(f, p, kGain, 1, 2, 100); },
         {x, y, x + 112, y + 25}, {12, 12}, {99, 12},
         {{0, "fx_thumb_01_00"}, {2, "fx_horiz_07_00"}, {3, "fx_horiz_04_00"}},
         {{2, {x + 112 - 50, y - 13, x + 112, y - 1}}}},
        {"slider 3", [](GCreate& f, auto& p) { return GCreate::BuildSlider3(f, p, kGain, 1, 2, 3); },
         {x, y, x + 144, y + 25}, {12, 12}, {131, 12}, {{0, "fx_thumb_02_00"}},
         {{2, {x + 3, y - 13, x + 45, y - 1}}, {3, {x + 99, y - 13, x + 141, y - 1}}}},
        {"slider 4, shift 60", [](GCreate& f, auto& p) { return GCreate::BuildSlider4(f, p, kGain, 1, 2, 60); },
         {x, y, x + 144, y + 25}, {12, 12}, {131, 12}, {{0, "fx_thumb_01_00"}, {2, "fx_horiz_01_00"}},
         {{2, {x + 60 - 41, y - 13, x + 60 - 41 + 50, y - 1}}}},
        {"fader 1", [](GCreate& f, auto& p) { return GCreate::BuildFader1(f, p, kGain, 1); }, fader(56, 125),
         {12, 112}, {12, 12}, {{0, "fx_thumb_06_00"}}, {}},
        {"fader 2", [](GCreate& f, auto& p) { return GCreate::BuildFader2(f, p, kGain, 1); }, fader(56, 158),
         {12, 145}, {12, 12}, {{0, "fx_thumb_08_00"}, {2, "fx_vert_03_00"}}, {}},
        {"fader 3", [](GCreate& f, auto& p) { return GCreate::BuildFader3(f, p, kGain, 1); }, fader(54, 158),
         {12, 145}, {12, 12}, {{0, "fx_thumb_07_00"}, {2, "fx_vert_03_00"}}, {}},
        {"fader 4", [](GCreate& f, auto& p) { return GCreate::BuildFader4(f, p, kGain, 1); }, fader(56, 158),
         {12, 145}, {12, 12}, {{0, "fx_thumb_06_00"}, {2, "fx_vert_03_00"}}, {}},
        {"fader 5", [](GCreate& f, auto& p) { return GCreate::BuildFader5(f, p, kGain, 1); }, fader(56, 158),
         {12, 145}, {12, 12}, {{0, "fx_thumb_05_00"}, {2, "fx_vert_03_00"}}, {}},
        // A 48 px label centred under a 25 px slider starts 11 px left of it.
        {"vertical 1, height 120",
         [](GCreate& f, auto& p) { return GCreate::BuildVerticalSlider1(f, p, kGain, 1, 2, 120); },
         {x, y, x + 25, y + 120}, {12, 107}, {12, 12}, {{0, "fx_thumb_01_00"}, {2, "fx_vert_01_00"}},
         {{2, {x - 11, y + 120, x + 37, y + 132}}}},
        {"vertical 2, height 80",
         [](GCreate& f, auto& p) { return GCreate::BuildVerticalSlider2(f, p, kGain, 1, 2, 80); },
         {x, y, x + 25, y + 80}, {12, 67}, {12, 12}, {{0, "fx_thumb_01_00"}, {2, "fx_vert_01_00"}},
         {{2, {x - 11, y + 80, x + 37, y + 92}}}},
    };
    for (const SliderRow& row : rows) {
        SCOPED_TRACE(row.name);
        table_.assign(kTableSize, nullptr);
        Build([&](GCreate& factory, GView* root) {
            GSliderLinear* slider = row.make(factory, Place(root, x, y));
            ASSERT_NE(slider, nullptr);
            EXPECT_EQ(slider->GetFrame(), row.frame);
            EXPECT_EQ(slider->GetTrackStart(0), row.trackStart);
            EXPECT_EQ(slider->GetTrackEnd(0), row.trackEnd);
            EXPECT_EQ(slider->GSliderLinear::GetThumbOffset(0), (Point{11.5f, 11.5f}));
            auto* images = dynamic_cast<GImageArrayMixin*>(slider);
            ASSERT_NE(images, nullptr);
            for (long id : {0L, 1L, 2L, 3L}) {
                const auto named = row.images.find(id);
                EXPECT_EQ(ImageName(*images, id), named == row.images.end() ? "" : named->second) << "image " << id;
            }
            // Kept in the caller's table, not the shell's, and bound.
            EXPECT_EQ(table_[1], slider);
            EXPECT_EQ(shell_.GetControl(1), nullptr);
            EXPECT_EQ(slider->GetValueParamId(0), kGain);
            for (long id = 2; id < kTableSize; ++id) {
                const auto label = row.labels.find(id);
                if (label == row.labels.end()) {
                    EXPECT_EQ(table_[id], nullptr) << "table entry " << id;
                    continue;
                }
                auto* text = dynamic_cast<GTextControl*>(table_[id]);
                ASSERT_NE(text, nullptr) << "label " << id;
                EXPECT_EQ(text->GetFrame(), label->second) << "label " << id;
                EXPECT_EQ(text->GetValueParamId(0), kGain);
            }
        });
        shell_.CloseEditor();
    }
}

TEST_F(FactorySliderBuildersTest, FaderValueBoxEndsAtItsRightEdge) {
    Build([&](GCreate& factory, GView* root) {
        for (long w : {56L, 54L}) {
            GFXSliderLinearText* fader = w == 56 ? GCreate::BuildFader2(factory, Place(root, 0, 0), kGain, 1)
                                                 : GCreate::BuildFader3(factory, Place(root, 0, 0), kGain, 2);
            // Box left = track x + offset; box right = left + 33.
            const Point offset = fader->GetTextOffset();
            EXPECT_FLOAT_EQ(12.0f + offset.x + GFXSliderLinearText::kTextWidth, float(w));
            EXPECT_FLOAT_EQ(offset.y, -GFXSliderLinearText::kTextHeight / 2.0f);
        }
    });
}

TEST_F(FactorySliderBuildersTest, ANamedColourRecoloursImagesAndLabels) {
    Build([&](GCreate& factory, GView* root) {
        GFXSliderLinear* slider = GCreate::BuildSlider4(factory, Place(root, 0, 20, 2), kPan, 1, 2, 60);
        EXPECT_EQ(ImageName(*slider, 0), "fx_thumb_01_00_2");
        EXPECT_EQ(ImageName(*slider, 2), "fx_horiz_01_00_2");
        auto* label = dynamic_cast<GTextControl*>(table_[2]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetTextInfo(0, 0).GetTextColor(), GetNamedColour(2));
    });
}

TEST_F(FactorySliderBuildersTest, RefusalsLeaveTheTableAlone) {
    Build([&](GCreate& factory, GView* root) {
        EXPECT_THROW(GCreate::BuildFader1(factory, Place(root, 0, 0), kGain, kTableSize), GSystemException);
        // The label id is outside the table: the slider is kept, the label refused.
        EXPECT_THROW(GCreate::BuildSlider3(factory, Place(root, 0, 0), kGain, 1, 2, kTableSize), GSystemException);
        EXPECT_NE(table_[1], nullptr);
        table_[1] = nullptr;
        table_[2] = nullptr;
        EXPECT_EQ(std::count(table_.begin(), table_.end(), nullptr), kTableSize);
    });
}

class FactorySliderBuildersMissingBarTest : public FactorySliderBuildersTest {
protected:
    FactorySliderBuildersMissingBarTest() { missing_ = "fx_vert_03_00"; }
};

// The image is set before the widget is kept: a missing one leaves the
// fader in the view but not in the table, and the error reaches the caller.
TEST_F(FactorySliderBuildersMissingBarTest, AMissingImageKeepsTheFaderOutOfTheTable) {
    Build([&](GCreate& factory, GView* root) {
        const size_t before = root->GetChildren().size();
        EXPECT_THROW(GCreate::BuildFader2(factory, Place(root, 0, 0), kGain, 1), GResException);
        EXPECT_EQ(table_[1], nullptr);
        EXPECT_EQ(root->GetChildren().size(), before + 1);
        // Fader 1 names no bar and is built.
        EXPECT_NE(GCreate::BuildFader1(factory, Place(root, 60, 0), kGain, 2), nullptr);
    });
}

}  // namespace
