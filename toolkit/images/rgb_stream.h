#pragma once
// A colour through a toolkit stream: four raw bytes red, green, blue, alpha.

#include "toolkit/foundation/stream.h"
#include "toolkit/images/rgb.h"

inline GStream& operator<<(GStream& stream, const GRGB& colour) {
    const uint8_t bytes[4] = {colour.r, colour.g, colour.b, colour.a};
    GWriteRawWord(stream, bytes);
    return stream;
}

inline GStream& operator>>(GStream& stream, GRGB& colour) {
    uint8_t bytes[4];
    GReadRawWord(stream, bytes);
    colour = GRGB(bytes[3], bytes[0], bytes[1], bytes[2]);
    return stream;
}
