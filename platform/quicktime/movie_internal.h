#pragma once
// The inside of a movie, shared by the layer's own source files only; nothing
// above the layer includes this header.

#include <cstdint>
#include <vector>

#include "platform/quicktime/movie.h"

struct AVFormatContext;
struct AVIOContext;

namespace platform::quicktime {

struct Movie::Impl {
  ~Impl();

  // The file, read only through this descriptor and only between the range's
  // bounds.
  int descriptor = -1;
  std::int64_t rangeStart = 0;
  std::int64_t rangeEnd = 0;
  std::int64_t position = 0;  // relative to rangeStart

  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;

  std::vector<SoundTrack> tracks;
  std::vector<int> trackStreams;  // the stream index of each sound track
  double durationSeconds = 0.0;
};

}  // namespace platform::quicktime
