#pragma once
// Starts reverb shells the way the program does: through the built-in
// plug-in table the family registered with, on a test host, with a chosen
// channel configuration; and runs signals through them in host blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/reverb/reverb_family.h"
#include "tests/plugin-framework/test_host.h"

class ReverbShellTest : public ::testing::Test {
protected:
    static constexpr float kRate = 44100.0f;

    void TearDown() override { CPlugTab::ReplaceRows({}); }

    static void RegisterFamily() {
        CPlugTab::ReplaceRows({{nullptr, 150, 0}, {nullptr, 151, 0}, {nullptr, 166, 0}, {nullptr, 178, 0}, {nullptr, 192, 0}});
        ASSERT_TRUE(RegisterReverbPlugIns(&CPlugTab::RegisterFactory));
    }

    // A started shell of the table's plug-in `id`, or null.
    std::unique_ptr<CPlugInShell> Start(CTestHost& host, long id, long inputs, long outputs) {
        RegisterFamily();
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(id));
        if (!shell) return shell;
        return Started(std::move(shell), host, inputs, outputs);
    }

    static std::unique_ptr<CPlugInShell> Started(std::unique_ptr<CPlugInShell> shell, CTestHost& host, long inputs,
                                                 long outputs) {
        shell->SetSampleRate(kRate);
        shell->SetMaxBlockSize(512);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(inputs, outputs)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    // Runs the inputs through in blocks of 512; answers `outputs` channels.
    static std::vector<std::vector<float>> Render(CPlugInShell& shell, std::vector<std::vector<float>> ins,
                                                  long outputs) {
        const size_t n = ins[0].size();
        std::vector<std::vector<float>> outs(static_cast<size_t>(outputs), std::vector<float>(n, 0.0f));
        for (size_t at = 0; at < n; at += 512) {
            const long frames = static_cast<long>(std::min<size_t>(512, n - at));
            std::vector<float*> in, out;
            for (auto& v : ins) in.push_back(v.data() + at);
            for (auto& v : outs) out.push_back(v.data() + at);
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(frames), in.data(), out.data()};
            shell.Process(list);
        }
        return outs;
    }

    static std::vector<float> Impulse(size_t n) {
        std::vector<float> v(n, 0.0f);
        v[0] = 1.0f;
        return v;
    }

    static float Get(CPlugInShell& shell, long index) {
        float value = 0.0f;
        EXPECT_TRUE(shell.GetParameter(index, &value)) << index;
        return value;
    }

    static std::vector<unsigned char> Exported(CPlugInShell& shell) {
        std::vector<unsigned char> setting(static_cast<size_t>(shell.ExportSetting(nullptr)));
        shell.ExportSetting(setting.data());
        return setting;
    }

    CTestHost host;
};
