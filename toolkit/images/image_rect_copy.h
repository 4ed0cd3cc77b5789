#pragma once
// A rectangle of pixels copied from one colour image into another as its
// bytes are, as GBlitter::CopyRect copies it.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "toolkit/images/image.h"

// `rows` rows of `bytes` bytes each, the next row `dStep` (`sStep`) bytes
// after the one before. Rows of one image drawn into itself may overlap,
// which only memmove copies soundly.
void GCopyPixelRows(uint8_t* d, std::ptrdiff_t dStep, const uint8_t* s, std::ptrdiff_t sStep, long rows,
                    size_t bytes, bool sameImage);

// Whether the two images are ones GCopyImageRect copies as bytes: colour
// images both, the source's pixels its own. Where they are, a non-empty
// area copies.
inline bool GCopyImageRectTakes(const GImage* destination, const GImage* source) {
    if (destination == nullptr || source == nullptr) return false;
    if (destination->GetFormat() != kPixelFormatARGB || source->GetFormat() != kPixelFormatARGB) return false;
    const int32_t tiling = source->GetTilingKind();
    return tiling != kTilingMask && tiling != kTilingStorage;
}

// BlitRect's clipping and Walk's reading, step for step, worked out on the
// edges alone. False, with nothing copied, where the area is empty or the
// images are not both colour images.
inline bool GCopyImageRect(GImage* destination, GImage* source, long x, long y, long sx, long sy, long w, long h) {
    if (!GCopyImageRectTakes(destination, source)) return false;
    const long sourceWidth = source->GetWidth(), sourceHeight = source->GetHeight();
    // The asked area cut to the source: only its size goes on.
    const long areaWidth = std::min(sx + w, sourceWidth) - std::max(sx, 0L);
    const long areaHeight = std::min(sy + h, sourceHeight) - std::max(sy, 0L);
    if (areaWidth <= 0 || areaHeight <= 0) return false;
    // That size at (x, y), cut to the destination's clip and then to its
    // pixels; both cuts leave something exactly when the two together do.
    const GGeoRect<long>& clip = destination->GetClip();
    const long left = std::max({x, clip.left, 0L}), top = std::max({y, clip.top, 0L});
    const long right = std::min({x + areaWidth, clip.right, long{destination->GetWidth()}});
    const long bottom = std::min({y + areaHeight, clip.bottom, long{destination->GetHeight()}});
    if (left >= right || top >= bottom) return false;
    const long fromX = sx - x + left, fromY = sy - y + top;
    // 0 <= left < right <= width and the same for the rows: inside.
    uint8_t* d = destination->GetPtrInside(left, top);
    const uint8_t* s = source->GetPtr(fromX, fromY);
    // A source pixel exists at (fromX, fromY), so only the far edges can
    // cut what is read.
    if (d == nullptr || s == nullptr) return false;
    const long rows = std::min(bottom - top, sourceHeight - fromY), count = std::min(right - left, sourceWidth - fromX);
    GCopyPixelRows(d, destination->GetRowStep(), s, source->GetRowStep(), rows,
                   static_cast<size_t>(count) * sizeof(GRGB), destination == source);
    return true;
}

// GCopyImageRect for an area the caller has already found inside the
// source (0 <= sx, 0 <= sy, sx + w <= its width, sy + h <= its height,
// w and h above 0), as a meter's kept background is cut to its own size
// before it is put back: the cut to the source and its far edges then
// leave the area as it is, so only the destination's cuts remain. The same
// pixels and answer as GCopyImageRect for such an area.
inline bool GCopyImageAreaInside(GImage* destination, GImage* source, long x, long y, long sx, long sy, long w,
                                 long h) {
    if (!GCopyImageRectTakes(destination, source)) return false;
    const GGeoRect<long>& clip = destination->GetClip();
    const long left = std::max({x, clip.left, 0L}), top = std::max({y, clip.top, 0L});
    const long right = std::min({x + w, clip.right, long{destination->GetWidth()}});
    const long bottom = std::min({y + h, clip.bottom, long{destination->GetHeight()}});
    if (left >= right || top >= bottom) return false;
    // Both images cut to their pixels: addresses without range checks.
    uint8_t* d = destination->GetPtrInside(left, top);
    const uint8_t* s = source->GetPtrInside(sx - x + left, sy - y + top);
    if (d == nullptr || s == nullptr) return false;
    GCopyPixelRows(d, destination->GetRowStep(), s, source->GetRowStep(), bottom - top,
                   static_cast<size_t>(right - left) * sizeof(GRGB), destination == source);
    return true;
}
