// The room-shape reverb engine: early-reflection taps from the room tables
// and the speed of sound, the decay time of the tail measured from the
// impulse response, clamping, the split between reflections and tail, the
// fade a shell drives, and hostile input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "dsp/room_shape_reverb_dsp.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kBlock = 512;

using Parameters = CRoomShapeReverbDSP::Parameters;

std::vector<std::vector<float>> Render(CRoomShapeReverbDSP& engine, std::vector<std::vector<float>> ins, long outputs) {
    const size_t n = ins[0].size();
    std::vector<std::vector<float>> outs(static_cast<size_t>(outputs), std::vector<float>(n));
    for (size_t at = 0; at < n; at += kBlock) {
        const long frames = static_cast<long>(std::min<size_t>(kBlock, n - at));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data() + at);
        for (auto& v : outs) out.push_back(v.data() + at);
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(frames), in.data(), out.data()};
        engine.ProcessBlock(list);
    }
    return outs;
}

std::vector<float> Impulse(size_t n) {
    std::vector<float> v(n, 0.0f);
    v[0] = 1.0f;
    return v;
}

Parameters WetOnly() {
    Parameters p;
    p.dry = 0;
    p.wet = 100;
    p.density = 0;
    p.preDelayMs = 0;
    return p;
}

// Index of the largest magnitude in [from, to).
size_t PeakIn(const std::vector<float>& v, size_t from, size_t to) {
    size_t best = from;
    for (size_t i = from; i < to && i < v.size(); ++i)
        if (std::fabs(v[i]) > std::fabs(v[best])) best = i;
    return best;
}

TEST(RoomShapeReverbTest, ReflectionsSitWhereSoundTravelsAndFallWithTheSquareOfTheDistance) {
    // Room shape 7's mono distances, in units of the room size.
    const float distances[5] = {1.5f, 1.6f, 1.63333f, 1.8f, 1.56666f};
    const float size = 50.0f;
    CRoomShapeReverbDSP engine(kRate, 1, 1, kBlock);
    Parameters p = WetOnly();
    p.balance = 0;  // reflections only
    p.roomShape = 7;
    p.roomSize = size;
    EXPECT_EQ(engine.SetParameters(p), 0);
    engine.Reset();
    const auto out = Render(engine, {Impulse(32768)}, 1)[0];

    // The first reflection's peak fixes where the input filter's response
    // peaks; every other reflection lies its extra path later.
    const size_t first = PeakIn(out, 0, 64);
    for (int k = 0; k < 5; ++k) {
        const long offset = static_cast<long>((distances[k] - distances[0]) * size * kRate / 344.0f);
        EXPECT_EQ(engine.GetTapDelay(0, k), offset) << k;
        const size_t expectedAt = first + static_cast<size_t>(offset);
        const size_t at = PeakIn(out, expectedAt >= 3 ? expectedAt - 3 : 0, expectedAt + 4);
        EXPECT_EQ(at, expectedAt) << k;
        const float ratio = out[at] / out[first];
        const float expected = (distances[0] * distances[0]) / (distances[k] * distances[k]);
        EXPECT_NEAR(ratio, expected, 0.01f * expected) << k;
    }
}

TEST(RoomShapeReverbTest, StereoTapsMeetAtZeroAndMatchWithoutABase) {
    CRoomShapeReverbDSP engine(kRate, 2, 2, kBlock);
    Parameters p = WetOnly();
    for (int shape = 3; shape <= 7; ++shape) {
        for (float base : {0.0f, 2.0f}) {
            p.roomShape = shape;
            p.stereoBase = base;
            engine.SetParameters(p);
            int earliest = 1 << 30;
            for (int c = 0; c < 2; ++c)
                for (int k = 0; k < engine.GetTapCount(); ++k) earliest = std::min(earliest, engine.GetTapDelay(c, k));
            EXPECT_EQ(earliest, 0) << shape;
            if (base == 0.0f)
                for (int k = 0; k < engine.GetTapCount(); ++k)
                    EXPECT_EQ(engine.GetTapDelay(0, k), engine.GetTapDelay(1, k)) << shape;
        }
    }
}

// RT60 from the Schroeder backward integral of the impulse response: the
// slope of the energy decay curve between -5 and -35 dB, extrapolated.
double MeasuredRt60(const std::vector<float>& ir) {
    std::vector<double> edc(ir.size());
    double sum = 0.0;
    for (size_t i = ir.size(); i-- > 0;) {
        sum += static_cast<double>(ir[i]) * ir[i];
        edc[i] = sum;
    }
    std::vector<double> xs, ys;
    for (size_t i = 0; i < edc.size(); ++i) {
        const double level = 10.0 * std::log10(edc[i] / edc[0]);
        if (level <= -5.0 && level >= -35.0) {
            xs.push_back(static_cast<double>(i) / kRate);
            ys.push_back(level);
        }
    }
    const double n = static_cast<double>(xs.size());
    const double mx = std::accumulate(xs.begin(), xs.end(), 0.0) / n;
    const double my = std::accumulate(ys.begin(), ys.end(), 0.0) / n;
    double sxy = 0.0, sxx = 0.0;
    for (size_t i = 0; i < xs.size(); ++i) {
        sxy += (xs[i] - mx) * (ys[i] - my);
        sxx += (xs[i] - mx) * (xs[i] - mx);
    }
    return -60.0 / (sxy / sxx);
}

TEST(RoomShapeReverbTest, TailDecaysSixtyDecibelsInTheReverbTime) {
    for (float time : {2.0f, 4.0f}) {
        CRoomShapeReverbDSP engine(kRate, 1, 1, kBlock);
        Parameters p = WetOnly();
        p.balance = 100;  // tail only
        p.reverbTime = time;
        p.density = 100;
        engine.SetParameters(p);
        engine.Reset();
        const auto ir = Render(engine, {Impulse(static_cast<size_t>(kRate * time * 1.5f))}, 1)[0];
        EXPECT_NEAR(MeasuredRt60(ir), time, 0.1 * time);
        EXPECT_EQ(engine.GetTailLength(), static_cast<int32_t>(time * kRate * 5));
    }
}

TEST(RoomShapeReverbTest, ClampingAndTheSettingsThatDecideTheStructure) {
    CRoomShapeReverbDSP a(kRate, 1, 1, kBlock), b(kRate, 1, 1, kBlock);
    Parameters p = WetOnly();
    p.roomShape = 2;
    EXPECT_EQ(a.SetParameters(p), 1005);
    EXPECT_EQ(a.GetTapCount(), 11) << "shape 2 acts as 3";
    p.roomShape = 8;
    EXPECT_EQ(a.SetParameters(p), 1005);
    EXPECT_EQ(a.GetTapCount(), 5) << "shape 8 acts as 7";
    p.roomShape = 5;
    p.highCutHz = 12000;
    EXPECT_EQ(a.SetParameters(p), 1005);
    p.highCutHz = 6000;
    EXPECT_EQ(b.SetParameters(p), 0);
    a.Reset();
    b.Reset();
    EXPECT_EQ(Render(a, {Impulse(8192)}, 1), Render(b, {Impulse(8192)}, 1)) << "a high cut above 6000 Hz acts as 6000";

    p.preDelayMs = 0;
    p.initialDelayMs = 0;
    a.SetParameters(p);
    EXPECT_EQ(a.GetPreDelay(), 1);
    EXPECT_EQ(a.GetInitialDelay(), 1);
    for (auto [density, combs] : {std::pair{0.0f, 1}, {50.0f, 4}, {100.0f, 7}}) {
        p.density = density;
        a.SetParameters(p);
        EXPECT_EQ(a.GetActiveCombs(), combs) << density;
    }
}

TEST(RoomShapeReverbTest, BalanceChoosesReflectionsOrTail) {
    // Reflections end within the room's longest path; the tail rings on.
    CRoomShapeReverbDSP engine(kRate, 1, 1, kBlock);
    Parameters p = WetOnly();
    p.roomSize = 10;
    const size_t late = static_cast<size_t>(kRate * 0.2f);
    auto energyAfter = [&](float balance) {
        p.balance = balance;
        engine.SetParameters(p);
        engine.Reset();
        const auto out = Render(engine, {Impulse(static_cast<size_t>(kRate))}, 1)[0];
        double e = 0.0;
        for (size_t i = late; i < out.size(); ++i) e += static_cast<double>(out[i]) * out[i];
        return e;
    };
    EXPECT_LT(energyAfter(0), 1e-12);
    EXPECT_GT(energyAfter(100), 1e-4);
}

TEST(RoomShapeReverbTest, FadeOutRampsTheWetPartDownThenMutesItWhileDryPlaysOn) {
    CRoomShapeReverbDSP engine(kRate, 2, 2, kBlock);
    Parameters p = WetOnly();
    p.dry = 100;
    p.balance = 100;
    engine.SetParameters(p);
    engine.Reset();
    std::vector<float> tone(kBlock * 40);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    Render(engine, {tone, tone}, 2);

    engine.SetFadeState(CRoomShapeReverbDSP::kFadeOut);
    std::vector<float> silence(kBlock, 0.0f), ones(kBlock, 1.0f);
    Render(engine, {silence, silence}, 2);
    EXPECT_EQ(engine.GetFadeState(), CRoomShapeReverbDSP::kFadeMuted);
    const auto muted = Render(engine, {ones, ones}, 2);
    for (const auto& out : muted)
        for (float y : out) ASSERT_NEAR(y, 1.0f, 1e-6f) << "only the dry signal plays";
    engine.SetFadeState(CRoomShapeReverbDSP::kFadeIn);
    Render(engine, {silence, silence}, 2);
    EXPECT_EQ(engine.GetFadeState(), CRoomShapeReverbDSP::kFadeNone);
}

TEST(RoomShapeReverbTest, HostileInputAndExtremeSettingsStayFinite) {
    CRoomShapeReverbDSP engine(kRate, 2, 2, kBlock);
    Parameters p;
    p.wet = 100;
    p.reverbTime = 20;
    p.lowRatio = 200;
    p.lowLevelDb = 12;
    p.roomSize = 200;
    p.spread = 200;
    p.density = 100;
    engine.SetParameters(p);
    std::vector<float> square(88200), hostile(4096, 0.0f);
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    hostile[10] = std::numeric_limits<float>::quiet_NaN();
    hostile[20] = std::numeric_limits<float>::infinity();
    for (const auto& in : {square, hostile, std::vector<float>(88200, 1.0f)}) {
        for (const auto& out : Render(engine, {in, in}, 2))
            for (float y : out) ASSERT_TRUE(std::isfinite(y));
    }
    EXPECT_THROW(CRoomShapeReverbDSP(kRate, 2, 1, kBlock), std::bad_alloc);
    EXPECT_THROW(CRoomShapeReverbDSP(kRate, 1, 1, 16384), std::bad_alloc);
}

}  // namespace
