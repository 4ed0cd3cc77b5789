// The gain utility, harmonic exciter and sub-octave generator on the audio
// thread: hostile blocks (silence, DC, full-scale square, NaN and infinity,
// loud values) at both ends of every parameter give finite output, a long
// silence leaves no denormal numbers, and no block allocates.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/host.h"
#include "plugin-framework/plugin_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/allocation_counter.h"

namespace {

// A host that keeps nothing, so that only the plug-in's own allocations count.
class QuietHost : public CHost {
public:
    void Notify(long, long) override {}
    void GetTempoInfo(long, long, int32_t* record) override { record[kTempoMilliBpm] = 120000; }
};

constexpr long kBlock = 512;

float Sample(int kind, long i) {
    switch (kind) {
    case 0: return 0.0f;                                     // silence
    case 1: return 1.0f;                                     // DC
    case 2: return (i / 50) % 2 ? 1.0f : -1.0f;              // full-scale square
    case 3: return i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN()
                              : (i % 3 == 1 ? std::numeric_limits<float>::infinity() : -1.0f);
    default: return (i % 2 ? 1.0e6f : -1.0e6f);             // far above full scale
    }
}

struct Case { long id, in, out; };

TEST(UtilityRealtime, HostileBlocksStayFiniteAndAllocateNothing) {
    CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
    ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    const Case cases[] = {{183, 1, 1}, {183, 1, 2}, {183, 2, 2}, {197, 1, 1}, {197, 2, 2}, {187, 1, 1}, {187, 2, 2}};
    for (const Case& c : cases) {
        for (bool top : {false, true}) {
            QuietHost host;
            std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(c.id));
            ASSERT_NE(shell, nullptr);
            shell->SetSampleRate(44100.0f);
            shell->SetHost(&host);
            ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(c.in, c.out)));
            ASSERT_EQ(shell->Init(), 0) << c.id;
            for (long i = 1; i < shell->GetControllerCount(); ++i)
                if (CCTRLController* controller = shell->GetController(i))
                    shell->SetParameterStep(i, top ? controller->GetStepCount() : 0, kReasonUser);
            std::vector<std::vector<float>> ins(c.in, std::vector<float>(kBlock)), outs(c.out, std::vector<float>(kBlock));
            std::vector<float*> in, out;
            for (auto& v : ins) in.push_back(v.data());
            for (auto& v : outs) out.push_back(v.data());
            long position = 0;
            for (int kind = 0; kind < 5; ++kind) {
                for (int block = 0; block < 8; ++block) {
                    for (auto& v : ins)
                        for (long j = 0; j < kBlock; ++j) v[j] = Sample(kind, position + j);
                    TBufferList list{static_cast<int32_t>(position), static_cast<int32_t>(kBlock), in.data(), out.data()};
                    allocation_counter::Start();
                    shell->Process(list);
                    allocation_counter::Stop();
                    EXPECT_EQ(allocation_counter::Count(), 0) << c.id << " kind " << kind;
                    for (auto& v : outs)
                        for (float y : v) ASSERT_TRUE(std::isfinite(y)) << c.id << " top " << top << " kind " << kind;
                    position += kBlock;
                }
            }
            // Ten seconds of silence after the noise: the states decay to the
            // offsets that keep them away from denormal numbers.
            for (auto& v : ins) std::fill(v.begin(), v.end(), 0.0f);
            for (int block = 0; block < 860; ++block) {
                TBufferList list{static_cast<int32_t>(position), static_cast<int32_t>(kBlock), in.data(), out.data()};
                shell->Process(list);
                position += kBlock;
            }
            for (auto& v : outs)
                for (float y : v) ASSERT_NE(std::fpclassify(y), FP_SUBNORMAL) << c.id << " top " << top;
        }
    }
    CPlugTab::ReplaceRows({});
}

}  // namespace
