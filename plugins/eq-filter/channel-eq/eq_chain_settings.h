#pragma once
// What the channel EQ's filter chain and analyser should be set to, as plain
// values: the controller side edits one record, the audio side receives a
// copy and brings its own chain to it. Applying only what differs from the
// last applied record keeps the chain's coefficient glides intact.

#include <cstdint>

class CBiquadChain;
class CSpectrumAnalyzer;

struct TEqSectionSettings {
    bool active = false;
    float frequency = 1000.0f;
    float gain = 0.0f;
    float resonance = 0.707f;     // shelves and peaks: the Q given to SetResonance
    float cutQ = 0.707f;          // cut sections: the characteristic
    int32_t cutOrder = 0;         // 0: not a cut section
    int32_t cutSection = 0;       // 1-based section of the cut's family
};

struct TEqChainSettings {
    static constexpr int kSections = 14;
    TEqSectionSettings sections[kSections];
    int32_t analyzerOrder = 10;
    int32_t analyzerOverlap = 1;
    int32_t analyzerMode = 0;
    float analyzerDecay = 10.0f;
    // Raised by the controller side to restart the chain's state.
    uint32_t resetCount = 0;
};

// Brings `chain` from `applied` to `wanted` through the chain's setters and
// records what it applied. `force` applies every field (a fresh chain).
void ApplyChainSettings(CBiquadChain& chain, const TEqChainSettings& wanted, TEqChainSettings& applied, bool force);
// The analyser fields only.
void ApplyAnalyzerSettings(CSpectrumAnalyzer& analyzer, const TEqChainSettings& wanted, TEqChainSettings& applied,
                           bool force);
