// The level meter's block processing allocates nothing, also while its
// editor's reads, resets and bar-mode changes land between blocks: every
// allocation made on this thread while a block runs is counted.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "dsp/level_meter_dsp.h"
#include "dsp/tuner_fx.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugin-framework/host.h"
#include "plugin-framework/plugin_shell.h"
#include "plugins/metering-utility/tuner_shell.h"
#include "tests/allocation_counter.h"

namespace {

// A host that keeps nothing, so that only the plug-in's own allocations count.
class QuietHost : public CHost {
public:
    void Notify(long, long) override {}
    void GetTempoInfo(long, long, int32_t* record) override { record[kTempoMilliBpm] = 120000; }
    float GetChannelPosition(long, long channel) override {
        static const float kAngles[6] = {-30, 30, 0, 1000, -110, 110};
        return channel < 6 ? kAngles[channel] : kNoChannelPosition;
    }
};

TEST(MeteringRealtime, BlocksBetweenReadsAndModeChangesAllocateNothing) {
    CPlugTab::ReplaceRows({{nullptr, 255, 0}, {nullptr, 239, 0}});
    ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    for (long channels : {1L, 2L, 6L, 8L}) {
        QuietHost host;
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(255));
        ASSERT_NE(shell, nullptr);
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        ASSERT_EQ(shell->Init(), 0) << channels;
        std::vector<std::vector<float>> ins(channels, std::vector<float>(4096, 0.25f));
        std::vector<std::vector<float>> outs(channels, std::vector<float>(4096, 0.0f));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data());
        for (auto& v : outs) out.push_back(v.data());
        for (int block = 0; block < 20; ++block) {
            // The editor's refresh between blocks: every reading, and now and
            // then a clear, a hold restart, a level reset or a mode change.
            for (long c = 0; c < channels; ++c)
                for (long request : {CLevelMeterDSP::kPeak, CLevelMeterDSP::kHold, CLevelMeterDSP::kLevel,
                                     CLevelMeterDSP::kMaximumHeadroom})
                    shell->GetExchangeFloat(request, c, 2);
            if (block % 4 == 1) shell->GetExchangeData(CLevelMeterDSP::kClearMaximum, 4, -1, 2, false);
            if (block % 4 == 2) shell->GetExchangeData(CLevelMeterDSP::kRestartHold, 4, -1, 2, false);
            if (block % 4 == 3) shell->GetExchangeData(CLevelMeterDSP::kResetLevels, 4, 0, 2, false);
            if (block % 5 == 4) shell->SetParameterStep(1, block % 3, 3);
            TBufferList list{block * 4096, 4096, in.data(), out.data()};
            allocation_counter::Start();
            shell->Process(list);
            allocation_counter::Stop();
            EXPECT_EQ(allocation_counter::Count(), 0) << channels << " channels, block " << block;
        }
    }
    CPlugTab::ReplaceRows({});
}

// The tuner passes every input through untouched, its readings stay finite
// and its analysis allocates nothing, whatever arrives: silence, DC, a
// full-scale square, a tone, non-numbers and the largest floats, with
// reference changes and the editor's reads between the blocks.
TEST(MeteringRealtime, TunerPassesAnyInputAndAllocatesNothing) {
    CPlugTab::ReplaceRows({{nullptr, 255, 0}, {nullptr, 239, 0}});
    ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    constexpr long kBlock = 2048;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kMax = std::numeric_limits<float>::max();
    using Signal = float (*)(long);
    const Signal signals[] = {
        [](long) { return 0.0f; },
        [](long) { return 0.5f; },
        [](long i) { return (i / 50) % 2 ? 1.0f : -1.0f; },
        [](long i) { return static_cast<float>(0.5 * std::sin(2.0 * M_PI * 440.0 * i / 44100.0)); },
        [](long i) { return i % 3 ? std::numeric_limits<float>::quiet_NaN() : 0.25f; },
        [](long i) { return i % 2 ? kInf : -kInf; },
        [](long i) { return (i / 50) % 2 ? kMax : -kMax; },
    };
    for (long channels : {1L, 2L, 6L}) {
        QuietHost host;
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(239));
        ASSERT_NE(shell, nullptr);
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        shell->SetHostFlag(true);  // analyse without an editor
        ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        ASSERT_EQ(shell->Init(), 0) << channels;
        auto* tuner = dynamic_cast<CTunerShell*>(shell.get());
        ASSERT_NE(tuner, nullptr);
        std::vector<std::vector<float>> ins(channels, std::vector<float>(kBlock));
        std::vector<std::vector<float>> outs(channels, std::vector<float>(kBlock));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data());
        for (auto& v : outs) out.push_back(v.data());
        long position = 0;
        for (size_t s = 0; s < std::size(signals); ++s) {
            for (int block = 0; block < 6; ++block, position += kBlock) {
                for (long c = 0; c < channels; ++c)
                    for (long i = 0; i < kBlock; ++i) ins[c][i] = signals[s](position + i);
                if (block == 2) shell->SetParameterStep(CTunerShell::kReference, (block * 97 + s * 31) % 601, 3);
                if (block == 4) tuner->IdleHook();  // applies the reference, reads everything
                TBufferList list{static_cast<int32_t>(position), kBlock, in.data(), out.data()};
                allocation_counter::Start();
                shell->Process(list);
                allocation_counter::Stop();
                EXPECT_EQ(allocation_counter::Count(), 0) << channels << " channels, signal " << s << ", block " << block;
                for (long c = 0; c < channels; ++c)
                    for (long i = 0; i < kBlock; ++i)
                        ASSERT_TRUE(std::memcmp(&outs[c][i], &ins[c][i], sizeof(float)) == 0)
                            << "signal " << s << " channel " << c << " frame " << i;
                for (long request : {CTunerFX::kOctave, CTunerFX::kSemitone, CTunerFX::kMeanCents,
                                     CTunerFX::kSecondsSinceBlock})
                    EXPECT_TRUE(std::isfinite(shell->GetExchangeFloat(request, 0, 2))) << "signal " << s;
                const long detected = shell->GetExchangeLong(CTunerFX::kDetected, 0, 2);
                EXPECT_TRUE(detected == 0 || detected == 1);
            }
        }
        EXPECT_TRUE(std::isfinite(tuner->GetNeedlePosition()));
    }
    CPlugTab::ReplaceRows({});
}

}  // namespace
