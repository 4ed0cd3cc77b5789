#include "plugins/reverb/convolution/convolution_reverb_dsp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

std::vector<float> Noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (auto& v : x) v = dist(rng);
    return x;
}

// The response the fake builder hands over: one record per output, fed by
// the input of the same side.
std::vector<SIRChannel> g_response;
bool g_failBuild = false;

bool FixedBuilder(const CConvolutionReverbDSP::SBuildRequest&, SBuiltResponse& built) {
    if (g_failBuild) throw std::runtime_error("damaged response");
    built.mode = ePM_Direct;
    built.records = g_response;
    return true;
}

std::atomic<int64_t> g_now{1000000000};
int64_t FakeClock() { return g_now.load(); }

constexpr float kRate = 44100.0f;
// Balance 0.5 gives the front outputs 1.33333 x 0.75 of the wet gain.
constexpr float kFrontFactor = 1.33333f * 0.75f;

SOutputLayout Stereo() { return {{0, 1}, {30.0f, -30.0f}}; }

struct StereoReverb {
    CConvolutionReverbDSP dsp;
    explicit StereoReverb(long maxBlock = 4096, CReverbMuteProtocol::Clock clock = nullptr)
        : dsp(maxBlock, kRate, 2, 2, nullptr, Stereo(), clock) {
        dsp.SetBuilder(&FixedBuilder);
        dsp.SetParameter(0, 0.0f);   // dry 0 dB
        dsp.SetParameter(1, 0.0f);   // wet 0 dB
        dsp.SetParameter(55, 0.5f);
    }
    // Builds and hands over the fixed response with the audio idle.
    void Load() {
        dsp.SetIRSource(1);
        dsp.DoPendingTasks();
        dsp.WaitForLoader();
        dsp.Reset();
    }
    void Run(std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out, long block) {
        const size_t total = in[0].size();
        for (size_t pos = 0; pos < total; pos += block) {
            const long frames = long(std::min<size_t>(block, total - pos));
            float* ins[2] = {in[0].data() + pos, in[1].data() + pos};
            float* outs[2] = {out[0].data() + pos, out[1].data() + pos};
            TBufferList list{int32_t(pos), int32_t(frames), ins, outs};
            dsp.ProcessBlock(list);
        }
    }
};

std::vector<double> DirectConvolution(const std::vector<float>& x, const std::vector<float>& h, long lateBy) {
    std::vector<double> y(x.size(), 0.0);
    for (size_t n = lateBy; n < x.size(); ++n) {
        double sum = 0.0;
        for (long j = 0; j < long(h.size()) && j <= long(n) - lateBy; ++j) sum += double(h[j]) * x[n - lateBy - j];
        y[n] = sum;
    }
    return y;
}

// Output = dry + the wet convolution, 128 samples late, at every host block.
TEST(ConvolutionReverbDSP, OutputIsDryPlusWetConvolution128SamplesLateAtAnyBlock) {
    const long length = 4500;  // head and a partial tail partition
    g_failBuild = false;
    g_response = {{int32_t(length), 0, 0, Noise(length, 1)}, {int32_t(length), 1, 1, Noise(length, 2)}};
    for (auto& record : g_response)
        for (auto& s : record.samples) s *= 0.05f;
    const std::vector<std::vector<float>> x = {Noise(9000, 3), Noise(9000, 4)};
    const std::vector<double> wet[2] = {DirectConvolution(x[0], g_response[0].samples, 128),
                                        DirectConvolution(x[1], g_response[1].samples, 128)};
    // Host blocks beyond the DSP's maximum (the last case) are cut into
    // sub-blocks and lose no frame.
    struct Case { long block, maxBlock; } cases[] = {{1, 4096}, {37, 4096}, {64, 4096}, {128, 4096},
                                                     {1000, 4096}, {4096, 4096}, {4096, 300}};
    for (const auto [block, maxBlock] : cases) {
        StereoReverb reverb(maxBlock);
        reverb.Load();
        ASSERT_EQ(reverb.dsp.LoadCount(), 1);
        auto in = x;
        std::vector<std::vector<float>> out(2, std::vector<float>(x[0].size(), 0.0f));
        reverb.Run(in, out, block);
        for (int c = 0; c < 2; ++c)
            for (size_t n = 0; n < x[c].size(); ++n)
                ASSERT_NEAR(out[c][n], x[c][n] + kFrontFactor * wet[c][n], 2e-4) << "block " << block << " ch " << c << " n " << n;
    }
}

TEST(ConvolutionReverbDSP, InPlaceBuffersAndNonFiniteInputGiveFiniteOutput) {
    g_failBuild = false;
    g_response = {{64, 0, 0, std::vector<float>(64, 0.1f)}, {64, 1, 1, std::vector<float>(64, 0.1f)}};
    StereoReverb reverb(256);
    reverb.Load();
    std::vector<std::vector<float>> buffers = {Noise(512, 5), Noise(512, 6)};
    const auto original = buffers;
    buffers[0][10] = std::numeric_limits<float>::quiet_NaN();
    buffers[1][20] = std::numeric_limits<float>::infinity();
    reverb.Run(buffers, buffers, 256);  // in place: the host hands the same buffers
    for (const auto& channel : buffers)
        for (float v : channel) ASSERT_TRUE(std::isfinite(v));
    // The dry path of an untouched sample is the input itself, also in place.
    EXPECT_NEAR(buffers[0][0], original[0][0], 1e-6);
}

TEST(ConvolutionReverbDSP, WetLevelsFollowBalanceAndMuteStep) {
    struct Case { long outputs; float balance, wetDb; float expected; } cases[] = {
        {2, 1.0f, 0.0f, 1.33333f * 0.75f},               // balance ignored with two outputs
        {4, 1.0f, 0.0f, 1.33333f},                       // front at full balance
        {4, 0.5f, -100.0f, 0.0f},                        // "mute"
        {4, 0.5f, -6.0f, float(std::pow(10.0, -0.3)) * 1.33333f * 0.75f},
    };
    for (const auto& c : cases) {
        SOutputLayout layout{{0, 1, 4, 5}, {30, -30, 110, -110}};
        layout.kinds.resize(c.outputs);
        layout.positions.resize(c.outputs);
        CConvolutionReverbDSP dsp(256, kRate, c.outputs == 2 ? 2 : 4, c.outputs, nullptr, layout);
        g_response.clear();
        for (long k = 0; k < c.outputs; ++k) g_response.push_back({1, int32_t(k), int32_t(k), {1.0f}});
        dsp.SetBuilder(&FixedBuilder);
        dsp.SetParameter(0, -100.0f);
        dsp.SetParameter(55, c.balance);
        dsp.SetParameter(1, c.wetDb);
        dsp.SetIRSource(1);
        dsp.DoPendingTasks();
        dsp.WaitForLoader();
        dsp.Reset();
        std::vector<std::vector<float>> in(c.outputs, std::vector<float>(256, 0.0f));
        std::vector<std::vector<float>> out(c.outputs, std::vector<float>(256, 0.0f));
        in[0][0] = 1.0f;
        std::vector<float*> ins, outs;
        for (long k = 0; k < c.outputs; ++k) {
            ins.push_back(in[k].data());
            outs.push_back(out[k].data());
        }
        TBufferList list{0, 256, ins.data(), outs.data()};
        dsp.ProcessBlock(list);
        EXPECT_NEAR(out[0][128], c.expected, 1e-5) << c.outputs << " " << c.balance << " " << c.wetDb;
    }
}

// A rebuild while audio runs asks for the mute, the audio thread fades out
// within one block, and only then does the build start.
TEST(ConvolutionReverbDSP, RebuildWaitsForTheAudioThreadToMute) {
    g_failBuild = false;
    g_response = {{4, 0, 0, {1, 0, 0, 0}}, {4, 1, 1, {1, 0, 0, 0}}};
    StereoReverb reverb(64, &FakeClock);
    reverb.Load();
    std::vector<std::vector<float>> in(2, std::vector<float>(64, 1.0f)), out(2, std::vector<float>(64));
    reverb.Run(in, out, 64);
    reverb.dsp.SetParameter(60, 1.0f);  // a new variation of the synthesized response
    reverb.dsp.DoPendingTasks();
    EXPECT_EQ(reverb.dsp.MuteProtocol().Current(), CReverbMuteProtocol::eCR_RequestMute);
    EXPECT_EQ(reverb.dsp.LoadCount(), 1);
    reverb.dsp.DoPendingTasks();  // no block yet: still waiting
    EXPECT_EQ(reverb.dsp.LoadCount(), 1);
    reverb.Run(in, out, 64);
    EXPECT_EQ(reverb.dsp.MuteProtocol().Current(), CReverbMuteProtocol::eCR_IsMuted);
    reverb.dsp.DoPendingTasks();
    reverb.dsp.WaitForLoader();
    EXPECT_EQ(reverb.dsp.LoadCount(), 2);
    // The next block fades the reverb input back in over its length.
    EXPECT_EQ(reverb.dsp.MuteProtocol().Current(), CReverbMuteProtocol::eCR_IsMuted);
    in[0].assign(64, 0.0f);
    in[0][32] = 1.0f;
    reverb.dsp.SetParameter(0, -100.0f);
    reverb.Run(in, out, 64);
    EXPECT_EQ(reverb.dsp.MuteProtocol().Current(), CReverbMuteProtocol::eCR_Normal);
    in[0].assign(64, 0.0f);
    reverb.Run(in, out, 64);
    reverb.Run(in, out, 64);
    // The impulse at frame 32 of the fading-in block came in at 32/64; it
    // leaves 128 frames later (frame 32 of the third block).
    EXPECT_NEAR(out[0][32], 0.5f * kFrontFactor, 1e-5);
}

TEST(ConvolutionReverbDSP, IdleAudioLetsTheBuildStartAtOnce) {
    g_failBuild = false;
    g_response = {{4, 0, 0, {1, 0, 0, 0}}, {4, 1, 1, {1, 0, 0, 0}}};
    StereoReverb reverb(64, &FakeClock);
    reverb.Load();
    std::vector<std::vector<float>> in(2, std::vector<float>(64, 1.0f)), out(2, std::vector<float>(64));
    reverb.Run(in, out, 64);
    g_now += 300000;  // 0.3 s without a block
    reverb.dsp.SetParameter(60, 1.0f);
    reverb.dsp.DoPendingTasks();
    reverb.dsp.WaitForLoader();
    EXPECT_EQ(reverb.dsp.LoadCount(), 2);
}

// A failing build leaves the previous response playing and unmuted.
TEST(ConvolutionReverbDSP, FailedBuildKeepsThePreviousResponse) {
    g_failBuild = false;
    g_response = {{1, 0, 0, {0.5f}}, {1, 1, 1, {0.5f}}};
    StereoReverb reverb(256);
    reverb.dsp.SetParameter(0, -100.0f);
    reverb.Load();
    g_failBuild = true;
    reverb.dsp.SetParameter(60, 1.0f);
    reverb.dsp.DoPendingTasks();
    reverb.dsp.WaitForLoader();
    g_failBuild = false;
    EXPECT_EQ(reverb.dsp.FailedLoads(), 1);
    EXPECT_FALSE(reverb.dsp.IsBuilding());
    std::vector<std::vector<float>> in(2, std::vector<float>(256, 0.0f)), out(2, std::vector<float>(256));
    in[0][0] = 1.0f;
    reverb.Run(in, out, 256);  // the unmuting block ramps the input in: sample 0 is faded out
    in[0][0] = 0.0f;
    in[0][1] = 1.0f;
    reverb.Run(in, out, 256);
    EXPECT_NEAR(out[0][129], 0.5f * kFrontFactor, 1e-5);
}

// Mono into stereo: the dry input reaches both sides; with level
// compensation on, the wet path carries the response's normalisation gain
// (about 2.262 for a lone impulse at 44.1 kHz).
TEST(ConvolutionReverbDSP, MonoInputFeedsBothSidesAndCompensatedWetIsNormalised) {
    g_failBuild = false;
    std::vector<float> impulse(100, 0.0f);
    impulse[0] = 1.0f;
    g_response = {{100, 0, 0, impulse}};
    CConvolutionReverbDSP dsp(256, kRate, 1, 2, nullptr, Stereo());
    dsp.SetBuilder(&FixedBuilder);
    dsp.SetParameter(0, 0.0f);
    dsp.SetParameter(1, 0.0f);
    dsp.SetParameter(65, 1.0f);
    dsp.SetIRSource(1);
    dsp.DoPendingTasks();
    dsp.WaitForLoader();
    dsp.Reset();
    EXPECT_NEAR(dsp.NormalizationGain(), 2.262f, 1e-3);
    std::vector<float> in(256, 0.0f), left(256), right(256);
    in[0] = 1.0f;
    float* ins[1] = {in.data()};
    float* outs[2] = {left.data(), right.data()};
    TBufferList list{0, 256, ins, outs};
    dsp.ProcessBlock(list);
    EXPECT_NEAR(left[0], 1.0f, 1e-6);
    EXPECT_NEAR(right[0], 1.0f, 1e-6);
    EXPECT_NEAR(left[128], 2.262f * kFrontFactor, 2e-3);
    EXPECT_NEAR(right[128], 0.0f, 1e-6);
}

// A B-format response on four speakers: the components are convolved once
// and decoded to each output with its four gains.
TEST(ConvolutionReverbDSP, BFormatComponentsAreDecodedToEachOutput) {
    struct Decoder {
        static bool Build(const CConvolutionReverbDSP::SBuildRequest&, SBuiltResponse& built) {
            built.mode = ePM_BFormat;
            for (int32_t c = 0; c < 4; ++c) built.records.push_back({1, 0, c, {1.0f + c}});  // W=1, X=2, Y=3, Z=4
            built.decodeGains = {std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}, std::vector<float>{0.5f, 0.0f, 0.0f, 0.0f},
                                 std::vector<float>{0.0f, 0.5f, 0.0f, 0.0f}, std::vector<float>{0.0f, 0.0f, 0.0f, 0.25f}};
            return true;
        }
    };
    SOutputLayout quad{{0, 1, 4, 5}, {45, -45, 135, -135}};
    CConvolutionReverbDSP dsp(256, kRate, 1, 4, nullptr, quad);
    dsp.SetBuilder(&Decoder::Build);
    dsp.SetParameter(0, -100.0f);
    dsp.SetParameter(1, 0.0f);
    dsp.SetParameter(55, 0.5f);
    dsp.SetIRSource(1);
    dsp.DoPendingTasks();
    dsp.WaitForLoader();
    dsp.Reset();
    ASSERT_EQ(dsp.ProcessMode(), ePM_BFormat);
    std::vector<float> in(256, 0.0f);
    std::vector<std::vector<float>> out(4, std::vector<float>(256));
    in[0] = 1.0f;
    float* ins[1] = {in.data()};
    float* outs[4] = {out[0].data(), out[1].data(), out[2].data(), out[3].data()};
    TBufferList list{0, 256, ins, outs};
    dsp.ProcessBlock(list);
    // W x gW + X x gX + Y x gY + Z x gZ, times the balance factor of 0.5.
    const float expected[4] = {1 * 0.1f + 2 * 0.5f, 1 * 0.2f + 3 * 0.5f, 1 * 0.3f, 1 * 0.4f + 4 * 0.25f};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(out[k][128], expected[k] * kFrontFactor, 1e-5) << k;
}

// Pre-delay and latency compensation are carried out by the idle work.
TEST(ConvolutionReverbDSP, PreDelayAndDryDelayTakeEffectThroughPendingTasks) {
    g_failBuild = false;
    g_response = {{1, 0, 0, {1.0f}}, {1, 1, 1, {1.0f}}};
    StereoReverb reverb(512);
    reverb.Load();
    reverb.dsp.SetParameter(2, 2.0f);  // 2 ms = 88 samples at 44.1 kHz
    reverb.dsp.SetParameter(4, 1.0f);  // dry delayed by 128 samples
    EXPECT_EQ(reverb.dsp.GetDelaySamples(), 128);
    reverb.dsp.DoPendingTasks();
    reverb.dsp.DoPendingTasks();
    EXPECT_EQ(reverb.dsp.PendingTasks(), 0);
    reverb.dsp.Reset();
    std::vector<std::vector<float>> in(2, std::vector<float>(512, 0.0f)), out(2, std::vector<float>(512));
    in[0][0] = 1.0f;
    reverb.Run(in, out, 512);
    EXPECT_NEAR(out[0][128], 1.0f, 1e-6);                      // dry, delayed
    EXPECT_NEAR(out[0][128 + 88], kFrontFactor, 1e-5);         // wet, pre-delayed
    EXPECT_NEAR(out[0][0], 0.0f, 1e-6);
}

TEST(ConvolutionReverbDSP, FilterModeUnchangedAnswersOneAndRequestsNothing) {
    CConvolutionReverbDSP dsp(64, kRate, 1, 2, nullptr, Stereo());
    EXPECT_EQ(dsp.SetParameter(36, 2.0f), 0);
    dsp.SetParameter(60, 1.0f);
    const long pending = dsp.PendingTasks();
    EXPECT_EQ(dsp.SetParameter(36, 2.0f), 1);
    EXPECT_EQ(dsp.PendingTasks(), pending);
    EXPECT_EQ(dsp.SetParameter(999, 1.0f), 0);
    EXPECT_EQ(dsp.SetParameter(-1, 1.0f), 0);
}

// The rate divider's change goes through the mute and leaves a working path
// at half the rate: an impulse still comes out as the response, later by the
// converters' delay.
TEST(ConvolutionReverbDSP, RateDividerKeepsTheReverbSounding) {
    g_failBuild = false;
    g_response = {{1, 0, 0, {1.0f}}, {1, 1, 1, {1.0f}}};
    StereoReverb reverb(256);
    reverb.dsp.SetParameter(0, -100.0f);
    reverb.dsp.SetParameter(7, 2.0f);
    reverb.Load();
    EXPECT_EQ(reverb.dsp.CurrentDivider(), 2);
    EXPECT_EQ(reverb.dsp.PendingTasks(), 0);
    std::vector<std::vector<float>> in(2, std::vector<float>(4096, 0.0f)), out(2, std::vector<float>(4096));
    in[0][0] = 1.0f;
    reverb.Run(in, out, 256);
    double energy = 0.0;
    for (float v : out[0]) {
        ASSERT_TRUE(std::isfinite(v));
        energy += double(v) * v;
    }
    EXPECT_GT(energy, 0.01);
}

// The audio thread, the idle work and the loader run at once (run under
// ThreadSanitizer to check the hand-over).
TEST(ConvolutionReverbDSP, ConcurrencyOfAudioIdleAndLoaderThreads) {
    g_failBuild = false;
    g_response = {{5000, 0, 0, Noise(5000, 7)}, {5000, 1, 1, Noise(5000, 8)}};
    StereoReverb reverb(128);
    reverb.Load();
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<std::vector<float>> in = {Noise(128, 9), Noise(128, 10)}, out(2, std::vector<float>(128));
        // Blocks come at about the pace of a device's (128 frames, 2.9 ms),
        // leaving the idle work the gaps between them.
        while (!stop.load()) {
            reverb.Run(in, out, 128);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; reverb.dsp.LoadCount() < 4 && std::chrono::steady_clock::now() < deadline; ++i) {
        if (i % 20 == 0) reverb.dsp.SetParameter(60, 1.0f);
        reverb.dsp.SetParameter(43, float(i % 12));
        reverb.dsp.SetParameter(0, -float(i % 10));
        reverb.dsp.DoPendingTasks();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop = true;
    audio.join();
    reverb.dsp.WaitForLoader();
    EXPECT_GE(reverb.dsp.LoadCount(), 2);
}

}  // namespace
