#pragma once
// The gain curves of the multiband compressor's bands. They are built by the
// thread that sets parameters and handed to the audio thread through a triple
// buffer: the audio thread only picks up the newest complete set, so it never
// builds a table, allocates or waits, and never sees half of a new curve.

#include <array>
#include <memory>
#include <mutex>

#include "dsp/triple_buffer.h"

class CMultibandGainCurves {
public:
    static constexpr long kBands = 4;
    static constexpr long kTableSize = 4096;

    // What one band's curve is built from (levels and gains in dB).
    struct TCurveInputs {
        float reduction = 0.0f;
        float expanderThreshold = -50.0f;
        float expanderRatio = 1.0f;
        float compressorThreshold = -20.0f;
        float compressorRatio = 1.0f;
        float makeUp = 1.0f;  // linear
        bool operator==(const TCurveInputs&) const = default;
    };
    using TTable = std::array<float, kTableSize>;
    using TCurveSet = std::array<TTable, kBands>;

    CMultibandGainCurves();

    // Writer side, from any thread (writers take turns). Rebuilds the curves
    // whose inputs changed and publishes the set; nothing when none did.
    // `autoGain` 0 lifts each curve by its automatic make-up and its make-up
    // gain; otherwise each curve's flat part sits at its make-up.
    void Publish(const TCurveInputs inputs[kBands], float autoGain);

    // Reader side, one thread: the newest published set.
    const TCurveSet& Current() { return buffer_->Front(); }

private:
    static void BuildTable(const TCurveInputs& in, float autoGain, TTable& table);

    std::mutex writers_;
    std::unique_ptr<TCurveSet> latest_;
    std::unique_ptr<CTripleBuffer<TCurveSet>> buffer_;
    std::array<TCurveInputs, kBands> lastInputs_{};
    float lastAutoGain_ = 0.0f;
    bool built_ = false;
};
