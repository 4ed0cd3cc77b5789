#pragma once
// A picture copied into a plain image through the stream format, whose
// rows are stored top down; blank images are stored bottom up, so tests
// that walk rows by their step run on both.

#include <cstdint>
#include <vector>

#include "toolkit/foundation/stream.h"
#include "toolkit/images/image.h"

inline GRP<GImage> TopDownCopy(const GImage& image) {
    std::vector<uint8_t> buffer(image.GetBufferLength() + 1024);  // room for the drawable part
    GMemoryStream out(static_cast<void*>(buffer.data()), static_cast<uint32_t>(buffer.size()), kNativeOrder);
    out << image;
    GMemoryStream in(static_cast<const void*>(buffer.data()), out.GetPosition(), kNativeOrder);
    GRP<GImage> copy(new GImage);
    in >> *copy;
    return copy;
}
