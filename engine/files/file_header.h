#pragma once
// Recognises an audio file's format from its sector cache, keeps the format
// values, and turns cached blocks into float samples for the renderer.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/buffer.h"

class CZEPTSector;
class CZEPTSectorCache;

enum EHeaderType : int32_t {
  kHeaderNone = 0,
  kHeaderWave = 1,
  kHeaderAiff = 2,
  kHeaderSd2 = 3,
  kHeaderAifc = 4,
  kHeaderCaf = 5,
};

struct SFileFormat {
  int32_t channels = 0;
  int32_t framesInComm = 0;
  int32_t bytesPerSample = 0;
  int32_t storedRate = 0;
  int32_t rate = 0;  // the stored rate when it is a known rate, else 44100
  int32_t fileType = kHeaderNone;
  int32_t frames = 0;
  int32_t dataOffset = 0;
  bool bigEndianHeader = false;
  bool bigEndianSamples = false;
  bool signed8 = false;
  // The sound chunk's header claims more bytes than the file holds: the
  // frames are those that are there, and the user is to be told.
  bool shorterThanHeader = false;
};

// One read of samples: views of the left and right channel (the same for
// mono) and the block to give back afterwards.
struct SFileRead {
  SSampleView left;
  SSampleView right;
  CZEPTSector* sector = nullptr;
  int32_t frames = 0;
};

class CZEPTFileHeader {
 public:
  CZEPTFileHeader();
  ~CZEPTFileHeader();
  CZEPTFileHeader(const CZEPTFileHeader&) = delete;
  CZEPTFileHeader& operator=(const CZEPTFileHeader&) = delete;

  // Takes a reference on the cache and tries every reader; on success the
  // cache counts blocks from the data offset.  False leaves nothing attached.
  bool Attach(CZEPTSectorCache* cache);
  void Detach();
  bool IsAttached() const { return cache_ != nullptr; }

  // Each reader starts at offset 0 of the attached cache.
  bool ReadAiff();
  bool ReadAifc();
  bool ReadWave();
  bool ReadSd2();
  bool ReadCaf();
  // Reads again with the reader of the recognised type.
  bool ReadAgain();

  const SFileFormat& Format() const { return format_; }
  // After a failed Attach: the format of a container that was recognised but
  // whose encoding the engine does not play (float or compressed samples,
  // more than two channels, samples wider than 24 bits), else null.
  // bytesPerSample is 0 for samples that are not integer PCM.
  const SFileFormat* UnplayableFormat() const { return hasUnplayable_ ? &unplayable_ : nullptr; }
  // 0 AIFF (and AIFC), 1 WAVE, 2 Sound Designer II, 4 CAF, -1 otherwise.
  int32_t ApplicationFileType() const;

  // Samples from a frame on: one render block, or the wanted frames when
  // more, cut at the end of a cache block.  Hinted reads use only blocks
  // already loaded.
  bool ReadSamples(int32_t startFrame, bool hinted, SFileRead* out, int32_t wantedFrames = 0);
  void ReleaseRead(SFileRead* read);
  int Hint(int32_t startFrame, int32_t frames);
  int Unhint(int32_t startFrame, int32_t frames);

 private:
  bool ReadIffFile(const char form[4], bool aifc);
  bool WalkIff(int64_t from, const char id[4], bool walk, uint32_t* size);
  bool WalkCaf(int64_t from, const char type[4], uint64_t* size);
  bool FinishFormat(int32_t type);
  // Keeps what was read of a recognised container that cannot be played;
  // always answers false, so a reader can return it.
  bool RefuseEncoding(int32_t type, int32_t channels, int32_t bytesPerSample);
  // The bytes of a sound chunk that starts at dataOffset and claims size
  // bytes. A size of 0 with no chunk after it, as a recorder that stopped
  // early leaves it, and a size past the end both mean the rest of the file;
  // the latter marks the format as shorter than its header, unless it is the
  // placeholder a streaming writer leaves.
  int64_t SoundChunkBytes(int64_t dataOffset, uint64_t size);
  bool ChunkFollows(int64_t at);
  int32_t FrameBytes() const { return format_.bytesPerSample * format_.channels; }

  CZEPTSectorCache* cache_ = nullptr;
  SFileFormat format_;
  SFileFormat unplayable_;
  bool hasUnplayable_ = false;
  std::unique_ptr<float[]> buffers_[2][2];  // [toggle][channel]
  int toggle_ = 0;
};

// Header writers and finishers for bounce files.
bool WriteWaveFile(const std::filesystem::path& path, int32_t channels, int32_t bytesPerSample,
                   int32_t frames, int32_t rate);
bool WriteAiffFile(const std::filesystem::path& path, int32_t channels, int32_t bytesPerSample,
                   int32_t frames, int32_t rate);
bool WriteSd2File(const std::filesystem::path& path, int32_t channels, int32_t bytesPerSample,
                  int32_t frames, int32_t rate);
// Completes the sizes of a finished file for its frame count.
bool FinishHeaderFile(const std::filesystem::path& path, const SFileFormat& format, int32_t frames);

int32_t KnownRateOr44100(int32_t storedRate);
// 0 AIFF (and AIFC), 1 WAVE, 2 Sound Designer II, 4 CAF, -1 otherwise.
int32_t ApplicationFileTypeOf(int32_t headerType);
