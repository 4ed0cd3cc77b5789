#pragma once
// Shared by the filterbank tests: shells of the family started through the
// built-in table, blocks run as the engine runs them, and signal measures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugins/eq-filter/filterbank/filterbank_family.h"
#include "plugins/eq-filter/filterbank/filterbank_shell.h"
#include "plugins/eq-filter/filterbank/spectral_gate_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace filterbank_test {

using Signal = std::vector<std::vector<float>>;

class FamilyFixture : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CPlugInShell> Start(long id, long inputs, long outputs, float rate = 44100.0f) {
        CPlugTab::ReplaceRows({{nullptr, CZellFilterbankShell::kPlugInId, 0},
                               {nullptr, CFreqBandGateShell::kPlugInId, 0}});
        EXPECT_TRUE(RegisterFilterbankPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(static_cast<int32_t>(id)));
        if (!shell) return shell;
        shell->SetSampleRate(rate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(inputs, outputs)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static Signal Process(CPlugInShell& shell, Signal ins, size_t outputs, long block = 512) {
        Signal outs(outputs, std::vector<float>(ins[0].size(), 0.0f));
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

    static float Value(CPlugInShell& shell, long index) {
        float v = 0.0f;
        shell.GetParameter(index, &v);
        return v;
    }

    static void Set(CPlugInShell& shell, long index, float value) {
        ASSERT_NE(shell.GetController(index), nullptr) << index;
        shell.GetController(index)->SetValue(value, kReasonUser, nullptr);
    }

    // The value a controller ends at when given `value`: the nearest step.
    static float Quantised(CPlugInShell& shell, long index, float value) {
        long step = 0;
        float result = 0.0f;
        EXPECT_TRUE(shell.ParameterValueToStep(index, value, &step));
        EXPECT_TRUE(shell.ParameterStepToValue(index, step, &result));
        return result;
    }

    CTestHost host;
};

inline std::vector<float> Sine(double hz, double rate, size_t n, float amplitude = 0.5f) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
    return v;
}

inline double Rms(const std::vector<float>& v, size_t from) {
    double sum = 0.0;
    for (size_t i = from; i < v.size(); ++i) sum += double(v[i]) * v[i];
    return std::sqrt(sum / double(v.size() - from));
}

}  // namespace filterbank_test
