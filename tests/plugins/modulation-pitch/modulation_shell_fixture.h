#pragma once
// Starts a modulation shell as the engine's host node does (made by the
// plug-in table, configured, initialised) and runs signals through it in
// blocks, for the family's shell tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "tests/plugin-framework/test_host.h"

using Signal = std::vector<float>;
using Signals = std::vector<Signal>;

class ModulationShellTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    template <typename Shell>
    // `hostFlag`: as a host that asks for the easy faces sets it, before init.
    std::unique_ptr<Shell> Start(CTestHost& host, long inputs, long outputs, long variant = 0, bool hostFlag = false) {
        // Every row of the family, so that each registration finds its row.
        CPlugTab::ReplaceRows({{nullptr, 145, 0}, {nullptr, 146, 0}, {nullptr, 181, 0}, {nullptr, 152, 0}, {nullptr, 152, 34}, {nullptr, 230, 0}, {nullptr, 185, 0}, {nullptr, 161, 0}, {nullptr, 229, 0}, {nullptr, 258, 0}, {nullptr, 198, 0}, {nullptr, 182, 0}, {nullptr, 159, 0},
                               {nullptr, 252, 0}, {nullptr, 235, 0},
                               {nullptr, 249, 0}});
        EXPECT_TRUE(RegisterModulationPlugIns(&CPlugTab::RegisterFactory));
        const int32_t id = variant != 0 ? static_cast<int32_t>(variant) : static_cast<int32_t>(Shell::kPlugInId);
        std::unique_ptr<Shell> shell(dynamic_cast<Shell*>(CPlugTab::CreateByID(id)));
        EXPECT_NE(shell, nullptr);
        if (!shell) return shell;
        shell->SetHostFlag(hostFlag);
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(inputs, outputs)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    // Runs the inputs through in blocks of `block`; answers `outputs` signals.
    static Signals Run(CPlugInShell& shell, Signals ins, long outputs, size_t block = 512) {
        Signals outs(outputs, Signal(ins[0].size(), 0.0f));
        for (size_t at = 0; at < ins[0].size(); at += block) {
            const long n = static_cast<long>(std::min(block, ins[0].size() - at));
            std::vector<float*> in, out;
            for (auto& v : ins) in.push_back(v.data() + at);
            for (auto& v : outs) out.push_back(v.data() + at);
            TBufferList list{0, static_cast<int32_t>(n), in.data(), out.data()};
            shell.Process(list);
        }
        return outs;
    }

    CTestHost host;
};
