#pragma once
// Shared by the channel EQ tests: shells started through the built-in
// table, blocks run as the engine runs them, and sine gains measured at
// the output.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugins/eq-filter/channel-eq/channel_eq_family.h"
#include "plugins/eq-filter/channel-eq/multiband_eq_shells.h"
#include "tests/plugin-framework/test_host.h"

namespace channel_eq_test {

using Basis = CChannelEQShellBasis;
using Signal = std::vector<std::vector<float>>;

class ChannelEqFixture : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<Basis> Start(long id, int32_t variant = 0, long channels = 2, float rate = 44100.0f) {
        CPlugTab::ReplaceRows({{nullptr, CMultiBandEQShell::kPlugInId, 0},
                               {nullptr, CLinearPhaseMultiBandEQShell::kPlugInId, 0},
                               {nullptr, 246, 0}});
        EXPECT_TRUE(RegisterChannelEqPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<Basis> shell;
        if (id == CMultiBandEQShell::kPlugInId) shell.reset(new CMultiBandEQShell(variant));
        else shell.reset(dynamic_cast<Basis*>(CPlugTab::CreateByID(static_cast<int32_t>(id))));
        if (!shell) return shell;
        shell->SetSampleRate(rate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static Signal Process(CPlugInShell& shell, Signal ins, long block = 512) {
        Signal outs(ins.size(), std::vector<float>(ins[0].size(), 0.0f));
        for (size_t at = 0; at < ins[0].size(); at += static_cast<size_t>(block)) {
            const long n = static_cast<long>(std::min<size_t>(static_cast<size_t>(block), ins[0].size() - at));
            std::vector<float*> in, out;
            for (auto& v : ins) in.push_back(v.data() + at);
            for (auto& v : outs) out.push_back(v.data() + at);
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), in.data(), out.data()};
            shell.Process(list);
        }
        return outs;
    }

    static std::vector<float> Sine(float hz, float rate, size_t n, float amplitude = 0.5f) {
        std::vector<float> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
        return v;
    }

    static double Rms(const std::vector<float>& v, size_t from) {
        double sum = 0.0;
        for (size_t i = from; i < v.size(); ++i) sum += double(v[i]) * v[i];
        return std::sqrt(sum / double(v.size() - from));
    }

    // The shell's gain in dB for a sine, measured once the filters settled.
    static double SineGainDb(CPlugInShell& shell, float hz, float rate) {
        const size_t n = static_cast<size_t>(rate);
        const std::vector<float> in = Sine(hz, rate, n);
        shell.Reset();
        const Signal out = Process(shell, {in, in});
        return 20.0 * std::log10(Rms(out[0], n / 2) / Rms(in, n / 2));
    }

    static float Value(CPlugInShell& shell, long index) {
        float v = 0.0f;
        shell.GetParameter(index, &v);
        return v;
    }

    static void Set(CPlugInShell& shell, long index, float value) {
        ASSERT_NE(shell.GetController(index), nullptr) << index;
        shell.GetController(index)->SetValue(value, kReasonUser, nullptr);
    }

    CTestHost host;
};

}  // namespace channel_eq_test
