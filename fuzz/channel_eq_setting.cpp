// Setting records offered to the channel EQ's three faces (eight-band,
// four-band, linear-phase; stereo): what a face accepts must process a loud
// square to finite samples and export a record that a fresh shell of the
// same face imports to the same record again. A refused record must leave
// the shell's record as it was.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/eq-filter/channel-eq/multiband_eq_shells.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using fuzz::Export;

std::unique_ptr<CChannelEQShellBasis> Started(int face, CTestHost& host) {
  std::unique_ptr<CChannelEQShellBasis> shell;
  if (face == 2) shell = std::make_unique<CLinearPhaseMultiBandEQShell>();
  else shell = std::make_unique<CMultiBandEQShell>(face);
  shell->SetSampleRate(44100.0f);
  shell->SetHost(&host);
  fuzz::Require(shell->SelectConfiguration(shell->FindConfiguration(2, 2)), "a stereo configuration exists");
  fuzz::Require(shell->Init() == 0, "the shell starts");
  return shell;
}

void Check(int face, const uint8_t* data, size_t size) {
  CTestHost host;
  auto shell = Started(face, host);
  const std::vector<unsigned char> before = Export(*shell);
  if (!shell->ImportSetting(data, static_cast<long>(size), 0)) {
    fuzz::Require(Export(*shell) == before, "a refused record changes nothing");
    return;
  }

  constexpr long kFrames = 512;
  std::vector<float> square(kFrames), left(kFrames), right(kFrames);
  for (long j = 0; j < kFrames; ++j) square[j] = (j / 32) % 2 ? 1.0f : -1.0f;
  float* ins[2] = {square.data(), square.data()};
  float* outs[2] = {left.data(), right.data()};
  for (int block = 0; block < 4; ++block) {
    TBufferList list{static_cast<int32_t>(block * kFrames), static_cast<int32_t>(kFrames), ins, outs};
    shell->Process(list);
    for (long j = 0; j < kFrames; ++j)
      fuzz::Require(std::isfinite(left[j]) && std::isfinite(right[j]), "an accepted setting processes to finite samples");
  }

  const std::vector<unsigned char> first = Export(*shell);
  CTestHost otherHost;
  auto other = Started(face, otherHost);
  fuzz::Require(other->ImportSetting(first.data(), static_cast<long>(first.size()), 0), "an exported record imports");
  fuzz::Require(Export(*other) == first, "an exported record imports to the same values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int face : {0, 1, 2}) Check(face, data, size);
  return 0;
}
