#include <algorithm>
#include <cstring>

#include "engine/files/file_header.h"
#include "engine/files/header_writing.h"
#include "engine/files/sector_cache.h"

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
  if (tag != 1 || channels < 1 || channels > 2 || bits < 8 || bits > 31) return false;
  // The container size comes from the block alignment, so that 12-bit or
  // 20-bit samples are read in the 16-bit or 24-bit words that hold them.
  if (blockAlign % channels != 0) return false;
  const int32_t bytesPerSample = blockAlign / channels;
  if (bytesPerSample < 1 || bytesPerSample > 3 || bits > bytesPerSample * 8) return false;
  format_.channels = channels;
  format_.bytesPerSample = bytesPerSample;
  format_.storedRate = static_cast<int32_t>(std::min<uint32_t>(rate, INT32_MAX));
  format_.signed8 = false;

  if (!WalkIff(12, "data", true, &size)) return false;
  const int64_t dataOffset = cache_->Tell();
  const int64_t dataBytes = std::min<int64_t>(size, cache_->Length() - dataOffset);
  if (dataOffset > INT32_MAX) return false;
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
