#include "platform/quarrix/au_file_io.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <limits>

namespace platform::quarrix {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

uint32_t Word(const unsigned char* p, bool bigEndian) {
  if (bigEndian) return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

uint32_t Tag(const unsigned char* p) { return Word(p, true); }

constexpr uint32_t MakeTag(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 | uint8_t(s[3]);
}

bool ReadAt(std::FILE* f, int64_t offset, void* dst, size_t bytes) {
  if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(dst, 1, bytes, f) == bytes;
}

}  // namespace

struct CAuFileIO::State {
  std::string path;
  SNDFILE* sound = nullptr;
  SF_INFO info{};
};

CAuFileIO::CAuFileIO() : state_(std::make_unique<State>()) {}

CAuFileIO::~CAuFileIO() { Close(); }

int CAuFileIO::Open(const std::string& path) {
  Close();
  // Only a regular file: a FIFO or device would block or never end.
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  SF_INFO info{};
  SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &info);
  if (!sound) return -1;
  if (info.channels < 1 || info.frames < 0 || info.samplerate < 1) {
    sf_close(sound);
    return -1;
  }
  state_->sound = sound;
  state_->info = info;
  state_->path = path;
  return 0;
}

void CAuFileIO::Close() {
  if (state_->sound) sf_close(state_->sound);
  state_->sound = nullptr;
  state_->info = SF_INFO{};
  state_->path.clear();
}

bool CAuFileIO::IsOpen() const { return state_->sound != nullptr; }

long CAuFileIO::NumChannels() const { return IsOpen() ? state_->info.channels : 0; }

int64_t CAuFileIO::NumFrames() const { return IsOpen() ? state_->info.frames : 0; }

long CAuFileIO::SampleRate() const { return IsOpen() ? state_->info.samplerate : 0; }

int CAuFileIO::ReadFloat(float* dst, int64_t start, long frames) {
  if (!IsOpen() || !dst || start < 0 || frames < 0 || start > NumFrames() || frames > NumFrames() - start) return -1;
  if (frames == 0) return 0;
  if (sf_seek(state_->sound, start, SEEK_SET) != start) return -1;
  return sf_readf_float(state_->sound, dst, frames) == frames ? 0 : -1;
}

bool CAuFileIO::FindChunk(uint32_t tag, CChunkData& chunk) {
  chunk = CChunkData{};
  if (!IsOpen()) return false;
  FilePtr file(std::fopen(state_->path.c_str(), "rb"));
  if (!file) return false;
  struct stat st{};
  if (fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int64_t fileSize = st.st_size;

  std::array<unsigned char, 12> head{};
  if (fileSize < 12 || !ReadAt(file.get(), 0, head.data(), head.size())) return false;
  bool bigEndian;
  const uint32_t container = Tag(head.data()), form = Tag(head.data() + 8);
  if (container == MakeTag("RIFF") && form == MakeTag("WAVE")) bigEndian = false;
  else if (container == MakeTag("RIFX") && form == MakeTag("WAVE")) bigEndian = true;
  else if (container == MakeTag("FORM") && (form == MakeTag("AIFF") || form == MakeTag("AIFC"))) bigEndian = true;
  else return false;

  // Every step moves on by at least 8 bytes and no body may pass the end of
  // the file, so the walk ends whatever the sizes say.
  int64_t offset = 12;
  while (offset + 8 <= fileSize) {
    std::array<unsigned char, 8> header{};
    if (!ReadAt(file.get(), offset, header.data(), header.size())) return false;
    const int64_t size = Word(header.data() + 4, bigEndian);
    const int64_t body = offset + 8;
    if (size > fileSize - body) return false;
    if (Tag(header.data()) == tag) {
      if (size > kMaxChunkBytes) return false;
      std::unique_ptr<char[]> data(new char[static_cast<size_t>(size) + 1]());
      if (size > 0 && !ReadAt(file.get(), body, data.get(), static_cast<size_t>(size))) return false;
      chunk.data = std::move(data);
      chunk.size = static_cast<long>(size);
      return true;
    }
    offset = body + size + (size & 1);
  }
  return false;
}

}  // namespace platform::quarrix
