#pragma once
// The bar between two thumbs of the range and mirrored sliders: an image
// revealed between the thumbs, or, without one, a line in the style of the
// slider's hot-spot state one pixel above the thumbs' value positions.

#include "toolkit/drawing/attributes.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

// One line style per hot-spot state (0 idle, 1 hovered, 2 pressed), each
// of width 0 until set.
class GFXStateLines {
public:
    static constexpr long kStateCount = 3;

    // Takes the line's colour, style, mode, gradient and width for the
    // state; a state outside 0 to 2 is ignored.
    void Set(const GILine& line, long state);
    const GILine& Get(long state) const;
    // The state's line in the colour the control shows it in.
    GILine Shown(const GControl& control, long state) const;

private:
    GILine lines_[kStateCount];
};

// Reveals the image between the two points: across the whole picture, and
// along the slider from the smaller to the larger coordinate. False when
// the table has no such image.
bool GFXDrawBarBetween(GImageArrayMixin& images, long imageId, const GRP<GImage>& canvas,
                       const GGeoPoint<float>& a, const GGeoPoint<float>& b, bool horizontal);
