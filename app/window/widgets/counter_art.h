#pragma once
// The toolbar counter's pictures, drawn here rather than shipped: the
// display background and the two strips of seven-segment digits, at the
// sizes the counter's layout expects.

#include <cstdint>
#include <string>
#include <vector>

// 8-bit red, green, blue and alpha, not premultiplied, rows top to bottom.
struct SvRgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  bool empty() const { return width <= 0 || height <= 0; }
};

// "Count_back_orange", "Count_BigNum_orange" or "Count_SmallNum_orange";
// an empty picture for any other name.
SvRgbaPicture SvCounterArt_Picture(const std::string& name);
