#include "toolkit/editors/sliders/fx_thumb_hit.h"

bool GFXThumbHit(const GImageArrayMixin& images, long imageId, const GGeoPoint<float>& point,
                 const GGeoPoint<float>& valuePos, const GGeoPoint<float>& thumbOffset) {
    const GRP<GImage> thumb = images.GetImage(imageId);
    if (!thumb || thumb->GetFormat() != kPixelFormatARGB) return false;
    const long x = static_cast<long>(point.x - (valuePos.x - thumbOffset.x));
    const long y = static_cast<long>(point.y - (valuePos.y - thumbOffset.y));
    // The first byte of a colour pixel is its alpha; a tile grid answers
    // from the tile it shows.
    uint8_t alpha = 0;
    return thumb->GetAPixel(x, y, alpha) && alpha >= GImageArrayMixin::kHitAlpha;
}
