// Setting records offered to the EQ and filter plug-ins (five-band,
// single-band and legacy EQs, stereo): what a shell accepts must process a
// full-scale square to finite samples and export a record that a fresh
// shell imports to the same record again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/eq-filter/five_band_eq_shell.h"
#include "plugins/eq-filter/legacy_eq_shells.h"
#include "plugins/eq-filter/single_band_shells.h"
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
    // A running position, so that the glides run too.
    TBufferList list{static_cast<int32_t>(block * kFrames), static_cast<int32_t>(kFrames), ins, outs};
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
  Check<CFiveBandEQShell>(data, size);
  Check<CPeakBandShell>(data, size);
  Check<CLowPassCascadeShell>(data, size);
  Check<CHighPassCascadeShell>(data, size);
  Check<CLowShelf1Shell>(data, size);
  Check<CHighShelf1Shell>(data, size);
  Check<CFixedLowPassShell>(data, size);
  Check<CFixedHighPassShell>(data, size);
  Check<CFixedShelfEQShell>(data, size);
  Check<CThreeBandEQShell>(data, size);
  return 0;
}
