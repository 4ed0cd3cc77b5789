#include "plugin-framework/tempo_sync_helper.h"

#include <cmath>

#include "plugin-framework/host.h"
#include "plugin-framework/plugin_shell.h"
#include "plugin-framework/step_math.h"

namespace {

constexpr long kRealignmentSearchLimit = 1000;

}  // namespace

CTempoSyncHelper::CTempoSyncHelper(CPlugInShell* shell)
    : shell_(shell), sampleRate_(shell ? shell->GetSampleRate() : 0.0f) {
    Update(0, 0, nullptr, nullptr);
}

void CTempoSyncHelper::SetSync(float bars, float wholeNotes) {
    bars_ = bars;
    wholeNotes_ = wholeNotes;
    force_ = true;
}

void CTempoSyncHelper::ComputeRealignment() {
    if (wholeNotes_ == 0.0f && bars_ == std::floor(bars_)) {
        realignmentBars_ = bars_ >= 1.0f ? static_cast<long>(bars_) : 1;
        return;
    }
    const double bar = static_cast<double>(numerator_) / denominator_;
    const double cycle = bar * bars_ + wholeNotes_;
    long i = 1;
    long j = 1;
    while (std::fabs(bar * j - i * cycle) > 0.0001) {
        if (bar * j < i * cycle) ++j;
        else ++i;
        if (i >= kRealignmentSearchLimit || j >= kRealignmentSearchLimit) {
            realignmentBars_ = 1;
            return;
        }
    }
    realignmentBars_ = j;
}

bool CTempoSyncHelper::Update(long position, long frames, long* cycleOffset, float* phase) {
    const long previousPosition = lastPosition_;
    const long previousFrames = lastFrames_;
    lastPosition_ = position;
    lastFrames_ = frames;

    int32_t record[CHost::kTempoInfoWords] = {};
    if (shell_ && shell_->GetHost()) shell_->GetHost()->GetTempoInfo(position, frames, record);
    positionValid_ = record[CHost::kTempoPositionValid] != 0;
    const float tempo = static_cast<float>(record[CHost::kTempoMilliBpm]) * 0.001f;
    const long numerator = record[CHost::kTempoNumerator];
    const long denominator = record[CHost::kTempoDenominator];
    const long ticksPerQuarter = record[CHost::kTempoTicksPerQuarter];

    // A host without a usable tempo, signature or tick rate leaves the lengths
    // as they were rather than making them infinite.
    const bool usable = tempo > 0.0f && denominator > 0 && ticksPerQuarter > 0;
    bool result = false;
    if (usable && (numerator != numerator_ || denominator != denominator_ || tempo != tempo_ || force_)) {
        const bool signatureChanged = numerator != numerator_ || denominator != denominator_ || force_;
        numerator_ = numerator;
        denominator_ = denominator;
        tempo_ = tempo;
        const float wholeNote = 60000.0f / (tempo * 0.25f);
        const float bar = static_cast<float>(numerator) * 1000.0f * 60.0f / (tempo * 0.25f * denominator);
        const float synced = wholeNote * wholeNotes_ + bar * bars_;
        result = wholeNote != wholeNoteMs_ || bar != barMs_ || synced != syncedTimeMs_ || force_;
        wholeNoteMs_ = wholeNote;
        barMs_ = bar;
        syncedTimeMs_ = synced;
        force_ = false;
        if (signatureChanged) ComputeRealignment();
        framesPerTick_ = 60.0f * sampleRate_ / (tempo * static_cast<float>(ticksPerQuarter));
        ticksPerFrame_ = framesPerTick_ > 0.0f ? 1.0f / framesPerTick_ : 0.0f;
        cycleLength_ = (static_cast<float>(numerator) / denominator * bars_ + wholeNotes_) *
                       static_cast<float>(ticksPerQuarter) * 4.0f;
        cycleTicks_ = TruncateToStep(cycleLength_);
    }

    double ticks;
    if (positionValid_) {
        ticks = record[CHost::kTempoNextTick] - record[CHost::kTempoFramesToTick] * static_cast<double>(ticksPerFrame_);
        runningTicks_ = ticks + frames * static_cast<double>(ticksPerFrame_);
    } else {
        if (position != previousPosition + previousFrames) runningTicks_ = 0.0;
        ticks = std::trunc(runningTicks_);
        runningTicks_ += frames * static_cast<double>(ticksPerFrame_);
    }

    const double cycle = cycleLength_;
    double cyclePhase = 0.0;
    long offset = -1;
    if (cycle > 0.0) {
        cyclePhase = (ticks - std::floor(ticks / cycle) * cycle) / cycle;
        const double framesToNext = cyclePhase != 0.0 ? (1.0 - cyclePhase) * framesPerTick_ * cycle : 0.0;
        offset = framesToNext > frames - 1 ? -1 : TruncateToStep(framesToNext);
    }
    if (phase) *phase = static_cast<float>(cyclePhase);
    if (cycleOffset) *cycleOffset = offset;
    return result;
}
