#pragma once
// Pictures kept beside the toolkit's tests: a rendered image as rows of
// RGBA bytes, and PNG files read and written through libpng's simple API
// (independent of the toolkit's own codec).

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/images/image.h"

namespace golden_png {

inline std::vector<uint8_t> ToRGBA(const GImage& image) {
    std::vector<uint8_t> out;
    for (long y = 0; y < image.GetHeight(); ++y)
        for (long x = 0; x < image.GetWidth(); ++x) {
            GRGB c;
            image.GetPixel(x, y, c);
            out.insert(out.end(), {c.r, c.g, c.b, c.a});
        }
    return out;
}

inline bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, long& width, long& height) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(png), 0);
    width = png.width;
    height = png.height;
    return png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) != 0;
}

inline void WritePng(const std::string& path, const std::vector<uint8_t>& rgba, long width, long height) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr);
}

}  // namespace golden_png
