#pragma once
// The effect editors' generic graph view: the picture that the first plane
// set of its plane-set pair renders, centred on a background colour, with
// image 0 of the image table laid over it. A view, not a control.

#include "toolkit/images/rgb.h"
#include "toolkit/planes/plane_set_pair.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/core/view.h"

class GFXTalvenor : public GView, public GImageArrayMixin {
public:
    GFXTalvenor(GView* parent, const TInfo& info, const GRGB& background);
    // A picture of size x size pixels (held to 0..65535) on opaque black,
    // as the effect editors' factories make it.
    GFXTalvenor(GView* parent, const TInfo& info, long size);
    ~GFXTalvenor() override = default;

    GImgPlaneSetPair& GetPlaneSetPair() { return planes_; }
    const GRGB& GetBackgroundColour() const { return background_; }
    void SetBackgroundColour(const GRGB& colour) { background_ = colour; }

    void Draw(GPort* port) override;

private:
    GImgPlaneSetPair planes_;
    GRGB background_;
};
