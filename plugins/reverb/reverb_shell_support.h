#pragma once
// What the algorithmic reverb shells share: their category, the engines'
// way of saying "endless tail", and reading a controller's current value.

#include <cstdint>

#include "plugin-framework/controller.h"
#include "plugin-framework/plugin_shell.h"
#include "toolkit/images/rgb.h"

namespace reverb {

inline constexpr const char* kCategory = "Reverb";
// The standard effect-editor look of the reverb editors' value texts.
inline constexpr GRGB kEditorTextColour{0xFF, 0xF5, 0xD2, 0x85};
inline constexpr float kEditorTextSize = 11.0f;
inline constexpr long kEditorTextStyle = 4;
// Performance change reason of a density change.
inline constexpr unsigned long kPerformanceDensity = 8;

// The framework reports a negative tail as endless.
inline long TailForHost(int32_t engineTail) { return engineTail == 0x7FFFFFFF ? -1L : static_cast<long>(engineTail); }

// The engines' channel counts: one or two outputs, never more inputs than
// outputs, whatever configuration the host left selected.
inline long EngineOutputs(const CPlugInShell& shell) {
    const long outputs = shell.GetOutputChannels(0);
    return outputs < 1 ? 1 : (outputs > 2 ? 2 : outputs);
}
inline long EngineInputs(const CPlugInShell& shell) {
    const long inputs = shell.GetInputChannels(0);
    const long outputs = EngineOutputs(shell);
    return inputs < 1 ? 1 : (inputs > outputs ? outputs : inputs);
}

}  // namespace reverb
