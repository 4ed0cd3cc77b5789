// Setting records offered to the guitar amp (Vultarin, stereo) in every
// kind it reads: version 2 with its full-layout chunk or the easy layout's,
// version 2 without a chunk, and version 1 with its older slot order and
// model presets. What the shell accepts never starts tempo-synced, processes
// a full-scale square to finite samples, and exports a record that a shell
// as started imports to the same record again.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/distortion-amp/guitar_amp_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using Shell = CGuitarAmpModelShell;

struct Remembered {
  int type, position;
  bool operator==(const Remembered&) const = default;
};

Remembered RememberedOf(Shell& shell) {
  return {shell.RememberedMicrophoneType(), shell.RememberedMicrophonePosition()};
}

// The microphone a shell remembers choosing is not in its setting but
// steers which one a later speaker change picks: a kept shell that
// remembers another than a started one is started anew.
fuzz::ShellStart<Shell> KeptStart() {
  fuzz::ShellStart<Shell> start;
  start.asStarted = [](Shell& shell) {
    static const Remembered started = [] {
      CTestHost host;
      return RememberedOf(*fuzz::Started<Shell>(host));
    }();
    return RememberedOf(shell) == started;
  };
  return start;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<Shell> kept(KeptStart());
  if (!kept.shell.Import(data, size)) return 0;
  float sync = -1.0f;
  kept.shell->GetParameter(Shell::kFxSyncMode, &sync);
  fuzz::Require(sync == 0.0f, "a loaded setting never starts tempo-synced");
  // Two short blocks take the setting to the audio side and run every
  // stage: longer runs only repeat the same steps.
  fuzz::RequireSquareProcesses(*kept.shell, 2, 2, 2, true, fuzz::Finite,
                               "an accepted setting processes to finite samples", 128);
  fuzz::RequireRoundTrip(*kept.shell, kept.other);
  return 0;
}
