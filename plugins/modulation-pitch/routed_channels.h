#pragma once
// How the LFO effects (modulated delay, phaser, tremolo) run their channels
// over a block when the layout has fewer inputs than outputs.

#include "plugin-framework/buffer_list.h"
#include "plugin-framework/spatial_dsp_object.h"

struct TRoutedLayout {
    long inputs;
    long channels;
    long blockLimit;     // the most frames a routed block runs
    float* inputCopy;    // inputs x blockLimit
    bool hasAngles;      // outputs are fed by speaker angle
};

// Each output from its own input when the counts match (all `frames`).
// Otherwise at most blockLimit frames from copies of the inputs, so that an
// output written in place cannot change what a later channel reads: mono to
// every output, stereo alternating, or by speaker angle. Returns the frames
// run.
long ProcessRoutedChannels(CSpatialDSPObject& dsp, TBufferList& list, long frames, const TRoutedLayout& layout);
