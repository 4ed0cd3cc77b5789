#pragma once
// Onset (transient) detection: the signal is split into up to eight
// band-pass bands on a biquad chain, optionally beside one unfiltered wide
// channel; each channel is followed by a fast and a slow envelope and a slow
// average, and a small rise-and-fall state machine per channel turns every
// rise above the channel's valley into a marker (a sample position and a
// strength). The markers of one block are kept per channel.
//
// Positions are 64-bit sample counts, so they never wrap in a long session.

#include <array>
#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"
#include "dsp/onset_followers_step.h"

class CBiquadChain;
struct TTransientLaneBank;

class CTransientDetect : public CDSPModule {
public:
    static constexpr long kMaxBands = 8;
    static constexpr long kMaxChannels = kMaxBands + 1;
    static constexpr long kMaxMarkersPerBlock = 8;

    // strength 0 marks an empty slot; detected onsets have at least 1.
    struct TMarker {
        int64_t position = 0;
        float strength = 0.0f;
    };

    // Bands above 8 become 8. The filterbank option is not offered: the bands
    // are always biquad band-passes. Throws GSysMemoryException when an
    // allocation fails.
    CTransientDetect(CProcData* context, bool filterbank, long bands, bool wide);
    ~CTransientDetect() override;

    // 0: the left (or only) input; 1: the right input, which makes the bands
    // and the wide channel read the mid signal (left + right) / 2.
    float* SetInput(long index, float* buffer) override;
    // Stored for the owner; the detector writes no audio.
    float* SetOutput(long index, float* buffer) override;
    void Reset() override;
    void Process() override;

    // The channel's markers of the last processed block; null and 0 for a
    // channel that does not exist.
    const TMarker* GetMarkers(long* count, long channel) const;

    void SetFrequencyRange(float lowHz, float highHz);
    // Values below 1.01 become 1.01 (NaN stays NaN); stores the factor and the
    // relative band width sqrt(F) - 1 / sqrt(F); returns the object.
    CTransientDetect* SetBandSpreadFactor(float factor);
    void ConfigureBands();
    void SetPeakWindow(float ms);
    void SetMarkerOffset(float ms);
    void SetReleaseTime(float ms);
    // The floor applies only with the wide channel (else 0.01); a positive
    // threshold counts as negative.
    void SetThreshold(float floorDb, float thresholdDb);
    void SelectChannel(long channel);
    void SetChannelRange(long first, long last);

    float BandWidth() const { return bandWidth_; }
    float SpreadFactor() const { return spreadFactor_; }
    long GetBandCount() const { return bands_; }
    long GetChannelCount() const { return channels_; }
    bool HasWideChannel() const { return wide_; }
    float GetBandCentre(long band) const { return band >= 0 && band < bands_ ? centres_[band] : 0.0f; }
    float GetLevelFloor() const { return levelFloor_; }
    float GetRiseThresholdFactor(long channel) const { return riseFactor_[channel]; }
    float GetSecondRelease(long channel) const { return secondRelease_[channel]; }
    long GetPeakWindow() const { return peakWindow_; }
    long GetMarkerOffset() const { return markerOffset_; }
    long GetChannelOffset(long channel) const { return channelOffset_[channel]; }
    long GetFirstChannel() const { return firstChannel_; }
    // Whether the followers run in registers of eight lanes (decided once,
    // from the processor: AVX2 with fused multiply-add); the test switch
    // keeps them to four, where the fused form takes the plain loop.
    static bool FollowsInEightLanes();
    static void ForceFourFollowerLanes(bool forced);
    // Whether the eight-lane loop may use the 32 vector registers of AVX-512
    // (decided once); the test switch keeps it to AVX2's 16.
    static bool FollowsInThirtyTwoRegisters();
    static void ForceSixteenRegisters(bool forced);
    long GetLastChannel() const { return lastChannel_; }
    // How the followers and the band filters work out their products and
    // sums: each multiply and add rounded apart, or fused into multiply-adds
    // (the followers regrouped as old x (1 - c) + (new x c + guard), so that
    // from one frame to the next each chain is one multiply-add and a
    // select). The two agree to rounding, so a marker may move by a sample
    // now and then; every path of a form gives the same markers as the plain
    // per-channel loop of that form. The fused form is taken where the
    // processor has the instruction and AVX2; where the band
    // chain offers no filterbank block, the bands are filtered by the
    // chain's own separate step in either form.
    enum class StepForm { kSeparate, kFused };
    void UseStepForm(StepForm form) { stepForm_ = form; }
    StepForm GetStepForm() const { return stepForm_; }
    static bool ProcessorFusesMultiplyAdd();
    const CBiquadChain* GetFilter() const { return filter_.get(); }

protected:
    // Index of the wide channel, or -1 without it.
    long WideChannel() const { return wide_ ? bands_ : -1; }

    long bands_;
    long channels_;

private:
    static constexpr long kSectionsPerBand = 3;
    static constexpr long kWaitingForRise = 1;
    static constexpr long kInsideOnset = 2;

    void ConfigureBand(long band, float centreHz, float bandwidth);
    bool Fused() const { return stepForm_ == StepForm::kFused && ProcessorFusesMultiplyAdd(); }
    template <bool fused>
    void FollowChannelAs(long channel, const float* input, long frames, int64_t start);
    // Channel k's follower rates, as every path of either form takes them.
    transient_lanes::TFollowerRates FollowerRatesOf(long k) const;
    void FollowChannelFma(long channel, const float* input, long frames, int64_t start);
    // The bands in the fused form, one after another, where the chain offers
    // the filterbank block; else the chain's own Process.
    void FilterBandsFma(long frames);
    // Follows channels first..last side by side in vector lanes; false,
    // touching nothing, where no vector form applies. With the filterbank,
    // the band filters run in the same loop (instead of the filter's
    // Process), where a form for that exists.
    bool FollowChannelsInLanes(long first, long last, long frames, int64_t start, bool withFilterbank, bool fused);
    template <int G>
    void FollowLanes(long first, long count, long frames, int64_t start);
    // The same with the first eight channels in a register of eight lanes
    // and any further one sample by sample beside them; false, touching
    // nothing, where the processor lacks AVX2 with fused multiply-add or the
    // test switch holds it back. The fused form has no other lanes than
    // these.
    bool FollowWideLanes(long first, long count, long frames, int64_t start, bool withFilterbank, bool fused);
    // The band sections for the eight-lane loop: the kept ones while they
    // are valid, else lent again by the chain; false where the chain has no
    // filterbank block of eight bands to lend.
    bool LendLaneBank();
    // The block's states back to the chain.
    void ReturnLaneBank();
    // Drops the kept sections: the chain changed, or another path runs it.
    void ForgetLaneBank();
    void AppendMarker(long channel, int64_t onsetStart, int64_t peakPosition, float peak, float valley);

    float fallFraction_ = 0.9f;
    float defaultFloor_ = 0.01f;
    float averageStart_ = 0.001f;
    float release_;
    float averageCoefficientStart_;
    float averageCoefficientEnd_;
    float averageGlide_;
    float averageCoefficient_;
    std::unique_ptr<CBiquadChain> filter_;
    std::unique_ptr<TTransientLaneBank> laneBank_;
    float lowHz_ = 250.0f;
    float highHz_ = 12500.0f;
    float bandWidth_ = 0.0f;
    float spreadFactor_ = 0.0f;
    long peakWindow_ = 0;
    long markerOffset_ = 0;
    float peakWeight_ = 0.0f;
    float* left_ = nullptr;
    float* right_ = nullptr;
    float* outputs_[2] = {nullptr, nullptr};
    std::unique_ptr<float[]> mono_;
    std::array<std::unique_ptr<float[]>, kMaxBands> bandBuffers_;
    std::array<float, kMaxBands> centres_{};
    std::array<float, kMaxChannels> riseFactor_{};
    std::array<float, kMaxChannels> secondRelease_{};
    std::array<float, kMaxChannels> fast_{}, slow_{}, average_{};
    std::array<float, kMaxChannels> peak_{}, valley_{};
    std::array<int64_t, kMaxChannels> onsetStart_{}, peakPosition_{};
    std::array<long, kMaxChannels> state_{};
    std::array<long, kMaxChannels> channelOffset_{};
    std::array<long, kMaxChannels> markerCount_{};
    std::array<std::array<TMarker, kMaxMarkersPerBlock>, kMaxChannels> markers_{};
    long firstChannel_ = 0;
    long lastChannel_ = -1;
    float levelFloor_ = 0.01f;
    bool wide_;
    StepForm stepForm_ = ProcessorFusesMultiplyAdd() ? StepForm::kFused : StepForm::kSeparate;
};
