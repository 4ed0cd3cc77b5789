#pragma once
// A cascade of up to eight second-order sections (transposed direct form II,
// single precision) run for one or two channels in SSE lanes. The sections
// work as a pipeline: at step t, section i filters frame t - i, taking the
// output its predecessor produced one step before, so all sections of both
// channels advance together instead of one after another. Each lane performs
// exactly the operations of the plain form in the same order, so the samples
// and the states equal those of the plain form bit for bit.

namespace dsp {

struct tSectionCoefficients {
    float b0, b1, b2, a1, a2, direct;
};

constexpr int kMaxCascadeSections = 8;

// False where the processor offers no vector unit this code was built for.
bool SectionCascadeAvailable();

// Runs `count` (1 to kMaxCascadeSections) sections in cascade over `frames`
// frames of `channels` (1 or 2) channels; every section adds the 1e-10
// guard to its input. s1 and s2 hold the section states in the order
// section x channels + channel and are updated. src and dst may be the
// same buffer per channel. Allocates nothing.
void RunSectionCascade(const tSectionCoefficients* sections, int count, int channels, const float* const* src,
                       float* const* dst, long frames, float* s1, float* s2);

// A filterbank: `lanes` cascades of `count` sections each, all reading the
// same input, one cascade per SSE lane, so that the bands advance together
// frame by frame. Cascade k's sections are sections[k x count + i], its
// states s1/s2[k x count + i]; it writes dst[k]. Every lane performs the
// plain transposed single-precision form's operations in the same order, so
// the result equals that form bit for bit. Returns false, touching nothing,
// for a layout it has no form for (lanes outside 1..kMaxFilterbankLanes,
// count outside 1..kMaxFilterbankSections); allocates nothing.
constexpr int kMaxFilterbankLanes = 8;
constexpr int kMaxFilterbankSections = 4;
bool RunFilterbank(const tSectionCoefficients* sections, int count, int lanes, const float* src, float* const* dst,
                   long frames, float* s1, float* s2);

// Whether the filterbank runs up to eight cascades in one register of eight
// lanes (decided once, from the processor) rather than in two of four.
bool FilterbankHasEightLanes();
// Test switch: while set, the filterbank keeps to registers of four lanes.
void ForceFourFilterbankLanes(bool forced);

}  // namespace dsp
