// Setting records offered to a started convolution reverb (any version,
// length and byte order): a shell that accepts one renders a stereo block
// to finite samples, and the record it then exports a fresh shell imports
// and exports again byte for byte.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/reverb/convolution/convolution_reverb_shell.h"

namespace {

fuzz::ShellStart<CConvolutionReverbShell> QuietStart() {
  fuzz::ShellStart<CConvolutionReverbShell> start;
  start.prepare = [](CConvolutionReverbShell& shell) {
    shell.SetMaxBlockSize(512);
    // Quiet: a setting's file is taken at its path or not at all, without a
    // search of the data folders for every input.
    shell.SetQuiet();
  };
  return start;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<CConvolutionReverbShell> kept(QuietStart());
  // An exact copy, so that a read past the given bytes is caught.
  std::vector<uint8_t> exact(data, data + size);
  if (!kept.shell.Import(exact.data(), exact.size())) return 0;
  fuzz::RequireSquareProcesses(*kept.shell, 2, 2, 1, false, fuzz::Finite, "the output is finite");
  fuzz::RequireRoundTrip(*kept.shell, kept.other);
  return 0;
}
