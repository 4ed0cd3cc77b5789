#include "plugins/modulation-pitch/organ_vibrato_core.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/filter_module.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kDryLift = 1.45f;

struct ModeRow {
    float mix, k1, k, depth, tone;
    int exponent;
};
// V1/C1, V2/C2, V3/C3; the vibrato modes take all of the swept signal.
constexpr ModeRow kRows[3] = {{0.55f, 1.125f, -0.125f, 0.366f, 0.26f, 9},
                              {0.35f, 1.25f, -0.25f, 0.55f, 0.4f, 5},
                              {0.35f, 1.0f, 0.0f, 0.833f, 0.5f, 0}};

long LineLength(float sampleRate) {
    const long wanted = static_cast<long>(sampleRate * 0.1f);
    long length = 1;
    while (length < wanted) length <<= 1;
    return length;
}

std::unique_ptr<CFilterModule> Filter(CProcData* context) {
    return std::unique_ptr<CFilterModule>(GCheckAlloc(new (std::nothrow) CFilterModule(context)));
}

}  // namespace

COrganVibratoCore::COrganVibratoCore(CProcData* context)
    : CDSPModule(context),
      lowPassA_(Filter(context)),
      lowPassB_(Filter(context)),
      shelf_(Filter(context)),
      input_(ZeroBuffer()),
      output_(ScratchBuffer()),
      length_(LineLength(context->GetSampleRate())),
      range_(0.0012f * context->GetSampleRate()) {
    const size_t block = static_cast<size_t>(context->GetMaxBlock());
    line_.assign(static_cast<size_t>(length_), 0.0f);
    for (auto* buffer : {&lfo_, &control_, &lowPassed_, &tap_, &dry_}) buffer->assign(block, 0.0f);
    // An LFO of 6.866 Hz until a rate is set.
    step_ = 13.732f / context->GetSampleRate();
    // Two sections of a fourth-order Bessel low pass at 2800 Hz.
    const float sections[2][2] = {{1.3397f, 0.4889f}, {0.7743f, 0.3890f}};
    CFilterModule* lowPasses[2] = {lowPassA_.get(), lowPassB_.get()};
    for (int i = 0; i < 2; ++i) {
        lowPasses[i]->SetType(CFilterModule::kPrototypeLowPass);
        lowPasses[i]->SetPrototype(sections[i][0], sections[i][1]);
        lowPasses[i]->SetFrequency(2800.0f);
        lowPasses[i]->SetOutputMode(CFilterModule::kOverwrite);
    }
    lowPassA_->SetInput(0, tap_.data());
    lowPassA_->SetOutput(0, lowPassed_.data());
    lowPassB_->SetInput(0, lowPassed_.data());
    lowPassB_->SetOutput(0, lowPassed_.data());
    shelf_->SetType(CFilterModule::kFirstOrderHighShelf);
    shelf_->SetOutputMode(CFilterModule::kOverwrite);
    shelf_->SetGain(6.0f);
    shelf_->SetFrequency(4200.0f);
    shelf_->SetInput(0, dry_.data());
    shelf_->SetOutput(0, dry_.data());
}

COrganVibratoCore::~COrganVibratoCore() = default;

float* COrganVibratoCore::SetInput(long index, float* buffer) {
    if (index != 0) return buffer;
    input_ = buffer ? buffer : ZeroBuffer();
    return input_;
}

float* COrganVibratoCore::SetOutput(long index, float* buffer) {
    if (index != 0) return buffer;
    output_ = buffer ? buffer : ScratchBuffer();
    return output_;
}

void COrganVibratoCore::Reset() {
    std::fill(line_.begin(), line_.end(), 0.0f);
    value_ = 0.0f;
    direction_ = 1.0f;
    write_ = 0;
    readBase_ = 0.0f;
    lowPassA_->Reset();
    lowPassB_->Reset();
    shelf_->Reset();
}

void COrganVibratoCore::RecomputeWet() { wet_ = mix_ >= 1.0f ? 1.0f : (intensity_ + 1.0f) * mix_; }

void COrganVibratoCore::SetMode(long mode) {
    if (mode == kC0) {
        mix_ = 0.0f;  // the swept path takes no share; the rest stays as it was
    } else if (mode >= kV1 && mode <= kC3) {
        const ModeRow& row = kRows[(mode - 1) / 2];
        const bool vibrato = (mode % 2) == 1;
        mix_ = vibrato ? 1.0f : row.mix;
        k1_ = row.k1;
        k_ = row.k;
        exponent_ = row.exponent;
        depth_ = row.depth;
        tone_ = row.tone;
    }
    RecomputeWet();
}

void COrganVibratoCore::SetChorusIntensity(float intensity) {
    intensity_ = intensity;
    RecomputeWet();
}

void COrganVibratoCore::SetRate(float hz) { step_ = 2.0f * hz / context_->GetSampleRate(); }

float COrganVibratoCore::GetPhase() const { return direction_ == 1.0f ? 0.25f + 0.5f * value_ : 0.75f - 0.5f * value_; }

void COrganVibratoCore::SetPhase(float phase) {
    if (phase >= 0.5f) {
        direction_ = -1.0f;
        value_ = 1.5f - 2.0f * phase;
    } else {
        direction_ = 1.0f;
        value_ = 2.0f * phase - 0.5f;
    }
}

void COrganVibratoCore::Process() {
    const long n = std::min(context_->GetBlockLength(), static_cast<long>(dry_.size()));
    const float k5 = exponent_ == 5 ? k_ : 0.0f, k9 = exponent_ == 9 ? k_ : 0.0f;
    float step = direction_ * step_;
    for (long f = 0; f < n; ++f) {
        value_ += step;
        if (direction_ * value_ >= 0.5f) {
            value_ = direction_ - value_;
            step = -step;
            direction_ = -direction_;
        }
        const float g = 2.0f * value_, g2 = g * g, g4 = g2 * g2, g5 = g4 * g, g9 = g5 * g4;
        lfo_[f] = 0.5f + 0.5f * (k1_ * g + k5 * g5 + k9 * g9);
        control_[f] = lfo_[f] * tone_;
        dry_[f] = kDryLift * input_[f];
    }
    shelf_->Process();
    // The line is written downwards: higher indexes hold older samples.
    const float top = static_cast<float>(length_ - 1);
    for (long f = 0; f < n; ++f) {
        line_[write_] = dry_[f];
        float p = depth_ * lfo_[f] * range_ + readBase_;
        if (p > top) p -= static_cast<float>(length_);
        const long j = static_cast<long>(p);
        const long j2 = j + 1 > length_ - 1 ? j + 1 - length_ : j + 1;
        tap_[f] = line_[j] - (p - static_cast<float>(j)) * (line_[j] - line_[j2]);
        --write_;
        readBase_ -= 1.0f;
        if (write_ < 0) {
            write_ += length_;
            readBase_ += static_cast<float>(length_);
        }
    }
    lowPassA_->Process();
    lowPassB_->Process();
    for (long f = 0; f < n; ++f) {
        const float c = control_[f];
        const float swept = (1.0f - c) * tap_[f] + c * lowPassed_[f];
        output_[f] = (1.0f - wet_) * dry_[f] + wet_ * swept;
    }
}
