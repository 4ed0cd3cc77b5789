#include "engine/files/header_writing.h"

#include <algorithm>

#include "engine/files/file_header.h"
#include "platform/carbon/data_fork.h"

namespace carbon = platform::carbon;

namespace header_writing {

bool WriteNewFile(const std::filesystem::path& path, const Bytes& header, uint64_t dataBytes) {
  carbon::DataFork fork;
  if (fork.open(path, carbon::ForkAccess::create) != carbon::Status::ok) return false;
  size_t written = 0;
  bool ok = fork.setSize(0) == carbon::Status::ok &&
            fork.writeAt(0, header.data.data(), header.data.size(), written) == carbon::Status::ok;
  // Growing the fork fills the data with zeros.
  ok = ok && fork.setSize(static_cast<int64_t>(header.data.size() + dataBytes)) == carbon::Status::ok;
  return fork.close() == carbon::Status::ok && ok;
}

}  // namespace header_writing

namespace {

bool WriteU32At(carbon::DataFork& fork, int64_t at, uint32_t value, bool bigEndian) {
  header_writing::Bytes b;
  b.U32(value, bigEndian);
  size_t written = 0;
  return fork.writeAt(at, b.data.data(), 4, written) == carbon::Status::ok;
}

// Finds a chunk from offset 12 on; answers the offset of its size field.
int64_t FindIffChunk(carbon::DataFork& fork, const char id[4], bool bigEndian) {
  int64_t length = 0;
  fork.size(length);
  int64_t at = 12;
  while (length - at >= 8) {
    uint8_t head[8];
    size_t got = 0;
    if (fork.readAt(at, head, 8, got) != carbon::Status::ok) return -1;
    const uint32_t size = bigEndian
        ? (uint32_t(head[4]) << 24) | (uint32_t(head[5]) << 16) | (uint32_t(head[6]) << 8) | head[7]
        : (uint32_t(head[7]) << 24) | (uint32_t(head[6]) << 16) | (uint32_t(head[5]) << 8) | head[4];
    if (std::equal(head, head + 4, id)) return at + 4;
    at += 8 + static_cast<int64_t>(size) + (size & 1);
  }
  return -1;
}

}  // namespace

bool FinishHeaderFile(const std::filesystem::path& path, const SFileFormat& format, int32_t frames) {
  if (frames < 0) return false;
  const uint64_t data = static_cast<uint64_t>(format.bytesPerSample) * format.channels * frames;
  if (data > 0xFFFFFFFFull - 54) return false;
  carbon::DataFork fork;
  if (fork.open(path, carbon::ForkAccess::readWrite) != carbon::Status::ok) return false;
  bool ok = true;
  int64_t length = 0;
  switch (format.fileType) {
    case kHeaderWave: {
      ok = WriteU32At(fork, 4, static_cast<uint32_t>(data + 36), false);
      const int64_t sizeField = FindIffChunk(fork, "data", false);
      ok = ok && sizeField >= 0 && WriteU32At(fork, sizeField, static_cast<uint32_t>(data), false);
      length = static_cast<int64_t>(data + 44);
      break;
    }
    case kHeaderAiff: {
      ok = WriteU32At(fork, 4, static_cast<uint32_t>(data + 46), true);
      const int64_t comm = FindIffChunk(fork, "COMM", true);
      ok = ok && comm >= 0 && WriteU32At(fork, comm + 4 + 2, static_cast<uint32_t>(frames), true);
      const int64_t ssnd = FindIffChunk(fork, "SSND", true);
      ok = ok && ssnd >= 0 && WriteU32At(fork, ssnd, static_cast<uint32_t>(data + 8), true);
      length = static_cast<int64_t>(data + 54);
      break;
    }
    case kHeaderSd2:
      length = static_cast<int64_t>(data);
      break;
    default:
      ok = false;
  }
  ok = ok && fork.setSize(length) == carbon::Status::ok;
  // A finished bounce is on the disk before it is called finished: the
  // disk may refuse written bytes only when it is made to store them, and
  // that error comes back from the flush or the close, never later. The
  // folder's entry follows, so that the file is still found after a crash.
  ok = ok && fork.flush() == carbon::Status::ok;
  const bool closed = fork.close() == carbon::Status::ok;
  return closed && ok && carbon::flushFolder(path.parent_path()) == carbon::Status::ok;
}
