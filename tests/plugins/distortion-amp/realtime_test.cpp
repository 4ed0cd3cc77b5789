// The overdrive's and the distortion's block processing allocates nothing,
// also when parameter changes reach the stage at the start of a block:
// every allocation made on this thread while a block runs is counted. The
// amps stay finite on hostile input too.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/distortion-amp/guitar_amp_model_fx.h"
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

namespace {

// What a block may carry: silence, DC, a full-scale square, samples that are
// not numbers, huge and denormal values.
std::vector<float> HostileSignal(int kind, long frames, long offset) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<float> x(static_cast<size_t>(frames), 0.0f);
    for (long n = 0; n < frames; ++n) {
        const long t = n + offset;
        switch (kind) {
            case 0: break;
            case 1: x[n] = 0.9f; break;
            case 2: x[n] = (t / 50) % 2 ? 1.0f : -1.0f; break;
            case 3: x[n] = t % 7 == 0 ? nan : (t % 7 == 3 ? inf : (t % 7 == 5 ? -inf : 0.5f)); break;
            case 4: x[n] = (t / 3) % 2 ? 1e30f : -1e30f; break;
            default: x[n] = (t % 2 ? 1 : -1) * 1e-41f; break;
        }
    }
    return x;
}

// The clip and phase distortions at the ends of every controller and at
// their defaults, fed each hostile signal and then a long silence: every
// output sample is finite and none is denormal, and no block allocates.
TEST(DistortionRealtime, ClipAndPhaseDistortionsStayFiniteOnHostileInput) {
    CPlugTab::ReplaceRows({});
    ASSERT_TRUE(RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory));
    constexpr int32_t kFrames = 512;
    for (int32_t id : {191, 196}) {
        for (int extreme : {-1, 0, 1}) {  // every controller at its first step, default, last step
            for (int kind = 0; kind < 6; ++kind) {
                QuietHost host;
                std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(id));
                ASSERT_NE(shell, nullptr) << id;
                shell->SetSampleRate(44100.0f);
                shell->SetHost(&host);
                ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(2, 2)));
                ASSERT_EQ(shell->Init(), 0) << id;
                if (extreme != 0)
                    for (long p = 1; p < shell->GetParameterCount(); ++p)
                        shell->SetParameterStep(p, extreme < 0 ? 0 : shell->GetParameterMaxStep(p), 3);
                std::vector<float> left(kFrames), right(kFrames);
                float* outs[] = {left.data(), right.data()};
                for (int32_t block = 0; block < 200; ++block) {
                    // Midway every controller moves to its middle step.
                    if (block == 10)
                        for (long p = 1; p < shell->GetParameterCount(); ++p)
                            shell->SetParameterStep(p, shell->GetParameterMaxStep(p) / 2, 3);
                    // Hostile for a while, then silence long enough for every
                    // filter to decay.
                    auto signal = block < 20 ? HostileSignal(kind, kFrames, long(block) * kFrames)
                                             : std::vector<float>(kFrames, 0.0f);
                    float* ins[] = {signal.data(), signal.data()};
                    TBufferList list{block * kFrames, kFrames, ins, outs};
                    allocation_counter::Start();
                    shell->Process(list);
                    allocation_counter::Stop();
                    ASSERT_EQ(allocation_counter::Count(), 0) << "plug-in " << id << ", block " << block;
                    for (const auto* channel : {&left, &right})
                        for (float y : *channel) {
                            ASSERT_TRUE(std::isfinite(y)) << id << " extreme " << extreme << " kind " << kind;
                            ASSERT_TRUE(y == 0.0f || std::fabs(y) >= std::numeric_limits<float>::min())
                                << id << " extreme " << extreme << " kind " << kind << " block " << block;
                        }
                }
            }
        }
    }
    CPlugTab::ReplaceRows({});
}

}  // namespace

namespace {

// The bass amp with every controller at its first step, its default and its
// last step, and with every model preset, fed each hostile signal and then a
// silence: every output sample is finite and never denormal, a bad block
// leaves nothing behind in the filters, and no block allocates.
TEST(DistortionRealtime, BassAmpStaysFiniteOnHostileInputWithoutAllocating) {
    CPlugTab::ReplaceRows({});
    ASSERT_TRUE(RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory));
    constexpr int32_t kFrames = 512;
    constexpr int32_t kId = 257;
    for (long channels : {1L, 2L}) {
        for (int setting = -1; setting <= 9; ++setting) {  // -1: first steps, 9: last steps, else a model
            QuietHost host;
            std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(kId));
            ASSERT_NE(shell, nullptr);
            shell->SetSampleRate(44100.0f);
            shell->SetHost(&host);
            ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
            ASSERT_EQ(shell->Init(), 0);
            if (setting == -1 || setting == 9) {
                for (long p = 1; p < shell->GetParameterCount(); ++p)
                    shell->SetParameterStep(p, setting < 0 ? 0 : shell->GetParameterMaxStep(p), 3);
            } else {
                shell->SetParameter(2, float(setting));
                shell->SetParameter(39, 1.0f);   // the compressor on
                shell->SetParameter(40, 1.0f);
                shell->SetParameter(5, 10.0f);   // the pre-amp driven hard
            }
            for (int kind = 0; kind < 6; ++kind) {
                std::vector<std::vector<float>> outs(channels, std::vector<float>(kFrames));
                std::vector<float*> out;
                for (auto& v : outs) out.push_back(v.data());
                float loudest = 0.0f, last = 0.0f;
                for (int32_t block = 0; block < 24; ++block) {
                    auto signal = block < 8 ? HostileSignal(kind, kFrames, long(block) * kFrames)
                                            : std::vector<float>(kFrames, 0.0f);
                    std::vector<float*> in(channels, signal.data());
                    TBufferList list{block * kFrames, kFrames, in.data(), out.data()};
                    allocation_counter::Start();
                    shell->Process(list);
                    allocation_counter::Stop();
                    ASSERT_EQ(allocation_counter::Count(), 0) << "setting " << setting << ", block " << block;
                    last = 0.0f;
                    for (const auto& channel : outs)
                        for (float y : channel) {
                            ASSERT_TRUE(std::isfinite(y)) << "setting " << setting << " kind " << kind;
                            ASSERT_TRUE(y == 0.0f || std::fabs(y) >= std::numeric_limits<float>::min())
                                << "setting " << setting << " kind " << kind << " block " << block;
                            last = std::max(last, std::fabs(y));
                        }
                    if (block < 8) loudest = std::max(loudest, last);
                }
                // The silence after the hostile blocks dies away: nothing is
                // stuck in the filters.
                EXPECT_LE(last, std::max(1e-3f, 0.02f * loudest)) << "setting " << setting << " kind " << kind;
            }
        }
    }
    CPlugTab::ReplaceRows({});
}

}  // namespace

namespace {

// The guitar amp's DSP with every model, driven to the ends of its knobs
// (gain, master, presence, tone, reverb and modulation depth), the
// compressor on and each cabinet kind, fed each hostile signal and then a
// silence: every output sample is finite and never denormal, the silence
// dies away (the springs ring for seconds, so only where the reverb is off),
// and no block allocates.
TEST(DistortionRealtime, GuitarAmpStaysFiniteOnHostileInputWithoutAllocating) {
    constexpr int32_t kFrames = 512;
    for (long channels : {1L, 2L}) {
        for (int model = 1; model <= 13; ++model) {
            CGuitarAmpModelFX fx(44100.0f, channels, nullptr, kFrames);
            const float knob = model % 2 ? 10.0f : 0.0f;
            fx.SetParameter(0, float(model));
            for (long id : {1L, 2L, 3L, 4L, 5L, 6L, 12L, 19L}) fx.SetParameter(id, model == 13 ? 5.0f : knob);
            fx.SetParameter(7, float(1 + model % 18));
            fx.SetParameter(8, float(model % 3));
            fx.SetParameter(9, float((model / 3) % 3));
            fx.SetParameter(10, 1.0f);
            fx.SetParameter(11, float(model % 3));
            fx.SetParameter(14, 8.0f);
            const bool reverb = model % 3 == 0;
            fx.SetParameter(17, reverb ? 1.0f : 0.0f);
            fx.SetParameter(18, float(model % 3));
            fx.SetParameter(20, model % 2 ? 12.0f : -60.0f);
            fx.SetParameter(21, float(model % 4));
            fx.SetParameter(76, 1.0f);
            for (int kind = 0; kind < 6; ++kind) {
                std::vector<std::vector<float>> outs(channels, std::vector<float>(kFrames));
                std::vector<float*> out;
                for (auto& v : outs) out.push_back(v.data());
                float loudest = 0.0f, last = 0.0f;
                for (int32_t block = 0; block < 40; ++block) {
                    auto signal = block < 8 ? HostileSignal(kind, kFrames, long(block) * kFrames)
                                            : std::vector<float>(kFrames, 0.0f);
                    std::vector<float*> in(channels, signal.data());
                    TBufferList list{block * kFrames, kFrames, in.data(), out.data()};
                    allocation_counter::Start();
                    fx.ProcessBlock(list);
                    allocation_counter::Stop();
                    ASSERT_EQ(allocation_counter::Count(), 0) << "model " << model << ", block " << block;
                    last = 0.0f;
                    for (const auto& channel : outs)
                        for (float y : channel) {
                            ASSERT_TRUE(std::isfinite(y)) << "model " << model << " kind " << kind;
                            ASSERT_TRUE(y == 0.0f || std::fabs(y) >= std::numeric_limits<float>::min())
                                << "model " << model << " kind " << kind << " block " << block;
                            last = std::max(last, std::fabs(y));
                        }
                    if (block < 8) loudest = std::max(loudest, last);
                }
                // Nothing is stuck in the filters.
                if (!reverb) {
                    EXPECT_LE(last, std::max(1e-3f, 0.02f * loudest)) << "model " << model << " kind " << kind;
                }
            }
        }
    }
}

}  // namespace
