#pragma once

#include <string>

namespace platform::quicktime {

// What a media operation of this layer answers.
enum class Status {
  ok,
  // Nothing readable at the path, or it could not be opened.
  fileNotFound,
  // The file is not a media file this layer can read.
  notAMovie,
  // The movie has no sound that can be exported.
  noSound,
  // The sound's coding has no decoder here.
  noDecoder,
  // The media library's decoders are not installed (or not in the version
  // built for), so no such file can be read; mediaLibraryFailure() names the
  // missing file.
  mediaLibraryMissing,
  // The sound stopped decoding part way (damaged data), or decoded nothing.
  damagedSound,
  // The destination could not be written (full disk, lost folder, a movie
  // longer than an AIFF file holds).
  writeError,
  // The progress function asked to stop.
  cancelled,
};

const char* describe(Status status);

// Why the media library could not be loaded, naming the missing file
// ("libavcodec.so.59: cannot open shared object file ..."); empty until a
// load failed.
const std::string& mediaLibraryFailure();

}  // namespace platform::quicktime
