// Prismak's shell: identity and controllers, the one-frame delay of its
// defaults, the latency and tail it reports, and its settings.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plugin-framework/shell_constants.h"
#include "plugins/eq-filter/channel-eq/spectral_gate_dsp.h"
#include "tests/plugins/eq-filter/filterbank/filterbank_test_support.h"

namespace {

using Shell = CFreqBandGateShell;

class SpectralGateShell : public filterbank_test::FamilyFixture {
protected:
    std::unique_ptr<CPlugInShell> Start(long channels = 2, float rate = 44100.0f) {
        return FamilyFixture::Start(Shell::kPlugInId, channels, channels, rate);
    }
};

TEST_F(SpectralGateShell, IdentityControllersAndDefaults) {
    auto shell = Start();
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Prismak");
    EXPECT_STREQ(shell->GetShortName(), "Prismk");
    EXPECT_STREQ(shell->GetCategory(), "Filter");
    EXPECT_EQ(shell->GetControllerCount(), 13);
    EXPECT_STREQ(shell->GetController(2)->GetLongName(), "Blank");
    EXPECT_EQ(shell->GetController(2)->GetStepCount(), 0);
    const std::pair<long, float> defaults[] = {{1, -30}, {3, -20}, {4, 0}, {5, 0.5f}, {6, 1000}, {7, 20000},
                                               {8, 0}, {9, 0}, {10, -100}, {11, -100}, {12, 0}};
    for (auto [index, value] : defaults)
        EXPECT_FLOAT_EQ(Value(*shell, index), Quantised(*shell, index, value)) << index;
    EXPECT_EQ(shell->GetPerformance(), 2.0f);
    EXPECT_EQ(Start(1)->GetPerformance(), 1.0f);
}

// With its defaults a loud signal passes unchanged, one 1024-sample frame
// late; the delay is reported as latency and the frames still in the ring
// as the tail. The tones sit on bin centres of the 1024-point frame, so
// every bin but theirs stays empty and above the threshold they keep their
// level (0 dB above it, -20 dB below).
TEST_F(SpectralGateShell, DefaultsGiveTheInputOneFrameLate) {
    constexpr double kRate = 44100.0;
    for (long channels : {1L, 2L}) {
        auto shell = Start(channels);
        filterbank_test::Signal in;
        for (long c = 0; c < channels; ++c) {
            const auto low = filterbank_test::Sine(23 * kRate / 1024, kRate, 16384, 0.4f);
            const auto high = filterbank_test::Sine((80 + 7 * c) * kRate / 1024, kRate, 16384, 0.3f);
            in.emplace_back(low.size());
            for (size_t i = 0; i < low.size(); ++i) in.back()[i] = low[i] + high[i];
        }
        const auto out = Process(*shell, in, static_cast<size_t>(channels), 500);
        EXPECT_EQ(shell->GetDelaySamples(), 1024);
        EXPECT_EQ(shell->GetLatency(), 1024);
        EXPECT_EQ(shell->GetTailLength(), CSpectralGateDSP::kTail);
        for (size_t c = 0; c < in.size(); ++c) {
            double error = 0.0, power = 0.0;
            for (size_t i = 2048; i < in[c].size(); ++i) {
                error += std::pow(double(out[c][i]) - in[c][i - 1024], 2);
                power += double(in[c][i - 1024]) * in[c][i - 1024];
            }
            EXPECT_LT(10 * std::log10(error / power), -60.0) << channels << " channels, channel " << c;
            // One sample earlier or later is far off: the delay is exact.
            double early = 0.0;
            for (size_t i = 2048; i < in[c].size(); ++i) early += std::pow(double(out[c][i]) - in[c][i - 1023], 2);
            EXPECT_GT(10 * std::log10(early / power), -30.0);
        }
    }
}

// Centre and width reach the processor as percentages of the rate: a band
// of 100 .. 300 Hz keeps a 200 Hz tone and takes the high level (-100 dB)
// off a 5 kHz one (down to what leaks into the band's bins from a frame
// without an analysis window).
TEST_F(SpectralGateShell, TheBandFollowsCentreAndWidthInHz) {
    for (float rate : {44100.0f, 96000.0f}) {
        auto shell = Start(1, rate);
        Set(*shell, Shell::kCentre, 200);
        Set(*shell, Shell::kBandwidth, 200);
        Set(*shell, Shell::kThreshold, -100);
        const size_t n = static_cast<size_t>(rate);
        auto gain = [&](double hz) {
            shell->Reset();
            const auto tone = filterbank_test::Sine(hz, rate, n);
            const auto out = Process(*shell, {tone}, 1);
            return 20 * std::log10(filterbank_test::Rms(out[0], n / 2) / filterbank_test::Rms(tone, n / 2));
        };
        EXPECT_NEAR(gain(200), 0.0, 0.5) << rate;
        EXPECT_LT(gain(5000), -30.0) << rate;
        EXPECT_LT(gain(1000), -20.0) << rate;
    }
}

TEST_F(SpectralGateShell, SettingsRoundTripAndDamagedRecordsChangeNothing) {
    auto source = Start();
    Set(*source, Shell::kThreshold, -45);
    Set(*source, Shell::kCentre, 3000);
    Set(*source, Shell::kHighLevel, -6);
    std::vector<unsigned char> record(static_cast<size_t>(source->ExportSetting(nullptr)));
    source->ExportSetting(record.data());
    auto copy = Start();
    ASSERT_TRUE(copy->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    for (long index = 1; index < Shell::kParameterCount; ++index)
        EXPECT_EQ(Value(*copy, index), Value(*source, index)) << index;
    auto fresh = Start();
    EXPECT_FALSE(fresh->ImportSetting(record.data(), static_cast<long>(record.size()) - 4, 0));
    EXPECT_FLOAT_EQ(Value(*fresh, Shell::kThreshold), -30.0f);
}

// Both shells answer as the program's table of shell constants says: their
// configurations, controller counts, delays and costs.
TEST_F(SpectralGateShell, BothShellsAgreeWithTheirShellConstants) {
    struct Case {
        long id, inputs, outputs;
    };
    const Case cases[] = {{CZellFilterbankShell::kPlugInId, 1, 2}, {CZellFilterbankShell::kPlugInId, 2, 2},
                          {Shell::kPlugInId, 1, 1}, {Shell::kPlugInId, 2, 2}};
    for (const Case& c : cases) {
        const TShellConstants* constants = FindShellConstants(c.id);
        ASSERT_NE(constants, nullptr) << c.id;
        auto shell = FamilyFixture::Start(c.id, c.inputs, c.outputs);
        ASSERT_NE(shell, nullptr) << c.id;
        EXPECT_EQ(shell->GetConfigurations(), constants->configurations) << c.id;
        if (constants->controllerCount != TShellConstants::kBaseAnswer) {
            EXPECT_EQ(shell->GetControllerCount(), constants->controllerCount) << c.id;
        }
        if (constants->delaySamples >= 0) {
            EXPECT_EQ(shell->GetDelaySamples(), constants->delaySamples) << c.id;
        }
        if (constants->performance.kind != TPerformanceRule::kBaseAnswer) {
            EXPECT_EQ(shell->GetPerformance(), constants->performance.Evaluate(c.outputs, 0.0f)) << c.id;
        }
    }
}

}  // namespace
