// Members of plug-in DSP classes that live with the shared modules: the
// gliding first-order filter cascade and the transient detector's band
// geometry.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/gliding_section_filter.h"
#include "dsp/transient_band.h"
#include "plugin-framework/proc_data.h"

namespace {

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

// Without a glide the sections run as a pipeline; the samples and states
// must be those of the section-by-section form, bit for bit, for every
// order, blocks shorter than the order, and across blocks.
TEST(GlidingSectionFilter, SteadyBlocksEqualTheSectionBySectionForm) {
    for (auto kind : {CGlidingSectionFilter::kLowPass, CGlidingSectionFilter::kHighPass}) {
        for (int order = 1; order <= CGlidingSectionFilter::kMaxOrder; ++order) {
            FilterRig rig(kind, 1);
            float c, b;
            CGlidingSectionFilter::Design(kind, 700.0, 44100.0, &c, &b);
            rig.filter.SetLive(c, b);
            rig.filter.SetOrder(order);
            std::vector<float> s(order, 0.0f);
            unsigned seed = 1;
            for (long frames : {5L, 1L, 64L, 11L, 300L}) {
                std::vector<float> in(frames);
                for (float& x : in) x = static_cast<float>((seed = seed * 1103515245u + 12345u) >> 8) / 16777216.0f - 0.5f;
                rig.ins[0] = in;
                rig.outs[0].assign(frames, 0.0f);
                float* ip[] = {rig.ins[0].data()};
                float* op[] = {rig.outs[0].data()};
                TBufferList list;
                list.frameCount = static_cast<int32_t>(frames);
                list.inputs = ip;
                list.outputs = op;
                rig.filter.ProcessBlock(list);
                for (long i = 0; i < frames; ++i) {
                    // x + 1e-10 through slots order-1 .. 0.
                    float v = in[i] + 1e-10f;
                    for (int k = order - 1; k >= 0; --k) {
                        if (kind == CGlidingSectionFilter::kLowPass) {
                            const float t = c * v - b * s[k];
                            v = s[k] + t;
                            s[k] = t;
                        } else {
                            const float t = c * v - b * s[k] + 1e-10f;
                            v = t - s[k];
                            s[k] = t;
                        }
                    }
                    ASSERT_EQ(rig.outs[0][i], v) << kind << " order " << order << " block " << frames << " at " << i;
                }
            }
        }
    }
}

TEST(TransientDetect, BandSpreadFactorGivesTheBandWidth) {
    struct Case { float factor, stored, width; };
    for (Case c : {Case{4.0f, 4.0f, 1.5f}, {2.0f, 2.0f, 0.70710677f}, {0.5f, 1.01f, 0.0099503621f}, {1.0f, 1.01f, 0.0099503621f}}) {
        CProcData context(512);
        CTransientDetect detect(&context, false, 8, true);
        EXPECT_EQ(detect.SetBandSpreadFactor(c.factor), &detect);
        EXPECT_FLOAT_EQ(detect.SpreadFactor(), c.stored) << c.factor;
        EXPECT_NEAR(detect.BandWidth(), c.width, 1e-7) << c.factor;
    }
    CProcData context(512);
    CTransientDetect nan(&context, false, 8, true);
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
        EXPECT_EQ(meter.LeftMember(e), -1);
        EXPECT_EQ(meter.RightMember(e), -1);
    }
    meter.SetHoldTime(2000.0f);
    for (long e = 0; e < 3; ++e) EXPECT_EQ(meter.Analyser(e)->HoldSamples(), 88200) << e;
    CCorrelationDSP single(44100.0f, 2, 1, 512);
    EXPECT_EQ(single.LeftMember(0), 0);
    EXPECT_EQ(single.RightMember(0), 1);

    // Element 0: channel 0 against itself inverted (-1); element 1: against
    // a copy (+1); element 2: channel 0 against the mix of channels 1 and 3.
    meter.SetPair(0, 0, 1);
    meter.SetPair(1, 0, 2);
    meter.SetPair(2, 0, -2);
    meter.SetSumMember(2, true);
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
    meter.Clear();
    for (int b = 0; b < 8; ++b) EXPECT_EQ(meter.ProcessBlock(list), 512);
    EXPECT_NEAR(meter.GetCorrelation(0), -1.0f, 1e-3);
    EXPECT_NEAR(meter.GetCorrelation(1), 1.0f, 1e-3);
    EXPECT_NEAR(meter.GetCorrelation(2), 1.0f, 1e-3);  // the mix is channel 2
    for (long e = 0; e < 3; ++e) {
        EXPECT_EQ(meter.GetCorrelation(e), meter.Analyser(e)->GetCorrelation());
        EXPECT_EQ(meter.GetLowestHold(e), meter.Analyser(e)->GetLowestHold());
        EXPECT_EQ(meter.GetBalance(e), meter.Analyser(e)->GetBalance());
    }
    meter.LatchLowest();
    EXPECT_EQ(meter.GetLowestLatched(0), meter.GetLowestHold(0));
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
