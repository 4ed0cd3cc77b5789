// The level meter's and the correlation meter's block processing allocates
// nothing, also while their editors' reads, resets and mode changes land
// between blocks: every allocation made on this thread while a block runs
// is counted. The correlation meter's readings stay finite whatever the
// input.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "dsp/correlation_dsp.h"
#include "dsp/level_meter_dsp.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/correlation_meter_shell.h"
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
    CPlugTab::ReplaceRows({{nullptr, CBarMeterShell::kPlugInId, 0}, {nullptr, CPhaseCorrelationShell::kPlugInId, 0}});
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

// One signal per kind, for both channels of a block.
struct Signal {
    const char* what;
    float (*left)(long i);
    float (*right)(long i);
};

TEST(MeteringRealtime, CorrelationMeterAllocatesNothingAndReadsFiniteValues) {
    CPlugTab::ReplaceRows({{nullptr, CBarMeterShell::kPlugInId, 0}, {nullptr, CPhaseCorrelationShell::kPlugInId, 0}});
    ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const Signal signals[] = {
        {"silence", [](long) { return 0.0f; }, [](long) { return 0.0f; }},
        {"DC", [](long) { return 1.0f; }, [](long) { return 0.5f; }},
        {"full-scale square", [](long i) { return (i / 32) % 2 ? 1.0f : -1.0f; },
         [](long i) { return (i / 32) % 2 ? -1.0f : 1.0f; }},
        {"NaN and infinities", [](long i) { return i % 3 ? std::numeric_limits<float>::quiet_NaN() : kInf; },
         [](long i) { return i % 2 ? -kInf : 0.5f; }},
        {"extremes", [](long i) { return i % 2 ? FLT_MAX : -FLT_MAX; }, [](long) { return FLT_MIN / 8.0f; }},
    };
    for (const Signal& signal : signals) {
        QuietHost host;
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(CPhaseCorrelationShell::kPlugInId));
        ASSERT_NE(shell, nullptr);
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(2, 2)));
        ASSERT_EQ(shell->Init(), 0);
        std::vector<std::vector<float>> ins(2, std::vector<float>(4096)), outs(2, std::vector<float>(4096));
        for (long i = 0; i < 4096; ++i) {
            ins[0][i] = signal.left(i);
            ins[1][i] = signal.right(i);
        }
        std::vector<float*> in = {ins[0].data(), ins[1].data()}, out = {outs[0].data(), outs[1].data()};
        for (int block = 0; block < 12; ++block) {
            // The editor's refresh between blocks: every reading, and now and
            // then a latch, a hold reset or a clear.
            for (long request : {CCorrelationDSP::kCorrelation, CCorrelationDSP::kLowestHold,
                                 CCorrelationDSP::kHighestHold, CCorrelationDSP::kLowestLatched}) {
                const float value = shell->GetExchangeFloat(request, 0, 0);
                EXPECT_TRUE(std::isfinite(value)) << signal.what << ", request " << request;
                EXPECT_LE(std::fabs(value), 1.0001f) << signal.what << ", request " << request;
            }
            shell->GetExchangeBool(CCorrelationDSP::kTakeNewData, 0, 0);
            if (block % 3 == 0) shell->GetExchangeData(CCorrelationDSP::kLatchLowest, 4, 0, 0, false);
            if (block % 4 == 1) shell->GetExchangeData(CCorrelationDSP::kResetHolds, 4, 0, 0, false);
            if (block % 5 == 2) shell->GetExchangeData(CCorrelationDSP::kClear, 4, 0, 0, false);
            TBufferList list{block * 4096, 4096, in.data(), out.data()};
            allocation_counter::Start();
            shell->Process(list);
            allocation_counter::Stop();
            EXPECT_EQ(allocation_counter::Count(), 0) << signal.what << ", block " << block;
        }
        const auto* meter = dynamic_cast<CPhaseCorrelationShell*>(shell.get());
        ASSERT_NE(meter, nullptr);
        EXPECT_TRUE(std::isfinite(meter->GetCorrelationDSP()->GetBalance(0))) << signal.what;
        EXPECT_TRUE(std::isfinite(meter->GetCorrelationDSP()->GetDisplayCorrelation(0))) << signal.what;
        EXPECT_EQ(std::memcmp(outs[0].data(), ins[0].data(), 4096 * sizeof(float)), 0) << signal.what;
    }
    CPlugTab::ReplaceRows({});
}

}  // namespace
