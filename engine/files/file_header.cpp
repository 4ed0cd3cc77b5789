#include "engine/files/file_header.h"

#include <algorithm>
#include <cstring>

#include "engine/engine_globals.h"
#include "engine/files/sample_convert.h"
#include "engine/files/sector_cache.h"

namespace {

// Enough floats for the most frames one cache block can hold (8-bit mono).
constexpr size_t kReadBufferFloats = CZEPTSector::kBytes;

}  // namespace

int32_t KnownRateOr44100(int32_t storedRate) {
  static const int32_t kKnown[] = {11025, 22050, 32000, 44100, 48000,
                                   64000, 88200, 96000, 176400, 192000};
  for (int32_t rate : kKnown)
    if (rate == storedRate) return rate;
  return 44100;
}

CZEPTFileHeader::CZEPTFileHeader() {
  for (auto& pair : buffers_)
    for (auto& buffer : pair) buffer.reset(new float[kReadBufferFloats]);
}

CZEPTFileHeader::~CZEPTFileHeader() { Detach(); }

bool CZEPTFileHeader::Attach(CZEPTSectorCache* cache) {
  if (!cache) return false;
  Detach();
  cache->AddRef();
  cache_ = cache;
  hasUnplayable_ = false;
  if (ReadAiff() || ReadAifc() || ReadWave() || ReadSd2() || ReadCaf()) {
    cache_->SetBase(format_.dataOffset);
    cache_->DropAll();
    return true;
  }
  Detach();
  return false;
}

void CZEPTFileHeader::Detach() {
  if (!cache_) return;
  cache_->Release();
  cache_ = nullptr;
}

bool CZEPTFileHeader::ReadAgain() {
  switch (format_.fileType) {
    case kHeaderWave: return ReadWave();
    case kHeaderAiff: return ReadAiff();
    case kHeaderAifc: return ReadAifc();
    case kHeaderSd2: return ReadSd2();
    case kHeaderCaf: return ReadCaf();
    default: return false;
  }
}

int32_t ApplicationFileTypeOf(int32_t headerType) {
  switch (headerType) {
    case kHeaderWave: return 1;
    case kHeaderAiff: return 0;
    case kHeaderSd2: return 2;
    case kHeaderAifc: return 0;
    case kHeaderCaf: return 4;
    default: return -1;
  }
}

int32_t CZEPTFileHeader::ApplicationFileType() const { return ApplicationFileTypeOf(format_.fileType); }

bool CZEPTFileHeader::FinishFormat(int32_t type) {
  SFileFormat& f = format_;
  if (f.channels < 1 || f.channels > 2 || f.bytesPerSample < 1 || f.bytesPerSample > 3) return false;
  if (f.dataOffset < 0 || f.dataOffset > cache_->Length() || f.frames < 0) return false;
  // Never more frames than the fork holds behind the data offset.
  const int64_t available = (cache_->Length() - f.dataOffset) / FrameBytes();
  f.frames = static_cast<int32_t>(std::min<int64_t>(f.frames, available));
  f.rate = KnownRateOr44100(f.storedRate);
  f.fileType = type;
  return true;
}

bool CZEPTFileHeader::RefuseEncoding(int32_t type, int32_t channels, int32_t bytesPerSample) {
  unplayable_ = format_;
  unplayable_.fileType = type;
  unplayable_.channels = channels;
  unplayable_.bytesPerSample = bytesPerSample;
  unplayable_.rate = KnownRateOr44100(unplayable_.storedRate);
  unplayable_.frames = 0;
  hasUnplayable_ = true;
  return false;
}

bool CZEPTFileHeader::ChunkFollows(int64_t at) {
  const int64_t length = cache_->Length();
  uint8_t id[4];
  uint32_t size = 0;
  if (length - at < 8 || !cache_->Seek(at) || !cache_->ReadBytes(id, 4) ||
      !cache_->Read32(&size, format_.bigEndianHeader))
    return false;
  for (uint8_t c : id)
    if (c < 0x20 || c > 0x7E) return false;
  return size <= length - at - 8;
}

int64_t CZEPTFileHeader::SoundChunkBytes(int64_t dataOffset, uint64_t size) {
  const int64_t rest = std::max<int64_t>(cache_->Length() - dataOffset, 0);
  if (size == 0 && !ChunkFollows(dataOffset)) return rest;
  // A writer that streams (through a pipe) cannot come back to fill the
  // size in and leaves a placeholder of nearly 2 GiB or more: such a file is
  // whole. A smaller claim past the end is a file cut off.
  constexpr uint64_t kStreamedSizePlaceholder = 0x7FFFF000;
  if (size > static_cast<uint64_t>(rest) && size < kStreamedSizePlaceholder) format_.shorterThanHeader = true;
  return static_cast<int64_t>(std::min<uint64_t>(size, static_cast<uint64_t>(rest)));
}

bool CZEPTFileHeader::WalkIff(int64_t from, const char id[4], bool walk, uint32_t* size) {
  const int64_t length = cache_->Length();
  int64_t at = from;
  while (length - at >= 8) {
    uint8_t chunk[4];
    uint32_t chunkSize = 0;
    if (!cache_->Seek(at) || !cache_->ReadBytes(chunk, 4) ||
        !cache_->Read32(&chunkSize, format_.bigEndianHeader))
      return false;
    if (std::memcmp(chunk, id, 4) == 0) {
      *size = chunkSize;
      return true;
    }
    if (!walk) return false;
    // Chunks are padded to an even length.
    at += 8 + static_cast<int64_t>(chunkSize) + (chunkSize & 1);
  }
  return false;
}

bool CZEPTFileHeader::WalkCaf(int64_t from, const char type[4], uint64_t* size) {
  const int64_t length = cache_->Length();
  int64_t at = from;
  while (length - at >= 12) {
    uint8_t chunk[4];
    uint64_t chunkSize = 0;
    if (!cache_->Seek(at) || !cache_->ReadBytes(chunk, 4) || !cache_->Read64(&chunkSize, true))
      return false;
    if (std::memcmp(chunk, type, 4) == 0) {
      *size = chunkSize;
      return true;
    }
    if (chunkSize >> 32) return false;
    at += 12 + static_cast<int64_t>(chunkSize);
  }
  return false;
}

bool CZEPTFileHeader::ReadSamples(int32_t startFrame, bool hinted, SFileRead* out, int32_t wantedFrames) {
  if (!cache_ || !out || startFrame < 0 || startFrame >= format_.frames) return false;
  const int32_t frameBytes = FrameBytes();
  // A caller that will use more than one render block takes it in one read
  // rather than one per block; a cache block fits the read buffers whole.
  int32_t wanted = std::min(std::max(BlockSize(nullptr), wantedFrames), CZEPTSector::kBytes) * frameBytes;
  CZEPTSector* sector =
      cache_->Read(static_cast<int64_t>(startFrame) * frameBytes, &wanted, hinted);
  if (!sector) return false;
  const int32_t frames = std::min(wanted / frameBytes, format_.frames - startFrame);
  const int32_t offsetInBlock =
      static_cast<int32_t>((static_cast<int64_t>(startFrame) * frameBytes) % CZEPTSector::kBytes);
  toggle_ ^= 1;
  float* left = buffers_[toggle_][0].get();
  float* right = format_.channels == 2 ? buffers_[toggle_][1].get() : left;
  ConvertToFloat(sector->Data() + offsetInBlock, format_.bytesPerSample, format_.bigEndianSamples,
                 format_.signed8, format_.channels, frames, left, right);
  out->left = SSampleView{left, left, 1, frames, kSampleFloat32, 1.0f};
  out->right = SSampleView{right, right, 1, frames, kSampleFloat32, 1.0f};
  out->sector = sector;
  out->frames = frames;
  return true;
}

void CZEPTFileHeader::ReleaseRead(SFileRead* read) {
  if (!read || !read->sector || !cache_) return;
  cache_->ReleaseRead(read->sector, true);
  read->sector = nullptr;
}

int CZEPTFileHeader::Hint(int32_t startFrame, int32_t frames) {
  if (!cache_) return 0;
  return cache_->Hint(static_cast<int64_t>(startFrame) * FrameBytes(),
                      static_cast<int64_t>(frames) * FrameBytes());
}

int CZEPTFileHeader::Unhint(int32_t startFrame, int32_t frames) {
  if (!cache_) return 0;
  return cache_->Unhint(static_cast<int64_t>(startFrame) * FrameBytes(),
                        static_cast<int64_t>(frames) * FrameBytes());
}
