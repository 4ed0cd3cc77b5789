#include "dsp/wave_shaper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "dsp/dolph_chebyshev.h"
#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"
#include "dsp/approx_tanh.h"

using platform::quarrix::CDotAPI;

namespace {

constexpr double kPi = 3.14159265359;

// The polynomial sine: follows sin(u), exactly 1 at the crest. The phase is
// wrapped with fmod so that any argument stays cheap.
float PolySine(float u) {
    float c = float(double(u) * 0.3183098861837697 - 0.5);
    if (!std::isfinite(c)) return 0.0f;
    if (c > 1.0f || c < -1.0f) {
        c = std::fmod(c + 1.0f, 2.0f);
        c += c < 0.0f ? 1.0f : -1.0f;
    }
    const float d = 0.5f - std::fabs(c);
    return d * (3.1415927f + d * d * (2.2654839f * d * d - 5.132742f));
}

bool Aligned(const float* p) { return (reinterpret_cast<uintptr_t>(p) & 15u) == 0; }

}  // namespace

CWaveShaper::CWaveShaper(CProcData* context) : CDSPModule(context) {
    inputs_[0] = inputs_[1] = ZeroBuffer();
    outputs_[0] = outputs_[1] = ScratchBuffer();
    SetFilterLength(11);
}

float* CWaveShaper::SetInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index == 0 || index == 1) inputs_[index] = effective;
    return effective;
}

float* CWaveShaper::SetOutput(long index, float* buffer) {
    if (index == 0) {
        outputs_[0] = buffer ? buffer : ScratchBuffer();
        return outputs_[0];
    }
    if (index == 1) {
        outputs_[1] = buffer ? buffer : ScratchBuffer();
        activeChannels_ = buffer ? 2 : 1;
        return outputs_[1];
    }
    return buffer;
}

float* CWaveShaper::SetControlInput(long index, float* buffer) {
    if (index == 0) driveControl_ = buffer;
    if (index == 1) biasControl_ = buffer;
    return buffer;
}

// A reset shaper starts its next block as a new one starts its first: the
// curve's offset and scale are found again and the drive and bias move from
// their starting point to their targets within the first control step.
void CWaveShaper::Reset() {
    driveRamp_.Jump(driveRamp_.target);
    biasRamp_.Jump(biasRamp_.target);
    previousMode_ = kBypass;
    std::memset(up_, 0, sizeof(up_));
    std::memset(down_, 0, sizeof(down_));
    writeIndex_ = 0;
}

void CWaveShaper::SetMode(long mode) {
    if (static_cast<unsigned long>(mode) <= 7) mode_ = mode;
}

void CWaveShaper::SetLevel(float level) {
    level_ = level;
    cachedDrive_ = -1e11f;
}

void CWaveShaper::SetOversampling(long factor) {
    factor_ = factor <= 1 ? 1 : 2;
    factorReciprocal_ = 1.0f / float(factor_);
    DesignFilter();
}

void CWaveShaper::SetFilterLength(long length) {
    filterLength_ = std::clamp(length, 4L, 16L);
    long bits = 0;
    for (long v = filterLength_ - 1; v > 0; v >>= 1) ++bits;
    mask_ = (1L << bits) - 1;
    DesignFilter();
}

void CWaveShaper::DesignFilter() {
    const long len = filterLength_;
    const long h = len / 2;
    const long K = h + (h % 2);
    double sum = 0.0;
    std::fill(std::begin(taps_), std::end(taps_), 0.0f);
    for (long i = -(len / 2); i <= h && i + h <= len - 1; ++i) {
        const double w = DolphCheb(K, i, 0.001f);
        const double x = double(i) * kPi;
        const double xm = x * double(factorReciprocal_);
        const double sinc = x == 0.0 ? 1.0 : std::sin(xm) / xm;
        taps_[i + h] = float(w * sinc);
        sum += w * sinc;
    }
    for (long i = 0; i < len; ++i) taps_[i] = float(double(taps_[i]) * (1.0 / sum));
}

void CWaveShaper::WSDiodeCoeffABC(float x, float& A, float& B, float&) {
    const float s = x >= 0.0f ? 1.0f : -1.0f;
    const float r = std::sqrt(std::fabs(x));
    const float t = 1.05f * s * (1.0f - 1.0f / (20.0f * r * r * r + 1.0f));
    A = 10.0f * (t + 1.01f);
    B = 10.0f * (1.01f - t);
}

float CWaveShaper::WSSine24(float x, float k, float, float, float) {
    return PolySine(x) + k * PolySine(2.0f * x);
}

float CWaveShaper::Curve(float u, float b) const {
    switch (mode_) {
        case kTanh: return ApproxTanh(u);
        case kSineFold: return PolySine(u);
        case kCubic: {
            const float c = std::clamp(u, -1.0f, 1.0f);
            return b * u + (1.0f - b) * c * (1.5f - 0.5f * c * c);
        }
        case kAsymmetric: {
            if (u > 0.320018f) return 0.630035f;
            if (u < -1.7548f) return -1.165451f;
            if (u > -0.08862f) return u * (3.9375f - 6.152f * u);
            const float s = u + 1.03084f;
            const float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
            return 0.75f * (s8 * s4 + 0.333333f * s) - 1.0f;
        }
        case kSineOctave: return WSSine24(u, b, 0, 0, 0);
        case kSquareLaw: {
            const float m = 1.0f + b;
            const float q = u < -m ? 0.0f : (u + m) * (u + m);
            return std::min(1.0f, q - m);
        }
        case kDiode: return u > 0.0f ? u / (A_ * u + C_) : u / (C_ - B_ * u);
        default: return u;
    }
}

float CWaveShaper::Beta(float b) const {
    return (mode_ == kTanh || mode_ == kSineFold || mode_ == kAsymmetric) ? b : 0.0f;
}

void CWaveShaper::Renormalise(float g, float b) {
    if (mode_ == kDiode) C_ = 1.0f / g;
    const float R = (mode_ == kSineFold || mode_ == kSineOctave) ? sineLevel_ : level_;
    const float beta = Beta(b);
    const float hi = Curve(R * g + beta, b) - offset_;
    const float lo = Curve(-R * g + beta, b) - offset_;
    N_ = hi == lo ? 0.0f : 2.0f * R / (hi - lo);
    cachedDrive_ = g;
}

// Keeps the offset and normalisation in step with the frame's drive and bias.
void CWaveShaper::Track(float g, float b) {
    if (b != cachedBias_) {
        if (mode_ == kDiode) {
            float unused = 0.0f;
            WSDiodeCoeffABC(b, A_, B_, unused);
        }
        if (mode_ == kTanh || mode_ == kSineFold || mode_ == kAsymmetric) {
            offset_ = Curve(b, b);
        } else if (mode_ == kSquareLaw) {
            offset_ = Curve(0.0f, b);
        } else {
            offset_ = 0.0f;
        }
        cachedBias_ = b;
        Renormalise(g, b);
    } else if (g != cachedDrive_) {
        Renormalise(g, b);
    }
}

void CWaveShaper::SetTargets(float D, float bc, long frames, bool modeChanged) {
    float driveTarget = D, biasTarget = 0.0f;
    switch (mode_) {
        case kTanh: biasTarget = 0.75f * bc; break;
        case kSineFold:
            driveTarget = float(double(D) * kPi);
            biasTarget = float(double(0.4f * bc) * kPi);
            break;
        case kCubic: driveTarget = 2.0f * D; biasTarget = 0.5f * bc; break;
        case kAsymmetric: biasTarget = 0.25f * bc; break;
        case kSineOctave: driveTarget = float(double(D) * kPi); biasTarget = bc; break;
        case kSquareLaw: biasTarget = 0.5f * bc; break;
        case kDiode: driveTarget = 0.5f * D; biasTarget = bc; break;
        default: break;
    }
    driveRamp_.SetValue(driveTarget, frames);
    if (mode_ != kBypass) biasRamp_.SetValue(biasTarget, frames);
    if (mode_ == kDiode) {
        if (modeChanged) {
            float unused = 0.0f;
            WSDiodeCoeffABC(bc, A_, B_, unused);
        }
        C_ = 2.0f / D;
    }
}

void CWaveShaper::ProcessGroup(long channels, long index, CDSPModule** group) {
    if (!IsEnabled()) return;
    if (group) {
        for (long i = 1; i < index; ++i) {
            if (group[i]) group[i]->ProcessGroup(channels, i, nullptr);
        }
        index = 0;
    }
    if (channels < 1) channels = 1;
    const long frames = context_->GetBlockLength();
    bool modeChanged = false;
    if (mode_ != previousMode_) {
        driveRamp_.Jump(1.0f);
        biasRamp_.Jump(0.0f);
        cachedBias_ = cachedDrive_ = -1e11f;
        offset_ = 0.0f;
        N_ = 1.0f;
        previousMode_ = mode_;
        modeChanged = true;
    }
    if (VectorPathFits(channels, index, frames, modeChanged)) {
        ProcessVector(frames);
        return;
    }
    if (OversampledLanesFit(channels, index, modeChanged)) {
        ProcessOversampled(frames);
        return;
    }
    ProcessScalar(channels, index, frames, modeChanged);
}

bool CWaveShaper::VectorPathFits(long channels, long index, long frames, bool modeChanged) const {
    if (!vectorAllowed_ || !VectorUnitBuilt() || CDotAPI::ID() != CDotAPI::kVectorUnit || modeChanged) return false;
    if (mode_ < kTanh || mode_ > kSquareLaw) return false;
    if (factor_ == 2 && (mode_ == kTanh || mode_ == kAsymmetric)) return false;
    if (channels != 1 || index != 0) return false;
    if (frames % 4 != 0 || context_->GetControlBlock() % 4 != 0) return false;
    for (long c = 0; c < activeChannels_; ++c) {
        if (!Aligned(inputs_[c]) || !Aligned(outputs_[c])) return false;
    }
    return true;
}

// Both channels' two half-rate samples share one vector; the rest stays
// scalar. A channel's output must not be another channel's input, as the
// lanes read every input of a frame before they write.
bool CWaveShaper::OversampledLanesFit(long channels, long index, bool modeChanged) const {
    if (!VectorUnitBuilt() || CDotAPI::ID() != CDotAPI::kVectorUnit || modeChanged) return false;
    if (!Oversampling() || channels != 1 || index != 0) return false;
    return activeChannels_ < 2 || outputs_[0] != inputs_[1];
}

void CWaveShaper::ProcessScalar(long channels, long index, long frames, bool modeChanged) {
    const long C = context_->GetControlBlock();
    const long steps = context_->GetControlSteps(frames);
    for (long j = 0; j < steps; ++j) {
        const long begin = j * C, end = std::min(frames, (j + 1) * C);
        float x = drive_ + 1.0f + (driveControl_ ? driveControl_[index + j * channels] : 0.0f);
        const float D = x >= 0.1f ? x * x * x : 0.001f;
        const float b0 = bias_ + (biasControl_ ? biasControl_[index + j * channels] : 0.0f);
        SetTargets(D, std::clamp(b0, -1.0f, 1.0f), end - begin, modeChanged);
        if (mode_ == kBypass) {
            for (long c = 0; c < activeChannels_; ++c) {
                if (inputs_[c] == outputs_[c]) continue;
                for (long k = begin; k < end; ++k) outputs_[c][index + k * channels] = inputs_[c][index + k * channels];
            }
            continue;
        }
        ShapeFramesPlain(channels, index, begin, end);
    }
}

bool CWaveShaper::Oversampling() const {
    return factor_ == 2 && filterLength_ == 11 && (mode_ == kTanh || mode_ == kAsymmetric);
}

void CWaveShaper::ShapeFramesPlain(long channels, long index, long begin, long end) {
    const bool oversample = Oversampling();
    const float* h = taps_;
    for (long k = begin; k < end; ++k) {
        const float g = driveRamp_.current += driveRamp_.increment;
        const float b = biasRamp_.current += biasRamp_.increment;
        Track(g, b);
        const float beta = Beta(b);
        for (long c = 0; c < activeChannels_; ++c) {
            const float in = inputs_[c][index + k * channels];
            float y;
            if (!oversample) {
                y = (Curve(g * in + beta, b) - offset_) * N_;
            } else {
                float* up = up_[c];
                float* down = down_[c];
                const long w = writeIndex_;
                auto at = [&](long i) { return (w + i) & mask_; };
                up[at(0)] = 2.0f * in;
                up[at(-1)] = 0.0f;
                const float u0 = h[0] * up[at(0)] + h[2] * up[at(2)] + h[4] * up[at(4)] + h[6] * up[at(6)] +
                                 h[8] * up[at(8)] + h[10] * up[at(10)];
                const float u1 = h[5] * up[at(4)];
                const float y0 = (Curve(g * u0 + beta, b) - offset_) * N_;
                const float y1 = (Curve(g * u1 + beta, b) - offset_) * N_;
                y = h[0] * y0 + h[2] * down[at(2)] + h[4] * down[at(4)] + h[5] * down[at(5)] +
                    h[6] * down[at(6)] + h[8] * down[at(8)] + h[10] * down[at(10)];
                down[at(0)] = y0;
                down[at(-1)] = y1;
            }
            outputs_[c][index + k * channels] = y;
        }
        if (oversample) writeIndex_ = (writeIndex_ - 2) & mask_;
    }
}
