#pragma once
// The small processors the playlist net builds around plug-in chains.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/zept_object.h"

// Per-channel gain; n inputs to n outputs.
class CZEPTGain : public CZEPTProcessor {
 public:
  explicit CZEPTGain(int32_t channels);
  // Ignored for a channel at or past the count; takes effect at the next slice.
  void SetGain(int32_t channel, float gain);
  float Gain(int32_t channel) const;
  void Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) override;
  int ClassQuery() const override { return 1; }
  // A silent input leaves its output untouched.
  bool IdleWhileSilent() const override { return true; }

 private:
  int32_t channels_;
  std::unique_ptr<std::atomic<float>[]> targetGain_;
  std::unique_ptr<std::atomic<float>[]> currentGain_;
};

// Routes its one input to one of its outputs according to timeline
// positions, wrapping the position into the loop range when one is set.
class CZEPTSwitch : public CZEPTProcessor {
 public:
  explicit CZEPTSwitch(int32_t outputs);
  // A point at an existing position replaces that point's output.
  void AddSwitchPoint(int32_t position, int32_t output);
  int32_t PointCount() const { return static_cast<int32_t>(points_.size()); }
  void Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) override;
  bool SilencesOutputsFirst() const override { return true; }
  // The outputs the last slice gave samples lie in [FedFirst, FedLast]
  // (none when first > last); every other output was left silent.
  int32_t FedFirst() const { return fedFirst_; }
  int32_t FedLast() const { return fedLast_; }
  // Set by a process list whose only readers of these outputs look at them
  // in the slices they are fed and are told of the others: the switch then
  // silences an output just before feeding it, not every output in every
  // slice. Off the render thread.
  void SetClearsOnlyWhatItFeeds(bool on) { clearsOnlyFed_.store(on, std::memory_order_relaxed); }

 private:
  struct Point {
    int32_t position;
    int32_t output;
  };
  std::vector<Point> points_;
  int32_t lastSliceEnd_ = 0;
  int32_t fedFirst_ = 0;
  int32_t fedLast_ = -1;
  std::atomic<bool> clearsOnlyFed_{false};  // a list being built may set it while another runs
  uint32_t slice_ = 0;
  std::vector<uint32_t> fedInSlice_;  // per output, the slice that last fed it
};

// Two channels to one: 0.7 x (a + b).
class CZEPTMonoMix : public CZEPTProcessor {
 public:
  CZEPTMonoMix() : CZEPTProcessor(2, 1) {}
  void Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) override;
  int ClassQuery() const override { return 1; }
  // Two silent inputs make a silent output, and it keeps no state.
  bool IdleWhileSilent() const override { return true; }
};

// Clears its outputs to silence, so that the first writer of a shared buffer
// overwrites and later writers add.
class CZEPTSilence : public CZEPTProcessor {
 public:
  explicit CZEPTSilence(int32_t outputs);
  void Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) override;
};
