// Setting records offered to the spectrum-matching EQ (stereo): a record it
// refuses must leave its spectra and values as they were; one it accepts
// must process a loud square to finite samples and export a record that a
// fresh shell accepts with the same spectra.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugins/eq-filter/channel-eq/spectrum_snapshot.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using fuzz::Export;

using Shell = CSpectrumTemplateEQShell;

// Every set as one list of floats (channels, points, frequencies, levels).
std::vector<float> Spectra(Shell& shell) {
  std::vector<float> all;
  for (long which = 0; which < 3; ++which) {
    std::unique_ptr<CSpectrumSnapshot> s(shell.GetEngine()->CopySpectrum(which, true));
    if (!s) continue;
    all.push_back(static_cast<float>(s->Channels()));
    all.insert(all.end(), s->Frequencies(), s->Frequencies() + s->Points());
    for (long c = 0; c < s->Channels(); ++c) all.insert(all.end(), s->Levels(c), s->Levels(c) + s->Points());
  }
  return all;
}

// The spectra of a shell as started.
const std::vector<float>& StartedSpectra() {
  static const std::vector<float> spectra = [] {
    CTestHost host;
    return Spectra(*fuzz::Started<Shell>(host));
  }();
  return spectra;
}

// What the shell learns from the material it processed stays through a
// reset and comes out in its next record: a shell that took a record is
// started afresh. Its record holds the spectra as last copied, so its first
// record is taken once they have been.
fuzz::ShellStart<Shell> KeptStart() {
  fuzz::ShellStart<Shell> start;
  start.started = [](Shell& shell) { Spectra(shell); };
  start.asStarted = [](Shell&) { return false; };
  // A refused record is checked against the spectra as started.
  start.alwaysAsStarted = true;
  return start;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<Shell> kept(KeptStart());
  if (!kept.shell.Import(data, size)) {
    fuzz::Require(Spectra(*kept.shell) == StartedSpectra(), "a refused record keeps the spectra");
    fuzz::RequireSameRecord(Export(*kept.shell), kept.shell.OfferedTo(), *kept.shell, "a refused record keeps the values");
    return 0;
  }
  Shell& shell = *kept.shell;

  constexpr long kFrames = 512;
  std::vector<float> square(kFrames), left(kFrames), right(kFrames);
  for (long j = 0; j < kFrames; ++j) square[j] = (j / 32) % 2 ? 1.0f : -1.0f;
  float* ins[4] = {square.data(), square.data(), nullptr, nullptr};
  float* outs[2] = {left.data(), right.data()};
  for (int block = 0; block < 4; ++block) {
    TBufferList list{static_cast<int32_t>(block * kFrames), static_cast<int32_t>(kFrames), ins, outs};
    shell.Process(list);
    for (long j = 0; j < kFrames; ++j)
      fuzz::Require(std::isfinite(left[j]) && std::isfinite(right[j]), "an accepted setting processes to finite samples");
  }

  const std::vector<unsigned char> first = Export(shell);
  fuzz::Require(kept.other.Import(first.data(), first.size()), "an exported record imports");
  fuzz::Require(Spectra(*kept.other) == Spectra(shell), "an exported record imports to the same spectra");
  return 0;
}
