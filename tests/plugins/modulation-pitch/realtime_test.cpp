// The modulation plug-ins' block processing allocates nothing, also when
// parameter changes reach the DSP at the start of a block: every
// allocation made on this thread while a block runs is counted.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <limits>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "plugins/modulation-pitch/formant_pitch_dsp.h"
#include "plugins/modulation-pitch/pitch_quantize_dsp.h"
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

// The ring modulator reads its side chain after the main inputs: every block
// of every mode, on hostile signals too, allocates nothing and stays finite.
TEST(ModulationRealtime, RingModulatorBlocksAllocateNothingAndStayFinite) {
    CPlugTab::ReplaceRows({{nullptr, 145, 0}, {nullptr, 146, 0}, {nullptr, 181, 0}, {nullptr, 152, 0},
                           {nullptr, 152, 34}, {nullptr, 230, 0}, {nullptr, 185, 0}, {nullptr, 161, 0},
                           {nullptr, 229, 0}, {nullptr, 258, 0}, {nullptr, 198, 0}, {nullptr, 182, 0},
                           {nullptr, 159, 0}, {nullptr, 252, 0}, {nullptr, 235, 0}, {nullptr, 249, 0}});
    ASSERT_TRUE(RegisterModulationPlugIns(&CPlugTab::RegisterFactory));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    struct Signal { const char* name; float a, b; };
    const Signal signals[] = {{"silence", 0, 0}, {"dc", 1, 1}, {"square", 1, -1}, {"nan", nan, inf},
                              {"extremes", big, -big}, {"denormal", 1e-41f, -1e-41f}};
    struct Layout { long inputs, outputs; };
    for (const Layout layout : {Layout{1, 1}, Layout{1, 2}, Layout{2, 2}}) {
        QuietHost host;
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(252));
        ASSERT_NE(shell, nullptr);
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(layout.inputs, layout.outputs)));
        ASSERT_EQ(shell->Init(), 0);
        const long channels = layout.inputs + shell->GetInputChannels(1);
        std::vector<std::vector<float>> ins(channels, std::vector<float>(512, 0.0f));
        std::vector<std::vector<float>> outs(layout.outputs, std::vector<float>(512, 0.0f));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data());
        for (auto& v : outs) out.push_back(v.data());
        // Feedback, delay, follower and LFO all on.
        for (const auto [index, value] : {std::pair{9L, 1.0f}, {27L, 0.5f}, {16L, 1.0f}, {21L, 1.0f}, {5L, 1.0f},
                                          {14L, 1.0f}})
            shell->SetParameter(index, value);
        int32_t position = 0;
        for (long mode = 0; mode < 4; ++mode) {
            shell->SetParameter(8, static_cast<float>(mode));
            for (const Signal& sig : signals) {
                for (auto& v : ins)
                    for (size_t i = 0; i < v.size(); ++i) v[i] = (i / 40) % 2 ? sig.b : sig.a;
                TBufferList list{position, 512, in.data(), out.data()};
                position += 512;
                allocation_counter::Start();
                shell->Process(list);
                allocation_counter::Stop();
                EXPECT_EQ(allocation_counter::Count(), 0) << sig.name << " mode " << mode;
                for (const auto& v : outs)
                    for (const float x : v) ASSERT_TRUE(std::isfinite(x)) << sig.name << " mode " << mode;
            }
        }
    }
    CPlugTab::ReplaceRows({});
}

TEST(ModulationRealtime, BlocksAndParameterChangesAllocateNothing) {
    CPlugTab::ReplaceRows({{nullptr, 145, 0}, {nullptr, 146, 0}, {nullptr, 181, 0}, {nullptr, 152, 0},
                           {nullptr, 152, 34}, {nullptr, 230, 0}, {nullptr, 185, 0}, {nullptr, 161, 0}, {nullptr, 229, 0}, {nullptr, 258, 0}, {nullptr, 198, 0}, {nullptr, 182, 0}, {nullptr, 159, 0},
                           {nullptr, 252, 0}, {nullptr, 235, 0}, {nullptr, 249, 0}});
    ASSERT_TRUE(RegisterModulationPlugIns(&CPlugTab::RegisterFactory));
    struct Layout { long inputs, outputs; };
    for (int32_t id : {145, 146, 181, 152, 34, 230, 185, 161, 229, 258, 198, 182, 159, 235, 249}) {
        for (const Layout layout : {Layout{2, 2}, Layout{1, 2}, Layout{2, 6}}) {
            QuietHost host;
            std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(id));
            ASSERT_NE(shell, nullptr) << id;
            shell->SetSampleRate(44100.0f);
            shell->SetHost(&host);
            const long config = shell->FindConfiguration(layout.inputs, layout.outputs);
            if (config < 0) continue;  // the rotary cabinet and the imaging plug-ins have no surround
            ASSERT_TRUE(shell->SelectConfiguration(config));
            ASSERT_EQ(shell->Init(), 0) << id;
            std::vector<std::vector<float>> ins(layout.inputs, std::vector<float>(512, 0.25f));
            std::vector<std::vector<float>> outs(layout.outputs, std::vector<float>(512, 0.0f));
            std::vector<float*> in, out;
            for (auto& v : ins) in.push_back(v.data());
            for (auto& v : outs) out.push_back(v.data());
            for (int block = 0; block < 20; ++block) {
                // Every few blocks a change of each parameter's step.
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

// The pitch corrector's DSP on its own: its blocks, with a voiced tone that
// makes the taps splice, allocate nothing either.
TEST(ModulationRealtime, PitchCorrectionBlocksAllocateNothing) {
    CPitchQuantizeDSP dsp(44100.0f, 2, nullptr, 512);
    dsp.SetParameter(27, 100.0f);
    std::vector<std::vector<float>> ins(2, std::vector<float>(512)), outs(2, std::vector<float>(512));
    float* in[2] = {ins[0].data(), ins[1].data()};
    float* out[2] = {outs[0].data(), outs[1].data()};
    for (int block = 0; block < 200; ++block) {
        for (long i = 0; i < 512; ++i)
            ins[0][i] = ins[1][i] = 0.5f * std::sin(2.0f * 3.14159265f * 220.0f * (block * 512 + i) / 44100.0f);
        TBufferList list{block * 512, 512, in, out};
        allocation_counter::Start();
        dsp.ProcessBlock(list);
        dsp.GetData(CPitchQuantizeDSP::kNearestNote, 16, 0, false);
        allocation_counter::Stop();
        EXPECT_EQ(allocation_counter::Count(), 0) << "block " << block;
    }
}

// The voice transformer's blocks, on a voice and on hostile signals, with
// robot, glide and formant shift on and parameters changing between blocks,
// allocate nothing and stay finite.
TEST(ModulationRealtime, VoiceTransformerBlocksAllocateNothingAndStayFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    struct Signal { const char* name; float a, b; };
    const Signal signals[] = {{"voice", 0, 0}, {"silence", 0, 0}, {"dc", 1, 1}, {"square", 1, -1},
                              {"nan", nan, inf}, {"extremes", big, -big}};
    for (const long channels : {1L, 2L}) {
        CFormantPitchDSP dsp(44100.0f, channels, channels, nullptr, 512);
        for (const auto [index, value] : {std::pair{1UL, 7.0f}, {2UL, 3.0f}, {3UL, 70.0f}, {4UL, 1.0f},
                                          {5UL, 2.0f}, {6UL, 50.0f}, {7UL, 80.0f}, {8UL, 0.0f}, {9UL, 1.0f}})
            dsp.SetParameter(index, value);
        dsp.Reset();
        std::vector<std::vector<float>> ins(2, std::vector<float>(512)), outs(2, std::vector<float>(512));
        float* in[2] = {ins[0].data(), ins[1].data()};
        float* out[2] = {outs[0].data(), outs[1].data()};
        int32_t position = 0;
        for (const Signal& sig : signals) {
            for (int block = 0; block < 40; ++block) {
                for (long i = 0; i < 512; ++i) {
                    const float voice = 0.5f * std::sin(2.0f * 3.14159265f * 220.0f * (position + i) / 44100.0f);
                    ins[0][i] = ins[1][i] = block % 8 == 7 ? 0.0f
                                            : sig.name[0] == 'v' ? voice : ((i / 40) % 2 ? sig.b : sig.a);
                }
                TBufferList list{position, 512, in, out};
                position += 512;
                allocation_counter::Start();
                if (block % 10 == 5) dsp.SetParameter(1, static_cast<float>(block % 24 - 12));
                dsp.ProcessBlock(list);
                dsp.GetData(CFormantPitchDSP::kNearestNote, 12, 0, false);
                allocation_counter::Stop();
                EXPECT_EQ(allocation_counter::Count(), 0) << sig.name << " block " << block;
                for (long c = 0; c < channels; ++c)
                    for (const float x : outs[c]) ASSERT_TRUE(std::isfinite(x)) << sig.name << " block " << block;
            }
        }
    }
}

}  // namespace
