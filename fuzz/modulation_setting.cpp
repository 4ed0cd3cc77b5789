// Setting records offered to the modulation plug-ins (chorus, flanger,
// modulation delay, phaser and its reduced variant, rotary cabinet,
// tremolo, multi-voice chorus, scanner vibrato, channel-delay spreader,
// band spread, direction mixer, pitch shifter, pitch correction, voice
// transformation; stereo): what a shell accepts must process a full-scale square
// to finite samples and export a record that a fresh shell imports to the
// same record again.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/modulation-pitch/band_spread_shell.h"
#include "plugins/modulation-pitch/chorus_shell.h"
#include "plugins/modulation-pitch/delay_spread_shell.h"
#include "plugins/modulation-pitch/flanger_shell.h"
#include "plugins/modulation-pitch/formant_pitch_shell.h"
#include "plugins/modulation-pitch/mid_side_direction_shell.h"
#include "plugins/modulation-pitch/modulation_delay_shell.h"
#include "plugins/modulation-pitch/multi_voice_chorus_shell.h"
#include "plugins/modulation-pitch/organ_vibrato_shell.h"
#include "plugins/modulation-pitch/phaser_shell.h"
#include "plugins/modulation-pitch/pitch_quantize_shell.h"
#include "plugins/modulation-pitch/pitch_shift_shell.h"
#include "plugins/modulation-pitch/rotary_speaker_shell.h"
#include "plugins/modulation-pitch/tremolo_shell.h"

namespace {

template <typename Shell>
void Check(fuzz::KeptPair<Shell>& kept, const uint8_t* data, size_t size) {
  fuzz::RequireAcceptedSettingWorks(kept, data, size, 2, false);
}

fuzz::ShellStart<CPhaserShell> Phaser(long variant) {
  fuzz::ShellStart<CPhaserShell> start;
  start.make = [variant] { return std::make_unique<CPhaserShell>(variant); };
  return start;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<CChorusShell> chorus;
  static fuzz::KeptPair<CFlangerShell> flanger;
  static fuzz::KeptPair<CLfoDelayShell> lfoDelay;
  static fuzz::KeptPair<CPhaserShell> phaser(Phaser(0L));
  static fuzz::KeptPair<CPhaserShell> reducedPhaser(Phaser(CPhaserShell::kReducedVariant));
  static fuzz::KeptPair<CRotarySpeakerShell> rotary;
  static fuzz::KeptPair<CTremoloShell> tremolo;
  static fuzz::KeptPair<CMultiVoiceChorusShell> multiVoice;
  static fuzz::KeptPair<COrganVibratoShell> organVibrato;
  static fuzz::KeptPair<CDelaySpreadShell> delaySpread;
  static fuzz::KeptPair<CBandSpreadShell> bandSpread;
  static fuzz::KeptPair<CMidSideDirectionShell> direction;
  static fuzz::KeptPair<CPitchShiftShell> pitchShift;
  Check(chorus, data, size);
  Check(flanger, data, size);
  Check(lfoDelay, data, size);
  Check(phaser, data, size);
  Check(reducedPhaser, data, size);
  Check(rotary, data, size);
  Check(tremolo, data, size);
  Check(multiVoice, data, size);
  Check(organVibrato, data, size);
  Check(delaySpread, data, size);
  Check(bandSpread, data, size);
  Check(direction, data, size);
  static fuzz::KeptPair<CPitchQuantizeShell> pitchQuantize;
  static fuzz::KeptPair<CFormantPitchShell> formantPitch;
  Check(pitchShift, data, size);
  Check(pitchQuantize, data, size);
  Check(formantPitch, data, size);
  return 0;
}
