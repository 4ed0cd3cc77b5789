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

namespace {

template <typename Shell>
void Check(fuzz::KeptPair<Shell>& kept, const uint8_t* data, size_t size, float ceiling) {
  if (!kept.shell.Import(data, size)) return;
  fuzz::RequireSquareProcesses(
      *kept.shell, 4, 2, 4, false,
      [ceiling](float sample) { return std::isfinite(sample) && std::fabs(sample) <= ceiling; },
      "an accepted setting processes to finite samples within the ceiling");
  fuzz::RequireRoundTrip(*kept.shell, kept.other);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<CCompressorShell> compressor;
  static fuzz::KeptPair<CLimiterShell> limiter;
  static fuzz::KeptPair<CMaximizerShell> maximizer;
  static fuzz::KeptPair<CMultibandCompressorShell> multiband;
  static fuzz::KeptPair<CExpanderShell> expander;
  static fuzz::KeptPair<CSimpleCompressorShell> simpleCompressor;
  static fuzz::KeptPair<CSimpleGateShell> simpleGate;
  static fuzz::KeptPair<CThresholdGateShell> thresholdGate;
  static fuzz::KeptPair<CTransientShaperShell> transientShaper;
  static fuzz::KeptPair<CWidthGainBalanceShell> width;
  static fuzz::KeptPair<CDeEsserShell> deEsser;
  constexpr float kFinite = std::numeric_limits<float>::max();
  // The compressor may raise a full-scale square far above full scale (make-up
  // up to +50 dB, auto gain): finite is its bound.
  Check(compressor, data, size, kFinite);
  Check(limiter, data, size, CLookaheadLimiter::kCeiling);
  // The maximizer's ceiling is at most 0 dB; the multiband compressor may
  // raise a band by make-up and master gain: finite is its bound.
  Check(maximizer, data, size, 1.0f);
  Check(multiband, data, size, kFinite);
  // The expander's make-up reaches +20 dB: finite is its bound.
  Check(expander, data, size, kFinite);
  // Auto gain refers the simple compressor to 0 dB only once its gain has
  // come down: with an attack time the square's first edge passes at the
  // whole auto gain (up to about +48 dB): finite is its bound.
  Check(simpleCompressor, data, size, kFinite);
  // A gate only lowers the signal; the noise gate's monitor plays the
  // filtered key, whose high-pass may overshoot: finite is its bound.
  Check(simpleGate, data, size, 1.0f);
  Check(thresholdGate, data, size, kFinite);
  // The transient shaper may boost an attack and the output by 20 dB.
  Check(transientShaper, data, size, kFinite);
  // Width mixes the channels to at most their sum, the gain adds up to 6 dB.
  Check(width, data, size, 2.0f);
  // The de-esser's monitor plays the detector band, whose squared band pass
  // rings on a square's edges: finite is its bound.
  Check(deEsser, data, size, kFinite);
  return 0;
}
