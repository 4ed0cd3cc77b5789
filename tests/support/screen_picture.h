#pragma once
// A window as xwd dumps it, read into RGBA pixels, and the figures a test
// tells a drawn window from a blank one by. The pixels are read through the
// dump's colour masks: on a 24-bit screen each 32-bit pixel has a byte no
// mask names, which is padding, not transparency.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace screen_picture {

struct ScreenPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// A header of big-endian 32-bit fields, the window name, the colour map,
// then rows of 24- or 32-bit pixels.
inline std::optional<ScreenPicture> readXwd(const std::string& data) {
  auto field = [&](size_t index) -> uint32_t {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + 4 * index;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  };
  if (data.size() < 100) return std::nullopt;
  const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
  const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
  const uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16);
  if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 || height == 0 || width > 10000 ||
      height > 10000)
    return std::nullopt;
  const size_t pixels = size_t{headerSize} + size_t{colours} * 12;
  if (data.size() < pixels + size_t{bytesPerLine} * height) return std::nullopt;
  auto channel = [](uint32_t value, uint32_t mask) {
    if (mask == 0) return 0u;
    while ((mask & 1) == 0) {
      mask >>= 1;
      value >>= 1;
    }
    return (value & mask) * 255 / mask;
  };
  ScreenPicture picture{static_cast<int>(width), static_cast<int>(height), {}};
  picture.rgba.reserve(size_t{width} * height * 4);
  const size_t step = bitsPerPixel / 8;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + pixels + size_t{y} * bytesPerLine + x * step;
      uint32_t value = 0;
      for (size_t i = 0; i < step; ++i) value |= uint32_t{p[byteOrder == 0 ? i : step - 1 - i]} << (8 * i);
      picture.rgba.push_back(static_cast<unsigned char>(channel(value, redMask)));
      picture.rgba.push_back(static_cast<unsigned char>(channel(value, greenMask)));
      picture.rgba.push_back(static_cast<unsigned char>(channel(value, blueMask)));
      picture.rgba.push_back(255);
    }
  return picture;
}

// How many different colours a picture holds (a blank window has one).
inline size_t colourCount(const ScreenPicture& picture) {
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
    seen.insert((uint32_t{picture.rgba[i]} << 16) | (uint32_t{picture.rgba[i + 1]} << 8) | picture.rgba[i + 2]);
  return seen.size();
}

// The share of pixels whose red, green and blue `test` holds for; all of
// an empty picture.
template <typename Test>
double shareOf(const ScreenPicture& picture, Test test) {
  size_t count = 0;
  for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
    count += test(picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]) ? 1 : 0;
  return picture.rgba.empty() ? 1.0 : static_cast<double>(count) / static_cast<double>(picture.rgba.size() / 4);
}

}  // namespace screen_picture
