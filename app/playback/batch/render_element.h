#pragma once
// Renders one batch element through the engine's bounce operations, block
// by block: into one or two audio files for a bounce, into nothing for a
// clipping check or peak search. Follows the running peak, detects clipping,
// feeds the progress, decides the result and keeps or deletes the files.

#include <cstdint>

class SvNavAudioDescr;

// Batch results.
inline constexpr int kSvBatchNotRun = 0;
inline constexpr int kSvBatchOk = 1;
inline constexpr int kSvBatchClipping = 2;
inline constexpr int kSvBatchCancelled = 3;
inline constexpr int kSvBatchError = 4;
inline constexpr int kSvBatchEmpty = 5;

// What a render measured.
struct SvBounceClipTest {
  int64_t clippingOffset = -1;  // first clip; -1 when none
  int64_t maxValueOffset = 0;   // where the maximum was last raised; -1 when none
  float maxValue = 0.0f;        // 1.0 is full scale
};

// The poll between blocks: false when the user cancelled.
class SvBatchProgress {
 public:
  virtual ~SvBatchProgress() = default;
  virtual bool doBatchElementBit(double framesDone) = 0;
};

inline constexpr int64_t kSvBatchBlockFrames = 16384;

// How many full-scale samples in a row of one channel count as clipping.
int SvBatch_FullScaleRunLength();

// Renders `length` frames from `start` of the playlist the engine holds.
// Without a destination nothing is written. Answers 1 ok, 2 stopped at the
// first clip, 3 cancelled, 4 error, 5 empty. A run that clipped while not
// asked to stop renders to the end and answers 1; its clip record keeps the
// clip position.
int SvBatch_RenderElement(int64_t start, int64_t length, const SvNavAudioDescr* destination,
                          SvBounceClipTest* clipTest, bool stopAtClip, SvBatchProgress* progress);
