// Setting records offered to the voice enhancer (Vokarin): what the shell
// accepts leaves a microphone model it offers (never the automatic entry,
// which a loaded setting replaces by the detected model), processes a loud
// square to finite output, and exports a record that a fresh shell imports
// to the same record again.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/metering-utility/voice_enhance_shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<CVoiceEnhanceShell> kept;
  if (!kept.shell.Import(data, size)) return 0;
  CVoiceEnhanceShell& shell = *kept.shell;
  float model = 0.0f;
  shell.GetParameter(CVoiceEnhanceShell::kMicModel, &model);
  fuzz::Require(model != CVoiceEnhanceShell::kAutoSelect, "a loaded setting never keeps the automatic entry");
  fuzz::Require(FindMicModel(static_cast<int32_t>(model)) != nullptr, "the model is one the menu offers");
  fuzz::RequireSquareProcesses(shell, 2, 2, 1, false, fuzz::Finite, "the output is finite", 2048);
  fuzz::RequireRoundTrip(shell, kept.other);
  return 0;
}
