#pragma once
// The band analyzer: the level of a signal in fractional-octave bands
// (octave, third- and sixth-octave layouts, or n bands from 20 Hz to 20 kHz).
// Each channel is decimated by 4 and by 16 once per block, and every band
// runs at the lowest of the three rates that still carries it. The audio
// passes through unchanged.
//
// Settings and resets that the editor asks for are stored as requests and
// carried out by the audio thread at the start of its next block, so the two
// threads share no filter or meter state outside the meters' own atomics.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/band_analyzer_band.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CResampler;

class CBandAnalyzerDSP : public CDSPObject {
public:
    static constexpr long kMaxChannels = 8;
    // What the level readers answer for a band that does not exist.
    static constexpr float kNoBandDb = -100000.0f;

    // Throws GSysMemoryException for fewer than 1 or more than 8 channels,
    // fewer than 1 band or a maximum block above the building blocks' limit.
    CBandAnalyzerDSP(float sampleRate, long channels, long maxBlock, long bands);
    ~CBandAnalyzerDSP() override;

    long ProcessList(TBufferList& list) override;

    virtual void ResetLevels();
    // -1.0 outside 0..band count - 1.
    virtual float GetBandFrequency(long band) const;
    // 0 first channel, 1 second, 2 mono sum of the enabled channels, 3 every
    // enabled channel (the louder one read); one channel forces 0.
    virtual void SetInputMode(long mode);
    // 0 slow, 1 fast; other values are ignored.
    virtual void SetIntegration(long integration);
    virtual void ResetHolds();
    // kNoBandDb outside 0..band count - 1.
    virtual float GetBandLevel(long band);
    virtual float GetBandPeak(long band);
    virtual float GetBandHold(long band);
    virtual void SetChannelEnabled(long channel, char on);
    // Clears every meter, filter and decimator at the next block.
    void Reset();

    long GetBandCount() const { return bandCount_; }
    long GetChannels() const { return channels_; }
    long GetInputMode() const { return inputMode_.load(std::memory_order_relaxed); }
    long LastSixteenthRateBand() const { return lastSixteenthBand_; }
    long LastQuarterRateBand() const { return lastQuarterBand_; }
    // The rate of the context band `band` runs on; 0 outside the band range.
    float BandRate(long band) const;
    CBandAnalyzerBand* Band(long band) const;

private:
    enum Stage { kSixteenth, kQuarter, kFull };
    struct Layout {
        float startHz;
        float ratio;
        float bandwidth;
    };
    static Layout LayoutFor(long bands);
    void BuildBands(const Layout& layout);
    void CarryOutRequests();
    long ChooseSignals(TBufferList& list, long frames, const float** signals);
    void Decimate(const float* const* signals, long count);
    void RunStage(long firstBand, long lastBand, float* const* signals, long count);

    long channels_;
    long bandCount_;
    std::atomic<long> inputMode_{0};
    std::array<std::atomic<char>, kMaxChannels> enabled_{};
    std::unique_ptr<CProcData> contexts_[3];
    std::unique_ptr<float[]> sum_;
    std::array<std::unique_ptr<float[]>, kMaxChannels> tamed_;
    std::array<std::unique_ptr<float[]>, kMaxChannels> scratch_;
    std::array<std::unique_ptr<float[]>, kMaxChannels> quarter_;
    std::array<std::unique_ptr<float[]>, kMaxChannels> sixteenth_;
    std::array<std::unique_ptr<CResampler>, kMaxChannels> firstDecimators_;
    std::array<std::unique_ptr<CResampler>, kMaxChannels> secondDecimators_;
    std::unique_ptr<std::unique_ptr<CBandAnalyzerBand>[]> bands_;
    std::unique_ptr<Stage[]> stages_;
    long lastSixteenthBand_ = -1;
    long lastQuarterBand_ = -1;
    std::atomic<long> integrationRequest_{-1};
    std::atomic<bool> resetRequest_{false};
    std::atomic<bool> resetLevelsRequest_{false};
    std::atomic<bool> resetHoldsRequest_{false};
};
