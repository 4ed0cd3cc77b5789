// Members of plug-in DSP classes that live with the shared modules: the
// dynamics detector's model selection, the gliding first-order filter
// cascade and the transient detector's band geometry.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/dynamics_detector.h"
#include "dsp/gliding_section_filter.h"
#include "dsp/transient_band.h"
#include "plugin-framework/proc_data.h"

namespace {

TEST(DynamicsDetector, ChannelModelSelectionAndLinks) {
    CDynamicsDetector core(44100.0f, 2, 512);
    EXPECT_EQ(core.SetChannelModel(5, 2), 0);  // past the last: channel 1 only
    EXPECT_EQ(core.CurrentModel(1), 2);
    EXPECT_EQ(core.CurrentModel(0), 0);
    core.SetChannelModel(-1, 3);
    EXPECT_EQ(core.CurrentModel(0), 3);
    EXPECT_EQ(core.PreviousModel(1), 2);
    core.SetChannelModel(0, 2);
    core.SetChannelModel(0, 3);
    EXPECT_EQ(core.PreviousModel(0), 2);
    EXPECT_EQ(core.CurrentModel(0), 3);
    EXPECT_TRUE(core.ModelChanged());
    core.BeginBlock();
    EXPECT_FALSE(core.ModelChanged());

    core.SetLink(0, 1, 1);
    core.SetLink(1, 1, 1);
    core.ClearChannelLinks();
    for (long a = 0; a < 2; ++a)
        for (long b = 0; b < 2; ++b) EXPECT_EQ(core.Link(a, b), 0);
}

TEST(DynamicsDetector, CompressorBaseDefaultsDoNothing) {
    CProcData context(64);
    CCompressorBase model(&context);
    std::vector<float> gains(4, 7.0f);
    const float levels[4] = {1, 2, 3, 4};
    EXPECT_EQ(model.ComputeGains(gains.data(), levels, 4), 0);
    EXPECT_EQ(gains, std::vector<float>(4, 7.0f));
    EXPECT_EQ(model.SetModelParameter(3, 0.5f), 0);
}

struct FilterRig {
    FilterRig(CGlidingSectionFilter::Kind kind, long channels) : filter(kind, 44100.0f, channels, 0), ins(channels), outs(channels) {}
    void Run(long frames, float value) {
        for (size_t c = 0; c < ins.size(); ++c) {
            ins[c].assign(frames, value);
            outs[c].assign(frames, 0.0f);
            inPtrs.resize(ins.size());
            outPtrs.resize(ins.size());
            inPtrs[c] = ins[c].data();
            outPtrs[c] = outs[c].data();
        }
        TBufferList list;
        list.frameCount = static_cast<int32_t>(frames);
        list.inputs = inPtrs.data();
        list.outputs = outPtrs.data();
        EXPECT_EQ(filter.ProcessBlock(list), frames);
    }
    CGlidingSectionFilter filter;
    std::vector<std::vector<float>> ins, outs;
    std::vector<float*> inPtrs, outPtrs;
};

TEST(GlidingSectionFilter, LowPassPassesAConstantAndHighPassSettlesToZero) {
    struct Case { CGlidingSectionFilter::Kind kind; float expected; };
    for (Case k : {Case{CGlidingSectionFilter::kLowPass, 1.0f}, {CGlidingSectionFilter::kHighPass, 0.0f}}) {
        FilterRig rig(k.kind, 1);
        float c, b;
        CGlidingSectionFilter::Design(k.kind, 1000.0, 44100.0, &c, &b);
        rig.filter.SetLive(c, b);
        rig.filter.SetOrder(4);
        rig.Run(4096, 1.0f);
        EXPECT_NEAR(rig.outs[0].back(), k.expected, 1e-4) << k.kind;
    }
}

TEST(GlidingSectionFilter, GlidesAcrossBlocksThenTakesTheTargets) {
    FilterRig rig(CGlidingSectionFilter::kLowPass, 2);
    rig.filter.SetOrder(3);
    rig.filter.SetLive(0.1f, -0.8f);
    rig.filter.SetTargets(0.5f, 0.0f, 100, 0.01f);
    rig.Run(64, 0.3f);
    EXPECT_EQ(rig.filter.GlideLength(), 36);
    EXPECT_EQ(rig.outs[0], rig.outs[1]);  // both channels follow the same glide
    // Reference glide: 64 x 3 section steps of the factor.
    float c = 0.1f;
    for (int i = 0; i < 64 * 3; ++i) c = c + (0.5f - c) * 0.01f;
    EXPECT_FLOAT_EQ(rig.filter.LiveC(), c);
    rig.Run(64, 0.3f);
    EXPECT_EQ(rig.filter.GlideLength(), 0);
    EXPECT_EQ(rig.filter.LiveC(), 0.5f);
    EXPECT_EQ(rig.filter.LiveB(), 0.0f);
    EXPECT_EQ(rig.outs[0], rig.outs[1]);

    // A glide exactly one block long ends at the glided values.
    FilterRig exact(CGlidingSectionFilter::kHighPass, 1);
    exact.filter.SetLive(0.1f, -0.8f);
    exact.filter.SetTargets(0.5f, 0.0f, 64, 0.01f);
    exact.Run(64, 0.0f);
    EXPECT_EQ(exact.filter.GlideLength(), 0);
    float e = 0.1f;
    for (int i = 0; i < 64; ++i) e = e + (0.5f - e) * 0.01f;
    EXPECT_FLOAT_EQ(exact.filter.LiveC(), e);
    EXPECT_NE(exact.filter.LiveC(), 0.5f);
}

TEST(TransientDetect, BandSpreadFactorGivesTheBandWidth) {
    struct Case { float factor, stored, width; };
    for (Case c : {Case{4.0f, 4.0f, 1.5f}, {2.0f, 2.0f, 0.70710677f}, {0.5f, 1.01f, 0.0099503621f}, {1.0f, 1.01f, 0.0099503621f}}) {
        CTransientDetect detect;
        EXPECT_EQ(detect.SetBandSpreadFactor(c.factor), &detect);
        EXPECT_FLOAT_EQ(detect.SpreadFactor(), c.stored) << c.factor;
        EXPECT_NEAR(detect.BandWidth(), c.width, 1e-7) << c.factor;
    }
    CTransientDetect nan;
    nan.SetBandSpreadFactor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(nan.SpreadFactor()));
    EXPECT_TRUE(std::isnan(nan.BandWidth()));
}

}  // namespace

#include "dsp/correlation_dsp.h"

namespace {

TEST(CorrelationDSP, ForwardsToEveryAnalyserAndReadsOneBack) {
    CCorrelationDSP meter(44100.0f, 4, 3, 512);
    for (long e = 0; e < 3; ++e) {
        EXPECT_EQ(meter.FirstInput(e), -1);
        EXPECT_EQ(meter.SecondInput(e), -1);
    }
    meter.SetHoldTime(2000.0f);
    for (long e = 0; e < 3; ++e) EXPECT_EQ(meter.Analyser(e).HoldLength(), 88200) << e;
    CCorrelationDSP single(44100.0f, 2, 1, 512);
    EXPECT_EQ(single.FirstInput(0), 0);
    EXPECT_EQ(single.SecondInput(0), 1);

    // Element 0: channel 0 against itself inverted (-1); element 1: against
    // a copy (+1); element 2: channel 0 against the mix of channels 1 and 3.
    meter.SetElementInputs(0, 0, 1);
    meter.SetElementInputs(1, 0, 2);
    meter.SetElementInputs(2, 0, -2);
    meter.SetChannelSelected(2, true);
    meter.SetIntegrationTime(10.0f);
    std::vector<std::vector<float>> ch(4, std::vector<float>(512));
    for (long i = 0; i < 512; ++i) {
        ch[0][i] = std::sin(0.05f * i);
        ch[1][i] = -ch[0][i];
        ch[2][i] = ch[0][i];
        ch[3][i] = 0.0f;
    }
    std::vector<float*> ptrs = {ch[0].data(), ch[1].data(), ch[2].data(), ch[3].data()};
    TBufferList list;
    list.frameCount = 512;
    list.inputs = ptrs.data();
    list.outputs = ptrs.data();
    meter.ClearMeasurement();
    for (int b = 0; b < 8; ++b) EXPECT_EQ(meter.ProcessBlock(list), 512);
    EXPECT_NEAR(meter.GetCorrelation(0), -1.0f, 1e-3);
    EXPECT_NEAR(meter.GetCorrelation(1), 1.0f, 1e-3);
    EXPECT_NEAR(meter.GetCorrelation(2), 1.0f, 1e-3);  // the mix is channel 2
    for (long e = 0; e < 3; ++e) {
        EXPECT_EQ(meter.GetCorrelation(e), meter.Analyser(e).GetCorrelation());
        EXPECT_EQ(meter.GetHeldMinimum(e), meter.Analyser(e).GetHeldMinimum());
        EXPECT_EQ(meter.GetBalance(e), meter.Analyser(e).GetBalance());
    }
    meter.ResetLowest();
    EXPECT_EQ(meter.GetLowest(0), meter.GetHeldMinimum(0));
}

}  // namespace

#include "dsp/channel_state_dsp.h"

namespace {

class HalvingDSP : public CChannelStateDSP {
public:
    explicit HalvingDSP(bool state) : CChannelStateDSP(44100, 2, 2, nullptr, 0), state_(state) {}
    long ProcessChannel(const float* in, float* out, long frames, long) override {
        for (long i = 0; i < frames; ++i) out[i] = 0.5f * in[i];
        return frames;
    }

private:
    bool HasChannelState() const override { return state_; }
    bool state_;
};

TEST(ChannelStateDSP, ProcessesEveryChannelOnlyWithItsStateBlock) {
    for (bool state : {true, false}) {
        HalvingDSP dsp(state);
        std::vector<float> a(32, 1.0f), b(32, 2.0f), oa(32, 9.0f), ob(32, 9.0f);
        float* in[2] = {a.data(), b.data()};
        float* out[2] = {oa.data(), ob.data()};
        TBufferList list;
        list.frameCount = 32;
        list.inputs = in;
        list.outputs = out;
        EXPECT_EQ(dsp.ProcessList(list), state ? 32 : 0);
        EXPECT_EQ(oa[5], state ? 0.5f : 9.0f);
        EXPECT_EQ(ob[5], state ? 1.0f : 9.0f);
    }
}

}  // namespace
