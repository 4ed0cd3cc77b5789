// The correlation meter's measurement: the weighted sums, the correlation
// and balance read-outs, the holds with their fall-back, the pairs and the
// data exchange the editors read. Expected values follow from the
// definitions (sum L*R / sqrt(sum L^2 * sum R^2), 2b / (a + b) - 1, the
// one-pole fall), computed here in double precision.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "dsp/correlation_dsp.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kRate = 44100.0f;
using R = CCorrelationDSP::Request;
using Channels = std::vector<std::vector<float>>;

long Frames(double seconds) { return static_cast<long>(seconds * kRate); }

std::vector<float> Sine(long frames, double hz = 441.0, double gain = 0.5) {
    std::vector<float> out(frames);
    for (long i = 0; i < frames; ++i) out[i] = static_cast<float>(gain * std::sin(2.0 * M_PI * hz * i / kRate));
    return out;
}

std::vector<float> Scaled(const std::vector<float>& in, float gain) {
    std::vector<float> out(in);
    for (float& x : out) x *= gain;
    return out;
}

std::vector<float> Noise(long frames, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> out(frames);
    for (float& x : out) x = uniform(random);
    return out;
}

// Runs the channels through in blocks of `block` frames into separate
// outputs; answers the outputs.
Channels Feed(CCorrelationDSP& dsp, const Channels& ins, long block = 512) {
    Channels outs(ins.size(), std::vector<float>(ins[0].size(), 7.0f));
    for (size_t at = 0; at < ins[0].size(); at += block) {
        const long n = static_cast<long>(std::min<size_t>(block, ins[0].size() - at));
        std::vector<float*> in, out;
        for (size_t c = 0; c < ins.size(); ++c) {
            in.push_back(const_cast<float*>(ins[c].data()) + at);
            out.push_back(outs[c].data() + at);
        }
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), in.data(), out.data()};
        dsp.ProcessBlock(list);
    }
    return outs;
}

float Float(CCorrelationDSP& dsp, long request, long index = 0) {
    const void* answer = dsp.GetData(request, 4, index, false);
    EXPECT_NE(answer, nullptr) << request;
    float value = 0.0f;
    if (answer) std::memcpy(&value, answer, sizeof value);
    return value;
}

int32_t Long(CCorrelationDSP& dsp, long request) {
    const void* answer = dsp.GetData(request, 4, 0, false);
    EXPECT_NE(answer, nullptr) << request;
    int32_t value = -1;
    if (answer) std::memcpy(&value, answer, sizeof value);
    return value;
}

double SignedRoot(double v) { return v < 0.0 ? -std::sqrt(-v) : std::sqrt(v); }

TEST(CorrelationAnalyser, FollowsTheWeightedSumsSampleBySample) {
    // The sums of the definition, worked out here in double from the start
    // energies 1, 1 and cross 0, over blocks of uneven length.
    CCorrelationDSP dsp(kRate, 2, 1, 512);
    dsp.SetIntegrationTime(20.0f);
    const std::vector<float> left = Noise(3000, 1);
    std::vector<float> right = Noise(3000, 2);
    for (long i = 0; i < 3000; ++i) right[i] = 0.6f * right[i] - 0.8f * left[i];
    Feed(dsp, {left, right}, 333);
    const double d = std::pow(10.0, -1000.0 / (20.0 * kRate));
    double a = 1.0, b = 1.0, c = 0.0;
    for (long i = 0; i < 3000; ++i) {
        a = a * d + double(left[i]) * left[i];
        b = b * d + double(right[i]) * right[i];
        c = c * d + double(left[i]) * right[i];
    }
    EXPECT_NEAR(dsp.GetCorrelation(0), c / std::sqrt(a * b), 1e-5);
    EXPECT_NEAR(dsp.GetEnergy(0), a + b, 1e-4 * (a + b));
    const double x = 2.0 * b / (a + b) - 1.0;
    EXPECT_NEAR(dsp.GetBalance(0), std::fabs(x) * x, 1e-6);
}

// The values as the analyser defines them, plainly: a block's frames two
// at a time from its start (the second through d squared), an odd last
// frame alone; each value c|c| / (ab) rounded to float, 0 where ab <= 1e-10;
// a sample that is not finite counts as 0.
struct PlainCorrelation {
    double a = 1.0, b = 1.0, c = 0.0, d;
    explicit PlainCorrelation(double decay) : d(decay) {}

    static double Finite(float x) { return std::fabs(x) <= FLT_MAX ? x : 0.0; }
    float Squared(double sa, double sb, double sc) const {
        const double ab = sa * sb;
        return ab > 1e-10 ? static_cast<float>(sc * std::fabs(sc) / ab) : 0.0f;
    }
    // Answers the block's values.
    std::vector<float> Block(const float* l, const float* r, long frames) {
        std::vector<float> values;
        const double dd = d * d;
        long i = 0;
        for (; i + 2 <= frames; i += 2) {
            const double x0 = Finite(l[i]), y0 = Finite(r[i]), x1 = Finite(l[i + 1]), y1 = Finite(r[i + 1]);
            const double xx0 = x0 * x0, yy0 = y0 * y0, xy0 = x0 * y0;
            values.push_back(Squared(a * d + xx0, b * d + yy0, c * d + xy0));
            a = a * dd + (xx0 * d + x1 * x1);
            b = b * dd + (yy0 * d + y1 * y1);
            c = c * dd + (xy0 * d + x1 * y1);
            values.push_back(Squared(a, b, c));
        }
        if (i < frames) {
            const double x = Finite(l[i]), y = Finite(r[i]);
            a = a * d + x * x;
            b = b * d + y * y;
            c = c * d + x * y;
            values.push_back(Squared(a, b, c));
        }
        return values;
    }
};

TEST(CorrelationAnalyser, ValuesEqualThePlainDefinitionToTheBit) {
    // Blocks of every length from 1 to 64 in turn, over noise laced with
    // values that are not finite, signed zeros, extremes and runs of
    // silence long enough for the sums to fall below the threshold.
    // Both encodings of the vector path, each against the plain definition.
    for (bool sseOnly : {false, true}) {
        CCorrelationAnalyser::ForceSseEncoding(sseOnly);
        constexpr long kMaxBlock = 64;
        CCorrelationDSP dsp(kRate, 2, 1, kMaxBlock);
        dsp.SetIntegrationTime(0.05f);
        std::vector<float> left = Noise(40000, 3), right = Noise(40000, 4);
        const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(), -0.0f, 0.0f, FLT_MAX, -FLT_MAX,
                                  FLT_MIN, 1e-30f};
        std::mt19937 random(5);
        for (long i = 0; i + 5 < 40000; i += 37) {
            left[i] = specials[random() % std::size(specials)];
            right[i + 5] = specials[random() % std::size(specials)];
        }
        std::fill(left.begin() + 20000, left.begin() + 30000, 0.0f);
        std::fill(right.begin() + 20000, right.begin() + 30000, 0.0f);
        for (long i = 15000; i < 16000; ++i) right[i] = -left[i];

        PlainCorrelation plain(dsp.Analyser(0)->Decay());
        float lowest = 0.0f;  // the latched lowest value starts at the reset value 0
        std::vector<float> out(kMaxBlock * 2);
        long at = 0;
        for (long length = 1; at < 40000; length = length % kMaxBlock + 1) {
            const long n = std::min(length, 40000 - at);
            float* ins[] = {left.data() + at, right.data() + at};
            float* outs[] = {out.data(), out.data() + kMaxBlock};
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), ins, outs};
            dsp.ProcessBlock(list);
            const std::vector<float> values = plain.Block(left.data() + at, right.data() + at, n);
            for (float v : values) lowest = std::min(lowest, v);
            const float last = CCorrelationAnalyser::SignedRoot(values.back());
            const float correlation = dsp.GetCorrelation(0), latched = dsp.GetLowestLatched(0);
            const float expectedLatched = CCorrelationAnalyser::SignedRoot(lowest);
            const char* encoding = sseOnly ? ", SSE" : "";
            ASSERT_EQ(std::memcmp(&correlation, &last, sizeof last), 0) << "block at " << at << " of " << n << encoding;
            ASSERT_EQ(std::memcmp(&latched, &expectedLatched, sizeof latched), 0)
                << "block at " << at << " of " << n << encoding;
            at += n;
        }
    }
    CCorrelationAnalyser::ForceSseEncoding(false);
}

// A hold followed sample by sample as defined: a new extreme is taken at
// once and restarts the count; once the count has run out the value falls
// by v = v (1 - f) + m f (plus a tiny guard).
struct PlainHold {
    double value = 0.0;
    long counter;
    PlainHold(long hold) : counter(hold) {}
    void Follow(float m, bool beyond, long hold, double fall) {
        if (beyond) {
            value = m;
            counter = hold;
            return;
        }
        if (counter > 0) --counter;
        if (counter <= 0) value = value * (1.0 - fall) + (m * fall + 1e-10);
    }
};

TEST(CorrelationAnalyser, HoldsFollowThePlainDefinitionThroughRenewalsAndFalls) {
    // Short holds and falls over a correlation that keeps swinging, in
    // blocks of many lengths: the holds renew, run out and fall in the
    // middle of blocks, across block ends and for whole blocks. The grouped
    // falling steps may round differently in the last bits of a double.
    for (float holdMs : {0.5f, 30.0f}) {
        CCorrelationDSP dsp(kRate, 2, 1, 512);
        dsp.SetIntegrationTime(3.0f);
        dsp.SetHoldTime(holdMs);
        dsp.SetFallTime(5.0f);
        dsp.ResetHolds();  // the counts start from the new hold time
        const long hold = dsp.Analyser(0)->HoldSamples();
        const double fall = dsp.Analyser(0)->FallCoefficient();
        std::vector<float> left = Noise(60000, 8), right = Noise(60000, 9);
        for (long i = 0; i < 60000; ++i)
            right[i] = float((i / 3000) % 3) * 0.5f * right[i] + ((i / 5000) % 2 ? 1.0f : -1.0f) * left[i];
        PlainCorrelation plain(dsp.Analyser(0)->Decay());
        PlainHold lowest(hold), highest(hold);
        std::vector<float> out(1024);
        long at = 0;
        for (long length = 1; at < 60000; length = (length * 7 + 3) % 512 + 1) {
            const long n = std::min(length, 60000 - at);
            float* ins[] = {left.data() + at, right.data() + at};
            float* outs[] = {out.data(), out.data() + 512};
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), ins, outs};
            dsp.ProcessBlock(list);
            for (float m : plain.Block(left.data() + at, right.data() + at, n)) {
                lowest.Follow(m, lowest.value > m, hold, fall);
                highest.Follow(m, m > highest.value, hold, fall);
            }
            ASSERT_NEAR(dsp.GetLowestHold(0), SignedRoot(lowest.value), 1e-6) << holdMs << " ms, block at " << at;
            ASSERT_NEAR(dsp.GetHighestHold(0), SignedRoot(highest.value), 1e-6) << holdMs << " ms, block at " << at;
            at += n;
        }
    }
}

// A hold as the analyser takes a block, to the bit: the value in double
// within the block and in float between blocks; while the count has run
// out and four frames of the block remain, four
// falling steps at once, v k^4 + ((t0 k + t1) k + t2) k + t3, when v,
// v k + t0, v k^2 + (t0 k + t1) and v k^3 + ((t0 k + t1) k + t2) renew
// nothing; otherwise PlainHold's step. t = m f + 1e-10 and k = 1 - f.
struct GroupedHold {
    bool highest;
    double value = 0.0;
    long counter;
    GroupedHold(bool isHighest, long hold) : highest(isHighest), counter(hold) {}
    bool Beyond(double m, double held) const { return highest ? m > held : held > m; }
    void Block(const std::vector<float>& m, long hold, double fall) {
        const double k = 1.0 - fall, k2 = k * k;
        const auto t = [&](size_t i) { return m[i] * fall + 1e-10; };
        value = static_cast<float>(value);
        for (size_t i = 0; i < m.size();) {
            if (counter <= 0 && i + 4 <= m.size()) {
                const double s1 = t(i) * k + t(i + 1), s2 = s1 * k + t(i + 2);
                const double v1 = value * k + t(i), v2 = value * k2 + s1, v3 = value * (k2 * k) + s2;
                if (!Beyond(m[i], value) && !Beyond(m[i + 1], v1) && !Beyond(m[i + 2], v2) && !Beyond(m[i + 3], v3)) {
                    value = value * (k2 * k2) + (s2 * k + t(i + 3));
                    i += 4;
                    continue;
                }
            }
            if (Beyond(m[i], value)) {
                value = m[i];
                counter = hold;
            } else {
                if (counter > 0) --counter;
                if (counter <= 0) value = value * k + t(i);
            }
            ++i;
        }
    }
};

TEST(CorrelationAnalyser, HoldsEqualTheGroupedDefinitionToTheBit) {
    // Blocks that only count down, only renew, renew and then count, run
    // out within themselves and fall from their start with and without a
    // new extreme, over a correlation that swings and one that barely
    // moves; holds shorter and longer than a block. Both encodings.
    struct Case {
        float holdMs, fallMs, integrationMs;
        bool steady;
    };
    const Case cases[] = {{30.0f, 5.0f, 3.0f, false},     {30.0f, 1500.0f, 3.0f, false}, {0.5f, 50.0f, 3.0f, false},
                          {2000.0f, 1500.0f, 50.0f, true}, {30.0f, 300.0f, 20.0f, true},  {-1.0f, 50.0f, 3.0f, false}};
    for (bool sseOnly : {false, true}) {
        CCorrelationAnalyser::ForceSseEncoding(sseOnly);
        for (const Case& c : cases) {
            CCorrelationDSP dsp(kRate, 2, 1, 512);
            dsp.SetIntegrationTime(c.integrationMs);
            dsp.SetHoldTime(c.holdMs);
            dsp.SetFallTime(c.fallMs);
            dsp.ResetHolds();  // the counts start from the new hold time
            const long hold = dsp.Analyser(0)->HoldSamples();
            const double fall = dsp.Analyser(0)->FallCoefficient();
            const long frames = Frames(c.steady ? 6.0 : 1.5);
            std::vector<float> left = Noise(frames, 10), right = Noise(frames, 11);
            for (long i = 0; i < frames; ++i) {
                // Steady: the same signal on both sides but for a faint
                // noise, under a slow swell; else swinging as above.
                right[i] = c.steady ? left[i] + 1e-3f * right[i]
                                    : float((i / 3000) % 3) * 0.5f * right[i] + ((i / 5000) % 2 ? 1.0f : -1.0f) * left[i];
                const float swell = c.steady ? 0.2f + 0.8f * float(i % 88200) / 88200.0f : 1.0f;
                left[i] *= swell;
                right[i] *= swell;
            }
            PlainCorrelation plain(dsp.Analyser(0)->Decay());
            GroupedHold lowest(false, hold), highest(true, hold);
            std::vector<float> out(1024);
            long at = 0;
            for (long block = 0; at < frames; ++block) {
                // Mostly whole blocks, every fifth one of another length.
                const long n = std::min(block % 5 == 4 ? (block * 37) % 511 + 1 : 512L, frames - at);
                float* ins[] = {left.data() + at, right.data() + at};
                float* outs[] = {out.data(), out.data() + 512};
                TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), ins, outs};
                dsp.ProcessBlock(list);
                const std::vector<float> values = plain.Block(left.data() + at, right.data() + at, n);
                lowest.Block(values, hold, fall);
                highest.Block(values, hold, fall);
                const float gotLowest = dsp.GetLowestHold(0), gotHighest = dsp.GetHighestHold(0);
                const float wantLowest = CCorrelationAnalyser::SignedRoot(static_cast<float>(lowest.value));
                const float wantHighest = CCorrelationAnalyser::SignedRoot(static_cast<float>(highest.value));
                ASSERT_EQ(std::memcmp(&gotLowest, &wantLowest, sizeof gotLowest), 0)
                    << c.holdMs << " ms, " << c.fallMs << " ms fall, block at " << at << (sseOnly ? ", SSE" : "");
                ASSERT_EQ(std::memcmp(&gotHighest, &wantHighest, sizeof gotHighest), 0)
                    << c.holdMs << " ms, " << c.fallMs << " ms fall, block at " << at << (sseOnly ? ", SSE" : "");
                at += n;
            }
        }
    }
    CCorrelationAnalyser::ForceSseEncoding(false);
}

TEST(CorrelationAnalyser, DecayFallsToATenthAfterTheIntegrationTime) {
    CCorrelationDSP dsp(kRate, 2, 1, 512);
    const CCorrelationAnalyser& analyser = *dsp.Analyser(0);
    EXPECT_FLOAT_EQ(analyser.IntegrationTime(), 1500.0f);
    EXPECT_NEAR(analyser.Decay(), 0.9999652, 5e-8);
    EXPECT_NEAR(std::pow(analyser.Decay(), 1.5 * kRate), 0.1, 1e-9);
    EXPECT_NEAR(analyser.FallCoefficient(), 1.0 - std::pow(10.0, -1000.0 / (1500.0 * kRate)), 1e-9);
    EXPECT_EQ(analyser.HoldSamples(), 132300);  // 3000 ms
    // Refused times keep the previous coefficients.
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        dsp.SetIntegrationTime(bad);
        dsp.SetFallTime(bad);
        EXPECT_NEAR(analyser.Decay(), 0.9999652, 5e-8) << bad;
        EXPECT_FLOAT_EQ(analyser.IntegrationTime(), 1500.0f);
    }
}

struct ReadingCase {
    const char* what;
    float leftGain, rightGain;  // of one sine; 0 leaves the channel silent
    float correlation, balance, display;
};

TEST(CorrelationAnalyser, ReadsCorrelationBalanceAndDisplayValue) {
    // x = 2b / (a + b) - 1 answered as |x| x: three times the right energy
    // gives x = 0.5 and 0.25; one side alone gives x = -1 or +1.
    const ReadingCase cases[] = {
        {"equal", 0.5f, 0.5f, 1.0f, 0.0f, 1.0f},
        {"inverted", 0.5f, -0.5f, -1.0f, 0.0f, -1.0f},
        {"left only", 0.5f, 0.0f, 0.0f, -1.0f, 1.000001f},
        {"right only", 0.0f, 0.5f, 0.0f, 1.0f, 1.000001f},
        {"right energy x 3", 0.5f, 0.5f * std::sqrt(3.0f), 1.0f, 0.25f, 1.0f},
    };
    for (const ReadingCase& c : cases) {
        CCorrelationDSP dsp(kRate, 2, 1, 512);
        dsp.SetIntegrationTime(50.0f);
        const std::vector<float> sine = Sine(Frames(1.0), 441.0, 1.0);
        Feed(dsp, {Scaled(sine, c.leftGain), Scaled(sine, c.rightGain)});
        EXPECT_NEAR(dsp.GetCorrelation(0), c.correlation, 1e-4) << c.what;
        EXPECT_NEAR(dsp.GetBalance(0), c.balance, 1e-4) << c.what;
        EXPECT_NEAR(dsp.GetDisplayCorrelation(0), c.display, 1e-4) << c.what;
    }
    // Two unrelated noises.
    CCorrelationDSP dsp(kRate, 2, 1, 512);
    Feed(dsp, {Noise(Frames(4.0), 3), Noise(Frames(4.0), 4)});
    EXPECT_NEAR(dsp.GetCorrelation(0), 0.0f, 0.1f);
}

// Inverted signals for `dip` seconds, then identical ones: the value runs
// from -1 to +1 within a few milliseconds at a 2 ms integration time.
Channels DipThenMono(double dip, double after) {
    const std::vector<float> sine = Sine(Frames(dip + after));
    std::vector<float> right(sine);
    for (long i = 0; i < Frames(dip); ++i) right[i] = -right[i];
    return {sine, right};
}

// The lowest hold, squared with its sign, after `k` samples of falling
// towards a steady +1 from -1: 1 - 2 (1 - f)^k.
double FallenFromMinusOne(double fall, double k) { return 1.0 - 2.0 * std::pow(1.0 - fall, k); }

TEST(CorrelationAnalyser, HoldsTheLowestValueThenFallsBack) {
    CCorrelationDSP dsp(kRate, 2, 1, 64);
    dsp.SetIntegrationTime(2.0f);
    dsp.SetHoldTime(2000.0f);
    dsp.SetFallTime(1500.0f);
    const double fall = dsp.Analyser(0)->FallCoefficient();
    // Through the dip and 1.9 s of mono: still held at the bottom.
    // The minimum is reached in the dip's first samples; the hold counts from there.
    Feed(dsp, DipThenMono(0.2, 1.7), 64);
    EXPECT_NEAR(dsp.GetLowestHold(0), -1.0f, 1e-3);
    EXPECT_NEAR(dsp.GetHighestHold(0), 1.0f, 1e-3);
    EXPECT_NEAR(dsp.GetLowestLatched(0), -1.0f, 1e-3);
    // 2 s hold plus 1.5 s fall after the last new minimum: 90 % of the way.
    const std::vector<float> mono = Sine(Frames(1.6));
    Feed(dsp, {mono, mono}, 64);
    const double fallen = Frames(1.9) + Frames(1.6) - Frames(2.0);
    // The fall runs in single precision, one small step per sample: its
    // rounding adds up to a few thousandths over 1.5 s. A hold that ended
    // 0.1 s early or late would be 0.03 away.
    EXPECT_NEAR(dsp.GetLowestHold(0), SignedRoot(FallenFromMinusOne(fall, fallen)), 5e-3);
    EXPECT_NEAR(dsp.GetLowestHold(0), std::sqrt(0.8), 5e-3);
    // The latched lowest value stays; a latch takes the current hold.
    EXPECT_NEAR(dsp.GetLowestLatched(0), -1.0f, 1e-3);
    dsp.LatchLowest();
    EXPECT_FLOAT_EQ(dsp.GetLowestLatched(0), dsp.GetLowestHold(0));
}

TEST(CorrelationAnalyser, EndlessAndSwitchedOffHolds) {
    // A negative hold time never falls back until the holds are reset.
    CCorrelationDSP endless(kRate, 2, 1, 512);
    endless.SetIntegrationTime(2.0f);
    endless.SetHoldTime(-1.0f);
    EXPECT_EQ(endless.Analyser(0)->HoldSamples(), CCorrelationAnalyser::kEndlessHold);
    Feed(endless, DipThenMono(0.2, 10.0));
    EXPECT_NEAR(endless.GetLowestHold(0), -1.0f, 1e-3);
    endless.ResetHolds();
    EXPECT_NEAR(endless.GetLowestHold(0), 1.0f, 1e-3);
    endless.Clear();
    EXPECT_EQ(endless.GetLowestHold(0), 0.0f);
    EXPECT_EQ(endless.GetCorrelation(0), 0.0f);
    EXPECT_NEAR(endless.GetLowestLatched(0), -1.0f, 1e-3);  // a clear keeps the latched value

    // Below one sample of hold, the holds and the latched value stay where
    // they are while the correlation still follows the signal.
    for (float holdMs : {0.0f, 0.01f}) {
        CCorrelationDSP off(kRate, 2, 1, 512);
        off.SetIntegrationTime(2.0f);
        off.SetHoldTime(holdMs);
        EXPECT_EQ(off.Analyser(0)->HoldSamples(), 0);
        Feed(off, DipThenMono(0.2, 0.2));
        EXPECT_NEAR(off.GetCorrelation(0), 1.0f, 1e-3) << holdMs;
        EXPECT_EQ(off.GetLowestHold(0), 0.0f) << holdMs;
        EXPECT_EQ(off.GetHighestHold(0), 0.0f) << holdMs;
        EXPECT_EQ(off.GetLowestLatched(0), 0.0f) << holdMs;
    }
}

TEST(CorrelationDSP, RefusesImpossibleConfigurations) {
    struct Case {
        long channels, pairs, maxBlock;
        bool refused;
    };
    const Case cases[] = {
        {2, 1, 512, false}, {6, 4, 512, false}, {1, 2, 512, false}, {3, 1, 512, true}, {1, 1, 512, true},
        {6, 1, 512, true},  {2, 0, 512, true},  {0, 2, 512, true},  {2, 1, 0, true},   {2, 1, 16384, true},
    };
    for (const Case& c : cases) {
        if (c.refused)
            EXPECT_THROW(CCorrelationDSP(kRate, c.channels, c.pairs, c.maxBlock), GSysMemoryException) << c.channels;
        else
            EXPECT_NO_THROW(CCorrelationDSP(kRate, c.channels, c.pairs, c.maxBlock)) << c.channels;
    }
}

TEST(CorrelationDSP, SwappedStereoPairFlipsTheBalance) {
    const std::vector<float> sine = Sine(Frames(1.0));
    const Channels louderRight = {sine, Scaled(sine, std::sqrt(3.0f))};
    CCorrelationDSP straight(kRate, 2, 1, 512), swapped(kRate, 2, 1, 512);
    ASSERT_TRUE(swapped.SetPair(0, 1, 0));
    Feed(straight, louderRight);
    Feed(swapped, louderRight);
    EXPECT_NEAR(straight.GetBalance(0), 0.25f, 1e-3);
    EXPECT_NEAR(swapped.GetBalance(0), -0.25f, 1e-3);
    EXPECT_FLOAT_EQ(straight.GetCorrelation(0), swapped.GetCorrelation(0));
    // The stereo path reads its pair untested, so only channels 0 and 1 pass.
    for (auto [left, right] : {std::pair{0L, 2L}, {-1L, 1L}, {-2L, 1L}, {0L, 0L}}) {
        EXPECT_EQ(straight.SetPair(0, left, right), left == right) << left << " " << right;
    }
    EXPECT_FALSE(straight.SetPair(1, 0, 1));
}

TEST(CorrelationDSP, SumOfSelectedChannelsAgainstAChannel) {
    const long n = Frames(0.5);
    Channels six(6, std::vector<float>(n, 0.0f));
    six[0] = Sine(n, 441.0, 0.3);
    six[1] = Noise(n, 5);
    six[2] = Noise(n, 6);  // not a member: must not enter the sum
    for (long i = 0; i < n; ++i) six[3][i] = -(six[0][i] + six[1][i]);
    six[4] = Noise(n, 7);
    CCorrelationDSP dsp(kRate, 6, 3, 512);
    dsp.SetIntegrationTime(50.0f);
    ASSERT_TRUE(dsp.SetPair(0, CCorrelationDSP::kSumMember, 3));
    ASSERT_TRUE(dsp.SetPair(1, 4, 4));
    EXPECT_FALSE(dsp.SetPair(2, 0, 6));
    EXPECT_FALSE(dsp.SetPair(2, -3, 0));
    dsp.SetSumMember(0, true);
    dsp.SetSumMember(1, true);
    dsp.SetSumMember(7, true);  // out of range: ignored
    const Channels outs = Feed(dsp, six);
    EXPECT_NEAR(dsp.GetCorrelation(0), -1.0f, 1e-4);
    EXPECT_NEAR(dsp.GetCorrelation(1), 1.0f, 1e-4);
    EXPECT_EQ(dsp.GetCorrelation(2), 0.0f);  // pair 2 has no members: skipped
    EXPECT_EQ(dsp.GetEnergy(2), 2.0f);
    EXPECT_EQ(outs, six);  // the audio passes through unchanged
}

TEST(CorrelationDSP, ExchangeAnswersRangeCheckedPerObject) {
    CCorrelationDSP dsp(kRate, 2, 1, 512), other(kRate, 2, 1, 512);
    dsp.SetIntegrationTime(5.0f);
    const std::vector<float> sine = Sine(Frames(0.2));
    Feed(dsp, {sine, Scaled(sine, -1.0f)});
    EXPECT_NEAR(Float(dsp, R::kCorrelation), -1.0f, 1e-4);
    EXPECT_NEAR(Float(dsp, R::kLowestHold), -1.0f, 1e-4);
    EXPECT_NEAR(Float(dsp, R::kHighestHold), 0.0f, 1e-4);
    EXPECT_NEAR(Float(dsp, R::kLowestLatched), -1.0f, 1e-4);
    // A second object's answer does not overwrite the first one's cell.
    const void* mine = dsp.GetData(R::kCorrelation, 4, 0, false);
    other.GetData(R::kCorrelation, 4, 0, false);
    float kept;
    std::memcpy(&kept, mine, sizeof kept);
    EXPECT_NEAR(kept, -1.0f, 1e-4);
    // Pair indexes out of range read 0; sizes above the cell and unknown requests answer null.
    for (long index : {-1L, 1L, 1000L}) EXPECT_EQ(Float(dsp, R::kCorrelation, index), 0.0f) << index;
    EXPECT_EQ(dsp.GetData(R::kCorrelation, 8, 0, false), nullptr);
    for (long request : {0L, 11L, -5L}) EXPECT_EQ(dsp.GetData(request, 4, 0, false), nullptr) << request;
    // The swap flag reverses the four bytes.
    const float value = Float(dsp, R::kCorrelation);
    uint32_t bits, swappedBits;
    std::memcpy(&bits, &value, 4);
    std::memcpy(&swappedBits, dsp.GetData(R::kCorrelation, 4, 0, true), 4);
    EXPECT_EQ(swappedBits, __builtin_bswap32(bits));
    // Seconds since the last block: just now.
    const float seconds = Float(dsp, R::kSecondsSinceBlock);
    EXPECT_GE(seconds, 0.0f);
    EXPECT_LT(seconds, 5.0f);
}

TEST(CorrelationDSP, NewDataIsTakenOnce) {
    CCorrelationDSP dsp(kRate, 2, 1, 512);
    EXPECT_EQ(Long(dsp, R::kNewData), 1);  // set at construction
    EXPECT_EQ(Long(dsp, R::kTakeNewData), 1);
    EXPECT_EQ(Long(dsp, R::kTakeNewData), 0);
    EXPECT_EQ(Long(dsp, R::kNewData), 0);
    Feed(dsp, {Sine(512), Sine(512)});
    EXPECT_EQ(Long(dsp, R::kNewData), 1);
    EXPECT_EQ(Long(dsp, R::kTakeNewData), 1);
    EXPECT_EQ(Long(dsp, R::kTakeNewData), 0);
}

TEST(CorrelationDSP, RequestsAreCarriedOutByTheNextBlock) {
    CCorrelationDSP dsp(kRate, 2, 1, 512);
    dsp.SetIntegrationTime(2.0f);
    Feed(dsp, DipThenMono(0.1, 0.1));
    ASSERT_NEAR(dsp.GetLowestHold(0), -1.0f, 1e-3);
    dsp.LatchLowest();
    const Channels mono = {Sine(512), Sine(512)};

    // Reset of the holds: still held until the audio thread's next block.
    dsp.GetData(R::kResetHolds, 4, 0, false);
    EXPECT_NEAR(dsp.GetLowestHold(0), -1.0f, 1e-3);
    Feed(dsp, mono);
    EXPECT_NEAR(dsp.GetLowestHold(0), 1.0f, 1e-3);
    EXPECT_NEAR(dsp.GetLowestLatched(0), -1.0f, 1e-3);

    // A latch takes the hold at the next block.
    dsp.GetData(R::kLatchLowest, 4, 0, false);
    EXPECT_NEAR(dsp.GetLowestLatched(0), -1.0f, 1e-3);
    Feed(dsp, mono);
    EXPECT_NEAR(dsp.GetLowestLatched(0), 1.0f, 1e-3);

    // A clear reads as done at once (playback may have stopped) and sets new data.
    Long(dsp, R::kTakeNewData);
    dsp.GetData(R::kClear, 4, 0, false);
    EXPECT_EQ(Long(dsp, R::kNewData), 1);
    EXPECT_EQ(Float(dsp, R::kCorrelation), 0.0f);
    EXPECT_EQ(Float(dsp, R::kLowestHold), 0.0f);
    EXPECT_EQ(Float(dsp, R::kHighestHold), 0.0f);
    EXPECT_NEAR(Float(dsp, R::kLowestLatched), 1.0f, 1e-3);
    Feed(dsp, {std::vector<float>(512, 0.0f), std::vector<float>(512, 0.0f)});
    const double silentEnergy = 2.0 * std::pow(dsp.Analyser(0)->Decay(), 512);
    EXPECT_NEAR(dsp.GetEnergy(0), silentEnergy, 1e-6 * silentEnergy);
    EXPECT_EQ(Float(dsp, R::kCorrelation), 0.0f);

    // A reset of the plug-in also zeroes the latched value.
    dsp.ResetAll();
    EXPECT_EQ(dsp.GetLowestLatched(0), 0.0f);
    EXPECT_EQ(dsp.GetEnergy(0), 2.0f);
}

TEST(CorrelationDSP, ReadingsStayFiniteForAnyInput) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const long n = 4096;
    std::vector<float> square(n), dc(n, 1.0f);
    for (long i = 0; i < n; ++i) square[i] = (i / 50) % 2 ? -1.0f : 1.0f;
    std::vector<float> poisoned = Sine(n);
    for (long i = 0; i < n; i += 97) poisoned[i] = i % 2 ? nan : -inf;
    const Channels inputs[] = {
        {std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f)},
        {dc, dc},
        {square, Scaled(square, -1.0f)},
        {poisoned, Sine(n)},
        {std::vector<float>(n, FLT_MAX), std::vector<float>(n, -FLT_MAX)},
        {std::vector<float>(n, inf), std::vector<float>(n, nan)},
        {std::vector<float>(n, FLT_MIN / 4.0f), std::vector<float>(n, FLT_MIN / 4.0f)},
    };
    for (size_t k = 0; k < std::size(inputs); ++k) {
        CCorrelationDSP dsp(kRate, 2, 1, 512);
        dsp.SetIntegrationTime(10.0f);
        const Channels outs = Feed(dsp, inputs[k]);
        for (long request : {R::kCorrelation, R::kLowestHold, R::kHighestHold, R::kLowestLatched}) {
            const float v = Float(dsp, request);
            EXPECT_TRUE(std::isfinite(v)) << "input " << k << " request " << request;
            EXPECT_LE(std::fabs(v), 1.0001f) << "input " << k << " request " << request;
        }
        EXPECT_TRUE(std::isfinite(dsp.GetBalance(0))) << k;
        EXPECT_TRUE(std::isfinite(dsp.GetDisplayCorrelation(0))) << k;
        EXPECT_TRUE(std::isfinite(dsp.GetEnergy(0))) << k;
        for (size_t c = 0; c < 2; ++c)
            EXPECT_EQ(std::memcmp(outs[c].data(), inputs[k][c].data(), n * sizeof(float)), 0) << k;
    }
    // The square against its inverse reads -1; against itself in DC, +1.
    CCorrelationDSP dsp(kRate, 2, 1, 512);
    dsp.SetIntegrationTime(10.0f);
    Feed(dsp, inputs[2]);
    EXPECT_NEAR(dsp.GetCorrelation(0), -1.0f, 1e-4);
}

TEST(CorrelationDSP, ConcurrencyEditorRequestsBesideProcessing) {
    // The audio thread runs blocks while the editor's thread reads, latches,
    // resets and clears: every shared word is atomic, so the readings stay
    // within -1..+1 and the sanitizer finds no race.
    CCorrelationDSP dsp(kRate, 2, 1, 512);
    dsp.SetIntegrationTime(20.0f);
    const Channels mono = {Sine(512), Sine(512)};
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int block = 0; block < 2000; ++block) Feed(dsp, mono);
        done = true;
    });
    long reads = 0;
    while (!done) {
        for (long request : {R::kCorrelation, R::kLowestHold, R::kHighestHold, R::kLowestLatched}) {
            const float v = Float(dsp, request);
            EXPECT_LE(std::fabs(v), 1.0001f);
        }
        Long(dsp, R::kTakeNewData);
        const long step = reads++ % 3;
        dsp.GetData(step == 0 ? R::kLatchLowest : step == 1 ? R::kResetHolds : R::kClear, 4, 0, false);
        Float(dsp, R::kSecondsSinceBlock);
    }
    audio.join();
    EXPECT_GT(reads, 0);
    // A clear may still wait for a block: a few more settle the sums.
    for (int block = 0; block < 8; ++block) Feed(dsp, mono);
    EXPECT_NEAR(dsp.GetCorrelation(0), 1.0f, 1e-3);
}

}  // namespace
