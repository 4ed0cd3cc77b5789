// A playlist of three sox-made files rendered offline and bounced to WAVE,
// checked sample by sample against what the source files and the system's
// definitions of fades and gains say it must be.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "tests/engine/playback/demo_playlist.h"

namespace {

using playback_test::Plan;
using playback_test::RegionPlan;

// Every channel of a file as floats (sample / 2^15 for 16-bit files).
struct Audio {
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  // interleaved
  float At(int64_t frame, int channel) const {
    const int c = std::min(channel, channels - 1);
    if (frame < 0 || frame * channels + c >= static_cast<int64_t>(samples.size())) return 0.0f;
    return samples[static_cast<size_t>(frame * channels + c)];
  }
};

Audio ReadWithLibsndfile(const std::filesystem::path& path) {
  Audio audio;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(file, nullptr) << path;
  if (!file) return audio;
  audio.channels = info.channels;
  audio.rate = info.samplerate;
  audio.samples.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, audio.samples.data(), info.frames);
  sf_close(file);
  return audio;
}

std::vector<int16_t> ReadShorts(const std::filesystem::path& path, SF_INFO& info) {
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<int16_t> samples;
  if (!file) return samples;
  samples.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_short(file, samples.data(), info.frames);
  sf_close(file);
  return samples;
}

// The fade shape as the engine defines it: the Bezier curve through (x1, y1),
// (x2, y2) sampled at 64 points and read piecewise linearly.
float CurveValue(const SFadeCurve& c, float x) {
  float xs[64], ys[64];
  float t = 0.0f;
  for (int i = 0; i < 64; ++i) {
    const float u = 1 - t;
    xs[i] = 3 * u * u * t * c.x1 + 3 * u * t * t * c.x2 + t * t * t;
    ys[i] = 3 * u * u * t * c.y1 + 3 * u * t * t * c.y2 + t * t * t;
    t += 0.015873017f;
  }
  int k = 0;
  while (k + 1 < 63 && x >= xs[k + 1]) ++k;
  return ys[k] + (x - xs[k]) * (ys[k + 1] - ys[k]) / (xs[k + 1] - xs[k]);
}

// The gain of a region at a frame inside it: the fade-in rises from 0, the
// fade-out falls along the mirrored curve, the body keeps the region's gain.
float Gain(const RegionPlan& p, int64_t frameInRegion, int channel) {
  const float g = channel == 0 ? p.leftGain : p.rightGain;
  if (frameInRegion < p.fadeIn.length) return g * CurveValue(p.fadeIn, static_cast<float>(frameInRegion) / p.fadeIn.length);
  const int64_t fadeOutStart = p.length - p.fadeOut.length;
  if (frameInRegion >= fadeOutStart && p.fadeOut.length > 0)
    return g * CurveValue(p.fadeOut, 1.0f - static_cast<float>(frameInRegion - fadeOutStart) / p.fadeOut.length);
  return g;
}

class BounceEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = playback_test::MakeTempDir();
    ASSERT_TRUE(playback_test::MakeSourceFiles(dir_)) << "sox could not write the source files";
  }
  std::filesystem::path dir_;
};

TEST_F(BounceEndToEnd, RendersTrimsFadesGainsGapsAndResamplingIntoAWaveFile) {
  playback_test::EngineWithPlaylist setup;
  ASSERT_TRUE(setup.Build(dir_, 1));
  const std::string out = (dir_ / "bounce.wav").string();
  const char* specs[2] = {out.c_str(), nullptr};
  ASSERT_TRUE(KestinOpenBounce(setup.engine, 2, 1, 2, specs, 0));
  // The batch runner renders blocks of 16384 frames.
  for (int64_t at = 0; at < playback_test::kPlaylistFrames; at += 16384)
    ASSERT_TRUE(KestinBounceBlock(setup.engine, at, std::min<int64_t>(16384, playback_test::kPlaylistFrames - at)));
  const float peak = KestinGetBouncePeak(setup.engine);
  ASSERT_TRUE(KestinFinishBounce(setup.engine));

  SF_INFO info{};
  const std::vector<int16_t> bounced = ReadShorts(out, info);
  ASSERT_EQ(info.channels, 2);
  ASSERT_EQ(info.samplerate, 44100);
  ASSERT_EQ(info.frames, playback_test::kPlaylistFrames);
  ASSERT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);

  // Region 0 is bit-transparent: unity gain, no fades, no plug-ins, no dither.
  const RegionPlan& plain = Plan()[0];
  SF_INFO plainInfo{};
  const std::vector<int16_t> source = ReadShorts(dir_ / plain.file, plainInfo);
  for (int64_t f = 0; f < plain.length; ++f)
    for (int c = 0; c < 2; ++c)
      ASSERT_EQ(bounced[static_cast<size_t>(2 * f + c)], source[static_cast<size_t>(2 * (plain.trim + f) + c)])
          << "frame " << f << " channel " << c;

  // The gap between regions 0 and 1 is exact silence.
  for (int64_t f = plain.length; f < Plan()[1].start; ++f)
    ASSERT_EQ(bounced[static_cast<size_t>(2 * f)] | bounced[static_cast<size_t>(2 * f + 1)], 0) << "frame " << f;

  // Region 1: a mono file on both channels with its gains and fades. The
  // engine ramps the gain linearly across steps of at most 16 frames, so the
  // gain it applies lies within the gain change of 15 frames either side.
  const RegionPlan& faded = Plan()[1];
  const Audio mono = ReadWithLibsndfile(dir_ / faded.file);
  for (int64_t f = 0; f < faded.length; ++f) {
    for (int c = 0; c < 2; ++c) {
      const float g = Gain(faded, f, c);
      float spread = 0.0f;
      for (int64_t k = std::max<int64_t>(0, f - 15); k <= std::min<int64_t>(faded.length - 1, f + 15); ++k)
        spread = std::max(spread, std::fabs(Gain(faded, k, c) - g));
      const double x = mono.At(faded.trim + f, 0) * 32768.0;
      if (f >= faded.fadeIn.length && f < faded.length - faded.fadeOut.length) {
        // Between the fades the gain is one float: each sample is the file's
        // sample times it in float, rounded to the word with halves away
        // from zero.
        const float product = mono.At(faded.trim + f, 0) * (c == 0 ? faded.leftGain : faded.rightGain);
        ASSERT_EQ(bounced[static_cast<size_t>(2 * (faded.start + f) + c)], std::round(product * 32768.0))
            << "region 1, frame " << f << " channel " << c;
        continue;
      }
      ASSERT_NEAR(bounced[static_cast<size_t>(2 * (faded.start + f) + c)], x * g, 1.0 + std::fabs(x) * spread)
          << "region 1, frame " << f << " channel " << c;
    }
  }

  // Region 2 comes from a 48000 Hz file: it must match sox's conversion of
  // the whole file, with the gain applied. The converter starts each region
  // with an empty history, so its first frames are left out.
  const RegionPlan& fast = Plan()[2];
  ASSERT_EQ(playback_test::Run("cd '" + dir_.string() + "' && sox fast.wav -b 32 -e floating-point fast44.wav rate 44100"),
            0);
  const Audio reference = ReadWithLibsndfile(dir_ / "fast44.wav");
  ASSERT_EQ(reference.rate, 44100);
  constexpr int64_t kSettleFrames = 3;
  double worst = 0;
  for (int64_t f = kSettleFrames; f < fast.length; ++f) {
    for (int c = 0; c < 2; ++c) {
      const double expected = reference.At(fast.trim + f, c) * fast.leftGain * 32768.0;
      worst = std::max(worst, std::fabs(bounced[static_cast<size_t>(2 * (fast.start + f) + c)] - expected));
    }
  }
  EXPECT_LT(worst, 4.0) << "largest difference from sox's conversion, in 16-bit steps";

  // The peak is the loudest sample of the mix.
  int16_t loudest = 0;
  for (int16_t s : bounced) loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(s)));
  EXPECT_NEAR(peak, loudest / 32768.0, 1.0 / 32768);

  // sox reads the file's header as a 44100 Hz stereo file of that many frames.
  const std::pair<const char*, std::string> facts[] = {
      {"-r", "44100"}, {"-c", "2"}, {"-s", std::to_string(playback_test::kPlaylistFrames)}};
  for (const auto& [option, value] : facts) {
    const std::string text = dir_.string() + "/sox-info.txt";
    ASSERT_EQ(playback_test::Run(std::string("sox --i ") + option + " '" + out + "' > '" + text + "'"), 0);
    EXPECT_EQ(playback_test::ReadText(text), value + "\n") << option;
  }
}

}  // namespace
