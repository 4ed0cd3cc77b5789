#pragma once
// A four-band compressor/expander: every channel is split into bands by a
// cascade of complementary first-order crossovers (each band plus what is
// left always sums to the source), every band gets its gain from a 4096-entry
// curve driven by a peak detector linked over all channels, the bands are
// delayed by a lookahead, weighted, summed and given an output gain.
//
// Bands are numbered 0 to 3 from the highest frequencies down: band 0 lies
// above crossover 0, band 3 below crossover 2.
//
// SetParameters, Reset and processing are meant to be called by one owner
// between blocks. An owner that sets parameters on another thread than the
// one that processes calls PublishCurves there (it builds the gain tables and
// hands them over lock-free) and ApplySettings between blocks. The meter
// reads of GetData may come from an editor's timer at any time and touch
// only atomics.

#include <atomic>
#include <memory>
#include <vector>

#include "dsp/multiband_gain_curves.h"
#include "dsp/sample_delay.h"
#include "plugin-framework/dsp_object.h"

class CMultibandCompressor : public CDSPObject {
public:
    static constexpr long kBands = 4;
    static constexpr long kTableSize = CMultibandGainCurves::kTableSize;
    static constexpr long kClampedStatus = 1005;
    enum Exchange : long { kGainMeter = 1, kInputPeak = 2, kOutputLevel = 3, kChannelPeak = 4, kSecondsSinceBlock = 5 };

    // What callers fill per band (index 0 = highest band).
    struct TBandSettings {
        float crossover = 1000.0f;      // Hz, the band's lower edge (band 3 has none)
        float detectorAttack = 0.0f;    // ms
        float unused = 0.0f;
        float reduction = 0.0f;         // dB, the lowest gain the expander reaches
        float expanderThreshold = -50.0f;  // dB
        float expanderRatio = 1.0f;     // 1 = off
        float compressorThreshold = -20.0f;  // dB
        float compressorRatio = 1.0f;   // 1 = off
        float makeUp = 0.0f;            // dB
        float attack = 0.0f;            // ms
        float release = 100.0f;         // ms
        // 0 off (its crossover removed), 2 compress; a value between them is
        // a fixed gain (1 = unity; 1e-10 mutes the band, crossover kept).
        float mode = 1.0f;
    };

    // Throws GSysMemoryException for no channels or more than eight.
    CMultibandCompressor(float sampleRate, long channels, long maxBlock);
    ~CMultibandCompressor() override;

    // Holds bands at 2..4, lookahead at 0..20 ms and output gain at
    // +-20 dB; 1005 when any of them had to be (all three still applied).
    // `autoGain` 0 lifts each curve by its automatic make-up and its make-up
    // gain; otherwise each curve's flat part sits at its make-up.
    long SetParameters(float bands, float lookaheadMs, float outputGainDb, const TBandSettings settings[kBands],
                       float autoGain);
    // The gain curves alone: from any thread, at any time.
    void PublishCurves(const TBandSettings settings[kBands], float autoGain);
    // Everything but the curves (what SetParameters answers): between blocks.
    long ApplySettings(float bands, float lookaheadMs, float outputGainDb, const TBandSettings settings[kBands]);
    long Reset();
    // The frames the lookahead delays the signal by, as the delays apply it.
    long GetDelaySamples() const;
    long GetBandCount() const { return bandCount_; }

    long ProcessList(TBufferList& list) override;
    const void* GetData(long id, long size, long index, bool swap) override;

private:
    class CBand;
    class CSplitter;

    void ApplyOutputGain(TBufferList& list, long frames);
    void UpdateChannelPeaks(TBufferList& list, long frames);
    void TakeMeterRequests();

    float sampleRate_;
    long channels_;
    long maxBlock_;
    long bandCount_ = 4;
    float outputGainTarget_ = 1.0f;
    float outputGain_ = 1.0f;
    CMultibandGainCurves curves_;
    std::vector<std::unique_ptr<CBand>> bands_;
    std::vector<std::unique_ptr<CSplitter>> splitters_;
    std::vector<std::unique_ptr<CSampleDelayDSP>> delays_;
    std::vector<std::vector<float>> bandBuffers_;
    std::vector<float*> bandPointers_;
    std::vector<float> levels_;
    std::vector<float> scratch_;
    TBufferList bandList_{};

    // Meters: the audio thread publishes, readers ask for restarts.
    float outputLevelMax_[kBands] = {};
    std::atomic<float> outputLevel_[kBands] = {};
    std::atomic<bool> restartOutputLevel_[kBands] = {};
    std::vector<float> channelPeak_;
    std::vector<float> channelHold_;
    std::unique_ptr<std::atomic<float>[]> channelHoldOut_;
    std::unique_ptr<std::atomic<bool>[]> clearChannelPeak_;

    TExchangeWord answer_{};
};
