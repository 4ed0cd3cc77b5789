#pragma once
// The guitar amp's voicings: each model is a row of values for the DSP's
// internal parameters 21..75 (tone stack, presence, tube and power-amp
// curves, the offsets and the fixed filter bands), set all at once when the
// model is chosen. Row 0 is a header that lists the parameter IDs.

inline constexpr int kGuitarAmpModelCount = 13;
inline constexpr int kGuitarAmpFirstInternalId = 21;
inline constexpr int kGuitarAmpInternalIds = 55;

struct TGuitarAmpModel {
    char name[64];
    char shortName[32];
    float values[kGuitarAmpInternalIds];  // IDs 21..75 in order
};

// Rows 0 (header) .. kGuitarAmpModelCount.
extern const TGuitarAmpModel kGuitarAmpModels[kGuitarAmpModelCount + 1];
