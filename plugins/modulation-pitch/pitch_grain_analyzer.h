#pragma once
// The analysis half of the pitch-synchronous grain engine: a pitch detector
// that also lays pitch marks one period apart in the middle hop of every
// analysis frame and cuts a grain of two periods around each mark, rising
// from 0 at the mark before last to 1 at the last mark and falling to 0 at
// the newest, into a ring of 512 grain records. Unvoiced frames give one
// grain per hop. The synthesis half asks for the grain nearest in time.

#include <cstdint>
#include <memory>

#include "dsp/pitch_detector.h"

class CPitchGrainAnalyzer : public CPitchDetector {
public:
    static constexpr long kMaxChannels = 16;
    static constexpr long kGrains = 512;

    struct TGrain {
        float* data[kMaxChannels] = {};
        int32_t length = 0;
        double start = 0.0;
        double centre = 0.0;
        double end = 0.0;
        int32_t spare = 0;
        int32_t slot = 0;
        bool unvoiced = false;
        // Where the grain's samples begin in every channel's storage.
        int64_t storageOffset = 0;
    };

    // 1 to kMaxChannels channels; GSysMemoryException otherwise.
    CPitchGrainAnalyzer(CProcData* context, long channels);
    ~CPitchGrainAnalyzer() override;

    // The detector's preparation, then the grain storage, then Reset.
    // Throws GSysMemoryException for a sample rate it cannot hold.
    void Update() override;
    void ResetHook() override;
    bool Analyse(float* frequency, float* frame) override;

    // 0 returns to marks that follow the detected pitch.
    void SetGrainSize(float ms);
    float GrainSizeSamples() const { return grainSize_; }
    // The grain whose end mark lies nearest `time`, walking from the newest
    // while the distance shrinks; false when there is none.
    bool FindGrain(double time, TGrain* grain) const;

    long ChannelCount() const { return Channels(); }
    long HopLength() const { return FrameLength() / Overlap(); }
    long StorageLength() const { return storageLength_; }
    bool IsReady() const { return ready_; }

    // When set, every analysis names the nearest note of the detection.
    bool display = false;

private:
    void PlaceMarks(float frequency, bool unvoiced);
    void AddMark(double mark, bool unvoiced);
    void StoreGrain(double start, double centre, double end, bool unvoiced);
    void ForgetGrainsIn(int64_t offset, int64_t length);
    void ApplyWindow(const TGrain& grain);

    TGrain grains_[kGrains];
    int32_t writeIndex_ = 0;
    std::unique_ptr<std::unique_ptr<float[]>[]> storage_;
    int64_t storageLength_ = 0;
    int64_t storageWrite_ = 0;
    double beforeLast_ = 0.0, last_ = 0.0, newest_ = 0.0;
    float phase_ = 0.0f;
    float grainSize_ = 0.0f;
    int32_t windowed_ = 1;
    bool firstFrame_ = true;
    bool ready_ = false;
};
