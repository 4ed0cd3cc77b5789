// The channel EQs with an audio thread running blocks while an editor
// thread changes every kind of controller and an idle thread reads the
// analyser: settings and linear-phase filters cross between the threads
// without a lock on the audio side. Meant to run under ThreadSanitizer;
// without it the test still checks that the output stays finite and that
// the last settings are the ones that sound.

#include <atomic>
#include <random>
#include <thread>

#include "dsp/analyzer_dsp.h"
#include "tests/plugins/eq-filter/channel-eq/channel_eq_test_support.h"

namespace {

using namespace channel_eq_test;

class ChannelEqConcurrencyTest : public ChannelEqFixture, public ::testing::WithParamInterface<long> {};

TEST_P(ChannelEqConcurrencyTest, EditorIdleAndAudioThreadsShareTheShell) {
    auto shell = Start(GetParam());
    ASSERT_NE(shell, nullptr);
    CDataExchange* analyzer = shell->GetDSPObject();
    ASSERT_NE(analyzer, nullptr);
    analyzer->GetData(CAnalyzerDSP::kStartAnalysing, 0, 0, false);
    Set(*shell, 34, 1.0f);

    std::atomic<bool> stop{false};
    std::atomic<bool> finite{true};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
        std::vector<float> in(256), out(256);
        std::vector<float> in2(256), out2(256);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
        long position = 0;
        while (!stop.load()) {
            for (size_t i = 0; i < in.size(); ++i) in[i] = in2[i] = uniform(random);
            float* ins[] = {in.data(), in2.data()};
            float* outs[] = {out.data(), out2.data()};
            TBufferList list{static_cast<int32_t>(position), 256, ins, outs};
            shell->Process(list);
            for (float x : out) if (!std::isfinite(x)) finite.store(false);
            position += 256;
            blocks.fetch_add(1);
        }
    });
    std::thread idle([&] {
        while (!stop.load()) {
            analyzer->GetData(CAnalyzerDSP::kTakeNewData, 0, 0, false);
            analyzer->GetData(CAnalyzerDSP::kSpectrumRow, 64 * 4, 0, false);
            std::this_thread::yield();
        }
    });

    // The editor: every controller kind, including the ones that reshape the
    // cuts, move the coupling and change the analyser.
    std::mt19937 random(5);
    const long indexes[] = {1, 2, 3, 4, 6, 7, 11, 12, 14, 15, 16, 29, 30, 31, 33, 35, 39, 40, 41, 42, 43};
    for (int round = 0; round < 300; ++round) {
        const long index = indexes[random() % std::size(indexes)];
        CCTRLController* c = shell->GetController(index);
        c->SetStep(static_cast<long>(random() % static_cast<unsigned>(c->GetStepCount() + 1)), kReasonUser, nullptr);
        // The shell's own restart of its DSP state, which the audio thread
        // carries out at its next block.
        if (round % 50 == 0) shell->ResetDSP();
    }
    // The last word: everything flat but a -12 dB master gain.
    for (long index : {1L, 29L}) Set(*shell, index, 0.0f);
    for (long index : {7L, 11L, 15L, 19L, 23L, 27L}) Set(*shell, index, 0.0f);
    Set(*shell, 33, -12.0f);
    const long seen = blocks.load();
    while (blocks.load() < seen + 200) std::this_thread::yield();
    stop.store(true);
    audio.join();
    idle.join();
    EXPECT_TRUE(finite.load());

    const size_t n = 44100;
    const std::vector<float> sine = Sine(1000.0f, 44100.0f, n);
    const Signal out = Process(*shell, {sine, sine});
    EXPECT_NEAR(20.0 * std::log10(Rms(out[0], n / 2) / Rms(sine, n / 2)), -12.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(BothFaces, ChannelEqConcurrencyTest,
                         ::testing::Values(CMultiBandEQShell::kPlugInId, CLinearPhaseMultiBandEQShell::kPlugInId));

}  // namespace
