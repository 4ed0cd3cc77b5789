#pragma once
// The sixth-order Butterworth band-pass that the band analyzer and the
// transient detector run per band: three prototype band-pass sections of a
// biquad chain, the low-pass-to-band-pass transform of the third-order
// Butterworth low-pass (p + 1)(p^2 + p + 1), with unity gain at the centre.

class CBiquadChain;

// The relative bandwidth (upper minus lower edge over the centre) of a band
// a 1/N octave wide: the edges lie half a band below and above the centre.
float FractionalOctaveBandwidth(float octaveFraction);

// Sections 0..2 of `channel` (-1: every channel) become the band-pass at
// `centreHz` with the relative bandwidth `relativeWidth`, redesigned at once.
void DesignButterworthBandPass(CBiquadChain& chain, long channel, float centreHz, float relativeWidth);
