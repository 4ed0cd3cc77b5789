#include "dsp/quad_oscillator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "plugin-framework/proc_data.h"

namespace {

constexpr long kEntries = CQuadOscillator::kTableLength + 3;
constexpr float kLength = static_cast<float>(CQuadOscillator::kTableLength);

// Entry i holds angle (i - 1) steps, so that the four points around any
// whole phase 0 .. 1023 lie inside the table. Built once, never changed:
// every oscillator reads it without locking.
const std::array<CQuadOscillator::TPair, kEntries>& Table() {
    static const std::array<CQuadOscillator::TPair, kEntries> table = [] {
        std::array<CQuadOscillator::TPair, kEntries> t{};
        const double step = 2.0 * 3.14159265359 / static_cast<double>(CQuadOscillator::kTableLength);
        for (long i = 0; i < kEntries; ++i) {
            const double angle = static_cast<double>(i - 1) * step;
            t[i] = {static_cast<float>(std::sin(angle)), static_cast<float>(std::cos(angle))};
        }
        return t;
    }();
    return table;
}

// Keeps the phase in [0, 1024) whatever the increment did to it.
float Wrapped(float phase) {
    if (phase >= kLength) phase -= kLength;
    if (phase < 0.0f) phase += kLength;
    return phase >= 0.0f && phase < kLength ? phase : 0.0f;
}

}  // namespace

CQuadOscillator::CQuadOscillator(CProcData* context)
    : CNoteFrequencyModule(context), sine_(ScratchBuffer()), second_(ScratchBuffer()), increment_(ZeroBuffer()),
      pitch_(ZeroBuffer()) {
    SetScale(kLength);
    Table();
    Reset();
}

float* CQuadOscillator::SetOutput(long index, float* buffer) {
    float* effective = buffer ? buffer : ScratchBuffer();
    if (index == kSineOutput) sine_ = effective;
    else if (index == kSecondOutput) second_ = effective;
    return effective;
}

float* CQuadOscillator::SetInput(long index, float* buffer) {
    if (index == kNoteModulationInput) return CNoteFrequencyModule::SetControlInput(0, buffer);
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index == kIncrementInput) increment_ = effective;
    else if (index == kPitchInput) pitch_ = effective;
    return effective;
}

void CQuadOscillator::SetPhaseOffset(float turns) {
    if (turns == 0.25f) {
        offsetCos_ = 0.0f, offsetSin_ = 1.0f;
    } else if (turns == 0.75f) {
        offsetCos_ = 0.0f, offsetSin_ = -1.0f;
    } else if (turns == 0.0f) {
        offsetCos_ = 1.0f, offsetSin_ = 0.0f;
    } else if (turns == 0.5f) {
        offsetCos_ = -1.0f, offsetSin_ = 0.0f;
    } else {
        const double angle = 6.28318530718 * static_cast<double>(turns);
        offsetCos_ = static_cast<float>(std::cos(angle));
        offsetSin_ = static_cast<float>(std::sin(angle));
    }
}

void CQuadOscillator::SetNote(float note) {
    CNoteFrequencyModule::SetNote(note);
    UpdateStaticIncrement();
}

void CQuadOscillator::SetNoteAndFlag(float note, bool flag) {
    CNoteFrequencyModule::SetNoteAndFlag(note, flag);
    UpdateStaticIncrement();
}

void CQuadOscillator::SetFine(float cents) {
    CNoteFrequencyModule::SetFine(cents);
    UpdateStaticIncrement();
}

void CQuadOscillator::SetOffsetHz(float hz) {
    CNoteFrequencyModule::SetOffsetHz(hz);
    UpdateStaticIncrement();
}

// The conversion of the note alone, in the conversion's own order of
// operations (so that the two cancel to the bit), without its lower limit
// at 0.
void CQuadOscillator::UpdateStaticIncrement() {
    const float value =
        (TableFrequency(indexBase_ + fine_ + 0.0f) + offsetHz_) * (scale_ * context_->GetSampleRateReciprocal());
    staticIncrement_ = std::min(0.5f * scale_, value);
}

void CQuadOscillator::Reset() {
    phase_ = 0.0f;
    LoadCache(Table().data(), 0);
    UpdateStaticIncrement();
}

void CQuadOscillator::ProcessGroup(long, long, CDSPModule**) { Process(); }

void CQuadOscillator::Process() {
    if (!IsEnabled()) return;
    // Again here: the rate may have been set after the last note setter,
    // and the note's share must cancel against a conversion at that rate.
    UpdateStaticIncrement();
    CNoteFrequencyModule::Process();
    const float* noteIncrement = GetResultBuffer();
    const double still = staticIncrement_;
    const long frames = context_->GetBlockLength();
    const long m = context_->GetControlBlock();
    const long steps = context_->GetControlSteps(frames);
    const bool pitched = pitch_ != ZeroBuffer();
    const TPair* table = Table().data();
    float phase = phase_;
    for (long j = 0; j < steps; ++j) {
        // In double precision the note's share cancels exactly when nothing
        // modulates it, leaving the increment input as it came.
        double inc = (static_cast<double>(noteIncrement[j]) + static_cast<double>(increment_[j])) - still;
        if (pitched) inc *= std::exp2(static_cast<double>(pitch_[j]) / 12.0);
        // Half a turn per sample is the fastest meaningful rate either way.
        const float step = std::isfinite(inc) ? static_cast<float>(std::clamp(inc, -512.0, 512.0)) : 0.0f;
        const long end = std::min(frames, (j + 1) * m);
        for (long k = j * m; k < end; ++k) {
            const long i = static_cast<long>(phase);
            if (i != cachedIndex_) LoadCache(table, i);
            // Four-point Lagrange weights for the points -1, 0, 1 and 2.
            const float h = phase - static_cast<float>(i);
            const float h2 = h * h, h3 = h2 * h;
            const float w0 = -h * (1.0f / 3.0f) + h2 * 0.5f - h3 * (1.0f / 6.0f);
            const float w1 = 1.0f - h * 0.5f - h2 + h3 * 0.5f;
            const float w2 = h + h2 * 0.5f - h3 * 0.5f;
            const float w3 = (h3 - h) * (1.0f / 6.0f);
            sine_[k] = w0 * cacheSin_[0] + w1 * cacheSin_[1] + w2 * cacheSin_[2] + w3 * cacheSin_[3];
            second_[k] = w0 * cacheCos_[0] + w1 * cacheCos_[1] + w2 * cacheCos_[2] + w3 * cacheCos_[3];
            phase = Wrapped(phase + step);
        }
    }
    phase_ = phase;
    TurnSecondOutput(frames);
}

void CQuadOscillator::TurnSecondOutput(long frames) {
    if (offsetCos_ == 0.0f && offsetSin_ == 1.0f) return;
    for (long k = 0; k < frames; ++k) second_[k] = offsetCos_ * sine_[k] + offsetSin_ * second_[k];
}
