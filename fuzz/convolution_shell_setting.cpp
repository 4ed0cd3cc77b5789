// Setting records offered to a started convolution reverb (any version,
// length and byte order): a shell that accepts one renders a stereo block
// to finite samples, and the record it then exports a fresh shell imports
// and exports again byte for byte.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/reverb/convolution/convolution_reverb_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using fuzz::Export;

std::unique_ptr<CConvolutionReverbShell> Started(CTestHost& host) {
  auto shell = std::make_unique<CConvolutionReverbShell>();
  shell->SetSampleRate(44100.0f);
  shell->SetMaxBlockSize(512);
  shell->SetHost(&host);
  // Quiet: a setting's file is taken at its path or not at all, without a
  // search of the data folders for every input.
  shell->SetQuiet();
  fuzz::Require(shell->SelectConfiguration(shell->FindConfiguration(2, 2)), "a stereo configuration exists");
  fuzz::Require(shell->Init() == 0, "the shell starts");
  return shell;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> exact(data, data + size);
  CTestHost host;
  auto shell = Started(host);
  if (!shell->ImportSetting(exact.data(), static_cast<long>(exact.size()), 0)) return 0;

  constexpr long kFrames = 512;
  std::vector<float> square(kFrames), left(kFrames), right(kFrames);
  for (long j = 0; j < kFrames; ++j) square[j] = (j / 32) % 2 ? 1.0f : -1.0f;
  float* ins[2] = {square.data(), square.data()};
  float* outs[2] = {left.data(), right.data()};
  TBufferList list{0, kFrames, ins, outs};
  shell->Process(list);
  for (long j = 0; j < kFrames; ++j)
    fuzz::Require(std::isfinite(left[j]) && std::isfinite(right[j]), "the output is finite");

  const auto first = Export(*shell);
  auto fresh = Started(host);
  fuzz::Require(fresh->ImportSetting(first.data(), static_cast<long>(first.size()), 0), "an exported setting is taken");
  fuzz::Require(Export(*fresh) == first, "an exported setting comes back unchanged");
  return 0;
}
