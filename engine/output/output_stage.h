#pragma once
// The last processor of every playlist net: converts the net's float samples
// into the sample type of the buffers it writes (device, bounce or CD audio
// buffers), clips them to full scale, measures the peak and, when a word
// length and a dither mode are set, dithers them down to that word length.

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/output/powr_dither.h"
#include "engine/zept_object.h"

// The word length bounces reduce float output to: 0 (none), 8, 16 or 24 bits;
// any other value stores 0.
void SetOutputWordLength(int32_t bits);
int32_t OutputWordLength();

// Zeroes count samples of a buffer by its sample type and stride; nothing for
// types that hold no samples.
void ClearSampleBuffer(CZEPTBuffer* buffer, int32_t count);

class CZEPTOutputStage : public CZEPTProcessor {
 public:
  explicit CZEPTOutputStage(int32_t channels);
  ~CZEPTOutputStage() override;

  void Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) override;

  // 0 none, 1-3 the POW-r types; values above 3 are stored as 0. Takes effect
  // at the next block.
  void SetDitherMode(int32_t mode);
  int32_t DitherMode() const { return ditherMode_.load(std::memory_order_relaxed); }
  // The largest absolute input sample since the last call (1.01 after the
  // dither had to clip); resets it.
  float TakePeak();
  // When set, outputs of channels without input keep their samples.
  void SetKeep(bool keep) { keep_ = keep; }
  int32_t Channels() const { return channels_; }
  int32_t ConfiguredType() const { return configuredType_; }

 private:
  void ConvertFloat(int32_t channel, const float* in, CZEPTBuffer* out, int32_t n, float& lo, float& hi);
  bool ProcessPair(CZEPTBuffer** inputs, CZEPTBuffer** outputs, int32_t block, float& lo, float& hi);
  // Both channels silent and side by side in one interleaved buffer: one
  // clear for both; false, touching nothing, for any other layout.
  bool ClearSilentPair(CZEPTBuffer** inputs, CZEPTBuffer** outputs, int32_t block) const;
  void StorePeak(float lo, float hi);
  void Reconfigure(int32_t outputType);

  int32_t channels_;
  std::unique_ptr<std::unique_ptr<CPOWrDither>[]> dithers_;
  std::unique_ptr<int32_t[]> work_;
  std::atomic<float> peak_{0.0f};
  std::atomic<int32_t> ditherMode_{0};
  int32_t configuredType_ = 0;
  int32_t configuredSampleType_ = 2;
  int32_t configuredWordLength_ = 0;
  int32_t configuredGlobalWordLength_ = 0;
  bool keep_ = false;
};
