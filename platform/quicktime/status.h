#pragma once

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
  // The sound stopped decoding part way (damaged data), or decoded nothing.
  damagedSound,
  // The destination could not be written (full disk, lost folder, a movie
  // longer than an AIFF file holds).
  writeError,
  // The progress function asked to stop.
  cancelled,
};

const char* describe(Status status);

}  // namespace platform::quicktime
