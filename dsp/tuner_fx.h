#pragma once
// The tuner's DSP object: mixes its channels to mono in chunks of at most
// 512 frames, lets the pitch detector decide whether a pitch is present,
// cleans the signal with a narrow band-pass on that pitch and measures the
// period between rising zero crossings to a fraction of a sample. The
// nearest semitone and the deviation in cents are averaged between two
// reads of the editor. The audio passes unchanged.
//
// The editor thread reads through GetData and asks for a new reference to
// be applied; the audio thread builds the note table at the start of its
// next block and skips the analysis while a new reference waits, so the
// table is only ever touched on the audio thread.

#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CPitchDetector;
class CStateVariableFilter;

class CTunerFX : public CDSPObject {
public:
    static constexpr long kChunk = 512;
    static constexpr float kLowestReference = 400.0f;
    static constexpr float kHighestReference = 500.0f;

    // Requests of GetData.
    enum Request : long {
        kSecondsSinceBlock = 1,  // float, from a monotonic clock
        kOctave = 2,             // float 0..10
        kSemitone = 3,           // float 0..11, C = 0
        kMeanCents = 4,          // float; clears the average
        kDetected = 5,           // long 0 or 1
        kResultCount = 6,        // float: results averaged since the last kMeanCents read
    };

    // Throws GSysMemoryException for fewer than one channel.
    CTunerFX(float sampleRate, long channels);
    ~CTunerFX() override;

    // Answers null for an unknown request, an index other than 0 or a size
    // below four bytes. The answer stays valid until this object's next request.
    const void* GetData(long request, long size, long index, bool swap) override;
    long ProcessList(TBufferList& list) override;

    void Reset();
    // -1 and no change outside 400..500 Hz.
    long SetReference(float hz);
    // Asks for a waiting reference to be applied: the next block builds its
    // note table before it analyses anything. Safe from any thread.
    void ApplyReference();
    bool IsReferencePending() const;
    float GetReference() const { return reference_.load(std::memory_order_relaxed); }
    void SetAnalysisSuspended(bool suspended) { suspended_.store(suspended, std::memory_order_relaxed); }
    bool IsAnalysisSuspended() const { return suspended_.load(std::memory_order_relaxed); }

    // One chunk of mono samples, filtered in place; the result words keep
    // their last values when nothing is detected.
    void Analyse(float* samples, unsigned long frames, bool* detected, long* octave, long* semitone, long* cents);

private:
    void ApplyRequestedReference();
    void MixChunk(TBufferList& list, long offset, long frames);
    void MeasurePeriod(const float* samples, unsigned long frames);
    void ClearCrossings();
    void StoreResult(bool detected, long octave, long semitone, long cents);
    void AddCents(float cents);
    float TakeMeanCents();
    float ResultCount() const;
    float SecondsSinceBlock() const;

    long channels_;
    float mono_[kChunk] = {};
    std::unique_ptr<CProcData> context_;
    std::unique_ptr<CPitchDetector> detector_;
    std::unique_ptr<CStateVariableFilter> filter_;
    std::atomic<float> reference_{440.0f};
    long lastOctave_ = 0, lastSemitone_ = 0, lastCents_ = 0;
    std::atomic<float> displayOctave_{0.0f};
    std::atomic<float> displaySemitone_{0.0f};
    // Sum and count of the cents results as two floats in one word, so that
    // the reader takes both and clears them in one step without a lock.
    std::atomic<uint64_t> centsSum_{0};
    float previousSample_ = 0.0f;
    double lastCrossing_ = 0.0;
    long counterBase_ = 0;
    std::atomic<bool> detected_{false};
    std::atomic<bool> suspended_{false};
    // A reference is pending while more were asked for than applied.
    std::atomic<uint32_t> referencesAsked_{0};
    std::atomic<uint32_t> referencesApplied_{0};
    std::atomic<bool> applyRequested_{false};
    std::atomic<int64_t> lastBlockUs_;
    TExchangeWord answer_{};
};
