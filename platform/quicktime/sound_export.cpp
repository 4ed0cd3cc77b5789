#include "platform/quicktime/sound_export.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "platform/quicktime/sound_decoding.h"

namespace platform::quicktime {

namespace {

// FORM header, COMM chunk (18 bytes of body) and the SSND chunk's header.
constexpr std::int64_t kAiffHeaderBytes = 12 + 8 + 18 + 8 + 8;
constexpr std::int64_t kBytesPerFrame = kExportChannels * kExportBytesPerSample;
// The FORM size is a 32-bit count of everything after its first 8 bytes.
constexpr std::int64_t kMaxSampleBytes = 0xFFFFFFFFll - (kAiffHeaderBytes - 8);

void putBig16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  putBig16(out, static_cast<std::uint16_t>(value >> 16));
  putBig16(out, static_cast<std::uint16_t>(value));
}

// 44100 as an 80-bit extended number: exponent 16383 + 15, mantissa
// 44100 << 48 with its leading one explicit.
void putRate44100(std::vector<std::uint8_t>& out) {
  static_assert(kExportRateHz == 44100);
  putBig16(out, 0x400E);
  putBig32(out, 0xAC440000u);
  putBig32(out, 0);
}

std::vector<std::uint8_t> aiffHeader(std::int64_t frames) {
  const auto sampleBytes = static_cast<std::uint32_t>(frames * kBytesPerFrame);
  std::vector<std::uint8_t> header;
  header.reserve(kAiffHeaderBytes);
  header.insert(header.end(), {'F', 'O', 'R', 'M'});
  putBig32(header, static_cast<std::uint32_t>(kAiffHeaderBytes - 8) + sampleBytes);
  header.insert(header.end(), {'A', 'I', 'F', 'F', 'C', 'O', 'M', 'M'});
  putBig32(header, 18);
  putBig16(header, kExportChannels);
  putBig32(header, static_cast<std::uint32_t>(frames));
  putBig16(header, kExportBytesPerSample * 8);
  putRate44100(header);
  header.insert(header.end(), {'S', 'S', 'N', 'D'});
  putBig32(header, 8 + sampleBytes);
  putBig32(header, 0);  // offset
  putBig32(header, 0);  // block size
  return header;
}

// Writes the AIFF file as the frames come, in blocks of many decoded frames,
// then its sizes.
class AiffOutput {
 public:
  ~AiffOutput() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  bool open(const std::filesystem::path& path) {
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor_ < 0) return false;
    const std::vector<std::uint8_t> header = aiffHeader(0);
    if (!writeAll(header.data(), header.size(), 0)) return false;
    pending_.reserve(kBlockBytes);
    return true;
  }

  Status add(const std::int16_t* frames, int count) {
    if ((frames_ + count) * kBytesPerFrame > kMaxSampleBytes) return Status::writeError;
    const size_t samples = static_cast<size_t>(count) * kExportChannels;
    const size_t at = pending_.size();
    pending_.resize(at + samples * kExportBytesPerSample);
    storeBigEndian(frames, samples, pending_.data() + at);
    frames_ += count;
    if (pending_.size() >= kBlockBytes && !flush()) return Status::writeError;
    return Status::ok;
  }

  Status finish() {
    if (!flush() || !writeAll(aiffHeader(frames_), 0)) return Status::writeError;
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    return closed == 0 ? Status::ok : Status::writeError;
  }

 private:
  // Large enough that the system calls cost nothing beside the decoding,
  // small enough to stay in the processor's cache.
  static constexpr size_t kBlockBytes = 256 * 1024;

  // Swaps each sample's bytes in one pass the compiler can vectorise.
  static void storeBigEndian(const std::int16_t* samples, size_t count, std::uint8_t* out) {
    for (size_t i = 0; i < count; ++i) {
      const auto value = static_cast<std::uint16_t>(samples[i]);
      out[2 * i] = static_cast<std::uint8_t>(value >> 8);
      out[2 * i + 1] = static_cast<std::uint8_t>(value);
    }
  }

  // Writes what is pending where it belongs: after the header and the
  // frames already written.
  bool flush() {
    const std::int64_t pendingFrames = static_cast<std::int64_t>(pending_.size()) / kBytesPerFrame;
    const std::int64_t at = kAiffHeaderBytes + (frames_ - pendingFrames) * kBytesPerFrame;
    if (!writeAll(pending_.data(), pending_.size(), at)) return false;
    pending_.clear();
    return true;
  }

  bool writeAll(const std::uint8_t* bytes, size_t size, std::int64_t at) {
    size_t done = 0;
    while (done < size) {
      const ssize_t wrote = ::pwrite(descriptor_, bytes + done, size - done, at + static_cast<std::int64_t>(done));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return false;
      done += static_cast<size_t>(wrote);
    }
    return true;
  }
  bool writeAll(const std::vector<std::uint8_t>& bytes, std::int64_t at) { return writeAll(bytes.data(), bytes.size(), at); }

  int descriptor_ = -1;
  std::int64_t frames_ = 0;  // added, written or pending
  std::vector<std::uint8_t> pending_;
};

int exportableTrack(Movie& movie) {
  const auto& tracks = movie.soundTracks();
  for (size_t i = 0; i < tracks.size(); ++i)
    if (tracks[i].enabled && !tracks[i].inMpeg1SystemStream && tracks[i].decodable) return static_cast<int>(i);
  return -1;
}

}  // namespace

Status exportSoundAsAiff(Movie& movie, const std::filesystem::path& destination, const ExportProgress& progress) {
  const int track = exportableTrack(movie);
  if (track < 0) return Status::noSound;
  AiffOutput output;
  if (!output.open(destination)) return Status::writeError;
  const Status decoded = decodeSoundTrack(
      movie.impl(), movie.impl().trackStreams[static_cast<size_t>(track)],
      [&output](const std::int16_t* frames, int count) { return output.add(frames, count); }, progress);
  if (decoded != Status::ok) return decoded;
  return output.finish();
}

}  // namespace platform::quicktime
