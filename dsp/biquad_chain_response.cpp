#include <cmath>
#include <cstring>
#include <limits>

#include "dsp/biquad_chain.h"
#include "plugin-framework/proc_data.h"

namespace {

// Fast base-2 logarithm: exponent plus a parabola through the mantissa,
// exact at mantissas 1 and 2. Values below the smallest normal float, zero
// among them, read as the bottom of the exponent range (-127), so that a
// zero of the response is the lowest point of the curve.
float FastLog2(float v) {
    constexpr float kFloor = -127.0f;
    if (v < std::numeric_limits<float>::min()) return kFloor;
    int exponent = 0;
    const float m = 2.0f * std::frexp(v, &exponent);  // [1, 2)
    return float(exponent - 1) + m - 0.9150375f - 0.33985f * (m - 1.5f) * (m - 1.5f);
}

}  // namespace

long CBiquadChain::PrepareResponseTable(long count, const float* hz, double* table) const {
    if (count <= 0 || !hz || !table) return 0;
    const float scale = float(6.28318530718 / context_->GetSampleRate());
    for (long i = 0; i < count; ++i) {
        const double w = double(scale * hz[i]);
        table[i] = std::sin(w);
        table[count + i] = std::cos(w);
        table[2 * count + i] = std::sin(2.0 * w);
        table[3 * count + i] = std::cos(2.0 * w);
    }
    return 4 * count;
}

long CBiquadChain::GetBandResponse(long band, const float* in, float* out, const double* table,
                                   long count) {
    if (!data_ || band < 0 || band >= bands_ || !out || !table || count <= 0) return 0;
    if (!in) {
        if (count > kSharedBufferLength) return 1;
        in = OnesBuffer();
    }
    tBiquadData& b = data_->At(0, int(band));
    if (b.state == kFadingOut || b.state == kOff) {
        if (in != out) std::memmove(out, in, sizeof(float) * count);
        return 0;
    }
    float* cache = responseCacheSize_ >= count ? responseCaches_[band].get() : nullptr;
    if (cache && count > 1 && responseStamps_[band] == count) {
        for (long i = 0; i < count; ++i) out[i] = in[i] * cache[i];
        return 0;
    }
    for (long i = 0; i < count; ++i) {
        const double s1 = table[i], c1 = table[count + i];
        const double s2 = table[2 * count + i], c2 = table[3 * count + i];
        const double D = b.direct;
        const double n0 = b.b0 + D, n1 = b.b1 + b.a1 * D, n2 = b.b2 + b.a2 * D;
        const double nr = n0 + n1 * c1 + n2 * c2, ni = n1 * s1 + n2 * s2;
        const double dr = c2 + b.a1 * c1 + b.a2, di = s2 + b.a1 * s1;
        const float magnitude = float(std::sqrt((nr * nr + ni * ni) / (dr * dr + di * di)));
        if (cache) cache[i] = magnitude;
        out[i] = in[i] * magnitude;
    }
    responseStamps_[band] = count;
    return 0;
}

long CBiquadChain::GetResponse(const float* in, float* out, const double* table, long count) {
    if (!out || count <= 0) return 0;
    if (!in && count > kSharedBufferLength) return 1;
    const float* source = in ? in : OnesBuffer();
    bool applied = false;
    long error = 0;
    for (long band = 0; data_ && band < activeBands_; ++band) {
        const long state = data_->At(0, int(band)).state;
        if (state != kRunning && state != kFadingIn) continue;
        const long result = GetBandResponse(band, applied ? out : source, out, table, count);
        if (result && !error) error = result;
        applied = true;
    }
    if (!applied && source != out) std::memmove(out, source, sizeof(float) * count);
    return error;
}

long CBiquadChain::GetResponseDb(float* out, long count, long band, long divisor) {
    if (!out || !responseTable_ || count <= 0) return 0;
    for (long i = 0; i < count; ++i) out[i] = 1.0f;
    long error = 0;
    if (band >= 0) {
        if (band < activeBands_) error = GetBandResponse(band, out, out, responseTable_, count);
    } else {
        error = GetResponse(out, out, responseTable_, count);
    }
    // A divisor of 0 would divide by zero: treat it as 1.
    const float scale = 6.0206003f / (2.0f * float(divisor == 0 ? 1 : divisor));
    for (long i = 0; i < count; ++i) out[i] = scale * FastLog2(out[i]);
    return error;
}

long CBiquadChain::CountActiveBands() const {
    if (!data_) return 0;
    long count = 0;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const tBiquadData& b = data_->At(column, row);
            if (b.active != 0 && b.gain != 0.0) ++count;
        }
    }
    return count;
}
