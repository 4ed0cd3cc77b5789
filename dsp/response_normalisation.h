#pragma once
// The gain that brings a built-in impulse response to unit energy (the sum
// of the squares of all its samples over all channels), so that responses
// of different loudness reverberate alike. A silent response gets gain 1.

float ResponseNormalisationGain(float** samples, long channels, long length, float rate);
