#include <algorithm>
#include <cstring>

#include "engine/files/file_header.h"
#include "engine/files/header_writing.h"
#include "engine/files/sector_cache.h"

bool CZEPTFileHeader::ReadAiff() { return ReadIffFile("AIFF", false); }
bool CZEPTFileHeader::ReadAifc() { return ReadIffFile("AIFC", true); }

bool CZEPTFileHeader::ReadIffFile(const char form[4], bool aifc) {
  if (!cache_) return false;
  format_ = SFileFormat{};
  format_.bigEndianHeader = true;
  format_.bigEndianSamples = true;
  format_.signed8 = true;
  uint8_t id[4];
  uint32_t formSize = 0;
  uint8_t kind[4];
  if (!cache_->Seek(0) || !cache_->ReadBytes(id, 4) || std::memcmp(id, "FORM", 4) != 0 ||
      !cache_->Read32(&formSize, true) || !cache_->ReadBytes(kind, 4) || std::memcmp(kind, form, 4) != 0)
    return false;

  uint32_t size = 0;
  uint16_t channels = 0, bits = 0;
  uint32_t frames = 0, rate = 0;
  if (!WalkIff(12, "COMM", true, &size) || size < 18 || !cache_->Read16(&channels, true) ||
      !cache_->Read32(&frames, true) || !cache_->Read16(&bits, true) || !cache_->ReadExtended(&rate))
    return false;
  format_.storedRate = static_cast<int32_t>(rate);
  if (channels < 1 || bits == 0) return false;
  const int32_t bytesPerSample = (bits + 7) / 8;  // left-justified in whole bytes: 12 bits take two
  const int32_t type = aifc ? kHeaderAifc : kHeaderAiff;
  if (aifc) {
    uint8_t compression[4];
    if (size < 22 || !cache_->ReadBytes(compression, 4)) return false;
    if (std::memcmp(compression, "sowt", 4) == 0) {
      format_.bigEndianSamples = false;
    } else if (std::memcmp(compression, "NONE", 4) != 0 && std::memcmp(compression, "twos", 4) != 0) {
      return RefuseEncoding(type, channels, 0);
    }
  }
  if (channels > 2 || bytesPerSample > 3) return RefuseEncoding(type, channels, bytesPerSample);
  format_.channels = channels;
  format_.framesInComm = static_cast<int32_t>(frames);
  format_.bytesPerSample = bytesPerSample;

  // The sound chunk starts with an offset to the first sample and a block
  // size, then the samples from that offset on.
  uint32_t offset = 0, blockSize = 0;
  if (!WalkIff(12, "SSND", true, &size) || (size != 0 && size < 8)) return false;
  const int64_t chunkData = cache_->Tell();
  if (!cache_->Read32(&offset, true) || !cache_->Read32(&blockSize, true)) return false;
  const int64_t dataOffset = chunkData + 8 + offset;
  if (dataOffset > std::min<int64_t>(cache_->Length(), INT32_MAX)) return false;
  int64_t dataBytes = SoundChunkBytes(chunkData, size) - 8 - offset;
  if (dataBytes < 0) dataBytes = 0;
  format_.dataOffset = static_cast<int32_t>(dataOffset);
  format_.frames = static_cast<int32_t>(std::min<int64_t>(dataBytes / (bytesPerSample * channels), INT32_MAX));
  return FinishFormat(type);
}

bool WriteAiffFile(const std::filesystem::path& path, int32_t channels, int32_t bytesPerSample,
                   int32_t frames, int32_t rate) {
  channels = channels == 1 ? 1 : 2;
  const uint32_t dataBytes = static_cast<uint32_t>(channels * bytesPerSample) * static_cast<uint32_t>(frames);
  header_writing::Bytes h;
  h.Text("FORM");
  h.U32(dataBytes + 46, true);  // the sizes agree with what is written from the start
  h.Text("AIFF");
  h.Text("COMM");
  h.U32(18, true);
  h.U16(static_cast<uint16_t>(channels), true);
  h.U32(static_cast<uint32_t>(frames), true);
  h.U16(static_cast<uint16_t>(bytesPerSample * 8), true);
  uint8_t extended[10];
  RateToExtended(static_cast<uint32_t>(rate), extended);
  h.Raw(extended, 10);
  h.Text("SSND");
  h.U32(dataBytes + 8, true);
  h.U32(0, true);
  h.U32(0, true);
  return header_writing::WriteNewFile(path, h, dataBytes);
}
