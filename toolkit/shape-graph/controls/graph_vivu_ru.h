#pragma once
// How a channel EQ editor drives its graph, whichever layout it shows: it
// pushes the curves the plug-in computed, asks for the band under the
// mouse, and takes a picture of the summed curve alone.

#include "toolkit/foundation/ref_counted.h"

class GImage;

class GraphVivuRU {
public:
    virtual ~GraphVivuRU() = default;

    // id 0 to 7 a band curve, -2 the summed curve, -3 the analyzer curve.
    virtual bool SetBandPoints(long id, long count, const float* xs, const float* ys) = 0;
    // -1 for none.
    virtual long GetActionBandID() const = 0;
    virtual GRP<GImage> GetFrameImage(int32_t format) = 0;
    // Hides everything but the summed curve, or restores the display.
    virtual bool ShowSumBandOnly(bool only) = 0;
};
