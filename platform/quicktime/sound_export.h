#pragma once
// Exports the sound of a movie as a 16-bit stereo 44100 Hz AIFF file: its
// first enabled sound track that can be exported, decoded, brought to 44100
// Hz and to two channels (a mono track plays on both), and written as
// big-endian 16-bit samples.

#include <filesystem>
#include <functional>

#include "platform/quicktime/movie.h"
#include "platform/quicktime/status.h"

namespace platform::quicktime {

inline constexpr int kExportChannels = 2;
inline constexpr int kExportRateHz = 44100;
inline constexpr int kExportBytesPerSample = 2;

// Called as the export goes on with the fraction done (0 to 1, growing, 1 at
// the end); answering false stops the export, which then answers cancelled.
using ExportProgress = std::function<bool(double fractionDone)>;

// Writes the file at `destination`, which is created or emptied first. On
// any failure the destination holds an incomplete file that the caller
// removes. The movie is read from its start; export it once.
Status exportSoundAsAiff(Movie& movie, const std::filesystem::path& destination, const ExportProgress& progress);

}  // namespace platform::quicktime
