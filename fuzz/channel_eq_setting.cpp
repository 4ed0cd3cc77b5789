// Setting records offered to the channel EQ's three faces (eight-band,
// four-band, linear-phase; stereo): what a face accepts must process a loud
// square to finite samples and export a record that a fresh shell of the
// same face imports to the same record again. A refused record must leave
// the shell's record as it was.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/eq-filter/channel-eq/multiband_eq_shells.h"

namespace {

// Frames of each processed block.
constexpr long kFrames = 128;

using fuzz::Export;
using Kept = fuzz::KeptPair<CChannelEQShellBasis>;

fuzz::ShellStart<CChannelEQShellBasis> Face(int face) {
  fuzz::ShellStart<CChannelEQShellBasis> start;
  start.make = [face]() -> std::unique_ptr<CChannelEQShellBasis> {
    if (face == 2) return std::make_unique<CLinearPhaseMultiBandEQShell>();
    return std::make_unique<CMultiBandEQShell>(face);
  };
  return start;
}

void Check(Kept& kept, const uint8_t* data, size_t size) {
  if (!kept.shell.Import(data, size)) {
    fuzz::Require(Export(*kept.shell) == kept.shell.OfferedTo(), "a refused record changes nothing");
    return;
  }
  // Two short blocks take the setting to the audio side and run every
  // band: longer runs only repeat the same steps.
  fuzz::RequireSquareProcesses(*kept.shell, 2, 2, 2, true, fuzz::Finite,
                               "an accepted setting processes to finite samples", kFrames);
  fuzz::RequireRoundTrip(*kept.shell, kept.other);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Kept faces[] = {Kept(Face(0)), Kept(Face(1)), Kept(Face(2))};
  for (Kept& face : faces) Check(face, data, size);
  return 0;
}
