#pragma once
// Base of pitch detection: gathers one or more channels into overlapping
// analysis frames, hands each full frame to the detection method of a
// derived class and turns the detections into four control-rate outputs
// (smoothed target, detected frequency, state, clarity). It knows the
// twelve-tone scale: it names the nearest note with its deviation in cents
// and can pull a detection towards the nearest allowed note of a scale,
// steadied over a short history. Frequencies are fractions of the sample
// rate throughout.

#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"
#include "dsp/value_history.h"

class CPitchTracker : public CDSPModule {
public:
    static constexpr long kMaxFrame = 8192;
    static constexpr int kNotes = 84;
    enum State : int32_t { kUnvoiced = 0, kSteady = 1, kNewNote = 2 };

    CPitchTracker(CProcData* procData, long channels);
    ~CPitchTracker() override;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    void Process() override;

    virtual void ResetHook() {}
    virtual void SpareHook() {}
    // Detects the pitch of a frame of FrameLength() samples into
    // *frequency; returns true for an unvoiced frame.
    virtual bool Analyse(float* frequency, float* frame);
    virtual float GetFrequency() const;
    virtual void OrderChanged(long /*order*/) {}

    void SetOrder(long order);
    void SetWindowType(long type);
    void SetWindowWidth(float share);
    void SetOverlap(long n);
    void SetHighestFrequency(float hz);
    void SetLowestFrequency(float hz);
    void SetSmoothingTime(float ms);
    void SetResponseTime(float ms);
    void SetHistoryLength(long n);
    void SetReferencePitch(float hz);
    void SetTolerance(float cents);
    void SetCorrection(float strength);
    void SetNoteAllowed(long note, bool on);
    void SetNoteUnpulled(long note, bool on);
    void GetNearestNote(long* octave, long* note, long* cents) const;
    void GetTargetNote(long* octave, long* note, long* cents) const;
    void GetCorrectionCents(long* cents) const;
    void GetEvents(bool* unvoicedSeen, bool* second, bool* unstable, bool* fourth, bool* fifth);
    void FindNearestNote(float frequency);
    bool Quantize(float* frequency);
    void ClearNearestNote();

    long FrameLength() const { return 1L << frameOrder_; }
    long Overlap() const { return overlap_; }
    float NoteFrequency(int index) const { return noteTable_[index]; }
    float Clarity() const { return clarity_; }
    float Detected() const { return detected_; }
    float Target() const { return target_; }
    int32_t GetState() const { return state_; }
    const float* Window() const { return window_.get(); }
    CValueHistory* PitchHistory() const { return pitchHistory_.get(); }

    // Written directly by the owners.
    float stabilityThreshold = 0.0f;
    bool nearestOnly = false;
    bool relativeOutput = false;
    bool hold = false;
    // The plain form, every shortcut off: each control step computed, and in
    // CPitchDetector the autocorrelation taken through split spectra and
    // scanned value by value. The ordinary path must match it bit for bit;
    // it is kept for the tests that prove so.
    bool plainReference = false;

protected:
    void BuildWindow();
    // For Analyse overrides: the current frame of one input channel, and the
    // absolute sample position of the frame's first sample.
    const float* ChannelFrame(long channel) const { return frames_[channel].get(); }
    long Channels() const { return channels_; }
    int64_t FrameStart() const { return frameStart_; }
    float RelativeCents(float ratio) const;

    int32_t frameOrder_ = 12;
    float highest_;
    float lowest_;
    float clarity_ = 0.0f;
    float detected_ = 0.0f;
    std::unique_ptr<float[]> window_;

private:
    void AnalyseFrames(bool fresh);
    // The control outputs of `steps` steps from outIndex; returns the index
    // after them.
    long WriteOutputs(long outIndex, long steps);
    void NewTarget(bool unvoiced);
    long HistoryCapacity(double seconds) const;

    std::unique_ptr<CValueHistory> pitchHistory_;
    std::unique_ptr<CValueHistory> correctedHistory_;
    float smoothing_ = 1.0f;
    float strength_ = 0.0f;
    float reference_ = 440.0f;
    std::unique_ptr<float*[]> inputs_;
    float* outputs_[4];
    int32_t channels_;
    std::unique_ptr<std::unique_ptr<float[]>[]> frames_;
    std::unique_ptr<float[]> analysis_;
    int32_t fill_ = 0;
    int64_t frameStart_ = 0;
    int32_t overlap_ = 16;
    float windowWidth_ = 1.0f;
    float smoothed_ = 0.0f;
    float target_ = 0.0f;
    float correctionCents_ = 0.0f;
    float tolerance_ = 1.0f;
    float noteTable_[kNotes] = {};
    uint32_t noteFlags_[12];
    int32_t targetOctave_ = -1, targetNote_ = -1;
    int32_t nearestOctave_ = -1, nearestNote_ = -1;
    int32_t state_ = kUnvoiced;
    float targetDeviation_ = 0.0f;
    float nearestDeviation_ = 0.0f;
    int32_t windowType_ = 2;
    bool unvoicedSeen_ = false;
    bool unstable_ = false;
    bool correctionEnabled_ = false;
};
