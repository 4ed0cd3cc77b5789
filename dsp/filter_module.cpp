#include "dsp/filter_module.h"

#include <algorithm>
#include <cmath>

#include "plugin-framework/proc_data.h"

namespace {

constexpr double kPi = 3.14159265359;

float Cot(double angle) { return static_cast<float>(std::cos(angle) / std::sin(angle)); }

}  // namespace

CFilterModule::CFilterModule(CProcData* context)
    : CDSPModule(context), input_(ZeroBuffer()), output_(ScratchBuffer()) {}

void CFilterModule::SetType(long type) { type_ = type; Design(); }

void CFilterModule::SetFrequency(float hz) {
    frequency_ = std::min(0.45f * context_->GetSampleRate(), hz);
    Design();
}

namespace {

// A quality of 0, below 0 or not a number would divide by zero in the
// designs: such values keep the previous design.
bool UsableQuality(float q) { return q > 0.0f && std::isfinite(q); }

}  // namespace

void CFilterModule::SetQ(float q) {
    if (!UsableQuality(q)) return;
    q_ = q;
    Design();
}
void CFilterModule::SetGain(float dB) { gain_ = dB; Design(); }
void CFilterModule::SetLevel(float linear) { level_ = linear; Design(); }

void CFilterModule::SetPrototype(float a, float b) {
    protoA_ = a;
    protoB_ = b;
    Design();
}

void CFilterModule::SetPrototypeFromQ(float q, float ratio) {
    if (!UsableQuality(q) || !(ratio > 0.0f) || !std::isfinite(ratio)) return;
    const double r = double(ratio) * ratio;
    const double q2 = double(q) * q;
    const double b = (r - 2.0 * r * q2 - std::sqrt(r * r * (1.0 - 4.0 * q2 + 8.0 * q2 * q2))) * -0.5 /
                     (r * r * q2);
    protoB_ = static_cast<float>(b);
    protoA_ = std::sqrt(protoB_) / q;
    Design();
}

void CFilterModule::GetCoefficients(float* out) const {
    out[0] = b0_;
    out[1] = b1_;
    out[2] = b2_;
    out[3] = a2_;
    out[4] = a1_;
    out[5] = direct_;
}

float* CFilterModule::SetInput(long, float* buffer) { return input_ = buffer ? buffer : ZeroBuffer(); }
float* CFilterModule::SetOutput(long, float* buffer) {
    return output_ = buffer ? buffer : ScratchBuffer();
}

void CFilterModule::Design() {
    a1_ = a2_ = b0_ = b1_ = b2_ = direct_ = 0.0f;
    const float T = context_->GetSampleRateReciprocal();
    const float rate = context_->GetSampleRate();
    const float f = frequency_;
    const float w = static_cast<float>(kPi * f * T);
    const float c = Cot(w);
    const float c2 = c * c;
    const float A = protoA_, B = protoB_, Q = q_;
    switch (type_) {
        case kPrototypeLowPass: {
            const float d = 1.0f / (A * c + 1.0f + B * c2);
            b0_ = b2_ = d;
            b1_ = 2.0f * d;
            a1_ = 2.0f * (1.0f - B * c2) * d;
            a2_ = (1.0f - A * c + B * c2) * d;
            break;
        }
        case kBandPass: {
            const float k = c / Q;
            const float n = k + 1.0f + c2;
            b0_ = k / n;
            b2_ = -b0_;
            a1_ = 2.0f * (1.0f - c2) / n;
            a2_ = 1.0f - 2.0f * k / n;
            break;
        }
        case kPrototypeHighPass: {
            const float d = 1.0f / (A * c + B + c2);
            b0_ = b2_ = c2 * d;
            b1_ = -2.0f * c2 * d;
            a1_ = 2.0f * (B - c2) * d;
            a2_ = (c2 + B - A * c) * d;
            break;
        }
        case kPeakBand:
        case kPeak: {
            const float g = std::pow(10.0f, gain_ / 20.0f) - 1.0f;
            const float qEff = g >= 0.0f ? Q : Q * (g + 1.0f);
            const double v = kPi * f / rate;
            const float X = static_cast<float>(v / std::tan(v)) * qEff;
            const float k = c / X;
            const float n = 1.0f + k + c2;
            b0_ = g * k / n;
            b2_ = -b0_;
            a1_ = 2.0f * (1.0f - c2) / n;
            a2_ = 1.0f - 2.0f * k / n;
            if (type_ == kPeak) direct_ = 1.0f;
            break;
        }
        case kFirstOrderHighShelf: {
            const float g = std::pow(10.0f, gain_ / 20.0f) - 1.0f;
            const double angle = g < 0.0f ? kPi * f * (g + 1.0f) * T : w;
            const float cc = Cot(angle);
            const float o = cc / (1.0f + cc);
            b0_ = g * o;
            b1_ = -g * o;
            a1_ = 1.0f - 2.0f * o;
            direct_ = 1.0f;
            break;
        }
        case kHighShelf:
        case kLowShelf: {
            const float G = std::pow(10.0f, gain_ / 40.0f);
            const float S = std::min(Q, 2.0f);
            const float W = 2.0f * w;
            const float cw = std::cos(W), sw = std::sin(W);
            const float k = sw * std::sqrt(std::max(0.0f, (G * G + 1.0f) / S - (G - 1.0f) * (G - 1.0f)));
            if (type_ == kHighShelf) {
                const float n = (G + 1.0f) - (G - 1.0f) * cw + k;
                b0_ = G * ((G + 1.0f) + (G - 1.0f) * cw - k) / n;
                b1_ = -2.0f * G * ((G - 1.0f) + (G + 1.0f) * cw) / n;
                b2_ = G * ((G + 1.0f) + (G - 1.0f) * cw + k) / n;
                a1_ = 2.0f * ((G - 1.0f) - (G + 1.0f) * cw) / n;
                a2_ = ((G + 1.0f) - (G - 1.0f) * cw - k) / n;
            } else {
                const float n = (G + 1.0f) + (G - 1.0f) * cw + k;
                b0_ = G * ((G + 1.0f) - (G - 1.0f) * cw - k) / n;
                b1_ = 2.0f * G * ((G - 1.0f) - (G + 1.0f) * cw) / n;
                b2_ = G * ((G + 1.0f) - (G - 1.0f) * cw + k) / n;
                a1_ = -2.0f * ((G - 1.0f) + (G + 1.0f) * cw) / n;
                a2_ = ((G + 1.0f) + (G - 1.0f) * cw - k) / n;
            }
            break;
        }
        case kFirstOrderLowShelf: {
            const float g = std::pow(10.0f, gain_ / 20.0f) - 1.0f;
            const double angle = g < 0.0f ? std::atan(w / (g + 1.0f)) : w;
            const float o = 1.0f / (Cot(angle) + 1.0f);
            b0_ = b1_ = g * o;
            a1_ = 2.0f * o - 1.0f;
            direct_ = 1.0f;
            break;
        }
        case kFirstOrderLowPass: {
            const float o = 1.0f / (c + 1.0f);
            b0_ = b1_ = o;
            a1_ = 2.0f * o - 1.0f;
            break;
        }
        case kFirstOrderHighPass: {
            const float o = c / (c + 1.0f);
            b0_ = o;
            b1_ = -o;
            a1_ = 1.0f - 2.0f * o;
            break;
        }
        case kFirstOrderAllPass: {
            const float cc = Cot(f * 4.881092505882783 * T);
            const float m = (1.0f - cc) / (1.0f + cc);
            b0_ = m;
            b1_ = 1.0f;
            a1_ = m;
            break;
        }
        case kAllPass: {
            const float k = c / Q;
            const float n = k + 1.0f + c2;
            a1_ = static_cast<float>(2.0 * (1.0 - double(c2)) / n);
            a2_ = (1.0f - k + c2) / n;
            b0_ = a2_;
            b1_ = a1_;
            b2_ = 1.0f;
            break;
        }
        default:
            return;  // unknown types stay silent
    }
    b0_ *= level_;
    b1_ *= level_;
    b2_ *= level_;
    direct_ *= level_;
}

void CFilterModule::Process() {
    if (!IsEnabled() || (outputMode_ != kAdd && outputMode_ != kOverwrite)) return;
    const long frames = context_->GetBlockLength();
    const float* in = input_;
    float* out = output_;
    float z1 = z1_, z2 = z2_;
    for (long n = 0; n < frames; ++n) {
        const float x = in[n] + 1e-10f;
        const float v = x - a1_ * z1 - a2_ * z2;
        const float y = b0_ * v + b1_ * z1 + b2_ * z2 + direct_ * x;
        if (outputMode_ == kAdd) {
            out[n] += y;
        } else {
            out[n] = y;
        }
        z2 = z1;
        z1 = v;
    }
    z1_ = z1;
    z2_ = z2;
}
