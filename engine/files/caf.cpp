#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/files/file_header.h"
#include "engine/files/sector_cache.h"

bool CZEPTFileHeader::ReadCaf() {
  if (!cache_) return false;
  format_ = SFileFormat{};
  format_.bigEndianHeader = true;
  format_.bigEndianSamples = true;
  format_.signed8 = true;
  uint8_t id[4];
  uint16_t version = 0, flags = 0;
  if (!cache_->Seek(0) || !cache_->ReadBytes(id, 4) || std::memcmp(id, "caff", 4) != 0 ||
      !cache_->Read16(&version, true) || version == 0 || !cache_->Read16(&flags, true))
    return false;

  uint64_t size = 0;
  double rate = 0.0;
  uint8_t formatId[4];
  uint32_t formatFlags = 0, bytesPerPacket = 0, framesPerPacket = 0, channels = 0, bits = 0;
  if (!WalkCaf(8, "desc", &size) || size < 32 || !cache_->ReadDouble(&rate) ||
      !cache_->ReadBytes(formatId, 4) || !cache_->Read32(&formatFlags, true) ||
      !cache_->Read32(&bytesPerPacket, true) || !cache_->Read32(&framesPerPacket, true) ||
      !cache_->Read32(&channels, true) || !cache_->Read32(&bits, true))
    return false;
  if (channels < 1 || channels > 0xFFFF) return false;
  // The rate is a double from the file: one that is not a number or does not fit the
  // stored int32 cannot describe audio we can play, so the file is refused.
  if (!std::isfinite(rate) || rate < 0.0 || rate >= 2147483648.0) return false;
  format_.storedRate = static_cast<int32_t>(rate);
  const int32_t channelCount = static_cast<int32_t>(channels);
  // Compressed and float samples, sizes the converter has no path for and
  // more than two channels are recognised but not played.
  if (std::memcmp(formatId, "lpcm", 4) != 0 || (formatFlags & 1) != 0)
    return RefuseEncoding(kHeaderCaf, channelCount, 0);
  if (framesPerPacket != 1 || bits < 8 || bits > 64) return false;
  const int32_t bytesPerSample = static_cast<int32_t>((bits + 7) / 8);
  if (bits > 24 || channels > 2) return RefuseEncoding(kHeaderCaf, channelCount, bytesPerSample);
  if (bytesPerPacket != 0 && bytesPerPacket != static_cast<uint32_t>(bytesPerSample) * channels)
    return false;
  format_.bigEndianSamples = (formatFlags & 2) == 0;
  format_.channels = static_cast<int32_t>(channels);
  format_.bytesPerSample = bytesPerSample;

  if (!WalkCaf(8, "data", &size)) return false;
  const int64_t dataOffset = cache_->Tell() + 4;  // after the edit count
  if (dataOffset > std::min<int64_t>(cache_->Length(), INT32_MAX)) return false;
  const int64_t frameBytes = static_cast<int64_t>(bytesPerSample) * channels;
  int64_t dataBytes = cache_->Length() - dataOffset;
  if (size != ~0ull) {
    if (size < 4) return false;
    dataBytes = std::min<int64_t>(dataBytes, static_cast<int64_t>(std::min<uint64_t>(size - 4, INT64_MAX)));
  }
  format_.dataOffset = static_cast<int32_t>(dataOffset);
  format_.frames = static_cast<int32_t>(std::min<int64_t>(dataBytes / frameBytes, INT32_MAX));
  return FinishFormat(kHeaderCaf);
}
