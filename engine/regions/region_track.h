#pragma once
// One track of the device node: two lanes of regions that it reads block by
// block for the render cycle, and the read-ahead hints that tell the file
// cache which ranges its regions will need next.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/buffer.h"
#include "engine/regions/channel_map.h"
#include "engine/regions/region_list.h"

class CZEPTRegion;
class CZEPTTrackGain;

class CZEPTRegionTrack : public CZEPTChannelMap, public CZEPTRegionList {
 public:
  // A range of a region that the cache was told about; holds two references
  // on the region.
  struct CHint {
    CZEPTRegion* region;
    int32_t start;
    int32_t length;
  };
  // Hints beyond this many per stack are not made: the read-ahead runs on the
  // render thread, which must not allocate. The room is made when the track
  // takes its first region.
  static constexpr size_t kHintCapacity = 256;

  CZEPTRegionTrack();
  ~CZEPTRegionTrack() override;

  // Edits wait for the render gate; answer false when it could not be had.
  bool InsertRegion(CZEPTRegion* region);
  bool RemoveRegion(CZEPTRegion* region);
  bool TruncateRegionsAfter(CZEPTRegion* region);
  void Insert(CZEPTRegion* region) override { InsertRegion(region); }
  void Remove(CZEPTRegion* region) override { RemoveRegion(region); }
  void TruncateAfter(CZEPTRegion* region) override { TruncateRegionsAfter(region); }

  // Gives back the hints of a region that touch a range; the region stays
  // silent for background reads until it is hinted again.
  virtual void WithdrawHints(CZEPTRegion* region, int32_t start, int32_t length);
  // The track's fade processor, made on first request.
  virtual CZEPTTrackGain* GainProcessor();
  // Hints the regions of a lane that overlap [position, position + frames)
  // before giving back the previous hints, so blocks stay loaded.
  virtual int Hint(int32_t position, int32_t frames, int32_t lane);
  virtual int UnhintStack(int32_t stack, int32_t lane);
  // Answers whether either stack of the lane still holds hints.
  virtual bool DropHints(int32_t lane);
  // Reads [position, position + frames) of a lane into the two views; the
  // views' frame counts say how far the answer reaches. 0 on success.
  virtual int Read(SSampleView* left, SSampleView* right, int32_t position, int32_t frames, int32_t lane,
                   bool synchronous);
  virtual int EndRead(int32_t lane);

  // Every playback region gives back its cached blocks and restarts its
  // resampling.
  void ReleaseAndResetRegions();
  int32_t HintCount(int32_t lane) const;

 private:
  static int32_t LaneIndex(int32_t lane) { return lane == 0 ? 0 : 1; }
  void ReserveHints();
  std::vector<CHint>& Stack(int32_t stack, int32_t lane) { return hints_[LaneIndex(lane)][stack]; }
  void RefreshGainLookups();

  struct OpenRead {
    CZEPTRegion* region = nullptr;
    SSampleView left;
    SSampleView right;
    bool synchronous = false;
  };
  OpenRead open_[2];
  std::vector<CHint> hints_[2][2];
  int32_t activeStack_[2] = {1, 1};
  CZEPTTrackGain* gain_ = nullptr;  // one reference
};
