// The standard factory's pieces of the dynamics editors, checked against
// their definitions: the compressor's curve graph, the 207-pixel bar meter,
// the click area and the lamp pictures whose frames run down their image.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/factory/image_value_control.h"
#include "toolkit/editors/graphs/fx_graph_brenzara.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/editors/meters/level_meter_bar.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;

class FXCreateDynamicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        CacheImage("uv_fx_graph_dunkaro", 114, 104);
        CacheImage("fx_test_lamp_down", 12, 12, 1, 2);
        CacheImage("fx_test_lamp_across", 12, 12, 3, 1);
        CacheImage("uv_ruk5_graph_01_brenzara", 459, 129);
        for (const char* handle : {"uv_ruk5_thumb_03_brenzara", "uv_ruk5_thumb_03a_brenzara",
                                   "uv_ruk5_thumb_03b_brenzara", "uv_ruk5_thumb_04_brenzara"})
            CacheImage(handle, 11, 7);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }
    template <typename Lay>
    void Build(Lay lay) {
        ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GFXCreate factory(&shell);
                      factory.SetParent(root);
                      lay(factory);
                  }),
                  1);
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-dynamics-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

TEST_F(FXCreateDynamicsTest, TheCompressorGraphPlotsFromTheLowerLeftOfItsInset) {
    GFXGraphCurve* graph = nullptr;
    Build([&](GFXCreate& factory) { graph = factory.CreateDunkaroGraph(20, 104, 68); });
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetFrame(), (GView::Rect{104, 68, 104 + 114, 68 + 104}));
    // The editor keeps the graph: the factory neither registers nor binds it.
    EXPECT_EQ(shell_.GetControl(20), nullptr);
    const GRP<GImage> overlay = graph->GetImage(0);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->GetName(), "uv_fx_graph_dunkaro");
    // Inset 5 at the top left, 4 at the bottom right.
    EXPECT_EQ(graph->GetGraphRect(), (GView::Rect{5, 5, 114 - 4, 104 - 4}));
    EXPECT_EQ(graph->GetCurveOrigin(0), (GView::Point{5, 100}));
    const GRGB blue{255, 133, 210, 245};
    EXPECT_EQ(graph->GetCurveColour(0), blue);
    EXPECT_EQ(graph->GetFrameColour(0), blue);
    EXPECT_FALSE(graph->IsDirectDraw());
}

TEST_F(FXCreateDynamicsTest, TheBandGraphHasFourBandsBetweenThreeCrossovers) {
    GFXGraphBrenzara* bound = nullptr;
    GFXGraphBrenzara* unbound = nullptr;
    Build([&](GFXCreate& factory) {
        bound = factory.CreateBrenzaraGraph(30, kGain, kShape, 0, kRatio, kLongName, 0, kChoice, kPan, 0, kSeven,
                                            kHigh, 5, 6);
        unbound = factory.CreateBrenzaraGraph(31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 140);
    });
    ASSERT_NE(bound, nullptr);
    ASSERT_NE(unbound, nullptr);
    EXPECT_EQ(shell_.GetControl(30), bound);
    EXPECT_EQ(bound->GetFrame(), (GView::Rect{5, 6, 5 + 459, 6 + 129}));
    // Each nonzero parameter on the value of its number; value 7 never.
    const long parameters[12] = {kGain, kShape, 0, kRatio, kLongName, 0, kChoice, 0, kPan, 0, kSeven, kHigh};
    for (long id = 0; id < 12; ++id) {
        const GRP<GValue> value = bound->GetValueObject(id);
        if (parameters[id] == 0) {
            EXPECT_TRUE(!value || value->GetParameterId() == 0) << id;
        } else {
            ASSERT_TRUE(value) << id;
            EXPECT_EQ(value->GetParameterId(), parameters[id]) << id;
        }
    }
    // Without parameters the bands are built all the same.
    for (GFXGraphBrenzara* graph : {bound, unbound}) {
        ASSERT_EQ(graph->GetBandCount(), 4);
        const long lefts[4] = {-1, 4, 5, 6}, rights[4] = {4, 5, 6, -1};
        for (long i = 0; i < 4; ++i) {
            const GFXGraphBrenzara::TBand* band = graph->GetBand(i);
            EXPECT_EQ(band->onId, i);
            EXPECT_EQ(band->levelId, i + 8);
            EXPECT_EQ(band->defaultLeftId, lefts[i]);
            EXPECT_EQ(band->defaultRightId, rights[i]);
            EXPECT_EQ(band->GetRestValue(), 0.5f);
            EXPECT_EQ(band->GetMeterValue(), 0.5f);
        }
        EXPECT_EQ(graph->GetTolerance(), 5.0f);
        EXPECT_EQ(graph->GetImageOffset(3), (GGeoPoint<float>{5, 3}));
        EXPECT_EQ(graph->GetImageOffset(2), (GGeoPoint<float>{-1, 3}));
        EXPECT_EQ(graph->GetImageOffset(4), (GGeoPoint<float>{4, 4}));
    }
}

TEST_F(FXCreateDynamicsTest, TheBarMeterIsA207PixelColumnInOneColour) {
    GLevelMeterBar* meter = nullptr;
    Build([&](GFXCreate& factory) { meter = factory.CreateBarMeter207(19, 30, 81); });
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(shell_.GetControl(19), meter);
    EXPECT_EQ(meter->GetFrame(), (GView::Rect{30, 81, 38, 288}));
    EXPECT_TRUE(meter->IsVertical());
    EXPECT_EQ(meter->GetMin(), 0.0f);
    EXPECT_EQ(meter->GetMax(), 207.0f);
    // The threshold at the top keeps the whole bar in its first colour, and
    // the bar shows.
    EXPECT_EQ(meter->GetThreshold(), 207.0f);
    EXPECT_TRUE(meter->GetShowHold(0));
}

TEST_F(FXCreateDynamicsTest, ValueDrivenPicturesStepAlongTheirFrames) {
    GImageValueControl* down = nullptr;
    GImageValueControl* across = nullptr;
    Build([&](GFXCreate& factory) {
        down = factory.CreateImageControl(7, 0, 0, 0, "fx_test_lamp_down", true);
        across = factory.CreateImageControl(8, 0, 20, 0, "fx_test_lamp_across", true);
    });
    ASSERT_NE(down, nullptr);
    ASSERT_NE(across, nullptr);
    down->SetValueRange(0, 0, 2, 0);
    across->SetValueRange(0, 0, 2, 0);
    // value: row of the one-column lamp, column of the one-row strip; past
    // the last frame the last one.
    const long frames[][3] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 2}};
    for (const auto& f : frames) {
        down->SetValue(f[0], false, false, false, 0, 0);
        across->SetValue(f[0], false, false, false, 0, 0);
        EXPECT_EQ(down->GetShownRow(), f[1]) << f[0];
        EXPECT_EQ(down->GetShownColumn(), 0) << f[0];
        EXPECT_EQ(across->GetShownColumn(), f[2]) << f[0];
        EXPECT_EQ(across->GetShownRow(), 0) << f[0];
    }
}

}  // namespace
