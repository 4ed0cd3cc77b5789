#pragma once
// Applies the fades of a track's playback regions to the track's signal
// after the regions' plug-in chains.

#include <cstdint>

#include "engine/zept_object.h"

class CZEPTRegion;
class CZEPTRegionTrack;

class CZEPTTrackGain : public CZEPTProcessor {
 public:
  explicit CZEPTTrackGain(CZEPTRegionTrack* track);

  void Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) override;
  int ClassQuery() const override { return 1; }
  // Finds the region in force for a channel at a position again; called after
  // the track's lanes changed (under the render gate) and whenever the
  // position leaves the current region.
  void LookUp(int32_t channel, int32_t position);

 private:
  void ApplyGain(int32_t channel, const float* in, int32_t inStride, float* out, bool add, int32_t position, int32_t frames);

  CZEPTRegionTrack* track_;
  CZEPTRegion* current_[2] = {nullptr, nullptr};
  int32_t effectiveStart_[2] = {0, 0};
  int32_t effectiveEnd_[2] = {0, 0};
  bool looked_[2] = {false, false};
};
