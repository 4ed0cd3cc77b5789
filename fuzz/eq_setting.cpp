// Setting records offered to the EQ and filter plug-ins (five-band,
// single-band and legacy EQs, stereo): what a shell accepts must process a
// full-scale square to finite samples and export a record that a fresh
// shell imports to the same record again.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/eq-filter/five_band_eq_shell.h"
#include "plugins/eq-filter/legacy_eq_shells.h"
#include "plugins/eq-filter/single_band_shells.h"

namespace {

template <typename Shell>
void Check(fuzz::KeptPair<Shell>& kept, const uint8_t* data, size_t size) {
  // A running position, so that the glides run too.
  fuzz::RequireAcceptedSettingWorks(kept, data, size, 2, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<CFiveBandEQShell> fiveBand;
  static fuzz::KeptPair<CPeakBandShell> peak;
  static fuzz::KeptPair<CLowPassCascadeShell> lowPass;
  static fuzz::KeptPair<CHighPassCascadeShell> highPass;
  static fuzz::KeptPair<CLowShelf1Shell> lowShelf;
  static fuzz::KeptPair<CHighShelf1Shell> highShelf;
  static fuzz::KeptPair<CFixedLowPassShell> fixedLowPass;
  static fuzz::KeptPair<CFixedHighPassShell> fixedHighPass;
  static fuzz::KeptPair<CFixedShelfEQShell> fixedShelf;
  static fuzz::KeptPair<CThreeBandEQShell> threeBand;
  Check(fiveBand, data, size);
  Check(peak, data, size);
  Check(lowPass, data, size);
  Check(highPass, data, size);
  Check(lowShelf, data, size);
  Check(highShelf, data, size);
  Check(fixedLowPass, data, size);
  Check(fixedHighPass, data, size);
  Check(fixedShelf, data, size);
  Check(threeBand, data, size);
  return 0;
}
