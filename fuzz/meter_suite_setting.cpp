// Setting records offered to the multi-display meter (Panoskel) in stereo
// and in 5.1, where its channel slots choose the pairs shown. The shell
// refuses a record with a value that is not finite or that its controller
// cannot step to, and then keeps its record; what it accepts holds finite
// values only, passes a full-scale square through unchanged (metering or
// not), and exports a record that a shell as started imports to the same
// record again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/shell_setting_check.h"
#include "plugin-framework/setting_data.h"
#include "plugins/metering-utility/meter_suite_shell.h"

namespace {

using fuzz::Export;
using Shell = CMeterSuiteShell;

fuzz::ShellStart<Shell> Channels(long channels) {
  fuzz::ShellStart<Shell> start;
  start.inputs = start.outputs = channels;
  return start;
}

void Check(fuzz::KeptPair<Shell>& kept, long channels, const uint8_t* data, size_t size) {
  if (!kept.shell.Import(data, size)) {
    fuzz::Require(Export(*kept.shell) == kept.shell.OfferedTo(), "a refused record changes nothing");
    return;
  }
  const std::vector<unsigned char> record = Export(*kept.shell);
  for (size_t at = kSettingHeaderSize + 4; at + 4 <= record.size(); at += 4) {
    float value;
    std::memcpy(&value, record.data() + at, sizeof value);
    fuzz::Require(std::isfinite(value), "an accepted record holds finite values");
  }

  constexpr long kFrames = 512;
  std::vector<float> square(kFrames);
  for (long j = 0; j < kFrames; ++j) square[j] = (j / 32) % 2 ? 1.0f : -1.0f;
  std::vector<std::vector<float>> outputs(static_cast<size_t>(channels), std::vector<float>(kFrames));
  std::vector<float*> ins(static_cast<size_t>(channels), square.data()), outs;
  for (auto& output : outputs) outs.push_back(output.data());
  for (int block = 0; block < 4; ++block) {
    TBufferList list{static_cast<int32_t>(block * kFrames), static_cast<int32_t>(kFrames), ins.data(), outs.data()};
    kept.shell->Process(list);
    for (const auto& output : outputs) fuzz::Require(output == square, "the audio passes unchanged");
  }
  fuzz::RequireRoundTrip(*kept.shell, kept.other);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KeptPair<Shell> stereo(Channels(2));
  static fuzz::KeptPair<Shell> surround(Channels(6));
  Check(stereo, 2, data, size);
  Check(surround, 6, data, size);
  return 0;
}
