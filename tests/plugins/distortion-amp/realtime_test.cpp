// The overdrive's and the distortion's block processing allocates nothing,
// also when parameter changes reach the stage at the start of a block:
// every allocation made on this thread while a block runs is counted.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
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

TEST(DistortionRealtime, BlocksAndParameterChangesAllocateNothing) {
    CPlugTab::ReplaceRows({});  // the program's table, which has a row for every shell of the family
    ASSERT_TRUE(RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory));
    for (int32_t id : {165, 164}) {
        for (long channels : {1L, 2L}) {
            QuietHost host;
            std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(id));
            ASSERT_NE(shell, nullptr) << id;
            shell->SetSampleRate(44100.0f);
            shell->SetHost(&host);
            ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
            ASSERT_EQ(shell->Init(), 0) << id;
            std::vector<std::vector<float>> ins(channels, std::vector<float>(512, 0.25f));
            std::vector<std::vector<float>> outs(channels, std::vector<float>(512, 0.0f));
            std::vector<float*> in, out;
            for (auto& v : ins) in.push_back(v.data());
            for (auto& v : outs) out.push_back(v.data());
            for (int block = 0; block < 20; ++block) {
                if (block % 5 == 1)
                    for (long p = 1; p < shell->GetParameterCount(); ++p)
                        shell->SetParameterStep(p, (block * 7 + p) % (shell->GetParameterMaxStep(p) + 1), 3);
                TBufferList list{block * 512, 512, in.data(), out.data()};
                allocation_counter::Start();
                shell->Process(list);
                allocation_counter::Stop();
                EXPECT_EQ(allocation_counter::Count(), 0) << "plug-in " << id << ", block " << block;
            }
        }
    }
    CPlugTab::ReplaceRows({});
}

}  // namespace
