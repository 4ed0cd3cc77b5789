// Setting records offered to the algorithmic reverbs (Lumco, Esmora,
// Halvoran, Umbrane and its reduced face Aulvo, Kolvan; stereo): what a
// shell accepts must process a full-scale square to finite samples and
// export a record that a fresh shell imports to the same record again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/reverb/adsr_reverb_shell.h"
#include "plugins/reverb/basic_reverb_shell.h"
#include "plugins/reverb/dual_band_reverb_shell.h"
#include "plugins/reverb/room_shape_reverb_shell.h"
#include "plugins/reverb/simple_reverb_shell.h"

namespace {

template <typename Shell>
fuzz::ShellStart<Shell> WithBlocks(std::function<std::unique_ptr<Shell>()> make = {}) {
  fuzz::ShellStart<Shell> start;
  start.make = std::move(make);
  start.prepare = [](Shell& shell) { shell.SetMaxBlockSize(512); };
  return start;
}

template <typename Shell>
void Check(fuzz::KeptPair<Shell>& kept, const uint8_t* data, size_t size) {
  fuzz::RequireAcceptedSettingWorks(kept, data, size, 2, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<CBasicReverbShell> basic(WithBlocks<CBasicReverbShell>());
  static fuzz::KeptPair<CSimpleReverbShell> simple(WithBlocks<CSimpleReverbShell>());
  static fuzz::KeptPair<CRoomShapeReverbShell> roomShape(WithBlocks<CRoomShapeReverbShell>());
  static fuzz::KeptPair<CDualBandReverbShell> dualBand(
      WithBlocks<CDualBandReverbShell>([] { return std::make_unique<CDualBandReverbShell>(false); }));
  static fuzz::KeptPair<CDualBandReverbShell> reduced(
      WithBlocks<CDualBandReverbShell>([] { return std::make_unique<CDualBandReverbShell>(true); }));
  static fuzz::KeptPair<CAdsrReverbShell> adsr(WithBlocks<CAdsrReverbShell>());
  Check(basic, data, size);
  Check(simple, data, size);
  Check(roomShape, data, size);
  Check(dualBand, data, size);
  Check(reduced, data, size);
  Check(adsr, data, size);
  return 0;
}
