#include "toolkit/foundation/value_noise.h"

#include <cmath>
#include <cstdlib>

float CValueNoise::values_[256];
CValueNoise::Segment CValueNoise::segments_[256];
float CValueNoise::cachedY_ = 0.0f;
int32_t CValueNoise::cachedIx_ = 0;
bool CValueNoise::cacheValid_ = false;
float CValueNoise::columns_[4];

const uint8_t CValueNoise::kPermutation[256] = {
    225, 155, 210, 108, 175, 199, 221, 144, 203, 116, 70,  213, 69,  158, 33,  252,
    5,   82,  173, 133, 222, 139, 174, 27,  9,   71,  90,  246, 75,  130, 91,  191,
    169, 138, 2,   151, 194, 235, 81,  7,   25,  113, 228, 159, 205, 253, 134, 142,
    248, 65,  224, 217, 22,  121, 229, 63,  89,  103, 96,  104, 156, 17,  201, 129,
    36,  8,   165, 110, 237, 117, 231, 56,  132, 211, 152, 20,  181, 111, 239, 218,
    170, 163, 51,  172, 157, 47,  80,  212, 176, 250, 87,  49,  99,  242, 136, 189,
    162, 115, 44,  43,  124, 94,  150, 16,  141, 247, 32,  10,  198, 223, 255, 72,
    53,  131, 84,  57,  220, 197, 58,  50,  208, 11,  241, 28,  3,   192, 62,  202,
    18,  215, 153, 24,  76,  41,  15,  179, 39,  46,  55,  6,   128, 167, 23,  188,
    106, 34,  187, 140, 164, 73,  112, 182, 244, 195, 227, 13,  35,  77,  196, 185,
    26,  200, 226, 119, 31,  123, 168, 125, 249, 68,  183, 230, 177, 135, 160, 180,
    12,  1,   243, 148, 102, 166, 38,  238, 251, 37,  240, 126, 64,  74,  161, 40,
    184, 149, 171, 178, 101, 66,  29,  59,  146, 61,  254, 107, 42,  86,  154, 4,
    236, 232, 120, 21,  233, 209, 45,  98,  193, 114, 78,  19,  206, 14,  118, 127,
    48,  79,  147, 85,  30,  207, 219, 54,  88,  234, 190, 122, 95,  67,  143, 109,
    137, 214, 145, 93,  92,  100, 245, 0,   216, 186, 60,  83,  105, 97,  204, 52,
};

namespace {
// Arguments so large that they are whole numbers fold into one period of
// the lattice first (the curve repeats every 256 cells), and NaN and the
// infinities read as 0, so that no argument overflows the lattice index.
float FoldIntoPeriod(float v) {
    if (!std::isfinite(v)) return 0.0f;
    if (std::fabs(v) >= 8388608.0f) return std::fmod(v, 256.0f);
    return v;
}

// floor() for the lattice: a negative whole number maps one lower.
int32_t LatticeIndex(float v) {
    const int32_t i = static_cast<int32_t>(v);
    return v >= 0.0f ? i : i - 1;
}
}  // namespace

float CatmullRom(const float p[4], float t) {
    return p[1] + t * (-0.5f * p[0] + 0.5f * p[2] +
                       t * (p[0] - 2.5f * p[1] + 2.0f * p[2] - 0.5f * p[3] +
                            t * (-0.5f * p[0] + 1.5f * p[1] - 1.5f * p[2] + 0.5f * p[3])));
}

CValueNoise::CValueNoise(long seed) { Seed(seed); }

void CValueNoise::Seed(long seed) {
    std::srand(static_cast<unsigned>(seed));
    for (int i = 0; i < 256; ++i) {
        const float r = static_cast<float>(std::rand() & 0x7FFF);
        values_[i] = 1.0f - 2.0f * (r + r * 32768.0f) * (1.0f / 1073741824.0f);
    }
    for (int i = 0; i < 256; ++i) {
        const float a = values_[i], b = values_[(i + 1) & 0xFF];
        const float c = values_[(i + 2) & 0xFF], d = values_[(i + 3) & 0xFF];
        segments_[i] = {-0.5f * a + 1.5f * b - 1.5f * c + 0.5f * d,
                        a - 2.5f * b + 2.0f * c - 0.5f * d, -0.5f * a + 0.5f * c, b};
    }
    cacheValid_ = false;
}

float CValueNoise::Noise1(float x) const {
    x = FoldIntoPeriod(x);
    const int32_t i = LatticeIndex(x);
    return Evaluate(segments_[i & 0xFF], x - static_cast<float>(i));
}

float CValueNoise::Noise2(float x, float y) {
    x = FoldIntoPeriod(x);
    y = FoldIntoPeriod(y);
    const int32_t ix = LatticeIndex(x);
    const float fx = x - static_cast<float>(ix);
    if (!cacheValid_ || y != cachedY_ || ix != cachedIx_) {
        const int32_t iy = LatticeIndex(y);
        const float fy = y - static_cast<float>(iy);
        for (int k = 0; k < 4; ++k) {
            const int row = (iy + kPermutation[(ix + k - 1) & 0xFF]) & 0xFF;
            columns_[k] = Evaluate(segments_[row], fy);
        }
        cachedY_ = y;
        cachedIx_ = ix;
        cacheValid_ = true;
    }
    return CatmullRom(columns_, fx);
}

namespace {
CValueNoise& GlobalNoise() {
    static CValueNoise noise(0);
    return noise;
}
// Seed the program-wide tables before any plug-in runs.
[[maybe_unused]] const bool kSeededAtStart = (GlobalNoise(), true);
}  // namespace

float ValueNoise1(float x) { return GlobalNoise().Noise1(256.0f * x); }
float ValueNoise2(float x, float y) { return GlobalNoise().Noise2(256.0f * x, 256.0f * y); }
