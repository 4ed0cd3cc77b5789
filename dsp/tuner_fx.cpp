#include "dsp/tuner_fx.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>

#include "dsp/multi_mode_filter.h"
#include "dsp/pitch_detector.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr long kContextMaxBlock = 4096;
constexpr long kControlBlock = 16;
constexpr float kHighestPitchHz = 10000.0f;
constexpr long kAnalysisOrder = 13;
constexpr long kHopDivisor = 2;
constexpr float kTrackingQ = 100.0f;
constexpr float kTrackingStartHz = 1000.0f;
// The crossing counter is wrapped so that the double positions keep their
// fraction of a sample however long the tone lasts.
constexpr long kCounterWrap = 10000;
// The analysis copy is limited far beyond full scale, so that absurd input
// cannot overflow the detector's spectra; the audio itself passes untouched.
constexpr float kAnalysisLimit = 1.0e4f;
constexpr double kNoCrossing = -1.0;

int64_t NowMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

uint64_t PackSum(float sum, float count) {
    return (static_cast<uint64_t>(std::bit_cast<uint32_t>(count)) << 32) | std::bit_cast<uint32_t>(sum);
}

}  // namespace

CTunerFX::CTunerFX(float sampleRate, long channels)
    : CDSPObject(CDSPObject::RateWord(sampleRate), channels, channels, nullptr, 0),
      channels_(channels),
      lastCrossing_(kNoCrossing),
      lastBlockUs_(NowMicroseconds()) {
    if (channels < 1) GCheckAlloc(nullptr);
    context_ = std::make_unique<CProcData>(kContextMaxBlock);
    context_->SetSampleRate(sampleRate);
    context_->SetControlBlock(kControlBlock);

    detector_ = std::make_unique<CPitchDetector>(context_.get(), 1);
    detector_->Update();
    detector_->SetCorrection(0.0f);  // name the nearest note, pull nowhere
    detector_->SetHighestFrequency(kHighestPitchHz);
    detector_->SetReferencePitch(reference_.load());
    detector_->SetOverlap(kHopDivisor);
    detector_->nearestOnly = true;
    detector_->SetOrder(kAnalysisOrder);

    filter_ = std::make_unique<CStateVariableFilter>(context_.get());
    filter_->Reset();
    filter_->SetParameters(kTrackingStartHz, 1.0f, kTrackingQ, CStateVariableFilter::kBandPass);
}

CTunerFX::~CTunerFX() = default;

void CTunerFX::Reset() {
    ClearCrossings();
    displayOctave_.store(0.0f);
    displaySemitone_.store(0.0f);
    centsSum_.store(0);
    detector_->Reset();
    detector_->ClearNearestNote();
}

void CTunerFX::ClearCrossings() {
    previousSample_ = 0.0f;
    lastCrossing_ = kNoCrossing;
    counterBase_ = 0;
    filter_->Reset();
}

long CTunerFX::SetReference(float hz) {
    if (!(hz >= kLowestReference && hz <= kHighestReference)) return -1;
    if (hz != reference_.load(std::memory_order_relaxed)) {
        reference_.store(hz, std::memory_order_relaxed);
        referencesAsked_.fetch_add(1, std::memory_order_release);
    }
    return 0;
}

bool CTunerFX::IsReferencePending() const {
    return referencesAsked_.load(std::memory_order_acquire) != referencesApplied_.load(std::memory_order_acquire);
}

void CTunerFX::ApplyReference() {
    if (IsReferencePending()) applyRequested_.store(true, std::memory_order_release);
}

void CTunerFX::ApplyRequestedReference() {
    if (!applyRequested_.exchange(false, std::memory_order_acquire)) return;
    // A reference asked for after this one stays pending for the next request.
    const uint32_t asked = referencesAsked_.load(std::memory_order_acquire);
    detector_->SetReferencePitch(reference_.load(std::memory_order_relaxed));
    referencesApplied_.store(asked, std::memory_order_release);
}

long CTunerFX::ProcessList(TBufferList& list) {
    lastBlockUs_.store(NowMicroseconds(), std::memory_order_relaxed);
    ApplyRequestedReference();
    const long n = list.frameCount;
    for (long offset = 0; offset < n; offset += kChunk) {
        const long frames = std::min(n - offset, kChunk);
        MixChunk(list, offset, frames);
        bool detected = false;
        long octave = lastOctave_, semitone = lastSemitone_, cents = lastCents_;
        if (!IsAnalysisSuspended() && !IsReferencePending())
            Analyse(mono_, static_cast<unsigned long>(frames), &detected, &octave, &semitone, &cents);
        StoreResult(detected, octave, semitone, cents);
    }
    return n;
}

void CTunerFX::MixChunk(TBufferList& list, long offset, long frames) {
    std::fill_n(mono_, frames, 0.0f);
    const float share = 1.0f / static_cast<float>(channels_);
    for (long c = 0; c < channels_; ++c) {
        const float* in = list.inputs ? list.inputs[c] : nullptr;
        float* out = list.outputs ? list.outputs[c] : nullptr;
        if (!in || !out) continue;
        if (in != out) std::copy_n(in + offset, frames, out + offset);
        for (long j = 0; j < frames; ++j) mono_[j] += in[offset + j] * share;
    }
    for (long j = 0; j < frames; ++j)
        mono_[j] = std::isfinite(mono_[j]) ? std::clamp(mono_[j], -kAnalysisLimit, kAnalysisLimit) : 0.0f;
}

void CTunerFX::Analyse(float* samples, unsigned long frames, bool* detected, long* octave, long* semitone,
                       long* cents) {
    context_->BeginBlock(static_cast<long>(frames), 0);
    detector_->SetInput(0, samples);
    detector_->Process();
    // The detector keeps its last frequency through unvoiced frames; its
    // state tells whether that frequency is a pitch now.
    *detected = detector_->GetState() != CPitchTracker::kUnvoiced && detector_->Detected() > 0.0f;
    if (*detected) {
        filter_->SetInput(0, samples);
        filter_->SetOutput(0, samples);
        filter_->SetFrequency(std::min(detector_->GetFrequency(), 0.45f * context_->GetSampleRate()));
        filter_->Process();
        MeasurePeriod(samples, frames);
    } else {
        ClearCrossings();
    }
    detector_->GetNearestNote(octave, semitone, cents);
}

void CTunerFX::MeasurePeriod(const float* samples, unsigned long frames) {
    float previous = previousSample_;
    double last = lastCrossing_;
    float frequency = 0.0f;
    for (unsigned long j = 0; j < frames; ++j) {
        const float x = samples[j];
        if (previous * x < 0.0f && x > previous) {
            const double position = -previous / (x - previous) + static_cast<double>(j + counterBase_);
            if (last >= 0.0) frequency = static_cast<float>(1.0 / (position - last));
            last = position;
        }
        previous = x;
    }
    // Only the last whole period of the chunk refines the note.
    if (frequency > 0.0f) detector_->FindNearestNote(frequency);
    counterBase_ += static_cast<long>(frames);
    lastCrossing_ = last;
    previousSample_ = previous;
    if (counterBase_ > kCounterWrap) {
        counterBase_ -= kCounterWrap;
        if (lastCrossing_ >= 0.0) lastCrossing_ = std::max(lastCrossing_ - kCounterWrap, 0.0);
    }
}

void CTunerFX::StoreResult(bool detected, long octave, long semitone, long cents) {
    lastOctave_ = octave;
    lastSemitone_ = semitone;
    lastCents_ = cents;
    detected_.store(detected, std::memory_order_relaxed);
    // Until a whole period was measured there is no note to show or average.
    if (!detected || octave < 0 || IsReferencePending()) return;
    displayOctave_.store(static_cast<float>(std::clamp(octave, 0L, 10L)), std::memory_order_relaxed);
    displaySemitone_.store(static_cast<float>(std::clamp(semitone, 0L, 11L)), std::memory_order_relaxed);
    AddCents(static_cast<float>(cents));
}

void CTunerFX::AddCents(float cents) {
    uint64_t old = centsSum_.load(std::memory_order_relaxed);
    for (;;) {
        const float sum = std::bit_cast<float>(static_cast<uint32_t>(old));
        const float count = std::bit_cast<float>(static_cast<uint32_t>(old >> 32));
        if (centsSum_.compare_exchange_weak(old, PackSum(sum + cents, count + 1.0f), std::memory_order_relaxed)) return;
    }
}

float CTunerFX::TakeMeanCents() {
    const uint64_t taken = centsSum_.exchange(0, std::memory_order_relaxed);
    const float sum = std::bit_cast<float>(static_cast<uint32_t>(taken));
    const float count = std::bit_cast<float>(static_cast<uint32_t>(taken >> 32));
    return count > 0.0f ? sum / count : 0.0f;
}

float CTunerFX::ResultCount() const {
    return std::bit_cast<float>(static_cast<uint32_t>(centsSum_.load(std::memory_order_relaxed) >> 32));
}

float CTunerFX::SecondsSinceBlock() const {
    return static_cast<float>(NowMicroseconds() - lastBlockUs_.load(std::memory_order_relaxed)) * 1e-6f;
}

const void* CTunerFX::GetData(long request, long size, long index, bool swap) {
    if (size < 4 || index != 0) return nullptr;
    switch (request) {
        case kSecondsSinceBlock: answer_.asFloat = SecondsSinceBlock(); break;
        case kOctave: answer_.asFloat = displayOctave_.load(std::memory_order_relaxed); break;
        case kSemitone: answer_.asFloat = displaySemitone_.load(std::memory_order_relaxed); break;
        case kMeanCents: answer_.asFloat = TakeMeanCents(); break;
        case kResultCount: answer_.asFloat = ResultCount(); break;
        case kDetected:
            answer_.asLong = detected_.load(std::memory_order_relaxed) && !IsReferencePending() ? 1 : 0;
            break;
        default: return nullptr;
    }
    answer_.SwapIf(swap);
    return &answer_;
}
