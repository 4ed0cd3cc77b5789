#pragma once
// The stereo delay's steady loop sixteen samples at a time, for processors
// with AVX-512. The filters' recursion still goes one sample after the
// other; what sixteen-wide vectors take over is everything around it (the
// inputs, line reads, outputs and line writes), which otherwise competes
// with the recursion for the vector unit. The arithmetic is the four-sample
// loop's, operation for operation, so the bits are the per-sample loop's.

namespace dual_delay {

constexpr long kWideGroup = 16;

// The block's coefficients; as the per-sample loop names them.
struct TWideConstants {
    float keepHigh, keepMix, keepLow, lowCut, highCut, antiDenormal, lineCeiling;
    float towardsL, towardsR;
    float route[4];  // left line from left, from right; right line from left, from right
    float crossRL, crossLR, feedbackL, feedbackR;
};

// The followers: low-pass left and right, then the mix left and right; the
// high-pass left and right.
struct TWideState {
    float followers[4];
    float highPass[2];
};

// Where a run of groups reads and writes, for the four-sample loop and the
// wide one alike. In the wide loop a line read of a group never sees the
// group's own writes: each delay is 0, the whole line, or at least
// kWideGroup samples.
struct TGroupIo {
    const float* inL;
    const float* inR;
    const float* lineInL;
    const float* lineInR;
    float* outL;
    float* outR;
    float* lineOutL;
    float* lineOutR;
    bool mono;
};

// Whether the processor runs the wide loop; settled before main.
bool HasWideGroups();

// groups x kWideGroup samples; only when HasWideGroups().
void RunWideGroups(const TWideConstants& c, TWideState& state, const TGroupIo& run, long groups);

}  // namespace dual_delay
