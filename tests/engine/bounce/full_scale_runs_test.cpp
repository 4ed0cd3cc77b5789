// Runs of full-scale samples, followed across the blocks of a render.
#include "engine/bounce/full_scale_runs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kFull = 32767.0f / 32768.0f;

// Interleaved stereo with the samples in one channel, the other silent.
std::vector<float> stereo(const std::vector<float>& samples, bool right = false) {
  std::vector<float> frames(samples.size() * 2, 0.0f);
  for (size_t i = 0; i < samples.size(); ++i) frames[2 * i + (right ? 1 : 0)] = samples[i];
  return frames;
}

TEST(FullScaleRuns, ThreeInARowOfOneChannelCountFromTheirFirstSample) {
  struct Case {
    const char* name;
    std::vector<std::vector<float>> blocks;  // left channel, block by block
    int64_t expected;
  };
  const Case cases[] = {
      {"two in a row", {{0, kFull, kFull, 0, 0}}, -1},
      {"three in a row", {{0, kFull, kFull, kFull, 0}}, 1},
      {"negative full scale", {{0, 0, -1.0f, -1.0f, -1.0f}}, 2},
      {"just below full scale", {{0.9999f, 0.9999f, 0.9999f}}, -1},
      {"broken runs", {{kFull, kFull, 0, kFull, kFull}}, -1},
      {"across two blocks", {{0, 0, 0, kFull, kFull}, {kFull, 0}}, 3},
      {"first of two runs", {{kFull, kFull, kFull}, {0, kFull, kFull, kFull}}, 0},
      {"clipped sums held at 1", {{0, 1.0f, 1.0f, 1.0f}}, 1},
      {"a quiet block ends a run", {{0, kFull, kFull}, {0, 0, 0, 0, 0}, {kFull, 0}}, -1},
      {"a run in the last samples of a long block", {{0, 0, 0, 0, 0, 0, 0, 0, kFull, kFull, kFull}}, 8},
      {"a run at the start of a long block", {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {kFull, kFull, kFull, 0, 0, 0, 0, 0, 0}}, 6},
  };
  for (const Case& c : cases) {
    CZEPTFullScaleRuns runs;
    runs.Reset();
    int64_t position = 1000;
    for (const auto& block : c.blocks) {
      const auto frames = stereo(block);
      runs.Scan(frames.data(), static_cast<int32_t>(block.size()), position);
      position += static_cast<int64_t>(block.size());
    }
    EXPECT_EQ(runs.FirstRunPosition(), c.expected < 0 ? -1 : 1000 + c.expected) << c.name;
  }
}

TEST(FullScaleRuns, ChannelsAreCountedApartAndResetForgetsARun) {
  CZEPTFullScaleRuns runs;
  // Left and right alternate at full scale: no channel holds three.
  const std::vector<float> alternating = {kFull, 0, 0, kFull, kFull, 0, 0, 0};
  runs.Scan(alternating.data(), 4, 0);
  EXPECT_EQ(runs.FirstRunPosition(), -1);
  const auto right = stereo({kFull, kFull, kFull}, true);
  runs.Scan(right.data(), 3, 4);
  EXPECT_EQ(runs.FirstRunPosition(), 4);
  runs.Reset();
  EXPECT_EQ(runs.FirstRunPosition(), -1);
}

}  // namespace
