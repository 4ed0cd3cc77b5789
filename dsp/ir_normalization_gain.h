#pragma once
// The level correction that makes impulse responses of different length,
// level and sample rate sound about equally loud once convolved. The
// response is folded onto one window of about 93 ms twice, once plainly and
// once with every other window negated; the energy of the two folds measures
// both the steady and the fluctuating part of its level. A rate correction
// from a fixed table and a fixed 10.1 dB lift are applied on top.
//
// Runs when a response is loaded, never on the audio thread (it allocates).

float IRNormalizationGain(const float* const* channels, long channelCount, long length, float sampleRate);
