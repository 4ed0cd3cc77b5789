#pragma once
// The audio-file reader of the reverb and EQ plug-ins: opens a sound file,
// describes it, reads frames as interleaved floats and finds a container
// chunk by its four-character tag.

#include <cstdint>
#include <memory>
#include <string>

namespace platform::quarrix {

// A chunk's body as read from the file: data is null when the file holds no
// such chunk (or one too large to be trusted).
struct CChunkData {
  std::unique_ptr<char[]> data;
  long size = 0;
};

class CAuFileIO {
 public:
  // Largest chunk body FindChunk hands out; a property list or a marker
  // table is far smaller, so anything bigger is taken as damage.
  static constexpr long kMaxChunkBytes = 1L << 20;

  CAuFileIO();
  ~CAuFileIO();
  CAuFileIO(const CAuFileIO&) = delete;
  CAuFileIO& operator=(const CAuFileIO&) = delete;

  // 0 on success; non-zero when the path is not a regular file or not a
  // sound file the reader takes. Closes any file open before.
  int Open(const std::string& path);
  void Close();
  bool IsOpen() const;

  long NumChannels() const;
  int64_t NumFrames() const;
  long SampleRate() const;

  // Reads `frames` frames from `start` into dst (frames x channels floats,
  // interleaved, full scale +-1). Non-zero when no file is open, the range
  // leaves the file or the file is shorter than it said.
  int ReadFloat(float* dst, int64_t start, long frames);

  // Looks for the chunk `tag` (e.g. 'CVIR') at the top level of a RIFF/RIFX
  // WAVE or FORM AIFF/AIFC file. True when found and read into `chunk`.
  bool FindChunk(uint32_t tag, CChunkData& chunk);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::quarrix
