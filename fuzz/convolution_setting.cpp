// Setting records offered to the convolution reverb (either byte order, any
// version and length): what is read is written again and reads back to the
// same setting.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plugins/reverb/convolution/reverb_setting.h"

namespace {

bool SameFloats(const std::array<float, kSecondBlockEnd>& a, const std::array<float, kSecondBlockEnd>& b) {
  return std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact copy, so that a read past the given bytes is caught.
  std::vector<uint8_t> exact(data, data + size);
  const auto read = ReadReverbSetting(exact.data(), static_cast<long>(exact.size()));
  if (!read) return 0;
  fuzz::Require(read->path.size() < 255, "a path fits its field");
  std::vector<uint8_t> written(kReverbSettingSize);
  WriteReverbSetting(*read, written.data());
  const auto again = ReadReverbSetting(written.data(), kReverbSettingSize);
  fuzz::Require(again.has_value(), "a written setting reads back");
  fuzz::Require(again->source == read->source && again->seed == read->seed && again->volume == read->volume &&
                    again->folder == read->folder && again->pascalName == read->pascalName,
                "the header fields survive");
  // Written records are version 3 with every value; pre-delay moves of old
  // versions have been made already, so the first block comes back as read.
  for (long k = 1; k < read->PresentValues(); ++k)
    fuzz::Require(std::memcmp(&again->values[k], &read->values[k], 4) == 0, "a value survives");
  if (read->HasSecondBlock()) fuzz::Require(SameFloats(again->stored, read->stored), "the stored set survives");
  fuzz::Require(read->volume == kNoVolume || again->path == read->path, "the path survives");
  return 0;
}
