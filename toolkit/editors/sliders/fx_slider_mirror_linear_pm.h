#pragma once
// The mirrored slider whose thumbs cross: at the minimum thumb 0 sits at
// p2 and thumb 1 at p1; they meet in the middle at the middle of the range
// and end at the opposite points at the maximum. Everything else is the
// mirrored slider's.

#include "toolkit/editors/sliders/fx_slider_mirror_linear.h"

class GFXSliderMirrorLinearPM : public GFXSliderMirrorLinear {
public:
    GFXSliderMirrorLinearPM(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& p1,
                            const GGeoPoint<float>& p2);
    // With one reference added for the caller.
    static GRP<GFXSliderMirrorLinearPM> Create(GView* parent, const TInfo& info, unsigned long id,
                                               const GGeoPoint<float>& p1, const GGeoPoint<float>& p2);
    ~GFXSliderMirrorLinearPM() override;
};
