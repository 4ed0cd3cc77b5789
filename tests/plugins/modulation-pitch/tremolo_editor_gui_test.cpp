// Pulvin's editor on its generated artwork, in a real host view drawn off
// screen: the gain curves show the depth and the stereo phase, and a drag on
// the depth fader reaches the parameter and the curves at the next idle step.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "plugins/modulation-pitch/tremolo_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"

namespace {

using modulation_gui::kProgram;
using T = CTremoloShell;
// The graph's curves: 224 points (the graph's 228 pixels less a two-pixel
// frame each side) over three LFO periods; with one or two curves each has
// a 60-pixel band whose floor lies 5 pixels below the curve's lowest point.
constexpr long kPoints = 224;
constexpr double kPeriod = kPoints / 3.0;
constexpr long kHeight = 60, kGap = 5;
constexpr modulation_gui::TEditorLook kStereoLook{322, 276, "uv_fx_back_pulvin_02", {5, 170}};

class PulvinEditorGui : public modulation_gui::EditorGui<CTremoloShell> {
protected:
    void Open(long inputs, long outputs) { EditorGui::Open(inputs, outputs, kStereoLook); }
    // The curve of a slot once the idle step has drawn it.
    std::vector<int32_t> Curve(long slot) {
        GFXGraphCurve* graph = shell_.GetGraph();
        if (!graph || graph->GetCurveCount(slot) != kPoints) return {};
        return std::vector<int32_t>(graph->GetCurve(slot), graph->GetCurve(slot) + kPoints);
    }
    static int32_t Span(const std::vector<int32_t>& c) {
        const auto [lo, hi] = std::minmax_element(c.begin(), c.end());
        return *hi - *lo;
    }
};

TEST_F(PulvinEditorGui, StereoCurvesSpanTheDepthAndAutoPanInOppositePhase) {
    Open(2, 2);
    ASSERT_EQ(shell_.GetCurveChannels().size(), 2u);
    ASSERT_TRUE(QTest::qWaitFor([&] { shell_.EditorIdle(); return Curve(1).size() == kPoints; }, 3000));
    const std::vector<int32_t> left = Curve(0), right = Curve(1);
    // Full depth: the level runs from no reduction (the band's top, -(H + D))
    // towards the full band height; 20 % smoothing keeps it within a few
    // pixels of both ends.
    for (const auto& c : {left, right}) {
        EXPECT_GE(*std::min_element(c.begin(), c.end()), -(kHeight + kGap));
        EXPECT_LE(*std::max_element(c.begin(), c.end()), -kGap);
        EXPECT_GT(Span(c), kHeight * 8 / 10);
    }
    // A stereo phase of 180 degrees: the right curve is the left one half a
    // period later (to within the rounding of the period to whole pixels).
    const long half = std::lround(kPeriod / 2.0);
    long close = 0;
    for (long j = 0; j + half < kPoints; ++j) close += std::abs(left[j + half] - right[j]) <= 3;
    EXPECT_GT(close, (kPoints - half) * 9 / 10);
    // And three periods: the left curve repeats one period on, to within a
    // pixel's shift along its steep edges (the period is not a whole number
    // of pixels).
    const long period = std::lround(kPeriod);
    for (long j = 1; j + period + 1 < kPoints; ++j) {
        const int32_t later = left[j + period];
        const int32_t lo = std::min({left[j - 1], left[j], left[j + 1]});
        const int32_t hi = std::max({left[j - 1], left[j], left[j + 1]});
        EXPECT_TRUE(later >= lo - 2 && later <= hi + 2) << j;
    }
    guitest::saveScreenshot(widget_, kProgram, "pulvin-stereo-defaults");
}

TEST_F(PulvinEditorGui, ADepthFaderDragLowersTheDepthAndFlattensTheCurves) {
    Open(2, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { shell_.EditorIdle(); return Curve(0).size() == kPoints; }, 3000));
    const int32_t fullSpan = Span(Curve(0));
    const QImage before = Shot();
    // The fader's track lies at x 32 to 57 from y 21; its thumb stands at
    // the top (100 %) and the bottom is 0 %, 99 pixels lower.
    Drag(QPoint(44, 33), QPoint(44, 33 + 99 * 3 / 4));
    const float depth = Value(T::kDepth);
    ASSERT_LT(depth, 40.0f);
    ASSERT_GT(depth, 10.0f);
    // At the next idle step the curves span the depth's share of the band.
    ASSERT_TRUE(QTest::qWaitFor([&] { shell_.EditorIdle(); return Span(Curve(0)) < fullSpan; }, 3000));
    const std::vector<int32_t> shallow = Curve(0);
    EXPECT_NEAR(Span(shallow), fullSpan * depth / 100.0f, 3.0);
    EXPECT_EQ(*std::min_element(shallow.begin(), shallow.end()), -(kHeight + kGap)) << "still hung from the top";
    // And it is drawn: the graph at (86, 10) changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shot() != before; }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "pulvin-depth-dragged");

    // Depth 0 leaves every point at the band's top.
    shell_.SetParameter(T::kDepth, 0.0f);
    ASSERT_TRUE(QTest::qWaitFor([&] { shell_.EditorIdle(); return Span(Curve(0)) == 0; }, 3000));
    EXPECT_EQ(Curve(0)[0], -(kHeight + kGap));
}

TEST_F(PulvinEditorGui, MonoShowsOneCurveAndNoStereoPhaseKnob) {
    Open(1, 1);
    ASSERT_EQ(shell_.GetCurveChannels().size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { shell_.EditorIdle(); return Curve(0).size() == kPoints; }, 3000));
    EXPECT_TRUE(Curve(1).empty());
    // A drag where the stereo-phase knob would be changes nothing.
    const float phase = Value(T::kStereoPhase);
    const QPoint centre(242 + 36, 179 + 36);
    Drag(centre + QPoint(0, -24), centre + QPoint(24, -4));
    EXPECT_EQ(Value(T::kStereoPhase), phase);
    guitest::saveScreenshot(widget_, kProgram, "pulvin-mono");
}

TEST_F(PulvinEditorGui, SurroundDrawsAGainCurveForEveryPlacedChannel) {
    // 5.1 in the host's order L R C LFE Ls Rs; the LFE has no place.
    const float angles[] = {330.0f, 30.0f, 0.0f, CHost::kNoChannelPosition, 250.0f, 110.0f};
    host_.channelPosition = [&](long, long channel) {
        return channel >= 0 && channel < 6 ? angles[channel] : CHost::kNoChannelPosition;
    };
    EditorGui::Open(2, 6, {322, 312, "uv_fx_back_pulvin_surround", {5, 170}});
    ASSERT_EQ(shell_.GetCurveChannels().size(), 5u);
    for (long channel : shell_.GetCurveChannels()) EXPECT_NE(channel, 3) << "the LFE has no curve";
    EXPECT_NE(shell_.GetControl(T::kPhaseModeField), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { shell_.EditorIdle(); return Curve(4).size() == kPoints; }, 3000));
    EXPECT_TRUE(Curve(5).empty());
    // Five bands share the graph: each 24 pixels high (120 / 5) with a gap
    // of 2 (10 / 5) below the curve's lowest point.
    for (long i = 0; i < 5; ++i) {
        const std::vector<int32_t> c = Curve(i);
        EXPECT_GE(*std::min_element(c.begin(), c.end()), -(24 + 2)) << i;
        EXPECT_LE(*std::max_element(c.begin(), c.end()), -2) << i;
        EXPECT_GT(Span(c), 24 * 8 / 10) << i;
    }
    guitest::saveScreenshot(widget_, kProgram, "pulvin-5.1");
}

}  // namespace
