#include "dsp/butterworth_band_pass.h"

#include <cmath>
#include <numbers>

#include "dsp/biquad_chain.h"
#include "plugin-framework/proc_data.h"

float FractionalOctaveBandwidth(float octaveFraction) {
    const double edge = std::pow(2.0, 1.0 / (2.0 * std::fabs(double(octaveFraction))));
    return float(edge - 1.0 / edge);
}

void DesignButterworthBandPass(CBiquadChain& chain, long channel, float centreHz, float relativeWidth) {
    for (long section = 0; section < 3; ++section) {
        chain.SetType(channel, section, CBiquadChain::kPrototypeBandPass, false);
        chain.SetFrequency(channel, section, centreHz, false);
    }
    // The bilinear transform squeezes the band towards the Nyquist limit;
    // widening the prototype by tan(w)/w keeps the edges where they belong.
    const float angle = float(std::numbers::pi * centreHz / chain.GetContext()->GetSampleRate());
    const float width = angle > 0.0f ? std::tan(angle) / angle * relativeWidth : relativeWidth;
    float a1 = 0.0f, b1 = 0.0f, a2 = 0.0f, b2 = 0.0f, gain = 1.0f;
    CBiquadChain::LowPassToBandPass(1.0f, 0.0f, width, &a1, &b1, &a2, &b2, &gain);
    chain.SetPrototype(channel, 0, a1, b1, false);
    chain.SetLevel(channel, 0, gain, true);
    CBiquadChain::LowPassToBandPass(1.0f, 1.0f, width, &a1, &b1, &a2, &b2, &gain);
    chain.SetPrototype(channel, 1, a1, b1, false);
    chain.SetLevel(channel, 1, gain, true);
    chain.SetPrototype(channel, 2, a2, b2, false);
    chain.SetLevel(channel, 2, 1.0f, true);
}
