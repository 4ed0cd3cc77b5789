// Kolvan: the dry delay reported as latency and kept exactly, density
// changes reported once, and an envelope change that never silences the
// dry signal.

#include <cmath>

#include "plugins/reverb/adsr_reverb_shell.h"
#include "tests/plugins/reverb/reverb_shell_fixture.h"

namespace {

using P = CAdsrReverbShell::Parameter;

long Reported(void* data, float, unsigned long reason) {
    if (reason == 8) ++*static_cast<int*>(data);
    return 0;
}

TEST_F(ReverbShellTest, KolvanReportsItsDryDelayAsLatencyAndKeepsItExact) {
    auto shell = Start(host, CAdsrReverbShell::kPlugInId, 2, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetLatency(), 0);
    shell->SetParameter(P::kDryDelay, 250);
    EXPECT_EQ(shell->GetLatency(), 11025);
    EXPECT_EQ(shell->GetDelaySamples(), 11025);
    EXPECT_EQ(shell->GetTailLength(), static_cast<long>(2 * 0.06f * kRate)) << "a tail, never the latency";

    // Fully dry: the output is the input, exactly the latency later.
    shell->SetParameter(P::kMix, 0);
    std::vector<float> in(11025 + 4096);
    for (size_t i = 0; i < in.size(); ++i) in[i] = 0.4f * std::sin(0.013f * static_cast<float>(i)) + (i == 7 ? 0.5f : 0.0f);
    const auto outs = Render(*shell, {in, in}, 2);
    for (const auto& out : outs) {
        for (size_t i = 0; i < 11025; ++i) ASSERT_NEAR(out[i], 0.0f, 1e-9f);
        for (size_t i = 11025; i < in.size(); ++i) ASSERT_EQ(out[i], in[i - 11025] + 1e-10f) << i;
    }
}

TEST_F(ReverbShellTest, KolvanTellsTheHostOfADensityChangeOnce) {
    auto shell = Start(host, CAdsrReverbShell::kPlugInId, 1, 2);
    ASSERT_NE(shell, nullptr);
    int reports = 0;
    shell->SetPerformanceCallback(&Reported, &reports);
    shell->SetParameter(P::kDensity, 80);
    shell->FlushParameterChanges();
    EXPECT_EQ(reports, 1);
    EXPECT_FLOAT_EQ(shell->GetPerformance(), (0.05f * 80 + 2) * 2 + 1);
    shell->SetParameter(P::kDensity, 80);
    shell->SetParameter(P::kMix, 30);
    shell->FlushParameterChanges();
    EXPECT_EQ(reports, 1) << "the same density again is not news";
}

TEST_F(ReverbShellTest, KolvanStartsAudibleAndAnEnvelopeChangeSilencesItWhileItsMemoryClears) {
    auto shell = Start(host, CAdsrReverbShell::kPlugInId, 1, 1);
    ASSERT_NE(shell, nullptr);
    std::vector<float> tone(512 * 12);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    auto peakOf = [](const std::vector<float>& out, size_t block) {
        float peak = 0.0f;
        for (size_t i = block * 512; i < (block + 1) * 512; ++i) peak = std::max(peak, std::fabs(out[i]));
        return peak;
    };
    // No block of the first second is silent, from the very first one.
    const auto first = Render(*shell, {tone}, 1)[0];
    for (size_t block = 0; block < 12; ++block) EXPECT_GT(peakOf(first, block), 0.1f) << "block " << block;
    shell->SetParameter(P::kAttack, 400);
    const auto after = Render(*shell, {tone}, 1)[0];
    // The whole line memory of the one channel (a 5 s input line of 2^18,
    // fourteen comb lines of 2048, four all-pass lines of 4096) is cleared
    // 100000 floats a block, in silence; then dry and reverb play again.
    const size_t silent = (262144 + 14 * 2048 + 4 * 4096 + 99999) / 100000;
    for (size_t block = 0; block < silent; ++block) EXPECT_EQ(peakOf(after, block), 0.0f) << "block " << block;
    for (size_t block = silent; block < 12; ++block) EXPECT_GT(peakOf(after, block), 0.05f) << "block " << block;
}

}  // namespace
