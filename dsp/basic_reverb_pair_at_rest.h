#pragma once
// The basic reverb's stereo loop once its glides have come to rest and
// nothing modulates the copy, in groups of four or eight samples. Only the
// tone filters' two recursions must go sample by sample; they run with both
// channels side by side, and all else of a group (the sections, the heads
// and copies, the output mix) runs per channel across the group's samples,
// each value by the operations of the plain per-sample form in its order.

namespace basic_reverb {

// Where one channel's stretch begins in its line: the head, the modulated
// copy and the sections' two ends (a nearer the head, b farther).
struct TChannelTaps {
    float* head;
    float* copy;
    float* a[4];
    float* b[4];
};

// The settings a pair at rest reads, per channel where they differ.
struct TPairAtRestGains {
    float allPass, highCut, lowCut, feedback, antiDenormal;
    float dryGain[2];
    float mix[2];
};

// The tone filters' memory and the feedback for the next head.
struct TPairFilters {
    float lowPass[2];
    float highPassReference[2];
    float feedback[2];
};

// Runs as many whole groups of the n samples as fit, of eight samples where
// `largestGroup` and the processor allow, else of four, and answers how many
// samples that was. The input may come straight from the host, damaged
// samples and all, and share its buffers with the output. The caller has
// made sure that no tap wraps within the n samples and that the sections
// may run two groups at once (the plain loop reaches every cell they touch
// before the two groups' heads and copies, section by section): the
// sections run a group ahead.
long RunPairAtRest(const TChannelTaps taps[2], const TPairAtRestGains& gains, TPairFilters& filters,
                   const float* xl, const float* xr, float* yl, float* yr, long n, int largestGroup);

}  // namespace basic_reverb
