// Setting records offered to the level meter (Pegmora): what the shell
// accepts must leave a bar mode of the menu, pass a loud square through
// unchanged with finite readings, and export a record that a fresh shell
// imports to the same record again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using fuzz::Export;

std::unique_ptr<CBarMeterShell> Started(CTestHost& host) {
  auto shell = std::make_unique<CBarMeterShell>();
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
  shell->FlushParameterChanges();
  float mode = -1.0f;
  shell->GetParameter(CBarMeterShell::kBarMode, &mode);
  fuzz::Require(mode == 0.0f || mode == 1.0f || mode == 2.0f, "the bar mode is one of the menu's");

  constexpr long kFrames = 512;
  std::vector<float> square(kFrames), left(kFrames), right(kFrames);
  for (long j = 0; j < kFrames; ++j) square[j] = (j / 32) % 2 ? 1.0f : -1.0f;
  float* ins[2] = {square.data(), square.data()};
  float* outs[2] = {left.data(), right.data()};
  TBufferList list{0, kFrames, ins, outs};
  shell->Process(list);
  fuzz::Require(std::memcmp(left.data(), square.data(), sizeof(float) * kFrames) == 0 &&
                    std::memcmp(right.data(), square.data(), sizeof(float) * kFrames) == 0,
                "the audio passes unchanged");
  fuzz::Require(shell->GetExchangeFloat(CLevelMeterDSP::kMaximumHeadroom, 0, 2) == 0.0f,
                "a full-scale square reads no headroom");

  const std::vector<unsigned char> first = Export(*shell);
  CTestHost otherHost;
  auto other = Started(otherHost);
  fuzz::Require(other->ImportSetting(first.data(), static_cast<long>(first.size()), 0), "an exported record imports");
  fuzz::Require(Export(*other) == first, "an exported record imports to the same values");
  return 0;
}
