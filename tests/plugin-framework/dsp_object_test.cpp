#include <gtest/gtest.h>

#include <vector>

#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"
#include "plugin-framework/spatial_dsp_object.h"

namespace {

// Records every sub-block it is handed.
class CRecordingDSP : public CDSPObject {
public:
    struct Block {
        long frames;
        long position;
        const float* in0;
        const float* in1;
        float* out0;
    };
    using CDSPObject::CDSPObject;
    long ProcessList(TBufferList& list) override {
        blocks.push_back({list.frameCount, list.blockPosition, list.inputs[0], list.inputs[1], list.outputs[0]});
        return list.frameCount;
    }
    std::vector<Block> blocks;
};

struct SplitCase {
    long frames;
    long maxBlock;
    std::vector<long> expected;
};

class BlockSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(BlockSplitting, CutsIntoEqualSubBlocksOfSixteenFrameMultiples) {
    const SplitCase& c = GetParam();
    std::vector<float> in(c.frames), out(c.frames);
    float* inputs[2] = {in.data(), nullptr};
    float* outputs[1] = {out.data()};
    CRecordingDSP dsp(0, 2, 1, nullptr, c.maxBlock);
    TBufferList list{1000, static_cast<int32_t>(c.frames), inputs, outputs};

    EXPECT_EQ(dsp.ProcessBlock(list), c.frames);

    ASSERT_EQ(dsp.blocks.size(), c.expected.size());
    long offset = 0;
    for (size_t k = 0; k < c.expected.size(); ++k) {
        EXPECT_EQ(dsp.blocks[k].frames, c.expected[k]) << "sub-block " << k;
        EXPECT_EQ(dsp.blocks[k].position, 1000 + offset);
        EXPECT_EQ(dsp.blocks[k].in0, in.data() + offset);
        EXPECT_EQ(dsp.blocks[k].in1, nullptr) << "a null channel stays null";
        EXPECT_EQ(dsp.blocks[k].out0, out.data() + offset);
        offset += c.expected[k];
    }
    EXPECT_EQ(offset, c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockSplitting,
    ::testing::Values(SplitCase{1000, 0, {1000}},  // no limit
                      SplitCase{256, 256, {256}},  // equal to the maximum
                      SplitCase{1000, 256, {256, 256, 256, 232}}, SplitCase{1000, 300, {256, 256, 256, 232}},
                      SplitCase{1000, 250, {250, 250, 250, 250}}, SplitCase{4096, 1000, {832, 832, 832, 832, 768}}));

TEST(DSPObject, SetMaxBlockAcceptsOnlyPowersOfTwoFrom64UpToTheConstructionMaximum) {
    CDSPObject unlimited(0, 1, 1, nullptr, 0);
    EXPECT_FALSE(unlimited.SetMaxBlock(100));
    EXPECT_FALSE(unlimited.SetMaxBlock(32));
    EXPECT_TRUE(unlimited.SetMaxBlock(128));
    EXPECT_EQ(unlimited.GetMaxBlock(), 128);
    EXPECT_TRUE(unlimited.SetMaxBlock(0));
    EXPECT_EQ(unlimited.GetMaxBlock(), 0);

    CDSPObject limited(0, 1, 1, nullptr, 512);
    EXPECT_TRUE(limited.SetMaxBlock(128));
    EXPECT_FALSE(limited.SetMaxBlock(1024));
    EXPECT_EQ(limited.GetMaxBlock(), 128) << "a refused size keeps the previous one";
    EXPECT_TRUE(limited.SetMaxBlock(-1));
    EXPECT_EQ(limited.GetMaxBlock(), 512);
}

TEST(DSPObject, BypassCopiesInputToOutputExceptInPlace) {
    CRecordingDSP dsp(0, 2, 2, nullptr, 0);
    dsp.SetBypass(true);
    std::vector<float> a{1, 2, 3}, b{4, 5, 6}, outA(3, 0.0f);
    float* inputs[2] = {a.data(), b.data()};
    float* outputs[2] = {outA.data(), b.data()};
    TBufferList list{0, 3, inputs, outputs};
    EXPECT_EQ(dsp.ProcessBlock(list), 3);
    EXPECT_TRUE(dsp.blocks.empty());
    EXPECT_EQ(outA, a);
    EXPECT_EQ(b, (std::vector<float>{4, 5, 6}));
}

// Records which buffers each dispatcher hands to the per-channel operations.
class CDispatchDSP : public CDSPObject {
public:
    using CDSPObject::CDSPObject;
    struct Call {
        const float* in;
        float* out;
        const float* side;
        long channel;
    };
    long ProcessChannel(const float* in, float* out, long, long channel) override {
        calls.push_back({in, out, nullptr, channel});
        return channel;
    }
    long ProcessChannelSideChain(const float* in, float* out, const float* side, long, long channel) override {
        calls.push_back({in, out, side, channel});
        return channel;
    }
    long ProcessStereoPairSideChain(const float* inL, const float* inR, float* outL, float* outR, const float* scL,
                                    const float* scR, long) override {
        calls.push_back({inL, outL, scL, 0});
        calls.push_back({inR, outR, scR, 1});
        return 0;
    }
    std::vector<Call> calls;
};

TEST(DSPObject, SharedInputProcessesTheInPlaceOutputLast) {
    float b0[4], b1[4], b2[4];
    float* inputs[1] = {b1};
    float* outputs[3] = {b0, b1, b2};
    CDispatchDSP dsp(0, 1, 3, nullptr, 0);
    TBufferList list{0, 4, inputs, outputs};
    EXPECT_EQ(dsp.ProcessChannelsShared(list), 1);
    ASSERT_EQ(dsp.calls.size(), 3u);
    EXPECT_EQ(dsp.calls[0].channel, 0);
    EXPECT_EQ(dsp.calls[1].channel, 2);
    EXPECT_EQ(dsp.calls[2].channel, 1);
    for (const auto& call : dsp.calls) EXPECT_EQ(call.in, b1);
}

TEST(DSPObject, SideChainDispatchPicksTheSideChainInput) {
    float main0[4], main1[4], side0[4], side1[4], out0[4], out1[4];
    float* outputs[2] = {out0, out1};
    {
        // Two outputs: the side chain of channel j is input 2 + j when both
        // side inputs are set, else input 2, else the channel's own input.
        float* inputs[4] = {main0, main1, side0, nullptr};
        CDispatchDSP dsp(0, 4, 2, nullptr, 0);
        TBufferList list{0, 4, inputs, outputs};
        dsp.ProcessChannelsSideChain(list);
        EXPECT_EQ(dsp.calls[0].side, side0);
        EXPECT_EQ(dsp.calls[1].side, side0);
        inputs[3] = side1;
        dsp.calls.clear();
        dsp.ProcessChannelsSideChain(list);
        EXPECT_EQ(dsp.calls[1].side, side1);
        inputs[2] = nullptr;
        dsp.calls.clear();
        dsp.ProcessChannelsSideChain(list);
        EXPECT_EQ(dsp.calls[0].side, main0);
        EXPECT_EQ(dsp.calls[1].side, main1);
    }
    {
        float* inputs[4] = {main0, main1, nullptr, side1};
        CDispatchDSP dsp(0, 4, 2, nullptr, 0);
        TBufferList list{0, 4, inputs, outputs};
        dsp.ProcessStereoSideChain(list);
        EXPECT_EQ(dsp.calls[0].side, side1) << "a lone right side chain serves both sides, never null";
        EXPECT_EQ(dsp.calls[1].side, side1);
    }
}

TEST(SpatialDSPObject, FeedsCentreFromTheMixAndSidesFromTheirInput) {
    class CSpeakers : public CSpatialDSPObject {
    public:
        using CSpatialDSPObject::CSpatialDSPObject;
        long ProcessChannel(const float* in, float* out, long frames, long) override {
            for (long i = 0; i < frames; ++i) out[i] = in[i];
            return frames;
        }
    };
    const float angles[5] = {-30, 30, 0, -110, 110};
    CSpeakers dsp(0, 2, 5, nullptr, 0, angles);
    EXPECT_TRUE(dsp.HasMixBuffer());
    EXPECT_EQ(dsp.GetFrontLeftChannel(), 0);
    EXPECT_EQ(dsp.GetFrontRightChannel(), 1);
    EXPECT_FLOAT_EQ(dsp.GetWidestAngle(), 110.0f);

    std::vector<float> left{1, 2}, right{3, 6};
    std::vector<std::vector<float>> out(5, std::vector<float>(2, -1.0f));
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[5] = {out[0].data(), out[1].data(), out[2].data(), out[3].data(), out[4].data()};
    TBufferList list{0, 2, inputs, outputs};
    dsp.ProcessToSpeakers(list);
    EXPECT_EQ(out[0], left);
    EXPECT_EQ(out[1], right);
    EXPECT_EQ(out[2], (std::vector<float>{(1 + 3) * 0.5f, (2 + 6) * 0.5f}));
    EXPECT_EQ(out[3], left);
    EXPECT_EQ(out[4], right);
}

struct IntervalCase {
    float rate;
    float seconds;
    long expected;
};

TEST(ProcData, ControlIntervalIsTheLargestPowerOfTwoNotAboveTheFrames) {
    const IntervalCase cases[] = {
        {44100.0f, 0.0004f, 16},  // 17.64 frames
        {48000.0f, 0.0004f, 16},  // 19.2
        {96000.0f, 0.0004f, 32},  // 38.4
        {44100.0f, 0.00002f, 1},  // under two frames
        {44100.0f, 0.0f, 1},
        {0.0f, 0.0004f, 1},       // no rate yet
    };
    for (const IntervalCase& c : cases) {
        CProcData data(512);
        data.SetSampleRate(c.rate);
        data.SetControlInterval(c.seconds);
        EXPECT_EQ(data.GetControlBlock(), c.expected) << c.rate << " Hz, " << c.seconds << " s";
        EXPECT_FLOAT_EQ(data.GetControlBlockReciprocal(), 1.0f / static_cast<float>(c.expected));
    }
}

TEST(ProcData, CountsBlocksAndControlSteps) {
    CProcData data(512);
    EXPECT_EQ(data.GetControlBlock(), 16);
    data.BeginBlock(100, 0);
    data.BeginBlock(28, 100);
    EXPECT_EQ(data.GetFramesProcessed(), 128);
    EXPECT_EQ(data.GetBlocksProcessed(), 2);
    EXPECT_EQ(data.GetBlockLength(), 28);
    EXPECT_EQ(data.GetControlSteps(100), 7);  // ceil(100 / 16)
    EXPECT_EQ(data.GetControlSteps(0), 0);
}

}  // namespace
