#include <algorithm>
#include <cstring>

#include "engine/files/file_header.h"
#include "engine/files/header_writing.h"
#include "engine/files/sector_cache.h"

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr uint16_t kTagOther = 0;
// KSDATAFORMAT_SUBTYPE_PCM as stored: 00000001-0000-0010-8000-00AA00389B71.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

bool CZEPTFileHeader::ReadWave() {
  if (!cache_) return false;
  format_ = SFileFormat{};
  uint8_t id[4];
  uint32_t riffSize = 0;
  uint8_t kind[4];
  if (!cache_->Seek(0) || !cache_->ReadBytes(id, 4) || std::memcmp(id, "RIFF", 4) != 0 ||
      !cache_->Read32(&riffSize, false) || !cache_->ReadBytes(kind, 4) ||
      std::memcmp(kind, "WAVE", 4) != 0)
    return false;

  uint32_t size = 0;
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0, byteRate = 0;
  if (!WalkIff(12, "fmt ", true, &size) || size < 16 || !cache_->Read16(&tag, false) ||
      !cache_->Read16(&channels, false) || !cache_->Read32(&rate, false) ||
      !cache_->Read32(&byteRate, false) || !cache_->Read16(&blockAlign, false) ||
      !cache_->Read16(&bits, false))
    return false;
  format_.storedRate = static_cast<int32_t>(std::min<uint32_t>(rate, INT32_MAX));
  format_.signed8 = false;
  if (channels < 1) return false;
  // The extensible form carries the real format as a sub-format GUID; integer
  // PCM in it is laid out exactly as the plain form.
  if (tag == kTagExtensible) {
    uint16_t extraSize = 0, validBits = 0;
    uint32_t channelMask = 0;
    uint8_t subFormat[16];
    if (size < 40 || !cache_->Read16(&extraSize, false) || extraSize < 22 ||
        !cache_->Read16(&validBits, false) || !cache_->Read32(&channelMask, false) ||
        !cache_->ReadBytes(subFormat, sizeof subFormat))
      return false;
    tag = std::memcmp(subFormat, kPcmSubFormat, sizeof subFormat) == 0 ? kTagPcm : kTagOther;
  }
  // The container size comes from the block alignment, so that 12-bit or
  // 20-bit samples are read in the 16-bit or 24-bit words that hold them.
  if (blockAlign % channels != 0) return false;
  const int32_t bytesPerSample = blockAlign / channels;
  if (tag != kTagPcm) return RefuseEncoding(kHeaderWave, channels, 0);
  if (bits < 8 || bits > bytesPerSample * 8) return false;
  if (channels > 2 || bytesPerSample > 3) return RefuseEncoding(kHeaderWave, channels, bytesPerSample);
  format_.channels = channels;
  format_.bytesPerSample = bytesPerSample;

  if (!WalkIff(12, "data", true, &size)) return false;
  const int64_t dataOffset = cache_->Tell();
  if (dataOffset > INT32_MAX) return false;
  const int64_t dataBytes = SoundChunkBytes(dataOffset, size);
  format_.dataOffset = static_cast<int32_t>(dataOffset);
  format_.frames = static_cast<int32_t>(std::min<int64_t>(dataBytes / blockAlign, INT32_MAX));
  return FinishFormat(kHeaderWave);
}

bool WriteWaveFile(const std::filesystem::path& path, int32_t channels, int32_t bytesPerSample,
                   int32_t frames, int32_t rate) {
  channels = channels == 1 ? 1 : 2;
  const uint32_t dataBytes = static_cast<uint32_t>(channels * bytesPerSample) * static_cast<uint32_t>(frames);
  header_writing::Bytes h;
  h.Text("RIFF");
  h.U32(dataBytes + 36, false);
  h.Text("WAVE");
  h.Text("fmt ");
  h.U32(16, false);
  h.U16(1, false);
  h.U16(static_cast<uint16_t>(channels), false);
  h.U32(static_cast<uint32_t>(rate), false);
  h.U32(static_cast<uint32_t>(rate) * static_cast<uint32_t>(channels * bytesPerSample), false);
  h.U16(static_cast<uint16_t>(channels * bytesPerSample), false);
  h.U16(static_cast<uint16_t>(bytesPerSample * 8), false);
  h.Text("data");
  h.U32(dataBytes, false);
  return header_writing::WriteNewFile(path, h, dataBytes);
}
