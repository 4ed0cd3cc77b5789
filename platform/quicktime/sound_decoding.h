#pragma once
// Decodes one sound track of a movie into 16-bit stereo 44100 Hz frames,
// private to the layer.

#include <cstdint>
#include <functional>

#include "platform/quicktime/movie_internal.h"
#include "platform/quicktime/sound_export.h"
#include "platform/quicktime/status.h"

namespace platform::quicktime {

// Receives interleaved left/right frames; a status other than ok stops the
// decoding with that status.
using StereoFrameSink = std::function<Status(const std::int16_t* frames, int count)>;

Status decodeSoundTrack(Movie::Impl& movie, int streamIndex, const StereoFrameSink& sink,
                        const ExportProgress& progress);

}  // namespace platform::quicktime
