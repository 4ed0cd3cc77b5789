// Setting records offered to the filterbank family (Zellvana's 600-byte
// role layout, Prismak's parameter record), mono and stereo: the record
// given is never written to; what a shell accepts must process a full-scale
// square to finite samples and export a record that a fresh shell imports
// to the same record again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/eq-filter/filterbank/filterbank_shell.h"
#include "plugins/eq-filter/filterbank/spectral_gate_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using fuzz::Export;

template <typename Shell>
std::unique_ptr<Shell> Started(CTestHost& host, long inputs, long outputs) {
  auto shell = std::make_unique<Shell>();
  shell->SetSampleRate(44100.0f);
  shell->SetHost(&host);
  fuzz::Require(shell->SelectConfiguration(shell->FindConfiguration(inputs, outputs)), "the configuration exists");
  fuzz::Require(shell->Init() == 0, "the shell starts");
  return shell;
}

template <typename Shell>
void Check(const uint8_t* data, size_t size, long inputs, long outputs) {
  CTestHost host;
  auto shell = Started<Shell>(host, inputs, outputs);
  const std::vector<uint8_t> given(data, data + size);
  const bool accepted = shell->ImportSetting(data, static_cast<long>(size), 0);
  // An empty input may come without any bytes to compare.
  fuzz::Require(size == 0 || std::memcmp(given.data(), data, size) == 0, "the record given is not written to");
  if (!accepted) return;

  constexpr long kFrames = 512;
  std::vector<float> square(kFrames), left(kFrames), right(kFrames);
  for (long j = 0; j < kFrames; ++j) square[j] = (j / 32) % 2 ? 1.0f : -1.0f;
  float* ins[2] = {square.data(), square.data()};
  float* outs[2] = {left.data(), right.data()};
  for (int block = 0; block < 4; ++block) {
    TBufferList list{static_cast<int32_t>(block * kFrames), static_cast<int32_t>(kFrames), ins, outs};
    shell->Process(list);
    for (long j = 0; j < kFrames; ++j)
      fuzz::Require(std::isfinite(left[j]) && (outputs < 2 || std::isfinite(right[j])),
                    "an accepted setting processes to finite samples");
  }

  const std::vector<unsigned char> first = Export(*shell);
  CTestHost otherHost;
  auto other = Started<Shell>(otherHost, inputs, outputs);
  fuzz::Require(other->ImportSetting(first.data(), static_cast<long>(first.size()), 0), "an exported record imports");
  fuzz::Require(Export(*other) == first, "an exported record imports to the same values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check<CZellFilterbankShell>(data, size, 2, 2);
  Check<CZellFilterbankShell>(data, size, 1, 2);
  Check<CFreqBandGateShell>(data, size, 2, 2);
  Check<CFreqBandGateShell>(data, size, 1, 1);
  return 0;
}
