#include "dsp/organ_distortion_module.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "dsp/biquad_chain.h"
#include "dsp/chunked_loop.h"
#include "dsp/filter_module.h"
#include "dsp/parameter_guards.h"
#include "dsp/time_constant.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kDenormalOffset = 1e-10f;
constexpr float kDcBlockerHz = 20.0f;
constexpr float kShelfHz = 1000.0f;
constexpr float kSmoothingMs = 20.0f;
// The make-up gain is measured with a small test swing of +-0.05.
constexpr double kTestSwing = 0.05;
// Far above full scale, where both stages are saturated anyway, yet low
// enough that the emphasis shelf cannot overflow.
constexpr float kShaperInputCeiling = 1000.0f;

struct TTypeConstants {
    float bias1, bias2, gain1Base, gain2Base, gain1PerDrive, gain2PerDrive;
};

constexpr TTypeConstants kTypes[] = {
    {0.165f, 0.155f, 0.08f, 0.15f, 0.22f, 0.0f},       // Growl
    {0.25f, 0.25f, 0.03f, 3.0f, 0.27f, -2.05f},        // Bity
    {-0.055f, -0.105f, 0.14f, 0.094f, 0.0f, 0.856f},   // Nasty
};

}  // namespace

COrganDistortionModule::COrganDistortionModule(CProcData* context)
    : CDSPModule(context), input_(ZeroBuffer()), output_(ScratchBuffer()) {
    dcBlocker1_ = std::make_unique<CFilterModule>(context);
    dcBlocker2_ = std::make_unique<CFilterModule>(context);
    emphasis_ = std::make_unique<CBiquadChain>(1, 1, context, false, false);
    deEmphasis_ = std::make_unique<CBiquadChain>(1, 1, context, false, false);
    const size_t length = static_cast<size_t>(std::max(context->GetMaxBlock(), 1L));
    work_.reset(GCheckAlloc(new (std::nothrow) float[length]()));
}

COrganDistortionModule::~COrganDistortionModule() = default;

float* COrganDistortionModule::SetInput(long index, float* buffer) {
    if (index != 0) return nullptr;
    input_ = buffer ? buffer : ZeroBuffer();
    return input_;
}

float* COrganDistortionModule::SetOutput(long index, float* buffer) {
    if (index != 0) return nullptr;
    output_ = buffer ? buffer : ScratchBuffer();
    return output_;
}

void COrganDistortionModule::Init() {
    float* work = work_.get();
    for (CFilterModule* blocker : {dcBlocker1_.get(), dcBlocker2_.get()}) {
        blocker->SetType(CFilterModule::kFirstOrderHighPass);
        blocker->SetFrequency(kDcBlockerHz);
        blocker->SetInput(0, work);
        blocker->SetOutput(0, work);
    }
    // The shelves filter the work buffer in place: the host input is first
    // copied there, cleaned of samples that would poison the filters.
    for (CBiquadChain* shelf : {emphasis_.get(), deEmphasis_.get()}) {
        shelf->Update();
        shelf->SetInput(0, work);
        shelf->SetOutput(0, work);
        shelf->SetType(-1, 0, CBiquadChain::kFirstOrderHighShelf, false);
        shelf->SetFrequency(-1, 0, kShelfHz, true);
    }
    smoothing_ = TimeConstant(kSmoothingMs, context_->GetSampleRate());
}

void COrganDistortionModule::Reset() {
    factor1_ = -(stageGain1_ * preGain_);
    factor2_ = -stageGain2_;
    mix_ = mixTarget_;
    makeUp_ = makeUpTarget_;
    dcBlocker1_->Reset();
    dcBlocker2_->Reset();
    emphasis_->Reset();
    deEmphasis_->Reset();
}

void COrganDistortionModule::SetPreGain(float dB) { preGain_ = std::pow(10.0f, 0.05f * dB); }

void COrganDistortionModule::SetDrive(float amount) {
    bool clamped = false;
    drive_ = ClampInto(amount, 0.0f, 1.0f, clamped);
    stageGain1_ = gain1Base_ + drive_ * gain1PerDrive_;
    stageGain2_ = gain2Base_ + drive_ * gain2PerDrive_;
    UpdateMakeUp();
}

void COrganDistortionModule::SetTone(float dB) {
    emphasis_->SetGain(-1, 0, dB, true);
    deEmphasis_->SetGain(-1, 0, -dB, true);
}

void COrganDistortionModule::SetType(long type) {
    if (type >= kGrowl && type <= kNasty) {
        const TTypeConstants& row = kTypes[type];
        bias1_ = row.bias1;
        bias2_ = row.bias2;
        gain1Base_ = row.gain1Base;
        gain2Base_ = row.gain2Base;
        gain1PerDrive_ = row.gain1PerDrive;
        gain2PerDrive_ = row.gain2PerDrive;
        offset1_ = static_cast<float>(Curve(bias1_));
        offset2_ = static_cast<float>(Curve(bias2_));
    }
    SetDrive(drive_);
    Reset();
}

void COrganDistortionModule::SetMix(float mix) {
    bool clamped = false;
    mixTarget_ = ClampInto(mix, 0.0f, 1.0f, clamped);
}

void COrganDistortionModule::SetOutputGain(float dB) { makeUpTarget_ = std::pow(10.0f, 0.05f * dB); }

void COrganDistortionModule::SetStageGain1(float gain) {
    stageGain1_ = gain > 0.0f ? gain : 0.0f;
    UpdateMakeUp();
}

void COrganDistortionModule::SetStageGain2(float gain) {
    stageGain2_ = gain > 0.0f ? gain : 0.0f;
    UpdateMakeUp();
}

void COrganDistortionModule::SetBias1(float bias) {
    bool clamped = false;
    bias1_ = 0.25f * ClampInto(bias, -1.0f, 1.0f, clamped);
    offset1_ = static_cast<float>(Curve(bias1_));
    UpdateMakeUp();
}

void COrganDistortionModule::SetBias2(float bias) {
    bool clamped = false;
    bias2_ = 0.25f * ClampInto(bias, -1.0f, 1.0f, clamped);
    offset2_ = static_cast<float>(Curve(bias2_));
    UpdateMakeUp();
}

// The two stages' swing for a test input of +-0.05: its reciprocal, times
// the 0.1 the swing would be at unit gain, brings the small-signal gain to 1.
void COrganDistortionModule::UpdateMakeUp() {
    const double s1 = stageGain1_, s2 = stageGain2_;
    auto stages = [&](double x) {
        return Curve(s2 * (Curve(s1 * x + bias1_) - offset1_) + bias2_) - offset2_;
    };
    const double yp = stages(kTestSwing), ym = stages(-kTestSwing);
    makeUpTarget_ = yp == ym ? 0.0f : static_cast<float>(2.0 * kTestSwing / (yp - ym));
}

namespace {

// One step of a glide toward `target`; the denormal guard makes the glide
// settle exactly on the target's float.
inline float Glide(float value, float target, float k) { return value + (target - value + kDenormalOffset) * k; }

// A glide that no longer moves: its per-sample steps would all leave it as
// it is, so a loop may treat it as a constant.
inline bool Settled(float value, float target, float k) { return Glide(value, target, k) == value; }

}  // namespace

void COrganDistortionModule::Shape(float gainTarget, float& gain, float bias, float offset, long frames) {
    float* w = work_.get();
    const float k = smoothing_;
    float g = gain;
    if (Settled(g, gainTarget, k)) {
        MapInChunks(w, w, frames, [g, bias, offset](float x) {
            return static_cast<float>(Curve(double(g * x + bias))) - offset;
        });
        return;
    }
    for (long i = 0; i < frames; ++i) {
        w[i] = static_cast<float>(Curve(double(g * w[i] + bias))) - offset;
        g = Glide(g, gainTarget, k);
    }
    gain = g;
}

void COrganDistortionModule::Process() {
    if (!IsEnabled()) return;
    const long frames = std::min(context_->GetBlockLength(), context_->GetMaxBlock());
    if (frames <= 0) return;
    if (mixTarget_ == 0.0f && mix_ < 1e-5f) {
        if (input_ == output_) return;
        std::memcpy(output_, input_, sizeof(float) * static_cast<size_t>(frames));
    }
    float* w = work_.get();
    MapInChunks(input_, w, frames,
                [](float x) { return std::clamp(FiniteOrSilence(x), -kShaperInputCeiling, kShaperInputCeiling); });
    emphasis_->Process();
    Shape(-(stageGain1_ * preGain_), factor1_, bias1_, offset1_, frames);
    dcBlocker1_->Process();
    Shape(-stageGain2_, factor2_, bias2_, offset2_, frames);
    dcBlocker2_->Process();
    deEmphasis_->Process();
    Blend(frames);
}

// output = a m w + (1 - a) input, a the smoothed mix and m the smoothed
// make-up gain.
void COrganDistortionModule::Blend(long frames) {
    const float* w = work_.get();
    const float k = smoothing_;
    float a = mix_, m = makeUp_;
    if (Settled(a, mixTarget_, k) && Settled(m, makeUpTarget_, k) && a == 1.0f) {
        MapInChunks(w, output_, frames, [m](float x) { return m * x; });
        return;
    }
    for (long i = 0; i < frames; ++i) {
        output_[i] = a * m * w[i] + (1.0f - a) * FiniteOrSilence(input_[i]);
        a = Glide(a, mixTarget_, k);
        m = Glide(m, makeUpTarget_, k);
    }
    mix_ = a;
    makeUp_ = m;
}
