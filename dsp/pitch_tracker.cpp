#include "dsp/pitch_tracker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

#include "dsp/time_constant.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {
constexpr double kSemitonesPerDecade = 39.86313714;  // 12 / log10(2)

// A missing note (no pitch, or none found) deviates by nothing: its ratio of
// 0 has no logarithm, and the cents of a ratio beyond any long are no note
// either.
long DeviationCents(float deviation) {
    const double cents = std::log10(deviation + 1.0) * 3986.313714 + 0.5;
    return std::isfinite(cents) && std::fabs(cents) < 1.0e9 ? static_cast<long>(cents) : 0;
}
}  // namespace

CPitchTracker::CPitchTracker(CProcData* procData, long channels)
    : CDSPModule(procData),
      highest_(4000.0f * procData->GetSampleRateReciprocal()),
      lowest_(40.0f * procData->GetSampleRateReciprocal()),
      inputs_(GCheckAlloc(new (std::nothrow) float*[channels > 0 ? channels : 1])),
      channels_(static_cast<int32_t>(channels > 0 ? channels : 0)),
      frames_(GCheckAlloc(new (std::nothrow) std::unique_ptr<float[]>[channels > 0 ? channels : 1])) {
    for (long c = 0; c < channels_; ++c) inputs_[c] = ScratchBuffer();
    for (float*& out : outputs_) out = ScratchBuffer();
    for (uint32_t& flags : noteFlags_) flags = 1;
}

CPitchTracker::~CPitchTracker() = default;

float* CPitchTracker::SetInput(long index, float* buffer) {
    if (index < 0 || index >= channels_) return buffer;
    inputs_[index] = buffer ? buffer : ZeroBuffer();
    return inputs_[index];
}

float* CPitchTracker::SetOutput(long index, float* buffer) {
    if (index < 0 || index > 3) return buffer;
    outputs_[index] = buffer;
    return buffer;
}

long CPitchTracker::HistoryCapacity(double seconds) const {
    const double hopSeconds =
        static_cast<double>(FrameLength() / overlap_) / context_->GetSampleRate();
    return static_cast<long>(seconds / hopSeconds);
}

void CPitchTracker::Update() {
    highest_ = 500.0f * context_->GetSampleRateReciprocal();
    smoothing_ = 1.0f;
    for (uint32_t& flags : noteFlags_) flags = 1;
    SetReferencePitch(440.0f);
    for (long c = 0; c < channels_; ++c)
        frames_[c].reset(GCheckAlloc(new (std::nothrow) float[kMaxFrame]()));
    analysis_.reset(GCheckAlloc(new (std::nothrow) float[kMaxFrame]()));
    window_.reset(GCheckAlloc(new (std::nothrow) float[kMaxFrame]()));
    SetOrder(frameOrder_);
    const long capacity = HistoryCapacity(1.0);
    pitchHistory_ = std::make_unique<CValueHistory>(capacity);
    correctedHistory_ = std::make_unique<CValueHistory>(capacity);
    pitchHistory_->Resize(0);
    correctedHistory_->Resize(0);
    SetTolerance(10.0f);
}

void CPitchTracker::Reset() {
    nearestDeviation_ = 0.0f;
    targetOctave_ = targetNote_ = -1;
    ResetHook();
    fill_ = static_cast<int32_t>(FrameLength());
    detected_ = target_ = smoothed_ = 0.0f;
    correctionCents_ = 0.0f;
    if (pitchHistory_) pitchHistory_->Clear();
    if (correctedHistory_) correctedHistory_->Clear();
    for (long c = 0; c < channels_; ++c)
        if (frames_[c]) std::fill_n(frames_[c].get(), kMaxFrame, 0.0f);
    clarity_ = 0.0f;
}

bool CPitchTracker::Analyse(float*, float*) { return false; }

float CPitchTracker::GetFrequency() const { return detected_ * context_->GetSampleRate(); }

void CPitchTracker::SetOrder(long order) {
    if (order <= 0) return;
    const bool wasEnabled = IsEnabled();
    SetEnabled(false);
    frameOrder_ = static_cast<int32_t>(std::min(order, 13L));
    OrderChanged(order);
    BuildWindow();
    SetEnabled(wasEnabled);
}

void CPitchTracker::SetWindowType(long type) {
    windowType_ = static_cast<int32_t>(type);
    BuildWindow();
}

void CPitchTracker::SetWindowWidth(float share) {
    windowWidth_ = share;
    BuildWindow();
}

void CPitchTracker::BuildWindow() {
    if (!window_) return;
    std::fill_n(window_.get(), kMaxFrame, 0.0f);
    const long n = FrameLength();
    const long a = static_cast<long>(n * (0.5 - 0.5 * windowWidth_));
    const long b = n - a;
    if (b <= a) return;
    for (long i = a; i < b; ++i) {
        const double t = static_cast<double>(i - a) / static_cast<double>(b - a);
        double w;
        switch (windowType_) {
            case 0: w = 1.0; break;
            case 1: w = t < 0.5 ? 2.0 * t : 2.0 * (1.0 - t); break;
            case 3: w = 0.54 - 0.46 * std::cos(6.28318530718 * t); break;
            case 4: w = 0.42 - 0.5 * std::cos(6.28318530718 * t) + 0.08 * std::cos(12.56637061436 * t); break;
            default: w = 0.5 - 0.5 * std::cos(6.28318530718 * t); break;
        }
        window_[i] = static_cast<float>(w);
    }
}

void CPitchTracker::SetOverlap(long n) {
    long k = 1;
    while (k * 2 <= n && k < 16) k *= 2;
    overlap_ = static_cast<int32_t>(k);
}

void CPitchTracker::SetHighestFrequency(float hz) { highest_ = hz * context_->GetSampleRateReciprocal(); }
void CPitchTracker::SetLowestFrequency(float hz) { lowest_ = hz * context_->GetSampleRateReciprocal(); }

void CPitchTracker::SetSmoothingTime(float ms) {
    smoothing_ = TimeConstant(ms, context_->GetSampleRate() / static_cast<float>(context_->GetControlBlock()));
}

void CPitchTracker::SetResponseTime(float ms) {
    smoothing_ = TimeConstant(0.0f, 1.0f);
    const long length = HistoryCapacity(std::min(ms / 1000.0, 1.0));
    if (pitchHistory_) pitchHistory_->Resize(length);
    if (correctedHistory_) correctedHistory_->Resize(length);
}

void CPitchTracker::SetHistoryLength(long n) {
    for (CValueHistory* h : {pitchHistory_.get(), correctedHistory_.get()}) {
        if (!h) continue;
        h->Resize(n);
        h->Clear();
    }
}

void CPitchTracker::SetReferencePitch(float hz) {
    reference_ = hz;
    const double base = static_cast<double>(hz) / context_->GetSampleRate();
    for (int k = 0; k < kNotes; ++k) noteTable_[k] = static_cast<float>(base * std::pow(2.0, (k - 45) / 12.0));
}

void CPitchTracker::SetTolerance(float cents) {
    tolerance_ = static_cast<float>(std::pow(10.0, cents * 0.0002508583297));
}

void CPitchTracker::SetCorrection(float strength) {
    strength_ = strength;
    correctionEnabled_ = strength != 0.0f;
}

void CPitchTracker::SetNoteAllowed(long note, bool on) {
    if (note < 0 || note > 11) return;
    noteFlags_[note] = on ? (noteFlags_[note] | 1u) : (noteFlags_[note] & ~1u);
}

void CPitchTracker::SetNoteUnpulled(long note, bool on) {
    if (note < 0 || note > 11) return;
    noteFlags_[note] = on ? (noteFlags_[note] | 2u) : (noteFlags_[note] & ~2u);
}

void CPitchTracker::GetNearestNote(long* octave, long* note, long* cents) const {
    if (octave) *octave = nearestOctave_;
    if (note) *note = nearestNote_;
    if (cents) *cents = DeviationCents(nearestDeviation_);
}

void CPitchTracker::GetTargetNote(long* octave, long* note, long* cents) const {
    if (octave) *octave = targetOctave_;
    if (note) *note = targetNote_;
    if (cents) *cents = DeviationCents(targetDeviation_);
}

void CPitchTracker::GetCorrectionCents(long* cents) const {
    if (cents) *cents = static_cast<long>(correctionCents_ + 0.5f);
}

void CPitchTracker::GetEvents(bool* unvoicedSeen, bool* second, bool* unstable, bool* fourth, bool* fifth) {
    if (unvoicedSeen) *unvoicedSeen = unvoicedSeen_;
    if (second) *second = false;
    if (unstable) *unstable = unstable_;
    if (fourth) *fourth = false;
    if (fifth) *fifth = false;
    unvoicedSeen_ = false;
}

void CPitchTracker::ClearNearestNote() {
    nearestDeviation_ = 0.0f;
    nearestOctave_ = nearestNote_ = -1;
}

void CPitchTracker::FindNearestNote(float x) {
    // Silence has no pitch: no note is nearest to it.
    if (!(x > 0.0f) || !std::isfinite(x)) {
        ClearNearestNote();
        return;
    }
    float best = 10000.0f;
    for (int k = 0; k < kNotes; ++k) {
        const float e = noteTable_[k];
        const float deviation = (x - e) / e;
        if (std::fabs(deviation) < std::fabs(best)) {
            best = deviation;
            nearestOctave_ = k / 12;
            nearestNote_ = k % 12;
        }
    }
    nearestDeviation_ = best;
}

bool CPitchTracker::Quantize(float* frequency) {
    const float f = *frequency;
    FindNearestNote(f);
    if (nearestOnly) return true;
    if (f == 0.0f) return false;

    int above = -1, below = -1;
    float aboveRatio = 0.0f, belowRatio = 0.0f;
    for (int k = 0; k < kNotes; ++k) {
        if (!(noteFlags_[k % 12] & 1u)) continue;
        const float ratio = noteTable_[k] / f;
        if (ratio >= 1.0f) {
            if (above < 0 || ratio < aboveRatio) {
                above = k;
                aboveRatio = ratio;
            }
        } else if (below < 0 || ratio > belowRatio) {
            below = k;
            belowRatio = ratio;
        }
    }
    if (above < 0 || below < 0) return false;

    const int steps = above - below;
    const float tolerance = std::pow(tolerance_, static_cast<float>(steps >= 1 && steps <= 6 ? steps : 7));
    const float product = aboveRatio * belowRatio;
    if (1.0f / tolerance < product && product < tolerance) {
        // Near the middle between two allowed notes: name it, pull nowhere.
        targetOctave_ = nearestOctave_;
        targetNote_ = nearestNote_;
        targetDeviation_ = 1.0f;
        return true;
    }
    const int chosen = aboveRatio <= 1.0f / belowRatio ? above : below;
    const float note = noteTable_[chosen];
    targetDeviation_ = (f - note) / note;
    const bool changed = chosen / 12 != targetOctave_ || chosen % 12 != targetNote_;
    targetOctave_ = chosen / 12;
    targetNote_ = chosen % 12;
    if (noteFlags_[chosen % 12] == 1u) *frequency = f + strength_ * (note - f);
    return changed;
}

float CPitchTracker::RelativeCents(float ratio) const {
    if (ratio <= 0.0f) return -16000.0f;
    return static_cast<float>(std::log10(ratio) * kSemitonesPerDecade * 100.0);
}

void CPitchTracker::NewTarget(bool unvoiced) {
    bool changed = false;
    bool forcedUnvoicedState = false;
    const float detected = detected_;
    const float plain = relativeOutput ? 0.0f : detected;
    const bool withHistory = pitchHistory_ && pitchHistory_->GetLength() > 0;
    if (!correctionEnabled_) {
        target_ = plain;
    } else if (!withHistory) {
        float target = detected;
        if (!unvoiced) changed = Quantize(&target);
        target_ = target;
        if (relativeOutput && detected > 0.0f) {
            const float ratio = target / detected;
            correctionCents_ = RelativeCents(ratio);
            target_ = ratio - 1.0f;
        }
    } else if (unvoiced) {
        pitchHistory_->Clear();
        correctedHistory_->Clear();
        target_ = plain;
        correctionCents_ = 0.0f;
        forcedUnvoicedState = true;
    } else {
        const float semitones = detected > 0.0f ? static_cast<float>(std::log10(detected) * kSemitonesPerDecade) : -160.0f;
        const float fill = pitchHistory_->Push(semitones);
        if (fill > 0.0f && pitchHistory_->StdDev() > stabilityThreshold) {
            unstable_ = true;
            smoothed_ = target_ = plain;
            forcedUnvoicedState = true;
        } else {
            if (unstable_) {
                unstable_ = false;
                pitchHistory_->Clear();
                correctedHistory_->Clear();
                pitchHistory_->Push(semitones);
            }
            float q = detected;
            changed = Quantize(&q);
            const float F = correctedHistory_->Push(q);
            float target = correctedHistory_->Mean() * F + detected * (1.0f - F);
            if (relativeOutput) {
                const float meanPitch = static_cast<float>(std::pow(10.0, pitchHistory_->Mean() * 0.025085832971));
                const float reference = detected * (1.0f - F) + F * meanPitch;
                if (reference != 0.0f) {
                    correctionCents_ = RelativeCents(target / reference);
                    target = target / reference - 1.0f;
                } else {
                    correctionCents_ = 0.0f;
                    target = 0.0f;
                }
            }
            target_ = target;
        }
    }
    if (forcedUnvoicedState) {
        state_ = kUnvoiced;
    } else if (changed || (!unvoiced && state_ == kUnvoiced)) {
        state_ = kNewNote;
    } else {
        state_ = unvoiced ? kUnvoiced : kSteady;
    }
}

void CPitchTracker::AnalyseFrames(bool fresh) {
    const long n = FrameLength();
    const long hop = n / overlap_;
    // The sum starts from zero, as it always has (0 + -0 is +0).
    float* sum = analysis_.get();
    if (channels_ > 0) {
        const float* first = frames_[0].get();
        for (long i = 0; i < n; ++i) sum[i] = 0.0f + first[i];
    } else {
        std::fill_n(sum, n, 0.0f);
    }
    for (long c = 1; c < channels_; ++c)
        for (long i = 0; i < n; ++i) analysis_[i] += frames_[c][i];
    bool unvoiced;
    if (hold) {
        unvoiced = true;
    } else if (fresh && context_->GetBlockPosition() == 0) {
        unvoiced = false;  // straight after Reset at the start: no analysis
    } else {
        unvoiced = Analyse(&detected_, analysis_.get());
    }
    for (long c = 0; c < channels_; ++c) std::copy(frames_[c].get() + hop, frames_[c].get() + n, frames_[c].get());
    fill_ = static_cast<int32_t>(n - hop);
    if (unvoiced) unvoicedSeen_ = true;
    NewTarget(unvoiced);
}

// The target holds for the whole run, so once a step leaves the smoothed
// value exactly as it was, every later step would too: the rest of the run
// is filled with it.
long CPitchTracker::WriteOutputs(long outIndex, long steps) {
    long k = 0;
    bool settled = false;
    for (; k < steps && (!settled || plainReference); ++k, ++outIndex) {
        const float previous = smoothed_;
        smoothed_ = smoothed_ + (target_ - smoothed_ + 1e-10f) * smoothing_;
        settled = std::bit_cast<uint32_t>(smoothed_) == std::bit_cast<uint32_t>(previous);
        outputs_[0][outIndex] = smoothed_;
        outputs_[1][outIndex] = detected_;
        outputs_[2][outIndex] = static_cast<float>(state_);
        outputs_[3][outIndex] = clarity_;
    }
    const long rest = steps - k;
    // In the order the outputs were written, should two share a buffer.
    std::fill_n(outputs_[0] + outIndex, rest, smoothed_);
    std::fill_n(outputs_[1] + outIndex, rest, detected_);
    std::fill_n(outputs_[2] + outIndex, rest, static_cast<float>(state_));
    std::fill_n(outputs_[3] + outIndex, rest, clarity_);
    return outIndex + rest;
}

void CPitchTracker::Process() {
    if (!IsEnabled() || !analysis_) return;
    const long frames = context_->GetBlockLength();
    const long control = context_->GetControlBlock();
    const long n = FrameLength();
    long position = 0, outIndex = 0;
    do {
        const long chunk = std::min(n - fill_, frames - position);
        for (long c = 0; c < channels_; ++c)
            std::copy_n(inputs_[c] + position, chunk, frames_[c].get() + fill_);
        outIndex = WriteOutputs(outIndex, chunk / control);
        const bool fresh = position == 0 && fill_ == n;
        position += chunk;
        fill_ += static_cast<int32_t>(chunk);
        if (fill_ == n) {
            frameStart_ = static_cast<int64_t>(context_->GetBlockPosition()) + position - n;
            AnalyseFrames(fresh);
        }
    } while (position < frames);
}
