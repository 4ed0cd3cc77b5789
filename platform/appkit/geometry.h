#pragma once
// Points, sizes, rectangles, colours and fonts of the window layer. Window
// coordinates have their origin at the top left and grow down and right.

namespace platform::appkit {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

struct Size {
  double width = 0.0;
  double height = 0.0;
};

struct Rect {
  Point origin;
  Size size;
  double left() const { return origin.x; }
  double top() const { return origin.y; }
  double right() const { return origin.x + size.width; }
  double bottom() const { return origin.y + size.height; }
};

// Components 0..1.
struct Color {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
  double alpha = 1.0;
  // Components given on the 0..255 scale.
  static Color fromRGB255(double red, double green, double blue, double alpha = 1.0) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
  }
};

// The system font, plain or bold, at a size in pixels (the unit of every
// other measure here).
struct Font {
  double pixelSize = 13.0;
  bool bold = false;
};

}  // namespace platform::appkit
