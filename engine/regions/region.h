#pragma once
// A stretch of audio (or of an envelope) placed on the engine's timeline, kept
// in one lane of a region track. Regions are shared by reference: a lane, an
// open read and every hint hold references, so a region removed from its
// lane lives on until those are given back.

#include <cstdint>

#include "engine/buffer.h"
#include "engine/files/ref_obj.h"

class CZEPTRegion : public CRefObj {
 public:
  enum Lane { kRecordLane = 0, kPlaybackLane = 1 };

  CZEPTRegion(int32_t lane, int32_t start, int32_t length);
  CZEPTRegion(const CZEPTRegion&) = delete;
  CZEPTRegion& operator=(const CZEPTRegion&) = delete;

  virtual int32_t Start() const { return start_; }
  virtual void SetStart(int32_t start) { start_ = start; }
  virtual int32_t Length() const { return length_; }
  // The length in source frames: length x frame size, truncated.
  virtual int32_t ByteLength() const { return byteLength_; }
  virtual void SetLength(int32_t length);
  virtual void SetFrameSize(float frameSize);
  virtual CZEPTRegion* Next() const { return next_; }
  virtual void SetNext(CZEPTRegion* next) { next_ = next; }
  virtual CZEPTRegion* Previous() const { return previous_; }
  virtual void SetPrevious(CZEPTRegion* previous) { previous_ = previous; }
  virtual int32_t Lane() const { return lane_; }
  int32_t End() const { return Start() + Length(); }

  // Reading, for regions that carry audio. Hint tells the region which
  // timeline range will be read soon (0: accepted); read points both views at
  // the samples of a position (0: success); every read is ended.
  virtual int Hint(int32_t start, int32_t length);
  virtual int Unhint(int32_t start, int32_t length);
  virtual int Read(SSampleView* left, SSampleView* right, int32_t position, bool synchronous);
  virtual int EndRead(SSampleView* left, SSampleView* right, bool synchronous);
  // Gives back cached file blocks and restarts any resampling, when the
  // transport stops.
  virtual void ReleaseCache() {}
  // The track gave back this region's hints: background reads stay silent
  // until it is hinted again.
  virtual void WithdrawnHints() {}
  virtual void ResetResampler() {}
  // The gain of a channel at a timeline position (fades), and the frame where
  // the gain curve starts to apply; 1.0 and the region start by default.
  virtual float GainAt(int32_t position, int32_t channel);
  // Whether GainAt gives one value over the whole region for the channel.
  virtual bool HasConstantGain(int32_t channel) const;
  virtual int32_t LatencyShift(int32_t channel) const;

 protected:
  ~CZEPTRegion() override = default;

 private:
  int32_t start_;
  int32_t length_ = 0;
  int32_t byteLength_ = 0;
  float frameSize_ = 1.0f;
  CZEPTRegion* next_ = nullptr;
  CZEPTRegion* previous_ = nullptr;
  const int32_t lane_;
};
