// The engine's bounce, disc-image and CD audio operations.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/bounce/engine_output.h"
#include "engine/device/device_node.h"
#include "engine/files/async_io.h"
#include "engine/files/audio_file.h"
#include "engine/kestin_engine.h"
#include "engine/output/output_stage.h"
#include "engine/playlist/playlist_net.h"
#include "engine/region_entry.h"

namespace {

// The disc image holds the audio from this frame on: the two-second pause
// before the first track is not in the file.
constexpr int64_t kDiscImageStart = 88200;
constexpr int32_t kBounceRateHz = 44100;
constexpr int32_t kFloatInterleaved = kSampleFloat32;
constexpr int32_t kCdAudioInterleaved = kSampleInt16;

int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

int CreateFormatOf(int fileType) {
  switch (fileType) {
    case SEngineOutput::kAiff: return CZEPTAudioFile::kCreateAiff;
    case SEngineOutput::kWave: return CZEPTAudioFile::kCreateWave;
    case SEngineOutput::kSd2: return CZEPTAudioFile::kCreateSd2;
    default: return 0;
  }
}

// Makes one bounce file and opens it for appending behind its header.
bool OpenOutput(SEngineOutput::Output& out, const char* path, int32_t channels, int fileType, int32_t sampleSize) {
  out.file = CZEPTAudioFile::ForNewFile(path);
  return out.file && out.file->CreateFile(channels, 0, CreateFormatOf(fileType), sampleSize, kBounceRateHz) &&
         out.file->IsValid() && out.file->OpenForAppending(out.file->Format().dataOffset);
}

bool WriteSamples(SEngineOutput::Output& out, const float* samples, int32_t stride, int32_t count) {
  return out.file && out.file->WriteSamples(samples, count, stride);
}

}  // namespace

SEngineOutput::SEngineOutput()
    : render(static_cast<size_t>(kBlockFrames) * 2) {}

SEngineOutput::~SEngineOutput() {
  ReleaseFiles();
  ReleaseSourceFiles();
}

void SEngineOutput::TakeSourceFiles(const std::vector<SRegion*>& playlist) {
  ReleaseSourceFiles();
  for (const SRegion* region : playlist) {
    if (!region || !region->file || !region->file->file) continue;
    CZEPTAudioFile* file = region->file->file;
    if (std::find(sources.begin(), sources.end(), file) != sources.end()) continue;
    file->AddRef();
    sources.push_back(file);
  }
}

void SEngineOutput::ReleaseSourceFiles() {
  for (CZEPTAudioFile* file : sources) file->Release();
  sources.clear();
}

void SEngineOutput::ClearReadFailures() {
  for (CZEPTAudioFile* file : sources) file->ClearReadFailure();
  reader.ClearFailure();
  failedSource.clear();
}

bool SEngineOutput::SourcesReadInFull() {
  if (!failedSource.empty()) return false;
  if (reader.FailedFile()) {
    failedSource = reader.FailedFile()->string();
    return false;
  }
  for (CZEPTAudioFile* file : sources) {
    if (!file->ReadFailed()) continue;
    failedSource = file->Path().string();
    return false;
  }
  return true;
}

void SEngineOutput::ReleaseFiles() {
  for (Output& out : outputs) {
    if (out.file) {
      out.file->CloseWriteFork();
      out.file->Release();
    }
    out.file = nullptr;
  }
}

SEngineOutput& CKestinEngine::Output() {
  if (!output_) output_ = std::make_shared<SEngineOutput>();
  return *output_;
}

CZEPTDeviceNode* CKestinEngine::DeviceNode() const { return dynamic_cast<CZEPTDeviceNode*>(device_.get()); }

CZEPTPlaylistNet* CKestinEngine::PlaylistNet() const { return dynamic_cast<CZEPTPlaylistNet*>(net_.get()); }

// Bounces, burns and tests copy the regions that need no processing straight
// from their files; a new playlist replaces the reader's entries.
void CKestinEngine::TakeRawRegions(const std::vector<SRegion*>& playlist, int mode, const CKestinPlaylistNet* net) {
  if (!output_ && playlist.empty()) return;
  SEngineOutput& out = Output();
  out.reader.Clear();
  out.nextCddaPosition = -1;
  out.TakeSourceFiles(playlist);
  out.ClearReadFailures();
  if (mode < kBounce || mode > kTest || !net) return;
  for (size_t i = 0; i < playlist.size(); ++i)
    if (net->IsRawCopyable(static_cast<int32_t>(i))) out.reader.Add(playlist[i]);
}

// --- Bounce ------------------------------------------------------------------------

bool CKestinEngine::OpenBounce(int fileMode, int fileType, int sampleSize, const char* const* fileSpecs,
                               int64_t start) {
  CZEPTDeviceNode* node = DeviceNode();
  CZEPTPlaylistNet* net = PlaylistNet();
  {
    std::lock_guard<std::mutex> lock(transportMutex_);
    if (fileType < SEngineOutput::kAiff || fileType > SEngineOutput::kSd2 || !node || !net || state_ != kIdle)
      return false;
  }
  if (fileMode < SEngineOutput::kLeft || fileMode > SEngineOutput::kTest) return false;
  if (fileMode != SEngineOutput::kTest && (sampleSize < 1 || sampleSize > 3)) return false;
  if (!fileSpecs && fileMode != SEngineOutput::kTest) return false;
  SEngineOutput& out = Output();
  if (fileMode != SEngineOutput::kTest) {
    const bool twoFiles = fileMode == SEngineOutput::kTwoFiles;
    if (!fileSpecs[0] || (twoFiles && !fileSpecs[1])) return false;
    const int32_t channels = fileMode == SEngineOutput::kStereo ? 2 : 1;
    bool opened = OpenOutput(out.outputs[0], fileSpecs[0], channels, fileType, sampleSize);
    if (opened && twoFiles) opened = OpenOutput(out.outputs[1], fileSpecs[1], channels, fileType, sampleSize);
    if (!opened) {
      out.ReleaseFiles();
      return false;
    }
  }
  {
    std::lock_guard<std::mutex> lock(transportMutex_);
    out.bounceStart = start;
    out.bounceLength = 0;
    net->Reset();
    net->Prepare(0, 0, 0);
    if (node->State() == CZEPTDeviceNode::kOpen) node->CloseDeviceKeepingState();
    out.fileMode = fileMode;
    out.ClearReadFailures();
    state_ = kBouncing;
    peak_ = 0.0f;
    peakPosition_ = 0;
    out.fullScaleRuns.Reset();
    SetOutputWordLength(sampleSize >= 1 && sampleSize <= 3 ? 8 * sampleSize : 0);
    out.savedOutputPair = outputLeft_ / 2;
  }
  // Nothing plays now: what the plug-ins left to idle time (a response a
  // setting asked for) is finished, so the file starts as it will go on.
  net->FinishPendingWork();
  // Whatever played or was rendered before leaves no trace in the file.
  net->ResetProcessors();
  SelectChannel(0, 0);
  const int64_t lead = net->LeadLatency();
  if (lead > 0) RenderBounceBlock(-lead, lead, true);
  return true;
}

bool CKestinEngine::BounceBlock(int64_t position, int64_t frames) { return RenderBounceBlock(position, frames, false); }

bool CKestinEngine::RenderBounceBlock(int64_t position, int64_t frames, bool dry) {
  if (state_ != kBouncing || !output_) return false;
  CZEPTDeviceNode* node = DeviceNode();
  CZEPTPlaylistNet* net = PlaylistNet();
  if (!node || !net) return false;
  SEngineOutput& out = *output_;
  const int64_t end = position + frames;
  while (frames > 0) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(frames, SEngineOutput::kBlockFrames));
    std::fill(out.render.begin(), out.render.begin() + 2 * n, 0.0f);
    if (!node->OfflineRenderInterleaved(Low32(position), out.render.data(), n, kFloatInterleaved)) return false;
    // Silence in place of a file's audio is no bounce.
    if (!out.SourcesReadInFull()) return false;
    const float peak = net->TakeOutputPeak();
    if (peak > peak_) {
      peak_ = peak;
      peakPosition_ = position;
    }
    if (!dry) {
      out.fullScaleRuns.Scan(out.render.data(), n, position);
      const float* left = out.render.data();
      const float* right = left + 1;
      bool written = true;
      switch (out.fileMode) {
        case SEngineOutput::kLeft: written = WriteSamples(out.outputs[0], left, 2, n); break;
        case SEngineOutput::kRight: written = WriteSamples(out.outputs[0], right, 2, n); break;
        case SEngineOutput::kStereo: written = WriteSamples(out.outputs[0], left, 1, 2 * n); break;
        case SEngineOutput::kTwoFiles:
          written = WriteSamples(out.outputs[0], left, 2, n) && WriteSamples(out.outputs[1], right, 2, n);
          break;
        default: break;
      }
      // A block the disk refused fails like a render failure: the caller
      // learns of it and still finishes the bounce.
      if (!written) return false;
    }
    position += n;
    frames -= n;
  }
  if (dry) return true;
  // The files gather their samples; what this call rendered reaches the disk
  // before it returns, so that a refused write is reported by this call.
  for (SEngineOutput::Output& file : out.outputs)
    if (file.file && !file.file->FlushWrites()) return false;
  if (end > out.bounceStart + out.bounceLength) out.bounceLength = end - out.bounceStart;
  return true;
}

float CKestinEngine::GetBouncePeak() const { return peak_; }

int64_t CKestinEngine::GetBouncePeakPosition() const { return peakPosition_; }

int64_t CKestinEngine::GetBounceFullScaleRun() const {
  return output_ ? output_->fullScaleRuns.FirstRunPosition() : -1;
}

bool CKestinEngine::FinishBounce() {
  if (state_ != kBouncing || !output_) return true;
  SEngineOutput& out = *output_;
  bool finished = true;
  if (out.fileMode != SEngineOutput::kTest) {
    for (SEngineOutput::Output& file : out.outputs) {
      if (!file.file) continue;
      // Both steps run whatever the first answered, so the file is closed.
      const bool closed = file.file->CloseWriteFork();
      const bool headed = file.file->FinishHeader(Low32(out.bounceLength));
      finished = finished && closed && headed;
    }
    out.ReleaseFiles();
  }
  SetOutputWordLength(0);
  SelectChannel(0, out.savedOutputPair);
  std::lock_guard<std::mutex> lock(transportMutex_);
  if (CZEPTDeviceNode* node = DeviceNode(); node && node->State() == CZEPTDeviceNode::kOpen) node->ReopenDevice();
  state_ = kIdle;
  return finished;
}

const std::string& CKestinEngine::ReadFailurePath() {
  return Output().failedSource;
}

// --- Disc image ----------------------------------------------------------------------

bool CKestinEngine::OpenDiscImage(const char* imagePath) {
  SEngineOutput& out = Output();
  if (out.discImage.isOpen()) out.discImage.close();
  if (!imagePath) return true;
  CZEPTAudioFile* file = CZEPTAudioFile::FromFile(imagePath);
  if (!file) return false;
  const bool recognised = file->IsValid();
  if (recognised) {
    out.discImageDataOffset = file->Format().dataOffset;
    out.discImageBigEndian = file->Format().bigEndianSamples;
  }
  file->Release();
  if (recognised) out.discImage.open(imagePath, platform::carbon::ForkAccess::readOnly);
  return out.discImage.isOpen();
}

// The image is taken as 16-bit stereo; frames before the first track's pause
// ends are silence, frames past the image's end are zeros.
bool CKestinEngine::ReadDiscImage(int16_t* frames, int64_t start, int64_t count) {
  if (!output_ || !output_->discImage.isOpen()) return true;
  if (!frames || count <= 0) return count == 0;
  SEngineOutput& out = *output_;
  const int64_t silence = std::min(std::max<int64_t>(0, kDiscImageStart - start), count);
  std::memset(frames, 0, static_cast<size_t>(silence) * 4);
  const int64_t rest = count - silence;
  if (rest <= 0) return true;
  uint8_t* target = reinterpret_cast<uint8_t*>(frames + 2 * silence);
  const size_t bytes = static_cast<size_t>(rest) * 4;
  const int64_t at = out.discImageDataOffset + 4 * std::max<int64_t>(0, start - kDiscImageStart);
  size_t got = 0;
  const platform::carbon::Status status = out.discImage.readAt(at, target, bytes, got);
  if (out.discImageBigEndian) SwapBytes(target, 2, got);
  if (got < bytes) std::memset(target + got, 0, bytes - got);
  return status == platform::carbon::Status::ok || status == platform::carbon::Status::endOfFile;
}

// --- CD audio ----------------------------------------------------------------------------

void CKestinEngine::PreRollCdda(int64_t start) {
  CZEPTDeviceNode* node = DeviceNode();
  CZEPTPlaylistNet* net = PlaylistNet();
  if (!node || !net) return;
  SEngineOutput& out = Output();
  for (int64_t at = start - net->LeadLatency(); at < start;) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(start - at, SEngineOutput::kBlockFrames));
    std::fill(out.render.begin(), out.render.begin() + 2 * n, 0.0f);
    node->OfflineRenderInterleaved(Low32(at), out.render.data(), n, kFloatInterleaved);
    at += n;
  }
  net->TakeOutputPeak();
}

bool CKestinEngine::RenderCdda(int16_t* frames, int64_t start, int64_t count) {
  if (!frames || count <= 0) return true;
  CZEPTDeviceNode* node = DeviceNode();
  CZEPTPlaylistNet* net = PlaylistNet();
  SEngineOutput& out = Output();
  if (!node || !net) {
    std::memset(frames, 0, static_cast<size_t>(count) * 4);
    return true;
  }
  // With every region copied raw the gaps are exact zeros, never dither noise.
  const bool allRaw = out.reader.Count() == net->RegionCount();
  if (allRaw) net->SetDitherMode(0);
  // A request that continues the last one keeps the regions and their
  // resampling state; any other starts afresh.
  if (start != out.nextCddaPosition) {
    net->Reset();
    net->Prepare(0, 0, 0);
    net->FinishPendingWork();
    net->ResetProcessors();
    PreRollCdda(start);
  }
  int64_t position = start;
  int64_t remaining = count;
  int16_t* buffer = frames;
  while (remaining > 0) {
    int64_t render = 0;
    const int64_t copied = out.reader.Read(buffer, position, remaining, render);
    buffer += 2 * copied;
    if (render <= 0) continue;
    const int32_t n = static_cast<int32_t>(std::min(render, remaining));
    std::memset(buffer, 0, static_cast<size_t>(n) * 4);
    node->OfflineRenderInterleaved(Low32(position), buffer, n, kCdAudioInterleaved);
    buffer += 2 * n;
    position += n;
    remaining -= n;
  }
  out.nextCddaPosition = start + count;
  net->SetDitherMode(ditherMode_);
  // A disc must not carry silence in place of a file's audio.
  return out.SourcesReadInFull();
}
