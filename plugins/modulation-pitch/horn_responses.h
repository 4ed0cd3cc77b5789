#pragma once
// The two 512-tap horn responses of the rotary cabinet's "Horn IR" types:
// A, the horn as heard straight from its mouth (fed to the Doppler paths at
// gain 1), and B, the horn heard through the cabinet's reflections (fed to
// the horn rotors at gain 0.05623, -25 dB). They are synthesised, not
// measured; tools/horn-response writes them out for listening.

#include <cstdint>

constexpr int32_t kHornResponseLength = 512;
constexpr float kHornResponseRate = 44100.0f;
constexpr float kHornDirectGain = 1.0f;
constexpr float kHornReflectedGain = 0.05623f;

enum class HornResponse { kDirect = 0, kReflected = 1 };

// Fills 512 floats; deterministic, so every build plays the same horn.
void SynthesiseHornResponse(HornResponse which, float* out);
