// Setting records offered to the algorithmic reverbs (Lumco, Esmora,
// Halvoran, Umbrane and its reduced face Aulvo, Kolvan; stereo): what a
// shell accepts must process a full-scale square to finite samples and
// export a record that a fresh shell imports to the same record again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/reverb/adsr_reverb_shell.h"
#include "plugins/reverb/basic_reverb_shell.h"
#include "plugins/reverb/dual_band_reverb_shell.h"
#include "plugins/reverb/room_shape_reverb_shell.h"
#include "plugins/reverb/simple_reverb_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using fuzz::Export;

using Maker = std::function<std::unique_ptr<CPlugInShell>()>;

std::unique_ptr<CPlugInShell> Started(const Maker& make, CTestHost& host) {
  auto shell = make();
  shell->SetSampleRate(44100.0f);
  shell->SetMaxBlockSize(512);
  shell->SetHost(&host);
  fuzz::Require(shell->SelectConfiguration(shell->FindConfiguration(2, 2)), "a stereo configuration exists");
  fuzz::Require(shell->Init() == 0, "the shell starts");
  return shell;
}

void Check(const Maker& make, const uint8_t* data, size_t size) {
  CTestHost host;
  auto shell = Started(make, host);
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
  auto other = Started(make, otherHost);
  fuzz::Require(other->ImportSetting(first.data(), static_cast<long>(first.size()), 0), "an exported record imports");
  fuzz::Require(Export(*other) == first, "an exported record imports to the same values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Maker makers[] = {
      [] { return std::unique_ptr<CPlugInShell>(new CBasicReverbShell); },
      [] { return std::unique_ptr<CPlugInShell>(new CSimpleReverbShell); },
      [] { return std::unique_ptr<CPlugInShell>(new CRoomShapeReverbShell); },
      [] { return std::unique_ptr<CPlugInShell>(new CDualBandReverbShell(false)); },
      [] { return std::unique_ptr<CPlugInShell>(new CDualBandReverbShell(true)); },
      [] { return std::unique_ptr<CPlugInShell>(new CAdsrReverbShell); },
  };
  for (const Maker& make : makers) Check(make, data, size);
  return 0;
}
