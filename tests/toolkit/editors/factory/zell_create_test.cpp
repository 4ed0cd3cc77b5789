// The vocoder family's factory: its text defaults, the knobs by size and
// style, the passive slider's unbound parts, the click zones round a
// knob's scale, the range slider's thumbs, and that a missing image leaves
// nothing made.

#include "toolkit/editors/factory/zell_create.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/remote_button.h"
#include "toolkit/editors/sliders/fx_slider_double_linear.h"
#include "toolkit/editors/widgets/zell_slider_passive.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/special/click_zone_knob.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;
using Point = GGeoPoint<float>;
using Rect = GView::Rect;

class ZellCreateTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        for (const char* name : {"zell_rad_01", "zell_rad_02", "zell_rad_03", "zell_rad_04", "zell_rad_05",
                                 "zell_rad_06", "zell_rad_07", "zell_thumb_01", "zell_thumb_02", "zell_lin_01",
                                 "zell_lin_12"})
            CacheImage(name, 24, 24);
        CacheImage("zell_button_15", 30, 14);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }
    long Build(const std::function<void(GZellCreate&, GView*)>& lay) {
        return shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
            GZellCreate factory(&shell);
            factory.SetParent(root);
            lay(factory, root);
        });
    }
    static std::string ImageName(GImageArrayMixin& images, long id) {
        GRP<GImage> image = images.GetImage(id);
        return image ? image->GetName() : std::string("<none>");
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-zell-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

TEST_F(ZellCreateTest, TextDefaultsAndFamilyColours) {
    GZellCreate factory(&shell_);
    EXPECT_EQ(factory.GetTextSize(), 10.0f);
    EXPECT_EQ(factory.GetTextAlignment(), 3);
    EXPECT_EQ(factory.GetTextColor(), GRGB(255, 180, 200, 255));
    EXPECT_FALSE(factory.GetToolTipOption());
    EXPECT_FALSE(factory.GetToolTipFollowsMouseOption());
    EXPECT_EQ(GZellCreate::FamilyColour(1), GRGB(255, 0, 255, 0));
    EXPECT_EQ(GZellCreate::FamilyColour(7), GZellCreate::FamilyColour(0)) << "out of the table: entry 0";
}

TEST_F(ZellCreateTest, KnobsBySizeAndStyle) {
    struct Row {
        std::function<GClickZoneKnob*(GZellCreate&)> make;
        float size, start, end, inner, outer;
        const char* image;
    };
    const std::vector<Row> rows{
        {[](GZellCreate& f) { return f.CreateKnob42(10, kGain, 5, 6, 0); }, 42, 223, -43, 14, 19, "zell_rad_01"},
        {[](GZellCreate& f) { return f.CreateKnob42(10, kGain, 5, 6, 2); }, 42, 223, -43, 14, 19, "zell_rad_03"},
        {[](GZellCreate& f) { return f.CreateKnob42(10, kGain, 5, 6, 3); }, 42, 223, -43, 14, 19, "<none>"},
        {[](GZellCreate& f) { return f.CreateKnob50(10, kGain, 5, 6, 0); }, 50, 230, -50, 14, 19, "zell_rad_06"},
        {[](GZellCreate& f) { return f.CreateKnob50(10, kGain, 5, 6, 1); }, 50, 230, -50, 14, 19, "zell_rad_04"},
        {[](GZellCreate& f) { return f.CreateKnob36(10, kGain, 5, 6); }, 36, 223, -43, 11, 17, "zell_rad_05"},
    };
    for (const Row& row : rows) {
        shell_.CloseEditor();
        shell_.CloseEditor();
        GClickZoneKnob* knob = nullptr;
        ASSERT_EQ(Build([&](GZellCreate& f, GView*) { knob = row.make(f); }), 1);
        ASSERT_NE(knob, nullptr);
        SCOPED_TRACE(row.image);
        EXPECT_EQ(knob->GetFrame(), (Rect{5, 6, 5 + row.size, 6 + row.size}));
        EXPECT_EQ(knob->GetCenter(0), (Point{row.size / 2, row.size / 2}));
        EXPECT_EQ(knob->GetRadius(1), 20.0f);
        EXPECT_EQ(knob->GetStartAngle(0), row.start);
        // Angles are kept turned into 0..360.
        EXPECT_EQ(knob->GetEndAngle(0), row.end + 360.0f);
        EXPECT_EQ(knob->GetInnerRadius(0), row.inner);
        EXPECT_EQ(knob->GetOuterRadius(0), row.outer);
        EXPECT_EQ(ImageName(*knob, GClickZoneKnob::kKnobImage), row.image);
        EXPECT_EQ(shell_.GetControl(10), knob);
        EXPECT_EQ(knob->GetValueParamId(0), kGain);
    }
}

// An unbound part spans 0..200 at 100; a bound one carries its parameter.
TEST_F(ZellCreateTest, PassiveSliderPartsWithoutAParameterStandInTheMiddle) {
    GZELLSliderLinear2Passive* slider = nullptr;
    ASSERT_EQ(Build([&](GZellCreate& f, GView*) { slider = f.CreatePassiveSlider(12, kGain, 0, 3, 4); }), 1);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetFrame(), (Rect{3, 4, 204, 11}));
    EXPECT_EQ(slider->GetValueParamId(0), kGain);
    EXPECT_EQ(slider->GetMinValue(1), 0);
    EXPECT_EQ(slider->GetMaxValue(1), 200);
    EXPECT_EQ(slider->GetValue(1), 100);
    // The mark stands at the middle of the 201-pixel track.
    EXPECT_NEAR(slider->GetMarkX(), 100.5f, 1e-4f);
    EXPECT_EQ(slider->GetMarkColour(), GRGB(200, 200, 0, 0));
    EXPECT_EQ(ImageName(*slider, GFXSliderLinear::kBarImage), "zell_lin_12");
}

// Five zones round a 50-pixel knob set it to 0, 1, 2, 3 and 4 steps of 25.
TEST_F(ZellCreateTest, ScaleZonesSetTheKnobToTheirMarks) {
    GView* parent = nullptr;
    ASSERT_EQ(Build([&](GZellCreate& f, GView* root) {
                  parent = root;
                  f.CreateKnob50(7, kGain, 49, 56, 1);
                  f.CreateScaleZones(7, 49, 56, 25);
              }),
              1);
    struct Zone {
        Rect frame;
        long value;
    };
    const std::vector<Zone> expected{{{40, 96, 59, 106}, 0},
                                     {{40, 64, 54, 77}, 25},
                                     {{68, 48, 80, 62}, 50},
                                     {{92, 64, 107, 77}, 75},
                                     {{87, 96, 106, 106}, 100}};
    std::vector<Zone> found;
    for (GView* child : parent->GetChildren())
        if (auto* zone = dynamic_cast<GRemoteButton*>(child)) {
            ASSERT_EQ(zone->GetParams().size(), 1u);
            EXPECT_EQ(zone->GetParams()[0].target, shell_.GetControl(7));
            found.push_back({zone->GetFrame(), zone->GetParams()[0].value});
        }
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].frame, expected[i].frame) << i;
        EXPECT_EQ(found[i].value, expected[i].value) << i;
    }
}

TEST_F(ZellCreateTest, RangeSliderThumbsShareTheTrackAndTheirParameters) {
    GFXSliderDoubleLinear* slider = nullptr;
    ASSERT_EQ(Build([&](GZellCreate& f, GView*) { slider = f.CreateRangeSlider(14, kGain, kPan, 100, 22, 229, 22); }),
              1);
    ASSERT_NE(slider, nullptr);
    for (long part : {0L, 1L}) {
        EXPECT_EQ(slider->GetTrackStart(part), (Point{9, 0}));
        EXPECT_EQ(slider->GetTrackEnd(part), (Point{219, 0}));
    }
    EXPECT_EQ(slider->GetThumbOffset(0), (Point{9, 0}));
    EXPECT_EQ(slider->GetThumbOffset(1), (Point{1, 0}));
    EXPECT_EQ(slider->GetValueParamId(0), kGain);
    EXPECT_EQ(slider->GetValueParamId(1), kPan);
    EXPECT_EQ(ImageName(*slider, GFXSliderDoubleLinear::kBarImage), "zell_lin_01");
}

// "zell_thumb_04" is not in the cache: the line slider fails before it is
// made, and the table holds nothing under its id.
TEST_F(ZellCreateTest, AMissingImageLeavesNothingMade) {
    bool thrown = false;
    Build([&](GZellCreate& f, GView*) {
        try {
            f.CreateLineSlider(15, kGain, 0, 0, 80, 0);
        } catch (const GResException&) {
            thrown = true;
        }
    });
    EXPECT_TRUE(thrown);
    EXPECT_EQ(shell_.GetControl(15), nullptr);
}

}  // namespace
