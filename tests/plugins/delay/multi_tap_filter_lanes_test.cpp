// The taps' filters run side by side in vector lanes must give the samples
// of each tap filtered on its own, sample after sample, bit for bit: for
// every chain shape, partial groups, odd lengths, and inside the whole delay
// with taps, filters, glides and feedback changing while it runs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "plugins/delay/multitap/multi_tap_delay_fx.h"
#include "plugins/delay/multitap/tap_filter_lanes.h"

namespace {

using namespace multitap;
using Fx = CMultiTapDelayFX;

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

std::vector<ELaneWidth> Widths() {
    std::vector<ELaneWidth> widths = {ELaneWidth::kFour};
    if (HasEightLanes()) widths.push_back(ELaneWidth::kEight);
    if (HasEightLanesWithMoreRegisters()) widths.push_back(ELaneWidth::kEightMoreRegisters);
    return widths;
}

// A stable section: poles at radius r, any zeros, sometimes a direct path.
TBiquad RandomSection(std::mt19937& random) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), radius(0.2f, 0.97f), angle(0.0f, 3.1f);
    const float r = radius(random), theta = angle(random);
    TBiquad s;
    s.b0 = unit(random);
    s.b1 = unit(random);
    s.b2 = unit(random);
    s.a1 = -2.0f * r * std::cos(theta);
    s.a2 = r * r;
    s.direct = random() % 2 ? 0.0f : 0.5f * unit(random);
    return s;
}

// Every chain of `count` copies of one shape, over blocks of odd lengths,
// state carried from block to block.
struct ChainSet {
    std::vector<std::vector<float>> samples;
    std::vector<TBiquadMemory> memory;
    std::vector<TFilterChain> chains;

    ChainSet(long count, long first, long second, bool parallel, long frames, unsigned seed)
        : samples(size_t(count), std::vector<float>(size_t(frames))), memory(size_t(count) * 4), chains(size_t(count)) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (long c = 0; c < count; ++c) {
            auto& v = samples[size_t(c)];
            // Noise, silence with signed zeros, and a loud stretch.
            for (size_t i = 0; i < v.size(); ++i) v[i] = unit(random);
            for (size_t i = v.size() / 3; i < v.size() / 2; ++i) v[i] = i % 2 ? 0.0f : -0.0f;
            if (c % 3 == 1)
                for (size_t i = 0; i < v.size() / 8; ++i) v[i] *= 1.0e6f;
            TFilterChain& chain = chains[size_t(c)];
            chain.firstCount = first;
            chain.secondCount = second;
            chain.parallel = parallel;
            for (long i = 0; i < 2; ++i) {
                chain.first[i] = RandomSection(random);
                chain.second[i] = RandomSection(random);
                chain.firstMemory[i] = &memory[size_t(c * 4 + i)];
                chain.secondMemory[i] = &memory[size_t(c * 4 + 2 + i)];
            }
        }
    }

    template <typename Run>
    void Process(const std::vector<long>& blocks, Run&& run) {
        long at = 0;
        for (size_t b = 0; at < long(samples[0].size()); ++b) {
            const long n = std::min(blocks[b % blocks.size()], long(samples[0].size()) - at);
            for (size_t c = 0; c < chains.size(); ++c) chains[c].samples = samples[c].data() + at;
            run(n);
            at += n;
        }
    }
};

TEST(TapFilterLanes, EveryShapeMatchesThePlainChainBitForBit) {
    const std::vector<long> blocks = {1, 7, 8, 13, 512, 333, 4, 31};
    for (ELaneWidth width : Widths())
        for (long first = 0; first <= 2; ++first)
            for (long second = 0; second <= 2; ++second)
                for (bool parallel : {false, true})
                    for (long count : {1L, 3L, 6L, 8L, 11L, 19L}) {
                        const unsigned seed = unsigned(first * 100 + second * 10 + count + (parallel ? 7 : 0));
                        ChainSet plain(count, first, second, parallel, 3000, seed);
                        ChainSet lanes(count, first, second, parallel, 3000, seed);
                        plain.Process(blocks, [&](long n) {
                            for (TFilterChain& chain : plain.chains) RunFilterChainPlain(chain, n);
                        });
                        lanes.Process(blocks, [&](long n) {
                            RunFilterChains(lanes.chains.data(), long(lanes.chains.size()), n, width);
                        });
                        for (long c = 0; c < count; ++c)
                            ASSERT_TRUE(SameBits(lanes.samples[size_t(c)], plain.samples[size_t(c)]))
                                << "width " << int(width) << ", shape " << first << "/" << second << "/"
                                << parallel << ", " << count << " chains, chain " << c;
                    }
}

TEST(TapFilterLanes, ChainsOfDifferentShapesKeepTheirOwnSamples) {
    // Shapes mixed in one call, in an order that interleaves them.
    std::vector<ChainSet> plain, lanes;
    for (long s = 0; s < 6; ++s) {
        plain.emplace_back(5, s % 3, (s + 1) % 3, s % 2 == 1, 1000, unsigned(40 + s));
        lanes.emplace_back(5, s % 3, (s + 1) % 3, s % 2 == 1, 1000, unsigned(40 + s));
    }
    for (long at = 0; at < 1000; at += 125) {
        std::vector<TFilterChain> mixed;
        for (long c = 0; c < 5; ++c)
            for (long s = 0; s < 6; ++s) {
                TFilterChain& p = plain[size_t(s)].chains[size_t(c)];
                p.samples = plain[size_t(s)].samples[size_t(c)].data() + at;
                RunFilterChainPlain(p, 125);
                TFilterChain l = lanes[size_t(s)].chains[size_t(c)];
                l.samples = lanes[size_t(s)].samples[size_t(c)].data() + at;
                mixed.push_back(l);
            }
        RunFilterChains(mixed.data(), long(mixed.size()), 125);
    }
    for (long s = 0; s < 6; ++s)
        for (long c = 0; c < 5; ++c)
            ASSERT_TRUE(SameBits(lanes[size_t(s)].samples[size_t(c)], plain[size_t(s)].samples[size_t(c)]))
                << "set " << s << ", chain " << c;
}

Fx::TapSettings FilteredTap(float ms, long kind) {
    Fx::TapSettings s;
    s.use = true;
    s.timeMs = ms;
    s.levelDb = -3.0f - float(kind);
    s.panAmount = float(kind * 17 % 200) - 100.0f;
    s.panSpread = 60.0f;
    s.resonance = float(kind * 13 % 100);
    // Off, both edges, one edge, crossed edges; 12 dB and 6 dB slopes.
    s.filterOn = kind % 7 != 0;
    s.slope12 = kind % 2 == 0;
    s.highPassHz = kind % 5 == 1 ? 19.0f : 150.0f + 40.0f * float(kind);
    s.lowPassHz = kind % 5 == 2 ? 20290.0f : (kind % 5 == 3 ? 100.0f : 4000.0f + 300.0f * float(kind));
    s.pitchOn = kind == 9;
    s.semitones = 3.0f;
    return s;
}

// Runs the same changing session through the fast and the plain form of
// the delay and answers its outputs.
// Damaged input adds now and then NaN, an infinity or a value far beyond
// the line's ceiling.
std::vector<std::vector<float>> RunSession(long inputs, long outputs, float rate, size_t frames, bool plain,
                                           bool damaged = false) {
    Fx fx(rate, inputs, outputs);
    fx.SetPlainProcessing(plain);
    for (long t = 0; t < Fx::kTaps; ++t) fx.SetTap(t, FilteredTap(5.0f + 3.0f * float(t), t));
    fx.SetFeedback(true, 2, -4.0f);
    fx.SetMix(-6.0f, 0.0f);
    fx.Reset();

    const size_t kFrames = frames;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-0.8f, 0.8f);
    std::vector<std::vector<float>> in(size_t(inputs), std::vector<float>(kFrames, 0.0f));
    for (auto& v : in)
        for (size_t i = 0; i < kFrames; ++i) {
            v[i] = i % 4000 < 300 ? unit(random) : (i % 997 == 0 ? 1.0f : 0.0f);
            if (!damaged) continue;
            if (i % 4999 == 17) v[i] = NAN;
            if (i % 7919 == 5) v[i] = -INFINITY;
            if (i % 6007 == 9) v[i] = 3.0e38f;
        }
    std::vector<std::vector<float>> out(size_t(outputs), std::vector<float>(kFrames, 0.0f));

    const long blocks[] = {1, 7, 64, 333, 512, 1000, 13, 257};
    size_t at = 0;
    for (long b = 0; at < kFrames; ++b) {
        // Glides, filters changed, taps switched off and on, the feedback
        // tap moved, all between blocks.
        if (b == 5) fx.SetTap(3, FilteredTap(41.0f, 4));
        if (b == 9) fx.SetTap(10, FilteredTap(12.0f, 5));
        if (b == 12) {
            Fx::TapSettings off = FilteredTap(20.0f, 6);
            off.use = false;
            fx.SetTap(6, off);
        }
        if (b == 15) fx.SetFeedback(true, 11, -2.0f);
        if (b == 20) fx.SetTap(6, FilteredTap(9.0f, 8));
        if (b == 24) fx.SetTap(0, FilteredTap(70.0f, 3));
        const size_t n = std::min<size_t>(size_t(blocks[b % 8]), kFrames - at);
        std::vector<float*> ins, outs;
        for (auto& v : in) ins.push_back(v.data() + at);
        for (auto& v : out) outs.push_back(v.data() + at);
        TBufferList list{int32_t(at), int32_t(n), ins.data(), outs.data()};
        fx.ProcessBlock(list);
        at += n;
    }
    return out;
}

TEST(TapFilterLanes, TheDelayMatchesItsPlainFormBitForBit) {
    // At 8 kHz the ten-second line is 80000 frames: the writes wrap.
    struct Layout {
        long inputs, outputs;
        float rate;
        size_t frames;
        bool damaged = false;
    } layouts[] = {{1, 1, 44100.0f, 30000},       {1, 2, 8000.0f, 85000},       {2, 2, 44100.0f, 30000},
                   {2, 2, 8000.0f, 85000},        {1, 2, 8000.0f, 85000, true}, {2, 2, 44100.0f, 30000, true}};
    for (const Layout& l : layouts) {
        const auto lanes = RunSession(l.inputs, l.outputs, l.rate, l.frames, false, l.damaged);
        const auto plain = RunSession(l.inputs, l.outputs, l.rate, l.frames, true, l.damaged);
        for (size_t o = 0; o < plain.size(); ++o) {
            ASSERT_TRUE(SameBits(lanes[o], plain[o])) << l.inputs << " in, " << l.outputs << " out at " << l.rate
                                                      << " Hz" << (l.damaged ? ", damaged input" : "") << ", output " << o;
            // The session must reach the filtered taps, not only the dry path.
            double wet = 0.0;
            for (size_t i = 4000 + 300 + 4000; i < 4000 + 4000 + 600; ++i) wet += std::fabs(plain[o][i]);
            EXPECT_GT(wet, 0.0);
        }
    }
}

}  // namespace
