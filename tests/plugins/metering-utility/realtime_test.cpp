// The level meter's block processing allocates nothing, also while its
// editor's reads, resets and bar-mode changes land between blocks: every
// allocation made on this thread while a block runs is counted.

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
#include "dsp/tuner_fx.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/correlation_meter_shell.h"
#include "plugins/metering-utility/meter_suite_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/tuner_shell.h"
#include "plugin-framework/host.h"
#include "plugin-framework/editor/editor_shell.h"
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

// The noise reduction through its shell, mono and stereo: hostile signals
// (silence, DC, a full-scale square, NaN and infinities, the largest
// floats, denormals) with every parameter moved now and then give finite
// output, never denormal, and no block allocates.
TEST(MeteringRealtime, NoiseReductionStaysFiniteAndAllocatesNothing) {
    CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
    ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    constexpr long kBlock = 700;  // not a multiple of the frame hop
    auto signal = [&](int kind, long i) -> float {
        switch (kind) {
            case 0: return 0.0f;
            case 1: return 1.0f;
            case 2: return (i / 37) % 2 ? 1.0f : -1.0f;
            case 3: return i % 5 == 0 ? nan : (i % 5 == 1 ? inf : (i % 5 == 2 ? -inf : 0.5f));
            case 4: return i % 2 ? FLT_MAX : -FLT_MAX;
            default: return 1e-41f;
        }
    };
    for (long channels : {1L, 2L}) {
        QuietHost host;
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(195));
        ASSERT_NE(shell, nullptr);
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        ASSERT_EQ(shell->Init(), 0);
        std::vector<std::vector<float>> ins(channels, std::vector<float>(kBlock));
        std::vector<std::vector<float>> outs(channels, std::vector<float>(kBlock, 0.0f));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data());
        for (auto& v : outs) out.push_back(v.data());
        for (int block = 0; block < 60; ++block) {
            const int kind = (block / 5) % 6;
            for (long c = 0; c < channels; ++c)
                for (long i = 0; i < kBlock; ++i) ins[c][i] = signal(kind, block * kBlock + i);
            // Now and then every parameter to a step of its range, ends included.
            if (block % 4 == 1)
                for (long p = 1; p < shell->GetParameterCount(); ++p)
                    shell->SetParameterStep(p, (block * 31 + p * 17) % (shell->GetParameterMaxStep(p) + 1), 3);
            if (block % 9 == 8) shell->SetParameterStep(6, 0, 3);  // the smallest transition
            TBufferList list{block * kBlock, kBlock, in.data(), out.data()};
            allocation_counter::Start();
            shell->Process(list);
            allocation_counter::Stop();
            EXPECT_EQ(allocation_counter::Count(), 0) << channels << " channels, block " << block;
            for (long c = 0; c < channels; ++c)
                for (long i = 0; i < kBlock; ++i) {
                    ASSERT_TRUE(std::isfinite(outs[c][i])) << "signal " << kind << ", block " << block << ", " << i;
                    ASSERT_NE(std::fpclassify(outs[c][i]), FP_SUBNORMAL) << "signal " << kind << ", block " << block;
                }
        }
    }
    CPlugTab::ReplaceRows({});
}

// The tempo counter between the display's refreshes and its Reset: every
// block allocates nothing, the audio passes unchanged, and whatever the
// input, the tempo and the state stay finite and in their ranges.
TEST(MeteringRealtime, TempoCounterAllocatesNothingAndStaysFinite) {
    CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
    ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Signal { const char* name; float (*at)(long); };
    static float s_inf, s_nan;
    s_inf = inf;
    s_nan = nan;
    const Signal signals[] = {
        {"silence", [](long) { return 0.0f; }},
        {"dc", [](long) { return 0.5f; }},
        {"full-scale square", [](long n) { return (n / 100) % 2 ? 1.0f : -1.0f; }},
        {"clicks", [](long n) { return n % 22050 < 16 ? 0.8f : 0.0f; }},
        {"nan and inf", [](long n) { return n % 3 == 0 ? s_nan : n % 3 == 1 ? s_inf : -s_inf; }},
        {"extremes", [](long n) { return n % 2 ? 3.0e38f : -1.0e-40f; }},
        {"clicks again", [](long n) { return n % 22050 < 16 ? 0.8f : 0.0f; }},
    };
    for (long channels : {1L, 2L}) {
        QuietHost host;
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(242));
        ASSERT_NE(shell, nullptr);
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        ASSERT_EQ(shell->Init(), 0) << channels;
        auto* editor = dynamic_cast<CEditorShellBasis*>(shell.get());
        ASSERT_NE(editor, nullptr);
        std::vector<std::vector<float>> ins(channels, std::vector<float>(4096)), outs = ins;
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data());
        for (auto& v : outs) out.push_back(v.data());
        long position = 0;
        for (const Signal& signal : signals) {
            for (int block = 0; block < 40; ++block, position += 4096) {
                for (auto& v : ins)
                    for (long i = 0; i < 4096; ++i) v[i] = signal.at(position + i);
                // Reset turned on while the detector is busy, and before the clicks come back.
                if ((block == 20 && signal.name[0] == 'd') || (block == 0 && signal.name[0] == 'c' && position > 0))
                    shell->SetParameter(3, 1.0f);
                TBufferList list{int32_t(position), 4096, in.data(), out.data()};
                allocation_counter::Start();
                shell->Process(list);
                allocation_counter::Stop();
                EXPECT_EQ(allocation_counter::Count(), 0) << signal.name << ", block " << block;
                for (long c = 0; c < channels; ++c)
                    ASSERT_EQ(std::memcmp(ins[c].data(), outs[c].data(), 4096 * sizeof(float)), 0) << signal.name;
                editor->IdleHook();
                float bpm = -1.0f, state = -1.0f;
                shell->GetParameter(1, &bpm);
                shell->GetParameter(2, &state);
                ASSERT_TRUE(bpm >= 0.0f && bpm <= 320.0f) << signal.name << " " << bpm;
                ASSERT_TRUE(state >= 0.0f && state <= 2.0f) << signal.name << " " << state;
                const float tempo = shell->GetExchangeFloat(2, 0, 2);
                ASSERT_TRUE(std::isfinite(tempo) && tempo >= 0.0f && tempo <= 320.0f) << signal.name << " " << tempo;
            }
        }
        // After the damaged input the detector still finds the clicks' tempo.
        float bpm = 0.0f;
        shell->GetParameter(1, &bpm);
        EXPECT_NEAR(bpm, 120.0f, 1.5f) << channels;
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

// One signal per kind, for both channels of a block.
struct Signal {
    const char* what;
    float (*left)(long i);
    float (*right)(long i);
};

TEST(MeteringRealtime, CorrelationMeterAllocatesNothingAndReadsFiniteValues) {
    CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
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

// The tuner passes every input through untouched, its readings stay finite
// and its analysis allocates nothing, whatever arrives: silence, DC, a
// full-scale square, a tone, non-numbers and the largest floats, with
// reference changes and the editor's reads between the blocks.
TEST(MeteringRealtime, TunerPassesAnyInputAndAllocatesNothing) {
    CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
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

// The multi-display meter with every display, stereo and surround, metering
// because its editor is open: hostile signals pass through bit for bit, the
// readings stay finite and no block allocates, with the editor's reads,
// resets and display changes between the blocks.
TEST(MeteringRealtime, MultiDisplayMeterPassesAnyInputAndAllocatesNothing) {
    CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
    ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    constexpr long kBlock = 1500;  // not a multiple of the measurements' 512
    constexpr float kInf = std::numeric_limits<float>::infinity();
    using Signal = float (*)(long);
    const Signal signals[] = {
        [](long) { return 0.0f; },
        [](long) { return 1.0f; },
        [](long i) { return (i / 40) % 2 ? 1.0f : -1.0f; },
        [](long i) { return i % 3 ? std::numeric_limits<float>::quiet_NaN() : (i % 2 ? kInf : -kInf); },
        [](long i) { return i % 2 ? FLT_MAX : -FLT_MAX; },
        [](long) { return FLT_MIN / 8.0f; },
    };
    using W = CMultiMeterWrapper;
    for (long channels : {2L, 6L, 8L}) {
        QuietHost host;
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(CMeterSuiteShell::kPlugInId));
        ASSERT_NE(shell, nullptr);
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        ASSERT_EQ(shell->Init(), 0) << channels;
        auto& meter = dynamic_cast<CMeterSuiteShell&>(*shell);
        meter.EditorOpened();
        if (meter.GetController(CMeterSuiteShell::kGonioMode)) shell->SetParameter(CMeterSuiteShell::kGonioMode, 4.0f);
        std::vector<std::vector<float>> ins(channels, std::vector<float>(kBlock));
        std::vector<std::vector<float>> outs(channels, std::vector<float>(kBlock));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data());
        for (auto& v : outs) out.push_back(v.data());
        long pointsSeen = 0;
        for (int block = 0; block < 36; ++block) {
            const Signal signal = signals[(block / 2) % 6];
            for (long c = 0; c < channels; ++c)
                for (long i = 0; i < kBlock; ++i) ins[c][i] = signal(block * kBlock + i + 7 * c);
            if (block % 12 == 0) shell->SetParameter(CMeterSuiteShell::kDisplaySelect, (block / 12) % 3);
            shell->GetExchangeData(block % 5 == 1 ? W::kResetLevels : W::kResetHolds, 4, 0, 0, false);
            shell->GetExchangeData(W::kGonioPoints, 8 * 4096, block % 2, 0, block % 3 == 0);
            TBufferList list{block * kBlock, kBlock, in.data(), out.data()};
            allocation_counter::Start();
            shell->Process(list);
            allocation_counter::Stop();
            EXPECT_EQ(allocation_counter::Count(), 0) << channels << " channels, block " << block;
            for (long c = 0; c < channels; ++c)
                EXPECT_EQ(std::memcmp(outs[c].data(), ins[c].data(), kBlock * sizeof(float)), 0) << block;
            for (long p = 0; p < meter.GetPairs().count; ++p)
                for (long request : {W::kCorrelation, W::kBalance, W::kDisplayCorrelation, W::kLowestHold}) {
                    const float value = shell->GetExchangeFloat(request, p, 0);
                    EXPECT_TRUE(std::isfinite(value)) << channels << " channels, block " << block << ", pair " << p;
                    EXPECT_NE(std::fpclassify(value), FP_SUBNORMAL) << channels << " channels, block " << block;
                }
            for (long c = 0; c < channels; ++c)
                for (long request : {W::kPeak, W::kLevel, W::kMaximumHeadroom}) {
                    const float value = shell->GetExchangeFloat(request, c, 0);
                    EXPECT_FALSE(std::isnan(value)) << channels << " channels, block " << block << ", channel " << c;
                    EXPECT_NE(std::fpclassify(value), FP_SUBNORMAL) << channels << " channels, block " << block;
                }
            const long points = shell->GetExchangeLong(W::kGonioAvailable, 0, 0);
            pointsSeen += points;
            const auto* xy = static_cast<const float*>(shell->GetExchangeData(W::kGonioPoints, 8 * points, 0, 0, false));
            for (long k = 0; k < 2 * points; ++k) ASSERT_TRUE(std::isfinite(xy[k])) << block << " point " << k;
            for (long band = 0; band < CMultiMeterWrapper::kBands; ++band)
                ASSERT_FALSE(std::isnan(shell->GetExchangeFloat(W::kBandLevel, band, 0))) << block << " band " << band;
        }
        EXPECT_GT(pointsSeen, 0) << channels << " channels: the goniometer ran";
    }
    CPlugTab::ReplaceRows({});
}

}  // namespace
