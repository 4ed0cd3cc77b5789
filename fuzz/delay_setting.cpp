// Setting records offered to the delay plug-ins (tape echo, stereo delay and
// sample delay and multi-tap delay, stereo; the multi-tap delay also in 5.1,
// where stereo pans are converted): what a shell accepts must process a loud
// square to finite samples, and export a record that a fresh shell imports
// to the same record again.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/delay/dual_delay_shell.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "plugins/delay/sample_delay_shell.h"
#include "plugins/delay/tape_echo_shell.h"
#include "plugin-framework/setting_data.h"

namespace {

// Frames of each processed block.
constexpr long kFrames = 128;

using fuzz::Export;

template <typename Shell>
fuzz::ShellStart<Shell> AtTempo(long channels = 2) {
  fuzz::ShellStart<Shell> start;
  start.inputs = start.outputs = channels;
  start.prepare = [](Shell& shell) { shell.SetTempo(120.0f); };
  return start;
}

// The value slots of a record without `skipped` (-1: none).
std::vector<unsigned char> Values(std::vector<unsigned char> record, long skipped) {
  if (skipped > 0 && kSettingHeaderSize + 4 * (skipped + 1) <= static_cast<long>(record.size()))
    std::fill_n(record.begin() + kSettingHeaderSize + 4 * skipped, 4, 0);
  return record;
}

template <typename Shell>
void Check(fuzz::KeptPair<Shell>& kept, long channels, const uint8_t* data, size_t size, float bound,
           long sessionSlot) {
  if (!kept.shell.Import(data, size)) return;
  // Two short blocks take the setting to the audio side and run every tap:
  // longer runs only repeat the same steps.
  fuzz::RequireSquareProcesses(
      *kept.shell, channels, channels, 2, false,
      [bound](float sample) { return std::isfinite(sample) && std::fabs(sample) <= bound; },
      "an accepted setting processes to finite samples within the bound", kFrames);

  const std::vector<unsigned char> first = Export(*kept.shell);
  if (kept.other.CameBackWhole(first)) return;
  fuzz::Require(kept.other.Import(first.data(), first.size()), "an exported record imports");
  // The tape echo's delay tempo belongs to the session, not to the setting.
  fuzz::Require(Values(Export(*kept.other), sessionSlot) == Values(first, sessionSlot),
                "an exported record imports to the same values");
  kept.other.RememberCameBackWhole(first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<CTapeEchoShell> tapeEcho(AtTempo<CTapeEchoShell>());
  static fuzz::KeptPair<CDualDelayShell> dualDelay(AtTempo<CDualDelayShell>());
  static fuzz::KeptPair<CSampleDelayShell> sampleDelay(AtTempo<CSampleDelayShell>());
  static fuzz::KeptPair<CMultiTapDelayShell> multiTap(AtTempo<CMultiTapDelayShell>());
  static fuzz::KeptPair<CMultiTapDelayShell> multiTapSurround(AtTempo<CMultiTapDelayShell>(6));
  // Dry at most 100 %, the wet tape path at most the clip level (+20 dB)
  // through a unity-peak resonator.
  Check(tapeEcho, 2, data, size, 1.0f + 3.0f * 10.0f, CTapeEchoShell::kDelayTempo);
  // Feedback with crossfeed can exceed unity; the lines are bounded.
  Check(dualDelay, 2, data, size, 2.0e6f, -1);
  Check(sampleDelay, 2, data, size, 1.0f, -1);
  // 26 taps at +6 dB over lines bounded at 1e6.
  Check(multiTap, 2, data, size, 1.0e8f, -1);
  Check(multiTapSurround, 6, data, size, 1.0e8f, -1);
  return 0;
}
