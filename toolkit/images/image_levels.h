#pragma once
// Tone curves and level tables. A level table holds 256 bytes: entry i is
// the new value of a colour component whose old value is i. The image load
// table is the one every image created from a resource passes through.

#include <array>
#include <cstdint>

using GLevelTable = std::array<uint8_t, 256>;

// t ^ (ln b / ln 0.5).
float GBias(float b, float t);
// A bias applied symmetrically about the middle.
float GGain(float g, float t);

GLevelTable GIdentityLevels();
GLevelTable GGammaLevels(float gamma);
GLevelTable GBiasLevels(float bias);
GLevelTable GGainLevels(float gain);
// The gain first clamped to -1..1.
GLevelTable GGainLevelsClamped(float gain);

void SetImageLoadTable(const uint8_t* table);
const GLevelTable& GetImageLoadTable();
