// Setting records offered to the delay plug-ins (tape echo, stereo delay and
// sample delay and multi-tap delay, stereo; the multi-tap delay also in 5.1,
// where stereo pans are converted): what a shell accepts must process a loud
// square to finite samples, and export a record that a fresh shell imports
// to the same record again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/delay/dual_delay_shell.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "plugins/delay/sample_delay_shell.h"
#include "plugins/delay/tape_echo_shell.h"
#include "plugin-framework/setting_data.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using fuzz::Export;

template <typename Shell>
std::unique_ptr<Shell> Started(CTestHost& host, long channels) {
  auto shell = std::make_unique<Shell>();
  shell->SetSampleRate(44100.0f);
  shell->SetTempo(120.0f);
  shell->SetHost(&host);
  fuzz::Require(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)), "the configuration exists");
  fuzz::Require(shell->Init() == 0, "the shell starts");
  return shell;
}

// The value slots of a record without `skipped` (-1: none).
std::vector<unsigned char> Values(std::vector<unsigned char> record, long skipped) {
  if (skipped > 0 && kSettingHeaderSize + 4 * (skipped + 1) <= static_cast<long>(record.size()))
    std::fill_n(record.begin() + kSettingHeaderSize + 4 * skipped, 4, 0);
  return record;
}

template <typename Shell>
void Check(const uint8_t* data, size_t size, float bound, long sessionSlot, long channels = 2) {
  CTestHost host;
  auto shell = Started<Shell>(host, channels);
  if (!shell->ImportSetting(data, static_cast<long>(size), 0)) return;

  constexpr long kFrames = 512;
  std::vector<float> square(kFrames);
  for (long j = 0; j < kFrames; ++j) square[j] = (j / 32) % 2 ? 1.0f : -1.0f;
  std::vector<std::vector<float>> outputs(static_cast<size_t>(channels), std::vector<float>(kFrames));
  std::vector<float*> ins(static_cast<size_t>(channels), square.data()), outs;
  for (auto& output : outputs) outs.push_back(output.data());
  for (int block = 0; block < 4; ++block) {
    TBufferList list{0, kFrames, ins.data(), outs.data()};
    shell->Process(list);
    for (const auto& output : outputs)
      for (float sample : output)
        fuzz::Require(std::isfinite(sample) && std::fabs(sample) <= bound,
                      "an accepted setting processes to finite samples within the bound");
  }

  const std::vector<unsigned char> first = Export(*shell);
  CTestHost otherHost;
  auto other = Started<Shell>(otherHost, channels);
  fuzz::Require(other->ImportSetting(first.data(), static_cast<long>(first.size()), 0), "an exported record imports");
  // The tape echo's delay tempo belongs to the session, not to the setting.
  fuzz::Require(Values(Export(*other), sessionSlot) == Values(first, sessionSlot),
                "an exported record imports to the same values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Dry at most 100 %, the wet tape path at most the clip level (+20 dB)
  // through a unity-peak resonator.
  Check<CTapeEchoShell>(data, size, 1.0f + 3.0f * 10.0f, CTapeEchoShell::kDelayTempo);
  // Feedback with crossfeed can exceed unity; the lines are bounded.
  Check<CDualDelayShell>(data, size, 2.0e6f, -1);
  Check<CSampleDelayShell>(data, size, 1.0f, -1);
  // 26 taps at +6 dB over lines bounded at 1e6.
  Check<CMultiTapDelayShell>(data, size, 1.0e8f, -1);
  Check<CMultiTapDelayShell>(data, size, 1.0e8f, -1, 6);
  return 0;
}
