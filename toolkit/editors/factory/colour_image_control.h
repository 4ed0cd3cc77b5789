#pragma once
// An image control that also keeps a pair of colours for its image, set by
// its creator: the first becomes the image's own colour in the image table,
// the second is kept for whoever draws the control in a second colour.

#include "toolkit/editors/factory/image_value_control.h"
#include "toolkit/images/rgb.h"

class GColorImageControl : public GImageValueControl {
public:
    using GImageValueControl::GImageValueControl;

    void SetColours(const GRGB& first, const GRGB& second) {
        colours_[0] = first;
        colours_[1] = second;
        SetImageColor(0, first);
    }
    // Colour 0 or 1; the second for any other index.
    const GRGB& GetColour(long index) const { return colours_[index == 0 ? 0 : 1]; }

private:
    GRGB colours_[2];
};
