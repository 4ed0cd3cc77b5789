// The compressor engine: detector weighting, link groups in max and sum
// mode, model switching mid-stream, dry/wet mix, listen mode, the data
// exchange and hostile input.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/dynamics_detector.h"
#include "plugin-framework/buffer_list.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kBlock = 256;

double DigitalCurve(double level, double thresholdDb, double ratio) {
    const double x = level / std::pow(10.0, thresholdDb / 20.0);
    return x <= 1.0 ? 1.0 : std::pow(x, 1.0 / ratio - 1.0);
}

struct EngineRig {
    explicit EngineRig(long channels, long sideChains = 0)
        : engine(kRate, sideChains, channels, nullptr, kBlock),
          ins(channels + sideChains, std::vector<float>(kBlock, 0.0f)),
          outs(channels, std::vector<float>(kBlock, 0.0f)) {
        for (auto& v : ins) inPtrs.push_back(v.data());
        for (auto& v : outs) outPtrs.push_back(v.data());
        // Quick digital compressor, no auto gain, no knee.
        for (auto [type, value] : std::initializer_list<std::pair<long, float>>{
                 {5, 0.0f}, {6, 5.0f}, {3, 4.0f}, {9, 0.0f}, {11, 1.0f}})
            engine.SetParameter(-1, type, value);
    }
    void Fill(long channel, float value) { std::fill(ins[channel].begin(), ins[channel].end(), value); }
    void Run(int blocks = 1) {
        for (int b = 0; b < blocks; ++b) {
            TBufferList list;
            list.frameCount = kBlock;
            list.inputs = inPtrs.data();
            list.outputs = outPtrs.data();
            engine.ProcessBlock(list);
        }
    }
    float Gain(long channel) const { return outs[channel].back() / ins[channel].back(); }
    CDynamicsDetector engine;
    std::vector<std::vector<float>> ins, outs;
    std::vector<float*> inPtrs, outPtrs;
};

TEST(DynamicsEngine, CircuitModelSelectionAndLinks) {
    CDynamicsDetector core(44100.0f, 0, 2, nullptr, 512);
    EXPECT_EQ(core.SetCircuitModel(5, 2), 0);  // past the last: channel 1 only
    EXPECT_EQ(core.CurrentModel(1), 2);
    EXPECT_EQ(core.CurrentModel(0), 0);
    core.SetCircuitModel(-1, 3);
    EXPECT_EQ(core.CurrentModel(0), 3);
    EXPECT_EQ(core.PreviousModel(1), 2);
    core.SetCircuitModel(0, 2);
    core.SetCircuitModel(0, 3);
    EXPECT_EQ(core.PreviousModel(0), 2);
    EXPECT_EQ(core.CurrentModel(0), 3);
    EXPECT_TRUE(core.ModelChanged());
    core.Reset();
    EXPECT_FALSE(core.ModelChanged());
    EXPECT_EQ(core.PreviousModel(0), 3);

    core.Link(0, 1, true);
    EXPECT_GT(core.GroupCell(0, 1), 0);
    core.SetLink(0, 7, 1, true);  // outside: ignored
    core.ClearLinks();            // without a rebuild the groups stay
    EXPECT_GT(core.GroupCell(0, 1), 0);
    core.SetLinkMode(-1, CDynamicsDetector::kLinkMax);  // rebuilds from the cleared links
    EXPECT_EQ(core.GroupCell(0, 1), 0);
    EXPECT_EQ(core.GroupCell(1, 1), CDynamicsDetector::kLinkMax);
    core.SetLinkMode(-1, 3);  // not a mode: ignored
    EXPECT_EQ(core.GroupCell(0, 0), CDynamicsDetector::kLinkMax);
}

TEST(DynamicsEngine, SingleChannelDetectsItsSourceAtFullScale) {
    EngineRig rig(1);
    rig.engine.SetLinkMode(0, CDynamicsDetector::kLinkSum);  // one channel: max whatever the mode
    rig.engine.SetParameter(0, 2, -20.0f);
    rig.Fill(0, -0.5f);
    rig.Run(40);
    EXPECT_NEAR(rig.Gain(0), DigitalCurve(0.5, -20.0, 4.0), 2e-3);
    EXPECT_EQ(rig.engine.GroupCell(0, 0), 1);
}

TEST(DynamicsEngine, LinkedMaxModeWeighsEachChannelByItsThresholdAgainstTheAverage) {
    EngineRig rig(2);
    rig.engine.Link(0, 1, true);
    rig.engine.SetParameter(0, 2, -10.0f);
    rig.engine.SetParameter(1, 2, -20.0f);
    rig.Fill(0, 0.5f);
    rig.Fill(1, 0.2f);
    rig.Run(40);
    // Detector max(0.5 x 10^(10/20), 0.2 x 10^(20/20)) / 10^(15/20) against -15 dB.
    const double detector = std::max(0.5 * std::pow(10.0, 0.5), 0.2 * 10.0) / std::pow(10.0, 0.75);
    const double expected = DigitalCurve(detector, -15.0, 4.0);
    EXPECT_NEAR(rig.Gain(0), expected, 2e-3 * expected);
    EXPECT_NEAR(rig.Gain(1), expected, 2e-3 * expected);
    EXPECT_GT(rig.engine.GroupCell(0, 1), 0);
    EXPECT_EQ(rig.engine.GroupCell(1, 1), 0);  // channel 1 no longer leads
}

TEST(DynamicsEngine, SumModeAveragesIdenticalChannelsAndCancelsOppositeOnes) {
    EngineRig rig(2);
    rig.engine.Link(0, 1, true);
    rig.engine.SetLinkMode(-1, CDynamicsDetector::kLinkSum);
    rig.engine.SetParameter(-1, 2, -20.0f);
    rig.Fill(0, 0.5f);
    rig.Fill(1, 0.5f);
    rig.Run(40);
    EXPECT_NEAR(rig.Gain(0), DigitalCurve(0.5, -20.0, 4.0), 2e-3);
    rig.Fill(1, -0.5f);
    rig.Run(200);
    EXPECT_NEAR(rig.Gain(0), 1.0, 1e-3);
    EXPECT_NEAR(rig.Gain(1), 1.0, 1e-3);
}

TEST(DynamicsEngine, ModelSwitchContinuesFromTheReachedGain) {
    EngineRig rig(1);
    for (long type : {5L, 6L}) rig.engine.SetParameter(-1, type, 50.0f);
    rig.engine.SetParameter(-1, 2, -30.0f);
    rig.Fill(0, 0.5f);
    rig.Run(100);
    const float reached = rig.Gain(0);
    ASSERT_LT(reached, 0.5f);
    for (long kind : {CDynamicsDetector::kVCA, CDynamicsDetector::kFET, CDynamicsDetector::kClassASet1,
                      CDynamicsDetector::kDigital}) {
        const float before = rig.outs[0].back() / 0.5f;
        rig.engine.SetCircuitModel(0, kind);
        rig.Run();
        EXPECT_NEAR(rig.outs[0][0] / 0.5f, before, 0.01) << kind;
        EXPECT_EQ(rig.engine.CurrentModel(0), kind);
    }
}

TEST(DynamicsEngine, MixRampsOverOneBlockThenHolds) {
    EngineRig rig(1);
    rig.engine.SetParameter(-1, 2, -30.0f);
    rig.Fill(0, 0.5f);
    rig.Run(40);
    const float wet = rig.outs[0].back();
    rig.engine.SetParameter(-1, 26, 50.0f);
    rig.Run();
    for (long j : {0L, kBlock / 2, kBlock - 1}) {
        const double share = 1.0 - 0.5 * j / kBlock;  // wet share ramps from 1 towards 0.5
        EXPECT_NEAR(rig.outs[0][j], share * wet + (1.0 - share) * 0.5, 1e-4) << j;
    }
    rig.Run();
    EXPECT_NEAR(rig.outs[0][0], 0.5 * wet + 0.25, 1e-4);
    EXPECT_NEAR(rig.outs[0].back(), 0.5 * wet + 0.25, 1e-4);
}

TEST(DynamicsEngine, SideChainFilterShapesOnlyTheDetector) {
    EngineRig rig(1);
    rig.engine.SetParameter(-1, 2, -30.0f);
    rig.engine.SetParameter(-1, 15, 2.0f);  // high pass
    rig.engine.SetParameter(-1, 16, 1000.0f);
    rig.engine.SetParameter(-1, 14, 1.0f);  // filter on
    rig.Fill(0, 0.5f);
    rig.Run(200);
    EXPECT_NEAR(rig.Gain(0), 1.0f, 1e-3f) << "DC never reaches a high-passed detector";
    rig.engine.SetParameter(-1, 14, 0.0f);
    rig.Run(40);
    EXPECT_NEAR(rig.Gain(0), DigitalCurve(0.5, -30.0, 4.0), 2e-3);
}

TEST(DynamicsEngine, StaticCurveForEditorsIncludesMakeUp) {
    EngineRig rig(1);
    rig.engine.SetParameter(-1, 2, -20.0f);
    rig.engine.SetParameter(-1, 8, 6.0f);
    const float levels[3] = {0.01f, 0.3f, 0.9f};
    float gains[3] = {};
    rig.engine.GetStaticCurve(0, gains, levels, 3);
    const double makeUp = std::pow(10.0, 6.0 / 20.0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(gains[i], makeUp * DigitalCurve(levels[i], -20.0, 4.0), 3e-3) << i;
    EXPECT_EQ(rig.engine.GetStaticCurve(3, gains, levels, 3), 0);
}

TEST(DynamicsEngine, ListenModeOutputsTheFilteredDetectorAndBypassPasses) {
    EngineRig rig(1);
    rig.engine.SetParameter(-1, 14, 2.0f);   // listen
    rig.engine.SetParameter(-1, 15, 2.0f);   // high pass
    rig.engine.SetParameter(-1, 16, 1000.0f);
    rig.Fill(0, 0.5f);
    rig.Run(200);
    EXPECT_NEAR(rig.outs[0].back(), 0.0f, 1e-3);  // DC does not pass the high pass
    rig.engine.SetParameter(-1, 14, 0.0f);
    rig.engine.SetParameter(-1, 1, 1.0f);  // bypass
    rig.engine.SetParameter(-1, 2, -40.0f);
    rig.Run(10);
    EXPECT_EQ(rig.outs[0], rig.ins[0]);
}

TEST(DynamicsEngine, ExchangeReadsMetersAndClearsDetectorPeaks) {
    EngineRig rig(2);
    rig.engine.Link(0, 1, true);
    rig.engine.SetParameter(-1, 2, -20.0f);
    rig.Fill(0, 0.5f);
    rig.Fill(1, 0.25f);
    rig.Run(40);
    auto readFloat = [&](long type, long channel) {
        float v;
        std::memcpy(&v, rig.engine.GetData(type, 4, channel, false), 4);
        return v;
    };
    EXPECT_NEAR(readFloat(CDynamicsDetector::kInputPeakDecibels, 0), 20 * std::log10(0.5 + 1e-5), 1e-3);
    EXPECT_NEAR(readFloat(CDynamicsDetector::kReductionDecibels, 1),
                20 * std::log10(DigitalCurve(0.5, -20.0, 4.0) + 1e-5), 0.05);
    EXPECT_EQ(readFloat(CDynamicsDetector::kDetectorPosition, 0), 1.0f);  // the loudest member
    EXPECT_EQ(readFloat(CDynamicsDetector::kDetectorPosition, 1), 0.0f);
    EXPECT_EQ(readFloat(CDynamicsDetector::kDetectorPosition, 2), -1.0f);
    EXPECT_EQ(rig.engine.GetDetectorPeak(0), 0.0f);
    EXPECT_EQ(rig.engine.GetData(0, 4, 0, false), nullptr);
    EXPECT_EQ(rig.engine.GetData(8, 4, 0, false), nullptr);
    EXPECT_EQ(rig.engine.GetData(1, 4, 7, false), nullptr);
    // Swapped: the bytes of the plain answer in reverse order.
    int32_t plain, swapped;
    std::memcpy(&plain, rig.engine.GetData(CDynamicsDetector::kReductionPosition, 4, 0, false), 4);
    rig.Run();
    std::memcpy(&swapped, rig.engine.GetData(CDynamicsDetector::kReductionPosition, 4, 0, true), 4);
    EXPECT_EQ(static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(swapped))), plain);
}

TEST(DynamicsEngine, HostileInputNeverLeavesNonFiniteSamplesForAnyModel) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (long kind = 0; kind < CDynamicsDetector::kModelKinds; ++kind) {
        EngineRig rig(2);
        rig.engine.Link(0, 1, true);
        rig.engine.SetCircuitModel(-1, kind);
        rig.engine.SetParameter(-1, 2, -30.0f);
        rig.engine.SetParameter(-1, 8, 50.0f);
        rig.engine.SetParameter(-1, 20, 1.0f);
        rig.engine.SetParameter(-1, 3, nan);  // ignored
        for (float x : {nan, inf, -inf, 1e30f, 1.0f, 0.0f, 1e-40f}) {
            rig.Fill(0, x);
            for (long j = 0; j < kBlock; ++j) rig.ins[1][j] = j % 2 ? 1.0f : -1.0f;  // full-scale square
            rig.Run(3);
            for (const auto& out : rig.outs)
                for (float y : out) ASSERT_TRUE(std::isfinite(y)) << kind << " " << x;
        }
    }
}

TEST(DynamicsEngine, HostBlocksLongerThanTheMaximumAreProcessedInParts) {
    CDynamicsDetector engine(kRate, 0, 1, nullptr, 64);
    engine.SetParameter(-1, 2, -20.0f);
    std::vector<float> in(1000, 0.5f), out(1000, 0.0f);
    float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    TBufferList list;
    list.frameCount = 1000;
    list.inputs = ins;
    list.outputs = outs;
    engine.ProcessBlock(list);
    for (float y : out) ASSERT_TRUE(y > 0.0f && y <= 0.5f);
}

}  // namespace
