// Setting records offered to the dynamics plug-ins (compressor, lookahead
// limiter, maximizer, multiband compressor, expander, simple compressor, gates, transient shaper,
// stereo width and de-esser, stereo): what a shell accepts
// must process a loud square to finite samples (under the ceiling for the
// limiters) and export a record that a fresh shell imports to the same
// record again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/dynamics/compressor_shell.h"
#include "plugins/dynamics/de_esser_shell.h"
#include "plugins/dynamics/expander_shell.h"
#include "plugins/dynamics/limiter_shell.h"
#include "plugins/dynamics/maximizer_shell.h"
#include "plugins/dynamics/multiband_shell.h"
#include "plugins/dynamics/noise_gate_shell.h"
#include "plugins/dynamics/simple_compressor_shell.h"
#include "plugins/dynamics/simple_gate_shell.h"
#include "plugins/dynamics/transient_shaper_shell.h"
#include "plugins/dynamics/width_gain_balance_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using fuzz::Export;
using fuzz::Started;

template <typename Shell>
void Check(const uint8_t* data, size_t size, float ceiling) {
  CTestHost host;
  auto shell = Started<Shell>(host);
  if (!shell->ImportSetting(data, static_cast<long>(size), 0)) return;

  constexpr long kFrames = 512;
  std::vector<float> square(kFrames), left(kFrames), right(kFrames);
  for (long j = 0; j < kFrames; ++j) square[j] = (j / 32) % 2 ? 1.0f : -1.0f;
  float* ins[4] = {square.data(), square.data(), square.data(), square.data()};
  float* outs[2] = {left.data(), right.data()};
  for (int block = 0; block < 4; ++block) {
    TBufferList list{0, kFrames, ins, outs};
    shell->Process(list);
    for (long j = 0; j < kFrames; ++j)
      fuzz::Require(std::isfinite(left[j]) && std::isfinite(right[j]) && std::fabs(left[j]) <= ceiling &&
                        std::fabs(right[j]) <= ceiling,
                    "an accepted setting processes to finite samples within the ceiling");
  }

  const std::vector<unsigned char> first = Export(*shell);
  CTestHost otherHost;
  auto other = Started<Shell>(otherHost);
  fuzz::Require(other->ImportSetting(first.data(), static_cast<long>(first.size()), 0), "an exported record imports");
  fuzz::Require(Export(*other) == first, "an exported record imports to the same values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The compressor may raise a full-scale square far above full scale (make-up
  // up to +50 dB, auto gain): finite is its bound.
  Check<CCompressorShell>(data, size, std::numeric_limits<float>::max());
  Check<CLimiterShell>(data, size, CLookaheadLimiter::kCeiling);
  // The maximizer's ceiling is at most 0 dB; the multiband compressor may
  // raise a band by make-up and master gain: finite is its bound.
  Check<CMaximizerShell>(data, size, 1.0f);
  Check<CMultibandCompressorShell>(data, size, std::numeric_limits<float>::max());
  // The expander's make-up reaches +20 dB: finite is its bound.
  Check<CExpanderShell>(data, size, std::numeric_limits<float>::max());
  // Auto gain refers the simple compressor to 0 dB only once its gain has
  // come down: with an attack time the square's first edge passes at the
  // whole auto gain (up to about +48 dB): finite is its bound.
  Check<CSimpleCompressorShell>(data, size, std::numeric_limits<float>::max());
  // A gate only lowers the signal; the noise gate's monitor plays the
  // filtered key, whose high-pass may overshoot: finite is its bound.
  Check<CSimpleGateShell>(data, size, 1.0f);
  Check<CThresholdGateShell>(data, size, std::numeric_limits<float>::max());
  // The transient shaper may boost an attack and the output by 20 dB.
  Check<CTransientShaperShell>(data, size, std::numeric_limits<float>::max());
  // Width mixes the channels to at most their sum, the gain adds up to 6 dB.
  Check<CWidthGainBalanceShell>(data, size, 2.0f);
  // The de-esser's monitor plays the detector band, whose squared band pass
  // rings on a square's edges: finite is its bound.
  Check<CDeEsserShell>(data, size, std::numeric_limits<float>::max());
  return 0;
}
