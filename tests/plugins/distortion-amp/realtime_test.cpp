// The overdrive's and the distortion's block processing allocates nothing,
// also when parameter changes reach the stage at the start of a block:
// every allocation made on this thread while a block runs is counted.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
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
    // The program's own rows: the family registers all of its plug-ins at once.
    CPlugTab::ReplaceRows({});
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

// Hostile blocks for the bit reducer and the organ distortion: silence, DC,
// a full-scale square, non-finite samples and the largest floats, with every
// parameter at its lowest and at its highest step. Every output sample is
// finite and never denormal, and no block allocates.
std::vector<float> HostileBlock(int kind, int frames) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> block(frames, 0.0f);
    for (int i = 0; i < frames; ++i) {
        switch (kind) {
            case 0: block[i] = 0.0f; break;
            case 1: block[i] = 0.5f; break;
            case 2: block[i] = (i / 50) % 2 ? 1.0f : -1.0f; break;
            case 3: block[i] = i % 3 == 0 ? nan : (i % 3 == 1 ? inf : -inf); break;
            case 4: block[i] = i % 2 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max(); break;
            default: block[i] = i % 2 ? 1e-41f : -1e-41f; break;
        }
    }
    return block;
}

TEST(DistortionRealtime, HostileBlocksAtExtremeSettingsStayFiniteWithoutAllocating) {
    CPlugTab::ReplaceRows({});
    ASSERT_TRUE(RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory));
    for (int32_t id : {163, 228}) {
        for (long channels : {1L, 2L}) {
            for (bool highest : {false, true}) {
                QuietHost host;
                std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(id));
                ASSERT_NE(shell, nullptr) << id;
                shell->SetSampleRate(44100.0f);
                shell->SetHost(&host);
                ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
                ASSERT_EQ(shell->Init(), 0) << id;
                for (long p = 1; p < shell->GetParameterCount(); ++p)
                    shell->SetParameterStep(p, highest ? shell->GetParameterMaxStep(p) : 0, 3);
                for (int kind = 0; kind < 6; ++kind) {
                    // A tail of silence after every kind shows what it left in the filters.
                    for (const std::vector<float>& pattern : {HostileBlock(kind, 512), HostileBlock(0, 512)}) {
                        std::vector<std::vector<float>> ins(channels, pattern);
                        std::vector<std::vector<float>> outs(channels, std::vector<float>(512, 0.0f));
                        std::vector<float*> in, out;
                        for (auto& v : ins) in.push_back(v.data());
                        for (auto& v : outs) out.push_back(v.data());
                        TBufferList list{0, 512, in.data(), out.data()};
                        allocation_counter::Start();
                        shell->Process(list);
                        allocation_counter::Stop();
                        EXPECT_EQ(allocation_counter::Count(), 0) << "plug-in " << id << ", kind " << kind;
                        for (const auto& channel : outs)
                            for (float y : channel) {
                                ASSERT_TRUE(std::isfinite(y)) << "plug-in " << id << ", kind " << kind;
                                ASSERT_TRUE(y == 0.0f || std::fabs(y) >= std::numeric_limits<float>::min())
                                    << "plug-in " << id << ", kind " << kind << ": " << y;
                            }
                    }
                }
            }
        }
    }
    CPlugTab::ReplaceRows({});
}

}  // namespace
