#include "app/window/widgets/counter_art.h"

#include "app/window/widgets/counter_layout.h"

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

constexpr Rgba kLit{255, 148, 28, 255};
constexpr Rgba kPanel{22, 18, 14, 255};
constexpr Rgba kBezel{86, 74, 60, 255};

void fill(SvRgbaPicture& picture, int x, int y, int width, int height, Rgba colour) {
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) {
      if (row < 0 || column < 0 || row >= picture.height || column >= picture.width) continue;
      uint8_t* pixel = &picture.pixels[(static_cast<size_t>(row) * picture.width + column) * 4];
      pixel[0] = colour.r;
      pixel[1] = colour.g;
      pixel[2] = colour.b;
      pixel[3] = colour.a;
    }
}

SvRgbaPicture blank(int width, int height) {
  SvRgbaPicture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
  return picture;
}

// Segments a..g (top, top right, bottom right, bottom, bottom left, top
// left, middle) lit for each digit.
constexpr const char* kSegments[10] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg",
                                       "abcdfg"};

// One digit in the cell whose top row is `top`; the last column stays empty
// as the gap to the next digit.
void drawDigit(SvRgbaPicture& picture, int digit, int top, int width, int height, int thickness) {
  const int w = width - 1;
  const int middle = top + (height - thickness) / 2;
  const int bottom = top + height - thickness;
  const int upperStart = top + thickness;
  const int upperLength = middle - upperStart;
  const int lowerStart = middle + thickness;
  const int lowerLength = bottom - lowerStart;
  for (const char* segment = kSegments[digit]; *segment; ++segment) {
    switch (*segment) {
      case 'a': fill(picture, thickness, top, w - 2 * thickness, thickness, kLit); break;
      case 'b': fill(picture, w - thickness, upperStart, thickness, upperLength, kLit); break;
      case 'c': fill(picture, w - thickness, lowerStart, thickness, lowerLength, kLit); break;
      case 'd': fill(picture, thickness, bottom, w - 2 * thickness, thickness, kLit); break;
      case 'e': fill(picture, 0, lowerStart, thickness, lowerLength, kLit); break;
      case 'f': fill(picture, 0, upperStart, thickness, upperLength, kLit); break;
      case 'g': fill(picture, thickness, middle, w - 2 * thickness, thickness, kLit); break;
      default: break;
    }
  }
}

// Strip rectangles are given from the bottom; rows here run from the top.
int topRow(int stripHeight, const SvCounterGlyphRect& rect) { return stripHeight - rect.y - rect.height; }

SvRgbaPicture bigStrip() {
  SvRgbaPicture picture = blank(kSvCounterBigWidth, kSvCounterBigStripHeight);
  for (int digit = 0; digit <= 9; ++digit)
    drawDigit(picture, digit, topRow(picture.height, SvCounter_GlyphRect(SvCounterStrip::big, digit)),
              kSvCounterBigWidth, kSvCounterBigHeight, 2);
  const int colonTop = topRow(picture.height, SvCounter_GlyphRect(SvCounterStrip::big, kSvCounterColon));
  fill(picture, 0, colonTop + 5, 2, 2, kLit);
  fill(picture, 0, colonTop + 14, 2, 2, kLit);
  return picture;
}

SvRgbaPicture smallStrip() {
  SvRgbaPicture picture = blank(kSvCounterSmallWidth, kSvCounterSmallStripHeight);
  for (int digit = 0; digit <= 9; ++digit)
    drawDigit(picture, digit, topRow(picture.height, SvCounter_GlyphRect(SvCounterStrip::small, digit)),
              kSvCounterSmallWidth, kSvCounterSmallHeight, 1);
  return picture;
}

SvRgbaPicture background() {
  SvRgbaPicture picture = blank(kSvCounterBackWidth, kSvCounterBackHeight);
  fill(picture, 0, 0, picture.width, picture.height, kBezel);
  fill(picture, 2, 2, picture.width - 4, picture.height - 4, kPanel);
  return picture;
}

}  // namespace

SvRgbaPicture SvCounterArt_Picture(const std::string& name) {
  if (name == "Count_back_orange") return background();
  if (name == "Count_BigNum_orange") return bigStrip();
  if (name == "Count_SmallNum_orange") return smallStrip();
  return {};
}
