// Setting records offered to the filterbank family (Zellvana's 600-byte
// role layout, Prismak's parameter record), mono and stereo: the record
// given is never written to; what a shell accepts must process a full-scale
// square to finite samples and export a record that a fresh shell imports
// to the same record again.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/eq-filter/filterbank/filterbank_shell.h"
#include "plugins/eq-filter/filterbank/spectral_gate_shell.h"

namespace {

// Frames of each processed block.
constexpr long kFrames = 128;

template <typename Shell>
fuzz::ShellStart<Shell> In(long inputs, long outputs) {
  fuzz::ShellStart<Shell> start;
  start.inputs = inputs;
  start.outputs = outputs;
  return start;
}

template <typename Shell>
void Check(fuzz::KeptPair<Shell>& kept, long outputs, const uint8_t* data, size_t size) {
  const std::vector<uint8_t> given(data, data + size);
  const bool accepted = kept.shell.Import(data, size);
  // An empty input may come without any bytes to compare.
  fuzz::Require(size == 0 || std::memcmp(given.data(), data, size) == 0, "the record given is not written to");
  if (!accepted) return;
  // Two short blocks take the setting to the audio side, rebuild the bank
  // and move the glides and LFOs: longer runs only repeat the same steps.
  fuzz::RequireSquareProcesses(*kept.shell, 2, outputs, 2, true, fuzz::Finite,
                               "an accepted setting processes to finite samples", kFrames);
  fuzz::RequireRoundTrip(*kept.shell, kept.other);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<CZellFilterbankShell> filterbank(In<CZellFilterbankShell>(2, 2));
  static fuzz::KeptPair<CZellFilterbankShell> monoFilterbank(In<CZellFilterbankShell>(1, 2));
  static fuzz::KeptPair<CFreqBandGateShell> gate(In<CFreqBandGateShell>(2, 2));
  static fuzz::KeptPair<CFreqBandGateShell> monoGate(In<CFreqBandGateShell>(1, 1));
  Check(filterbank, 2, data, size);
  Check(monoFilterbank, 2, data, size);
  Check(gate, 2, data, size);
  Check(monoGate, 1, data, size);
  return 0;
}
