#include "app/document/overview/block_magnitude.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Frames per step of the vector scan: enough lanes that a step of any
// channel count fills whole vectors of 16-bit values.
constexpr int kFramesPerStep = 16;

int16_t negatedMagnitude(int16_t v) { return v < 0 ? v : static_cast<int16_t>(-v); }

// The negated magnitude of the block from its smallest and largest sample;
// the largest negated fits 16 bits unless the smallest is full scale anyway.
int16_t fromMinAndMax(int32_t smallest, int32_t largest) {
    return static_cast<int16_t>(std::min({int32_t{0}, smallest, -largest}));
}

// Minimum and maximum of each of `lanes` positions over `steps` runs of
// `lanes` values. On x86-64 the lanes are whole SSE2 vectors (a step of 16
// frames is 2 x Channels vectors of 8 values); elsewhere a plain loop.
template <int Lanes>
void laneMinAndMax(const int16_t* values, int64_t steps, int16_t* low, int16_t* high) {
#if defined(__SSE2__)
    constexpr int kVectors = Lanes / 8;
    __m128i lowVectors[kVectors];
    __m128i highVectors[kVectors];
    for (int v = 0; v < kVectors; ++v) lowVectors[v] = highVectors[v] = _mm_setzero_si128();
    for (int64_t s = 0; s < steps; ++s, values += Lanes) {
        for (int v = 0; v < kVectors; ++v) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 8 * v));
            lowVectors[v] = _mm_min_epi16(lowVectors[v], x);
            highVectors[v] = _mm_max_epi16(highVectors[v], x);
        }
    }
    for (int v = 0; v < kVectors; ++v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(low + 8 * v), lowVectors[v]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(high + 8 * v), highVectors[v]);
    }
#else
    std::fill(low, low + Lanes, int16_t{0});
    std::fill(high, high + Lanes, int16_t{0});
    for (int64_t s = 0; s < steps; ++s, values += Lanes) {
        for (int k = 0; k < Lanes; ++k) {
            low[k] = std::min(low[k], values[k]);
            high[k] = std::max(high[k], values[k]);
        }
    }
#endif
}

// Channels known at compile time, so that every lane of a step belongs to
// one channel: lane k holds channel k mod Channels.
template <int Channels>
void smallestMagnitudes(const int16_t* frames, int64_t frameCount, int16_t* smallest) {
    constexpr int kLanes = kFramesPerStep * Channels;
    static_assert(kLanes % 8 == 0, "a step is whole vectors");
    int16_t low[kLanes];
    int16_t high[kLanes];
    const int64_t steps = frameCount / kFramesPerStep;
    laneMinAndMax<kLanes>(frames, steps, low, high);
    int32_t channelLow[Channels] = {};
    int32_t channelHigh[Channels] = {};
    for (int k = 0; k < kLanes; ++k) {
        channelLow[k % Channels] = std::min<int32_t>(channelLow[k % Channels], low[k]);
        channelHigh[k % Channels] = std::max<int32_t>(channelHigh[k % Channels], high[k]);
    }
    // The frames past the last whole step.
    for (int64_t f = steps * kFramesPerStep; f < frameCount; ++f) {
        for (int c = 0; c < Channels; ++c) {
            const int16_t v = frames[f * Channels + c];
            channelLow[c] = std::min<int32_t>(channelLow[c], v);
            channelHigh[c] = std::max<int32_t>(channelHigh[c], v);
        }
    }
    for (int c = 0; c < Channels; ++c) smallest[c] = fromMinAndMax(channelLow[c], channelHigh[c]);
}

#if defined(__SSE2__)
// Mono and stereo, the files nearly every overview reads: the block's values
// run through whole vectors of 8 (an even count, so each lane keeps one
// channel of a stereo block), the last vector overlapping the one before it
// (a value seen twice changes no minimum), and the lanes fold into the
// channels with shuffles. Blocks shorter than one vector take the plain scan.
template <int Channels>
bool smallestMagnitudesByVectors(const int16_t* frames, int64_t frameCount, int16_t* smallest) {
    static_assert(Channels == 1 || Channels == 2);
    const int64_t values = frameCount * Channels;
    if (values < 8) return false;
    const auto load = [frames](int64_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(frames + at)); };
    __m128i low0 = _mm_setzero_si128(), high0 = low0, low1 = low0, high1 = low0;
    int64_t at = 0;
    for (; at + 16 <= values; at += 16) {
        const __m128i a = load(at);
        const __m128i b = load(at + 8);
        low0 = _mm_min_epi16(low0, a);
        high0 = _mm_max_epi16(high0, a);
        low1 = _mm_min_epi16(low1, b);
        high1 = _mm_max_epi16(high1, b);
    }
    const auto include = [&](__m128i x) {
        low0 = _mm_min_epi16(low0, x);
        high0 = _mm_max_epi16(high0, x);
    };
    if (values - at >= 8) {
        include(load(at));
        at += 8;
    }
    if (at < values) include(load(values - 8));
    __m128i low = _mm_min_epi16(low0, low1);
    __m128i high = _mm_max_epi16(high0, high1);
    // Fold 8 lanes to 2 (one per stereo channel), then to 1 for mono.
    low = _mm_min_epi16(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(1, 0, 3, 2)));
    high = _mm_max_epi16(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(1, 0, 3, 2)));
    low = _mm_min_epi16(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1)));
    high = _mm_max_epi16(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1)));
    if constexpr (Channels == 1) {
        low = _mm_min_epi16(low, _mm_srli_epi32(low, 16));
        high = _mm_max_epi16(high, _mm_srli_epi32(high, 16));
    }
    const int16_t lows[2] = {static_cast<int16_t>(_mm_extract_epi16(low, 0)),
                             static_cast<int16_t>(_mm_extract_epi16(low, 1))};
    const int16_t highs[2] = {static_cast<int16_t>(_mm_extract_epi16(high, 0)),
                              static_cast<int16_t>(_mm_extract_epi16(high, 1))};
    for (int c = 0; c < Channels; ++c) smallest[c] = fromMinAndMax(lows[c], highs[c]);
    return true;
}
#endif

}  // namespace

void SvBlockSmallestMagnitudes(const int16_t* frames, int64_t frameCount, int channels, int16_t* smallest) {
#if defined(__SSE2__)
    if (channels == 1 && smallestMagnitudesByVectors<1>(frames, frameCount, smallest)) return;
    if (channels == 2 && smallestMagnitudesByVectors<2>(frames, frameCount, smallest)) return;
#endif
    switch (channels) {
        case 1: smallestMagnitudes<1>(frames, frameCount, smallest); break;
        case 2: smallestMagnitudes<2>(frames, frameCount, smallest); break;
        case 3: smallestMagnitudes<3>(frames, frameCount, smallest); break;
        case 4: smallestMagnitudes<4>(frames, frameCount, smallest); break;
        case 5: smallestMagnitudes<5>(frames, frameCount, smallest); break;
        case 6: smallestMagnitudes<6>(frames, frameCount, smallest); break;
        default: break;
    }
}

int64_t SvFirstFrameWithMagnitude(const int16_t* frames, int64_t frameCount, int channels, int channel,
                                  int16_t magnitude) {
    for (int64_t f = 0; f < frameCount; ++f)
        if (negatedMagnitude(frames[f * channels + channel]) == magnitude) return f;
    return frameCount;
}
