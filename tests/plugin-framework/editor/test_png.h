#pragma once
// PNG files made in the test with zlib alone (no code of the toolkit), so
// that the toolkit's decoding is checked against pixels the test chose:
// 8-bit RGB, one filter byte 0 per row.

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_png {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline void PutWord(std::vector<uint8_t>& out, uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(word >> shift));
}

inline void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutWord(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutWord(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A width x height picture whose pixel (x, y) is pixel(x, y).
inline std::vector<uint8_t> Make(long width, long height, const std::function<Rgb(long x, long y)>& pixel) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>((width * 3 + 1) * height));
    for (long y = 0; y < height; ++y) {
        raw.push_back(0);
        for (long x = 0; x < width; ++x) {
            const Rgb c = pixel(x, y);
            raw.insert(raw.end(), {c.r, c.g, c.b});
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutWord(header, static_cast<uint32_t>(width));
    PutWord(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace test_png
