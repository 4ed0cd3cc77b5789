// The description chunk of a multi-channel impulse-response file: the first
// byte is the file's channel count (1..64), the rest the chunk body. What
// parses gives one routing entry per channel within the output layout and a
// mode whose text names it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "plugins/reverb/convolution/response_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const long channels = 1 + data[0] % 64;
  const std::string_view body = fuzz::AsText(data + 1, size - 1);
  const OutputKinds surround = {0, 1, 7, 8, 4, 5};
  std::string warnings;
  const auto d = ParseResponseDescription(body, channels, surround, &warnings);
  if (!d) return 0;
  fuzz::Require(long(d->source.size()) == channels && long(d->sink.size()) == channels, "one entry per channel");
  for (long c = 0; c < channels; ++c) {
    fuzz::Require(d->source[c] >= -1 && d->source[c] < long(surround.size()), "a source is an output or none");
    fuzz::Require(d->sink[c] >= -1 && d->sink[c] < long(surround.size()), "a sink is an output, a component or none");
  }
  fuzz::Require(d->bFormatChannels <= channels && d->differingSources < channels, "counts stay within the channels");
  const bool named = (d->mode == ePM_BFormat && (d->modeText == "Circle B-format" || d->modeText == "Omni B-format")) ||
                     (d->mode == ePM_Direct && d->modeText == "Discrete Omni") ||
                     (d->mode == ePM_SharedTail && d->modeText == "Discrete Circle");
  fuzz::Require(named, "the mode text names the mode");
  fuzz::Require(warnings.size() <= 12 * 32, "at most one warning per B-format value");
  return 0;
}
