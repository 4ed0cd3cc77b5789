// The level meter's block processing allocates nothing, also while its
// editor's reads, resets and bar-mode changes land between blocks: every
// allocation made on this thread while a block runs is counted.

#include <gtest/gtest.h>

#include <cstdlib>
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
    CPlugTab::ReplaceRows({{nullptr, 255, 0}, {nullptr, 183, 0}, {nullptr, 197, 0}, {nullptr, 187, 0}});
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

}  // namespace
