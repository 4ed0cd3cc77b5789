#include "dsp/filter_module.h"

#include <algorithm>
#include <cmath>

#include "dsp/biquad_design.h"
#include "plugin-framework/proc_data.h"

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
    if (type_ < kPrototypeLowPass || type_ > kAllPass) return;  // unknown types stay silent
    const float T = context_->GetSampleRateReciprocal();
    dsp::tBiquadDesignInput<float> in;
    in.type = type_;
    in.theta = static_cast<float>(dsp::kDesignPi * frequency_ * T);
    in.plainAngle = dsp::kDesignPi * frequency_ / context_->GetSampleRate();
    in.rateReciprocal = T;
    in.frequency = frequency_;
    in.q = q_;
    in.gain = gain_;
    in.level = level_;
    in.protoA = protoA_;
    in.protoB = protoB_;
    in.shelfSlopeLimit = 2.0f;
    in.mirroredShelves = true;  // b0 multiplies the newest recursion value
    in.allPassFactor = 4.881092505882783;
    const dsp::tBiquadCoefficients<float> c = dsp::DesignBiquad(in);
    b0_ = c.b0;
    b1_ = c.b1;
    b2_ = c.b2;
    a1_ = c.a1;
    a2_ = c.a2;
    direct_ = c.direct;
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

// One filter's coefficients and state held in registers for a block.
struct CFilterModule::TRun {
    float a1, a2, b0, b1, b2, direct, z1, z2;
    const float* in;
    float* out;
    bool adds;

    explicit TRun(const CFilterModule& f)
        : a1(f.a1_), a2(f.a2_), b0(f.b0_), b1(f.b1_), b2(f.b2_), direct(f.direct_), z1(f.z1_), z2(f.z2_),
          in(f.input_), out(f.output_), adds(f.outputMode_ == kAdd) {}

    void Step(long n) {
        const float x = in[n] + 1e-10f;
        const float v = x - a1 * z1 - a2 * z2;
        const float y = b0 * v + b1 * z1 + b2 * z2 + direct * x;
        if (adds) out[n] += y;
        else out[n] = y;
        z2 = z1;
        z1 = v;
    }

    void Store(CFilterModule& f) const {
        f.z1_ = z1;
        f.z2_ = z2;
    }
};

bool CFilterModule::Joins(long frames) const {
    return IsEnabled() && (outputMode_ == kAdd || outputMode_ == kOverwrite) && context_->GetBlockLength() == frames;
}

void CFilterModule::ProcessPair(CFilterModule& first, CFilterModule& second) {
    const long frames = first.context_->GetBlockLength();
    if (!first.Joins(frames) || !second.Joins(frames)) {
        first.Process();
        second.Process();
        return;
    }
    TRun one(first), two(second);
    for (long n = 0; n < frames; ++n) {
        one.Step(n);
        two.Step(n);
    }
    one.Store(first);
    two.Store(second);
}

void CFilterModule::ProcessPairs(CFilterModule& first, CFilterModule& second, CFilterModule& third,
                                 CFilterModule& fourth) {
    const long frames = first.context_->GetBlockLength();
    if (!first.Joins(frames) || !second.Joins(frames) || !third.Joins(frames) || !fourth.Joins(frames)) {
        ProcessPair(first, second);
        ProcessPair(third, fourth);
        return;
    }
    TRun one(first), two(second), three(third), four(fourth);
    for (long n = 0; n < frames; ++n) {
        one.Step(n);
        two.Step(n);
        three.Step(n);
        four.Step(n);
    }
    one.Store(first);
    two.Store(second);
    three.Store(third);
    four.Store(fourth);
}
