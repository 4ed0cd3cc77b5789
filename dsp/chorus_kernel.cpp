#include "dsp/chorus_kernel.h"

#include <emmintrin.h>

#include <cmath>

#include "platform/quarrix/dot_api.h"

using platform::quarrix::CDotAPI;

namespace {

float WrapPhase(float phase, float half) {
    if (phase > half) return phase - 2.0f * half;
    if (phase < -half) return phase + 2.0f * half;
    return phase;
}

double RandomStep(ChorusKernelState& s, int v) {
    if (!s.randomOn) return 0.0;
    s.randomState[v] =
        static_cast<int32_t>(static_cast<uint32_t>(s.randomState[v]) * 1664525u + 1013904223u);
    const double* k = s.randomFilter;
    const double y = k[0] * s.randomState[v] - k[2] * s.randomY1[v] - k[1] * s.randomY2[v];
    const double r = y - s.randomY2[v] + k[3];
    s.randomY2[v] = s.randomY1[v];
    s.randomY1[v] = y;
    return r;
}

float TargetDelay(const ChorusKernelState& s, float c, float d, double r) {
    float t = std::fabs(c) + std::fabs(d) + static_cast<float>(r);
    const float length = static_cast<float>(s.ringLength);
    if (t > length) t = length;
    if (t < 0.0f) t = 0.0f;
    return t;
}

float DryValue(const ChorusKernelState& s, const float* const* inputs, const float* second, int j,
               long frame) {
    const int32_t code = s.drySource[j];
    if (code == -1) return s.monoInput ? s.monoInput[frame] : inputs[0][frame];
    if (code == -2) return second ? second[frame] : 0.0f;
    return inputs[code][frame];
}

void WriteRing(ChorusKernelState& s, const float* const* inputs, long frame) {
    const float in = s.monoInput ? s.monoInput[frame] : inputs[0][frame];
    s.ring[s.writeCounter & (s.ringLength - 1)] = in + 1e-10f;
}

}  // namespace

void ChorusKernelScalar(ChorusKernelState& s, const float* const* inputs, const float* second,
                        float* const* outputs, long frames) {
    const int32_t mask = s.ringLength - 1;
    const float length = static_cast<float>(s.ringLength);
    const float e1 = s.lfoHalfRange[0], e2 = s.lfoHalfRange[1];
    for (long f = 0; f < frames; ++f) {
        ++s.writeCounter;
        WriteRing(s, inputs, f);
        const float base = static_cast<float>((s.writeCounter - 1) & mask);
        s.lfo1Phase += s.lfoIncrement[0];
        if (s.lfo1Phase > e1) s.lfo1Phase -= 2.0f * e1;
        s.lfo2Phase += s.lfoIncrement[1];
        if (s.lfo2Phase > e2) s.lfo2Phase -= 2.0f * e2;

        float wet[ChorusKernelState::kMaxOutputs] = {};
        for (uint32_t v = 0; v < s.voiceCount; ++v) {
            const float c = WrapPhase(s.lfo1Phase + s.lfo1Offset[v], e1);
            const float d = WrapPhase(s.lfo2Phase + s.lfo2Offset[v], e2);
            const double r = RandomStep(s, static_cast<int>(v));
            const float t = TargetDelay(s, c, d, r);
            s.smoothedDelay[v] += (t - s.smoothedDelay[v]) * 0.001f;
            float p = base - s.smoothedDelay[v];
            if (p < 0.0f) p += length;
            if (p >= length) p -= length;
            const int32_t i = static_cast<int32_t>(p);
            const float z = p - static_cast<float>(i);
            const float a = s.ring[i & mask];
            const float k = a + (s.ring[(i + 1) & mask] - a) * z;
            const float w = 1.0f - (z - 0.5f) * (z - 0.5f);
            const float m = s.lastTap[v], l = s.tapBefore[v];
            const float u = (0.5f - 0.5f * w) * (k + l) + w * m;
            s.tapBefore[v] = m;
            s.lastTap[v] = k;
            for (int32_t j = 0; j < s.outputCount; ++j) wet[j] += u * s.outputGain[v][j];
        }
        for (int32_t j = 0; j < s.outputCount; ++j)
            outputs[j][f] = s.wetGain * wet[j] + s.dryGain * DryValue(s, inputs, second, j, f);
    }
}

void ChorusKernelVector(ChorusKernelState& s, const float* const* inputs, const float* second,
                        float* const* outputs, long frames) {
    const int32_t mask = s.ringLength - 1;
    const float e1 = s.lfoHalfRange[0], e2 = s.lfoHalfRange[1];
    const float startPhase1 = s.lfo1Phase, startPhase2 = s.lfo2Phase;
    const int32_t startCounter = s.writeCounter;

    // The first pass writes the ring and starts every output at the dry signal.
    int32_t counter = startCounter;
    for (long f = 0; f < frames; ++f) {
        ++counter;
        s.ring[counter & mask] = (s.monoInput ? s.monoInput[f] : inputs[0][f]) + 1e-10f;
        for (int32_t j = 0; j < s.outputCount; ++j)
            outputs[j][f] = s.dryGain * DryValue(s, inputs, second, j, f);
    }

    const __m128 half = _mm_set1_ps(0.5f), one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
    const __m128 signMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 length = _mm_set1_ps(static_cast<float>(s.ringLength));
    const __m128 vE1 = _mm_set1_ps(e1), vE2 = _mm_set1_ps(e2);
    const __m128 vTwoE1 = _mm_set1_ps(2.0f * e1), vTwoE2 = _mm_set1_ps(2.0f * e2);
    const __m128 smoothing = _mm_set1_ps(0.001f);

    for (uint32_t first = 0; first < s.voiceCount; first += 4) {
        const uint32_t lanes = s.voiceCount - first < 4 ? s.voiceCount - first : 4;
        alignas(16) float off1[4] = {}, off2[4] = {}, sm[4] = {}, last[4] = {}, before[4] = {};
        alignas(16) float gains[ChorusKernelState::kMaxOutputs][4] = {};
        for (uint32_t l = 0; l < lanes; ++l) {
            const uint32_t v = first + l;
            off1[l] = s.lfo1Offset[v];
            off2[l] = s.lfo2Offset[v];
            sm[l] = s.smoothedDelay[v];
            last[l] = s.lastTap[v];
            before[l] = s.tapBefore[v];
            for (int32_t j = 0; j < s.outputCount; ++j)
                gains[j][l] = 0.5f * s.wetGain * s.outputGain[v][j];
        }
        __m128 vOff1 = _mm_load_ps(off1), vOff2 = _mm_load_ps(off2);
        __m128 vSm = _mm_load_ps(sm), vLast = _mm_load_ps(last), vBefore = _mm_load_ps(before);
        float phase1 = startPhase1, phase2 = startPhase2;
        counter = startCounter;
        for (long f = 0; f < frames; ++f) {
            ++counter;
            phase1 += s.lfoIncrement[0];
            if (phase1 > e1) phase1 -= 2.0f * e1;
            phase2 += s.lfoIncrement[1];
            if (phase2 > e2) phase2 -= 2.0f * e2;

            __m128 c = _mm_add_ps(_mm_set1_ps(phase1), vOff1);
            c = _mm_sub_ps(c, _mm_and_ps(_mm_cmpgt_ps(c, vE1), vTwoE1));
            c = _mm_add_ps(c, _mm_and_ps(_mm_cmplt_ps(c, _mm_sub_ps(zero, vE1)), vTwoE1));
            __m128 d = _mm_add_ps(_mm_set1_ps(phase2), vOff2);
            d = _mm_sub_ps(d, _mm_and_ps(_mm_cmpgt_ps(d, vE2), vTwoE2));
            d = _mm_add_ps(d, _mm_and_ps(_mm_cmplt_ps(d, _mm_sub_ps(zero, vE2)), vTwoE2));

            alignas(16) float random[4] = {};
            if (s.randomOn)
                for (uint32_t l = 0; l < lanes; ++l)
                    random[l] = static_cast<float>(RandomStep(s, static_cast<int>(first + l)));
            __m128 t = _mm_add_ps(_mm_add_ps(_mm_and_ps(c, signMask), _mm_and_ps(d, signMask)),
                                  _mm_load_ps(random));
            t = _mm_max_ps(_mm_min_ps(t, length), zero);
            vSm = _mm_add_ps(vSm, _mm_mul_ps(_mm_sub_ps(t, vSm), smoothing));

            const __m128 base = _mm_set1_ps(static_cast<float>((counter - 1) & mask));
            __m128 p = _mm_sub_ps(base, vSm);
            p = _mm_add_ps(p, _mm_and_ps(_mm_cmplt_ps(p, zero), length));
            p = _mm_sub_ps(p, _mm_and_ps(_mm_cmpge_ps(p, length), length));
            const __m128i i = _mm_cvttps_epi32(p);
            const __m128 z = _mm_sub_ps(p, _mm_cvtepi32_ps(i));
            alignas(16) int32_t idx[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(idx), i);
            alignas(16) float a[4], b[4];
            for (int l = 0; l < 4; ++l) {
                a[l] = s.ring[idx[l] & mask];
                b[l] = s.ring[(idx[l] + 1) & mask];
            }
            const __m128 va = _mm_load_ps(a);
            const __m128 k = _mm_add_ps(va, _mm_mul_ps(_mm_sub_ps(_mm_load_ps(b), va), z));
            const __m128 zc = _mm_sub_ps(z, half);
            const __m128 w = _mm_sub_ps(one, _mm_mul_ps(zc, zc));
            // 2u: the gains carry the factor 0.5.
            const __m128 u2 = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, w), _mm_add_ps(k, vBefore)),
                                         _mm_mul_ps(_mm_add_ps(w, w), vLast));
            vBefore = vLast;
            vLast = k;
            for (int32_t j = 0; j < s.outputCount; ++j) {
                __m128 sum = _mm_mul_ps(u2, _mm_load_ps(gains[j]));
                sum = _mm_add_ps(sum, _mm_movehl_ps(sum, sum));
                sum = _mm_add_ss(sum, _mm_shuffle_ps(sum, sum, 1));
                outputs[j][f] += _mm_cvtss_f32(sum);
            }
        }
        _mm_store_ps(sm, vSm);
        _mm_store_ps(last, vLast);
        _mm_store_ps(before, vBefore);
        for (uint32_t l = 0; l < lanes; ++l) {
            s.smoothedDelay[first + l] = sm[l];
            s.lastTap[first + l] = last[l];
            s.tapBefore[first + l] = before[l];
        }
    }

    // Advance the shared phases and the counter once for the whole block.
    for (long f = 0; f < frames; ++f) {
        s.lfo1Phase += s.lfoIncrement[0];
        if (s.lfo1Phase > e1) s.lfo1Phase -= 2.0f * e1;
        s.lfo2Phase += s.lfoIncrement[1];
        if (s.lfo2Phase > e2) s.lfo2Phase -= 2.0f * e2;
    }
    s.writeCounter = startCounter + static_cast<int32_t>(frames);
}

void ProcessChorusBlock(ChorusKernelState& s, const float* const* inputs, const float* second,
                        float* const* outputs, long frames) {
    if (CDotAPI::ID() == CDotAPI::kVectorUnit)
        ChorusKernelVector(s, inputs, second, outputs, frames);
    else
        ChorusKernelScalar(s, inputs, second, outputs, frames);
}
