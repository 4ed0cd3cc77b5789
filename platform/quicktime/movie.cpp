#include "platform/quicktime/movie.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/quicktime/media_library.h"
#include "platform/quicktime/movie_internal.h"

namespace platform::quicktime {

namespace {

constexpr int kIoBufferBytes = 64 * 1024;
// How far into the file an MPEG system stream's first pack header is looked
// for.
constexpr std::int64_t kPackHeaderSearchBytes = 64 * 1024;

int readBytes(void* opaque, std::uint8_t* buffer, int size) {
  auto* movie = static_cast<Movie::Impl*>(opaque);
  const std::int64_t left = movie->rangeEnd - movie->rangeStart - movie->position;
  if (left <= 0) return AVERROR_EOF;
  const std::int64_t wanted = std::min<std::int64_t>(size, left);
  ssize_t got;
  do {
    got = ::pread(movie->descriptor, buffer, static_cast<size_t>(wanted), movie->rangeStart + movie->position);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return AVERROR(EIO);
  if (got == 0) return AVERROR_EOF;
  movie->position += got;
  return static_cast<int>(got);
}

std::int64_t seekBytes(void* opaque, std::int64_t offset, int whence) {
  auto* movie = static_cast<Movie::Impl*>(opaque);
  const std::int64_t size = movie->rangeEnd - movie->rangeStart;
  std::int64_t target;
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return size;
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = movie->position + offset; break;
    case SEEK_END: target = size + offset; break;
    default: return AVERROR(EINVAL);
  }
  if (target < 0) return AVERROR(EINVAL);
  movie->position = target;
  return target;
}

// Playlists and reference files name other files or network addresses; the
// layer opens none of them, so a file can only ever deliver its own bytes.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

bool isMovieContainer(const AVFormatContext* format) {
  return std::strstr(format->iformat->name, "mov") != nullptr;
}

// An MPEG-1 system stream starts its packs with 00 00 01 BA and a byte whose
// high four bits are 0010; an MPEG-2 program stream has 01 in its top bits.
bool startsMpeg1SystemStream(const Movie::Impl& movie) {
  std::vector<std::uint8_t> head(static_cast<size_t>(
      std::min<std::int64_t>(kPackHeaderSearchBytes, movie.rangeEnd - movie.rangeStart)));
  ssize_t got;
  do {
    got = ::pread(movie.descriptor, head.data(), head.size(), movie.rangeStart);
  } while (got < 0 && errno == EINTR);
  for (ssize_t i = 0; i + 4 < got; ++i) {
    if (head[i] == 0 && head[i + 1] == 0 && head[i + 2] == 1 && head[i + 3] == 0xBA)
      return (head[i + 4] & 0xF0) == 0x20;
  }
  return false;
}

double secondsOf(std::int64_t value, AVRational timeBase) {
  return value == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(value) * av_q2d(timeBase);
}

void describeTracks(Movie::Impl& movie) {
  const AVFormatContext* format = movie.format;
  const bool movieContainer = isMovieContainer(format);
  const bool mpegSystem = std::strcmp(format->iformat->name, "mpeg") == 0 && startsMpeg1SystemStream(movie);
  double longest = secondsOf(format->duration, AVRational{1, AV_TIME_BASE});
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVStream* stream = format->streams[i];
    longest = std::max(longest, secondsOf(stream->duration, stream->time_base));
    if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) continue;
    SoundTrack track;
    track.enabled = !movieContainer || (stream->disposition & AV_DISPOSITION_DEFAULT) != 0;
    track.inMpeg1SystemStream = mpegSystem;
    track.decodable = mediaLibrary().avcodec_find_decoder(stream->codecpar->codec_id) != nullptr;
    track.channels = stream->codecpar->ch_layout.nb_channels;
    track.rateHz = stream->codecpar->sample_rate;
    movie.tracks.push_back(track);
    movie.trackStreams.push_back(static_cast<int>(i));
  }
  movie.durationSeconds = longest;
}

Status openRange(const std::filesystem::path& path, std::int64_t offset, const char* forcedFormat,
                 std::unique_ptr<Movie::Impl>& out) {
  auto movie = std::make_unique<Movie::Impl>();
  // Not blocking: a named pipe in a folder that a panel shows must not hold
  // the panel until someone writes to it. Only regular files are read.
  movie->descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (movie->descriptor < 0) return Status::fileNotFound;
  struct stat info {};
  if (::fstat(movie->descriptor, &info) != 0 || !S_ISREG(info.st_mode)) return Status::notAMovie;
  if (offset < 0 || offset > info.st_size) return Status::notAMovie;
  movie->rangeStart = offset;
  movie->rangeEnd = info.st_size;
  // Loaded only here: a process that never opens such a file never maps it.
  if (!loadMediaLibrary()) return Status::mediaLibraryMissing;
  const MediaLibrary& av = mediaLibrary();

  auto* buffer = static_cast<std::uint8_t*>(av.av_malloc(kIoBufferBytes));
  if (buffer == nullptr) return Status::notAMovie;
  movie->io = av.avio_alloc_context(buffer, kIoBufferBytes, 0, movie.get(), readBytes, nullptr, seekBytes);
  if (movie->io == nullptr) {
    av.av_free(buffer);
    return Status::notAMovie;
  }
  AVFormatContext* format = av.avformat_alloc_context();
  if (format == nullptr) return Status::notAMovie;
  format->pb = movie->io;
  format->io_open = refuseNestedOpen;
  AVDictionary* options = nullptr;
  av.av_dict_set(&options, "protocol_whitelist", "none", 0);
  const AVInputFormat* forced = forcedFormat ? av.av_find_input_format(forcedFormat) : nullptr;
  const int opened = av.avformat_open_input(&format, "", forced, &options);
  av.av_dict_free(&options);
  if (opened < 0) return Status::notAMovie;  // the library freed the context
  movie->format = format;
  if (av.avformat_find_stream_info(format, nullptr) < 0 && format->nb_streams == 0) return Status::notAMovie;
  describeTracks(*movie);
  out = std::move(movie);
  return Status::ok;
}

}  // namespace

// The library's objects exist only once it was loaded.
Movie::Impl::~Impl() {
  if (format != nullptr) mediaLibrary().avformat_close_input(&format);
  if (io != nullptr) {
    mediaLibrary().av_freep(&io->buffer);
    mediaLibrary().avio_context_free(&io);
  }
  if (descriptor >= 0) ::close(descriptor);
}

Movie::Movie(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Movie::~Movie() = default;

Status Movie::open(const std::filesystem::path& path, std::unique_ptr<Movie>& out) {
  std::unique_ptr<Impl> impl;
  const Status status = openRange(path, 0, nullptr, impl);
  if (status == Status::ok) out.reset(new Movie(std::move(impl)));
  return status;
}

Status Movie::openRawMp3(const std::filesystem::path& path, std::int64_t offset, std::unique_ptr<Movie>& out) {
  std::unique_ptr<Impl> impl;
  const Status status = openRange(path, offset, "mp3", impl);
  if (status == Status::ok) out.reset(new Movie(std::move(impl)));
  return status;
}

const std::vector<SoundTrack>& Movie::soundTracks() const { return impl_->tracks; }
double Movie::durationSeconds() const { return impl_->durationSeconds; }

}  // namespace platform::quicktime
