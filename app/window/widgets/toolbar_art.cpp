#include "app/window/widgets/toolbar_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

constexpr Rgba kInk{52, 58, 68, 255};
constexpr Rgba kWave{58, 110, 190, 255};
constexpr Rgba kRed{210, 48, 40, 255};
constexpr Rgba kGreen{64, 170, 80, 255};
constexpr Rgba kYellow{230, 190, 40, 255};
constexpr Rgba kOrange{240, 130, 30, 255};
constexpr Rgba kDisc{200, 204, 214, 255};
constexpr Rgba kPaper{250, 248, 236, 255};

class Canvas {
 public:
  Canvas() {
    picture_.width = picture_.height = kSvToolbarPictureSize;
    picture_.pixels.assign(static_cast<size_t>(kSvToolbarPictureSize) * kSvToolbarPictureSize * 4, 0);
  }
  SvRgbaPicture take() { return std::move(picture_); }

  void set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return;
    uint8_t* p = &picture_.pixels[(static_cast<size_t>(y) * picture_.width + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  }
  void rect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) set(i, j, c);
  }
  // Filled where inner <= distance from (cx, cy) <= outer.
  void ring(double cx, double cy, double outer, double inner, Rgba c) {
    for (int y = 0; y < picture_.height; ++y)
      for (int x = 0; x < picture_.width; ++x) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        if (d <= outer && d >= inner) set(x, y, c);
      }
  }
  void disc(double cx, double cy, double r, Rgba c) { ring(cx, cy, r, -1, c); }
  void line(double x0, double y0, double x1, double y1, double width, Rgba c) {
    const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) * 2) + 1;
    for (int s = 0; s <= steps; ++s) {
      const double t = static_cast<double>(s) / steps;
      disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c);
    }
  }
  // A small waveform across the picture, its peaks `height` high about y.
  void wave(double y, double height, Rgba c) {
    for (int x = 3; x < 29; ++x) {
      const double a = height * std::abs(std::sin(x * 0.55)) * (0.5 + 0.5 * std::sin(x * 0.21));
      rect(x, static_cast<int>(y - a), 1, static_cast<int>(2 * a) + 1, c);
    }
  }
  void arrowDown(double cx, double top, double bottom, Rgba c) {
    line(cx, top, cx, bottom - 4, 3, c);
    for (int i = 0; i < 6; ++i) rect(static_cast<int>(cx) - 6 + i, static_cast<int>(bottom) - 6 + i, 13 - 2 * i, 1, c);
  }
  void cd(double cx, double cy, double r) {
    ring(cx, cy, r, 0, kDisc);
    ring(cx, cy, r, r - 1.2, kInk);
    ring(cx, cy, 3.5, 0, Rgba{0, 0, 0, 0});
    ring(cx, cy, 4.5, 3.5, kInk);
  }

 private:
  SvRgbaPicture picture_;
};

using Drawing = std::function<void(Canvas&)>;

const std::map<std::string, Drawing>& drawings() {
  static const std::map<std::string, Drawing> all = {
      {"ToolbarItem_customize",
       [](Canvas& c) {
         for (int i = 0; i < 3; ++i) {
           c.rect(5, 8 + 8 * i, 22, 2, kInk);
           c.rect(8 + 7 * i, 5 + 8 * i, 4, 8, kWave);
         }
       }},
      {"ToolbarItem_regionInfo",
       [](Canvas& c) {
         c.disc(16, 16, 13, kWave);
         c.rect(14, 8, 4, 4, kPaper);
         c.rect(14, 14, 4, 11, kPaper);
       }},
      {"ToolbarItem_clipRegion",
       [](Canvas& c) {
         c.wave(16, 11, kWave);
         c.rect(3, 4, 26, 2, kRed);
         c.rect(3, 26, 26, 2, kRed);
       }},
      {"ToolbarItem_normalizeRegion",
       [](Canvas& c) {
         c.wave(20, 8, kWave);
         c.line(16, 3, 16, 12, 3, kInk);
         c.line(16, 3, 11, 8, 3, kInk);
         c.line(16, 3, 21, 8, 3, kInk);
       }},
      {"ToolbarItem_clipMix",
       [](Canvas& c) {
         c.wave(11, 6, kWave);
         c.wave(22, 6, kGreen);
         c.rect(3, 3, 26, 2, kRed);
         c.rect(3, 28, 26, 2, kRed);
       }},
      {"ToolbarItem_masteringInfo",
       [](Canvas& c) {
         c.rect(6, 3, 20, 26, kPaper);
         for (int i = 0; i < 5; ++i) c.rect(9, 8 + 4 * i, 14, 1, kInk);
         c.rect(6, 3, 20, 1, kInk);
         c.rect(6, 28, 20, 1, kInk);
         c.rect(6, 3, 1, 26, kInk);
         c.rect(25, 3, 1, 26, kInk);
       }},
      {"ToolbarItem_levelmeter",
       [](Canvas& c) {
         const int heights[] = {14, 20, 24, 17};
         for (int i = 0; i < 4; ++i) {
           const int h = heights[i];
           for (int y = 0; y < h; ++y) {
             const Rgba colour = y > 20 ? kRed : y > 15 ? kYellow : kGreen;
             c.rect(5 + 6 * i, 28 - y, 4, 1, colour);
           }
         }
       }},
      {"ToolbarItem_addRegion",
       [](Canvas& c) {
         c.wave(20, 7, kWave);
         c.rect(14, 2, 4, 14, kGreen);
         c.rect(9, 7, 14, 4, kGreen);
       }},
      {"ToolbarItem_bounceMix",
       [](Canvas& c) {
         c.cd(16, 18, 12);
         c.arrowDown(16, 1, 16, kOrange);
       }},
      {"ToolbarItem_cdText",
       [](Canvas& c) {
         c.cd(16, 16, 14);
         c.rect(9, 5, 14, 3, kInk);
         c.rect(14, 5, 4, 22, kInk);
       }},
      {"ToolbarItem_burn",
       [](Canvas& c) {
         c.cd(16, 18, 12);
         c.disc(16, 10, 6, kOrange);
         c.line(16, 1, 16, 10, 4, kOrange);
         c.disc(16, 11, 3, kYellow);
       }},
      {"ToolbarItem_bounceTrack",
       [](Canvas& c) {
         c.arrowDown(11, 3, 28, kWave);
         c.rect(21, 6, 3, 20, kInk);
         c.line(21, 6, 17, 10, 3, kInk);
       }},
      {"ToolbarItem_bounceRegion",
       [](Canvas& c) {
         c.rect(3, 20, 26, 9, kWave);
         c.arrowDown(16, 2, 19, kInk);
       }},
  };
  return all;
}

}  // namespace

SvRgbaPicture SvToolbarArt_Picture(const std::string& name) {
  const auto found = drawings().find(name);
  if (found == drawings().end()) return {};
  Canvas canvas;
  found->second(canvas);
  return canvas.take();
}
