#include "engine/files/audio_file.h"

#include <system_error>

#include "engine/engine_globals.h"
#include "engine/files/sector_cache.h"

CZEPTAudioFile::CZEPTAudioFile(const std::filesystem::path& path)
    : path_(path), cache_(new CZEPTSectorCache) {}

CZEPTAudioFile::~CZEPTAudioFile() {
  if (open_) Close();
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

bool CZEPTAudioFile::Read(int32_t startFrame, bool hinted, SFileRead* out, SFileRead* rightOut) {
  bool ok = header_.ReadSamples(startFrame, hinted, out);
  if (right_ && rightOut) ok = right_->header_.ReadSamples(startFrame, hinted, rightOut) && ok;
  return ok;
}

void CZEPTAudioFile::ReleaseRead(SFileRead* read, SFileRead* rightRead) {
  header_.ReleaseRead(read);
  if (right_ && rightRead) right_->header_.ReleaseRead(rightRead);
}

void CZEPTAudioFile::Flush() { cache_->FlushAll(); }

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
