// Setting records offered to the overdrive (Brutzel), the distortion
// (Krazzel), the bass amp (Grumbal), the bit and sample-rate reduction, the
// organ-style, clip and phase distortions (stereo): what a shell accepts
// must process a loud square to finite samples and export a record that a
// shell as started imports to the same record again.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/distortion-amp/bass_amp_shell.h"
#include "plugins/distortion-amp/bit_reduction_shell.h"
#include "plugins/distortion-amp/clip_drive_shell.h"
#include "plugins/distortion-amp/drive_shell.h"
#include "plugins/distortion-amp/organ_distortion_shell.h"
#include "plugins/distortion-amp/phase_mod_distort_shell.h"

namespace {

template <typename Shell>
void Check(fuzz::KeptPair<Shell>& kept, const uint8_t* data, size_t size) {
  fuzz::RequireAcceptedSettingWorks(kept, data, size, 2, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<COverdriveShell> overdrive;
  static fuzz::KeptPair<CDistortionShell> distortion;
  static fuzz::KeptPair<CBassAmpModelShell> bassAmp;
  static fuzz::KeptPair<CBitReductionShell> bitReduction;
  static fuzz::KeptPair<COrganDistortionShell> organDistortion;
  static fuzz::KeptPair<CClipDriveShell> clipDrive;
  static fuzz::KeptPair<CPhaseModDistortShell> phaseDistortion;
  Check(overdrive, data, size);
  Check(distortion, data, size);
  Check(bassAmp, data, size);
  Check(bitReduction, data, size);
  Check(organDistortion, data, size);
  Check(clipDrive, data, size);
  Check(phaseDistortion, data, size);
  return 0;
}
