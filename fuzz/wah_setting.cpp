// Setting records offered to Grelvo, the wah pedal, and Movikelor, the
// modulated filter (stereo with a stereo side chain): what a shell accepts
// must process a full-scale square to finite samples and export a record
// that a fresh shell imports to the same record again.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/eq-filter/wah/modulated_filter_shell.h"
#include "plugins/eq-filter/wah/wah_pedal_shell.h"

namespace {

template <typename Shell>
void Check(fuzz::KeptPair<Shell>& kept, const uint8_t* data, size_t size) {
  // Main and side chain alike get the square.
  fuzz::RequireAcceptedSettingWorks(kept, data, size, 4, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<CWahPedalShell> wah;
  static fuzz::KeptPair<CModulatedFilterShell> modulatedFilter;
  Check(wah, data, size);
  Check(modulatedFilter, data, size);
  return 0;
}
