// The grain engine on its own: the shape and placement of the grains the
// analyser cuts, the nearest-grain search, storage that is never handed out
// once rewritten, what the synthesizer renders from its control inputs, and
// modules whose preparation failed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "plugins/modulation-pitch/pitch_grain_analyzer.h"
#include "plugins/modulation-pitch/pitch_grain_synthesizer.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr long kBlock = 512;

struct EngineRig {
    explicit EngineRig(float rate = 44100.0f) : context(kBlock) {
        context.SetSampleRate(rate);
        context.SetControlBlock(16);
        analyzer.Update();
        analyzer.SetLowestFrequency(40.0f);
        analyzer.SetHighestFrequency(1000.0f);
        analyzer.SetOverlap(8);
        analyzer.SetInput(0, input.data());
        analyzer.SetOutput(1, pitch.data());
        analyzer.SetOutput(2, status.data());
        synthesizer.Update();
        synthesizer.SetResultBuffer(pitch.data());
        synthesizer.SetControlInput(CPitchGrainSynthesizer::kStatusInput, status.data());
        synthesizer.SetOutput(0, output.data());
        analyzer.Reset();
        synthesizer.Reset();
    }
    // One block of `source` from `at` through the analyser, then, with
    // `synthesize`, the synthesizer; `control` rewrites the control inputs
    // in between.
    template <typename Control>
    void Block(const std::vector<float>& source, size_t at, bool synthesize, Control control) {
        std::copy_n(source.begin() + static_cast<long>(at), kBlock, input.begin());
        context.BeginBlock(kBlock, position);
        position += kBlock;
        analyzer.Process();
        control();
        if (synthesize) synthesizer.Process();
    }
    void Block(const std::vector<float>& source, size_t at, bool synthesize = true) {
        Block(source, at, synthesize, [] {});
    }

    CProcData context;
    std::vector<float> input = std::vector<float>(kBlock), output = std::vector<float>(kBlock);
    std::vector<float> pitch = std::vector<float>(kBlock), status = std::vector<float>(kBlock);
    CPitchGrainAnalyzer analyzer{&context, 1};
    CPitchGrainSynthesizer synthesizer{&context, &analyzer};
    long position = 0;
};

std::vector<float> Tone(double hz, size_t n, double rate = 44100.0) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * hz * i / rate));
    return v;
}

// With a fixed grain size the marks fall one grain size apart; cut from a
// constant signal a grain is its window: a raised-cosine rise from the start
// mark to the centre mark and fall to the end mark.
TEST(PitchGrainAnalyzer, GrainsAreTwoPeriodsUnderARaisedCosineWindow) {
    EngineRig rig;
    const float grainMs = 2.5f;  // 110.25 samples: marks off the sample grid
    rig.analyzer.SetGrainSize(grainMs);
    const double period = 0.001 * grainMs * 44100.0;
    const std::vector<float> dc(20 * kBlock, 1.0f);
    for (size_t at = 0; at < dc.size(); at += kBlock) rig.Block(dc, at, false);

    CPitchGrainAnalyzer::TGrain newest;
    ASSERT_TRUE(rig.analyzer.FindGrain(1e12, &newest));
    CPitchGrainAnalyzer::TGrain g;
    ASSERT_TRUE(rig.analyzer.FindGrain(newest.end - 3.0 * period + 1.0, &g));
    EXPECT_NEAR(g.end, newest.end - 3.0 * period, 1e-3) << "not the grain nearest in time";
    EXPECT_NEAR(g.centre - g.start, period, 1e-3);
    EXPECT_NEAR(g.end - g.centre, period, 1e-3);
    EXPECT_FALSE(g.unvoiced);
    EXPECT_EQ(g.length, static_cast<int32_t>(std::ceil(g.end - std::floor(g.start))));
    for (long n = 0; n < g.length; ++n) {
        const double t = std::floor(g.start) + static_cast<double>(n);
        double want;
        if (t <= g.start)
            want = 0.0;
        else if (t < g.centre)
            want = 0.5 - 0.5 * std::cos(M_PI * (t - g.start) / (g.centre - g.start));
        else
            want = 0.5 + 0.5 * std::cos(M_PI * (t - g.centre) / (g.end - g.centre));
        EXPECT_NEAR(g.data[0][n], want, 2e-3) << "sample " << n;
    }
}

// Grains far longer than the storage holds: a record whose samples a newer
// grain overwrote is never found again.
TEST(PitchGrainAnalyzer, NoFoundGrainSharesStorageWithAnother) {
    EngineRig rig(8000.0f);
    rig.analyzer.SetGrainSize(700.0f);  // 5600-sample periods, grains of 11200
    const auto tone = Tone(200.0, 400 * kBlock, 8000.0);
    for (size_t at = 0; at < tone.size(); at += kBlock) rig.Block(tone, at, false);
    ASSERT_GT(tone.size() * 2 / 11200, static_cast<size_t>(rig.analyzer.StorageLength() / 11200))
        << "the storage must wrap for this test";
    std::set<int32_t> seen;
    std::vector<CPitchGrainAnalyzer::TGrain> found;
    for (double t = 0.0; t < static_cast<double>(tone.size()); t += 500.0) {
        CPitchGrainAnalyzer::TGrain g;
        if (rig.analyzer.FindGrain(t, &g) && seen.insert(g.slot).second) found.push_back(g);
    }
    ASSERT_GE(found.size(), 3u);
    for (size_t i = 0; i < found.size(); ++i)
        for (size_t j = i + 1; j < found.size(); ++j) {
            const auto& a = found[i];
            const auto& b = found[j];
            const bool apart = a.storageOffset + a.length <= b.storageOffset || b.storageOffset + b.length <= a.storageOffset;
            EXPECT_TRUE(apart) << "slots " << a.slot << " and " << b.slot;
        }
}

double Energy(const std::vector<float>& v) {
    double e = 0.0;
    for (const float x : v) e += static_cast<double>(x) * x;
    return e;
}

// What the synthesizer renders from a store of voiced grains, by its inputs:
// nothing from an empty store or at pitch 0 while voiced, unvoiced grains
// whatever the pitch, and marks at the pitch.
TEST(PitchGrainSynthesizer, RendersByStatusAndPitch) {
    struct Case { const char* name; float pitch, status; bool sound; };
    const Case cases[] = {{"voiced at pitch", 220.0f / 44100.0f, 1.0f, true},
                          {"voiced at pitch 0", 0.0f, 1.0f, false},
                          {"unvoiced, no pitch", 0.0f, 0.0f, true},
                          {"unvoiced, any pitch", 0.3f, 0.0f, true}};
    const auto tone = Tone(220.0, 60 * kBlock);
    for (const Case& c : cases) {
        EngineRig rig;
        // The detector's own results are replaced by the case's.
        const auto setControls = [&] {
            std::fill(rig.pitch.begin(), rig.pitch.end(), c.pitch);
            std::fill(rig.status.begin(), rig.status.end(), c.status);
        };
        double energy = 0.0;
        for (size_t at = 0; at < tone.size(); at += kBlock) {
            rig.Block(tone, at, true, setControls);
            if (at >= 30 * kBlock) energy += Energy(rig.output);
        }
        if (c.sound)
            EXPECT_GT(energy, 1.0) << c.name;
        else
            EXPECT_EQ(energy, 0.0) << c.name;
        // After a Reset the store is empty: silence, however it is driven.
        rig.analyzer.Reset();
        rig.synthesizer.Reset();
        rig.Block(std::vector<float>(kBlock, 0.0f), 0, true, setControls);
        EXPECT_EQ(Energy(rig.output), 0.0) << c.name << " after Reset";
    }
}

// Unvoiced grains keep their formants while the flag is set: a formant
// factor of 2 then renders them as a factor of 1 does.
TEST(PitchGrainSynthesizer, UnvoicedGrainsKeepTheirFormantsWhenAsked) {
    const auto render = [](float factor, bool keep) {
        EngineRig rig;
        std::vector<float> formant(kBlock, factor);
        rig.synthesizer.SetControlInput(CPitchGrainSynthesizer::kFormantInput, formant.data());
        rig.synthesizer.keepUnvoicedFormants = keep;
        // Noise: the analyser finds no pitch and cuts unvoiced grains.
        std::vector<float> tone(30 * kBlock);
        uint32_t seed = 1;
        for (float& x : tone) {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        }
        std::vector<float> out;
        for (size_t at = 0; at < tone.size(); at += kBlock) {
            rig.Block(tone, at, true, [&] {
                std::fill(rig.pitch.begin(), rig.pitch.end(), 0.0f);
                std::fill(rig.status.begin(), rig.status.end(), 0.0f);
            });
            out.insert(out.end(), rig.output.begin(), rig.output.end());
        }
        return out;
    };
    const auto plain = render(1.0f, false);
    ASSERT_GT(Energy(plain), 1.0);
    EXPECT_EQ(render(2.0f, true), plain);
    EXPECT_NE(render(2.0f, false), plain);
}

// The delay offset reads the pitch and status history whole control steps
// back: unvoiced grains, which start when the status falls to 0, start that
// much later.
TEST(PitchGrainSynthesizer, DelayOffsetShiftsTheControlHistoryByWholeSteps) {
    const auto onset = [](float offsetSamples) {
        EngineRig rig;
        rig.analyzer.SetGrainSize(5.0f);
        std::vector<float> offset(kBlock, offsetSamples);
        rig.synthesizer.SetControlInput(CPitchGrainSynthesizer::kDelayOffsetInput, offset.data());
        const auto tone = Tone(220.0, 40 * kBlock);
        for (size_t at = 0; at < tone.size(); at += kBlock) {
            // Voiced at pitch 0 (silent) up to block 20, unvoiced after.
            rig.Block(tone, at, true, [&] {
                std::fill(rig.pitch.begin(), rig.pitch.end(), 0.0f);
                std::fill(rig.status.begin(), rig.status.end(), at < 20 * kBlock ? 1.0f : 0.0f);
            });
            for (long i = 0; i < kBlock; ++i)
                if (std::fabs(rig.output[i]) > 1e-6f) return static_cast<long>(at) + i;
        }
        return -1L;
    };
    const long plain = onset(0.0f);
    ASSERT_GT(plain, 20 * kBlock);
    // -70 samples is -4 whole steps of 16 (the rest of a step is dropped).
    EXPECT_NEAR(onset(-70.0f) - plain, 64, 2);
}

// A rate the engine cannot hold makes its preparation throw; the modules
// then neither process nor reset anything.
TEST(PitchGrainEngine, FailedPreparationLeavesTheModulesInert) {
    CProcData context(kBlock);
    context.SetSampleRate(1.0e9f);
    context.BeginBlock(kBlock, 0);
    CPitchGrainAnalyzer analyzer(&context, 1);
    EXPECT_THROW(analyzer.Update(), GSysMemoryException);
    CPitchGrainSynthesizer synthesizer(&context, &analyzer);
    EXPECT_THROW(synthesizer.Update(), GSysMemoryException);
    std::vector<float> in(kBlock, 0.5f), out(kBlock, 7.0f), pitch(kBlock, 0.01f), status(kBlock, 1.0f);
    analyzer.SetInput(0, in.data());
    synthesizer.SetOutput(0, out.data());
    synthesizer.SetResultBuffer(pitch.data());
    synthesizer.SetControlInput(CPitchGrainSynthesizer::kStatusInput, status.data());
    analyzer.Reset();
    synthesizer.Reset();
    analyzer.Process();
    synthesizer.Process();
    for (const float x : out) ASSERT_EQ(x, 7.0f);
    EXPECT_FALSE(analyzer.IsReady());
    EXPECT_FALSE(synthesizer.IsReady());

    EXPECT_THROW(CPitchGrainAnalyzer(&context, 0), GSysMemoryException);
    EXPECT_THROW(CPitchGrainAnalyzer(&context, 17), GSysMemoryException);
}

}  // namespace
