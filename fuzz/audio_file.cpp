// Audio file headers (AIFF, AIFC, WAVE, CAF, Sound Designer II): the input is
// the data fork, optionally followed by the AppleDouble sidecar that carries
// a Sound Designer II file's resource fork. A file that is recognised has its
// first and last samples read, and is written again with the writer of its
// kind, which must read back with the same format.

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitParts(fuzz::AsText(data, size));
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
