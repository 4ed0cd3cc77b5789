#include "toolkit/editors/sliders/fx_slider_mirror_linear_pm.h"

GFXSliderMirrorLinearPM::GFXSliderMirrorLinearPM(GView* parent, const TInfo& info, unsigned long id,
                                                 const GGeoPoint<float>& p1, const GGeoPoint<float>& p2)
    : GFXSliderMirrorLinear(parent, info, id, p1, p2) {
    AddGeometrie(p2, p1, {0, 0}, 0);
    AddGeometrie(p1, p2, {0, 0}, 1);
}

GRP<GFXSliderMirrorLinearPM> GFXSliderMirrorLinearPM::Create(GView* parent, const TInfo& info, unsigned long id,
                                                             const GGeoPoint<float>& p1,
                                                             const GGeoPoint<float>& p2) {
    return GRP<GFXSliderMirrorLinearPM>(new GFXSliderMirrorLinearPM(parent, info, id, p1, p2));
}

GFXSliderMirrorLinearPM::~GFXSliderMirrorLinearPM() = default;
