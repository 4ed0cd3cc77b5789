#pragma once
// The frequency-band stereo spread: the mono sum passes a bank of band-pass
// sections spaced geometrically between two frequencies; their outputs,
// alternating in sign from band to band and weighted by an intensity that
// runs from the lower to the upper value, are added to the left channel and
// taken from the right one. Neighbouring bands thus move to opposite sides,
// and the spread cancels in the sum L + R.
//
// SetBands writes plain coefficients that the next block uses; the shell
// calls it on the audio thread (or while no block runs).

#include <array>

#include "plugin-framework/dsp_object.h"

class CBandSpreadDSP : public CDSPObject {
public:
    static constexpr long kMaxBands = 12;
    static constexpr long kClampedResult = 1005;

    // Band-pass g (1 - z^-2) / (1 + a1 z^-1 + a2 z^-2); the gain carries
    // the band's sign and intensity.
    struct Band {
        float gain = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    // Two outputs from one or two inputs; anything else raises
    // GSysMemoryException (a single output would have nowhere to put the
    // side the spread takes from the right).
    CBandSpreadDSP(float sampleRate, long inputs, long outputs);

    // Frequencies in Hz (20..20000), order 2..12 (order - 1 sections run),
    // intensities in % (-100..100). Values outside are clamped and answer
    // kClampedResult; the clamped values are used.
    long SetBands(float lowHz, float highHz, float order, float lowIntensity, float highIntensity);
    long Reset();
    long GetTail() const { return tail_; }

    long GetSectionCount() const { return sections_; }
    const Band& GetBand(long k) const { return bands_[static_cast<size_t>(k)]; }

    long ProcessList(TBufferList& list) override;
    long ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) override;

private:
    float sampleRate_;
    std::array<Band, kMaxBands> bands_{};
    std::array<float, 2 * kMaxBands> memory_{};  // m1, m2 per band
    long sections_ = 1;
    long tail_ = 0;
};
