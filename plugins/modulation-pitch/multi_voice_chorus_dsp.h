#pragma once
// The multi-voice chorus: one to eight voices reading one delay line fed
// with the mono sum of the input. Each voice's delay is the sum of two
// triangle LFOs shared by all voices (each voice at its own phase) and an
// optional band-passed random motion; the voices are spread over the
// outputs (stereo by a gain ramp, surround through a panner) and added to
// each channel's dry signal. The per-block work is the shared chorus
// kernel of dsp/.
//
// Settings are computed on the caller's thread and handed over whole; the
// audio thread takes the newest at the start of a block.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/chorus_kernel.h"
#include "dsp/triple_buffer.h"
#include "plugin-framework/dsp_object.h"

class CSurroundPanner;

class CMultiVoiceChorusDSP : public CDSPObject {
public:
    static constexpr long kMaxVoices = ChorusKernelState::kMaxVoices;
    static constexpr long kMaxOutputs = ChorusKernelState::kMaxOutputs;
    static constexpr long kClampedStatus = 1005;
    static constexpr long kLargestBlock = 8192;

    struct Values {
        float mix = 50.0f;            // 0..100 %
        float effectVolume = 0.0f;    // -20..20 dB
        float voices = 3.0f;          // 1..8
        float rate1 = 0.7f;           // 0.1..10 Hz
        float intensity1 = 20.0f;     // 0..100 %
        float rate2 = 5.5f;           // 0.1..10 Hz
        float intensity2 = 5.0f;      // 0..100 %
        float randomRate = 2.0f;      // 1..10 Hz
        float randomIntensity = 0.0f; // 0..100 %
        float phase = 100.0f;         // -100..100 %
        float spread = 100.0f;        // 0..200 %
    };

    // GSysMemoryException for more than two outputs without angles, fewer
    // outputs than inputs, more than 8 outputs, or not 1 or 2 inputs.
    CMultiVoiceChorusDSP(float sampleRate, long inputs, long outputs, long maxBlock, const float* angles);
    ~CMultiVoiceChorusDSP() override;

    long SetParameters(const Values& values);
    long Reset();
    long ProcessList(TBufferList& list) override;

    // The caller's view of what it last set.
    float GetVoiceGain(long voice, long output) const { return staged_.gain[voice][output]; }
    float GetLfo1Offset(long voice) const { return staged_.lfo1Offset[voice]; }
    float GetLfo1Amplitude() const { return staged_.amplitude[0]; }
    float GetWetGain() const { return staged_.wet; }
    float GetDryGain() const { return staged_.dry; }
    long GetVoiceCount() const { return staged_.voices; }
    long GetLineLength() const { return length_; }

private:
    struct Snapshot {
        float dry = 0.5f, wet = 0.5f;
        long voices = 1;
        float amplitude[2] = {0.0f, 0.0f};
        float step[2] = {0.0f, 0.0f};
        bool randomOn = false;
        double randomFilter[4] = {0.0, 0.0, 0.0, 0.0};
        float lfo1Offset[kMaxVoices] = {};
        float lfo2Offset[kMaxVoices] = {};
        float gain[kMaxVoices][kMaxOutputs] = {};
    };

    void SetVoiceGains(Snapshot& s, long n, float spread);
    void TakeSnapshot(const Snapshot& s);

    float sampleRate_;
    long inputs_;
    long outputs_;
    long blockLimit_;
    long length_;
    std::vector<float> line_;
    std::vector<float> mono_;
    std::vector<float> clean_;  // inputs x block limit
    std::vector<float> silence_;
    std::array<float, kMaxOutputs> angle_{};
    std::unique_ptr<CSurroundPanner> panner_;
    ChorusKernelState kernel_;
    Snapshot staged_;
    CTripleBuffer<Snapshot> shared_;
};
