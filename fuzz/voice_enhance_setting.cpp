// Setting records offered to the voice enhancer (Vokarin): what the shell
// accepts leaves a microphone model it offers (never the automatic entry,
// which a loaded setting replaces by the detected model), processes a loud
// square to finite output, and exports a record that a fresh shell imports
// to the same record again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/metering-utility/voice_enhance_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using fuzz::Export;

std::unique_ptr<CVoiceEnhanceShell> Started(CTestHost& host) {
  auto shell = std::make_unique<CVoiceEnhanceShell>();
  shell->SetSampleRate(44100.0f);
  shell->SetHost(&host);
  fuzz::Require(shell->SelectConfiguration(shell->FindConfiguration(2, 2)), "a stereo configuration exists");
  fuzz::Require(shell->Init() == 0, "the shell starts");
  return shell;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CTestHost host;
  auto shell = Started(host);
  if (!shell->ImportSetting(data, static_cast<long>(size), 0)) return 0;
  float model = 0.0f;
  shell->GetParameter(CVoiceEnhanceShell::kMicModel, &model);
  fuzz::Require(model != CVoiceEnhanceShell::kAutoSelect, "a loaded setting never keeps the automatic entry");
  fuzz::Require(FindMicModel(static_cast<int32_t>(model)) != nullptr, "the model is one the menu offers");

  constexpr long kFrames = 2048;
  std::vector<float> square(kFrames), left(kFrames), right(kFrames);
  for (long j = 0; j < kFrames; ++j) square[j] = (j / 32) % 2 ? 1.0f : -1.0f;
  float* ins[2] = {square.data(), square.data()};
  float* outs[2] = {left.data(), right.data()};
  TBufferList list{0, kFrames, ins, outs};
  shell->Process(list);
  for (long j = 0; j < kFrames; ++j)
    fuzz::Require(std::isfinite(left[j]) && std::isfinite(right[j]), "the output is finite");

  const std::vector<unsigned char> first = Export(*shell);
  CTestHost otherHost;
  auto other = Started(otherHost);
  fuzz::Require(other->ImportSetting(first.data(), static_cast<long>(first.size()), 0), "an exported record imports");
  fuzz::Require(Export(*other) == first, "an exported record imports to the same values");
  return 0;
}
