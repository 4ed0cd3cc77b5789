#pragma once
// Converts a whole signal from one sample rate to another at high quality,
// for responses and files read off the audio thread. Equal rates copy the
// signal unchanged.

#include <string>
#include <vector>

namespace platform::audiotoolbox {

// Converts `frames` frames of `channels` interleaved channels from
// `fromRate` to `toRate`; the result has round(frames x toRate / fromRate)
// frames. False (with a message in `error` when given) for rates that are
// not finite and positive, or when the converter fails; `out` is then
// empty.
bool ConvertSampleRate(const float* in, long frames, int channels, double fromRate, double toRate,
                       std::vector<float>& out, std::string* error = nullptr);

}  // namespace platform::audiotoolbox
