#pragma once
// Runs a cycle of some bars plus some whole notes locked to the host's tempo
// and time signature: once per block it reports the phase within the cycle
// at the block start and the frame in the block where the next cycle starts.

#include <cstdint>

class CPlugInShell;

class CTempoSyncHelper {
public:
    // The shell's sample rate must be set; it is not read again.
    explicit CTempoSyncHelper(CPlugInShell* shell);
    virtual ~CTempoSyncHelper() = default;

    void SetSync(float bars, float wholeNotes);
    // True when the derived lengths changed (or a new sync setting is due).
    // `cycleOffset` is the frame of the next cycle start in this block, or -1;
    // `phase` is in 0 .. 1. Either may be null.
    bool Update(long position, long frames, long* cycleOffset, float* phase);
    bool HasChanged(long position, long frames) { return Update(position, frames, nullptr, nullptr); }
    bool UpdateOffset(long position, long frames, long* cycleOffset) {
        return Update(position, frames, cycleOffset, nullptr);
    }

    float GetTempo() const { return tempo_; }
    long GetNumerator() const { return numerator_; }
    long GetDenominator() const { return denominator_; }
    float GetFramesPerTick() const { return framesPerTick_; }
    float GetTicksPerFrame() const { return ticksPerFrame_; }
    long GetCycleTicks() const { return cycleTicks_; }
    float GetCycleLength() const { return cycleLength_; }
    float GetWholeNoteMs() const { return wholeNoteMs_; }
    float GetBarMs() const { return barMs_; }
    float GetSyncedTimeMs() const { return syncedTimeMs_; }
    long GetRealignmentBars() const { return realignmentBars_; }
    bool IsPositionValid() const { return positionValid_; }

private:
    void ComputeRealignment();

    CPlugInShell* shell_;
    float sampleRate_;
    float tempo_ = 0.0f;
    long numerator_ = 0;
    long denominator_ = 0;
    float framesPerTick_ = 0.0f;
    float ticksPerFrame_ = 0.0f;
    long cycleTicks_ = 0;
    float cycleLength_ = 0.0f;
    long lastPosition_ = 0;
    long lastFrames_ = 0;
    double runningTicks_ = 0.0;
    float wholeNoteMs_ = 0.0f;
    float barMs_ = 0.0f;
    float bars_ = 1.0f;
    float wholeNotes_ = 0.0f;
    float syncedTimeMs_ = 0.0f;
    long realignmentBars_ = 1;
    bool force_ = true;
    bool positionValid_ = false;
};
