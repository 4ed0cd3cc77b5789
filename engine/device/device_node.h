#pragma once
// Sits between one audio device and the engine's nets: owns the 64 region
// tracks, a buffer per track channel and per device output, the pool of
// scratch buffers and the installed process list. Every device cycle it
// reads the tracks and runs the list in slices of at most 512 frames into
// the device's buffers; the same cycle without a device renders offline for
// bounces and CD audio.

#include <atomic>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/buffer.h"
#include "engine/device/adaption.h"
#include "engine/device/pdal_callbacks.h"
#include "engine/device_seam.h"
#include "engine/percent.h"
#include "engine/process.h"

class CZEPTRegionTrack;

class CZEPTDeviceNode : public CPDALCallbacks, public CKestinDevice {
 public:
  static constexpr int32_t kTrackCount = 64;
  static constexpr int32_t kSliceFrames = 512;
  enum NodeState { kClosed = 1, kOpen = 2, kPrepared = 3, kRunning = 4, kStopped = 5, kDeviceError = 6 };
  enum Result { kOk = 0, kFailed = 1, kNoMemory = 6, kDeviceFault = 15 };
  enum EndReason { kPlaylistFinished = 0, kStoppedAfterOverruns = 1 };
  // Called on the render thread, once per end; must not block.
  using EndCallback = void (*)(int32_t reason, void* user);
  // Sees every enabled input channel's samples in the device's own format
  // (code 1-5: 8, 16, 24, 32-bit integer, float) before monitoring; called
  // on the render thread, so it must not block or allocate.
  using InputTap = void (*)(int32_t channel, const SSampleView* view, int32_t formatCode, int32_t stride,
                            int32_t frames, void* user);
  static constexpr int32_t kNoEnd = 2147483647;

  // The node keeps the descriptor alive as long as it needs it.
  explicit CZEPTDeviceNode(std::shared_ptr<const CAdaptionDescriptor> descriptor);
  ~CZEPTDeviceNode() override;

  // The render cycle and the input pass, called by the device.
  int32_t State() override { return state_.load(); }
  int32_t Process(int32_t cycle) override;
  int32_t Monitor(int32_t cycle) override;

  // The state machine: closed, open, prepared, running, stopped, error.
  int32_t OpenNode();
  int32_t PrepareNode(uint32_t outputMask, uint32_t inputMask);
  int32_t StartNode();
  int32_t StopNode();
  int32_t UnprepareNode();
  int32_t CloseNode();
  // Around a bounce: the hardware is closed while the net renders on request.
  int32_t CloseDeviceKeepingState();
  int32_t ReopenDevice();

  void SetEndCallback(EndCallback callback, void* user);
  // Set while the node is not running.
  void SetInputTap(InputTap tap, void* user);
  // The largest positive sample of an input channel in the last input pass,
  // full scale 1.0; 0 for a channel the device lacks.
  float InputPeak(int32_t channel) const;
  // The highest device input position a recording cycle has seen.
  int32_t HighestInputPosition() const { return highestInputPosition_.load(); }
  // The render position at which the playlist ends; kNoEnd while it loops.
  void SetEndPosition(int32_t position) { endPosition_.store(position); }
  int32_t Finished() const { return finished_.load(); }
  CZEPTRegionTrack* Track(int32_t index) const;
  int32_t OutputChannels() const { return outputChannels_; }
  float Load() { return meter_.Query(); }

  // Renders count frames at a position into the given views, one per device
  // output channel number; 1 when something was rendered.
  int32_t OfflineRender(int32_t position, int32_t count, const SSampleView* views, const int32_t* channels,
                        int32_t viewCount);
  // The same into interleaved stereo samples of a type (2 16-bit, 5 float).
  int32_t OfflineRenderInterleaved(int32_t position, void* data, int32_t frames, int32_t type);

  // The engine's view of an open device.
  int32_t ChannelCount(int direction) const override;
  bool SelectSampleRate(int32_t rateHz) override;
  void SetEndMode(int mode) override;
  void RouteInput(int32_t inputChannel, int32_t outputChannel, float gain) override;
  int32_t Clock() const override;
  void SetClock(int32_t position) override;
  bool Start(uint32_t outputMask, uint32_t inputMask) override;
  void Stop() override;
  void ResetRegionTracks() override;
  void InstallProcessList(CZEPTProcessList* list) override;
  void Close() override;

 private:
  struct TrackIo {
    CZEPTBuffer* left = nullptr;
    CZEPTBuffer* right = nullptr;
    std::atomic<bool> leftUsed{false};
    std::atomic<bool> rightUsed{false};
    SSampleView leftView;
    SSampleView rightView;
  };

  // Which track channels a process list reads.
  struct TrackUse {
    std::bitset<kTrackCount> left;
    std::bitset<kTrackCount> right;
  };

  int32_t MakeTracksAndBuffers();
  void BindPlaceholders(CZEPTProcessList* list, TrackUse& use);
  // Replaces the marks of the tracks in use, or only adds to them.
  void MarkTrackUse(const TrackUse& use, bool replace);
  CZEPTBuffer* PoolBuffer(int32_t number);
  int32_t ReadTracks(int32_t position, int32_t frames, bool synchronous, bool everyTrack);
  void RunChunk(CZEPTProcessList* list, int32_t position, int32_t frames);
  void EndReads();
  void PrepareDeviceOutputs();
  void ZeroDeviceOutputs();
  void ReadAhead();
  void HintGroup(int32_t countdown);
  void RecordInputs();
  void RecordTrack(CZEPTRegionTrack& track, int32_t position, int32_t frames);
  bool OverrunStops(int32_t position);
  void ReachEnd(int32_t reason);
  int32_t Fail(int32_t deviceResult);

  std::shared_ptr<const CAdaptionDescriptor> descriptor_;
  std::unique_ptr<CAdaption> device_;
  std::vector<std::unique_ptr<CZEPTRegionTrack>> tracks_;
  std::unique_ptr<TrackIo[]> trackIo_;
  // Bit t: track t was read since its reads were last ended. Only those
  // tracks' buffers hold data to advance and reads to end.
  uint64_t openReads_ = 0;
  static_assert(kTrackCount <= 64, "one bit per track");
  std::vector<CZEPTBuffer*> outputs_;  // one reference each
  std::vector<CZEPTBuffer*> pool_;     // one reference each
  CZEPTProcessListExchange lists_;
  CPercent meter_;
  EndCallback endCallback_ = nullptr;
  void* endUser_ = nullptr;
  InputTap inputTap_ = nullptr;
  void* inputTapUser_ = nullptr;
  std::unique_ptr<std::atomic<float>[]> inputPeaks_;
  std::vector<float> inputGains_;
  std::vector<int32_t> inputRouting_;
  int32_t outputChannels_ = 0;
  int32_t inputChannels_ = 0;
  uint32_t outputMask_ = 0;
  uint32_t inputMask_ = 0;
  int32_t positionOffset_ = 0;
  int32_t startPosition_ = 0;
  int32_t stopPosition_ = 0;
  std::atomic<int32_t> highestInputPosition_{0};
  std::atomic<int32_t> endPosition_{kNoEnd};
  std::atomic<int32_t> state_{kClosed};
  std::atomic<int32_t> finished_{0};
  std::atomic<bool> endReached_{false};
  std::atomic<bool> running_{false};
  bool recordEnabled_ = false;
  bool made_ = false;
  // Read-ahead: the tracks are hinted in five groups, one group per block
  // of 16384 frames while running, so no cycle renews them all at once.
  int32_t readAheadPhase_ = 0;
  int32_t readAheadCursor_ = 0;
  int32_t readAheadCountdown_ = 0;
  int32_t readAheadInputBase_ = 0;
  int32_t readAheadOutputBase_ = 0;
  int32_t readAheadCycleFrames_ = 1;
  // Overrun guard.
  int32_t endMode_ = 0;
  int32_t faultCount_ = 0;
  int32_t faultLimit_ = 0;
  int32_t tolerance_ = 0;
  int32_t toleranceReference_ = 0;
};
