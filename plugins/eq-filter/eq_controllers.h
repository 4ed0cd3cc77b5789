#pragma once
// The controller kinds the equalisers share, with the hint bits the host
// reads from their state flags.

#include "plugin-framework/controller.h"

namespace eqcontrols {

constexpr uint32_t kGainHints = 0x400 | 0x800;
constexpr uint32_t kShapeHints = 0x400 | 0x800 | 0x1000;

// A frequency on a logarithmic scale, in Hz, shown with two decimals' worth
// of precision.
CCTRLController* Frequency(const char* name, const char* shortName, float min, float max, long steps,
                           CPlugInShell* shell);
// A gain in dB on a linear scale with gain hints.
CCTRLController* Gain(const char* name, const char* shortName, float min, float max, long steps,
                      CPlugInShell* shell, uint32_t hints = kGainHints);
// A Q factor or slope on a logarithmic scale.
CCTRLController* QFactor(const char* name, const char* shortName, float min, float max, long steps,
                         CPlugInShell* shell, uint32_t hints = kShapeHints);
// A two-entry menu.
CCTRLController* Menu(const char* name, const char* shortName, const char* first, const char* second,
                      CPlugInShell* shell);
// A label that holds a controller index free and reads "n/a".
CCTRLController* Placeholder(CPlugInShell* shell);

}  // namespace eqcontrols
