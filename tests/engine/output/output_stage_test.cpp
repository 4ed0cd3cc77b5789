#include "engine/output/output_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/buffer.h"
#include "engine/engine_globals.h"
#include "tests/engine/output/reference_dither.h"

namespace {

// A stage with two channels over caller-owned sample arrays.
class OutputStageTest : public ::testing::Test {
 protected:
  void SetUp() override { EngineGlobals().sliceLength = 512; }
  void TearDown() override { SetOutputWordLength(0); }

  static void Bind(CZEPTBuffer& buffer, void* data, int32_t type, int32_t frames, int32_t stride = 1) {
    buffer.view.data = data;
    buffer.view.base = data;
    buffer.view.type = type;
    buffer.view.frames = frames;
    buffer.view.stride = stride;
  }

  void Run(CZEPTOutputStage& stage) {
    CZEPTBuffer* ins[2] = {&in[0], &in[1]};
    CZEPTBuffer* outs[2] = {&out[0], &out[1]};
    stage.Process(ins, outs);
  }

  CZEPTBuffer in[2];
  CZEPTBuffer out[2];
};

struct ConversionCase {
  float input;
  int32_t type;
  int64_t expected;  // the integer written, or the float value times 2^31
};

TEST_F(OutputStageTest, ConvertsWithoutDitherToEachSampleType) {
  const ConversionCase cases[] = {
      {0.5f, kSampleInt16, 16384},      {1.0f, kSampleInt16, 32767},   {1.5f, kSampleInt16, 32767},
      {-1.0f, kSampleInt16, -32768},    {-0.25f, kSampleInt16, -8192}, {0.5f, kSampleInt8, 64},
      {-1.0f, kSampleInt8, -128},       {0.5f, kSampleInt24, 4194304}, {-1.0f, kSampleInt24, -8388608},
      {1.0f, kSampleInt32, 2147483647}, {0.5f, kSampleInt32, 1073741824},
  };
  for (const ConversionCase& c : cases) {
    CZEPTOutputStage stage(2);
    float source[1] = {c.input};
    uint8_t target[8] = {};
    Bind(in[0], source, kSampleFloat32, 1);
    Bind(out[0], target, c.type, 1);
    Bind(in[1], nullptr, kSampleFloat32, 1);
    Bind(out[1], nullptr, c.type, 1);
    Run(stage);
    int64_t written = 0;
    switch (c.type) {
      case kSampleInt8: written = static_cast<int8_t>(target[0]); break;
      case kSampleInt16: { int16_t v; std::memcpy(&v, target, 2); written = v; break; }
      case kSampleInt24: {
        const int32_t v = target[0] | (target[1] << 8) | (target[2] << 16);
        written = (v << 8) >> 8;  // sign-extend the three bytes, least significant first
        break;
      }
      case kSampleInt32: { int32_t v; std::memcpy(&v, target, 4); written = v; break; }
    }
    EXPECT_EQ(written, c.expected) << c.input << " as type " << c.type;
    EXPECT_FLOAT_EQ(stage.TakePeak(), std::fabs(c.input));
  }
}

// A long block goes through the conversion several samples at a time; each
// sample must still come out as the definition makes it: limited to
// [-1, 1], times 2^31, cut towards zero, 1.0 and above the largest integer.
TEST_F(OutputStageTest, LongBlocksConvertEverySampleAsTheDefinitionDoes) {
  const float edges[] = {-2.0f, -1.0f, -1.0f + 0x1p-24f, -0.0f, 0.0f, 1e-10f, 0x1p-31f, -0x1p-31f, 0.3f,
                         1.0f - 0x1p-24f, 1.0f, 1.5f, INFINITY, -INFINITY, 0x1.fffffep-2f, -0.7f};
  constexpr int32_t kFrames = 1003;  // no multiple of any vector width
  std::vector<float> source(kFrames);
  uint32_t r = 9;
  for (int32_t i = 0; i < kFrames; ++i) {
    r = r * 1664525u + 1013904223u;
    source[i] = i % 3 == 0 ? edges[(i / 3) % std::size(edges)] : static_cast<float>(static_cast<int32_t>(r) / 1.7e9);
  }
  std::vector<int32_t> target(kFrames);
  CZEPTOutputStage stage(2);
  Bind(in[0], source.data(), kSampleFloat32, kFrames);
  Bind(out[0], target.data(), kSampleInt32, kFrames);
  Bind(in[1], nullptr, kSampleFloat32, kFrames);
  Bind(out[1], nullptr, kSampleInt32, kFrames);
  EngineGlobals().sliceLength = kFrames;
  Run(stage);
  for (int32_t i = 0; i < kFrames; ++i) {
    const double scaled = std::clamp(static_cast<double>(source[i]), -1.0, 1.0) * 2147483648.0;
    const int64_t expected = scaled >= 2147483647.0 ? 2147483647 : static_cast<int64_t>(std::trunc(scaled));
    ASSERT_EQ(target[i], expected) << "sample " << i << ": " << source[i];
  }
}

TEST_F(OutputStageTest, FloatOutputsAreLimitedAndThePeakGrowsUntilTaken) {
  CZEPTOutputStage stage(2);
  float left[3] = {1.5f, -0.2f, 0.1f}, right[3] = {-1.7f, 0.0f, 0.3f};
  float outLeft[3], outRight[6];
  Bind(in[0], left, kSampleFloat32, 3);
  Bind(in[1], right, kSampleFloat32, 3);
  Bind(out[0], outLeft, kSampleFloat32, 3);
  Bind(out[1], outRight, kSampleFloat32, 3, 2);
  Run(stage);
  EXPECT_EQ(outLeft[0], 1.0f);
  EXPECT_EQ(outRight[0], -1.0f);
  EXPECT_EQ(outRight[4], 0.3f) << "the stride of the output is honoured";
  left[0] = 0.1f;
  right[0] = 0.1f;
  Run(stage);
  EXPECT_FLOAT_EQ(stage.TakePeak(), 1.7f) << "a quieter block does not lower the peak";
  Run(stage);
  EXPECT_FLOAT_EQ(stage.TakePeak(), 0.3f);
}

TEST_F(OutputStageTest, SideBySideFloatFramesAreLimitedSampleBySample) {
  // The bounce's layout: left and right interleaved in one float buffer.
  // Eleven frames, so that a few are left over from any grouping.
  const float nan = std::nanf("");
  float left[11] = {1.5f, -0.2f, nan, -1.0f, 1.0f, 0.999f, -3.0f, 0.25f, -0.0f, 2.0f, -0.5f};
  float right[11] = {-1.7f, 0.0f, 0.3f, nan, 1e-40f, -0.75f, 0.5f, 1.25f, 0.125f, -2.0f, 0.0625f};
  float frames[22] = {};
  CZEPTOutputStage stage(2);
  Bind(in[0], left, kSampleFloat32, 11);
  Bind(in[1], right, kSampleFloat32, 11);
  Bind(out[0], frames, kSampleFloat32, 11, 2);
  Bind(out[1], frames + 1, kSampleFloat32, 11, 2);
  Run(stage);
  for (int i = 0; i < 11; ++i) {
    for (int c = 0; c < 2; ++c) {
      const float x = (c == 0 ? left : right)[i];
      const float got = frames[2 * i + c];
      if (std::isnan(x)) {
        EXPECT_EQ(got, 0.0f) << "frame " << i << ", channel " << c;
      } else {
        EXPECT_EQ(got, std::min(1.0f, std::max(-1.0f, x))) << "frame " << i << ", channel " << c;
      }
    }
  }
  EXPECT_EQ(stage.TakePeak(), 3.0f) << "not-a-number is no peak";

  // Longer runs go through wider groups first: the loudest sample counts
  // wherever it falls, in either channel and with either sign.
  constexpr int kFrames = 37;
  float longLeft[kFrames], longRight[kFrames], longFrames[2 * kFrames];
  for (int at = 0; at < 2 * kFrames; ++at) {
    for (int i = 0; i < kFrames; ++i) {
      longLeft[i] = 0.5f - 0.01f * static_cast<float>(i);
      longRight[i] = i % 5 == 0 ? nan : -0.25f;
    }
    const float loudest = at % 2 == 0 ? -4.0f : 4.0f;
    const int channel = at < kFrames ? 0 : 1;
    const int frame = at - channel * kFrames;
    (channel == 0 ? longLeft : longRight)[frame] = loudest;
    Bind(in[0], longLeft, kSampleFloat32, kFrames);
    Bind(in[1], longRight, kSampleFloat32, kFrames);
    Bind(out[0], longFrames, kSampleFloat32, kFrames, 2);
    Bind(out[1], longFrames + 1, kSampleFloat32, kFrames, 2);
    Run(stage);
    EXPECT_EQ(stage.TakePeak(), 4.0f) << "loudest sample at " << at;
    EXPECT_EQ(longFrames[2 * frame + channel], at % 2 == 0 ? -1.0f : 1.0f) << "loudest sample at " << at;
  }
}

// Not-a-number is silence on every path, dithered or not and whatever the
// layout, never the most negative sample a bare conversion makes of it.
TEST_F(OutputStageTest, NotANumberLeavesAsSilenceOnEveryPath) {
  struct Case {
    const char* path;
    int32_t type;
    int32_t dither;
    bool sideBySide;
  };
  const Case cases[] = {
      {"16-bit", kSampleInt16, 0, false},         {"24-bit dithered", kSampleInt24, 1, false},
      {"32-bit integer", kSampleInt32, 0, false}, {"float side by side", kSampleFloat32, 0, true},
      {"float apart", kSampleFloat32, 0, false},  {"double", kSampleFloat64, 0, false},
  };
  constexpr int32_t kFrames = 37;  // no multiple of any vector width
  const float nan = std::nanf("");
  std::vector<float> left(kFrames), right(kFrames);
  for (int32_t i = 0; i < kFrames; ++i) {
    left[i] = i % 3 == 1 ? nan : 0.5f;
    right[i] = i % 4 == 2 ? -nan : -0.5f;
  }
  EngineGlobals().sliceLength = kFrames;
  for (const Case& c : cases) {
    const int32_t bytes = SampleTypeBytes(c.type);
    std::vector<uint8_t> a(static_cast<size_t>(kFrames) * 2 * bytes), b(a.size());
    CZEPTOutputStage stage(2);
    stage.SetDitherMode(c.dither);
    Bind(in[0], left.data(), kSampleFloat32, kFrames);
    Bind(in[1], right.data(), kSampleFloat32, kFrames);
    Bind(out[0], a.data(), c.type, kFrames, c.sideBySide ? 2 : 1);
    Bind(out[1], c.sideBySide ? a.data() + bytes : b.data(), c.type, kFrames, c.sideBySide ? 2 : 1);
    Run(stage);
    // Each written sample as a fraction of full scale.
    auto sample = [&](int32_t channel, int32_t i) {
      const uint8_t* at = c.sideBySide ? a.data() + (2 * i + channel) * bytes
                                       : (channel == 0 ? a.data() : b.data()) + i * bytes;
      switch (c.type) {
        case kSampleInt16: { int16_t v; std::memcpy(&v, at, 2); return v / 32768.0; }
        case kSampleInt24: return ((at[0] | (at[1] << 8) | (at[2] << 16)) << 8 >> 8) / 8388608.0;
        case kSampleInt32: { int32_t v; std::memcpy(&v, at, 4); return v / 2147483648.0; }
        case kSampleFloat32: { float v; std::memcpy(&v, at, 4); return static_cast<double>(v); }
        default: { double v; std::memcpy(&v, at, 8); return v; }
      }
    };
    // Dither adds a few steps of the word length at most.
    const double allowed = c.dither ? 8.0 / 8388608.0 : 0.0;
    for (int32_t i = 0; i < kFrames; ++i) {
      for (int32_t channel = 0; channel < 2; ++channel) {
        const float x = (channel == 0 ? left : right)[i];
        const double expected = std::isnan(x) ? 0.0 : x;
        EXPECT_NEAR(sample(channel, i), expected, allowed) << c.path << ", frame " << i << ", channel " << channel;
      }
    }
    EXPECT_EQ(stage.TakePeak(), 0.5f) << c.path;
  }
}

TEST_F(OutputStageTest, ChannelsWithoutInputAreClearedUnlessKept) {
  CZEPTOutputStage stage(2);
  int16_t left[4] = {1, 2, 3, 4}, right[4] = {5, 6, 7, 8};
  Bind(in[0], nullptr, kSampleFloat32, 4);
  Bind(in[1], nullptr, kSampleFloat32, 4);
  Bind(out[0], left, kSampleInt16, 4);
  Bind(out[1], right, kSampleInt16, 4);
  stage.SetKeep(true);
  Run(stage);
  EXPECT_EQ(left[3], 4);
  stage.SetKeep(false);
  Run(stage);
  for (int16_t v : left) EXPECT_EQ(v, 0);
  for (int16_t v : right) EXPECT_EQ(v, 0);
}

// Interleaved outputs, as a bounce writes them: a channel without input
// clears its own samples of every frame and none of its neighbour's.
TEST_F(OutputStageTest, InterleavedChannelsWithoutInputClearOnlyTheirOwnSamples) {
  const int32_t types[] = {kSampleInt8, kSampleInt16, kSampleInt24, kSampleInt32, kSampleFloat32, kSampleFloat64};
  constexpr int32_t kFrames = 37;
  for (const int32_t type : types) {
    const int32_t bytes = SampleTypeBytes(type);
    std::vector<uint8_t> frames(static_cast<size_t>(kFrames) * 2 * bytes, 0xAB);
    CZEPTOutputStage stage(2);
    Bind(in[0], nullptr, kSampleFloat32, kFrames);
    Bind(in[1], nullptr, kSampleFloat32, kFrames);
    Bind(out[0], frames.data(), type, kFrames, 2);
    Bind(out[1], nullptr, type, kFrames, 2);
    Run(stage);
    for (size_t at = 0; at < frames.size(); ++at) {
      const bool left = at / bytes % 2 == 0;
      ASSERT_EQ(frames[at], left ? 0x00 : 0xAB) << "type " << type << " byte " << at;
    }
  }
}

// Both channels without input in one interleaved buffer: every frame of
// the block is cleared, and nothing past it; kept outputs stay as they are.
TEST_F(OutputStageTest, InterleavedPairWithoutInputClearsTheBlockAndNoMore) {
  const int32_t types[] = {kSampleInt16, kSampleInt24, kSampleFloat32};
  constexpr int32_t kFrames = 37;
  for (const int32_t type : types) {
    const int32_t bytes = SampleTypeBytes(type);
    // One frame more than the outputs are given.
    std::vector<uint8_t> frames(static_cast<size_t>(kFrames + 1) * 2 * bytes, 0xAB);
    CZEPTOutputStage stage(2);
    Bind(in[0], nullptr, kSampleFloat32, kFrames);
    Bind(in[1], nullptr, kSampleFloat32, kFrames);
    Bind(out[0], frames.data(), type, kFrames, 2);
    Bind(out[1], frames.data() + bytes, type, kFrames, 2);
    stage.SetKeep(true);
    Run(stage);
    for (size_t at = 0; at < frames.size(); ++at) ASSERT_EQ(frames[at], 0xAB) << "kept: type " << type << " byte " << at;
    stage.SetKeep(false);
    Run(stage);
    const size_t cleared = static_cast<size_t>(kFrames) * 2 * bytes;
    for (size_t at = 0; at < frames.size(); ++at)
      ASSERT_EQ(frames[at], at < cleared ? 0x00 : 0xAB) << "type " << type << " byte " << at;
    EXPECT_EQ(stage.TakePeak(), 0.0f);
  }
}

TEST_F(OutputStageTest, DitheredFloatOutputLandsOnTheWordLengthGrid) {
  for (int32_t mode : {1, 2, 3}) {
    SetOutputWordLength(16);
    CZEPTOutputStage stage(2);
    stage.SetDitherMode(mode);
    std::vector<float> source(512), left(512), right(512);
    for (int i = 0; i < 512; ++i) source[i] = 0.4f * std::sin(0.05f * i) + 1e-6f;
    Bind(in[0], source.data(), kSampleFloat32, 512);
    Bind(in[1], source.data(), kSampleFloat32, 512);
    Bind(out[0], left.data(), kSampleFloat32, 512);
    Bind(out[1], right.data(), kSampleFloat32, 512);
    Run(stage);
    EXPECT_EQ(stage.ConfiguredType(), mode);
    for (int i = 0; i < 512; ++i) {
      const double steps = left[i] * 32768.0;
      ASSERT_EQ(steps, std::floor(steps)) << "mode " << mode << ", sample " << i;
      // Noise shaping moves the error around, but only by a few steps.
      ASSERT_NEAR(left[i], source[i], 16.0 / 32768.0);
    }
    EXPECT_NE(left, right) << "identical channels get different noise";
  }
}

TEST_F(OutputStageTest, DitheredOutputsMatchTheDefinitionForEveryModeAndType) {
  // Both channels into one interleaved float buffer, as a bounce renders, and
  // into 16- and 24-bit device buffers; three blocks in a row, the last one
  // with the right channel silent.
  struct Case {
    int32_t type;
    int32_t wordLength;
  };
  const Case cases[] = {{kSampleFloat32, 8}, {kSampleFloat32, 16}, {kSampleFloat32, 24}, {kSampleInt16, 16},
                        {kSampleInt24, 24}};
  constexpr int32_t kFrames = 512;
  EngineGlobals().engineSampleRate = 44100;  // the low coefficient sets
  for (const Case& c : cases) {
    for (int32_t mode : {1, 2, 3}) {
      SetOutputWordLength(c.type == kSampleFloat32 ? c.wordLength : 0);
      CZEPTOutputStage stage(2);
      stage.SetDitherMode(mode);
      reference::Dither expected[2] = {{mode, c.wordLength, 0}, {mode, c.wordLength, 1}};
      for (int block = 0; block < 3; ++block) {
        const bool rightSilent = block == 2;
        std::vector<float> source[2] = {std::vector<float>(kFrames), std::vector<float>(kFrames)};
        for (int i = 0; i < kFrames; ++i) {
          source[0][i] = 1.2f * std::sin(0.031f * (i + block * kFrames));
          source[1][i] = 0.3f * std::cos(0.017f * (i + block * kFrames));
        }
        std::vector<uint8_t> target(static_cast<size_t>(kFrames) * 2 * 4, 0);
        const int32_t bytes = c.type == kSampleInt24 ? 3 : c.type == kSampleInt16 ? 2 : 4;
        Bind(in[0], source[0].data(), kSampleFloat32, kFrames);
        Bind(in[1], rightSilent ? nullptr : source[1].data(), kSampleFloat32, kFrames);
        Bind(out[0], target.data(), c.type, kFrames, 2);
        Bind(out[1], target.data() + bytes, c.type, kFrames, 2);
        Run(stage);
        for (int ch = 0; ch < (rightSilent ? 1 : 2); ++ch) {
          std::vector<int32_t> full(kFrames);
          for (int i = 0; i < kFrames; ++i) full[i] = reference::ToFullScale(source[ch][i]);
          const std::vector<int32_t> want = expected[ch].Block(full);
          for (int i = 0; i < kFrames; ++i) {
            const uint8_t* p = target.data() + (2 * i + ch) * bytes;
            int64_t got = 0, wanted = 0;
            if (c.type == kSampleFloat32) {
              float f;
              std::memcpy(&f, p, 4);
              got = static_cast<int64_t>(static_cast<double>(f) * 2147483648.0);
              wanted = want[i];
            } else if (c.type == kSampleInt16) {
              int16_t v;
              std::memcpy(&v, p, 2);
              got = v;
              wanted = want[i] >> 16;
            } else {
              got = static_cast<int32_t>(static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) << 8) >> 8;
              wanted = want[i] >> 8;
            }
            ASSERT_EQ(got, wanted) << "type " << c.type << "/" << c.wordLength << " bits, mode " << mode
                                   << ", block " << block << ", channel " << ch << ", sample " << i;
          }
        }
        // The left channel goes over full scale: the peak says so.
        EXPECT_GE(stage.TakePeak(), 1.0f);
      }
    }
  }
}

TEST_F(OutputStageTest, FloatOutputIsNotDitheredWithoutAWordLength) {
  CZEPTOutputStage stage(2);
  stage.SetDitherMode(2);
  float source[2] = {0.123456f, -0.5f}, target[2] = {};
  Bind(in[0], source, kSampleFloat32, 2);
  Bind(out[0], target, kSampleFloat32, 2);
  Bind(in[1], nullptr, kSampleFloat32, 2);
  Bind(out[1], nullptr, kSampleFloat32, 2);
  Run(stage);
  EXPECT_EQ(target[0], source[0]);
  EXPECT_EQ(stage.ConfiguredType(), 0);
}

TEST_F(OutputStageTest, SixteenBitInputBecomesFloat) {
  CZEPTOutputStage stage(2);
  int16_t source[2] = {16384, -32768};
  float target[2] = {};
  Bind(in[0], source, kSampleInt16, 2);
  Bind(out[0], target, kSampleFloat32, 2);
  Bind(in[1], nullptr, kSampleFloat32, 2);
  Bind(out[1], nullptr, kSampleFloat32, 2);
  Run(stage);
  EXPECT_FLOAT_EQ(target[0], static_cast<float>(16384 * 32769.0 / 1073741824.0));
  EXPECT_FLOAT_EQ(target[1], static_cast<float>(-32768 * 32769.0 / 1073741824.0));
}

TEST(OutputWordLength, AcceptsOnlyTheBounceSampleSizes) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {8, 8}, {16, 16}, {24, 24}, {20, 0}, {32, 0}, {-8, 0}};
  for (auto [given, stored] : cases) {
    SetOutputWordLength(given);
    EXPECT_EQ(OutputWordLength(), stored) << given;
  }
  SetOutputWordLength(0);
}

}  // namespace
