#pragma once
// An image port that covers a rectangle of root coordinates: views set their
// origin and clip in root coordinates, and the port maps the rectangle's
// top-left onto the image's first pixel. Single views rendered on their own
// and the root's update images draw through it.

#include "toolkit/drawing/image_port.h"

class GViewImagePort : public GImagePort {
public:
    GViewImagePort(const GRP<GImage>& image, const GGeoPoint<float>& topLeft) : GImagePort(image) {
        Place(topLeft);
    }
    // As new over the same image: a port kept for many drawings costs no
    // reference to the image, and no allocation, for each of them.
    void Restart(const GGeoPoint<float>& topLeft) {
        ResetState();
        Place(topLeft);
    }

private:
    void Place(const GGeoPoint<float>& topLeft) {
        const GRP<GImage>& image = GetImage();
        SetOffset({-topLeft.x, -topLeft.y});
        SetOrigin({0, 0});
        SetClipRect({topLeft.x, topLeft.y, topLeft.x + static_cast<float>(image ? image->GetWidth() : 0),
                     topLeft.y + static_cast<float>(image ? image->GetHeight() : 0)});
    }
};
