// Every built-in plug-in of the program's table, reset after it has played
// and after its parameters moved, renders exactly what a new one with the
// same parameters renders: no delay line, envelope, filter, modulator or
// glide carries over what it heard or where its parameters were before.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/plugin_shell.h"
#include "plugins/delay/delay_family.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/eq-filter/channel-eq/channel_eq_family.h"
#include "plugins/eq-filter/eq_filter_family.h"
#include "plugins/eq-filter/filterbank/filterbank_family.h"
#include "plugins/eq-filter/wah/wah_family.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "plugins/reverb/convolution/convolution_family.h"
#include "plugins/reverb/reverb_family.h"
#include "tests/plugin-framework/test_host.h"

namespace {

constexpr long kBlock = 512;
constexpr float kRate = 44100.0f;

// One signal per channel: noise bursts and a sine, different per seed.
std::vector<std::vector<float>> Signal(long channels, long frames, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<std::vector<float>> s(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
    for (long c = 0; c < channels; ++c)
        for (long n = 0; n < frames; ++n) {
            const bool burst = (n / 4410) % 3 == 0;
            s[c][n] = (burst ? noise(rng) : 0.0f) + 0.3f * std::sin(0.05f * float(n) * float(c + 1 + seed % 5));
        }
    return s;
}

struct Rendered {
    std::vector<std::vector<float>> outputs;
};

class Plugin {
public:
    explicit Plugin(int32_t row) : shell_(CPlugTab::CreateByIndex(row)) {}
    CPlugInShell* operator->() const { return shell_.get(); }
    explicit operator bool() const { return shell_ != nullptr; }

    // The stereo configuration where there is one, else the mono one.
    bool Start() {
        shell_->SetSampleRate(kRate);
        shell_->SetMaxBlockSize(kBlock);
        shell_->SetHost(&host_);
        long config = shell_->FindConfiguration(2, 2);
        if (config < 0) config = shell_->FindConfiguration(1, 1);
        if (config < 0 || !shell_->SelectConfiguration(config)) return false;
        return shell_->Init() == 0;
    }

    // Moves every visible stepped parameter a third of its range along,
    // but for those that are actions rather than settings: a frozen echo
    // holds its loop through a reset (its purpose), and each press of
    // "create IR" makes a new random response.
    void MoveParameters() {
        for (long i = 1; i < shell_->GetControllerCount(); ++i) {
            char name[128] = "";
            shell_->GetParameterName(i, name, sizeof name);
            if (std::string(name) == "Freeze" || std::string(name) == "create IR") continue;
            const long most = shell_->GetVisibleParameterMaxStep(i);
            if (most <= 0) continue;
            const long step = (shell_->GetParameterStep(i) + std::max(1L, most / 3)) % (most + 1);
            shell_->SetParameterStep(i, step, 3);
        }
    }

    std::vector<long> Steps() {
        std::vector<long> steps(static_cast<size_t>(shell_->GetControllerCount()));
        for (long i = 1; i < shell_->GetControllerCount(); ++i) steps[size_t(i)] = shell_->GetParameterStep(i);
        return steps;
    }
    void SetSteps(const std::vector<long>& steps) {
        for (long i = 1; i < long(steps.size()); ++i)
            if (shell_->GetVisibleParameterMaxStep(i) > 0 && shell_->GetParameterStep(i) != steps[size_t(i)])
                shell_->SetParameterStep(i, steps[size_t(i)], 3);
    }

    // Processes `input` block by block as the engine does.
    Rendered Run(const std::vector<std::vector<float>>& input, int32_t& position) {
        const long ins = shell_->GetTotalInputChannels();
        const long outs = shell_->GetTotalOutputChannels();
        const long frames = long(input[0].size());
        Rendered r;
        r.outputs.assign(size_t(outs), std::vector<float>(size_t(frames)));
        std::vector<std::vector<float>> inBlock(static_cast<size_t>(ins), std::vector<float>(kBlock));
        std::vector<std::vector<float>> outBlock(static_cast<size_t>(outs), std::vector<float>(kBlock));
        std::vector<float*> inPointers(static_cast<size_t>(ins)), outPointers(static_cast<size_t>(outs));
        for (long at = 0; at < frames; at += kBlock) {
            const long n = std::min(kBlock, frames - at);
            for (long c = 0; c < ins; ++c) {
                const auto& source = input[size_t(c) % input.size()];
                std::copy(source.begin() + at, source.begin() + at + n, inBlock[c].begin());
                inPointers[c] = inBlock[c].data();
            }
            for (long c = 0; c < outs; ++c) outPointers[c] = outBlock[c].data();
            TBufferList list;
            list.blockPosition = position;
            list.frameCount = int32_t(n);
            list.inputs = inPointers.data();
            list.outputs = outPointers.data();
            shell_->Process(list);
            for (long c = 0; c < outs; ++c) std::copy(outBlock[c].begin(), outBlock[c].begin() + n, r.outputs[c].begin() + at);
            position += int32_t(n);
        }
        return r;
    }

    // What the engine does before a render starts.
    void Restart() {
        shell_->FinishPendingWork();
        shell_->Reset();
    }

private:
    CTestHost host_;
    std::unique_ptr<CPlugInShell> shell_;
};

class BuiltInReset : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        using R = bool (*)(bool (*)(int32_t, int32_t, ShellFactory));
        for (R registerFamily : {R(&RegisterDynamicsPlugIns), R(&RegisterEqFilterPlugIns), R(&RegisterDelayPlugIns),
                                 R(&RegisterChannelEqPlugIns), R(&RegisterModulationPlugIns),
                                 R(&RegisterReverbPlugIns), R(&RegisterWahFilterPlugIns),
                                 R(&RegisterConvolutionReverbPlugIns), R(&RegisterMeteringPlugIns),
                                 R(&RegisterDistortionAmpPlugIns), R(&RegisterFilterbankPlugIns)})
            registerFamily(&CPlugTab::RegisterFactory);
    }
    static void TearDownTestSuite() { CPlugTab::ClearFactories(); }
};

// Two renders of the same signal, frame by frame: where the first
// difference lies and how large the largest is.
std::string Compare(const Rendered& fresh, const Rendered& reset) {
    for (size_t c = 0; c < fresh.outputs.size(); ++c) {
        long first = -1;
        double largest = 0.0;
        for (size_t n = 0; n < fresh.outputs[c].size(); ++n) {
            const float a = fresh.outputs[c][n], b = reset.outputs[c][n];
            if (a == b || (std::isnan(a) && std::isnan(b))) continue;
            if (first < 0) first = long(n);
            largest = std::max(largest, std::fabs(double(a) - double(b)));
        }
        if (first >= 0)
            return "channel " + std::to_string(c) + " differs from frame " + std::to_string(first) + " on, by up to " +
                   std::to_string(largest);
    }
    return "";
}

// One plug-in renders a signal from its first start, then plays other
// audio with other parameters, gets its first parameters back and is
// reset: it renders the signal again exactly as the first time.
TEST_F(BuiltInReset, AResetPlugInRendersAsItDidWhenItWasNew) {
    int tested = 0;
    for (int32_t row = 0; row < CPlugTab::GetTableSize(); ++row) {
        Plugin plugin(row);
        if (!plugin || !plugin.Start()) continue;
        ++tested;
        const std::string name = plugin->GetLongName() ? plugin->GetLongName() : "";
        const long channels = plugin->GetTotalInputChannels();
        const auto input = Signal(channels, 2 * 44100, 9);
        plugin.MoveParameters();
        const std::vector<long> steps = plugin.Steps();
        plugin.Restart();
        int32_t position = 0;
        const Rendered first = plugin.Run(input, position);

        plugin.Run(Signal(channels, 44100, 7), position);
        plugin.MoveParameters();
        plugin.Run(Signal(channels, 4410, 8), position);
        // Back to the first parameters, their glides under way.
        plugin.SetSteps(steps);
        plugin.Run(Signal(channels, 512, 10), position);
        plugin.Restart();
        position = 0;
        const std::string difference = Compare(first, plugin.Run(input, position));
        EXPECT_EQ(difference, "") << "row " << row << " (" << name << ", ID " << CPlugTab::GetPlugInID(row) << ")";
    }
    EXPECT_GT(tested, 0);
}

}  // namespace
