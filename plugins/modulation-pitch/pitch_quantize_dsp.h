#pragma once
// Pitch correction: a pitch detector in correction mode hears the summed
// input and says, per sample, how far the detected pitch must drift to reach
// the nearest enabled note; two read taps of a delay line drift by that much
// and take turns one detected period apart, crossfading over one period, so
// splices fall on whole periods. A tap at offset o reads `kLead - o` samples
// behind the newest sample: a positive drift shortens the delay and raises
// the pitch. With no correction the output is the high-passed input, kLead
// samples late.
//
// SetParameter stores plain values that the next block reads; the owner
// calls it between blocks. The detector's results are published after each
// block, so GetData may be asked from any thread.

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/biquad_chain.h"
#include "dsp/pitch_detector.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CPitchQuantizeDSP : public CDSPObject, public CProcData {
public:
    static constexpr long kLead = 2048;
    static constexpr float kDefaultPeriod = 2047.0f;

    // kEvents: the detector's event bits since the last ask (bit 0: an
    // unvoiced stretch was heard). kNearestNote, kTargetNote: a record of
    // kRecordWords 32-bit words. kSecondsSinceBlock: a float, the seconds
    // since the start of the last block, so a display sees processing stop.
    enum Request : long { kEvents = 1, kNearestNote = 2, kTargetNote = 3, kSecondsSinceBlock = 4 };
    enum RecordWord : int { kRecordOctave = 0, kRecordPitchClass = 1, kRecordCents = 2, kRecordCorrection = 3,
                            kRecordWords = 4 };

    // One or two channels in and out; GSysMemoryException otherwise, or for
    // a maximum block below one frame.
    CPitchQuantizeDSP(float sampleRate, long channels, CPlugInShell* shell, long maxBlock);
    ~CPitchQuantizeDSP() override;

    long SetParameter(unsigned long index, float value);
    long Reset();

    const void* GetData(long id, long size, long index, bool swap) override;

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    long ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) override;

    // The output follows the input by the lead of the read taps.
    long GetLatency() const { return kLead; }
    long GetRingLength() const { return ringLength_; }
    float GetDetune() const { return detune_; }
    const CPitchDetector& Detector() const { return *detector_; }

    // Switches to the plain form: the detector's split-spectrum
    // autocorrelation, and a high-pass and taps interpolated sample by
    // sample on every channel on its own. Its output is the one the ordinary path must match bit for
    // bit; it is kept for the tests that prove so. Chosen before the first
    // block: the two forms keep their filter states apart.
    void UsePlainForm(bool plain);

private:
    // One pass over the block: the detector's drift becomes the two tap
    // offsets and the crossfade of every sample.
    void Control(long frames);
    // Every channel reads its taps at the same positions: where they fall
    // and their interpolation weights are worked out once per block.
    void PlaceTaps(long frames);
    void Render(float* const* outs, int32_t channels, long frames);
    void RenderPlain(long channel, float* inOut, long frames);
    float ReadTap(const float* ring, float position) const;
    void PublishResults();
    void PublishNoNote();

    std::unique_ptr<CBiquadChain> highPass_[2];
    // Both channels' high-pass in the lanes of one chain: per channel the
    // same filter as highPass_, which the plain form and mono keep using.
    std::unique_ptr<CBiquadChain> stereoHighPass_;
    std::unique_ptr<CPitchDetector> detector_;
    int32_t channels_;
    long ringLength_;
    uint32_t mask_;
    std::unique_ptr<float[]> rings_[2];
    std::unique_ptr<float[]> analysis_, drift_, frequency_, status_, crossfade_, tapA_, tapB_;
    // Per sample: each tap's ring index and its four cubic weights, the
    // last still to be divided by six after its product, as ReadTap does.
    std::unique_ptr<int32_t[]> indexA_, indexB_;
    std::unique_ptr<float[]> weightsA_, weightsB_;
    bool plainForm_ = false;

    float offsetA_ = 0.0f, offsetB_ = 0.0f, fade_ = 0.0f, increment_ = 0.0f;
    float detune_ = 0.0f;
    int32_t writePosition_ = 0;
    bool tapBActive_ = false;

    // Published after each block for GetData.
    std::atomic<uint32_t> events_{0};
    std::atomic<int32_t> results_[7];  // nearest octave, class, cents; target octave, class, cents; correction
    int32_t answer_[4] = {};
    float secondsAnswer_ = 0.0f;
};
