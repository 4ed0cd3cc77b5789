// Note number, fine tuning and a semitone input become a frequency per
// control step, scaled and held between 0 and half the scale.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/note_frequency_module.h"
#include "platform/quarrix/dot_api.h"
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

// Module by module: each converts its own buffers at its lane of the stride,
// on the plain path with four modules and on either path with two.
TEST(NoteFrequencyModule, ModuleByModuleGroupFormsGiveTheSameValuesAsSingleConversions) {
    for (const bool plain : {true, false}) {
        platform::quarrix::CDotAPI::ForcePlainPath(plain);
        Rig a, b, c, d;
        for (Rig* rig : {&a, &b, &c, &d}) rig->module.SetScale(1.0f);
        a.module.SetNote(57.0f);
        b.module.SetNote(-50.0f);  // at or below entry 0
        b.module.SetOffsetHz(30.0f);
        const size_t steps = a.modulation.size();
        // Interleaved input and result, two modules per step.
        std::vector<float> inputs(2 * steps), results(2 * steps, -1.0f);
        for (size_t k = 0; k < steps; ++k) inputs[2 * k] = 0.25f * static_cast<float>(k);
        for (Rig* rig : {&a, &b}) {
            rig->module.SetControlInput(0, inputs.data());
            rig->module.SetResultBuffer(results.data());
        }
        // Two more modules that keep to buffers of their own.
        std::vector<float> otherInputs(2 * steps + 2, 0.0f), otherResults(2 * steps + 2, -1.0f);
        for (Rig* rig : {&c, &d}) {
            rig->module.SetNote(69.0f);
            rig->module.SetControlInput(0, otherInputs.data());
            rig->module.SetResultBuffer(otherResults.data());
        }
        CDSPModule* group[4] = {&a.module, &b.module, &c.module, &d.module};
        a.module.ProcessGroup(2, plain ? 4 : 2, group);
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
    platform::quarrix::CDotAPI::ForcePlainPath(false);
}

// Four modules in the vector lanes, input and result interleaved in the
// calling module's buffers: bit for bit the one-module conversions, hostile
// inputs included.
TEST(NoteFrequencyModule, FourLaneGroupMatchesSingleConversions) {
    using platform::quarrix::CDotAPI;
    if (CDotAPI::ID() != CDotAPI::kVectorUnit) GTEST_SKIP() << "no vector unit";
    struct Lane { float note, cents, offsetHz, scale; };
    const Lane lanes[4] = {{69, 0, 0, 1}, {30.5f, 12, 15, 1024}, {-80, 0, 40, 1}, {140, -35, -20, 1}};
    const std::vector<float> inputs = {0.0f, 7.25f, -12.0f, 0.99f, 1e6f, -1e6f, std::nanf(""), 300.0f,
                                       0.5f, 224.7f, 3.0f, -3.0f, 8.0f, 0.001f, -0.001f, 12.0f};
    Rig rigs[4];
    std::vector<float> interleaved(4 * inputs.size()), results(4 * inputs.size(), -1.0f);
    CDSPModule* group[4];
    for (int l = 0; l < 4; ++l) {
        rigs[l].module.SetNote(lanes[l].note);
        rigs[l].module.SetFine(lanes[l].cents);
        rigs[l].module.SetOffsetHz(lanes[l].offsetHz);
        rigs[l].module.SetScale(lanes[l].scale);
        group[l] = &rigs[l].module;
    }
    // Lane l reads the inputs from position l on, so each lane meets each value.
    for (size_t k = 0; k < inputs.size(); ++k)
        for (size_t l = 0; l < 4; ++l) interleaved[4 * k + l] = inputs[(k + l) % inputs.size()];
    // 16 control steps of 16 frames.
    CProcData context(256);
    context.SetSampleRate(kRate);
    context.SetControlBlock(16);
    context.BeginBlock(256, 0);
    CNoteFrequencyModule caller(&context);
    caller.SetControlInput(0, interleaved.data());
    caller.SetResultBuffer(results.data());
    caller.ProcessGroup(4, 4, group);
    for (size_t l = 0; l < 4; ++l) {
        CProcData single(256);
        single.SetSampleRate(kRate);
        single.SetControlBlock(16);
        single.BeginBlock(256, 0);
        CNoteFrequencyModule alone(&single);
        alone.SetNote(lanes[l].note);
        alone.SetFine(lanes[l].cents);
        alone.SetOffsetHz(lanes[l].offsetHz);
        alone.SetScale(lanes[l].scale);
        std::vector<float> in(inputs.size());
        for (size_t k = 0; k < inputs.size(); ++k) in[k] = inputs[(k + l) % inputs.size()];
        alone.SetControlInput(0, in.data());
        alone.Process();
        for (size_t k = 0; k < inputs.size(); ++k)
            EXPECT_EQ(results[4 * k + l], alone.GetResultBuffer()[k]) << "lane " << l << " input " << in[k];
    }
}

}  // namespace
