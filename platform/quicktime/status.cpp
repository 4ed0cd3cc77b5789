#include "platform/quicktime/status.h"

namespace platform::quicktime {

const char* describe(Status status) {
  switch (status) {
    case Status::ok: return "no error";
    case Status::fileNotFound: return "the file cannot be opened";
    case Status::notAMovie: return "not a media file";
    case Status::noSound: return "no sound that can be exported";
    case Status::noDecoder: return "no decoder for the sound";
    case Status::mediaLibraryMissing: return "the file cannot be read: its decoder library is missing";
    case Status::damagedSound: return "the sound is damaged";
    case Status::writeError: return "the destination cannot be written";
    case Status::cancelled: return "cancelled";
  }
  return "unknown error";
}

}  // namespace platform::quicktime
