// Sound files offered as impulse responses: the header check passes only
// playable ones, the file overview's bins stay within its scale, and a
// channel read never writes past its frames.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/quarrix/au_file_io.h"
#include "plugins/reverb/convolution/convolution_reverb_dsp.h"
#include "plugins/reverb/convolution/response_limits.h"

using platform::quarrix::CAuFileIO;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path path = fuzz::ScratchDir() / "overview-response";
  fuzz::WriteFile(path, fuzz::AsText(data, size));
  // The header check answers for any file, and passes only what the
  // reverb can play.
  const bool playable = ResponseFileRefusal(path).empty();
  CAuFileIO file;
  if (file.Open(path.string()) != 0) {
    fuzz::Require(!playable, "a file the reader refuses is refused");
    return 0;
  }
  if (playable) {
    const double rate = static_cast<double>(file.SampleRate());
    fuzz::Require(rate >= kLowestResponseRate && rate <= kHighestResponseRate, "a playable rate");
    fuzz::Require(static_cast<double>(file.NumFrames()) / rate <= kLongestResponseSeconds, "a playable length");
  }
  // A header may promise far more frames than the bytes hold: the walk is
  // bounded by what the fuzzer can give in reasonable time.
  if (file.NumFrames() > (int64_t{1} << 20) || file.NumChannels() > 64) return 0;

  static CConvolutionReverbDSP dsp(64, 44100.0f, 2, 2, nullptr, {{0, 1}, {30.0f, -30.0f}});
  dsp.AllocOverviews(400, 80);
  dsp.SetIRFile(path.string(), false);
  dsp.ComputeFileOverview(&file, 3);
  std::vector<float> overview;
  fuzz::Require(dsp.GetEnvelopeOverview(overview) && overview.size() == 160, "the overview keeps its size");
  for (float v : overview) fuzz::Require(std::isfinite(v) && std::fabs(v) <= 0.5f + 1e-6f, "bins within the scale");

  const long frames = static_cast<long>(std::min<int64_t>(file.NumFrames(), 16));
  std::vector<float> channel(static_cast<size_t>(frames) + 1, 7.0f);
  CConvolutionReverbDSP::ReadChannel(&file, 0, frames, static_cast<unsigned short>(file.NumChannels() - 1),
                                     channel.data());
  fuzz::Require(channel.back() == 7.0f, "a channel read stays inside its frames");
  return 0;
}
