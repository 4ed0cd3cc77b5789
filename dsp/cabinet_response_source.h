#pragma once
// The built-in cabinet impulse responses as the program stores them: one
// record per speaker and microphone, at the rate it was made for. The tap
// values are written by tools/cabinet-responses; a further amp adds its own
// table of records of the same kind.

#include <cstdint>

struct TCabinetResponseSource {
    const char* name;
    int32_t speakerSlot;  // 1.., 0 = not listed
    int32_t microphone;   // 0 undefined, 1 dynamic, 2 condenser
    int32_t variant;      // 0..2: the bass amp's variant, the guitar amp's
                          // microphone position (0 none, 1 centered, 2 off-center)
    float rate;
    int32_t length;
    int32_t onset;        // samples before the first tap
    const float* data;    // peak 1.0
};

inline constexpr int kBassCabinetSourceCount = 11;
extern const TCabinetResponseSource kBassCabinetSources[kBassCabinetSourceCount];

inline constexpr int kGuitarCabinetSourceCount = 63;
extern const TCabinetResponseSource kGuitarCabinetSources[kGuitarCabinetSourceCount];
