// The factory's level meters and graph views, and the standard factory's
// ready-made meters, checked against tables written from their
// definitions: class, frame, images, table entry and binding, and for the
// ready-made meters their range, threshold, holds, timing and colours.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/graphs/fx_graph_brenzara.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/editors/graphs/fx_graph_spectral_gate.h"
#include "toolkit/editors/graphs/fx_graph_sub_bass.h"
#include "toolkit/editors/meters/fx_band_analyzer_meter.h"
#include "toolkit/editors/meters/fx_gonio_meter.h"
#include "toolkit/editors/meters/level_meter_fill_bar.h"
#include "toolkit/editors/meters/level_meter_gradient_bar.h"
#include "toolkit/editors/meters/level_meter_level.h"
#include "toolkit/editors/meters/level_meter_line_bar.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/special/fx_graph_denoiser.h"
#include "toolkit/views/special/fx_graph_envelope.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;

bool Listens(GControl& control, GListener* listener) {
    const std::vector<GSender*>& senders = listener->GetSenders();
    return std::find(senders.begin(), senders.end(), &control.GetValueSender()) != senders.end();
}

std::string ImageName(const GImageArrayMixin& widget, long imageId) {
    const GRP<GImage> image = widget.GetImage(imageId);
    return image ? image->GetName() : std::string();
}

// The meters' bar pictures, blank, at their sizes in the bundles.
void CacheMeterImages() {
    CacheImage("uv_fx_horiz_05_00", 217, 10);
    CacheImage("uv_fx_vert_05_00", 6, 131);
    CacheImage("uv_ruk5_vert_01_00", 7, 110);
    CacheImage("uv_ruk5_graph_01_surrcomp", 10, 77);
    CacheImage("uv_ruk5_graph_02_surrcomp", 10, 77);
    CacheImage("uv_ruk5_graph_03_surrcomp", 10, 77);
    CacheImage("uv_ruk5_graph_02_brenzara", 10, 127);
    CacheImage("uv_ruk5_graph_03_brenzara", 10, 127);
    CacheImage("fx_test_a", 8, 8);
    CacheImage("fx_test_b", 8, 8);
    CacheImage("fx_test_c", 8, 8);
}

class FactoryMetersTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        CacheMeterImages();
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }
    void Build(const std::function<void(GFXCreate&, GView*)>& lay) {
        ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GFXCreate factory(&shell);
                      factory.SetParent(root);
                      lay(factory, root);
                  }),
                  1);
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-meters-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

// ---- The factory's operations ----

struct OperationRow {
    const char* name;
    std::function<GView*(GFXCreate&)> make;
    std::function<bool(GView*)> isClass;
    GView::Rect frame;
    bool registered;
    // Image id and name, in any order.
    std::vector<std::pair<long, std::string>> images;
};

template <typename T>
std::function<bool(GView*)> Is() {
    return [](GView* view) { return dynamic_cast<T*>(view) != nullptr; };
}

TEST_F(FactoryMetersTest, OperationsMakeTheirClassFrameImagesAndTableEntry) {
    const std::vector<OperationRow> rows = {
        {"meter", [](GFXCreate& f) { return f.CreateMeter(1, 3, 4, 100, 10, 2, 0, false); },
         Is<GLevelMeterBar>(), {3, 4, 103, 14}, true, {}},
        {"image meter",
         [](GFXCreate& f) {
             return f.CreateImageMeter(2, 0, 0, 8, 50, 1, 0, true, 0, "fx_test_c", "fx_test_a", "fx_test_b");
         },
         Is<GLevelMeterImageBar>(), {0, 0, 8, 50}, true, {{2, "fx_test_c"}, {0, "fx_test_a"}, {1, "fx_test_b"}}},
        {"image meter, no names",
         [](GFXCreate& f) { return f.CreateImageMeter(3, 0, 0, 8, 50, 1, 0, true, 0, nullptr, nullptr, nullptr); },
         Is<GLevelMeterImageBar>(), {0, 0, 8, 50}, true, {}},
        {"gradient meter", [](GFXCreate& f) { return f.CreateGradientMeter(4, 1, 1, 10, 60, 1, 0, true); },
         Is<GLevelMeterGradientBar>(), {1, 1, 11, 61}, true, {}},
        {"curve graph", [](GFXCreate& f) { return f.CreateCurveGraph(5, 10, 20, 200, 100, "fx_test_a"); },
         Is<GFXGraphCurve>(), {10, 20, 210, 120}, false, {{0, "fx_test_a"}}},
        {"envelope graph", [](GFXCreate& f) { return f.CreateEnvelopeGraph(6, 0, 0, 120, 80, "fx_test_b"); },
         Is<GFXGraphEnvelope>(), {0, 0, 120, 80}, true, {{0, "fx_test_b"}}},
        {"denoiser graph", [](GFXCreate& f) { return f.CreateDenoiserGraph(7, 0, 0, 120, 80, nullptr); },
         Is<GFXGraphDenoiser>(), {0, 0, 120, 80}, true, {}},
        {"spectral gate graph", [](GFXCreate& f) { return f.CreateSpectralGateGraph(8, 2, 2, 300, 90); },
         Is<GFXGraphSpectralGate>(), {2, 2, 302, 92}, true, {}},
        {"sub-bass graph", [](GFXCreate& f) { return f.CreateSubBassGraph(9, 0, 0, 150, 70, "fx_test_c"); },
         Is<GFXGraphSubBass>(), {0, 0, 150, 70}, true, {{0, "fx_test_c"}}},
        {"band graph", [](GFXCreate& f) { return f.CreateBrenzaraGraph(10, 5, 5, 459, 129); },
         Is<GFXGraphBrenzara>(), {5, 5, 464, 134}, true, {}},
        {"talvenor", [](GFXCreate& f) { return f.CreateTalvenor(11, 0, 0, 60, 60, 3, "fx_test_a"); },
         Is<GFXTalvenor>(), {0, 0, 60, 60}, false, {{0, "fx_test_a"}}},
        {"dual meter", [](GFXCreate& f) { return f.CreateDualMeter(12, 4, 5, 60, 20, 3, 0, false, 2); },
         Is<GFXBandAnalyzerMeter>(), {4, 5, 64, 25}, true, {}},
        {"goniometer", [](GFXCreate& f) { return f.CreateGonioMeter(13, kGain, 6, 7, 120, 110); },
         Is<GFXGonioMeter>(), {6, 7, 126, 117}, true, {}},
    };
    Build([&](GFXCreate& factory, GView* root) {
        for (const OperationRow& row : rows) {
            SCOPED_TRACE(row.name);
            GView* view = row.make(factory);
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(row.isClass(view));
            EXPECT_EQ(view->GetParent(), root);
            EXPECT_EQ(view->GetFrame(), row.frame);
            const long id = view->GetId();
            EXPECT_EQ(factory.GetControl(id) == view, row.registered);
            if (!row.registered) EXPECT_EQ(factory.GetControl(id), nullptr);
            auto* images = dynamic_cast<GImageArrayMixin*>(view);
            ASSERT_TRUE(images || row.images.empty());
            if (!images) continue;
            for (long imageId : {0L, 1L, 2L}) {
                std::string expected;
                for (const auto& [named, name] : row.images)
                    if (named == imageId) expected = name;
                EXPECT_EQ(ImageName(*images, imageId), expected) << "image " << imageId;
            }
        }
    });
}

TEST_F(FactoryMetersTest, MetersHearTheShellButShowNoParameter) {
    Build([&](GFXCreate& factory, GView*) {
        GLevelMeterBar* meter = factory.CreateMeter(1, 0, 0, 100, 10, 2, 0, false);
        EXPECT_EQ(meter->GetLevelCount(), 2);
        EXPECT_FALSE(meter->IsVertical());
        EXPECT_TRUE(Listens(*meter, &shell_));
        EXPECT_EQ(meter->GetValueParamId(0), 0);

        // Graph views are never bound: one left out of the table is not
        // connected to the shell at all.
        GFXGraphCurve* graph = factory.CreateCurveGraph(2, 0, 0, 200, 100, nullptr);
        EXPECT_FALSE(Listens(*graph, &shell_));

        // The two-value meter is registered (and so heard) but shows no
        // parameter until its user binds one.
        GFXBandAnalyzerMeter* dual = factory.CreateDualMeter(3, 0, 0, 60, 20, 3, 0, false, 2);
        EXPECT_EQ(factory.GetControl(3), dual);
        EXPECT_EQ(dual->GetLevelCount(), 3);
        EXPECT_EQ(dual->GetValueParamId(0), 0);
        EXPECT_EQ(dual->GetValueParamId(1), 0);

        // The goniometer shows its parameter, made with option 1 and idle.
        GFXGonioMeter* gonio = factory.CreateGonioMeter(4, kPan, 0, 0, 100, 100);
        EXPECT_EQ(gonio->GetValueParamId(0), kPan);
        EXPECT_TRUE(Listens(*gonio, &shell_));
        EXPECT_EQ(gonio->GetOption(), 1);
        EXPECT_FALSE(gonio->IsActive());
    });
}

TEST_F(FactoryMetersTest, AMissingImageLeavesTheWidgetUnregistered) {
    Build([&](GFXCreate& factory, GView* root) {
        const size_t before = root->GetChildren().size();
        EXPECT_THROW(factory.CreateImageMeter(1, 0, 0, 8, 50, 1, 0, true, 0, "fx_test_missing", nullptr, nullptr),
                     GResException);
        EXPECT_EQ(factory.GetControl(1), nullptr);
        EXPECT_EQ(root->GetChildren().size(), before + 1);
        EXPECT_THROW(factory.CreateEnvelopeGraph(2, 0, 0, 50, 50, "fx_test_missing"), GResException);
        EXPECT_EQ(factory.GetControl(2), nullptr);
        EXPECT_THROW(factory.CreateSurroundFillMeter(kControlCount, 0, 0), GSystemException);
    });
}

// ---- The standard factory's meters ----

using Colours = std::array<std::optional<GRGB>, 4>;

struct LevelRow {
    bool holds;
    bool markers;
    std::optional<long> holdTime, hold2Time;
    // In pixels per second along the meter.
    std::optional<float> fallRate, fall2Rate;
    Colours colours;
    // Whether the holds shown are also switched on to fall.
    bool holdsActive = true;
};

struct MeterRow {
    const char* name;
    std::function<GLevelMeterBar*(GFXCreate&)> make;
    std::function<bool(GView*)> isClass;
    GView::Rect frame;
    const char* barImage;  // image 2, or null
    float min, max, threshold;
    bool reversed;
    std::vector<LevelRow> levels;
};

constexpr GRGB M1{255, 40, 120, 210}, M2{255, 255, 35, 0}, M3{192, 133, 209, 244}, M4{192, 215, 138, 147};
constexpr GRGB D1{255, 40, 120, 210}, D2{255, 240, 2, 4}, D3{255, 221, 162, 3}, D4{255, 240, 20, 40};
const std::optional<GRGB> kAny;

// Hold 0 ms falling at 75 px/s, and markers held 3000 ms falling at 75 px/s.
LevelRow Standard(bool markers, Colours colours) { return {true, markers, 0, 3000, 75.0f, 75.0f, colours}; }

TEST_F(FactoryMetersTest, ReadyMadeMetersTakeTheirTabledSettings) {
    const std::vector<MeterRow> rows = {
        {"gain 217", [](GFXCreate& f) { return f.CreateGainMeter217(1, 5, 6); }, Is<GLevelMeterBar>(),
         {5, 6, 222, 16}, nullptr, 0, 216, 216, false,
         {{true, false, {}, {}, {}, {}, {GRGB(128, 0, 0, 0), kAny, kAny, kAny}}}},
        {"gain image 217", [](GFXCreate& f) { return f.CreateGainImageMeter217(2, 0, 0); },
         Is<GLevelMeterImageBar>(), {0, 0, 217, 10}, "uv_fx_horiz_05_00", 0, 217, 217, true,
         {{true, false, {}, {}, {}, {}, {}, false}}},
        {"dynamics 211", [](GFXCreate& f) { return f.CreateDynamicsMeter211(3, 0, 0); }, Is<GLevelMeterBar>(),
         {0, 0, 211, 10}, nullptr, -40, 10, 0, false,
         {Standard(true, {D1, D2, D3, D4}), Standard(false, {GRGB(0, 0, 0, 0), GRGB(200, 100, 100, 0), kAny, kAny})}},
        {"dynamics w x h", [](GFXCreate& f) { return f.CreateDynamicsMeter(4, 1, 2, 150, 8); },
         Is<GLevelMeterBar>(), {1, 2, 151, 10}, nullptr, -55, 5, 0, false,
         {{true, true, 0, {}, 75.0f, {}, {D1, D2, D3, D4}},
          {true, false, 0, {}, 75.0f, {}, {GRGB(0, 0, 0, 0), GRGB(200, 100, 100, 0), kAny, kAny}}}},
        {"dynamics 207", [](GFXCreate& f) { return f.CreateDynamicsMeter207(5, 0, 0); }, Is<GLevelMeterBar>(),
         {0, 0, 207, 12}, nullptr, -40, 10, 0, false,
         {Standard(true, {M1, M2, M1, M2}), Standard(false, {M3, M4, kAny, kAny})}},
        {"surround", [](GFXCreate& f) { return f.CreateSurroundMeter(6, 0, 0, 207, 12); }, Is<GLevelMeterBar>(),
         {0, 0, 207, 12}, nullptr, -55, 10, 0, false,
         {Standard(true, {M1, M2, M1, M2}), Standard(false, {M3, M4, M3, M4})}},
        {"surround tall", [](GFXCreate& f) { return f.CreateSurroundMeterTall(7, 0, 0); }, Is<GLevelMeterBar>(),
         {0, 0, 8, 207}, nullptr, 0, 207, 207, false,
         {{true, false, 0, {}, 75.0f, {}, {M1, M2, M1, M2}}, {false, false, 0, {}, 75.0f, {}, {}}}},
        {"surround dual", [](GFXCreate& f) { return f.CreateSurroundMeterDual(8, 0, 0, 200, 10); },
         Is<GLevelMeterBar>(), {0, 0, 200, 10}, nullptr, -55, 5, 0, false,
         {Standard(true, {M1, M2, D3, D4}), {true, false, 0, {}, 75.0f, {}, {M3, M4, kAny, kAny}}}},
        {"surround comp", [](GFXCreate& f) { return f.CreateSurroundCompMeter(9, 0, 0); },
         Is<GLevelMeterImageBar>(), {0, 0, 7, 110}, "uv_ruk5_vert_01_00", -96, 24, 0, false,
         {Standard(true, {})}},
        {"surround comp reduction", [](GFXCreate& f) { return f.CreateSurroundCompReduction(10, 0, 0); },
         Is<GLevelMeterImageBar>(), {0, 0, 10, 77}, "uv_ruk5_graph_03_surrcomp", 0, 1, 1, true,
         {Standard(false, {})}},
        {"vertical image", [](GFXCreate& f) { return f.CreateVerticalImageMeter(11, 0, 0); },
         Is<GLevelMeterImageBar>(), {0, 0, 6, 131}, "uv_fx_vert_05_00", 0, 1, 95.0f / 131.0f, false,
         {Standard(true, {})}},
        // 127/96 lies above the range: the threshold is clamped to its top.
        {"band meter", [](GFXCreate& f) { return f.CreateBrenzaraMeter(12, 0, 0); }, Is<GLevelMeterImageBar>(),
         {0, 0, 10, 127}, "uv_ruk5_graph_02_brenzara", 0, 1, 1, false, {Standard(false, {})}},
        {"surround fill", [](GFXCreate& f) { return f.CreateSurroundFillMeter(13, 0, 0); },
         Is<GLevelMeterFillBar>(), {0, 0, 10, 77}, "uv_ruk5_graph_01_surrcomp", 0, 1, 1, false,
         {Standard(false, {})}},
        {"surround line", [](GFXCreate& f) { return f.CreateSurroundLineMeter(14, kGain, 0, 0); },
         Is<GLevelMeterLineBar>(), {0, 0, 20, 77}, "uv_ruk5_graph_02_surrcomp", 0, 1, 0.5f, false,
         {Standard(false, {})}},
        {"band fill", [](GFXCreate& f) { return f.CreateBrenzaraFillMeter(15, 0, 0); }, Is<GLevelMeterFillBar>(),
         {0, 0, 10, 127}, "uv_ruk5_graph_03_brenzara", 0, 1, 1, false, {Standard(false, {})}},
        // The range stays the meter's own (0 to 1): the threshold sits at its bottom.
        {"correlation", [](GFXCreate& f) { return f.CreateCorrelationMeter(16, kGain, kPan, 2, 3, 120, 9, 0); },
         Is<GFXBandAnalyzerMeter>(), {2, 3, 122, 12}, nullptr, 0, 1, 0, false,
         {Standard(true, {D1, D2, D3, D4}), Standard(true, {D1, D2, D3, D4}), Standard(true, {D1, D2, D3, D4})}},
    };
    Build([&](GFXCreate& factory, GView*) {
        for (const MeterRow& row : rows) {
            SCOPED_TRACE(row.name);
            GLevelMeterBar* meter = row.make(factory);
            ASSERT_NE(meter, nullptr);
            EXPECT_TRUE(row.isClass(meter));
            EXPECT_EQ(meter->GetFrame(), row.frame);
            EXPECT_EQ(factory.GetControl(meter->GetId()), meter);
            EXPECT_EQ(meter->IsVertical(), row.frame.Height() > row.frame.Width());
            EXPECT_EQ(meter->IsReversed(), row.reversed);
            if (auto* images = dynamic_cast<GImageArrayMixin*>(meter))
                EXPECT_EQ(ImageName(*images, GLevelMeterImageBar::kBarImage), row.barImage ? row.barImage : "");
            EXPECT_FLOAT_EQ(meter->GetMin(), row.min);
            EXPECT_FLOAT_EQ(meter->GetMax(), row.max);
            EXPECT_FLOAT_EQ(meter->GetThreshold(), row.threshold);
            ASSERT_EQ(meter->GetLevelCount(), static_cast<long>(row.levels.size()));
            const float fallPerPixel = meter->PixelsToNormalized(1.0f, true);
            for (size_t i = 0; i < row.levels.size(); ++i) {
                SCOPED_TRACE("level " + std::to_string(i));
                const LevelRow& expected = row.levels[i];
                const long index = static_cast<long>(i);
                const GLevelMeter::GLevel& level = *meter->GetLevelObject(index);
                EXPECT_EQ(meter->GetShowHold(index), expected.holds);
                if (expected.holds && expected.holdsActive) EXPECT_TRUE(meter->GetHoldActive(index));
                EXPECT_EQ(meter->GetShowHold2(index), expected.markers);
                if (expected.markers) EXPECT_TRUE(meter->GetHold2Active(index));
                if (expected.holdTime) EXPECT_EQ(level.holdTime, *expected.holdTime);
                if (expected.hold2Time) EXPECT_EQ(level.hold2Time, *expected.hold2Time);
                if (expected.fallRate) EXPECT_FLOAT_EQ(level.holdFallRate, *expected.fallRate * fallPerPixel);
                if (expected.fall2Rate) EXPECT_FLOAT_EQ(level.hold2FallRate, *expected.fall2Rate * fallPerPixel);
                for (int c = 0; c < 4; ++c)
                    if (expected.colours[c]) EXPECT_EQ(level.colours[c], *expected.colours[c]) << "colour " << c + 1;
            }
        }
    });
}

TEST_F(FactoryMetersTest, ReadyMadeMetersSpecialSettings) {
    Build([&](GFXCreate& factory, GView*) {
        GLevelMeterImageBar* gain = factory.CreateGainImageMeter217(1, 0, 0);
        EXPECT_FALSE(gain->HasLevelHighlight(0));

        GLevelMeterImageBar* vertical = factory.CreateVerticalImageMeter(2, 0, 0);
        EXPECT_FLOAT_EQ(vertical->GetLevelObject(0)->hold2Width, 2.0f);

        GLevelMeterFillBar* fill = factory.CreateSurroundFillMeter(3, 0, 0);
        EXPECT_FALSE(fill->HasLevelHighlight(0));
        EXPECT_EQ(fill->fill.GetFillColor(), GRGB(255, 255, 0, 0));
        EXPECT_EQ(factory.CreateBrenzaraFillMeter(4, 0, 0)->fill.GetFillColor(), GRGB(255, 255, 0, 0));

        GLevelMeterLineBar* line = factory.CreateSurroundLineMeter(5, kGain, 0, 0);
        EXPECT_FLOAT_EQ(line->line.GetLineWidth(), 1.0f);
        EXPECT_EQ(line->line.GetLineColor(), GRGB(255, 142, 215, 245));
        EXPECT_EQ(line->GetValueParamId(0), kGain);
        EXPECT_TRUE(Listens(*line, &shell_));

        GFXBandAnalyzerMeter* correlation = factory.CreateCorrelationMeter(6, kGain, kPan, 0, 0, 9, 120, 0);
        EXPECT_EQ(correlation->GetValueParamId(0), kGain);
        EXPECT_EQ(correlation->GetValueParamId(1), kPan);
        EXPECT_TRUE(Listens(*correlation, &shell_));
        EXPECT_TRUE(correlation->IsVertical());
    });
}

// The threshold past the top keeps a full bar in the first colour; a meter
// with its threshold inside the range shows the difference.
TEST_F(FactoryMetersTest, FullScaleBarsStayInTheFirstColour) {
    struct Case {
        const char* name;
        std::function<GLevelMeterBar*(GFXCreate&)> make;
        float level;
        bool beyond;
    };
    const std::vector<Case> cases = {
        {"gain 217 at 216", [](GFXCreate& f) { return f.CreateGainMeter217(1, 0, 0); }, 216.0f, false},
        {"surround tall at 207", [](GFXCreate& f) { return f.CreateSurroundMeterTall(2, 0, 0); }, 207.0f, false},
        {"dynamics 211 at 5", [](GFXCreate& f) { return f.CreateDynamicsMeter211(3, 0, 0); }, 5.0f, true},
    };
    Build([&](GFXCreate& factory, GView*) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            GLevelMeterBar* meter = c.make(factory);
            meter->SetLevel(0, c.level, false);
            const GLevelMeterBar::TLevelParts parts = meter->LayoutLevel(*meter->GetLevelObject(0), 0.0f, 8.0f);
            EXPECT_TRUE(parts.bar);
            EXPECT_EQ(parts.beyond, c.beyond);
        }
    });
}

}  // namespace
