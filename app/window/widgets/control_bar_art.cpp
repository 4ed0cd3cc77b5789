#include "app/window/widgets/control_bar_art.h"

#include <cmath>

namespace {

// A brushed bar: light at the top, darker below, a line at the top edge.
SvRgbaPicture bar(int width, bool withGroove) {
  SvRgbaPicture picture;
  picture.width = width;
  picture.height = kSvControlBarHeight;
  picture.pixels.resize(static_cast<size_t>(width) * picture.height * 4);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < width; ++x) {
      const double shade = y == 0 ? 120 : 206 - 40.0 * y / picture.height;
      // The middle piece has a recess for the buttons, rounded at its ends.
      const bool inGroove = withGroove && y >= 4 && y < picture.height - 4 && x >= 6 && x < width - 6;
      const double value = inGroove ? shade - 34 : shade;
      uint8_t* pixel = &picture.pixels[(static_cast<size_t>(y) * width + x) * 4];
      pixel[0] = static_cast<uint8_t>(std::lround(value));
      pixel[1] = static_cast<uint8_t>(std::lround(value + 2));
      pixel[2] = static_cast<uint8_t>(std::lround(value + 6));
      pixel[3] = 255;
    }
  return picture;
}

}  // namespace

SvRgbaPicture SvControlBarArt_Picture(const std::string& name) {
  if (name == "controlBar_center") return bar(kSvControlBarCenterWidth, true);
  if (name == "controlBar_sides") return bar(kSvControlBarSidesWidth, false);
  return {};
}
