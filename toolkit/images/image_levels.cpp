// Level curves and the tone operations that go through level tables.

#include "toolkit/images/image_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "toolkit/images/image.h"

namespace {

GLevelTable gImageLoadTable = GIdentityLevels();

// floor(255 x value + 0.5), kept to its low 8 bits. Values no integer can
// hold (infinite, NaN or huge) store 0, the low byte of what the processor's
// conversion gives for them.
uint8_t LevelByte(float value) {
    const double scaled = std::floor(255.0 * static_cast<double>(value) + 0.5);
    if (!std::isfinite(scaled) || scaled >= 2147483648.0 || scaled < -2147483648.0) return 0;
    return static_cast<uint8_t>(static_cast<int64_t>(scaled) & 0xFF);
}

template <typename Curve>
GLevelTable Levels(Curve curve) {
    GLevelTable table{};
    for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = LevelByte(curve(static_cast<float>(i) * 0.003921569f));
    return table;
}

bool IsKeyColoured(const GRGB& pixel, const GRGB& key) { return pixel.r == key.r && pixel.g == key.g && pixel.b == key.b; }

}  // namespace

float GBias(float b, float t) { return powf(t, logf(b) / -0.6931472f); }

float GGain(float g, float t) {
    if (t < 0.5f) return 0.5f * GBias(1 - g, 2 * t);
    return 1 - 0.5f * GBias(1 - g, 2 - 2 * t);
}

GLevelTable GIdentityLevels() {
    GLevelTable table{};
    for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    return table;
}

GLevelTable GGammaLevels(float gamma) {
    return Levels([gamma](float t) { return powf(t, 1 / gamma); });
}
GLevelTable GBiasLevels(float bias) {
    return Levels([bias](float t) { return GBias(bias, t); });
}
GLevelTable GGainLevels(float gain) {
    return Levels([gain](float t) { return GGain(gain, t); });
}
GLevelTable GGainLevelsClamped(float gain) { return GGainLevels(std::clamp(gain, -1.0f, 1.0f)); }

void SetImageLoadTable(const uint8_t* table) {
    if (table != nullptr) std::copy(table, table + 256, gImageLoadTable.begin());
}

const GLevelTable& GetImageLoadTable() { return gImageLoadTable; }

void GImage::ApplyTable(const uint8_t* table) {
    if (table == nullptr) return;
    ApplyTables(table, table, table, nullptr);
}

void GImage::ApplyTables(const uint8_t* red, const uint8_t* green, const uint8_t* blue, const uint8_t* alpha) {
    if (data_ == nullptr || format_ != kPixelFormatARGB || red == nullptr || green == nullptr || blue == nullptr) return;
    for (long y = 0; y < height_; ++y) {
        GRGB* row = reinterpret_cast<GRGB*>(GetPtr(0, y));
        for (long x = 0; x < width_; ++x) {
            GRGB& p = row[x];
            if (IsKeyColoured(p, keyColour_)) continue;
            p.r = red[p.r];
            p.g = green[p.g];
            p.b = blue[p.b];
            if (alpha != nullptr) p.a = alpha[p.a];
        }
    }
}

void GImage::ApplyGamma(float gamma) { ApplyTable(GGammaLevels(gamma).data()); }
void GImage::ApplyBias(float bias) { ApplyTable(GBiasLevels(bias).data()); }
void GImage::ApplyGain(float gain) { ApplyTable(GGainLevels(gain).data()); }
void GImage::ApplyGainClamped(float gain) { ApplyTable(GGainLevelsClamped(gain).data()); }

void GImage::ToGray() {
    if (data_ == nullptr || format_ != kPixelFormatARGB) return;
    for (long y = 0; y < height_; ++y) {
        GRGB* row = reinterpret_cast<GRGB*>(GetPtr(0, y));
        for (long x = 0; x < width_; ++x) row[x].r = row[x].g = row[x].b = static_cast<uint8_t>(GRGB::Luma(row[x]));
    }
}

void GImage::FadeAlpha(float factor) {
    if (data_ == nullptr || format_ != kPixelFormatARGB) return;
    const float f = std::clamp(std::isnan(factor) ? 0.0f : factor, 0.0f, 1.0f);
    for (long y = 0; y < height_; ++y) {
        GRGB* row = reinterpret_cast<GRGB*>(GetPtr(0, y));
        for (long x = 0; x < width_; ++x) row[x].a = static_cast<uint8_t>(static_cast<float>(row[x].a) * f);
    }
}
