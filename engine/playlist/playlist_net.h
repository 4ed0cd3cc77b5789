#pragma once
// Turns a playlist handed over by the application into what the device node
// renders: segments that say which part of which file plays where with which
// gains, the play regions on the node's first two tracks, and the processing
// graph that routes each region through its plug-in chain, applies the fades,
// mixes, runs the mix chain, applies the master gain and converts the result
// for the output channels.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/device_seam.h"

class CZEPTAudioFile;
class CZEPTDeviceNode;
class CZEPTGain;
class CZEPTNet;
class CZEPTNetNode;
class CZEPTOutputStage;
class CZEPTPlugInProcessor;
class CZEPTProcessor;
class CZEPTRegionTrack;
struct SRegion;

// One stretch of a region's timeline: fade-in, body, fade-out or the gap after it.
struct SSegment {
  CZEPTAudioFile* file = nullptr;  // null for a gap
  int32_t start = 0;
  int32_t length = 0;
  int32_t fileOffset = 0;
  int32_t headSkip = 0;
  int32_t tailCut = 0;
  int32_t side = 0;
  int32_t region = 0;
  float startGain[2] = {0, 0};
  float endGain[2] = {0, 0};
  float curve[4] = {0, 0, 0, 0};
  bool reverse = false;
};

struct SRegionInfo {
  int32_t firstSegment = 0;
  int32_t segmentCount = 0;
  int32_t start = 0;
  int32_t chainLatency = 0;
  int32_t gap = 0;
  bool stereo = false;
  bool rawCopy = false;
};

class CZEPTPlaylistNet : public CKestinPlaylistNet {
 public:
  enum Mode { kPlay = 0, kBounce = 1, kBurn = 2, kTest = 3, kFastForward = 4, kRewind = 5 };
  static constexpr int32_t kNoRefill = 2147483647;
  // Fast wind plays a snippet of this many frames from every stretch.
  static constexpr int32_t kSnippetFrames = 4410;
  static constexpr int32_t kSnippetStretch = 26460;
  static constexpr int32_t kFastSpeed = 6;

  explicit CZEPTPlaylistNet(const SNetRequest& request);
  ~CZEPTPlaylistNet() override;

  int64_t Length() const override { return length_; }
  int64_t PlayedLength() const override { return playedLength_; }
  int Mode() const override { return mode_; }
  void Reset() override;
  int64_t Prepare(int64_t position, int64_t rangeStart, int64_t rangeLength) override;
  void RefreshProcessing() override { PrepareAll(); }
  void SetOutputGain(int channel, float gain) override;
  void SetDitherMode(int mode) override;
  CZEPTProcessList* TakeProcessList() override;
  bool IsRawCopyable(int32_t playlistIndex) const override;

  // Replaces a region's chain (-1 the mix chain); answers the vector's size.
  int32_t SetChain(int32_t index, const std::vector<CZEPTPlugInProcessor*>& processors);
  void RebuildGraph();
  void PrepareAll();
  // Every chain's plug-ins finish their idle work (offline renders only).
  void FinishPendingWork();
  // Every processor of every chain forgets what it heard, so that a start
  // from a stopped transport or an offline render depends on the document
  // alone; none of them may be processing meanwhile.
  void ResetProcessors() override;
  // Puts play regions on the tracks; answers where it must be called again.
  int32_t Fill(int32_t position, int32_t loopStart, int32_t loopLength);
  void Clear();

  int32_t RegionCount() const { return static_cast<int32_t>(regions_.size()); }
  const std::vector<SSegment>& Segments() const { return segments_; }
  const SRegionInfo& Region(int32_t i) const { return regions_[static_cast<size_t>(i)]; }
  int64_t MixLatency() const { return mixLatency_; }
  int64_t LeadLatency() const { return leadLatency_; }
  // The output stage's peak since the last call; clears it.
  float TakeOutputPeak();
  CZEPTDeviceNode* DeviceNode() const { return node_; }

 private:
  struct Signal {
    CZEPTNetNode* left;
    CZEPTNetNode* right;
    bool stereo;
  };
  Signal InsertChain(const std::vector<CZEPTPlugInProcessor*>& chain, Signal signal, int64_t& latency,
                     std::vector<const CZEPTProcessor*>* members = nullptr);
  void BuildSegments(const std::vector<SRegion*>& playlist, float tailSeconds);
  void MarkRawCopies(const std::vector<SRegion*>& playlist, bool anyMixPlugIn);
  void BuildPlayGraph();
  void BuildFastGraph();
  void ConnectOutputSide(Signal mixed);
  void PlaceRegion(const SSegment& segment, int32_t start, int32_t length, int32_t fileOffset, int32_t skip,
                   int32_t cut, int32_t latencyShift);
  void PlaceSnippets(const SSegment& segment);
  int32_t FillLoop(int32_t position, int32_t loopStart, int32_t loopLength);
  int32_t RegionLatency(int32_t region) const;
  CZEPTRegionTrack* Track(int32_t side) const { return tracks_[side]; }
  const std::vector<CZEPTPlugInProcessor*>& Chain(int32_t index) const;

  CZEPTDeviceNode* node_ = nullptr;
  CZEPTRegionTrack* tracks_[2] = {nullptr, nullptr};
  std::vector<std::vector<CZEPTPlugInProcessor*>> chains_;  // [0] the mix chain, [i + 1] region i's
  std::vector<SSegment> segments_;
  std::vector<SRegionInfo> regions_;
  std::unique_ptr<CZEPTNet> graph_;
  // Per region, the processors that carry only its sound: they sit out the
  // slices in which the region is silent.
  std::vector<std::vector<const CZEPTProcessor*>> regionGroups_;
  CZEPTGain* masterGain_ = nullptr;
  CZEPTOutputStage* outputStage_ = nullptr;
  int32_t outputChannels_ = 2;
  int32_t outputLeft_ = 0;
  int32_t outputRight_ = 1;
  int32_t length_ = 0;
  int32_t playedLength_ = 0;  // with the gaps and the tail after the regions
  int32_t mode_ = kPlay;
  int64_t mixLatency_ = 0;
  int64_t leadLatency_ = 0;
  int32_t loopFilledTo_ = 0;  // where the next copy of the loop starts
  bool loopFilling_ = false;
  int32_t placedEnd_ = 0;
};

// The driver list of the system's audio devices and the nets built for them.
std::unique_ptr<CKestinDriverList> MakePlaybackDriverList();
std::unique_ptr<CKestinPlaylistNet> MakePlaybackNet(const SNetRequest& request);
// Makes new engines use both: called once at start-up, before the first engine.
void UsePlaybackNetsAndDevices();
