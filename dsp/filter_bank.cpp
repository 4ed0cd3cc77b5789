#include "dsp/filter_bank.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "dsp/filter_module.h"
#include "dsp/multi_mode_filter.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {
constexpr long kBandPassMode = 7;
constexpr long kLowBandMode = 10;
constexpr long kHighBandMode = 11;

// Position on the filters' logarithmic 20 Hz .. 20 kHz scale.
float FrequencyPosition(double hz) { return static_cast<float>(std::log10(hz / 20.0) / std::log10(1000.0)); }
}  // namespace

CFilterBank::CFilterBank(CProcData* context) : CDSPModule(context) {
    for (int i = 0; i < kMaxBands; ++i) {
        levels_[i] = ScratchBuffer();
        pan_[i] = 0.5f;
        active_[i] = true;
    }
    input_ = throughLeft_ = throughRight_ = ZeroBuffer();
    left_ = right_ = ScratchBuffer();
}

CFilterBank::~CFilterBank() {
    for (int i = 0; i < kMaxBands; ++i) {
        delete first_[i];
        delete second_[i];
    }
    delete lowPass_[0];
    delete lowPass_[1];
}

float* CFilterBank::SetInput(long index, float* buffer) {
    if (buffer == nullptr) buffer = ZeroBuffer();
    if (index == 0) {
        input_ = buffer;
        for (CMultiModeFilter* f : first_)
            if (f) f->SetInput(0, buffer);
        for (CFilterModule* lp : lowPass_) {
            if (!lp) continue;
            lp->SetInput(0, buffer);
            lp->SetOutput(0, buffer);
        }
    } else if (index == 1) {
        throughLeft_ = buffer;
    } else if (index == 2) {
        throughRight_ = buffer;
    }
    return buffer;
}

float* CFilterBank::SetOutput(long index, float* buffer) {
    if (index == 0) left_ = buffer;
    if (index == 1) right_ = buffer;
    return buffer;
}

float* CFilterBank::SetControlInput(long index, float* buffer) {
    if (index >= 0 && index < kMaxBands) {
        levels_[index] = buffer;
    } else if (index == kMaxBands) {
        for (int i = 0; i < kMaxBands; ++i) {
            if (first_[i]) first_[i]->SetControlInput(0, buffer);
            if (second_[i]) second_[i]->SetControlInput(0, buffer);
        }
    }
    return buffer;
}

void CFilterBank::Update() {
    const long maxBlock = context_->GetMaxBlock();
    workRaw_.reset(GCheckAlloc(new (std::nothrow) float[maxBlock * kMaxBands + 4]()));
    work_ = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(workRaw_.get()) & ~uintptr_t{15}) + 16);

    for (int k = 0; k < 2; ++k) lowPass_[k] = GCheckAlloc(new (std::nothrow) CFilterModule(context_));
    for (int i = 0; i < kMaxBands; ++i) {
        first_[i] = GCheckAlloc(new (std::nothrow) CMultiModeFilter(context_, false));
        second_[i] = GCheckAlloc(new (std::nothrow) CMultiModeFilter(context_, false));
    }
    for (int i = 0; i < kMaxBands; ++i) {
        for (CMultiModeFilter* f : {first_[i], second_[i]}) {
            f->Update();
            f->SetResonanceLaw(1);
            f->SetStabilityCompensation(1);
            f->SetFrequencyLimit(0.85f);
        }
        float* slot = work_ + i * maxBlock;
        first_[i]->SetInput(0, input_);
        first_[i]->SetOutput(0, slot);
        first_[i]->SetLayout(0);
        second_[i]->SetInput(0, slot);
        second_[i]->SetOutput(0, slot);
        second_[i]->SetLayout(2);
    }
    // Fourth-order Butterworth at 10 kHz as two second-order sections.
    const float damping[2] = {1.8478f, 0.7654f};
    for (int k = 0; k < 2; ++k) {
        lowPass_[k]->Update();
        lowPass_[k]->SetType(CFilterModule::kPrototypeLowPass);
        lowPass_[k]->SetPrototype(damping[k], 1.0f);
        lowPass_[k]->SetFrequency(10000.0f);
        lowPass_[k]->SetInput(0, input_);
        lowPass_[k]->SetOutput(0, input_);
    }
}

void CFilterBank::Reset() {
    for (int i = 0; i < kMaxBands; ++i) {
        if (first_[i]) first_[i]->Reset();
        if (second_[i]) second_[i]->Reset();
    }
    for (CFilterModule* lp : lowPass_)
        if (lp) lp->Reset();
}

void CFilterBank::SetBands(float bands, float lowHz, float highHz, float spread, float resonance,
                           float width, float centre) {
    int32_t n = static_cast<int32_t>(bands);
    if (n < 1) n = 1;
    if (n > kMaxBands) n = kMaxBands;
    bandCount_ = n;

    double high = highHz, low = lowHz;
    if (spread >= 1.0f) {
        high *= spread;
        low /= spread;
    } else {
        // Shrink the range towards its geometric middle.
        const double L = std::log10(high), l = std::log10(low), m = (L + l) / 2;
        high = std::pow(10.0, (L - m) * (spread - 1.0) + L);
        low = std::pow(10.0, (l - m) * (spread - 1.0) + l);
    }
    const double r = std::pow(high / low, 1.0 / n);
    const double s = std::sqrt(r);
    const double h = s / (r - 1.0);
    double d = -6600.0 * h - 1089.0 + 10000.0 * h * h;
    if (d < 0.0) d = 0.0;
    const float q = static_cast<float>(0.7575 * h + 0.25 + 0.00756999989972 * std::sqrt(d));
    bandQ_ = q;
    const double stagger = 1.0 - 0.5 / q;

    for (int i = 0; i < n; ++i) {
        const double fc = low * s * std::pow(r, i);
        centreHz_[i] = static_cast<float>(fc);
        if (!first_[i]) continue;
        first_[i]->SetFrequency(FrequencyPosition(stagger * fc));
        first_[i]->SetQ(q * resonance);
        first_[i]->SetModeGain(resonance);
        first_[i]->SetMode(kBandPassMode);
        second_[i]->SetFrequency(FrequencyPosition(fc / stagger));
        second_[i]->SetQ(q * resonance);
        second_[i]->SetModeGain(10.0f);
        second_[i]->SetMode(kBandPassMode);
    }
    SetLowBandMode(lowBandMode_);
    SetHighBandMode(highBandMode_);

    // Two walkers move outwards from the middle band, reflecting at 0 and 1.
    const float step = n > 1 ? width / static_cast<float>(n - 1) : 0.0f;
    const int i0 = static_cast<int>((n - 1) * 0.5f + 0.5f);
    float up = centre, down = centre, upStep = step, downStep = -step;
    if (n % 2 == 0) {
        up = centre + step / 2;
        down = centre - step / 2;
    }
    auto reflect = [](float& value, float& walkStep) {
        if (value > 1.0f) {
            value = 2.0f - value;
            walkStep = -walkStep;
        } else if (value < 0.0f) {
            value = -value;
            walkStep = -walkStep;
        }
    };
    for (int k = 0; i0 + k < n; ++k) {
        pan_[i0 + k] = up;
        pan_[n - i0 - 1 - k] = down;
        up += upStep;
        down += downStep;
        reflect(up, upStep);
        reflect(down, downStep);
    }
}

void CFilterBank::SetLowBandMode(long flag) {
    lowBandMode_ = static_cast<int32_t>(flag);
    const long mode = flag == 1 ? kLowBandMode : kBandPassMode;
    if (first_[0]) {
        first_[0]->SetMode(mode);
        second_[0]->SetMode(mode);
    }
}

void CFilterBank::SetHighBandMode(long flag) {
    highBandMode_ = static_cast<int32_t>(flag);
    const long mode = flag == 1 ? kHighBandMode : kBandPassMode;
    const int last = bandCount_ - 1;
    if (first_[last]) {
        first_[last]->SetMode(mode);
        second_[last]->SetMode(mode);
    }
}

void CFilterBank::SetBandActive(unsigned long band, bool on) {
    if (band < static_cast<unsigned long>(kMaxBands)) active_[band] = on;
}

float CFilterBank::Saturate(float x) {
    float t = x;
    bool clamped = false;
    if (t > 1.0f) {
        t = 1.0f;
        clamped = true;
    } else if (t < -1.0f) {
        t = -1.0f;
        clamped = true;
    }
    float u = clamped ? 1.0f : t * t;
    u += 1e-10f;
    return t < 0.0f ? t * (1.0f - 0.333f * u) : t * (1.0f - 0.142857f * u * u * u);
}

void CFilterBank::MixBand(int band, long frames) {
    const float* x = work_ + band * context_->GetMaxBlock();
    const float p = pan_[band];
    for (long j = 0; j < frames; ++j) {
        const float y = distortion_ ? Saturate(x[j]) : x[j];
        left_[j] += (1.0f - p) * y;
        right_[j] += p * y;
    }
}

// One path serves every processor: the bands run one after another.
void CFilterBank::Process() {
    if (!work_) return;
    const long frames = context_->GetBlockLength();
    const long control = context_->GetControlBlock();
    const long maxBlock = context_->GetMaxBlock();
    lowPass_[0]->Process();
    lowPass_[1]->Process();
    for (int i = 0; i < bandCount_; ++i)
        if (active_[i]) first_[i]->Process();
    for (int i = 0; i < bandCount_; ++i) {
        if (!active_[i]) continue;
        float* slot = work_ + i * maxBlock;
        for (long start = 0, step = 0; start < frames; start += control, ++step) {
            const long end = start + control < frames ? start + control : frames;
            const float level = levels_[i][step];
            for (long j = start; j < end; ++j) slot[j] *= level;
        }
    }
    if (slope_ == 1.0f)
        for (int i = 0; i < bandCount_; ++i)
            if (active_[i]) second_[i]->Process();
    for (long j = 0; j < frames; ++j) {
        left_[j] = throughLeft_[j];
        right_[j] = throughRight_[j];
    }
    for (int i = 0; i < bandCount_; ++i)
        if (active_[i]) MixBand(i, frames);
}
