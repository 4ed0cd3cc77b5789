// The level meter's block processing allocates nothing, also while its
// editor's reads, resets and bar-mode changes land between blocks: every
// allocation made on this thread while a block runs is counted.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "dsp/level_meter_dsp.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugin-framework/host.h"
#include "plugin-framework/plugin_shell.h"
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
    CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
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

// The voice enhancer's blocks, with its settings changed between them,
// allocate nothing, and hostile input leaves finite output.
TEST(MeteringRealtime, VoiceEnhancerBlocksAllocateNothingAndStayFinite) {
    CPlugTab::ReplaceRows({});
    ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (long channels : {1L, 2L}) {
        QuietHost host;
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(264));
        ASSERT_NE(shell, nullptr);
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        ASSERT_EQ(shell->Init(), 0) << channels;
        std::vector<std::vector<float>> ins(channels, std::vector<float>(1024)), outs(channels, std::vector<float>(1024));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data());
        for (auto& v : outs) out.push_back(v.data());
        for (int block = 0; block < 64; ++block) {
            // Silence, DC, a full-scale square, extremes and bad numbers in turn.
            for (auto& v : ins)
                for (long i = 0; i < 1024; ++i) {
                    switch (block % 5) {
                        case 0: v[i] = 0.0f; break;
                        case 1: v[i] = 0.5f; break;
                        case 2: v[i] = (i / 32) % 2 ? 1.0f : -1.0f; break;
                        case 3: v[i] = i % 2 ? 3.0e38f : -3.0e38f; break;
                        default: v[i] = i % 3 == 0 ? nan : (i % 3 == 1 ? inf : 0.25f); break;
                    }
                }
            if (block % 8 == 3)
                for (long p : {1L, 4L, 5L, 9L, 10L})
                    shell->SetParameterStep(p, block % (shell->GetParameterMaxStep(p) + 1), 3);
            TBufferList list{block * 1024, 1024, in.data(), out.data()};
            allocation_counter::Start();
            shell->Process(list);
            allocation_counter::Stop();
            EXPECT_EQ(allocation_counter::Count(), 0) << channels << " channels, block " << block;
            for (const auto& v : outs)
                for (float y : v) ASSERT_TRUE(std::isfinite(y)) << channels << " channels, block " << block;
        }
    }
    CPlugTab::ReplaceRows({});
}

}  // namespace
