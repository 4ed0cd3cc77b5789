#pragma once
// The taps' filter chains, many at once: one tap channel per vector lane.
// A biquad's recursion leaves a single chain waiting on its own last sample
// most of the time; side by side, the chains of several taps fill that wait.
// Every lane does exactly the scalar arithmetic of its own chain (no fused
// or reordered operations), so that each chain's samples are those of the
// plain per-sample form bit for bit.

namespace multitap {

struct TBiquad {
    float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, direct = 0;
};

struct TBiquadMemory {
    float z1 = 0, z2 = 0;
};

// One tap channel's filters, run in place on `samples`. The first sections
// run in order; the second ones run in order on the first ones' output
// (serial), or on the input with the two results added (parallel). Counts
// are 0..2; others are taken as the nearest of those.
// When source is set, the chain reads its input there and writes its
// output to samples; otherwise it runs in place on samples.
struct TFilterChain {
    float* samples = nullptr;
    const float* source = nullptr;
    long firstCount = 0, secondCount = 0;
    bool parallel = false;
    TBiquad first[2], second[2];
    TBiquadMemory* firstMemory[2] = {};
    TBiquadMemory* secondMemory[2] = {};
};

// kEightMoreRegisters: eight lanes with the registers to run two groups of
// chains side by side without spilling them.
enum class ELaneWidth { kBest, kFour, kEight, kEightMoreRegisters };

// Whether the processor runs eight lanes at once.
bool HasEightLanes();
bool HasEightLanesWithMoreRegisters();

// Runs n samples of every chain. Chains of one shape share vectors; the
// order of the chains does not matter.
void RunFilterChains(TFilterChain* chains, long count, long n, ELaneWidth width = ELaneWidth::kBest);

// The plain per-sample form of one chain.
void RunFilterChainPlain(TFilterChain& chain, long n);

}  // namespace multitap
