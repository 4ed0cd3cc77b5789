// The voice transformer: its dry path and latency, transposition and the
// robot voice as an independent pitch detector hears them, the pitch
// mapping and glide per control step, the nearest-note answer, refusals and
// hostile input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

#include "plugins/modulation-pitch/formant_pitch_dsp.h"
#include "plugin-framework/proc_data.h"
#include "tests/plugins/modulation-pitch/heard_pitch.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kRate = 44100.0f;
using P = CFormantPitchDSP;

// The engine's latency by its definition: placement pad (a twentieth of a
// second) + 2 + N - (N - hop) / 2 with N = 4096 and hop = 512.
long DefinitionLatency(float rate) { return static_cast<long>(rate / 20.0f) + 2 + 4096 - (4096 - 512) / 2; }

// A voice-like tone: five harmonics falling off as 1/h.
std::vector<float> Voice(double hz, size_t n, float rate = kRate) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) {
        double s = 0.0;
        for (int h = 1; h <= 5; ++h) s += std::sin(2 * M_PI * h * hz * static_cast<double>(i) / rate) / h;
        v[i] = static_cast<float>(0.3 * s);
    }
    return v;
}

// Every parameter the way a fresh shell would set it: no change at all.
void SetNeutral(P& dsp) {
    for (const auto& [index, value] : {std::pair{P::kTransposition, 0.0f}, {P::kFormantShift, 0.0f}, {P::kMix, 100.0f},
                                      {P::kRobotize, 0.0f}, {P::kPitchBase, 0.0f}, {P::kPitchTracking, 100.0f},
                                      {P::kGlide, 0.0f}, {P::kGrainSize, 0.0f}, {P::kFormantMode, 0.0f}})
        dsp.SetParameter(index, value);
}

// Runs one or two channels through in blocks of `block`.
std::vector<std::vector<float>> Transform(P& dsp, std::vector<std::vector<float>> ins, long block = 512) {
    const size_t n = ins[0].size();
    std::vector<std::vector<float>> outs(ins.size(), std::vector<float>(n, 0.0f));
    for (size_t at = 0; at < n; at += static_cast<size_t>(block)) {
        const long frames = static_cast<long>(std::min<size_t>(static_cast<size_t>(block), n - at));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data() + at);
        for (auto& v : outs) out.push_back(v.data() + at);
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(frames), in.data(), out.data()};
        dsp.ProcessBlock(list);
    }
    return outs;
}

float Heard(const std::vector<float>& signal) { return HeardPitch(signal, kRate); }

TEST(FormantPitchDSP, RefusesUnequalOrTooManyChannelsAndBadBlocks) {
    struct Case { long inputs, outputs, maxBlock; };
    for (const Case c : {Case{1, 2, 512}, Case{2, 1, 512}, Case{3, 3, 512}, Case{0, 0, 512}, Case{1, 1, 0},
                         Case{2, 2, 16384}})
        EXPECT_THROW(P(kRate, c.inputs, c.outputs, nullptr, c.maxBlock), GSysMemoryException)
            << c.inputs << " " << c.outputs << " " << c.maxBlock;
    EXPECT_THROW(P(std::numeric_limits<float>::quiet_NaN(), 1, 1, nullptr, 512), GSysMemoryException);
    EXPECT_NO_THROW(P(kRate, 2, 2, nullptr, 512));
}

// Mix 0 is the high-passed input, as late as the engine: an impulse comes
// out at the latency, whatever the rate or the block length.
TEST(FormantPitchDSP, DryPathDelaysAnImpulseByTheEngineLatency) {
    struct Case { float rate; long block; };
    for (const Case c : {Case{44100.0f, 512}, Case{44100.0f, 100}, Case{48000.0f, 7}, Case{96000.0f, 1024}}) {
        P dsp(c.rate, 1, 1, nullptr, 1024);
        SetNeutral(dsp);
        dsp.SetParameter(P::kMix, 0.0f);
        dsp.Reset();
        const long latency = DefinitionLatency(c.rate);
        ASSERT_EQ(dsp.DryDelay(), latency) << c.rate;
        std::vector<float> in(static_cast<size_t>(latency) + 2000, 0.0f);
        in[0] = 1.0f;
        const auto out = Transform(dsp, {in}, c.block)[0];
        // A 20 Hz high-pass passes an impulse's first sample almost whole.
        EXPECT_GT(out[static_cast<size_t>(latency)], 0.99f) << c.rate;
        for (long k = 0; k < latency; ++k) ASSERT_EQ(out[static_cast<size_t>(k)], 0.0f) << c.rate << " at " << k;
        const float tail = *std::max_element(out.begin() + latency + 1, out.end());
        EXPECT_LT(tail, 0.01f) << c.rate;
    }
}

// With nothing changed the grains rebuild the voice, as late as the dry path.
TEST(FormantPitchDSP, UnchangedVoiceComesBackAtTheLatency) {
    P dsp(kRate, 1, 1, nullptr, 512);
    SetNeutral(dsp);
    dsp.Reset();
    const auto in = Voice(220.0, 4 * 44100);
    const auto out = Transform(dsp, {in})[0];
    const long latency = DefinitionLatency(kRate);
    // The lag at which output and input agree best is the latency; grains
    // sit on synthesis marks, whose phase against the analysis marks may
    // differ by a sample.
    const auto correlation = [&](long lag) {
        double sum = 0.0;
        for (size_t i = 2 * 44100; i < in.size(); ++i) sum += out[i] * in[i - static_cast<size_t>(lag)];
        return sum;
    };
    long bestLag = 0;
    double best = -1e30;
    for (long lag = latency - 40; lag <= latency + 40; ++lag)
        if (correlation(lag) > best) {
            best = correlation(lag);
            bestLag = lag;
        }
    EXPECT_NEAR(bestLag, latency, 1);
    double error = 0.0, power = 0.0;
    for (size_t i = 2 * 44100; i < in.size(); ++i) {
        const double want = in[i - static_cast<size_t>(latency)];
        error += (out[i] - want) * (out[i] - want);
        power += want * want;
    }
    EXPECT_LT(std::sqrt(error / power), 0.2);
}

TEST(FormantPitchDSP, TranspositionAndRobotVoiceAreHeardAtTheirPitch) {
    struct Case { float transposition; bool robot; float tracking; double heard; float formant = 0.0f; };
    const Case cases[] = {
        {12.0f, false, 100.0f, 440.0},
        {-12.0f, false, 100.0f, 110.0},
        {7.0f, false, 100.0f, 220.0 * std::exp2(7.0 / 12.0)},
        // Formants move, the pitch stays.
        {0.0f, false, 100.0f, 220.0, 4.0f},
        {-5.0f, false, 100.0f, 220.0 * std::exp2(-5.0 / 12.0), -4.0f},
        // Robot at tracking 0: every grain at 440 x 2^((x - 12) / 12).
        {0.0f, true, 0.0f, 440.0 * std::exp2(-12.0 / 12.0)},
        {5.0f, true, 0.0f, 440.0 * std::exp2((5.0 - 12.0) / 12.0)},
        {19.0f, true, 0.0f, 440.0 * std::exp2((19.0 - 12.0) / 12.0)},
        // Robot at 100 %: the base note (A3, 220 Hz) lands on the target.
        {3.0f, true, 100.0f, 440.0 * std::exp2((3.0 - 12.0) / 12.0)},
    };
    for (const Case& c : cases) {
        for (const long channels : {1L, 2L}) {
            P dsp(kRate, channels, channels, nullptr, 512);
            SetNeutral(dsp);
            dsp.SetParameter(P::kTransposition, c.transposition);
            dsp.SetParameter(P::kRobotize, c.robot ? 1.0f : 0.0f);
            dsp.SetParameter(P::kPitchTracking, c.tracking);
            dsp.SetParameter(P::kFormantShift, c.formant);
            dsp.Reset();
            const auto voice = Voice(220.0, 3 * 44100);
            const auto outs = Transform(dsp, std::vector<std::vector<float>>(static_cast<size_t>(channels), voice));
            for (const auto& out : outs)
                EXPECT_NEAR(Heard(out), c.heard, c.heard * 0.01)
                    << c.transposition << (c.robot ? " robot" : "") << " channels " << channels;
        }
    }
}

// Mean squared frequency of the second half, through the first difference.
double Brightness(const std::vector<float>& v) {
    double difference = 0.0, power = 0.0;
    for (size_t i = v.size() / 2; i < v.size(); ++i) {
        difference += (v[i] - v[i - 1]) * (v[i] - v[i - 1]);
        power += v[i] * v[i];
    }
    return difference / power;
}

// Grains resampled by 2^(x / 12) move the spectral envelope up or down.
TEST(FormantPitchDSP, FormantShiftMovesTheSpectrum) {
    std::vector<double> brightness;
    for (const float formant : {-12.0f, 0.0f, 12.0f}) {
        P dsp(kRate, 1, 1, nullptr, 512);
        SetNeutral(dsp);
        dsp.SetParameter(P::kFormantShift, formant);
        dsp.Reset();
        brightness.push_back(Brightness(Transform(dsp, {Voice(220.0, 2 * 44100)})[0]));
    }
    EXPECT_GT(brightness[1], 1.5 * brightness[0]);
    EXPECT_GT(brightness[2], 1.5 * brightness[1]);
}

// The pitch per control step: robot at tracking 0 everywhere, a partial last
// step left as the analyser gave it, and a glide held through silence.
TEST(FormantPitchDSP, PitchMappingPerControlStep) {
    P dsp(kRate, 1, 1, nullptr, 512);
    SetNeutral(dsp);
    dsp.SetParameter(P::kRobotize, 1.0f);
    dsp.SetParameter(P::kPitchTracking, 0.0f);
    dsp.SetParameter(P::kTransposition, 4.0f);
    dsp.Reset();
    const float target = 440.0f * std::exp2((4.0f - 12.0f) / 12.0f) / kRate;
    auto voice = Voice(220.0, 500);
    float* in = voice.data();
    std::vector<float> out(500);
    float* outs = out.data();
    // 500 frames: 31 whole steps of 16 and a partial one.
    TBufferList list{0, 500, &in, &outs};
    dsp.ProcessBlock(list);
    for (long k = 0; k < 31; ++k) ASSERT_FLOAT_EQ(dsp.RenderedPitch()[k], target) << k;
    EXPECT_NE(dsp.RenderedPitch()[31], target);

    // Robot off with a glide: a voiced tone, then silence; the silence keeps
    // the last glided pitch.
    dsp.SetParameter(P::kRobotize, 0.0f);
    dsp.SetParameter(P::kTransposition, -12.0f);
    dsp.SetParameter(P::kGlide, 50.0f);
    dsp.Reset();
    auto tone = Voice(220.0, 44100);
    tone.resize(2 * 44100, 0.0f);
    std::vector<float> pitch, status;
    std::vector<float> o(512);
    for (size_t at = 0; at + 512 <= tone.size(); at += 512) {
        float* i = tone.data() + at;
        float* op = o.data();
        TBufferList l{static_cast<int32_t>(at), 512, &i, &op};
        dsp.ProcessBlock(l);
        pitch.insert(pitch.end(), dsp.RenderedPitch(), dsp.RenderedPitch() + 32);
        status.insert(status.end(), dsp.AnalysisStatus(), dsp.AnalysisStatus() + 32);
    }
    // Voiced at the end of the tone: the glide has reached 110 Hz, an octave
    // below the tone.
    const size_t toneSteps = 44100 / 16 - 64;
    ASSERT_NE(status[toneSteps], 0.0f);
    EXPECT_NEAR(pitch[toneSteps] * kRate, 110.0, 1.0);
    // In the silence the status is 0 and the glided pitch is held.
    ASSERT_EQ(status.back(), 0.0f);
    EXPECT_NEAR(pitch.back() * kRate, 110.0, 1.0);
    // The glide approached gradually: the first voiced steps were lower.
    const auto firstVoiced = std::find_if(status.begin(), status.end(), [](float s) { return s != 0.0f; });
    ASSERT_NE(firstVoiced, status.end());
    const size_t first = static_cast<size_t>(firstVoiced - status.begin());
    EXPECT_LT(pitch[first] * kRate, 60.0);
}

TEST(FormantPitchDSP, BlocksShorterThanAControlStepRunNoAnalysis) {
    P dsp(kRate, 1, 1, nullptr, 512);
    SetNeutral(dsp);
    dsp.Reset();
    const auto out = Transform(dsp, {Voice(220.0, 44100)}, 8)[0];
    const auto* note = static_cast<const int32_t*>(dsp.GetData(P::kNearestNote, 12, 0, false));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note[0], -1);
    EXPECT_EQ(note[1], -1);
    for (const float x : out) ASSERT_TRUE(std::isfinite(x));
}

TEST(FormantPitchDSP, NearestNoteAnswerIsCheckedAndOwnedByEachObject) {
    P a(kRate, 1, 1, nullptr, 512), b(kRate, 1, 1, nullptr, 512);
    for (P* dsp : {&a, &b}) {
        SetNeutral(*dsp);
        dsp->Reset();
    }
    // 440 Hz is A (class 9) of the detector's fourth octave (index 3).
    Transform(a, {Voice(440.0, 44100)});
    const auto* note = static_cast<const int32_t*>(a.GetData(P::kNearestNote, 12, 0, false));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note[0], 3);
    EXPECT_EQ(note[1], 9);
    EXPECT_LE(std::abs(note[2]), 5);
    const auto* untouched = static_cast<const int32_t*>(b.GetData(P::kNearestNote, 12, 0, false));
    ASSERT_NE(untouched, nullptr);
    EXPECT_NE(untouched, note);
    EXPECT_EQ(untouched[0], -1);
    EXPECT_EQ(note[1], 9) << "an other object's answer overwrote this one";

    const auto* swapped = static_cast<const uint32_t*>(a.GetData(P::kNearestNote, 12, 0, true));
    ASSERT_NE(swapped, nullptr);
    EXPECT_EQ(swapped[1], 9u << 24);
    for (const auto& [id, size, index] : {std::tuple{2L, 12L, 0L}, {0L, 12L, 0L}, {1L, 8L, 0L}, {1L, 12L, 1L},
                                         {1L, 12L, -1L}})
        EXPECT_EQ(a.GetData(id, size, index, false), nullptr) << id << " " << size << " " << index;
}

// Hostile input and extreme settings leave every sample finite and no
// denormal behind.
TEST(FormantPitchDSP, HostileInputAndExtremeSettingsStayFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    struct Signal { const char* name; float a, b; };
    const Signal signals[] = {{"silence", 0, 0}, {"dc", 1, 1}, {"square", 1, -1}, {"nan", nan, inf},
                              {"extremes", big, -big}, {"denormal", 1e-41f, -1e-41f}};
    struct Setting { unsigned long index; float value; };
    const Setting settings[] = {{P::kTransposition, 1e4f}, {P::kTransposition, -1e4f}, {P::kFormantShift, 500.0f},
                                {P::kFormantShift, -500.0f}, {P::kMix, 1e9f}, {P::kGlide, -50.0f},
                                {P::kGrainSize, 1e6f}, {P::kGrainSize, 0.01f}, {P::kPitchTracking, 1e6f},
                                {P::kPitchBase, -1e4f}, {P::kTransposition, nan}, {99, 1.0f}};
    for (const Setting s : settings) {
        P dsp(kRate, 2, 2, nullptr, 512);
        SetNeutral(dsp);
        dsp.SetParameter(P::kRobotize, s.index == P::kPitchTracking || s.index == P::kPitchBase ? 1.0f : 0.0f);
        EXPECT_EQ(dsp.SetParameter(s.index, s.value), 0);
        dsp.Reset();
        for (const Signal& sig : signals) {
            std::vector<float> in(8192);
            for (size_t i = 0; i < in.size(); ++i) in[i] = (i / 40) % 2 ? sig.b : sig.a;
            const auto outs = Transform(dsp, {in, in});
            for (const auto& out : outs)
                for (const float x : out) {
                    ASSERT_TRUE(std::isfinite(x)) << sig.name << " setting " << s.index << "=" << s.value;
                    ASSERT_NE(std::fpclassify(x), FP_SUBNORMAL) << sig.name;
                }
        }
    }
}

}  // namespace
