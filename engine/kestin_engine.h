#pragma once
// The one engine object behind the engine handle: the selected device, the
// net built from the current playlist, the transport state, and first-in,
// first-out playlist hand-overs from any thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/device_seam.h"

struct SEngineOutput;
class CZEPTDeviceNode;
class CZEPTPlaylistNet;

class CKestinEngine {
 public:
  enum State { kIdle = 0, kPlaying = 1, kBouncing = 3 };
  enum Mode { kPlay = 0, kBounce = 1, kBurn = 2, kTest = 3, kFastForward = 4, kRewind = 5 };
  static constexpr int64_t kNoEvent = 2147483647;
  static constexpr int64_t kFastStretch = 26460;  // programme frames per fast step
  static constexpr int64_t kFastStep = 4410;      // device frames per fast step

  // Without arguments the engine uses the factories registered below.
  explicit CKestinEngine(std::unique_ptr<CKestinDriverList> drivers = nullptr,
                         CKestinNetFactory netFactory = nullptr);
  ~CKestinEngine();
  CKestinEngine(const CKestinEngine&) = delete;
  CKestinEngine& operator=(const CKestinEngine&) = delete;

  // What new engines use for their driver list and playlist nets.
  static void SetDefaultFactories(CKestinDriverListFactory drivers, CKestinNetFactory nets);

  bool SetPlaylist(const std::vector<SRegion*>* playlist,
                   const std::vector<CZEPTPlugInProcessor*>* chain, float tailSeconds, bool flag,
                   int mode);
  bool ClearPlaylist();
  int64_t GetPlaylistLength();
  bool Start(int64_t position, int64_t rangeStart, int64_t rangeLength);
  bool Stop();
  int64_t GetPlayPosition();
  void SetPlayRange(int64_t rangeStart, int64_t rangeLength);
  void SetDitherMode(int mode);

  bool SelectDriver(int32_t index);
  bool SelectChannel(int direction, int32_t pair);
  int32_t DriverCount() const;
  const std::string& GetDriverName(int32_t index) const;
  int32_t ChannelCount(int direction) const;
  const std::string& ChannelName(int direction, int32_t pair) const;

  // Bounce and disc output; their bodies belong to the bounce and burn code.
  bool OpenBounce(int fileMode, int fileType, int sampleSize, const char* const* fileSpecs,
                  int64_t start);
  bool BounceBlock(int64_t position, int64_t frames);
  float GetBouncePeak() const;
  int64_t GetBouncePeakPosition() const;
  // Where the bounce first held a channel at full scale for a run of
  // samples; -1 while it has not.
  int64_t GetBounceFullScaleRun() const;
  bool FinishBounce();
  // The audio file whose read made the last bounce block or CD audio request
  // fail; empty when none did.
  const std::string& ReadFailurePath();
  bool OpenDiscImage(const char* imagePath);
  bool ReadDiscImage(int16_t* frames, int64_t start, int64_t count);
  bool RenderCdda(int16_t* frames, int64_t start, int64_t count);

  int State() const { return state_; }
  int DitherMode() const { return ditherMode_; }

 private:
  int NetMode() const;
  uint32_t OutputMask() const;
  void WriteRangeToGlobals() const;
  void CloseDevice();
  void CloseDeviceHoldingDeviceLock();
  bool HandOver(const std::vector<SRegion*>& playlist, const std::vector<CZEPTPlugInProcessor*>& chain,
                float tailSeconds, int mode);
  void WaitForTurn(uint64_t ticket);
  void LeaveTurn();
  // Bounce, disc image and CD audio (engine/bounce).
  SEngineOutput& Output();
  CZEPTDeviceNode* DeviceNode() const;
  CZEPTPlaylistNet* PlaylistNet() const;
  bool RenderBounceBlock(int64_t position, int64_t frames, bool dry);
  // Renders the chains' latency before `start` and drops it, as a bounce
  // does: the disc then starts with the processed audio of its first frame.
  void PreRollCdda(int64_t start);
  void TakeRawRegions(const std::vector<SRegion*>& playlist, int mode, const CKestinPlaylistNet* net);

  std::unique_ptr<CKestinDriverList> drivers_;
  CKestinNetFactory netFactory_;
  std::unique_ptr<CKestinDevice> device_;
  std::unique_ptr<CKestinPlaylistNet> net_;
  bool holdsCatalogue_ = false;

  // Hand-overs are served in the order they arrive.
  std::mutex handOverMutex_;
  std::condition_variable handOverTurn_;
  std::deque<uint64_t> handOverQueue_;
  uint64_t nextHandOver_ = 0;

  // Held while a net is built for the device, and while the device or its
  // channels change: a net is never built for a device that goes away.
  // Taken before transportMutex_.
  std::mutex deviceMutex_;
  // Guards the net and the transport fields against a hand-over from
  // another thread; held only for the swap, never while a net is built.
  mutable std::mutex transportMutex_;

  int64_t rangeStart_ = 0;
  int64_t rangeLength_ = 0;
  std::vector<std::string> channelNames_[2];
  int32_t channelCounts_[2] = {0, 0};
  int64_t nextEvent_ = kNoEvent;
  int64_t lastDevicePosition_ = 0;
  int64_t loopOffset_ = 0;
  int state_ = kIdle;
  float outputGains_[2] = {1.0f, 1.0f};
  int32_t outputLeft_ = 0, outputRight_ = 1, inputLeft_ = 0, inputRight_ = 1;
  int ditherMode_ = 0;
  float peak_ = 0.0f;
  int64_t peakPosition_ = 0;
  std::shared_ptr<SEngineOutput> output_;  // made on first use
};
