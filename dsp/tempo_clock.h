#pragma once
// Gives a tempo-synced modulation source its phase increment per sample for
// a note value, and the distance to the next point where its cycle and the
// host's bars meet again.

#include <cstdint>

class CPlugInShell;

class CTempoClock {
public:
    explicit CTempoClock(CPlugInShell* shell);
    virtual ~CTempoClock();

    // index 1 .. 34 from the note table (0 and above 34: 32 bars); span is
    // half the phase range of one cycle.
    void SetNoteValue(unsigned long index, float span);
    // Samples from the block start to the next realignment point; sets the
    // boundary flag when that point lies inside the block.
    long Update(long position, long frames);

    float phaseIncrement = 0.0f;
    float cycleLengthMs = 0.0f;
    bool boundary = false;

    long GetRealignmentBars() const { return realignBars_; }
    long GetRealignmentPeriod() const { return realignPeriod_; }
    int GetRecomputeCount() const { return recomputeCount_; }

private:
    void Recompute(long ticksPerQuarter);

    CPlugInShell* shell_;
    float sampleRate_ = 0.0f;
    float divisor_ = 0.0f;
    float multiplier_ = 0.0f;
    float span_ = 0.0f;
    float tempo_ = 0.0f;
    float samplesPerTick_ = 0.0f;
    float ticksPerSample_ = 0.0f;
    double position_ = 0.0;
    long numerator_ = 0;
    long denominator_ = 0;
    long realignBars_ = 0;
    long realignPeriod_ = 0;
    bool recompute_ = true;
    bool barMode_ = false;
    int recomputeCount_ = 0;
};
