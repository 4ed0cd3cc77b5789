// Setting records offered to the modulation plug-ins (chorus, flanger,
// modulation delay, phaser and its reduced variant, rotary cabinet,
// tremolo, multi-voice chorus, scanner vibrato, channel-delay spreader,
// band spread, direction mixer, pitch shifter; stereo): what a shell accepts must process a full-scale square
// to finite samples and export a record that a fresh shell imports to the
// same record again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/modulation-pitch/band_spread_shell.h"
#include "plugins/modulation-pitch/chorus_shell.h"
#include "plugins/modulation-pitch/delay_spread_shell.h"
#include "plugins/modulation-pitch/flanger_shell.h"
#include "plugins/modulation-pitch/mid_side_direction_shell.h"
#include "plugins/modulation-pitch/modulation_delay_shell.h"
#include "plugins/modulation-pitch/multi_voice_chorus_shell.h"
#include "plugins/modulation-pitch/organ_vibrato_shell.h"
#include "plugins/modulation-pitch/phaser_shell.h"
#include "plugins/modulation-pitch/pitch_shift_shell.h"
#include "plugins/modulation-pitch/rotary_speaker_shell.h"
#include "plugins/modulation-pitch/tremolo_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using fuzz::Export;

template <typename Shell, typename... Args>
std::unique_ptr<Shell> Started(CTestHost& host, Args... args) {
  auto shell = std::make_unique<Shell>(args...);
  shell->SetSampleRate(44100.0f);
  shell->SetHost(&host);
  fuzz::Require(shell->SelectConfiguration(shell->FindConfiguration(2, 2)), "a stereo configuration exists");
  fuzz::Require(shell->Init() == 0, "the shell starts");
  return shell;
}

template <typename Shell, typename... Args>
void Check(const uint8_t* data, size_t size, Args... args) {
  CTestHost host;
  auto shell = Started<Shell>(host, args...);
  if (!shell->ImportSetting(data, static_cast<long>(size), 0)) return;

  constexpr long kFrames = 512;
  std::vector<float> square(kFrames), left(kFrames), right(kFrames);
  for (long j = 0; j < kFrames; ++j) square[j] = (j / 32) % 2 ? 1.0f : -1.0f;
  float* ins[2] = {square.data(), square.data()};
  float* outs[2] = {left.data(), right.data()};
  for (int block = 0; block < 4; ++block) {
    TBufferList list{0, kFrames, ins, outs};
    shell->Process(list);
    for (long j = 0; j < kFrames; ++j)
      fuzz::Require(std::isfinite(left[j]) && std::isfinite(right[j]), "an accepted setting processes to finite samples");
  }

  const std::vector<unsigned char> first = Export(*shell);
  CTestHost otherHost;
  auto other = Started<Shell>(otherHost, args...);
  fuzz::Require(other->ImportSetting(first.data(), static_cast<long>(first.size()), 0), "an exported record imports");
  fuzz::Require(Export(*other) == first, "an exported record imports to the same values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check<CChorusShell>(data, size);
  Check<CFlangerShell>(data, size);
  Check<CLfoDelayShell>(data, size);
  Check<CPhaserShell>(data, size, 0L);
  Check<CPhaserShell>(data, size, CPhaserShell::kReducedVariant);
  Check<CRotarySpeakerShell>(data, size);
  Check<CTremoloShell>(data, size);
  Check<CMultiVoiceChorusShell>(data, size);
  Check<COrganVibratoShell>(data, size);
  Check<CDelaySpreadShell>(data, size);
  Check<CBandSpreadShell>(data, size);
  Check<CMidSideDirectionShell>(data, size);
  Check<CPitchShiftShell>(data, size);
  return 0;
}
