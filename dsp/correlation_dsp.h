#pragma once
// Phase-correlation metering: an analyser per channel pair (or per pair
// against the sum of selected channels) and the DSP object that runs them,
// passes the audio through and answers the meters' read-outs by pair.
//
// The correlation is sum(L*R) / sqrt(sum(L^2) * sum(R^2)) over exponentially
// weighted sums without mean removal: +1 for identical signals, 0 for
// unrelated ones, -1 for inverted ones. The analysers keep it squared with
// its sign, so every read-out takes a signed root.

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"
#include "plugin-framework/dsp_object.h"

class CProcData;

// One pair's measurement: the three weighted sums, the current value, a
// highest and a lowest value that are held and then fall back, and the
// lowest value since the last latch. Every value the reading thread sees is
// an aligned atomic word; the audio thread works on copies during a block.
class CCorrelationAnalyser : public CDSPModule {
public:
    // A hold time that never ends: the holds stay until reset or cleared.
    static constexpr long kEndlessHold = LONG_MAX;
    static constexpr float kDefaultIntegrationMs = 1500.0f;
    static constexpr float kDefaultFallMs = 1500.0f;
    static constexpr float kDefaultHoldMs = 3000.0f;

    explicit CCorrelationAnalyser(CProcData* context);

    // For tests: holds every analyser to the plain vector encoding even where
    // the processor has AVX (both give the same values).
    static void ForceSseEncoding(bool forced);

    // 0 selects the left signal, 1 the right one; null reads silence.
    float* SetInput(long which, float* samples) override;
    // Everything to the start values, the latched lowest value included.
    void Reset() override;
    void Process() override;

    // The sums fall to a tenth after `ms`; a negative or NaN time is refused.
    virtual void SetIntegrationTime(float ms);
    // Below one sample switches hold tracking off; a negative time holds for ever.
    virtual void SetHoldTime(float ms);
    // A held value moves 90 % of the way back after `ms`; negative or NaN is refused.
    virtual void SetFallTime(float ms);
    virtual void ResetHolds();
    virtual void LatchLowest();
    // Sums and holds to the start values; the latched lowest value stays.
    virtual void Clear();

    virtual float GetCorrelation() const { return SignedRoot(m_.load(std::memory_order_relaxed)); }
    virtual float GetLowestHold() const { return SignedRoot(lowest_.load(std::memory_order_relaxed)); }
    virtual float GetHighestHold() const { return SignedRoot(highest_.load(std::memory_order_relaxed)); }
    virtual float GetLowestLatched() const { return SignedRoot(latched_.load(std::memory_order_relaxed)); }
    // Negative for more energy on the left, shaped by its own magnitude.
    virtual float GetBalance() const;
    virtual float GetEnergy() const;
    // The correlation, pushed towards +1 when nearly all energy is on one
    // side, so that a one-sided signal does not read as unrelated channels.
    virtual float GetDisplayCorrelation() const;

    long HoldSamples() const { return holdSamples_.load(std::memory_order_relaxed); }
    double Decay() const { return decay_.load(std::memory_order_relaxed); }
    float FallCoefficient() const { return fall_.load(std::memory_order_relaxed); }
    float IntegrationTime() const { return integrationMs_.load(std::memory_order_relaxed); }

    static float SignedRoot(float v);

private:
    float* inputs_[2];
    // One value per sample of a block, for the holds.
    std::unique_ptr<float[]> values_;
    // What each of those values adds to a falling hold, and what each four
    // of them from the block's start add.
    std::unique_ptr<double[]> fallSteps_;
    std::unique_ptr<double[]> fallGroups_;
    // Sums in double: full-scale float extremes squared and integrated stay finite.
    std::atomic<double> a_{1.0}, b_{1.0}, c_{0.0};
    std::atomic<double> decay_{0.0};
    std::atomic<float> m_{0.0f}, highest_{0.0f}, lowest_{0.0f}, latched_{0.0f};
    std::atomic<float> fall_{1.0f};
    std::atomic<float> integrationMs_{kDefaultIntegrationMs};
    std::atomic<long> holdSamples_{0};
    std::atomic<long> highestCounter_{0}, lowestCounter_{0};
};

// Runs one analyser per configured pair. A pair member is a channel, -1 (no
// member: the pair is skipped) or -2 (the sum of the selected channels,
// built once per block; only with three or more channels). The editor's
// resets, latches and clears arrive as GetData requests and are carried out
// by the audio thread at the start of its next block.
class CCorrelationDSP : public CDSPObject {
public:
    static constexpr long kNoMember = -1;
    static constexpr long kSumMember = -2;

    // Requests of GetData; `index` names the pair of requests 1-4.
    enum Request : long {
        kCorrelation = 1,        // float
        kLowestHold = 2,         // float
        kHighestHold = 3,        // float
        kLowestLatched = 4,      // float
        kResetHolds = 5,         // every pair; no answer
        kLatchLowest = 6,        // every pair; no answer
        kClear = 7,              // every pair, then new data; no answer
        kNewData = 8,            // 32-bit 0 or 1
        kTakeNewData = 9,        // 32-bit 0 or 1, then the flag is cleared
        kSecondsSinceBlock = 10, // float
    };

    // Throws GSysMemoryException for fewer than one channel or pair, one
    // pair on other than two channels, or a maximum block of 0 or above the
    // building blocks' limit.
    CCorrelationDSP(float sampleRate, long channels, long pairs, long maxBlock);
    ~CCorrelationDSP() override;

    // The answer stays valid until this object's next request. A pair out of
    // range reads 0.0; a size above the four-byte answer and unknown
    // requests answer null.
    const void* GetData(long request, long size, long index, bool swap) override;
    long ProcessList(TBufferList& list) override;

    virtual void SetIntegrationTime(float ms);
    virtual void SetHoldTime(float ms);
    virtual void SetFallTime(float ms);
    // False, changing nothing, for a pair or member out of range; a stereo
    // DSP's pair 0 takes only channels 0 and 1.
    virtual bool SetPair(long pair, long left, long right);
    virtual void SetSumMember(long channel, bool member);
    // On every analyser at once, from the calling thread.
    virtual void ResetHolds();
    virtual void LatchLowest();
    virtual void Clear();
    // Read-outs of one pair; 0.0 for a pair out of range.
    virtual float GetBalance(long pair) const;
    virtual float GetEnergy(long pair) const;
    virtual float GetDisplayCorrelation(long pair) const;
    virtual float GetCorrelation(long pair) const;
    virtual float GetLowestHold(long pair) const;
    virtual float GetHighestHold(long pair) const;
    virtual float GetLowestLatched(long pair) const;

    void ResetAll();

    long GetPairCount() const { return pairs_; }
    long GetChannelCount() const { return channels_; }
    long LeftMember(long pair) const;
    long RightMember(long pair) const;
    CCorrelationAnalyser* Analyser(long pair) const;
    bool HasNewData() const { return newData_.load(std::memory_order_acquire); }

private:
    template <typename Action>
    void ForEach(Action action) const;
    bool IsValidMember(long pair, long member) const;
    void CarryOutRequests();
    float ReadPair(long request, long pair) const;
    const float* Source(const TBufferList& list, long member, long frames, bool& sumBuilt);

    long channels_;
    long pairs_;
    std::unique_ptr<CProcData> context_;
    std::unique_ptr<std::unique_ptr<CCorrelationAnalyser>[]> analysers_;
    std::unique_ptr<std::atomic<long>[]> left_;
    std::unique_ptr<std::atomic<long>[]> right_;
    std::unique_ptr<std::atomic<bool>[]> sumMembers_;
    std::unique_ptr<float[]> sum_;
    std::atomic<bool> newData_{true};
    std::atomic<bool> resetHoldsPending_{false};
    std::atomic<bool> latchPending_{false};
    std::atomic<bool> clearPending_{false};
    // One cell per object, so that two meters read from one thread never
    // answer each other's values.
    TExchangeWord answer_{};
};
