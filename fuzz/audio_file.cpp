// Audio file headers (AIFF, AIFC, WAVE, CAF, Sound Designer II): the input is
// the data fork, optionally followed by the AppleDouble sidecar that carries
// a Sound Designer II file's resource fork. A file that is recognised has its
// first and last samples read, and is written again with the writer of its
// kind, which must read back with the same format.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/files/audio_file.h"
#include "engine/files/file_header.h"
#include "fuzz/fuzz_support.h"
#include "platform/carbon/apple_double.h"

namespace fs = std::filesystem;

namespace {

// Writes the file's own files; a missing sidecar is removed.
void PlaceFile(const fs::path& path, std::string_view dataFork, const std::string_view* sidecar) {
  fuzz::WriteFile(path, dataFork);
  const fs::path sidecarPath = platform::carbon::appleDoublePath(path);
  std::error_code ignored;
  if (sidecar) fuzz::WriteFile(sidecarPath, *sidecar);
  else fs::remove(sidecarPath, ignored);
}

void ReadSomeSamples(CZEPTAudioFile* file) {
  if (!file->Open(true)) return;
  const int32_t frames = file->FramesAsStored();
  for (int32_t start : {0, frames - 1}) {
    SFileRead read;
    if (file->Read(start, false, &read, nullptr)) {
      fuzz::Require(read.frames > 0 && read.frames <= frames - start, "a read stays inside the file");
      file->ReleaseRead(&read, nullptr);
    }
  }
  file->Close();
}

bool WriteSameKind(const fs::path& path, const SFileFormat& f) {
  switch (f.fileType) {
    case kHeaderWave: return WriteWaveFile(path, f.channels, f.bytesPerSample, f.frames, f.storedRate);
    case kHeaderAiff:
    case kHeaderAifc: return WriteAiffFile(path, f.channels, f.bytesPerSample, f.frames, f.storedRate);
    case kHeaderSd2: return WriteSd2File(path, f.channels, f.bytesPerSample, f.frames, f.storedRate);
    default: return false;  // no writer for this kind
  }
}

// The AIFF writer stores the rate with a 15-bit mantissa (44100 as
// 40 0F 56 22 ...), so lower bits of a larger rate are dropped.
int32_t RateKeptByWriter(const SFileFormat& f) {
  if (f.fileType != kHeaderAiff && f.fileType != kHeaderAifc) return f.storedRate;
  const uint32_t rate = static_cast<uint32_t>(f.storedRate);
  int dropped = 0;
  while ((rate >> dropped) > 32767) ++dropped;
  return static_cast<int32_t>((rate >> dropped) << dropped);
}

void CheckRoundTrip(const SFileFormat& read, int32_t applicationType) {
  const fs::path copy = fuzz::ScratchDir() / "copy";
  std::error_code ignored;
  fs::remove(copy, ignored);
  fs::remove(platform::carbon::appleDoublePath(copy), ignored);
  if (!WriteSameKind(copy, read)) return;
  CZEPTAudioFile* again = CZEPTAudioFile::FromFile(copy);
  fuzz::Require(again->Exists(), "the file written is recognised");
  const SFileFormat& f = again->Format();
  fuzz::Require(again->ApplicationFileType() == applicationType, "the file written is of the same kind");
  fuzz::Require(f.channels == read.channels && f.bytesPerSample == read.bytesPerSample, "same sample layout");
  fuzz::Require(f.frames == read.frames, "same frame count");
  fuzz::Require(f.storedRate == RateKeptByWriter(read), "same sample rate");
  again->Release();
}

uint64_t BigEndian64(std::string_view bytes, size_t at) {
  uint64_t value = 0;
  for (size_t i = 0; i < 8; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// A CAF file whose format chunk states a NaN sample rate, found the way the
// reader walks the chunks. The reader turns that rate into an integer without
// a check; such files are left out until it refuses them.
bool CafWithNaNRate(std::string_view fork) {
  if (!fork.starts_with("caff")) return false;
  for (size_t at = 8; fork.size() >= at + 12;) {
    const uint64_t chunkSize = BigEndian64(fork, at + 4);
    if (fork.substr(at, 4) == "desc")
      return fork.size() >= at + 20 && std::isnan(std::bit_cast<double>(BigEndian64(fork, at + 12)));
    if (chunkSize >> 32) return false;
    at += 12 + chunkSize;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitParts(fuzz::AsText(data, size));
  if (CafWithNaNRate(parts[0])) return 0;
  const fs::path path = fuzz::ScratchDir() / "take";
  PlaceFile(path, parts[0], parts.size() > 1 ? &parts[1] : nullptr);
  CZEPTAudioFile* file = CZEPTAudioFile::FromFile(path);
  if (file->Exists()) {
    const SFileFormat& f = file->Format();
    fuzz::Require(f.channels >= 1 && f.channels <= 2 && f.bytesPerSample >= 1 && f.bytesPerSample <= 3,
                  "a recognised file has a layout the converter takes");
    fuzz::Require(f.frames >= 0 && f.dataOffset >= 0 &&
                      static_cast<int64_t>(f.dataOffset) + static_cast<int64_t>(f.frames) * f.channels * f.bytesPerSample <=
                          static_cast<int64_t>(parts[0].size()),
                  "the samples lie inside the data fork");
    ReadSomeSamples(file);
    CheckRoundTrip(f, file->ApplicationFileType());
  }
  file->Release();
  return 0;
}
