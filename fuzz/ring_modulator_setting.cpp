// Setting records offered to the ring modulator and frequency shifter
// (Zirkolan, stereo with a stereo side chain): what the shell accepts never
// starts with its LFO or delay synced to the tempo, processes a full-scale
// square to finite samples, and exports a record that a shell as started
// imports to the same record again.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/modulation-pitch/ring_freq_shift_shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<CRingFreqShiftShell> kept;
  if (!kept.shell.Import(data, size)) return 0;
  for (long sync : {CRingFreqShiftShell::kLfoSync, CRingFreqShiftShell::kDelaySync}) {
    float value = -1.0f;
    kept.shell->GetParameter(sync, &value);
    fuzz::Require(value == 0.0f, "a loaded setting never starts synced");
  }
  // Main and side chain alike get the square, two short blocks: enough to
  // take the setting to the audio side and run every stage.
  fuzz::RequireSquareProcesses(*kept.shell, 4, 2, 2, true, fuzz::Finite,
                               "an accepted setting processes to finite samples", 128);
  fuzz::RequireRoundTrip(*kept.shell, kept.other);
  return 0;
}
