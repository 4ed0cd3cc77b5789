#include "engine/device/device_node.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/engine_globals.h"
#include "engine/locks.h"
#include "engine/output/output_stage.h"
#include "engine/regions/region.h"
#include "engine/regions/region_track.h"

namespace {

// The read-ahead hints this far beyond the play position, renewed every
// kReadAheadBlock frames.
constexpr int32_t kReadAheadBlock = 16384;
constexpr int32_t kReadAheadSpan = 7 * kReadAheadBlock;
constexpr int32_t kOverrunTolerance = 2200;
constexpr int32_t kReadAheadPhases = 5;
constexpr int32_t kTracksPerGroup = 20;
// Before the device runs, hints reach back this far so the blocks around the
// start position are loaded too.
constexpr int32_t kIdleInputLead = kReadAheadBlock;
constexpr int32_t kIdleOutputLead = kReadAheadBlock + 4096;
// A view without data is silence; whether a read failed is told by its
// result, never guessed from a pointer's value.
bool ValidData(const void* data) { return data != nullptr; }

// One input sample as a float of full scale 1.0: integers are divided by
// their full scale (127, 32767, 8388607, 2^31), doubles narrowed.
float InputSample(const SSampleView& in, int32_t frame) {
  const size_t index = static_cast<size_t>(frame) * static_cast<size_t>(in.stride);
  const float unit = in.scale > 0.0f ? 1.0f / in.scale : 1.0f;
  switch (in.type) {
    case kSampleInt8:
      return static_cast<const int8_t*>(in.data)[index] * unit;
    case kSampleInt16: {
      int16_t v;
      std::memcpy(&v, static_cast<const uint8_t*>(in.data) + index * 2, 2);
      return v * unit;
    }
    case kSampleInt24: {
      const uint8_t* b = static_cast<const uint8_t*>(in.data) + index * 3;
      // Assembled little-endian, sign taken from the top byte.
      const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(b[0]) << 8 | static_cast<uint32_t>(b[1]) << 16 |
                                             static_cast<uint32_t>(b[2]) << 24) >> 8;
      return static_cast<float>(v) * unit;
    }
    case kSampleInt32: {
      int32_t v;
      std::memcpy(&v, static_cast<const uint8_t*>(in.data) + index * 4, 4);
      return static_cast<float>(v) * unit;
    }
    case kSampleFloat32: {
      float v;
      std::memcpy(&v, static_cast<const uint8_t*>(in.data) + index * 4, 4);
      return v;
    }
    case kSampleFloat64: {
      double v;
      std::memcpy(&v, static_cast<const uint8_t*>(in.data) + index * 8, 8);
      return static_cast<float>(v);
    }
    default:
      return 0.0f;
  }
}

void SetSlice(int32_t position, int32_t frames) {
  SEngineGlobals& g = EngineGlobals();
  g.sliceLength.store(frames, std::memory_order_relaxed);
  g.position.store(position, std::memory_order_relaxed);
}

void Advance(CZEPTBuffer* buffer, int32_t frames) {
  if (buffer && buffer->view.data) buffer->Advance(frames);
}

}  // namespace

CZEPTDeviceNode::CZEPTDeviceNode(std::shared_ptr<const CAdaptionDescriptor> descriptor)
    : descriptor_(std::move(descriptor)), meter_(MicrosecondClock, MacDeltaNuBus) {
  device_ = descriptor_->Create(this);
  EngineGlobals().deviceNodeCount.fetch_add(1);
}

CZEPTDeviceNode::~CZEPTDeviceNode() {
  CloseNode();
  lists_.Install(nullptr);
  lists_.Acquire();  // the node's own thread is gone, so it may take the list back itself
  lists_.CollectRetired();
  for (CZEPTBuffer* b : outputs_) b->Release();
  for (CZEPTBuffer* b : pool_) b->Release();
  tracks_.clear();
  if (trackIo_) {
    for (int32_t t = 0; t < kTrackCount; ++t) {
      trackIo_[t].left->Release();
      trackIo_[t].right->Release();
    }
  }
  device_.reset();
  EngineGlobals().deviceNodeCount.fetch_sub(1);
}

int32_t CZEPTDeviceNode::Fail(int32_t deviceResult) {
  state_ = kDeviceError;
  return deviceResult == 3 ? kDeviceFault : kFailed;
}

// --- State machine -----------------------------------------------------------

int32_t CZEPTDeviceNode::OpenNode() {
  if (state_ != kClosed) return state_ == kOpen ? kOk : kFailed;
  const int32_t opened = device_->Open();
  if (opened != CAdaption::kOk) return Fail(opened);
  outputChannels_ = device_->ChannelCount(true);
  inputChannels_ = device_->ChannelCount(false);
  if (!made_ && MakeTracksAndBuffers() != kOk) {
    device_->Close();
    state_ = kClosed;
    return kNoMemory;
  }
  state_ = kOpen;
  return kOk;
}

int32_t CZEPTDeviceNode::MakeTracksAndBuffers() {
  tracks_.reserve(kTrackCount);
  trackIo_ = std::make_unique<TrackIo[]>(kTrackCount);
  for (int32_t i = 0; i < kTrackCount; ++i) {
    auto track = std::make_unique<CZEPTRegionTrack>();
    for (int32_t j = 0; j < 2; ++j) {
      track->SetGain(j, 1.0f);
      if (inputChannels_ > 0) track->SetMap(CZEPTChannelMap::kInputSide, j, (j + 2 * i) % inputChannels_);
      if (outputChannels_ > 0) track->SetMap(CZEPTChannelMap::kOutputSide, j, (j + 2 * i) % outputChannels_);
    }
    tracks_.push_back(std::move(track));
    trackIo_[i].left = new CZEPTBuffer;
    trackIo_[i].right = new CZEPTBuffer;
    for (CZEPTBuffer* b : {trackIo_[i].left, trackIo_[i].right}) {
      b->view.type = kSampleFloat32;
      b->view.data = nullptr;
      b->mix = false;
    }
  }
  inputPeaks_ = std::make_unique<std::atomic<float>[]>(static_cast<size_t>(inputChannels_));
  for (int32_t i = 0; i < inputChannels_; ++i) inputPeaks_[i].store(0.0f);
  inputGains_.assign(static_cast<size_t>(inputChannels_), 0.0f);
  inputRouting_.resize(static_cast<size_t>(inputChannels_));
  for (int32_t i = 0; i < inputChannels_; ++i) inputRouting_[i] = outputChannels_ > 0 ? i % outputChannels_ : 0;
  for (int32_t c = 0; c < outputChannels_; ++c) {
    auto* b = new CZEPTBuffer;
    b->view.data = nullptr;
    b->mix = false;
    outputs_.push_back(b);
  }
  made_ = true;
  return kOk;
}

int32_t CZEPTDeviceNode::PrepareNode(uint32_t outputMask, uint32_t inputMask) {
  if (state_ == kDeviceError) return kOk;
  if (state_ != kOpen) return kFailed;
  readAheadPhase_ = 0;
  readAheadCountdown_ = 0;
  highestInputPosition_ = 0;
  faultCount_ = 0;
  toleranceReference_ = 0;
  outputMask_ = outputMask;
  inputMask_ = inputMask;
  recordEnabled_ = inputMask != 0;
  endReached_ = false;
  finished_ = 0;
  const int32_t prepared = device_->Prepare(outputMask != 0, inputMask != 0);
  if (prepared != CAdaption::kOk) return Fail(prepared);
  running_ = true;
  state_ = kPrepared;
  return kOk;
}

int32_t CZEPTDeviceNode::StartNode() {
  if (state_ != kPrepared) return kFailed;
  startPosition_ = device_->Position();
  // Tell the cache what the first seconds need before the device asks.
  ReadAhead();
  state_ = kRunning;
  const int32_t started = device_->Start();
  if (started != CAdaption::kOk) return Fail(started);
  return kOk;
}

int32_t CZEPTDeviceNode::StopNode() {
  if (state_ != kRunning) return state_ == kStopped ? kOk : kFailed;
  running_ = false;
  stopPosition_ = device_->Position();
  endReached_ = false;
  device_->Stop();
  state_ = kStopped;
  return kOk;
}

int32_t CZEPTDeviceNode::UnprepareNode() {
  if (state_ != kPrepared && state_ != kStopped && state_ != kDeviceError) return kFailed;
  device_->WaitUntilStopped();
  state_ = kOpen;
  finished_ = 0;
  for (auto& track : tracks_) {
    track->DropHints(0);
    track->DropHints(1);
  }
  readAheadPhase_ = 0;
  return kOk;
}

int32_t CZEPTDeviceNode::CloseNode() {
  if (state_ == kRunning) StopNode();
  if (state_ == kPrepared || state_ == kStopped) UnprepareNode();
  if (state_ == kDeviceError) {
    state_ = kClosed;  // the device is not closed again
    return kOk;
  }
  if (state_ != kOpen) return kFailed;
  device_->Close();
  state_ = kClosed;
  return kOk;
}

int32_t CZEPTDeviceNode::CloseDeviceKeepingState() {
  if (state_ != kOpen) return kFailed;
  device_->Close();
  return kOk;
}

int32_t CZEPTDeviceNode::ReopenDevice() {
  if (state_ != kOpen) return kFailed;
  return device_->Open() == CAdaption::kOk ? kOk : kFailed;
}

void CZEPTDeviceNode::SetEndCallback(EndCallback callback, void* user) {
  endCallback_ = callback;
  endUser_ = user;
}

void CZEPTDeviceNode::SetInputTap(InputTap tap, void* user) {
  inputTap_ = tap;
  inputTapUser_ = user;
}

float CZEPTDeviceNode::InputPeak(int32_t channel) const {
  if (!inputPeaks_ || channel < 0 || channel >= inputChannels_) return 0.0f;
  return inputPeaks_[channel].load(std::memory_order_relaxed);
}

CZEPTRegionTrack* CZEPTDeviceNode::Track(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(tracks_.size()) ? tracks_[index].get() : nullptr;
}

// --- Installing lists ----------------------------------------------------------

CZEPTBuffer* CZEPTDeviceNode::PoolBuffer(int32_t number) {
  while (static_cast<int32_t>(pool_.size()) <= number) {
    auto* buffer = new CZEPTBuffer;
    buffer->OwnFloatStorage();
    pool_.push_back(buffer);
  }
  return pool_[static_cast<size_t>(number)];
}

// Every placeholder of the list is bound to a real buffer here, on the
// installing thread, so that the render thread only swaps lists: track
// inputs, device outputs and scratch buffers from the pool (which may grow).
// The tracks the list reads are noted in use, not yet marked: the running
// list still reads by the current marks.
void CZEPTDeviceNode::BindPlaceholders(CZEPTProcessList* list, TrackUse& use) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    CZEPTProcess* process = list->Process(i);
    for (int32_t j = 0; j < process->InputCount(); ++j) {
      CZEPTBuffer* b = process->Input(j);
      if (!b) continue;
      if (b->view.type == kBufferGraphInput) {
        const int32_t track = b->index / 2;
        const bool left = b->index % 2 == 0;
        if (track >= 0 && track < kTrackCount && trackIo_) {
          process->SetInput(j, left ? trackIo_[track].left : trackIo_[track].right);
          (left ? use.left : use.right).set(static_cast<size_t>(track));
        } else {
          process->SetInput(j, nullptr);
        }
      } else if (b->view.type == kBufferVirtual) {
        process->SetInput(j, PoolBuffer(b->index));
      }
    }
    for (int32_t j = 0; j < process->OutputCount(); ++j) {
      CZEPTBuffer* b = process->Output(j);
      if (!b) continue;
      if (b->view.type == kBufferGraphOutput) {
        const bool exists = b->index >= 0 && b->index < static_cast<int32_t>(outputs_.size());
        process->SetOutput(j, exists ? outputs_[static_cast<size_t>(b->index)] : nullptr);
      } else if (b->view.type == kBufferVirtual) {
        process->SetOutput(j, PoolBuffer(b->index));
      }
    }
  }
}

void CZEPTDeviceNode::MarkTrackUse(const TrackUse& use, bool replace) {
  for (int32_t t = 0; t < kTrackCount && trackIo_; ++t) {
    const bool left = use.left.test(static_cast<size_t>(t));
    const bool right = use.right.test(static_cast<size_t>(t));
    TrackIo& io = trackIo_[t];
    io.leftUsed.store(replace ? left : (left || io.leftUsed.load()), std::memory_order_relaxed);
    io.rightUsed.store(replace ? right : (right || io.rightUsed.load()), std::memory_order_relaxed);
  }
}

void CZEPTDeviceNode::InstallProcessList(CZEPTProcessList* list) {
  TrackUse use;
  if (list) BindPlaceholders(list, use);
  // The marks and the list change together between two cycles: the render
  // cycle takes the list only while it holds the gate. Should the gate stay
  // busy, the new marks are only added, so the running list loses no track.
  const bool gate = RenderGateEnter();
  MarkTrackUse(use, gate);
  // The render thread picks the list up at the start of its next cycle and
  // parks the one it stops using; the exchange releases that here.
  lists_.Install(list);
  if (state_ != kRunning) lists_.Acquire();
  if (gate) RenderGateLeave();
  lists_.CollectRetired();
}

// --- The render cycle ----------------------------------------------------------

void CZEPTDeviceNode::ZeroDeviceOutputs() {
  for (int32_t c = 0; c < outputChannels_; ++c) {
    const SSampleView* view = device_->ChannelView(CAdaption::kOutput, c);
    if (!view || !view->data) continue;
    CZEPTBuffer& b = *outputs_[static_cast<size_t>(c)];
    b.view = *view;
    ClearSampleBuffer(&b, view->frames);
  }
}

void CZEPTDeviceNode::PrepareDeviceOutputs() {
  for (int32_t c = 0; c < outputChannels_; ++c) {
    CZEPTBuffer& b = *outputs_[static_cast<size_t>(c)];
    const SSampleView* view = device_->ChannelView(CAdaption::kOutput, c);
    if (view && view->data) {
      b.view = *view;
      ClearSampleBuffer(&b, view->frames);
    } else {
      b.view.data = nullptr;
    }
  }
}

// Reads every track that plays at the position. The answer limits the chunk:
// no track's view may run out inside it. A failed read is silence for that
// track only; a read reports failure by its result, never by its pointers.
int32_t CZEPTDeviceNode::ReadTracks(int32_t position, int32_t frames, bool synchronous, bool everyTrack) {
  int32_t n = frames;
  for (int32_t t = 0; t < kTrackCount; ++t) {
    CZEPTRegionTrack& track = *tracks_[static_cast<size_t>(t)];
    TrackIo& io = trackIo_[t];
    const bool used = everyTrack || io.leftUsed.load(std::memory_order_relaxed) ||
                      io.rightUsed.load(std::memory_order_relaxed);
    if (!track.NonEmpty(CZEPTRegion::kPlaybackLane) || !used) {
      io.left->view.data = nullptr;
      io.right->view.data = nullptr;
      continue;
    }
    io.leftView = SSampleView{};
    io.rightView = SSampleView{};
    io.leftView.frames = io.rightView.frames = frames;
    openReads_ |= uint64_t{1} << t;
    const int result = track.Read(&io.leftView, &io.rightView, position, frames, CZEPTRegion::kPlaybackLane,
                                  synchronous);
    if (result == 0) {
      for (auto [buffer, view] : {std::pair{io.left, &io.leftView}, std::pair{io.right, &io.rightView}}) {
        buffer->view.type = kSampleFloat32;
        buffer->view.data = buffer->view.base = view->data;
        buffer->view.stride = view->stride > 0 ? view->stride : 1;
        buffer->view.frames = view->frames;
        buffer->view.scale = 1.0f;
      }
      n = std::min({n, io.leftView.frames, io.rightView.frames});
    } else {
      io.leftView.data = io.rightView.data = nullptr;
      io.left->view.data = io.right->view.data = nullptr;
      const int32_t limit = std::min(io.leftView.frames, io.rightView.frames);
      if (endMode_ != 2 || limit > 0) n = std::min(n, limit);
    }
  }
  return n;
}

// A track that was not read holds no open read and no data: only the tracks
// read since the last end are visited.
void CZEPTDeviceNode::EndReads() {
  for (uint64_t open = openReads_; open != 0; open &= open - 1) {
    const int t = std::countr_zero(open);
    tracks_[static_cast<size_t>(t)]->EndRead(CZEPTRegion::kPlaybackLane);
    trackIo_[t].leftView.data = trackIo_[t].rightView.data = nullptr;
  }
  openReads_ = 0;
}

void CZEPTDeviceNode::RunChunk(CZEPTProcessList* list, int32_t position, int32_t frames) {
  for (int32_t done = 0; done < frames;) {
    const int32_t slice = std::min(kSliceFrames, frames - done);
    SetSlice(position + done, slice);
    list->Run();
    for (CZEPTBuffer* b : outputs_) Advance(b, slice);
    for (uint64_t open = openReads_; open != 0; open &= open - 1) {
      const int t = std::countr_zero(open);
      Advance(trackIo_[t].left, slice);
      Advance(trackIo_[t].right, slice);
    }
    done += slice;
  }
  EngineGlobals().sliceLength.store(kSliceFrames, std::memory_order_relaxed);
}

void CZEPTDeviceNode::ReachEnd(int32_t reason) {
  // The device keeps running and plays silence until the engine stops it:
  // the render thread cannot wait for its own device to stop.
  endReached_ = true;
  EndReads();
  finished_ = 1;
  if (endCallback_) endCallback_(reason, endUser_);
}

bool CZEPTDeviceNode::OverrunStops(int32_t position) {
  if (endMode_ == 2 || state_ != kRunning) return false;
  // The device reports the position of the buffer it asks for, so a cycle
  // is late only when the device has moved past the render position.
  const int32_t d = device_->Position();
  if (d <= position && EngineGlobals().renderNesting.load() <= 1) return false;
  if (d - position < tolerance_ && toleranceReference_ < d - startPosition_) {
    toleranceReference_ = d;
    return false;
  }
  if (++faultCount_ <= faultLimit_) return false;
  ReachEnd(kStoppedAfterOverruns);
  return true;
}

// Renews the read-ahead hints of one group of tracks per block of 16384
// frames: the groups are tracks c, c + 20, c + 40, c + 60 for four cursors c
// each, and group p is hinted p blocks beyond the base of the round, so each
// track's hints last five blocks ahead. Before the device runs every group is
// hinted at once.
void CZEPTDeviceNode::ReadAhead() {
  if (readAheadCountdown_ > 0) {
    --readAheadCountdown_;
    return;
  }
  const bool running = state_ == kRunning;
  if (readAheadPhase_ == 0) {
    readAheadCycleFrames_ = std::max(device_->BufferFrames(), 1);
    readAheadInputBase_ = device_->PositionOf(CAdaption::kInput) + positionOffset_;
    readAheadOutputBase_ = device_->Position() + positionOffset_;
    if (!running) {
      readAheadInputBase_ -= kIdleInputLead;
      readAheadOutputBase_ -= kIdleOutputLead;
    }
    readAheadCursor_ = 0;
  }
  const int32_t countdown = std::max(kReadAheadBlock / readAheadCycleFrames_ - 1, 0);
  readAheadCountdown_ = countdown;
  const int32_t passes = running ? 1 : kReadAheadPhases;
  for (int32_t pass = 0; pass < passes; ++pass) {
    HintGroup(countdown);
    readAheadPhase_ = (readAheadPhase_ + 1) % kReadAheadPhases;
  }
  if (!running) readAheadCountdown_ = 0;
}

void CZEPTDeviceNode::HintGroup(int32_t countdown) {
  const bool running = state_ == kRunning;
  const int32_t offset = (countdown + 1) * readAheadPhase_ * readAheadCycleFrames_;
  const int32_t length = std::max(kReadAheadSpan, readAheadCycleFrames_) + (running ? 0 : readAheadCycleFrames_);
  for (int32_t step = 0; step < 4 && readAheadCursor_ < kTracksPerGroup; ++step, ++readAheadCursor_) {
    for (int32_t t = readAheadCursor_; t < kTrackCount; t += kTracksPerGroup) {
      CZEPTRegionTrack& track = *tracks_[static_cast<size_t>(t)];
      if (recordEnabled_ && track.NonEmpty(CZEPTRegion::kRecordLane))
        track.Hint(readAheadInputBase_ + offset, length, CZEPTRegion::kRecordLane);
      const bool used = trackIo_[t].leftUsed.load(std::memory_order_relaxed) ||
                        trackIo_[t].rightUsed.load(std::memory_order_relaxed);
      if (used && track.NonEmpty(CZEPTRegion::kPlaybackLane))
        track.Hint(readAheadOutputBase_ + offset, length, CZEPTRegion::kPlaybackLane);
    }
  }
}

// Writes this cycle's input samples, as floats, into the record regions of
// every track whose channels are mapped to existing inputs.
void CZEPTDeviceNode::RecordInputs() {
  const int32_t frames = device_->BufferFrames();
  const int32_t position = device_->PositionOf(CAdaption::kInput) + positionOffset_;
  if (position > highestInputPosition_.load(std::memory_order_relaxed))
    highestInputPosition_.store(position, std::memory_order_relaxed);
  if (frames <= 0) return;
  for (auto& track : tracks_) {
    if (track->NonEmpty(CZEPTRegion::kRecordLane)) RecordTrack(*track, position, frames);
  }
}

void CZEPTDeviceNode::RecordTrack(CZEPTRegionTrack& track, int32_t position, int32_t frames) {
  const SSampleView* inputs[2] = {nullptr, nullptr};
  bool any = false;
  for (int32_t j = 0; j < 2; ++j) {
    const int32_t channel = track.Map(CZEPTChannelMap::kInputSide, j);
    if (channel < 0 || channel >= inputChannels_) continue;
    const SSampleView* in = device_->ChannelView(CAdaption::kInput, channel);
    if (in && ValidData(in->data)) {
      inputs[j] = in;
      any = true;
    }
  }
  if (!any) return;
  const int32_t available = std::min(inputs[0] ? inputs[0]->frames : frames, inputs[1] ? inputs[1]->frames : frames);
  frames = std::min(frames, available);
  for (int32_t done = 0; done < frames;) {
    SSampleView destination[2];
    destination[0].frames = destination[1].frames = frames - done;
    if (track.Read(&destination[0], &destination[1], position + done, frames - done, CZEPTRegion::kRecordLane,
                   false) != 0) {
      track.EndRead(CZEPTRegion::kRecordLane);
      return;
    }
    const int32_t n = std::min({frames - done, destination[0].frames, destination[1].frames});
    for (int32_t j = 0; j < 2 && n > 0; ++j) {
      if (!inputs[j] || !ValidData(destination[j].data)) continue;
      auto* out = static_cast<float*>(destination[j].data);
      const int32_t stride = destination[j].stride > 0 ? destination[j].stride : 1;
      for (int32_t k = 0; k < n; ++k) out[static_cast<size_t>(k) * stride] = InputSample(*inputs[j], done + k);
    }
    track.EndRead(CZEPTRegion::kRecordLane);
    if (n <= 0) return;
    done += n;
  }
}

int32_t CZEPTDeviceNode::Process(int32_t) {
  SEngineGlobals& g = EngineGlobals();
  g.renderNesting.fetch_add(1, std::memory_order_relaxed);
  meter_.Enter();
  const int32_t state = state_.load();
  if (state == kClosed || !made_) {
    meter_.Leave();
    g.renderNesting.fetch_sub(1, std::memory_order_relaxed);
    return finished_;
  }
  // Track lanes change only under the render gate, so the hints and the
  // recording, which walk them, run only while this cycle holds it.
  const bool gate = RenderGateTry();
  if (gate && !endReached_) {
    const SSampleView* first = device_->ChannelView(CAdaption::kOutput, 0);
    if (state != kRunning || (first && first->data)) ReadAhead();
    if ((state == kRunning || state == kStopped) && recordEnabled_) RecordInputs();
  }
  if (state == kStopped) {
    // Stopped: the last inputs are recorded, nothing more is rendered.
  } else if (!gate || endReached_) {
    ZeroDeviceOutputs();
  } else if (CZEPTProcessList* list = lists_.Acquire()) {
    int32_t frames = device_->BufferFrames();
    int32_t position = device_->Position() + positionOffset_;
    if (!OverrunStops(position)) {
      PrepareDeviceOutputs();
      const bool synchronous = state != kRunning;
      while (frames > 0 && !endReached_) {
        const int32_t toEnd = endPosition_.load(std::memory_order_relaxed) - position;
        const int32_t n = ReadTracks(position, std::min(frames, std::max(toEnd, 0)), synchronous, false);
        if (n <= 0 || toEnd <= 0) {
          ReachEnd(kPlaylistFinished);
          break;
        }
        RunChunk(list, position, n);
        EndReads();
        position += n;
        frames -= n;
      }
    }
  }
  if (gate) RenderGateLeave();
  meter_.Leave();
  g.renderNesting.fetch_sub(1, std::memory_order_relaxed);
  return finished_;
}

// The input pass: hands each enabled input to the tap, copies it to its
// routed output when both have the same format, and meters it.
int32_t CZEPTDeviceNode::Monitor(int32_t) {
  if (state_ != kRunning) return 0;
  for (int32_t i = 0; i < inputChannels_ && i < 32; ++i) {
    if (!(inputMask_ & (1u << i))) continue;
    const SSampleView* in = device_->ChannelView(CAdaption::kInput, i);
    if (!in || !ValidData(in->data) || in->type < kSampleInt8 || in->type > kSampleFloat32) continue;
    if (inputTap_) inputTap_(i, in, in->type, in->stride, in->frames, inputTapUser_);
    const SSampleView* out = device_->ChannelView(CAdaption::kOutput, inputRouting_[static_cast<size_t>(i)]);
    const bool copy = out && ValidData(out->data) && out->type == in->type;
    const int32_t frames = copy ? std::min(in->frames, out->frames) : in->frames;
    const int32_t bytes = SampleTypeBytes(in->type);
    const bool isFloat = in->type == kSampleFloat32;
    const float gain = inputGains_[static_cast<size_t>(i)];
    float peak = 0.0f;
    for (int32_t k = 0; k < frames; ++k) {
      float sample = InputSample(*in, k);
      if (copy) {
        auto* target = static_cast<uint8_t*>(out->data) + static_cast<size_t>(k) * out->stride * bytes;
        if (isFloat) {
          sample *= gain;
          std::memcpy(target, &sample, 4);
        } else {
          std::memcpy(target, static_cast<const uint8_t*>(in->data) + static_cast<size_t>(k) * in->stride * bytes,
                      static_cast<size_t>(bytes));
        }
      }
      peak = std::max(peak, sample);
    }
    inputPeaks_[i].store(peak, std::memory_order_relaxed);
  }
  return 0;
}

// --- Offline rendering ---------------------------------------------------------

int32_t CZEPTDeviceNode::OfflineRender(int32_t position, int32_t count, const SSampleView* views,
                                       const int32_t* channels, int32_t viewCount) {
  if (count <= 0 || !views || !channels || !made_) return 0;
  for (CZEPTBuffer* b : outputs_) b->view.data = nullptr;
  int32_t length = count;
  for (int32_t i = 0; i < viewCount; ++i) {
    if (channels[i] < 0 || channels[i] >= static_cast<int32_t>(outputs_.size())) continue;
    outputs_[static_cast<size_t>(channels[i])]->view = views[i];
    length = std::min(length, views[i].frames);
  }
  if (length <= 0 || !RenderGateEnter()) return 0;
  CZEPTProcessList* list = lists_.Acquire();
  int32_t rendered = 0;
  while (list && rendered < length) {
    const int32_t n = ReadTracks(position + rendered, length - rendered, true, true);
    if (n <= 0) break;
    RunChunk(list, position + rendered, n);
    EndReads();
    rendered += n;
  }
  RenderGateLeave();
  return rendered > 0 ? 1 : 0;
}

int32_t CZEPTDeviceNode::OfflineRenderInterleaved(int32_t position, void* data, int32_t frames, int32_t type) {
  const int32_t bytes = SampleTypeBytes(type);
  if (!data || bytes == 0) return 0;
  SSampleView views[2];
  for (int32_t c = 0; c < 2; ++c) {
    views[c].data = views[c].base = static_cast<uint8_t*>(data) + static_cast<size_t>(c) * bytes;
    views[c].stride = 2;
    views[c].frames = frames;
    views[c].type = type;
    views[c].scale = SampleTypeScale(type);
  }
  const int32_t channels[2] = {0, 1};
  return OfflineRender(position, frames, views, channels, 2);
}

// --- The engine's view ---------------------------------------------------------

int32_t CZEPTDeviceNode::ChannelCount(int direction) const {
  return direction == 0 ? outputChannels_ : direction == 1 ? inputChannels_ : 0;
}

bool CZEPTDeviceNode::SelectSampleRate(int32_t rateHz) {
  const bool offered = device_->CurrentSampleRate() == rateHz;
  EngineGlobals().engineSampleRate.store(device_->CurrentSampleRate());
  return offered;
}

void CZEPTDeviceNode::SetEndMode(int mode) {
  endMode_ = std::clamp(mode, 0, 2);
  if (endMode_ == 1) tolerance_ = kOverrunTolerance;
  if (endMode_ == 0) tolerance_ = 0;
}

void CZEPTDeviceNode::RouteInput(int32_t inputChannel, int32_t outputChannel, float gain) {
  if (inputChannel < 0 || inputChannel >= inputChannels_ || outputChannel < 0 || outputChannel >= outputChannels_)
    return;
  inputRouting_[static_cast<size_t>(inputChannel)] = outputChannel;
  if (gain != -1.0f) inputGains_[static_cast<size_t>(inputChannel)] = gain;
}

int32_t CZEPTDeviceNode::Clock() const { return device_->Position(); }

void CZEPTDeviceNode::SetClock(int32_t position) { device_->SetPosition(position); }

bool CZEPTDeviceNode::Start(uint32_t outputMask, uint32_t inputMask) {
  if (state_ == kRunning) return true;
  if (state_ == kStopped) UnprepareNode();
  // Preparing the device clears its clock; the position set before the
  // start is kept.
  const int32_t clock = device_->Position();
  if (PrepareNode(outputMask, inputMask) != kOk) return false;
  device_->SetPosition(clock);
  return StartNode() == kOk;
}

void CZEPTDeviceNode::Stop() {
  StopNode();
  UnprepareNode();
}

void CZEPTDeviceNode::ResetRegionTracks() {
  for (auto& track : tracks_) track->ReleaseAndResetRegions();
}

void CZEPTDeviceNode::Close() { CloseNode(); }
