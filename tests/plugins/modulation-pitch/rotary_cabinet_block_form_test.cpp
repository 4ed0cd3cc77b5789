// The rotary cabinet's block forms of its rotor modules against their plain
// per-sample forms: two cabinets fed the same blocks and settings must give
// the same output bit for bit, while the rotors accelerate and brake, across
// block lengths that split the modules' internal chunks anywhere, every
// cabinet type and extreme settings.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "plugin-framework/proc_data.h"
#include "plugins/modulation-pitch/rotary_cabinet_core.h"

namespace {

constexpr long kMaxBlock = 4096;

// One cabinet with its own context and buffers.
struct Cabinet {
    explicit Cabinet(bool perSample, float rate) : context(kMaxBlock), perSample(perSample) {
        context.SetSampleRate(rate);
        context.SetControlBlock(1);
        core = std::make_unique<CRotorCabinetCore>(&context);
        core->Update();
    }

    void Run(const float* in, long frames, long position) {
        input.assign(in, in + frames);
        left.assign(static_cast<size_t>(frames), 0.0f);
        right.assign(static_cast<size_t>(frames), 0.0f);
        context.BeginBlock(frames, position);
        core->SetInput(0, input.data());
        core->SetOutput(0, left.data());
        core->SetOutput(1, right.data());
        if (perSample) core->ProcessPerSample();
        else core->Process();
    }

    CProcData context;
    bool perSample;
    std::unique_ptr<CRotorCabinetCore> core;
    std::vector<float> input, left, right;
};

using Change = std::function<void(CRotorCabinetCore&)>;

// Bit patterns, so that a NaN is compared like any other value.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Runs both cabinets through the blocks, applying changes[i] (when set)
// before block i, and reports the first block that differs.
void ExpectSameOutput(float rate, const std::vector<long>& blocks, const std::vector<Change>& changes,
                      const std::vector<float>& signal) {
    Cabinet block(false, rate), plain(true, rate);
    long at = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i < changes.size() && changes[i]) {
            changes[i](*block.core);
            changes[i](*plain.core);
        }
        const long n = blocks[i];
        ASSERT_LE(at + n, static_cast<long>(signal.size()));
        block.Run(signal.data() + at, n, at);
        plain.Run(signal.data() + at, n, at);
        ASSERT_TRUE(SameBits(block.left, plain.left)) << "left differs in block " << i << " of " << n << " frames";
        ASSERT_TRUE(SameBits(block.right, plain.right)) << "right differs in block " << i << " of " << n << " frames";
        at += n;
    }
}

std::vector<float> Noise(size_t n, float level, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-level, level);
    std::vector<float> s(n);
    for (float& x : s) x = uniform(random);
    return s;
}

// The shell's order of settings, as the DSP object applies them.
Change Settings(long cabinet, long deflector, long motorControl, long speed, float fastRate, float inertia,
                float micDistance, float micAngle) {
    return [=](CRotorCabinetCore& core) {
        core.SetCabinet(cabinet);
        core.SetDeflector(deflector);
        core.SetMotorControl(motorControl);
        core.SetSpeed(speed);
        core.SetHornFastRate(1.01f * fastRate);
        core.SetDrumFastRate(0.99f * fastRate);
        core.SetInertiaScale(inertia);
        core.SetMicDistance(micDistance);
        core.SetMicAngle(micAngle);
    };
}

Change Speed(long speed) {
    return [=](CRotorCabinetCore& core) { core.SetSpeed(speed); };
}

// Odd lengths around the modules' chunk of 64 frames, single frames, and
// full blocks.
const std::vector<long> kAwkwardBlocks = {1, 7, 63, 64, 65, 129, 1, 333, 4096, 2, 511, 1000, 3, 4095, 77, 640};

long Total(const std::vector<long>& blocks) {
    long n = 0;
    for (long b : blocks) n += b;
    return n;
}

}  // namespace

// Every cabinet type (the horn-response types included), each with its
// rotors started from rest, accelerated to tremolo, braked and slowed to
// chorale within the run.
TEST(RotaryCabinetBlockForm, MatchesThePerSampleFormForEveryCabinetWhileTheRotorsChangeSpeed) {
    const std::vector<float> signal = Noise(static_cast<size_t>(Total(kAwkwardBlocks)), 0.8f, 7);
    for (long cabinet = 1; cabinet <= 7; ++cabinet) {
        SCOPED_TRACE(cabinet);
        std::vector<Change> changes(kAwkwardBlocks.size());
        changes[0] = Settings(cabinet, 0, 0, CRotorCabinetCore::kBrake, 6.2f, 0.3f, 0.6f, 120.0f);
        changes[2] = Speed(CRotorCabinetCore::kTremolo);
        changes[8] = Speed(CRotorCabinetCore::kBrake);
        changes[11] = Speed(CRotorCabinetCore::kChorale);
        changes[14] = Speed(CRotorCabinetCore::kTremolo);
        ExpectSameOutput(44100.0f, kAwkwardBlocks, changes, signal);
    }
}

// Extreme settings: no inertia (the speed jumps), the largest inertia, a
// stopped fast rate, the fastest rate, the microphones at either end of
// their distance and angle, the deflector off, every motor control mode, a
// high and a low sample rate, and input with silence and huge bursts.
TEST(RotaryCabinetBlockForm, MatchesThePerSampleFormAtExtremeSettings) {
    struct Case {
        long cabinet, deflector, motorControl;
        float fastRate, inertia, micDistance, micAngle, rate;
    };
    const Case cases[] = {
        {1, 1, 0, 8.0f, 0.0f, 0.0f, 0.0f, 44100.0f},   {2, 0, 1, 0.0f, 4.0f, 1.0f, 180.0f, 44100.0f},
        {3, 1, 2, 8.0f, 1.0f, 0.5f, 90.0f, 96000.0f},  {4, 0, 3, 3.0f, 0.0f, 1.0f, 0.0f, 192000.0f},
        {6, 1, 3, 8.0f, 0.0f, 0.0f, 180.0f, 22050.0f}, {7, 0, 1, 0.5f, 2.5f, 0.2f, 45.0f, 8000.0f},
    };
    std::vector<float> signal = Noise(static_cast<size_t>(Total(kAwkwardBlocks)), 1.0f, 11);
    std::fill(signal.begin() + 100, signal.begin() + 3000, 0.0f);  // silence, long enough to decay
    for (size_t i = 5000; i < 5010; ++i) signal[i] = i % 2 ? 1e20f : -1e20f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cabinet " << c.cabinet << " motor " << c.motorControl << " at "
                                        << c.rate);
        std::vector<Change> changes(kAwkwardBlocks.size());
        changes[0] = Settings(c.cabinet, c.deflector, c.motorControl, CRotorCabinetCore::kTremolo, c.fastRate,
                              c.inertia, c.micDistance, c.micAngle);
        changes[5] = Speed(CRotorCabinetCore::kBrake);
        changes[9] = Speed(CRotorCabinetCore::kChorale);
        changes[12] = Speed(CRotorCabinetCore::kTremolo);
        ExpectSameOutput(c.rate, kAwkwardBlocks, changes, signal);
    }
}
