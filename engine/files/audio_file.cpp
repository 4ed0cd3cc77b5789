#include "engine/files/audio_file.h"

#include <algorithm>
#include <system_error>

#include "engine/engine_globals.h"
#include "engine/files/sample_convert.h"
#include "engine/files/sector_cache.h"

CZEPTAudioFile::CZEPTAudioFile(const std::filesystem::path& path)
    : path_(path), cache_(new CZEPTSectorCache) {}

CZEPTAudioFile::~CZEPTAudioFile() {
  if (open_) Close();
  CloseWriteFork();
  header_.Detach();
  cache_->Release();
}

CZEPTAudioFile* CZEPTAudioFile::FromFile(const std::filesystem::path& path) {
  auto* file = new CZEPTAudioFile(path);
  std::error_code error;
  file->valid_ = std::filesystem::is_regular_file(path, error);
  if (file->valid_) file->Recognise();
  return file;
}

CZEPTAudioFile* CZEPTAudioFile::ForNewFile(const std::filesystem::path& path) {
  return new CZEPTAudioFile(path);
}

bool CZEPTAudioFile::Recognise() {
  exists_ = cache_->Open(path_, true) && header_.Attach(cache_);
  valid_ = exists_;
  header_.Detach();
  cache_->Close();
  return exists_;
}

bool CZEPTAudioFile::Open(bool readOnly) {
  if (!valid_ || !exists_ || open_) return false;
  if (!cache_->Open(path_, readOnly)) return false;
  if (!header_.Attach(cache_)) {
    cache_->Close();
    return false;
  }
  open_ = true;
  return true;
}

bool CZEPTAudioFile::Close() {
  if (!valid_ || !exists_ || !open_) return false;
  open_ = false;
  header_.Detach();
  cache_->Close();
  CZEPTAsyncIO::WaitForEmptyQueue();
  return true;
}

void CZEPTAudioFile::CloseCacheOnly() {
  header_.Detach();
  if (cache_->ForkIsOpen()) cache_->Close();
}

int32_t CZEPTAudioFile::FramesAtEngineRate() const {
  const int32_t engineRate = EngineGlobals().engineSampleRate.load();
  const int32_t fileRate = Format().rate;
  if (engineRate <= 0 || fileRate <= 0 || engineRate == fileRate) return FramesAsStored();
  return static_cast<int32_t>(static_cast<double>(FramesAsStored()) * engineRate / fileRate);
}

bool CZEPTAudioFile::Hint(int32_t startFrame, int32_t frames) {
  bool ok = header_.Hint(startFrame, frames) != 0;
  if (right_) ok = right_->Hint(startFrame, frames) && ok;
  return ok;
}

bool CZEPTAudioFile::Unhint(int32_t startFrame, int32_t frames) {
  bool ok = header_.Unhint(startFrame, frames) != 0;
  if (right_) ok = right_->Unhint(startFrame, frames) && ok;
  return ok;
}

bool CZEPTAudioFile::Read(int32_t startFrame, bool hinted, SFileRead* out, SFileRead* rightOut,
                         int32_t wantedFrames) {
  bool ok = header_.ReadSamples(startFrame, hinted, out, wantedFrames);
  if (right_ && rightOut) ok = right_->header_.ReadSamples(startFrame, hinted, rightOut, wantedFrames) && ok;
  return ok;
}

void CZEPTAudioFile::ReleaseRead(SFileRead* read, SFileRead* rightRead) {
  header_.ReleaseRead(read);
  if (right_ && rightRead) right_->header_.ReleaseRead(rightRead);
}

void CZEPTAudioFile::Flush() { cache_->FlushAll(); }

bool CZEPTAudioFile::ReadFailed() const {
  return readFailed_.load(std::memory_order_acquire) || cache_->ReadFailed() || (right_ && right_->ReadFailed());
}

void CZEPTAudioFile::ClearReadFailure() {
  readFailed_.store(false, std::memory_order_release);
  cache_->ClearReadFailure();
  if (right_) right_->ClearReadFailure();
}

bool CZEPTAudioFile::CreateFile(int32_t channels, int32_t frames, int format,
                                int32_t bytesPerSample, int32_t rate) {
  if (open_ || bytesPerSample < 1 || bytesPerSample > 3 || frames < 0 || rate <= 0) return false;
  channels = channels == 1 ? 1 : 2;
  bool written = false;
  switch (format) {
    case kCreateWave: written = WriteWaveFile(path_, channels, bytesPerSample, frames, rate); break;
    case kCreateAiff: written = WriteAiffFile(path_, channels, bytesPerSample, frames, rate); break;
    case kCreateSd2: written = WriteSd2File(path_, channels, bytesPerSample, frames, rate); break;
    default: break;
  }
  if (!written) {
    valid_ = exists_ = false;
    return false;
  }
  valid_ = true;
  return Recognise();
}

bool CZEPTAudioFile::FinishHeader(int32_t frames) {
  if (!valid_ || !exists_ || open_) return false;
  if (!FinishHeaderFile(path_, Format(), frames)) return false;
  return Recognise();
}

bool CZEPTAudioFile::DeleteFile() {
  if (open_) Close();
  std::error_code error;
  const bool removed = exists_ && std::filesystem::remove(path_, error);
  exists_ = false;
  return removed;
}

namespace {
// Converted samples are gathered and handed to the disk this many bytes at a
// time: large writes cost far fewer system calls.  A multiple of 6, so that
// whole samples of every size fill it.
constexpr size_t kWriteBufferBytes = 6 * 65536;
constexpr int32_t kLargestSampleBytes = 3;
}  // namespace

bool CZEPTAudioFile::OpenForAppending(int64_t headerSize) {
  namespace carbon = platform::carbon;
  if (writeFork_.isOpen() || !exists_) return false;
  if (writeFork_.open(path_, carbon::ForkAccess::readWrite) != carbon::Status::ok) return false;
  int64_t position = headerSize;
  if (position < 0 && writeFork_.size(position) != carbon::Status::ok) position = -1;
  if (position < 0 || writeFork_.setPosition(position) != carbon::Status::ok) {
    writeFork_.close();
    return false;
  }
  // Left uninitialised: every byte is converted into before it is written,
  // and a short bounce never touches most of the buffer's pages.
  if (!converted_) converted_ = std::make_unique_for_overwrite<uint8_t[]>(kWriteBufferBytes);
  pendingBytes_ = 0;
  writeFailed_ = false;
  return true;
}

bool CZEPTAudioFile::FlushWrites() {
  if (!writeFork_.isOpen()) return false;
  if (pendingBytes_ > 0 && !writeFailed_) {
    size_t written = 0;
    if (writeFork_.write(converted_.get(), pendingBytes_, written) != platform::carbon::Status::ok ||
        written != pendingBytes_)
      writeFailed_ = true;
  }
  pendingBytes_ = 0;
  return !writeFailed_;
}

bool CZEPTAudioFile::CloseWriteFork() {
  if (!writeFork_.isOpen()) return false;
  const bool flushed = FlushWrites();
  return writeFork_.close() == platform::carbon::Status::ok && flushed;
}

bool CZEPTAudioFile::WriteSamples(const float* samples, int32_t count, int32_t stride) {
  if (!writeFork_.isOpen() || !samples || count < 0 || stride < 1) return false;
  const SFileFormat& format = Format();
  if (format.bytesPerSample < 1 || format.bytesPerSample > kLargestSampleBytes) return false;
  const bool unsigned8 = format.bytesPerSample == 1 && !format.signed8;
  const auto sampleBytes = static_cast<size_t>(format.bytesPerSample);
  for (int32_t done = 0; done < count;) {
    if (pendingBytes_ + sampleBytes > kWriteBufferBytes && !FlushWrites()) return false;
    const auto room = static_cast<int32_t>((kWriteBufferBytes - pendingBytes_) / sampleBytes);
    const int32_t n = std::min(room, count - done);
    pendingBytes_ += ConvertForFile(samples + static_cast<size_t>(done) * stride, stride, n, format.bytesPerSample,
                                    format.bigEndianSamples, unsigned8, converted_.get() + pendingBytes_);
    done += n;
  }
  return !writeFailed_;
}
