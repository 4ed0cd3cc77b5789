#pragma once
// A region for track tests: serves a ramp of floats whose value is the
// timeline position, and counts its hints and reads.

#include <vector>

#include "engine/regions/region.h"

class TestRegion : public CZEPTRegion {
 public:
  TestRegion(int32_t start, int32_t length, int32_t lane = kPlaybackLane)
      : CZEPTRegion(lane, start, length), samples_(static_cast<size_t>(length)) {
    for (int32_t i = 0; i < length; ++i) samples_[static_cast<size_t>(i)] = static_cast<float>(start + i);
  }

  int Hint(int32_t, int32_t length) override {
    ++hints;
    hinted += length;
    return refuseHints ? 1 : 0;
  }
  int Unhint(int32_t, int32_t length) override {
    ++unhints;
    hinted -= length;
    return 0;
  }
  int Read(SSampleView* left, SSampleView* right, int32_t position, bool) override {
    ++reads;
    if (failReads) return 1;
    for (SSampleView* v : {left, right}) {
      v->data = samples_.data() + (position - Start());
      v->frames = Length() - (position - Start()) + 1000;  // the track must cut this to the region's end
      v->stride = 1;
      v->type = kSampleFloat32;
    }
    return 0;
  }
  int EndRead(SSampleView*, SSampleView*, bool) override {
    ++endReads;
    return 0;
  }

  int hints = 0, unhints = 0, reads = 0, endReads = 0;
  int32_t hinted = 0;
  bool refuseHints = false;
  bool failReads = false;

 private:
  std::vector<float> samples_;
};
