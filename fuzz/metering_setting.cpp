// Setting records offered to the level meter (Pegmora) and the metering and
// utility plug-ins beside it (noise reduction, tempo detection, gain
// utility, harmonic exciter, sub-bass octaves, correlation meter, tuner;
// stereo). What a shell accepts must process a full-scale square to finite
// samples and export a record that a shell as started imports to the same
// record again; the level meter must also leave a bar mode of the menu and
// pass the square through unchanged with finite readings.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/correlation_meter_shell.h"
#include "plugins/metering-utility/gain_utility_shell.h"
#include "plugins/metering-utility/harmonic_exciter_shell.h"
#include "plugins/metering-utility/noise_reduction_shell.h"
#include "plugins/metering-utility/sub_octave_shell.h"
#include "plugins/metering-utility/tempo_detect_shell.h"
#include "plugins/metering-utility/tuner_shell.h"

namespace {

void CheckBarMeter(fuzz::KeptPair<CBarMeterShell>& kept, const uint8_t* data, size_t size) {
  if (!kept.shell.Import(data, size)) return;
  CBarMeterShell& shell = *kept.shell;
  shell.FlushParameterChanges();
  float mode = -1.0f;
  shell.GetParameter(CBarMeterShell::kBarMode, &mode);
  fuzz::Require(mode == 0.0f || mode == 1.0f || mode == 2.0f, "the bar mode is one of the menu's");

  constexpr long kFrames = 512;
  std::vector<float> square(kFrames), left(kFrames), right(kFrames);
  for (long j = 0; j < kFrames; ++j) square[j] = (j / 32) % 2 ? 1.0f : -1.0f;
  float* ins[2] = {square.data(), square.data()};
  float* outs[2] = {left.data(), right.data()};
  TBufferList list{0, kFrames, ins, outs};
  shell.Process(list);
  fuzz::Require(std::memcmp(left.data(), square.data(), sizeof(float) * kFrames) == 0 &&
                    std::memcmp(right.data(), square.data(), sizeof(float) * kFrames) == 0,
                "the audio passes unchanged");
  fuzz::Require(shell.GetExchangeFloat(CLevelMeterDSP::kMaximumHeadroom, 0, 2) == 0.0f,
                "a full-scale square reads no headroom");
  fuzz::RequireRoundTrip(shell, kept.other);
}

template <typename Shell>
void Check(fuzz::KeptPair<Shell>& kept, const uint8_t* data, size_t size) {
  fuzz::RequireAcceptedSettingWorks(kept, data, size, 2, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<CBarMeterShell> barMeter;
  static fuzz::KeptPair<CNoiseReductionShell> noiseReduction;
  static fuzz::KeptPair<CTempoDetectShell> tempoDetect;
  static fuzz::KeptPair<CGainUtilityShell> gainUtility;
  static fuzz::KeptPair<CHarmonicExciterShell> exciter;
  static fuzz::KeptPair<CSubOctaveShell> subOctave;
  static fuzz::KeptPair<CPhaseCorrelationShell> correlation;
  static fuzz::KeptPair<CTunerShell> tuner;
  CheckBarMeter(barMeter, data, size);
  Check(noiseReduction, data, size);
  Check(tempoDetect, data, size);
  Check(gainUtility, data, size);
  Check(exciter, data, size);
  Check(subOctave, data, size);
  Check(correlation, data, size);
  Check(tuner, data, size);
  return 0;
}
