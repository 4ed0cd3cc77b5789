#pragma once
// A configurable shell for tests: controllers are built by a function the
// test gives, parameter hooks are recorded, and its "DSP" writes 1.0 into
// every output so that the shell's gain stage can be seen.

#include <algorithm>
#include <functional>
#include <vector>

#include "plugin-framework/plugin_shell.h"
#include "plugin-framework/shell_constants.h"
#include "tests/plugin-framework/test_host.h"

class CTestShell : public CPlugInShell {
public:
    static constexpr long kPlugInId = 200;

    explicit CTestShell(std::function<void(CTestShell&)> build = {}, long variant = 0,
                        TConfigurationTable configurations = kConfigurationSetA)
        : CPlugInShell("Test Shell", "Test", nullptr, variant),
          build_(std::move(build)),
          configurations_(configurations) {
        SetPlugInInfo(kPlugInId, 0, "Utility");
        SetSampleRate(44100.0f);
    }

    // Host, configuration and Init as the engine's host node does it.
    long Start(CTestHost& host, long config = 1) {
        SetHost(&host);
        SelectConfiguration(config);
        return Init();
    }

    long InitPlugIn() override {
        if (build_) build_(*this);
        IndexControllers();
        return initResult;
    }
    TConfigurationTable GetConfigurations() override { return configurations_; }
    long ProcessBuffers(TBufferList& list) override {
        ++processCalls;
        for (long c = 0; c < GetOutputChannels(0); ++c) std::fill_n(list.outputs[c], list.frameCount, 1.0f);
        return list.frameCount;
    }
    void ResetDSP() override { ++resetCalls; }
    void ParameterChanged(long index) override { parameterChanges.push_back(index); }
    void AllParametersChanged(long) override { ++allChanges; }
    long OnActivate() override {
        ++activations;
        return 0;
    }

    long initResult = 0;
    int processCalls = 0;
    int resetCalls = 0;
    int allChanges = 0;
    int activations = 0;
    std::vector<long> parameterChanges;

private:
    std::function<void(CTestShell&)> build_;
    TConfigurationTable configurations_;
};
