// Rows and columns of an image moved by channel, and rows blended in.

#include <algorithm>
#include <cstring>

#include "toolkit/images/image.h"

namespace {

struct Span {
    long first = 0;
    long count = 0;
};

Span ClipSpan(long start, long count, long size) {
    if (size <= 0) return {};
    const long first = std::clamp<long>(start, 0, size - 1);
    const long end = std::min<long>(std::max<long>(start + count, 0), size);
    return {first, std::max<long>(end - first, 0)};
}

// Byte offset of the channel within a pixel, or -1 when the mask is not a
// single byte.
int SingleByteOffset(uint8_t mask) {
    switch (mask) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return 0;
    default: return -1;
    }
}

bool MaskFits(uint8_t mask, int bytesPerPixel) {
    switch (mask) {
    case 8: case 16: return true;
    case 1: case 2: case 4: case 7: case 15: return bytesPerPixel == 4;
    default: return false;
    }
}

// Moves one pixel between the image and entry k of the caller's buffer.
// `column` is set for column spans, where mask 16 moves the first byte.
void MovePixel(uint8_t* pixel, uint8_t* buffer, long k, uint8_t mask, int bytesPerPixel, bool toImage, bool column) {
    uint8_t* entry;
    size_t size = 1;
    uint8_t* at = pixel;
    switch (mask) {
    case 7:
        entry = buffer + 3 * k + 1;
        at = pixel + 1;
        size = 3;
        break;
    case 15: entry = buffer + 4 * k; size = 4; break;
    case 16:
        if (column) entry = buffer + k;
        else { entry = buffer + k * bytesPerPixel; size = static_cast<size_t>(bytesPerPixel); }
        break;
    default:
        entry = buffer + k;
        at = pixel + SingleByteOffset(mask);
        break;
    }
    if (toImage) std::memcpy(at, entry, size);
    else std::memcpy(entry, at, size);
}

}  // namespace

bool GImage::GetChannelRow(long x, long y, void* buffer, long count, uint8_t mask) const {
    if (data_ == nullptr || buffer == nullptr || y < 0 || y > height_ - 1 || !MaskFits(mask, bytesPerPixel_)) return false;
    const Span span = ClipSpan(x, count, width_);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    for (long k = 0; k < span.count; ++k) MovePixel(GetPtr(span.first + k, y), out, k, mask, bytesPerPixel_, false, false);
    return true;
}

bool GImage::SetChannelRow(long x, long y, const void* buffer, long count, uint8_t mask) {
    if (data_ == nullptr || buffer == nullptr || y < 0 || y > height_ - 1 || !MaskFits(mask, bytesPerPixel_)) return false;
    const Span span = ClipSpan(x, count, width_);
    uint8_t* in = const_cast<uint8_t*>(static_cast<const uint8_t*>(buffer));
    for (long k = 0; k < span.count; ++k) MovePixel(GetPtr(span.first + k, y), in, k, mask, bytesPerPixel_, true, false);
    return true;
}

bool GImage::GetChannelColumn(long x, long y, void* buffer, long count, uint8_t mask) const {
    if (data_ == nullptr || buffer == nullptr || x < 0 || x > width_ - 1 || !MaskFits(mask, bytesPerPixel_)) return false;
    const Span span = ClipSpan(y, count, height_);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    for (long k = 0; k < span.count; ++k) MovePixel(GetPtr(x, span.first + k), out, k, mask, bytesPerPixel_, false, true);
    return true;
}

bool GImage::SetChannelColumn(long x, long y, const void* buffer, long count, uint8_t mask) {
    if (data_ == nullptr || buffer == nullptr || x < 0 || x > width_ - 1 || !MaskFits(mask, bytesPerPixel_)) return false;
    const Span span = ClipSpan(y, count, height_);
    uint8_t* in = const_cast<uint8_t*>(static_cast<const uint8_t*>(buffer));
    for (long k = 0; k < span.count; ++k) MovePixel(GetPtr(x, span.first + k), in, k, mask, bytesPerPixel_, true, true);
    return true;
}

bool GImage::GetRawRow(long x, long y, void* buffer, long count) const { return GetChannelRow(x, y, buffer, count, 16); }

bool GImage::GetRawColumn(long x, long y, void* buffer, long count) const {
    if (data_ == nullptr || buffer == nullptr || x < 0 || x > width_ - 1) return false;
    const Span span = ClipSpan(y, count, height_);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    for (long k = 0; k < span.count; ++k)
        std::memcpy(out + k * bytesPerPixel_, GetPtr(x, span.first + k), static_cast<size_t>(bytesPerPixel_));
    return true;
}

bool GImage::SetRawColumn(long x, long y, const void* buffer, long count) {
    if (data_ == nullptr || buffer == nullptr || x < 0 || x > width_ - 1) return false;
    const Span span = ClipSpan(y, count, height_);
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    for (long k = 0; k < span.count; ++k)
        std::memcpy(GetPtr(x, span.first + k), in + k * bytesPerPixel_, static_cast<size_t>(bytesPerPixel_));
    return true;
}

bool GImage::BlendRow(long x, long y, const GRGB* source, long count, const GMode& mode) {
    if (data_ == nullptr || source == nullptr || y < 0 || y > height_ - 1 || format_ != kPixelFormatARGB) return false;
    const Span span = ClipSpan(x, count, width_);
    for (long k = 0; k < span.count; ++k) {
        GRGB* pixel = reinterpret_cast<GRGB*>(GetPtr(span.first + k, y));
        BlendPixel(mode, pixel, pixel, source + k, static_cast<int>(span.first + k), static_cast<int>(y));
    }
    return true;
}

bool GImage::BlendGrayRow(long x, long y, const uint8_t* source, long count, const GMode& mode) {
    if (data_ == nullptr || source == nullptr || y < 0 || y > height_ - 1 || format_ != kPixelFormatARGB) return false;
    const Span span = ClipSpan(x, count, width_);
    if (span.count == 0) return true;
    GRGB* first = reinterpret_cast<GRGB*>(GetPtr(span.first, y));
    CompositeGrayToRgbaRow(mode, first, first, source, static_cast<int>(span.count), static_cast<int>(y));
    return true;
}

bool GImage::BlendGrayColumn(long x, long, const uint8_t* source, long, const GMode&) {
    return data_ != nullptr && source != nullptr && x >= 0 && x <= width_ - 1 && format_ == kPixelFormatARGB;
}
