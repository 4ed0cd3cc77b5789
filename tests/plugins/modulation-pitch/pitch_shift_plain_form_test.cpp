// Hobrel II's delay-line pitch shifter against its plain per-sample form:
// two shifters fed the same blocks and settings must give the same output
// bit for bit, mono, linked and mirrored stereo, more outputs than inputs,
// in place (also crossed) and with a channel's buffer missing, across
// block lengths 1 to 700, settings changed between
// blocks (both extreme shifts, every splice mode, no crossfade, the mirror
// switched on and off) and input that is silent, hostile or huge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "dsp/pitch_shift.h"

namespace {

struct Settings {
    float mix, semitones, windowMs, crossfade, mode, mirror;
};

// Changed between blocks, in this order, over and over.
const Settings kSettings[] = {
    {100.0f, 12.5f, 4.5f, 0.0f, 0.0f, 0.0f},       // the most up, shortest window, swaps at once
    {100.0f, -12.5f, 80.0f, 100.0f, 1.0f, 0.0f},   // the most down, longest window, splices per period
    {50.0f, 7.0f, 20.0f, 50.0f, 2.0f, 1.0f},       // mirrored: the second channel goes down
    {100.0f, 1e-6f, 10.0f, 50.0f, 1.0f, 0.0f},     // the smallest drift a float shift has
    {30.0f, -0.07f, 30.0f, 66.0f, 0.0f, 1.0f},
    {0.0f, 3.0f, 40.0f, 25.0f, 2.0f, 0.0f},        // dry only
    {100.0f, 0.0f, 40.0f, 50.0f, 0.0f, 0.0f},      // no shift
    {100.0f, -12.5f, 4.5f, 0.0f, 1.0f, 1.0f},
    {70.0f, -5.3f, 500.0f, -10.0f, 7.0f, 1.0f},    // clamped
    {100.0f, 12.5f, 80.0f, 100.0f, 2.0f, 0.0f},
    {NAN, NAN, NAN, NAN, NAN, NAN},                // every value its minimum
    {100.0f, 11.0f, 4.5f, 1.0f, 1.0f, 0.0f},
};

// Noise and a sine in turns with stretches of silence, and in one stretch
// NaN, infinities, huge and denormal samples.
std::vector<float> Signal(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-0.9f, 0.9f);
    const float hostile[] = {NAN, INFINITY, -INFINITY, 3e38f, -3e38f, 1e-40f, -1e-40f, 1e30f};
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t stretch = (i / 9000) % 5;
        if (stretch == 0) s[i] = noise(random);
        else if (stretch == 1) s[i] = 0.7f * static_cast<float>(std::sin(0.031 * static_cast<double>(i + seed)));
        else if (stretch == 2) s[i] = 0.0f;
        else if (stretch == 3) s[i] = i % 3 == 0 ? hostile[(i / 3) % 8] : noise(random);
        else s[i] = 0.5f * static_cast<float>(std::sin(0.0043 * static_cast<double>(i))) + 0.01f * noise(random);
    }
    return s;
}

// Every length from 1 to 700 once, shuffled.
std::vector<long> AwkwardBlocks(unsigned seed) {
    std::vector<long> blocks(700);
    std::iota(blocks.begin(), blocks.end(), 1L);
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(seed));
    return blocks;
}

bool SameBits(const float* a, const float* b, long n) {
    // An empty vector's data may be null, which memcmp must never be given.
    return n == 0 || std::memcmp(a, b, static_cast<size_t>(n) * sizeof(float)) == 0;
}

// One shifter with its own buffers; in place, the outputs are the inputs.
struct Shifter {
    Shifter(float rate, long inputs, long outputs, bool inPlace)
        : dsp(rate, inputs, outputs), inPlace(inPlace),
          ins(static_cast<size_t>(std::max(inputs, outputs))), outs(static_cast<size_t>(outputs)) {}

    void Run(const std::vector<std::vector<float>>& signal, long at, long frames, bool plain) {
        std::vector<float*> in, out;
        for (size_t c = 0; c < ins.size(); ++c) {
            ins[c].assign(signal[c].begin() + at, signal[c].begin() + at + frames);
            if (c < static_cast<size_t>(dsp.GetInputChannels())) in.push_back(ins[c].data());
        }
        for (size_t c = 0; c < outs.size(); ++c) {
            outs[c].assign(static_cast<size_t>(frames), -1.0f);
            out.push_back(inPlace ? ins[c].data() : outs[c].data());
        }
        TBufferList list{0, static_cast<int32_t>(frames), in.data(), out.data()};
        if (plain) dsp.ProcessListPlain(list);
        else dsp.ProcessBlock(list);
    }
    const float* Output(size_t c) const { return inPlace ? ins[c].data() : outs[c].data(); }

    CPitchShiftDSP dsp;
    bool inPlace;
    std::vector<std::vector<float>> ins, outs;
};

void Apply(CPitchShiftDSP& dsp, const Settings& s) {
    dsp.SetParameters(s.mix, s.semitones, s.windowMs, s.crossfade, s.mode, s.mirror);
}

struct Layout {
    float rate;
    long inputs, outputs;
    bool inPlace;
};

// Runs both forms through the blocks, the next settings every `every`
// blocks, and stops at the first block whose output differs.
void ExpectSameOutput(const Layout& layout, const Settings& first, long every, unsigned seed) {
    const std::vector<long> blocks = AwkwardBlocks(seed);
    const long total = std::accumulate(blocks.begin(), blocks.end(), 0L);
    const long channels = std::max(layout.inputs, layout.outputs);
    std::vector<std::vector<float>> signal;
    for (long c = 0; c < channels; ++c) signal.push_back(Signal(static_cast<size_t>(total), seed + 17u * c));
    Shifter fast(layout.rate, layout.inputs, layout.outputs, layout.inPlace);
    Shifter plain(layout.rate, layout.inputs, layout.outputs, layout.inPlace);
    Apply(fast.dsp, first);
    Apply(plain.dsp, first);
    long at = 0;
    size_t next = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0 && static_cast<long>(i) % every == 0) {
            const Settings& s = kSettings[next++ % std::size(kSettings)];
            Apply(fast.dsp, s);
            Apply(plain.dsp, s);
        }
        fast.Run(signal, at, blocks[i], false);
        plain.Run(signal, at, blocks[i], true);
        for (size_t c = 0; c < static_cast<size_t>(layout.outputs); ++c)
            ASSERT_TRUE(SameBits(fast.Output(c), plain.Output(c), blocks[i]))
                << "channel " << c << " differs in block " << i << " of " << blocks[i] << " frames";
        at += blocks[i];
    }
}

}  // namespace

TEST(PitchShiftPlainForm, MatchesThePlainFormInEveryLayoutWhileSettingsChange) {
    const Layout layouts[] = {
        {44100.0f, 1, 1, false}, {44100.0f, 2, 2, false}, {44100.0f, 2, 2, true},
        {44100.0f, 1, 2, false}, {44100.0f, 2, 1, true},  {48000.0f, 4, 4, false},
    };
    unsigned seed = 1;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << layout.inputs << " in, " << layout.outputs << " out"
                                        << (layout.inPlace ? ", in place" : ""));
        ExpectSameOutput(layout, kSettings[0], 40, seed++);
    }
}

// Each setting held for the whole run, so that the taps drift through many
// splices and the ring wraps many times, at the lowest and highest rates
// and at rates so low that the ring is shorter than four samples' writes.
TEST(PitchShiftPlainForm, MatchesThePlainFormWithEachSettingHeld) {
    for (float rate : {10.0f, 50.0f, 100.0f, 8000.0f, 44100.0f, 192000.0f}) {
        for (const Settings& s : kSettings) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, " << s.semitones << " semitones, mode " << s.mode
                                            << ", mirror " << s.mirror);
            ExpectSameOutput({rate, 2, 2, false}, s, 1 << 30, 3);
        }
    }
}

// Linked stereo with a channel's input or output missing, and in place
// with the channels crossed (each output is the other channel's input),
// so that every input of a block must be taken before an output lands.
TEST(PitchShiftPlainForm, LinkedStereoMatchesWithMissingOrCrossedBuffers) {
    enum Wiring { kNoLeftInput, kNoRightInput, kNoLeftOutput, kNoRightOutput, kCrossedInPlace };
    for (Wiring wiring : {kNoLeftInput, kNoRightInput, kNoLeftOutput, kNoRightOutput, kCrossedInPlace}) {
        SCOPED_TRACE(testing::Message() << "wiring " << wiring);
        const std::vector<long> blocks = AwkwardBlocks(9);
        const long total = std::accumulate(blocks.begin(), blocks.end(), 0L);
        const std::vector<float> left = Signal(static_cast<size_t>(total), 21);
        const std::vector<float> right = Signal(static_cast<size_t>(total), 22);
        CPitchShiftDSP fast(44100.0f, 2, 2), plain(44100.0f, 2, 2);
        long at = 0;
        size_t next = 0;
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (i % 40 == 0) {
                const Settings& s = kSettings[next++ % std::size(kSettings)];
                Apply(fast, s);
                Apply(plain, s);
            }
            const long n = blocks[i];
            std::vector<float> outs[2][2];  // [form][channel]
            for (int form = 0; form < 2; ++form) {
                std::vector<float> inL(left.begin() + at, left.begin() + at + n);
                std::vector<float> inR(right.begin() + at, right.begin() + at + n);
                std::vector<float> outL(static_cast<size_t>(n), -1.0f), outR(static_cast<size_t>(n), -1.0f);
                float* in[2] = {inL.data(), inR.data()};
                float* out[2] = {outL.data(), outR.data()};
                if (wiring == kNoLeftInput) in[0] = nullptr;
                if (wiring == kNoRightInput) in[1] = nullptr;
                if (wiring == kNoLeftOutput) out[0] = nullptr;
                if (wiring == kNoRightOutput) out[1] = nullptr;
                if (wiring == kCrossedInPlace) {
                    out[0] = inR.data();
                    out[1] = inL.data();
                }
                TBufferList list{0, static_cast<int32_t>(n), in, out};
                if (form == 0) fast.ProcessBlock(list);
                else plain.ProcessListPlain(list);
                for (int c = 0; c < 2; ++c)
                    outs[form][c] = out[c] ? std::vector<float>(out[c], out[c] + n) : std::vector<float>();
            }
            for (int c = 0; c < 2; ++c)
                ASSERT_TRUE(outs[0][c].size() == outs[1][c].size() &&
                            SameBits(outs[0][c].data(), outs[1][c].data(), static_cast<long>(outs[0][c].size())))
                    << "channel " << c << " differs in block " << i << " of " << n << " frames";
            at += n;
        }
    }
}
