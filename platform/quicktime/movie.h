#pragma once
// A media file opened for its sound: any container and coding the media
// library reads (MP3, AAC, FLAC, Ogg, movies, ...). The layer reads the file
// only through a descriptor it opened itself and never follows references
// inside a file to other files or to the network.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/quicktime/status.h"

namespace platform::quicktime {

// One sound track of a movie.
struct SoundTrack {
  // A movie container can mark tracks as disabled; other files have every
  // track enabled.
  bool enabled = true;
  // The sound is multiplexed with pictures in an MPEG-1 system stream, whose
  // sound the layer does not export.
  bool inMpeg1SystemStream = false;
  // The media library has a decoder for the track's coding.
  bool decodable = false;
  int channels = 0;
  int rateHz = 0;
};

class Movie {
 public:
  ~Movie();
  Movie(const Movie&) = delete;
  Movie& operator=(const Movie&) = delete;

  // Opens the file at the path, recognising its format from its contents.
  static Status open(const std::filesystem::path& path, std::unique_ptr<Movie>& out);
  // Opens the bytes from `offset` to the end of the file as raw MPEG audio
  // (an MP3 stream whose leading tags were skipped by the caller).
  static Status openRawMp3(const std::filesystem::path& path, std::int64_t offset, std::unique_ptr<Movie>& out);

  const std::vector<SoundTrack>& soundTracks() const;
  // The length of the movie in seconds: its longest track, as far as the
  // file tells (0 when it does not).
  double durationSeconds() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  explicit Movie(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::quicktime
