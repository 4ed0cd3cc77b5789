#include "plugins/dynamics/linked_detector.h"

#include "plugin-framework/plugin_shell.h"

std::unique_ptr<CDynamicsDetector> MakeLinkedDetector(CPlugInShell& shell, long channels) {
    auto engine = std::make_unique<CDynamicsDetector>(shell.GetEngineSampleRate(), shell.GetInputChannels(1),
                                                      channels, &shell, shell.GetMaxBlockSize());
    engine->SetControlBlock(1);
    for (long i = 0; i + 1 < channels; ++i) engine->Link(i, i + 1, true);
    return engine;
}
