// Sound files offered as impulse responses: the reader's description, reads
// at both ends of the file, and the walk for the 'CVIR' chunk, whose body must
// lie inside the file and within the reader's size limit.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/quarrix/au_file_io.h"

using platform::quarrix::CAuFileIO;
using platform::quarrix::CChunkData;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path path = fuzz::ScratchDir() / "response";
  fuzz::WriteFile(path, fuzz::AsText(data, size));
  CAuFileIO file;
  if (file.Open(path.string()) != 0) return 0;
  const long channels = file.NumChannels();
  const int64_t frames = file.NumFrames();
  fuzz::Require(channels >= 1 && frames >= 0 && file.SampleRate() >= 1, "an open file describes itself");

  // Reads are refused past the end, and within it may fail but never write
  // past the frames asked for.
  if (channels <= 64) {
    std::vector<float> buffer(static_cast<size_t>(channels) * 4 + 1, 7.0f);
    for (int64_t start : {int64_t{0}, frames - 4}) {
      if (start < 0) continue;
      file.ReadFloat(buffer.data(), start, static_cast<long>(std::min<int64_t>(4, frames - start)));
      fuzz::Require(buffer.back() == 7.0f, "a read stays inside its buffer");
    }
    fuzz::Require(file.ReadFloat(buffer.data(), frames, 1) != 0, "a read past the end is refused");
  }

  CChunkData chunk;
  if (file.FindChunk(0x43564952 /* 'CVIR' */, chunk)) {
    fuzz::Require(chunk.data != nullptr, "a found chunk has a body");
    fuzz::Require(chunk.size >= 0 && chunk.size <= CAuFileIO::kMaxChunkBytes && static_cast<size_t>(chunk.size) + 8 <= size,
                  "the chunk lies inside the file and the size limit");
  } else {
    fuzz::Require(chunk.data == nullptr, "no body when no chunk");
  }
  return 0;
}
