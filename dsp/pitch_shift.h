#pragma once
// A delay-line pitch shifter: two read taps drift through a delay line at the
// rate the transposition gives and take turns, with a crossfade, whenever the
// audible tap has drifted by a splice length. The splice length can follow
// the input's period, found by a zero-crossing detector on a strongly
// low-passed copy, so that splices fall whole periods apart. A second-order
// low-pass guards against aliasing: before the line when shifting up, after
// the mix when shifting down.
//
// SetParameters writes plain values that a block copies at its start; it must
// not run while a block is processed.

#include <cmath>
#include <cstdint>
#include <vector>

#include "plugin-framework/dsp_object.h"

class CPitchShiftDSP : public CDSPObject {
public:
    static constexpr long kClampedResult = 1005;
    static constexpr long kMaxChannels = 8;
    static constexpr long kLongestRing = 1L << 27;

    // Up to eight channels; GSysMemoryException for none or more, or for a
    // rate whose ring would be longer than kLongestRing.
    CPitchShiftDSP(float sampleRate, long inputs, long outputs);

    // Mix in % (wet share), transposition in semitones (-12.5..12.5), window
    // in ms (4.5..80), crossfade in % of the window, splice mode 0..2 (1:
    // the splice follows each detected period), mirror 0/1 (a second and
    // further channel shifts by the inverse ratio). Every value is clamped;
    // answers kClampedResult when one had to be, else 0.
    long SetParameters(float mixPercent, float semitones, float windowMs, float crossfadePercent, float spliceMode,
                       float mirror);
    long Reset();
    long GetLatency() const { return latency_; }

    long GetRingLength() const { return ringLength_; }
    float GetDrift() const { return drift_; }
    float GetMaxDelay() const { return maxDelay_; }
    bool PreFilters() const { return preFilter_; }

    // Where a tap `offset` samples from the write counter reads: the ring
    // slot before it and the fraction of the way to the next.
    struct TapPoint {
        uint32_t index;
        float fraction;
    };
    TapPoint LocateTap(uint32_t counter, float offset) const {
        const double k = static_cast<double>(ringLength_);
        double p = static_cast<double>(offset) + static_cast<double>(counter & mask_);
        // The length is a power of two, so p / k and p x (1 / k) are the same
        // exact value; the multiply spares a division per tap.
        p -= std::floor(p * inverseLength_) * k;
        const double whole = std::floor(p);
        return {static_cast<uint32_t>(whole) & mask_, static_cast<float>(p - whole)};
    }
    // LocateTap for the offsets a tap can hold, in single precision and
    // without the double floor: a tap starts at 0 and only ever adds a drift
    // that is a whole multiple of 2^-24 (1 + drift is a float near 1), so it
    // stays such a multiple and, as float sums stall, below 2^26 in size.
    // Offset plus counter is then exact in double, every step of LocateTap
    // is exact but its last rounding, and this form rounds the same real
    // fraction once: both agree to the bit. The + 0.0f turns the fraction
    // of a -0 offset into the +0 that the double sum gives.
    TapPoint LocateDriftingTap(uint32_t counter, float offset) const {
        int32_t whole = static_cast<int32_t>(offset);
        whole -= static_cast<float>(whole) > offset ? 1 : 0;
        const float fraction = (offset - static_cast<float>(whole)) + 0.0f;
        return {(static_cast<uint32_t>(whole) + counter) & mask_, fraction};
    }

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    long ProcessLinkedStereo(const float* inL, const float* inR, float* outL, float* outR, long frames);

    // The same processing in its plain per-sample form, kept as the
    // reference the forms above must match to the bit.
    long ProcessListPlain(TBufferList& list);
    long ProcessChannelPlain(const float* in, float* out, long frames, long channel);
    long ProcessLinkedStereoPlain(const float* inL, const float* inR, float* outL, float* outR, long frames);

private:
    struct Section {
        float b0 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        // w = b0 x - a1 w1 - a2 w2; y = w + 2 w1 + w2.
        float Run(float x, float& w1, float& w2) const {
            const float w = b0 * x - a1 * w1 - a2 * w2;
            const float y = w + 2.0f * w1 + w2;
            w2 = w1;
            w1 = w;
            return y;
        }
    };
    struct ChannelState {
        float u1 = 0.0f, u2 = 0.0f;        // anti-alias filter
        float w1 = 0.0f, w2 = 0.0f;        // detector filter
        float mean = 0.0f;
        float tapF = 0.0f, tapG = 0.0f;    // tap offsets in samples
        float fade = 0.0f;                 // 0: tap F audible, 1: tap G
        float fadeStep = 0.0f;
        int32_t gAudible = 0;
        uint32_t counter = 0;
        float splice = 0.0f;               // 0: the window length
        float runIncrement = 0.0f;         // splice mode 1: the fade step of the last period
        float envelope = 0.0f;
        float polarity = 1.0f, previousPolarity = 1.0f;
        int32_t samples = 0;
        int32_t lastCrossing = 0;
        int32_t periods = 0;
    };
    // The values a block works with, copied at its start.
    struct Snapshot {
        float wet, dry, drift, increment, window, maxDelay, fraction;
        bool pre, post;
        int32_t mode;
    };
    Snapshot TakeSnapshot(bool mirrored) const;
    static Section LowPass(double cutoff, double rate);
    // Steps 3 and 4: the period detector on v; true on a crossing, with the
    // period in samples.
    bool DetectCrossing(ChannelState& s, float v, int32_t* period) const;
    // The splice a tap hands over at: the splice length, the window for
    // none, held so that a fading tap never passes the newest sample.
    static float SpliceInUse(const Snapshot& p, float splice, float step);
    void Swap(const Snapshot& p, ChannelState& s, float increment) const;
    float ReadTap(const float* ring, uint32_t counter, float offset) const { return Read(ring, LocateTap(counter, offset)); }
    float Read(const float* ring, TapPoint at) const {
        return ring[at.index] + at.fraction * (ring[(at.index + 1) & mask_] - ring[at.index]);
    }

    // A block runs a chunk at a time: a serial pass filters the input and
    // advances the detector, the taps and the fade; a lane pass then writes
    // the rings and mixes four samples at once.
    static constexpr long kChunk = 64;
    struct LaneChunk {
        float l[kChunk], r[kChunk];           // the input as the rings take it
        float tapF[kChunk], tapG[kChunk], fade[kChunk];
        float yl[kChunk], yr[kChunk];         // the mix, before a post filter
        float* toL;                           // where the mix goes: yl or the output
        float* toR;
        float* ringL;
        float* ringR;
    };
    // The input as the per-sample forms take it, anti-denormal offset
    // included; a missing channel is silence.
    static void TakeInput(const float* in, long n, float* to);
    // Linked stereo's chunk: its serial pass, then its lane pass.
    void RunLinkedChunk(const Snapshot& p, ChannelState& s, float& u1, float& u2, LaneChunk& c, long n);
    // The serial pass; u1 and u2 are the right channel's filter state.
    void AdvanceLinked(const Snapshot& p, ChannelState& s, float& u1, float& u2, LaneChunk& c, long n) const;
    template <bool kPreFilter>
    void AdvanceLinkedInLanes(const Snapshot& p, ChannelState& s, float& u1, float& u2, LaneChunk& c,
                              long n) const;
    void AdvanceLinkedOne(const Snapshot& p, ChannelState& s, float& u1, float& u2, LaneChunk& c, long j) const;
    // What a crossing with the given period does to the splice.
    static void SpliceAtLinkedCrossing(const Snapshot& p, ChannelState& s, int32_t period);
    // The filter after the mix, on yl and yr.
    void PostFilterLinked(ChannelState& s, float& u1, float& u2, LaneChunk& c, long n) const;
    // The serial pass of one channel on its own; the fade step of mode 1
    // follows the periods and comes back in `increment`.
    template <bool kPreFilter>
    void AdvanceChannel(const Snapshot& p, ChannelState& s, float& increment, LaneChunk& c, long n) const;
    // The lane pass over one ring (l) or two (l and r), and one sample of
    // it in the per-sample way.
    template <int kRings>
    void MixInLanes(const Snapshot& p, uint32_t counter, LaneChunk& c, long n);
    template <int kRings>
    void MixOne(const Snapshot& p, uint32_t counter, LaneChunk& c, long j);

    float sampleRate_;
    long ringLength_;
    uint32_t mask_;
    double inverseLength_;
    std::vector<float> rings_;
    // Nothing was written into the rings since they were last cleared: a
    // reset then has none to clear (the multi-tap delay resets 26 of them).
    bool ringsClear_ = true;
    std::vector<ChannelState> states_;
    float rightU1_ = 0.0f, rightU2_ = 0.0f;  // linked stereo: the right input's anti-alias filter

    float wet_ = 0.0f, dry_ = 1.0f;
    float drift_ = 0.0f, mirrorDrift_ = 0.0f;
    float increment_ = 1.0f;
    float window_ = 0.0f, maxDelay_ = 10.0f;
    float fraction_ = 0.0f;
    Section antiAlias_, detector_;
    float detectorTc_ = 0.0f;
    bool preFilter_ = true, postFilter_ = false, mirror_ = false;
    int32_t mode_ = 0;
    long latency_ = 0;
};
