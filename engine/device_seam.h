#pragma once
// What the engine object needs of an open audio device, of the list of
// drivers it opens devices from, and of the playlist net it builds per
// hand-over.  The device node, the driver adaption and the net implement
// these; tests drive them by hand.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CZEPTProcessList;
struct SRegion;
class CZEPTPlugInProcessor;

class CKestinDevice {
 public:
  virtual ~CKestinDevice() = default;
  // Device channels (not pairs) of a direction: 0 output, 1 input.
  virtual int32_t ChannelCount(int direction) const = 0;
  // Selects the rate when the device offers it; answers whether it did.
  virtual bool SelectSampleRate(int32_t rateHz) = 0;
  virtual void SetEndMode(int mode) = 0;
  virtual void RouteInput(int32_t inputChannel, int32_t outputChannel, float gain) = 0;
  // The device clock: the frame position the device is playing.
  virtual int32_t Clock() const = 0;
  virtual void SetClock(int32_t position) = 0;
  virtual bool Start(uint32_t outputMask, uint32_t inputMask) = 0;
  // Stops and unprepares.
  virtual void Stop() = 0;
  virtual void ResetRegionTracks() = 0;
  // Takes over one reference; null installs no list.
  virtual void InstallProcessList(CZEPTProcessList* list) = 0;
  virtual void Close() = 0;
};

class CKestinDriverList {
 public:
  virtual ~CKestinDriverList() = default;
  virtual int32_t Count() const = 0;
  // Null when the list has no entry at the index.
  virtual const std::string* Name(int32_t index) const = 0;
  // An opened device, or null when the entry is missing or cannot be opened.
  virtual std::unique_ptr<CKestinDevice> Open(int32_t index) = 0;
};

// What a playlist net is built from.
struct SNetRequest {
  CKestinDevice* device = nullptr;
  int32_t outputChannels = 0;
  int32_t outputLeft = 0;
  int32_t outputRight = 1;
  const std::vector<SRegion*>* playlist = nullptr;
  const std::vector<CZEPTPlugInProcessor*>* mixChain = nullptr;
  int mode = 0;
  float tailSeconds = 0.0f;
};

class CKestinPlaylistNet {
 public:
  virtual ~CKestinPlaylistNet() = default;
  virtual int64_t Length() const = 0;
  // What plays: the length and the silence after the last region.
  virtual int64_t PlayedLength() const { return Length(); }
  virtual int Mode() const = 0;
  // Takes the net's regions off the tracks and prepares its chains again.
  virtual void Reset() = 0;
  // Every processor of the chains forgets what it heard; only while none
  // of them processes (the transport stopped, or an offline render).
  virtual void ResetProcessors() {}
  // Prepares the net to play from a position; answers the next event: the
  // device position up to which this preparation holds.
  virtual int64_t Prepare(int64_t position, int64_t rangeStart, int64_t rangeLength) = 0;
  virtual void RefreshProcessing() = 0;
  virtual void SetOutputGain(int channel, float gain) = 0;
  virtual void SetDitherMode(int mode) = 0;
  // The net's process list with one reference for the caller.
  virtual CZEPTProcessList* TakeProcessList() = 0;
  virtual bool IsRawCopyable(int32_t playlistIndex) const = 0;
};

using CKestinNetFactory = std::function<std::unique_ptr<CKestinPlaylistNet>(const SNetRequest&)>;
using CKestinDriverListFactory = std::function<std::unique_ptr<CKestinDriverList>()>;
