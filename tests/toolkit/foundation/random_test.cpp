#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "toolkit/foundation/random.h"

namespace {

// An independent transcription of the portable subtractive generator: a
// table of 55 words, drawn from the top down, written with pointers.
class ReferenceGenerator {
public:
    explicit ReferenceGenerator(int32_t seed) {
        const auto diff = [](int64_t x, int64_t y) { return static_cast<int32_t>((x - y) & 0x7FFFFFFF); };
        int32_t prev = seed & 0x7FFFFFFF, next = 1;
        uint32_t s = static_cast<uint32_t>(prev);
        a_[55] = prev;
        for (int i = 21; i; i = (i + 21) % 55) {
            a_[i] = next;
            next = diff(prev, next);
            s = (s & 1) ? 0x40000000u + (s >> 1) : s >> 1;
            next = diff(next, static_cast<int32_t>(s));
            prev = a_[i];
        }
        for (int k = 0; k < 5; ++k) Cycle();
    }
    int32_t Next() {
        if (pos_ == 0) return Cycle();
        return a_[pos_--];
    }

private:
    int32_t Cycle() {
        int32_t* ii = &a_[1];
        for (int32_t* jj = &a_[32]; jj <= &a_[55]; ++ii, ++jj) *ii = (*ii - *jj) & 0x7FFFFFFF;
        for (int32_t* jj = &a_[1]; ii <= &a_[55]; ++ii, ++jj) *ii = (*ii - *jj) & 0x7FFFFFFF;
        pos_ = 54;
        return a_[55];
    }
    int32_t a_[56] = {};
    int pos_ = 0;
};

TEST(Random, SelfTestPassesAndLeavesTheReferenceState) {
    EXPECT_EQ(GRandomSelfTest(), 0);
    // The published values, checked again from outside.
    GRandomInit(-314159);
    EXPECT_EQ(GRandomNext(), 119318998);
    for (int i = 0; i < 133; ++i) GRandomNext();
    EXPECT_EQ(GRandomUniform(0x55555555), 748103812);
}

TEST(Random, SequencesMatchTheReferenceAcrossRefills) {
    for (int32_t seed : {0, 1, 12345, -314159, INT32_MIN, INT32_MAX}) {
        GRandomInit(seed);
        ReferenceGenerator reference(seed);
        for (int i = 0; i < 500; ++i) ASSERT_EQ(GRandomNext(), reference.Next()) << "seed " << seed << " draw " << i;
    }
}

TEST(Random, InitAnswersTheScrambledSeed) {
    EXPECT_EQ(GRandomInit(0), 1);  // a scrambled 0 answers 1
    // Seed 2 rotates right 54 times within 31 bits: bit 1 moves to bit
    // (1 - 54) mod 31 = 9.
    EXPECT_EQ(GRandomInit(2), 1 << 9);
    GRandomSeed(2);
    EXPECT_EQ(GRandomGetBitState(), 1u << 9);
}

TEST(Random, SameSeedSameSequence) {
    GRandomSeed(777);
    std::vector<int32_t> first;
    for (int i = 0; i < 100; ++i) first.push_back(GRandomUniform(1000));
    GRandomSeed(777);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(GRandomUniform(1000), first[i]);
}

TEST(Random, UniformOfOneOrLessDrawsNothing) {
    for (int32_t m : {1, 0, -5}) {
        GRandomInit(99);
        EXPECT_EQ(GRandomUniform(m), 0);
        ReferenceGenerator reference(99);
        EXPECT_EQ(GRandomNext(), reference.Next()) << m;
    }
}

TEST(Random, UniformRejectsTheTopRemainder) {
    // m = 2^30 + 1: t = 2^31 - (2^31 mod m) = 2^31 - (2^30 - 1), so raw
    // values at or above t are drawn again.
    const int32_t m = (1 << 30) + 1;
    const uint32_t limit = 0x80000000u - (0x80000000u % static_cast<uint32_t>(m));
    GRandomInit(4242);
    ReferenceGenerator reference(4242);
    for (int i = 0; i < 200; ++i) {
        uint32_t raw;
        do raw = static_cast<uint32_t>(reference.Next());
        while (raw >= limit);
        ASSERT_EQ(GRandomUniform(m), static_cast<int32_t>(raw % static_cast<uint32_t>(m)));
    }
}

TEST(Random, RangeDoubleAndFloatScaleUniformDraws) {
    GRandomInit(5);
    ReferenceGenerator reference(5);
    EXPECT_EQ(GRandomRange(10, 20), 10 + static_cast<int32_t>(static_cast<uint32_t>(reference.Next()) % 10));
    const int32_t raw = reference.Next();  // every raw value < 2^31 - 1 is kept
    EXPECT_DOUBLE_EQ(GRandomDouble(3.0), (raw % 0x7FFFFFFF) * 3.0 / 2147483648.0);
    for (int i = 0; i < 1000; ++i) {
        const double d = GRandomDouble(2.5);
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 2.5);
        const float f = GRandomFloat(1.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
}

TEST(Random, GaussHasTheAskedSpreadAndPairsItsDraws) {
    GRandomSeed(31337);
    const int count = 200000;
    double sum = 0, squares = 0;
    for (int i = 0; i < count; ++i) {
        const double g = GRandomGauss(2.0);
        sum += g;
        squares += g * g;
    }
    const double mean = sum / count;
    const double variance = squares / count - mean * mean;
    EXPECT_NEAR(mean, 0.0, 0.03);
    EXPECT_NEAR(variance, 4.0, 0.08);

    // The first of a pair is v*f*x, the cached second u*f*x keeps the x of
    // the call that made it.
    GRandomInit(8);
    const double first = GRandomGauss(1.0);
    const double second = GRandomGauss(1000.0);
    GRandomInit(8);
    const double firstAgain = GRandomGauss(10.0);
    const double secondAgain = GRandomGauss(1.0);
    EXPECT_NEAR(firstAgain, first * 10.0, 1e-9);
    EXPECT_NEAR(secondAgain, second * 10.0, 1e-9);
}

TEST(Random, GaussRangeStaysInsideItsBounds) {
    GRandomSeed(1);
    double low = 10, high = 0;
    for (int i = 0; i < 20000; ++i) {
        const double value = GRandomGaussRange(0, 10, 1, 3);
        ASSERT_GE(value, 0.0);
        ASSERT_LE(value, 10.0);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // Centred on 5 with sigma 5/3.
    EXPECT_LT(low, 2.0);
    EXPECT_GT(high, 8.0);
    // No spread: the middle of the range.
    EXPECT_EQ(GRandomGaussRange(2, 4, 0, 3), 3.0);
    EXPECT_EQ(GRandomGaussRange(2, 4, 1, 0), 3.0);
}

TEST(Random, BitGeneratorShiftsItsRegister) {
    struct Case {
        uint32_t state;
        int bit;
        uint32_t after;
    };
    const Case cases[] = {
        {0x20000, 1, ((0x20000u ^ 0x13u) << 1) | 1u},
        {0x40000, 0, 0x80000},       // bits above 17 are not masked
        {0x60013, 1, ((0x60013u ^ 0x13u) << 1) | 1u},
        {0x80000000u, 0, 1},         // shifted out to 0 becomes 1
        {0, 0, 1},
        {1, 0, 2},
    };
    for (const Case& c : cases) {
        GRandomSetBitState(c.state);
        EXPECT_EQ(GRandomBit(), c.bit) << std::hex << c.state;
        EXPECT_EQ(GRandomGetBitState(), c.after) << std::hex << c.state;
    }
}

}  // namespace
