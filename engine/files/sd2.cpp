#include <cstdlib>
#include <string>

#include "engine/files/file_header.h"
#include "engine/files/header_writing.h"
#include "engine/files/sector_cache.h"
#include "platform/carbon/data_fork.h"
#include "platform/carbon/finder_info.h"
#include "platform/carbon/resource_fork.h"

namespace carbon = platform::carbon;

namespace {

constexpr carbon::FourCharCode kStrType = carbon::fourCharCode("STR ");
constexpr int16_t kSampleSizeId = 1000;
constexpr int16_t kSampleRateId = 1001;
constexpr int16_t kChannelsId = 1002;

// A Pascal string of decimal digits; reading stops at the first non-digit.
bool ReadNumber(const carbon::ResourceFork& fork, int16_t id, int64_t* value) {
  const carbon::Resource* r = fork.find(kStrType, id);
  if (!r || r->data.empty()) return false;
  const size_t length = std::min<size_t>(r->data[0], r->data.size() - 1);
  int64_t v = 0;
  size_t i = 0;
  for (; i < length && i < 12; ++i) {
    const uint8_t c = r->data[1 + i];
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  if (i == 0) return false;
  *value = v;
  return true;
}

carbon::Resource NumberResource(int16_t id, const char* name, int64_t value) {
  carbon::Resource r;
  r.type = kStrType;
  r.id = id;
  r.name = name;
  const std::string digits = std::to_string(value);
  r.data.push_back(static_cast<uint8_t>(digits.size()));
  r.data.insert(r.data.end(), digits.begin(), digits.end());
  return r;
}

}  // namespace

bool CZEPTFileHeader::ReadSd2() {
  if (!cache_) return false;
  format_ = SFileFormat{};
  carbon::ResourceFork fork;
  if (carbon::ResourceFork::load(cache_->Path(), fork) != carbon::Status::ok) return false;
  int64_t channels = 0, bytesPerSample = 0, rate = 0;
  if (!ReadNumber(fork, kChannelsId, &channels) || channels < 1 || channels > 0xFFFF) return false;
  if (!ReadNumber(fork, kSampleSizeId, &bytesPerSample) || bytesPerSample < 1 || bytesPerSample > 8)
    return false;
  if (!ReadNumber(fork, kSampleRateId, &rate) || rate > INT32_MAX) return false;
  format_.storedRate = static_cast<int32_t>(rate);
  if (channels > 2 || bytesPerSample > 3)
    return RefuseEncoding(kHeaderSd2, static_cast<int32_t>(channels), static_cast<int32_t>(bytesPerSample));
  format_.channels = static_cast<int32_t>(channels);
  format_.bytesPerSample = static_cast<int32_t>(bytesPerSample);
  format_.storedRate = static_cast<int32_t>(rate);
  format_.frames = static_cast<int32_t>(
      std::min<int64_t>(cache_->Length() / (channels * bytesPerSample), INT32_MAX));
  format_.dataOffset = 0;
  format_.bigEndianHeader = true;
  format_.bigEndianSamples = true;
  format_.signed8 = true;
  return FinishFormat(kHeaderSd2);
}

bool WriteSd2File(const std::filesystem::path& path, int32_t channels, int32_t bytesPerSample,
                  int32_t frames, int32_t rate) {
  channels = channels == 1 ? 1 : 2;
  header_writing::Bytes none;
  const uint64_t dataBytes = static_cast<uint64_t>(channels) * bytesPerSample * frames;
  if (!header_writing::WriteNewFile(path, none, dataBytes)) return false;
  carbon::TypeAndCreator codes;
  carbon::getTypeAndCreator(path, codes);
  codes.type = carbon::fourCharCode("Sd2f");
  if (carbon::setTypeAndCreator(path, codes) != carbon::Status::ok) return false;
  carbon::ResourceFork fork;
  carbon::ResourceFork::load(path, fork);  // keeps whatever else the fork held
  const bool added = fork.replace(NumberResource(kChannelsId, "channels", channels)) == carbon::Status::ok &&
                     fork.replace(NumberResource(kSampleSizeId, "sample-size", bytesPerSample)) == carbon::Status::ok &&
                     fork.replace(NumberResource(kSampleRateId, "sample-rate", rate)) == carbon::Status::ok;
  return added && fork.save(path) == carbon::Status::ok;
}
