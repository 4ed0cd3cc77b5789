#include "engine/output/powr_dither.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/output/reference_dither.h"

namespace {

struct ConfigureCase {
  int32_t wordLength;
  int32_t type;
  double rate;
  int expected;
};

TEST(POWrDither, ConfigureRefusesValuesOutsideTheirRangesAndKeepsTheLastConfiguration) {
  const ConfigureCase cases[] = {
      {7, 1, 44100, 1}, {25, 1, 44100, 1}, {16, 0, 44100, 2}, {16, 7, 44100, 2},
      {16, 1, 43999, 3}, {16, 1, 98001, 3}, {8, 6, 44000, 0}, {24, 1, 98000, 0},
  };
  for (const ConfigureCase& c : cases) {
    CPOWrDither dither(0);
    ASSERT_EQ(dither.Configure(16, 2, 44100), 0);
    EXPECT_EQ(dither.Configure(c.wordLength, c.type, c.rate), c.expected)
        << c.wordLength << " bits, type " << c.type << ", " << c.rate << " Hz";
    if (c.expected != 0) {
      EXPECT_EQ(dither.WordLength(), 16);
      EXPECT_EQ(dither.Type(), 2);
      EXPECT_EQ(dither.Mask(), static_cast<int32_t>(0xFFFF0000u));
    }
  }
}

TEST(POWrDither, WordLengthSetsMaskAndHalfStep) {
  for (int32_t w : {8, 16, 20, 24}) {
    CPOWrDither dither(0);
    ASSERT_EQ(dither.Configure(w, 1, 44100), 0);
    EXPECT_EQ(dither.Mask(), static_cast<int32_t>(~((int64_t{1} << (32 - w)) - 1)));
    EXPECT_EQ(dither.HalfStep(), static_cast<int32_t>((int64_t{1} << (32 - w)) / 2));
  }
}

TEST(POWrDither, RatesAbove59999SelectTheHighCoefficientSet) {
  CPOWrDither dither(0);
  ASSERT_EQ(dither.Configure(16, 1, 60000), 0);
  EXPECT_EQ(dither.ShapingCoefficient(0), static_cast<int32_t>(2.234 * 536870911.0));
  ASSERT_EQ(dither.Configure(16, 1, 59999), 0);
  EXPECT_EQ(dither.ShapingCoefficient(0), static_cast<int32_t>(1.564645 * 536870911.0));
  EXPECT_EQ(dither.ShapingCoefficient(4), static_cast<int32_t>(0.0233 * 536870911.0));

  ASSERT_EQ(dither.Configure(16, 3, 60000), 0);
  EXPECT_EQ(dither.Order(), 4);
  EXPECT_EQ(dither.FeedbackCoefficient(0), static_cast<int32_t>(2.84847 * 268435455.0));
  EXPECT_EQ(dither.FeedbackCoefficient(5), 0);
  ASSERT_EQ(dither.Configure(16, 3, 59999), 0);
  EXPECT_EQ(dither.Order(), 8);
  EXPECT_EQ(dither.FeedbackCoefficient(8), static_cast<int32_t>(0.117737 * 268435455.0));
  ASSERT_EQ(dither.Configure(16, 2, 44100), 0);
  EXPECT_EQ(dither.Order(), 4);
  EXPECT_EQ(dither.FeedbackCoefficient(1), static_cast<int32_t>(-1.25 * 268435455.0));
}

std::vector<int32_t> Dither(CPOWrDither& dither, const std::vector<int32_t>& input) {
  std::vector<int32_t> out(input.size());
  dither.Process(input.data(), out.data(), static_cast<int32_t>(input.size()));
  return out;
}

std::vector<int32_t> Sine(int n, double amplitude) {
  std::vector<int32_t> x(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<int32_t>(amplitude * 2147483648.0 * std::sin(0.01 * i));
  return x;
}

TEST(POWrDither, OutputIsCutToTheWordLengthAndTracksTheInputOnAverage) {
  for (int32_t type : {1, 2, 3}) {
    for (int32_t w : {8, 16, 24}) {
      CPOWrDither dither(0);
      ASSERT_EQ(dither.Configure(w, type, 44100), 0);
      const std::vector<int32_t> input(20000, static_cast<int32_t>(0.3 * 2147483648.0) + 12345);
      const std::vector<int32_t> out = Dither(dither, input);
      double sum = 0;
      for (int32_t y : out) {
        ASSERT_EQ(y & ~dither.Mask(), 0) << "type " << type << ", " << w << " bits";
        sum += y;
      }
      const double step = std::ldexp(1.0, 32 - w);
      // The dither adds noise, never an offset: the mean stays within a
      // fraction of one output step of the input.
      EXPECT_NEAR(sum / out.size(), input[0], 0.1 * step) << "type " << type << ", " << w << " bits";
      EXPECT_FALSE(dither.TakeClipFlag());
    }
  }
}

TEST(POWrDither, FullScaleInputSaturatesAndReportsClipping) {
  for (int32_t type : {1, 2, 3}) {
    CPOWrDither dither(0);
    ASSERT_EQ(dither.Configure(16, type, 44100), 0);
    const std::vector<int32_t> out = Dither(dither, std::vector<int32_t>(64, 2147483647));
    EXPECT_TRUE(dither.TakeClipFlag()) << "type " << type;
    EXPECT_FALSE(dither.TakeClipFlag()) << "taking the flag clears it";
    for (int32_t y : out) ASSERT_GT(y, 0) << "type " << type << ": saturated, never wrapped";
  }
}

TEST(POWrDither, ChannelsSeededDifferentlyGetDifferentNoise) {
  CPOWrDither left(0), right(1);
  ASSERT_EQ(left.Configure(16, 2, 44100), 0);
  ASSERT_EQ(right.Configure(16, 2, 44100), 0);
  const std::vector<int32_t> input = Sine(512, 0.25);
  EXPECT_NE(Dither(left, input), Dither(right, input));
}

TEST(POWrDither, ConsecutiveBlocksContinueTheSequenceAndResetRestartsIt) {
  for (int32_t type : {1, 2, 3}) {
    const std::vector<int32_t> input = Sine(400, 0.5);
    CPOWrDither whole(0), pieces(0);
    ASSERT_EQ(whole.Configure(16, type, 44100), 0);
    ASSERT_EQ(pieces.Configure(16, type, 44100), 0);
    const std::vector<int32_t> once = Dither(whole, input);
    std::vector<int32_t> split(input.size());
    pieces.Process(input.data(), split.data(), 150);
    pieces.Process(input.data() + 150, split.data() + 150, 250);
    EXPECT_EQ(once, split) << "type " << type;

    whole.Reset();
    EXPECT_EQ(Dither(whole, input), once) << "type " << type;
  }
}

TEST(POWrDither, EightBitVariantsGiveEightBitWords) {
  for (int32_t type : {4, 5, 6}) {
    CPOWrDither dither(0);
    ASSERT_EQ(dither.Configure(8, type, 44100), 0);
    for (int32_t y : Dither(dither, Sine(1000, 0.5))) ASSERT_EQ(y & 0x00FFFFFF, 0) << "type " << type;
  }
}

}  // namespace

namespace {

// A signal that wanders over the whole range and sits at full scale for a
// while, so that the saturations and the clip flag are exercised too.
std::vector<int32_t> Wandering(size_t n, uint32_t seed) {
  std::vector<int32_t> v(n);
  uint32_t r = seed;
  for (size_t i = 0; i < n; ++i) {
    r = r * 1103515245u + 12345u;
    const double tone = 0.9 * std::sin(0.013 * static_cast<double>(i)) + 0.1 * (static_cast<int32_t>(r) / 2147483648.0);
    v[i] = (i / 700) % 4 == 3 ? (i % 2 ? INT32_MAX : INT32_MIN) : static_cast<int32_t>(tone * 2147483647.0);
  }
  return v;
}

TEST(POWrDither, EveryTypeAndWordLengthMatchesTheDefinitionSampleForSample) {
  // Blocks of odd lengths, so that state carried between blocks counts.
  const size_t blocks[] = {1, 777, 2048, 5, 3000};
  for (int32_t type : {1, 2, 3}) {
    for (int32_t w : {8, 16, 24}) {
      for (int32_t seed : {0, 1}) {
        CPOWrDither dither(seed);
        ASSERT_EQ(dither.Configure(w, type, 44100), 0);
        reference::Dither expected(type, w, seed);
        uint32_t inputSeed = 5;
        for (size_t n : blocks) {
          const std::vector<int32_t> input = Wandering(n, inputSeed++);
          const std::vector<int32_t> want = expected.Block(input);
          ASSERT_EQ(Dither(dither, input), want) << "type " << type << ", " << w << " bits, seed " << seed;
          ASSERT_EQ(dither.TakeClipFlag(), expected.clipped) << "type " << type << ", " << w << " bits";
          expected.clipped = false;
        }
      }
    }
  }
}

TEST(POWrDither, APairDitheredTogetherMatchesEachDitheredAlone) {
  for (int32_t type : {1, 2, 3}) {
    for (double rate : {44100.0, 96000.0}) {
      CPOWrDither a(0), b(1), soloA(0), soloB(1);
      for (CPOWrDither* d : {&a, &b, &soloA, &soloB}) ASSERT_EQ(d->Configure(16, type, rate), 0);
      for (uint32_t block = 0; block < 3; ++block) {
        std::vector<int32_t> left = Wandering(1500, block), right = Wandering(1500, block + 10);
        const std::vector<int32_t> wantLeft = Dither(soloA, left), wantRight = Dither(soloB, right);
        CPOWrDither::ProcessPair(a, left.data(), b, right.data(), static_cast<int32_t>(left.size()));
        ASSERT_EQ(left, wantLeft) << "type " << type << " at " << rate;
        ASSERT_EQ(right, wantRight) << "type " << type << " at " << rate;
        EXPECT_EQ(a.TakeClipFlag(), soloA.TakeClipFlag());
        EXPECT_EQ(b.TakeClipFlag(), soloB.TakeClipFlag());
      }
    }
  }
}

// The pair kernel runs long stretches of both channels together, leaving
// them for the saturating steps where a value leaves 32 bits and returning
// afterwards; its word length decides how far the errors reach. Blocks of
// lengths around its stretch and noise group sizes end and start them
// anywhere.
TEST(POWrDither, APairMatchesEachAloneAtEveryWordLengthOverLongBlocks) {
  const size_t blocks[] = {4099, 1, 255, 257, 7, 8, 9, 2560, 3};
  for (int32_t type : {2, 3}) {
    for (double rate : {44100.0, 96000.0}) {
      for (int32_t w : {8, 12, 16, 20, 24}) {
        CPOWrDither a(3), b(4), soloA(3), soloB(4);
        for (CPOWrDither* d : {&a, &b, &soloA, &soloB}) ASSERT_EQ(d->Configure(w, type, rate), 0);
        uint32_t seed = 20;
        for (size_t n : blocks) {
          std::vector<int32_t> left = Wandering(n, seed), right = Wandering(n, seed + 100);
          ++seed;
          const std::vector<int32_t> wantLeft = Dither(soloA, left), wantRight = Dither(soloB, right);
          CPOWrDither::ProcessPair(a, left.data(), b, right.data(), static_cast<int32_t>(n));
          ASSERT_EQ(left, wantLeft) << "type " << type << " at " << rate << ", " << w << " bits, block " << n;
          ASSERT_EQ(right, wantRight) << "type " << type << " at " << rate << ", " << w << " bits, block " << n;
          ASSERT_EQ(a.TakeClipFlag(), soloA.TakeClipFlag());
          ASSERT_EQ(b.TakeClipFlag(), soloB.TakeClipFlag());
        }
      }
    }
  }
}

}  // namespace
