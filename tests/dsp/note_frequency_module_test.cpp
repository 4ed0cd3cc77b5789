// Note number, fine tuning and a semitone input become a frequency per
// control step, scaled and held between 0 and half the scale.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/note_frequency_module.h"
#include "plugin-framework/proc_data.h"

namespace {

constexpr float kRate = 44100.0f;

// The definition: table entry i = trunc(x) is 440 x 2^((i - 100) / 12) Hz
// (entry 0 is 0 Hz, entries above 255 read 255), times 2^(c / 1200) for the
// whole cents c = trunc((x - i) x 100) of the rest; then offset, scale and
// the clamp to [0, scale / 2].
double Expected(double x, double offsetHz, double scale) {
    double hz = 0.0;
    if (x >= 256.0) {
        hz = 440.0 * std::exp2(155.0 / 12.0);
    } else if (x >= 1.0) {
        const double i = std::floor(x);
        const double cents = std::floor((x - i) * 100.0);
        hz = 440.0 * std::exp2((i - 100.0) / 12.0) * std::exp2(cents / 1200.0);
    }
    const double value = (hz + offsetHz) * scale / kRate;
    return std::fmin(std::fmax(value, 0.0), scale / 2.0);
}

struct Rig {
    explicit Rig(long frames = 64) : context(frames) {
        context.SetSampleRate(kRate);
        context.SetControlBlock(16);
        context.BeginBlock(frames, 0);
        modulation.assign(context.GetControlSteps(frames), 0.0f);
        module.SetControlInput(0, modulation.data());
    }
    CProcData context;
    std::vector<float> modulation;
    CNoteFrequencyModule module{&context};
};

TEST(NoteFrequencyModule, FollowsTheTableDefinitionAndItsClamps) {
    struct Case {
        float note, cents, modulation, offsetHz, scale;
    };
    const Case cases[] = {
        {69, 0, 0, 0, 1},          // A4: 440 Hz
        {60, 37, 0, 0, 1},         // fine tuning within a semitone
        {48, 0, 7.5f, 0, 1},       // the modulation input in semitones
        {69, 0, 0, 25, 1},         // offset in Hz
        {81, 0, -2.25f, 0, 1024},  // an oscillator's table scale
        {-40, 0, 0, 100, 1},       // below the first entry: the offset alone
        {-40, 0, 0, -100, 1},      // never below 0
        {300, 0, 0, 0, 1},         // above the table: held at half the scale
        {224.5f, 0, 0, 0, 1024},   // the top entry, clamped
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.module.SetScale(c.scale);
        rig.module.SetNote(c.note);
        rig.module.SetFine(c.cents);
        rig.module.SetOffsetHz(c.offsetHz);
        rig.modulation.assign(rig.modulation.size(), c.modulation);
        rig.module.Process();
        const double x = c.note + 31.0 + 0.01 * c.cents + c.modulation;
        const double expected = Expected(x, c.offsetHz, c.scale);
        for (size_t k = 0; k < rig.modulation.size(); ++k)
            EXPECT_NEAR(rig.module.GetResultBuffer()[k], expected, 1e-6 * c.scale + 1e-5 * expected)
                << "note " << c.note << " step " << k;
    }
}

TEST(NoteFrequencyModule, HundredCentsIsOneSemitoneAndEveryStepIsConverted) {
    Rig rig;
    rig.module.SetScale(1.0f);
    rig.module.SetNote(60.0f);
    rig.module.SetFine(100.0f);
    rig.modulation = {0.0f, 12.0f, -12.0f, 0.5f};
    rig.module.Process();
    const float* result = rig.module.GetResultBuffer();
    EXPECT_NEAR(result[0], 440.0 * std::exp2(-8.0 / 12.0) / kRate, 1e-8);
    EXPECT_NEAR(result[1], 2.0 * result[0], 1e-7);
    EXPECT_NEAR(result[2], 0.5 * result[0], 1e-8);
    EXPECT_NEAR(result[3], Expected(61.5 + 31.0, 0.0, 1.0), 1e-8);
}

TEST(NoteFrequencyModule, WithoutConversionTheOwnersBufferIsLeftAlone) {
    Rig rig;
    std::vector<float> owned(rig.modulation.size(), 0.123f);
    rig.module.SetScale(1.0f);
    rig.module.SetNote(69.0f);
    rig.module.SetResultBuffer(owned.data());
    rig.module.SetConvertEachBlock(false);
    rig.module.Process();
    for (const float v : owned) EXPECT_EQ(v, 0.123f);
    // Null gives back the module's own storage.
    rig.module.SetResultBuffer(nullptr);
    EXPECT_NE(rig.module.GetResultBuffer(), owned.data());
}

TEST(NoteFrequencyModule, GroupFormsGiveTheSameValuesAsSingleConversions) {
    Rig a, b;
    for (Rig* rig : {&a, &b}) rig->module.SetScale(1.0f);
    a.module.SetNote(57.0f);
    b.module.SetNote(-50.0f);  // at or below entry 0
    b.module.SetOffsetHz(30.0f);
    const size_t steps = a.modulation.size();
    // Interleaved input and result, two modules per step.
    std::vector<float> inputs(2 * steps), results(2 * steps, -1.0f);
    for (size_t k = 0; k < steps; ++k) {
        inputs[2 * k] = 0.25f * static_cast<float>(k);
        inputs[2 * k + 1] = 0.0f;
    }
    for (Rig* rig : {&a, &b}) {
        rig->module.SetControlInput(0, inputs.data());
        rig->module.SetResultBuffer(results.data());
    }
    CDSPModule* group[2] = {&a.module, &b.module};
    a.module.ProcessGroup(2, 2, group);
    for (size_t k = 0; k < steps; ++k) {
        EXPECT_NEAR(results[2 * k], Expected(57.0 + 31.0 + 0.25 * k, 0.0, 1.0), 1e-8) << k;
        EXPECT_NEAR(results[2 * k + 1], 30.0 / kRate, 1e-9) << k;
    }
    // Without a group: this module alone at its own lane.
    std::fill(results.begin(), results.end(), -1.0f);
    b.module.ProcessGroup(2, 1, nullptr);
    for (size_t k = 0; k < steps; ++k) {
        EXPECT_EQ(results[2 * k], -1.0f);
        EXPECT_NEAR(results[2 * k + 1], 30.0 / kRate, 1e-9);
    }
}

}  // namespace
