// Setting records offered to the overdrive (Brutzel), the distortion
// (Krazzel) and the bass amp (Grumbal): what a shell accepts must process a loud square to finite
// samples and export a record that a fresh shell imports to the same record
// again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/distortion-amp/bass_amp_shell.h"
#include "plugins/distortion-amp/drive_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using fuzz::Export;
using fuzz::Started;

template <typename Shell>
void Check(const uint8_t* data, size_t size) {
  CTestHost host;
  auto shell = Started<Shell>(host);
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
  auto other = Started<Shell>(otherHost);
  fuzz::Require(other->ImportSetting(first.data(), static_cast<long>(first.size()), 0), "an exported record imports");
  fuzz::Require(Export(*other) == first, "an exported record imports to the same values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check<COverdriveShell>(data, size);
  Check<CDistortionShell>(data, size);
  Check<CBassAmpModelShell>(data, size);
  return 0;
}
