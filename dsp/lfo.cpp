#include "dsp/lfo.h"

#include <algorithm>
#include <cmath>

#include "plugin-framework/proc_data.h"
#include "dsp/time_constant.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr float kRateModScale = 0.00015241579f;  // 1 / 3^8

float WrapUnit(float x) {
    if (!std::isfinite(x)) return 0.0f;
    while (x > 1.0f) x -= 1.0f;
    while (x < 0.0f) x += 1.0f;
    return x;
}

float WrapPhase(float c) {
    if (!std::isfinite(c)) return 0.0f;
    while (c > 1.0f) c -= 2.0f;
    while (c < -1.0f) c += 2.0f;
    return c;
}

// Bends a one-pole coefficient by the shape: larger shapes smooth more.
float ShapedCoefficient(float k, float s, float positiveSpread) {
    if (std::fabs(s) <= 1e-10f) return k;
    const float y = s > 0.0f ? positiveSpread * s * s + 1.0f : s + 1.0f;
    if (y <= 1e-10f) return 1.0f;
    return 1.0f - std::pow(1.0f - k, 1.0f / y);
}

}  // namespace

CLfo::CLfo(CProcData* context) : CDSPModule(context), output_(ScratchBuffer()) {
    startPhase_ = ToPhase(0.0f);
}

CLfo::~CLfo() = default;

float* CLfo::SetOutput(long index, float* buffer) {
    if (index == 0) output_ = buffer;
    return buffer;
}

float* CLfo::SetControlInput(long index, float* buffer) {
    if (index >= 0 && index < 4) controls_[index] = buffer;
    return buffer;
}

void CLfo::Update() {
    generator_ = std::make_unique<CRandom>(1.0f);
    previewGenerator_ = std::make_unique<CRandom>(1.0f);
}

void CLfo::Reset() {
    if (generator_) generator_->state = 0;
    smoother_ = -1.0f;
    phase_ = startPhase_;
    held_ = noiseLow_ = noiseBand_ = 0.0f;
    pending_ = false;
    anchorSet_ = false;
}

float CLfo::ToPhase(float setting) const {
    const float x = WrapUnit(setting);
    float c;
    if (phaseReference_ == 0) {
        c = (waveform_ == kTriangle || waveform_ == kSine) ? 2.0f * x + 0.5f + 0.5f * symmetry_
                                                           : 2.0f * x - 1.0f;
    } else if (phaseReference_ == 1) {
        c = 2.0f * x - 1.0f;
    } else {
        c = 0.0f;
    }
    return WrapPhase(c);
}

float CLfo::CycleStart() const {
    if (phaseReference_ == 0) {
        if (waveform_ == kTriangle || waveform_ == kSine) return WrapPhase(0.5f + 0.5f * symmetry_);
        return -1.0f;
    }
    return phaseReference_ == 1 ? -1.0f : 0.0f;
}

void CLfo::SetCoefficients(float periodMs, float rate) {
    periodCoefficient_ = TimeConstant(periodMs, rate);
    shortCoefficient_ = TimeConstant(periodMs * 0.005f, rate);
}

void CLfo::SetRate(float hz) {
    const float controlRate = context_->GetSampleRate() * context_->GetControlBlockReciprocal();
    if (hz == 0.0f || !std::isfinite(hz)) {
        phase_ = 0.999f;
        increment_ = 0.0f;
        periodCoefficient_ = 1.0f;
        return;
    }
    increment_ = hz / context_->GetSampleRate() * float(context_->GetControlBlock());
    SetCoefficients(1000.0f / hz, controlRate);
}

void CLfo::SetFrequency(float cycles) {
    if (cycles == 0.0f || !std::isfinite(cycles)) {
        SetRate(0.0f);
        return;
    }
    const float controlRate = context_->GetSampleRate() * context_->GetControlBlockReciprocal();
    increment_ = float(context_->GetControlBlock()) * cycles;
    SetCoefficients(1000.0f / (cycles * context_->GetSampleRate()), controlRate);
}

void CLfo::SetWaveform(float code) {
    waveform_ = std::isfinite(code) ? long(code) : 0;
    startPhase_ = ToPhase(phaseSetting_);
    previewStale_ = true;
}

void CLfo::SetSymmetry(float symmetry) {
    symmetry_ = symmetry;
    startPhase_ = ToPhase(phaseSetting_);
    previewStale_ = true;
}

void CLfo::SetShape(float shape) {
    shape_ = shape;
    previewStale_ = true;
}

void CLfo::SetPhase(float setting) {
    phaseSetting_ = setting;
    startPhase_ = ToPhase(setting);
}

void CLfo::SetPhaseReference(unsigned long reference) {
    if (reference >= 2) return;
    phaseReference_ = long(reference);
    startPhase_ = ToPhase(phaseSetting_);
}

void CLfo::SetCurrentPhase(float setting) {
    pendingPhase_ = ToPhase(setting);
    pending_ = true;
}

float CLfo::GetPhase() const {
    const float p = phase_;
    if (phaseReference_ == 0) {
        const float x = (waveform_ == kTriangle || waveform_ == kSine)
                            ? 0.5f * p - 0.25f - 0.25f * symmetry_
                            : (p + 1.0f) * 0.5f;
        return WrapUnit(x);
    }
    return phaseReference_ == 1 ? (p + 1.0f) * 0.5f : 0.0f;
}

void CLfo::SetSyncPosition(long frame, bool syncMode) {
    syncPosition_ = frame;
    syncMode_ = syncMode;
}

void CLfo::SetFade(float ms) {
    const float controlRate = context_->GetSampleRate() * context_->GetControlBlockReciprocal();
    if (ms == 0.0f) {
        fadeCoefficient_ = 0.0f;
        fadeStart_ = fadeTarget_ = 1.0f;
        fadeMode_ = 2;
    } else if (ms > 0.0f) {
        fadeCoefficient_ = TimeConstant(ms, controlRate);
        fadeStart_ = 0.0f;
        fadeTarget_ = 1.0f;
        fadeMode_ = 0;
    } else {
        fadeCoefficient_ = TimeConstant(-ms, controlRate);
        fadeStart_ = 1.0f;
        fadeTarget_ = 0.0f;
        fadeMode_ = 1;
    }
    previewStale_ = true;
}

void CLfo::Trigger() {
    const long mode = std::isfinite(restartMode_) ? long(restartMode_) : -1;
    if (mode == -2) {
        smoother_ = 0.0f;
        pendingPhase_ = CycleStart();
        pending_ = true;
    } else if (mode == -3) {
        smoother_ = 0.0f;
        phase_ = 1.0f;
    } else if (mode != -1) {
        smoother_ = 0.0f;
        pendingPhase_ = ToPhase(restartMode_);
        pending_ = true;
    }
    fade_ = fadeStart_;
    anchorSet_ = false;
}

float CLfo::Synchronised(float phase, float advance) {
    if (syncPosition_ == -1) return phase;
    const float elapsed = float(syncPosition_) * advance * context_->GetControlBlockReciprocal();
    auto raise = [](float s) {
        if (!std::isfinite(s)) return 0.0f;
        while (s < -1.0f) s += 2.0f;
        return s;
    };
    if (!syncMode_) {
        phase = raise(startPhase_ - elapsed);
    } else if (anchorSet_) {
        phase = raise(anchor_ - elapsed);
    } else {
        anchor_ = phase + elapsed;
        anchorSet_ = true;
    }
    syncPosition_ = -1;
    return phase;
}

void CLfo::Process() { ProcessGroup(1, 0, nullptr); }

void CLfo::ProcessGroup(long channels, long index, CDSPModule** group) {
    if (!IsEnabled()) return;
    if (group) {
        for (long i = 1; i < index; ++i) {
            if (group[i]) group[i]->ProcessGroup(channels, i, nullptr);
        }
        index = 0;
    }
    if (output_ == nullptr || output_ == ScratchBuffer()) return;
    const long steps = context_->GetControlSteps(context_->GetBlockLength());
    const long stride = channels > 0 ? channels : 1;
    Voice v{output_ + index, steps, stride, {}, generator_.get(), increment_, periodCoefficient_,
            shortCoefficient_, smoother_, held_, noiseLow_, noiseBand_};
    for (int i = 0; i < 4; ++i) v.controls[i] = controls_[i] ? controls_[i] + index : nullptr;

    const float R = 2.0f * increment_;
    float S = pending_ ? pendingPhase_ : phase_;
    pending_ = false;
    if (waveform_ != kFilteredNoise) {
        const bool modulated = v.controls[kRateInput] && rateModDepth_ != 0.0f;
        for (long j = 0; j < steps; ++j) {
            v.out[j * stride] = S;
            if (modulated) {
                const float m = rateModDepth_ * v.ControlAt(kRateInput, j);
                S = S + R * std::pow(m + 3.0f, 8.0f) * kRateModScale;
            } else {
                S = Synchronised(S, R);
                S = S + R;
            }
            if (!(S < 1.0f)) S = -1.0f;
        }
        phase_ = S;
        ApplySymmetry(v);
    }
    if (R == 0.0f) {
        for (long j = 0; j < steps; ++j) v.out[j * stride] = 1.0f;
    } else {
        ApplyWaveform(v);
        ApplyShape(v);
        smoother_ = v.smoother;
        held_ = v.held;
        noiseLow_ = v.noiseLow;
        noiseBand_ = v.noiseBand;
    }
    ApplyFade(v);
}

void CLfo::ApplySymmetry(Voice& v) const {
    if (symmetry_ == 0.0f && !v.controls[kSymmetryInput]) return;
    for (long j = 0; j < v.steps; ++j) {
        float o = symmetry_ + v.ControlAt(kSymmetryInput, j);
        float o2;
        if (o > 0.9999f || o < -0.9999f) {
            o = std::clamp(o, -0.9999f, 0.9999f);
            o2 = 0.9998f;
        } else {
            o2 = o * o;
        }
        float& x = v.out[j * v.stride];
        x = x < o ? (x - o) * (1.0f - o) / (1.0f - o2) : (x - o) * (1.0f + o) / (1.0f - o2);
    }
}

void CLfo::ApplyWaveform(Voice& v) const {
    const bool symmetric = symmetry_ != 0.0f || v.controls[kSymmetryInput];
    const float shapeAtStart = shape_ + v.ControlAt(kShapeInput, 0);
    switch (waveform_) {
        case kTriangle:
            for (long j = 0; j < v.steps; ++j) {
                float& x = v.out[j * v.stride];
                x = 2.0f * std::fabs(x) - 1.0f;
            }
            break;
        case kFallingRamp:
            for (long j = 0; j < v.steps; ++j) v.out[j * v.stride] = -v.out[j * v.stride];
            break;
        case kRisingRamp:
            break;
        case kPulse:
        case kSquare: {
            const float k = ShapedCoefficient(v.shortCoefficient, shapeAtStart, 199.0f);
            const float low = waveform_ == kPulse ? 0.0f : -1.0f;
            for (long j = 0; j < v.steps; ++j) {
                float& x = v.out[j * v.stride];
                const float t = x < 0.0f ? 1.0f : low;
                float kStep = k;
                if (symmetric) {
                    const double q = std::clamp(double(symmetry_ + v.ControlAt(kSymmetryInput, j)), -0.99, 0.99);
                    kStep = float(std::min(0.99, x < 0.0f ? k / (1.0 + q) : k / (1.0 - q)));
                }
                v.smoother = v.smoother + (t - v.smoother + 1e-10f) * kStep;
                x = v.smoother;
            }
            break;
        }
        case kSteppedRandom:
        case kSmoothedRandom: {
            const float k6 = ShapedCoefficient(v.periodCoefficient, shapeAtStart, 3.0f);
            for (long j = 0; j < v.steps; ++j) {
                float& x = v.out[j * v.stride];
                if (x == -1.0f && v.generator) v.held = v.generator->Next();
                if (waveform_ == kSteppedRandom) {
                    x = v.held;
                } else {
                    v.smoother = v.smoother + (v.held - v.smoother) * k6;
                    x = v.smoother;
                }
            }
            break;
        }
        case kSine:
            for (long j = 0; j < v.steps; ++j) {
                float& x = v.out[j * v.stride];
                const float z = std::fabs(x) - 0.5f;
                const float s = shape_ + v.ControlAt(kShapeInput, j);
                if (s == 0.0f) {
                    x = z * (3.0f - 4.0f * z * z);
                } else if (s > 0.0f) {
                    const float a = std::clamp(std::pow(s + 1.0f, 4.0f) * z, -0.5f, 0.5f);
                    x = a * (3.0f - 4.0f * a * a);
                } else {
                    const float q = (2.0f * s + 1.0f) * 1.5707964f;
                    x = z * (2.0f * q + z * z * (8.0f * (2.5f - 2.0f * q) + 32.0f * (q - 1.5f) * z * z));
                }
            }
            break;
        case kConstant:
            for (long j = 0; j < v.steps; ++j) v.out[j * v.stride] = 1.0f;
            break;
        case kFilteredNoise: {
            float inc = v.increment;
            if (v.controls[kRateInput] && rateModDepth_ != 0.0f) {
                const float m = rateModDepth_ * v.ControlAt(kRateInput, 0);
                inc = inc * std::pow(m + 3.0f, 8.0f) * kRateModScale;
            }
            const float f0 = float(2.0 * std::sin(kPi * inc));
            const float u = std::max(0.01f, 1.4f - 1.39f * std::fabs(shapeAtStart));
            const float f = std::min(2.0f - u + 0.207f * u * u, f0);
            const float g = f > 0.0f ? std::sqrt(u / f) : 0.0f;
            for (long j = 0; j < v.steps; ++j) {
                const float n = v.generator ? v.generator->Next() : 0.0f;
                v.noiseBand = v.noiseBand + (n + 1e-10f - v.noiseBand * u - v.noiseLow) * f;
                v.noiseLow = v.noiseLow + f * v.noiseBand;
                v.out[j * v.stride] = g * v.noiseLow;
            }
            break;
        }
        case kSampledSource: {
            const float k10 = ShapedCoefficient(v.shortCoefficient, shapeAtStart, 799.0f);
            for (long j = 0; j < v.steps; ++j) {
                float& x = v.out[j * v.stride];
                // Without a connected source the held value stays where it is.
                if (x == -1.0f && v.controls[kSourceInput]) v.held = v.ControlAt(kSourceInput, j);
                v.smoother = v.smoother + (v.held - v.smoother) * k10;
                x = v.smoother;
            }
            break;
        }
        default:
            break;  // the bare phase
    }
}

void CLfo::ApplyShape(Voice& v) const {
    if (waveform_ > kRisingRamp || (shape_ == 0.0f && !v.controls[kShapeInput])) return;
    for (long j = 0; j < v.steps; ++j) {
        const float s = shape_ + v.ControlAt(kShapeInput, j);
        if (std::fabs(s) <= 1e-10f) continue;
        float& x = v.out[j * v.stride];
        float a = (x + 1.0f) / 2.0f;
        a = a * (1.0f + s) - s * a * a;
        a = a * (1.0f + s) - s * a * a;
        x = 2.0f * a - 1.0f;
    }
}

void CLfo::ApplyFade(Voice& v) {
    if (fadeMode_ == 2) return;
    for (long j = 0; j < v.steps; ++j) {
        fade_ = fade_ + (fadeTarget_ - fade_) * fadeCoefficient_;
        const float gain = fadeMode_ == 1 ? fade_ : fade_ * fade_ * fade_ * fade_;
        v.out[j * v.stride] *= gain;
    }
}

long CLfo::RenderPreview(float* values, long count, float cycles, float randomCycles) {
    previewStale_ = false;
    if (!values || count <= 0) return 0;
    float c = cycles;
    if (waveform_ == kSteppedRandom || waveform_ == kSmoothedRandom || waveform_ == kFilteredNoise) {
        c = randomCycles;
    } else if (waveform_ == kSampledSource) {
        c = 5.0f;
    }
    if (c == 0.0f || !std::isfinite(c)) {
        std::fill(values, values + count, 1.0f);
        return count;
    }
    const float step = waveform_ == kSampledSource ? 10.0f / float(count) : 2.0f * c / float(count);
    const float rate = float(count);
    CRandom* generator = previewGenerator_.get();
    if (generator) {
        generator->state = waveform_ == kSteppedRandom ? 124 : waveform_ == kSmoothedRandom ? 3 : 0;
    }
    Voice v{values, count, 1, {}, generator, step * 0.5f, TimeConstant(1000.0f / c, rate),
            TimeConstant(1000.0f / c * 0.005f, rate), 0.0f, 0.0f, 0.0f, 0.0f};
    if (waveform_ == kSampledSource) v.smoother = -1.0f;
    float S = CycleStart();
    long restarts = 0;
    for (long j = 0; j < count; ++j) {
        values[j] = S;
        S += step;
        if (!(S < 1.0f)) S = -1.0f;
    }
    if (waveform_ != kFilteredNoise) ApplySymmetry(v);
    if (waveform_ == kSampledSource) {
        // The preview source is a rising line sampled at each restart.
        const float k10 = ShapedCoefficient(v.shortCoefficient, shape_, 799.0f);
        for (long j = 0; j < count; ++j) {
            if (values[j] == -1.0f) v.held = 2.0f * float(restarts++) / float(count) - 1.0f;
            v.smoother = v.smoother + (v.held - v.smoother) * k10;
            values[j] = v.smoother;
        }
    } else if (waveform_ == kFilteredNoise) {
        v.increment = c / float(count);  // f0 = 2 sin(pi x 2c / count)
        v.increment *= 2.0f;
        ApplyWaveform(v);
    } else {
        ApplyWaveform(v);
        ApplyShape(v);
    }
    return count;
}
