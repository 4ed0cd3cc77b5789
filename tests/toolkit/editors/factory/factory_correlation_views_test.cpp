// The factory's band analyzer and correlation views: each made at its frame
// in the parent, the analyzer registered with its two values bound, the
// correlation views answered rather than registered, the thin bars without
// holds on clear colours, and the surround display's speakers placed on
// its circle inside the sectors of their classes, with one pair line per
// kind whose two places the configuration has.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "tests/toolkit/editors/meters/meter_fixture.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/correlation_meter_gradient_bar.h"
#include "toolkit/editors/meters/fx_band_analyzer_meter.h"
#include "toolkit/editors/meters/image_correlation_meter.h"
#include "toolkit/editors/meters/level_meter_level.h"
#include "toolkit/editors/meters/multi_balance_correlation_meter.h"
#include "toolkit/editors/meters/surround_pair_kinds.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;
using namespace surround_pairs;

class FactoryCorrelationViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        CacheImage("uv_ruk5_graph_panoskel_balance", 284, 284);
        CacheImage("uv_ruk5_dot_panoskel", 11, 11);
        for (const char* name : {"uv_ruk5_graph_panoskel_quadro", "uv_ruk5_graph_panoskel_51",
                                 "uv_ruk5_graph_panoskel_71itu"})
            CacheImage(name, 245, 252);
        CacheImage("uv_ruk5_graph_panoskel_01", 152, 152);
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
    static void ExpectFrame(GView& view, GView* root, long id, GView::Rect frame) {
        EXPECT_EQ(view.GetFrame(), frame);
        GView* found = nullptr;
        ASSERT_TRUE(root->FindViewById(id, found));
        EXPECT_EQ(found, &view);
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-correlation-views-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

TEST_F(FactoryCorrelationViewsTest, TheBandAnalyzerIsRegisteredWithTopAndRangeBound) {
    Build([&](GFXCreate& factory, GView* root) {
        GFXBandAnalyzerMeter* meter = factory.CreateBandAnalyzerMeter(5, kSeven, kHigh, 168, 15, 261, 212, 31);
        ExpectFrame(*meter, root, 5, {168, 15, 429, 227});
        EXPECT_EQ(factory.GetControl(5), meter);
        EXPECT_EQ(meter->GetLevelCount(), 31);
        EXPECT_TRUE(meter->IsVertical());
        EXPECT_EQ(meter->GetValueParamId(GFXBandAnalyzerMeter::kTopValue), kSeven);
        EXPECT_EQ(meter->GetValueParamId(GFXBandAnalyzerMeter::kRangeValue), kHigh);
        EXPECT_EQ(meter->GetMin(), 5.0f);
        EXPECT_EQ(meter->GetMax(), 60.0f);
        for (long bar : {0L, 30L}) {
            const GLevelMeter::GLevel& level = *meter->GetLevelObject(bar);
            EXPECT_TRUE(level.showHold && level.showHold2) << bar;
            EXPECT_EQ(level.hold2Time, 3000) << bar;
        }
    });
}

// Where a bar's top lies for a level, on the scale Top 5, Range 60 (the
// editor sets the range to Top - Range .. Top): the bars stand in
// 6 .. 212 - 5 of the view, 201 pixels for 60 dB.
TEST_F(FactoryCorrelationViewsTest, BarHeightsFollowTheirLevelsInDecibels) {
    Build([&](GFXCreate& factory, GView*) {
        GFXBandAnalyzerMeter* meter = factory.CreateBandAnalyzerMeter(5, kSeven, kHigh, 168, 15, 261, 212, 31);
        meter->SetRange(-55.0f, 5.0f);
        meter->SetThreshold(5.0f);
        EXPECT_EQ(meter->GetMeterRect(), GView::Rect(36, 6, 255, 207));
        struct Case {
            float db;
            float height;
        };
        const float scale = 201.0f / 60.0f;
        for (const Case c : {Case{-25.0f, 30.0f * scale}, Case{0.0f, 55.0f * scale}, Case{5.0f, 201.0f},
                             Case{-70.0f, 0.0f}}) {
            SCOPED_TRACE(c.db);
            meter->SetLevel(3, c.db, false);
            const GLevelMeterBar::TLevelParts parts = meter->LayoutLevel(*meter->GetLevelObject(3), 0.0f, 4.0f);
            const float height = parts.bar ? parts.first.bottom - parts.first.top : 0.0f;
            EXPECT_NEAR(height, c.height, 0.01f);
        }
    });
}

// The markers stay at a peak for their 3 seconds, then fall at 75 pixels
// a second, while the bars follow the level at once.
TEST_F(FactoryCorrelationViewsTest, MarkersHoldThreeSecondsThenFall) {
    metertest::SteppedClock clock;
    Build([&](GFXCreate& factory, GView*) {
        GFXBandAnalyzerMeter* meter = factory.CreateBandAnalyzerMeter(5, kSeven, kHigh, 0, 0, 261, 212, 31);
        meter->SetRange(-55.0f, 5.0f);
        const float toPixels = 201.0f;  // normalised unit in pixels
        meter->SetLevel(0, -5.0f, false);
        meter->SetLevel(0, -45.0f, false);
        const GLevelMeter::GLevel& level = *meter->GetLevelObject(0);
        const float peak = 50.0f / 60.0f;
        EXPECT_NEAR(level.GetHold(), 10.0f / 60.0f, 1e-4f);
        clock.Advance(1500);
        clock.Advance(1400);
        EXPECT_NEAR(level.GetHold2(), peak, 1e-4f);
        // The tick that reaches 3 seconds lets the marker fall for its own
        // 100 ms, then 33 ticks of 30 ms: 1.09 s at 75 pixels a second.
        clock.Advance(100);
        for (int i = 0; i < 33; ++i) clock.Advance(30);
        EXPECT_NEAR((peak - level.GetHold2()) * toPixels, 1.09f * 75.0f, 0.5f);
    });
}

TEST_F(FactoryCorrelationViewsTest, CorrelationViewsAreMadeAtTheirFramesAndNotRegistered) {
    Build([&](GFXCreate& factory, GView* root) {
        GCorrelationMeterGradientBar* meter = factory.CreateCorrelationMeter(20, 10, 12, 150, 8);
        ExpectFrame(*meter, root, 20, {10, 12, 160, 20});
        EXPECT_EQ(factory.GetControl(20), nullptr);
        // A gradient bar with its own defaults: hold range and lowest marker.
        EXPECT_EQ(meter->GetFlags(), GCorrelationMeter::kHoldRange | GCorrelationMeter::kLowestMarker);
        EXPECT_EQ(meter->gradientStartColour, GRGB(255, 150, 0, 0));

        struct Bar {
            GCorrelationMeterGradientBar* bar;
            long id;
            GView::Rect frame;
        };
        for (const Bar& b : {Bar{factory.CreateCorrelationBar(21, 192, 261), 21, {192, 261, 493, 267}},
                             Bar{factory.CreateCorrelationBar2(22, 94, 2), 22, {94, 2, 396, 8}}}) {
            SCOPED_TRACE(b.id);
            ExpectFrame(*b.bar, root, b.id, b.frame);
            EXPECT_EQ(b.bar->GetFlags() & GCorrelationMeter::kHoldRange, 0u);
            EXPECT_EQ(b.bar->holdColour, GRGB(200, 180, 200, 180));
            EXPECT_EQ(b.bar->gradientStartColour.a, 0);
            EXPECT_EQ(b.bar->gradientEndColour.a, 0);
        }

        GFXMultiBalanceCorrelationMeter* surround =
            factory.CreateMultiBalanceCorrelationMeter(23, 4, 6, 100, 80, {50, 40}, 30.0f);
        ExpectFrame(*surround, root, 23, {4, 6, 104, 86});
        EXPECT_EQ(factory.GetControl(23), nullptr);
        surround->SetBalanceVector(1.0f, 90.0f);
        EXPECT_NEAR(surround->DotPosition().x, 50.0f, 1e-4f);
        EXPECT_NEAR(surround->DotPosition().y, 10.0f, 1e-4f);
    });
}

// Each class's sector by speaker angle, open at both ends (clockwise from
// the front; rear centre beyond 170).
bool InSector(long sectorClass, double angle) {
    struct Sector {
        long sectorClass;
        double from, to;
    };
    constexpr Sector kSectors[] = {{kFrontLeft, -50, -28}, {kLeftSurround, -170, -100}, {kFrontRight, 28, 50},
                                   {kRightSurround, 100, 170}, {kCentre, -14, 14},       {kLeftCentre, -28, -14},
                                   {kRightCentre, 14, 28},     {kLeftSide, -100, -50},   {kRightSide, 50, 100}};
    if (sectorClass == kRearCentre) return angle > 170 || angle < -170;
    for (const Sector& s : kSectors)
        if (s.sectorClass == sectorClass) return angle > s.from && angle < s.to;
    return false;
}

TEST_F(FactoryCorrelationViewsTest, SurroundSpeakersSitInTheirSectorsWithOneLinePerPlacedKind) {
    struct Config {
        long code;
        std::set<long> classes;
    };
    const std::vector<Config> configs = {
        {17, {kFrontLeft, kFrontRight, kLeftSurround, kRightSurround}},
        {23, {kFrontLeft, kCentre, kFrontRight, kRearCentre}},
        {29, {kFrontLeft, kFrontRight, kCentre, kLeftSurround, kRightSurround}},
        {35, {kFrontLeft, kFrontRight, kCentre, kLeftSurround, kRightSurround, kRearCentre}},
        {41, {kFrontLeft, kLeftCentre, kCentre, kRightCentre, kFrontRight, kLeftSurround, kRightSurround}},
        {47, {kFrontLeft, kFrontRight, kCentre, kLeftSide, kRightSide, kLeftSurround, kRightSurround}},
    };
    std::vector<long> allKinds;
    for (long kind = 1; kind < kKindCount; ++kind) allKinds.push_back(kind);
    Build([&](GFXCreate& factory, GView* root) {
        long id = 1;
        for (const Config& config : configs) {
            SCOPED_TRACE(config.code);
            GFXMultiBalanceCorrelationMeter* view =
                factory.CreateSurroundCorrelationMeter(id, 176, 16, config.code, long(allKinds.size()),
                                                       allKinds.data());
            ExpectFrame(*view, root, id++, {176, 16, 460, 300});
            EXPECT_EQ(view->GetImage(GFXMultiBalanceCorrelationMeter::kBackgroundImage)->GetName(),
                      "uv_ruk5_graph_panoskel_balance");
            EXPECT_TRUE(view->GetImage(GFXMultiBalanceCorrelationMeter::kDotImage));
            const GGeoPoint<float> centre = view->GetCentre();
            const float radius = view->GetRadius();
            for (long sectorClass = 1; sectorClass <= 10; ++sectorClass) {
                const GGeoPoint<float> at = view->GetChannel(sectorClass);
                if (!config.classes.count(sectorClass)) {
                    EXPECT_EQ(at, GGeoPoint<float>()) << sectorClass;
                    continue;
                }
                // The shell's reading of a speaker's place: sine and cosine of
                // its angle from the position on the circle.
                const double s = (at.x - centre.x) / radius, c = -(at.y - centre.y) / radius;
                EXPECT_NEAR(s * s + c * c, 1.0, 1e-4) << sectorClass;
                EXPECT_TRUE(InSector(sectorClass, std::atan2(s, c) * 180.0 / M_PI)) << sectorClass;
            }
            for (long kind : allKinds) {
                const TKindClasses classes = ClassesOfKind(kind);
                const bool placed = config.classes.count(classes.first) && config.classes.count(classes.second);
                GRP<GBalanceCorrelationMeter> pair = view->GetBalanceMeter(kind);
                ASSERT_EQ(bool(pair), placed) << kind;
                if (!pair) continue;
                EXPECT_EQ(pair->GetGeometry().p, view->GetChannel(classes.first)) << kind;
                EXPECT_EQ(pair->GetGeometry().q, view->GetChannel(classes.second)) << kind;
                EXPECT_GT(pair->GetLineInfo(1, 0).GetLineWidth(), 0.0f) << kind;
            }
        }
        // An unknown code and a list with bad kinds give an empty display.
        const long odd[] = {0, 20, -3};
        GFXMultiBalanceCorrelationMeter* none = factory.CreateSurroundCorrelationMeter(9, 0, 0, 10, 3, odd);
        EXPECT_EQ(none->GetChannel(kFrontLeft), GGeoPoint<float>());
        EXPECT_FALSE(none->SetPairCorrelation(1, 0.5f));
        GFXMultiBalanceCorrelationMeter* nothing = factory.CreateSurroundCorrelationMeter(10, 0, 0, 29, 3, nullptr);
        EXPECT_FALSE(nothing->GetBalanceMeter(1));
    });
}

// The surround panel: 285 x 288, its vector circle 7 and 20 pixels inside
// the nearer edge of the centre (154, 140), its picture 20 right and 18
// down, each listed pair that the layout has as a line between its table
// points moved by that offset, and the layout's speaker marks as channels.
TEST_F(FactoryCorrelationViewsTest, ThePanoskelPanelTakesItsLayoutsPairsAndMarks) {
    using Meter = GFXMultiBalanceCorrelationMeter;
    using P = GGeoPoint<float>;
    Build([&](GFXCreate& factory, GView* root) {
        const long pairs[] = {1, 4, 7, 4};
        Meter* panel = factory.CreatePanoskelPanel(30, 176, 16, 29, 4, pairs);
        ExpectFrame(*panel, root, 30, {176, 16, 176 + 285, 16 + 288});
        EXPECT_EQ(factory.GetControl(30), nullptr);
        EXPECT_EQ(panel->GetCentre(), P(154, 140));
        EXPECT_EQ(panel->GetRadius(), std::min(154.0f, 140.0f) - 7.0f - 20.0f);
        EXPECT_EQ(panel->GetImage(Meter::kBackgroundImage)->GetName(), "uv_ruk5_graph_panoskel_51");
        EXPECT_EQ(panel->GetImageOffset(Meter::kBackgroundImage), P(20, 18));
        EXPECT_EQ(panel->GetImage(Meter::kDotImage)->GetName(), "uv_ruk5_graph_panoskel_01");
        EXPECT_EQ(panel->GetImageOffset(Meter::kDotImage), P(-76, -76));

        // 5.1 has pairs 1 and 4 but no 7; the second 4 replaces nothing.
        EXPECT_FALSE(panel->GetBalanceMeter(7));
        struct Line {
            long pair;
            P p, q;
        };
        for (const Line& line : {Line{1, {41 + 20, 109 + 18}, {224 + 20, 109 + 18}},
                                 Line{4, {41 + 20, 234 + 18}, {224 + 20, 237 + 18}}}) {
            SCOPED_TRACE(line.pair);
            GRP<GBalanceCorrelationMeter> meter = panel->GetBalanceMeter(line.pair);
            ASSERT_TRUE(meter);
            EXPECT_EQ(meter->GetGeometry().p, line.p);
            EXPECT_EQ(meter->GetGeometry().q, line.q);
            EXPECT_EQ(meter->GetGeometry().markerLength, 7.0f);
            EXPECT_EQ(meter->GetLineInfo(0, 0).GetLineWidth(), 7.0f);
            EXPECT_EQ(meter->GetLineInfo(2, 1).GetLineWidth(), 9.0f);
            EXPECT_EQ(meter->GetLineInfo(0, 0).GetLineColor(), GRGB(255, 59, 188, 244));
            EXPECT_EQ(meter->GetLineInfo(1, 0).GetLineColor(), GRGB(255, 87, 93, 102));
            EXPECT_EQ(meter->GetLineInfo(1, 1).GetLineColor(), GRGB(255, 255, 3, 0));
            EXPECT_EQ(meter->GetLineInfo(2, 1).GetLineColor(), GRGB(255, 255, 3, 0));
            EXPECT_EQ(meter->GetLineInfo(3, 0).GetLineColor(), GRGB(255, 64, 71, 81));
        }
        // Marks stay where the table puts them, without the picture's offset.
        const P marks51[] = {{0, 0}, {47, 127}, {47, 253}, {257, 127}, {257, 253}, {152, 44}};
        for (long mark = 1; mark <= 5; ++mark) EXPECT_EQ(panel->GetChannel(mark), marks51[mark]) << mark;
        EXPECT_EQ(panel->GetChannel(6), P());

        // Quadro's right surround mark sits 18 pixels above the others'.
        Meter* quadro = factory.CreatePanoskelPanel(31, 0, 0, 17, 0, nullptr);
        EXPECT_EQ(quadro->GetChannel(4), P(257, 235));
        EXPECT_EQ(quadro->GetChannel(2), P(47, 253));
        EXPECT_FALSE(quadro->GetBalanceMeter(1));

        // 7.1 ITU: the first row of a pair wins even where another layout has it.
        const long ituPairs[] = {19, 4};
        Meter* itu = factory.CreatePanoskelPanel(32, 0, 0, 47, 2, ituPairs);
        ASSERT_TRUE(itu->GetBalanceMeter(19));
        EXPECT_EQ(itu->GetBalanceMeter(4)->GetGeometry().p, P(40 + 20, 235 + 18));
    });
}

// An unknown layout asks for no picture (so nothing throws) and finds no
// pairs or marks; the vector's picture is still there.
TEST_F(FactoryCorrelationViewsTest, AnUnknownLayoutGivesAnEmptyPanel) {
    using Meter = GFXMultiBalanceCorrelationMeter;
    Build([&](GFXCreate& factory, GView*) {
        const long pairs[] = {1, 2, 3, 4, 5};
        Meter* panel = nullptr;
        EXPECT_NO_THROW(panel = factory.CreatePanoskelPanel(30, 0, 0, 18, 5, pairs));
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->GetImage(Meter::kBackgroundImage));
        EXPECT_TRUE(panel->GetImage(Meter::kDotImage));
        for (long key = 1; key <= 19; ++key) {
            EXPECT_FALSE(panel->GetBalanceMeter(key)) << key;
            EXPECT_EQ(panel->GetChannel(key), GGeoPoint<float>()) << key;
        }
    });
}

// The standard balance bars: picture-drawn bars at their widths, answered
// rather than registered, every value in the middle.
TEST_F(FactoryCorrelationViewsTest, TheStandardBalanceBarsStartCentred) {
    Build([&](GFXCreate& factory, GView* root) {
        struct Bar {
            GImageCorrelationMeter* bar;
            long id;
            GView::Rect frame;
        };
        for (const Bar& b : {Bar{factory.CreateBalanceBar301(26, 192, 261), 26, {192, 261, 192 + 301, 261 + 6}},
                             Bar{factory.CreateBalanceBar302(27, 94, 2), 27, {94, 2, 94 + 302, 2 + 6}}}) {
            SCOPED_TRACE(b.id);
            ExpectFrame(*b.bar, root, b.id, b.frame);
            EXPECT_EQ(factory.GetControl(b.id), nullptr);
            for (float v : {b.bar->GetCorrelation(), b.bar->GetLowestHold(), b.bar->GetHighestHold(),
                            b.bar->GetLowestLatched(), b.bar->GetHighestLatched()})
                EXPECT_EQ(v, 0.0f);
            // At 0 the needle stands in the middle of the bar.
            EXPECT_EQ(b.bar->MarkerX(b.bar->GetCorrelation()), (b.frame.right - b.frame.left) / 2);
        }
    });
}

TEST_F(FactoryCorrelationViewsTest, TheBalanceBarAndSurroundPanelAreViewsNotControls) {
    Build([&](GFXCreate& factory, GView* root) {
        GImageCorrelationMeter* bar = factory.CreateBalanceBar(24, 8, 9, 200, 10);
        ExpectFrame(*bar, root, 24, {8, 9, 208, 19});
        EXPECT_EQ(factory.GetControl(24), nullptr);
        // The needle picture's offset places it round the value's x:
        // (200 / 2)(1 + v).
        bar->SetImage(GImageCorrelationMeter::kNeedleImage, GImage::CreateBlank(5, 10, kPixelFormatARGB), 0);
        bar->SetImageOffset(GImageCorrelationMeter::kNeedleImage, {-2, 0});
        bar->SetCorrelation(-0.25f, false);
        EXPECT_EQ(bar->NeedlePosition(), GGeoPoint<float>(100 * 0.75f - 2, 0));

        GFXMultiBalanceCorrelationMeter* panel = factory.CreateSurroundPanel(25, 1, 2, 60, 50, {30, 20}, 12.0f);
        ExpectFrame(*panel, root, 25, {1, 2, 61, 52});
        EXPECT_EQ(factory.GetControl(25), nullptr);
        EXPECT_EQ(panel->GetCentre(), GGeoPoint<float>(30, 20));
        EXPECT_EQ(panel->GetRadius(), 12.0f);
    });
}

}  // namespace
