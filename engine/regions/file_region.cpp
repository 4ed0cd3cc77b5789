#include "engine/regions/file_region.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/engine_globals.h"
#include "engine/files/audio_file.h"
#include "engine/resampler.h"

namespace {

// The project runs at 44100 Hz; that is the engine's rate until a device
// reports its own.
int32_t EngineRateHz() {
  const int32_t rate = EngineGlobals().engineSampleRate.load(std::memory_order_relaxed);
  return rate > 0 ? rate : 44100;
}

void SilenceViews(SSampleView* left, SSampleView* right) {
  left->data = nullptr;
  right->data = nullptr;
}

}  // namespace

// --- File region ---------------------------------------------------------------

CZEPTFileRegion::CZEPTFileRegion(int32_t lane, int32_t start, int32_t length, CZEPTAudioFile* file,
                                 int32_t fileOffset)
    : CZEPTRegion(lane, start, length), fileOffset_(fileOffset) {
  SetFile(file);
}

CZEPTFileRegion::~CZEPTFileRegion() {
  ReleaseHeldBlock();
  if (file_) file_->Release();
}

void CZEPTFileRegion::SetFile(CZEPTAudioFile* file) {
  if (file) file->AddRef();
  ReleaseHeldBlock();
  if (file_) file_->Release();
  file_ = file;
}

void CZEPTFileRegion::ReleaseHeldBlock() {
  if (!holding_) return;
  if (file_) file_->ReleaseRead(&held_, &heldRight_);
  holding_ = false;
}

void CZEPTFileRegion::ReleaseCache() { ReleaseHeldBlock(); }

int CZEPTFileRegion::Hint(int32_t start, int32_t length) {
  const int32_t relative = start - Start();
  const int32_t clipped = std::min(length, ByteLength() - relative);
  if (clipped >= 1 && relative >= 0 && file_) {
    if (!file_->Hint(fileOffset_ + relative, clipped)) return 1;
  }
  if (hintCountdown_ > 0) --hintCountdown_;
  return 0;
}

int CZEPTFileRegion::Unhint(int32_t start, int32_t length) {
  ReleaseHeldBlock();
  const int32_t relative = start - Start();
  const int32_t clipped = std::min(length, ByteLength() - relative);
  if (clipped >= 1 && relative >= 0 && file_) file_->Unhint(fileOffset_ + relative, clipped);
  return 0;
}

int CZEPTFileRegion::ReadFileFrames(int32_t fileFrame, bool synchronous, SSampleView* left, SSampleView* right,
                                    int32_t wantedFrames) {
  ReleaseHeldBlock();
  held_ = SFileRead{};
  heldRight_ = SFileRead{};
  if (!file_) {
    SilenceViews(left, right);
    return 1;
  }
  if (!file_->Read(fileFrame, !synchronous, &held_, &heldRight_, wantedFrames)) {
    file_->ReleaseRead(&held_, &heldRight_);
    SilenceViews(left, right);
    // A background read may miss a block still loading; a synchronous read
    // of a frame the file holds has no such excuse. Only an atomic flag:
    // this may run on the render thread.
    if (synchronous && fileFrame >= 0 && fileFrame < file_->FramesAsStored()) file_->NoteReadFailure();
    return 1;
  }
  holding_ = true;
  *left = held_.left;
  *right = file_->RightFile() ? heldRight_.left : held_.right;
  const int32_t frames = std::min(left->frames, right->frames);
  left->frames = right->frames = frames;
  return 0;
}

int CZEPTFileRegion::Read(SSampleView* left, SSampleView* right, int32_t position, bool synchronous) {
  const int32_t relative = position - Start();
  if (relative < 0) return 0;
  // A region whose hints were withdrawn stays silent for background reads
  // until it is hinted again.
  if (hintCountdown_ >= 2 && !synchronous) {
    SilenceViews(left, right);
    return 0;
  }
  // The caller's views ask for the frames it will use; the region's end
  // cuts them in any case.
  const int32_t wanted = std::min({left->frames, right->frames, Length() - relative});
  const int failed = ReadFileFrames(fileOffset_ + relative, synchronous, left, right, wanted);
  return failed && hintCountdown_ == 0 ? 1 : 0;
}

int CZEPTFileRegion::EndRead(SSampleView*, SSampleView*, bool) {
  ReleaseHeldBlock();
  return 0;
}

// --- Play region -----------------------------------------------------------------

struct CZEPTPlayRegion::Resampling {
  Resampling(int32_t fileRate, int32_t engineRate) : leftChain(fileRate, engineRate), rightChain(fileRate, engineRate) {
    for (auto& half : halves)
      for (auto& channel : half) channel.assign(kHalfFrames, 0.0f);
    for (auto& block : work) block.assign(kHalfFrames, 0.0f);
    for (auto& block : carry) block.assign(kHalfFrames, 0.0f);
  }
  void Reset() {
    leftChain.Reset();
    rightChain.Reset();
    filled = false;
    carryFrames = 0;
    nextRelative = -1;
  }

  CZEPTResampleChain leftChain;
  CZEPTResampleChain rightChain;
  std::vector<float> halves[2][2];  // [half][channel]
  int32_t halfStart[2] = {0, 0};
  int32_t current = 0;
  bool filled = false;
  std::vector<float> work[2];
  std::vector<float> carry[2];
  int32_t carryFrames = 0;
  int32_t carryStart = 0;
  int64_t sourceFrame = 0;  // the next file frame the chains take
  int32_t nextRelative = -1;  // the timeline frame (from the region start) the stream continues at
};

CZEPTPlayRegion::CZEPTPlayRegion(int32_t lane, int32_t start, int32_t length, CZEPTAudioFile* file,
                                 int32_t fileOffset)
    : CZEPTFileRegion(lane, start, length, file, fileOffset) {
  const int32_t engineRate = EngineRateHz();
  const int32_t fileRate = file ? file->Format().rate : engineRate;
  if (fileRate > 0 && fileRate != engineRate) {
    ratio_ = static_cast<double>(fileRate) / engineRate;
    SetFileOffset(static_cast<int32_t>(fileOffset * ratio_));
    resampling_ = std::make_unique<Resampling>(fileRate, engineRate);
    resampling_->Reset();
    SetFrameSize(static_cast<float>(ratio_));
  }
  for (SChannelFade& fade : fades_) fade.inverseSpan = length > 0 ? 1.0f / static_cast<float>(length) : 1.0f;
}

CZEPTPlayRegion::~CZEPTPlayRegion() = default;

void CZEPTPlayRegion::SetFade(int32_t channel, float startGain, float endGain, float x1, float y1, float x2,
                              float y2, int32_t headOffset, int32_t tailCut, int32_t latencyShift, bool reverse) {
  if (channel < 0 || channel > 1) return;
  SChannelFade& fade = fades_[channel];
  fade.baseGain = reverse ? endGain : startGain;
  fade.gainDelta = reverse ? startGain - endGain : endGain - startGain;
  fade.curve.Set(x1, y1, x2, y2);
  fade.headOffset = headOffset;
  fade.tailCut = tailCut;
  fade.latencyShift = latencyShift;
  const int32_t span = headOffset + Length() + tailCut;
  fade.inverseSpan = span > 0 ? 1.0f / static_cast<float>(span) : 1.0f;
  reverse_ = reverse;
}

float CZEPTPlayRegion::GainAt(int32_t position, int32_t channel) {
  if (channel < 0 || channel > 1) return 0.0f;
  SChannelFade& fade = fades_[channel];
  const int32_t shifted = position - fade.latencyShift;
  float t = static_cast<float>(shifted + fade.headOffset - Start()) * fade.inverseSpan;
  if (reverse_) t = 1.0f - t;
  return fade.curve.Value(t) * fade.gainDelta + fade.baseGain;
}

// Without a gain change across the region (a body between its fades) the
// curve's value is multiplied by zero: the gain is the base gain throughout.
bool CZEPTPlayRegion::HasConstantGain(int32_t channel) const {
  return channel >= 0 && channel <= 1 && fades_[channel].gainDelta == 0.0f;
}

int32_t CZEPTPlayRegion::LatencyShift(int32_t channel) const {
  return channel >= 0 && channel <= 1 ? fades_[channel].latencyShift : 0;
}

void CZEPTPlayRegion::MapToFile(int32_t& start, int32_t& length) const {
  start = Start() + static_cast<int32_t>((start - Start()) * ratio_);
  length = static_cast<int32_t>(length * ratio_);
}

int CZEPTPlayRegion::Hint(int32_t start, int32_t length) {
  if (resampling_) MapToFile(start, length);
  return CZEPTFileRegion::Hint(start, length);
}

int CZEPTPlayRegion::Unhint(int32_t start, int32_t length) {
  if (resampling_) MapToFile(start, length);
  return CZEPTFileRegion::Unhint(start, length);
}

void CZEPTPlayRegion::ResetResampler() {
  if (resampling_) resampling_->Reset();
}

int CZEPTPlayRegion::Read(SSampleView* left, SSampleView* right, int32_t position, bool synchronous) {
  if (!resampling_) return CZEPTFileRegion::Read(left, right, position, synchronous);
  if (position < Start()) return 0;
  Resampling& r = *resampling_;
  const int32_t currentStart = r.halfStart[r.current];
  const int32_t currentEnd = currentStart + kHalfFrames;
  if (r.filled && position == currentEnd) {
    // Step on: the half just used takes the frames after the other one.
    const int32_t used = r.current;
    r.current = 1 - used;
    r.halfStart[r.current] = position;
    r.halfStart[used] = position + kHalfFrames;
    ResampledRead(position + kHalfFrames, kHalfFrames, r.halves[used][0].data(), r.halves[used][1].data(),
                  synchronous);
  } else if (!r.filled || position < currentStart || position >= currentEnd) {
    r.current = 0;
    r.halfStart[0] = position;
    r.halfStart[1] = position + kHalfFrames;
    ResampledRead(position, kHalfFrames, r.halves[0][0].data(), r.halves[0][1].data(), synchronous);
    ResampledRead(position + kHalfFrames, kHalfFrames, r.halves[1][0].data(), r.halves[1][1].data(), synchronous);
    r.filled = true;
  }
  const int32_t offset = position - r.halfStart[r.current];
  for (int32_t c = 0; c < 2; ++c) {
    SSampleView* view = c == 0 ? left : right;
    float* data = r.halves[r.current][c].data() + offset;
    *view = SSampleView{data, data, 1, kHalfFrames - offset, kSampleFloat32, 1.0f};
  }
  return 0;
}

int CZEPTPlayRegion::EndRead(SSampleView* left, SSampleView* right, bool synchronous) {
  if (!resampling_) return CZEPTFileRegion::EndRead(left, right, synchronous);
  return 0;
}

void CZEPTPlayRegion::ResampledRead(int32_t position, int32_t frames, float* left, float* right, bool synchronous) {
  Resampling& r = *resampling_;
  const int32_t relative = position - Start();
  if (relative != r.nextRelative) {
    r.leftChain.Reset();
    r.rightChain.Reset();
    r.carryFrames = 0;
    r.sourceFrame = FileOffset() + static_cast<int64_t>(std::floor(relative * ratio_));
  }
  r.nextRelative = relative + frames;
  int32_t produced = 0;
  if (r.carryFrames > 0) {
    const int32_t take = std::min(r.carryFrames, frames);
    std::memcpy(left, r.carry[0].data() + r.carryStart, sizeof(float) * static_cast<size_t>(take));
    std::memcpy(right, r.carry[1].data() + r.carryStart, sizeof(float) * static_cast<size_t>(take));
    r.carryStart += take;
    r.carryFrames -= take;
    produced = take;
  }
  while (produced < frames) {
    SSampleView sourceLeft, sourceRight;
    if (ReadFileFrames(static_cast<int32_t>(r.sourceFrame), synchronous, &sourceLeft, &sourceRight) != 0 ||
        sourceLeft.frames <= 0) {
      // Missing source data: zeros, and the stream moves on as if read.
      const int32_t rest = frames - produced;
      std::fill(left + produced, left + frames, 0.0f);
      std::fill(right + produced, right + frames, 0.0f);
      r.sourceFrame += static_cast<int64_t>(std::ceil(rest * ratio_));
      r.leftChain.Reset();
      r.rightChain.Reset();
      break;
    }
    // The chain's output for a source block must fit the work blocks.
    int32_t pass = sourceLeft.frames;
    while (pass > 1 && r.leftChain.OutputSize(pass) > kHalfFrames) pass /= 2;
    sourceLeft.frames = sourceRight.frames = pass;
    SSampleView outLeft{r.work[0].data(), r.work[0].data(), 1, kHalfFrames, kSampleFloat32, 1.0f};
    SSampleView outRight{r.work[1].data(), r.work[1].data(), 1, kHalfFrames, kSampleFloat32, 1.0f};
    float peak = 0.0f;
    r.leftChain.ConvertFloat(sourceLeft, outLeft, &peak);
    r.rightChain.ConvertFloat(sourceRight, outRight, &peak);
    ReleaseHeldBlock();
    r.sourceFrame += pass;
    const int32_t made = std::min(outLeft.frames, outRight.frames);
    const int32_t take = std::min(made, frames - produced);
    std::memcpy(left + produced, r.work[0].data(), sizeof(float) * static_cast<size_t>(take));
    std::memcpy(right + produced, r.work[1].data(), sizeof(float) * static_cast<size_t>(take));
    produced += take;
    if (made > take) {
      // The rest waits for the next read.
      std::memcpy(r.carry[0].data(), r.work[0].data() + take, sizeof(float) * static_cast<size_t>(made - take));
      std::memcpy(r.carry[1].data(), r.work[1].data() + take, sizeof(float) * static_cast<size_t>(made - take));
      r.carryStart = 0;
      r.carryFrames = made - take;
    }
  }
}
