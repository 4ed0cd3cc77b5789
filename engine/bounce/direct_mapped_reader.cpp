#include "engine/bounce/direct_mapped_reader.h"

#include <cstring>

#include "engine/files/async_io.h"
#include "engine/files/audio_file.h"
#include "engine/region_entry.h"

void CSVDirectMappedReader::Add(const SRegion* region) {
  if (!region || !region->file || !region->file->file) return;
  const CZEPTAudioFile* file = region->file->file;
  const SFileFormat& format = file->Format();
  // Only 16-bit stereo frames can be copied into CD audio as they are.
  if (format.channels != 2 || format.bytesPerSample != 2) return;
  auto entry = std::make_unique<SEntry>();
  entry->file = file->Path();
  entry->start = region->start;
  entry->end = region->start + region->length;
  entry->stereo = format.channels == 2;
  const int64_t frameBytes = entry->stereo ? 4 : 2;
  entry->fileOffset = static_cast<int64_t>(region->trim) * frameBytes + format.dataOffset;
  entry->swap = format.bigEndianSamples;
  entries_.push_back(std::move(entry));
}

void CSVDirectMappedReader::CloseCurrent() {
  if (current_ && current_->open) {
    current_->fork.close();
    current_->open = false;
  }
  current_ = nullptr;
}

void CSVDirectMappedReader::Clear() {
  CloseCurrent();
  entries_.clear();
  ClearFailure();
}

void CSVDirectMappedReader::NoteFailure(const SEntry& entry) {
  if (!failedFile_) failedFile_ = entry.file;
}

CSVDirectMappedReader::SEntry* CSVDirectMappedReader::Covering(int64_t position, int64_t count) {
  auto overlaps = [&](const SEntry* e) { return position + count > e->start && position < e->end; };
  if (current_ && overlaps(current_)) return current_;
  CloseCurrent();
  for (auto& entry : entries_) {
    if (!overlaps(entry.get())) continue;
    current_ = entry.get();
    current_->open = current_->fork.open(current_->file, platform::carbon::ForkAccess::readOnly) ==
                     platform::carbon::Status::ok;
    if (!current_->open) NoteFailure(*current_);
    return current_;
  }
  return nullptr;
}

void CSVDirectMappedReader::CopyFrames(SEntry& entry, int16_t* buffer, int64_t position, int64_t frames) {
  const int64_t frameBytes = entry.stereo ? 4 : 2;
  const size_t bytes = static_cast<size_t>(frames * frameBytes);
  size_t got = 0;
  if (entry.open) entry.fork.readAt((position - entry.start) * frameBytes + entry.fileOffset, buffer, bytes, got);
  // What the file could not deliver stays silent rather than stale, and the
  // caller learns that its audio is not the file's: the region covers these
  // frames, so the file should hold them.
  if (got < bytes) {
    std::memset(reinterpret_cast<uint8_t*>(buffer) + got, 0, bytes - got);
    NoteFailure(entry);
  }
  if (entry.swap) SwapBytes(buffer, 2, bytes);
}

int64_t CSVDirectMappedReader::Read(int16_t* buffer, int64_t& position, int64_t& count, int64_t& renderCount) {
  int64_t total = 0;
  while (count > 0) {
    SEntry* entry = Covering(position, count);
    if (!entry) {
      renderCount = count;
      return total;
    }
    if (position < entry->start) {
      renderCount = entry->start - position;
      return total;
    }
    const int64_t frames = std::min(count, entry->end - position);
    CopyFrames(*entry, buffer, position, frames);
    buffer += frames * 2;
    position += frames;
    count -= frames;
    total += frames;
    renderCount = count;
  }
  renderCount = 0;
  return total;
}
