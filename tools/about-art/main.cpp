// Draws the pictures of the splash window and the About box and writes them
// as PNG files: a disc on the left, the program's name in stroked capitals
// and a waveform on the right. The build runs it; nothing is taken from
// elsewhere.
//
//   senvola-about-art <output folder>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 300;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb hue(double h) {
  h = h - std::floor(h);
  auto channel = [&](double offset) {
    double x = std::fabs(std::fmod(h * 6.0 + offset, 6.0) - 3.0) - 1.0;
    return std::clamp(x, 0.0, 1.0);
  };
  return {channel(0.0), channel(4.0), channel(2.0)};
}

class Canvas {
 public:
  Canvas() : pixels_(static_cast<size_t>(kWidth) * kHeight) {}
  Rgb& at(int x, int y) { return pixels_[static_cast<size_t>(y) * kWidth + x]; }
  void blend(int x, int y, Rgb colour, double coverage) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || coverage <= 0) return;
    at(x, y) = mix(at(x, y), colour, std::min(coverage, 1.0));
  }
  bool writePng(const std::filesystem::path& file) const {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      std::fclose(out);
      return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(kWidth) * 3);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Rgb& p = pixels_[static_cast<size_t>(y) * kWidth + x];
        row[x * 3 + 0] = static_cast<png_byte>(std::lround(std::clamp(p.r, 0.0, 1.0) * 255));
        row[x * 3 + 1] = static_cast<png_byte>(std::lround(std::clamp(p.g, 0.0, 1.0) * 255));
        row[x * 3 + 2] = static_cast<png_byte>(std::lround(std::clamp(p.b, 0.0, 1.0) * 255));
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
  }

 private:
  std::vector<Rgb> pixels_;
};

void drawBackground(Canvas& canvas, Rgb top, Rgb bottom) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double vignette = 1.0 - 0.06 * std::pow(std::fabs(x - kWidth / 2.0) / (kWidth / 2.0), 2.0);
      Rgb c = mix(top, bottom, static_cast<double>(y) / (kHeight - 1));
      canvas.at(x, y) = {c.r * vignette, c.g * vignette, c.b * vignette};
    }
}

// A compact disc seen from above: a silver face with a rainbow sheen that
// turns with the angle, fine grooves, a clear ring and the hole.
void drawDisc(Canvas& canvas, double cx, double cy, double radius, double sheenTurn) {
  const Rgb silver{0.74, 0.76, 0.80};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double r = std::sqrt(dx * dx + dy * dy);
      const double outer = std::clamp(radius - r + 0.5, 0.0, 1.0);
      const double hole = std::clamp(r - radius * 0.12 + 0.5, 0.0, 1.0);
      const double coverage = outer * hole;
      if (coverage <= 0) continue;
      const double angle = std::atan2(dy, dx);
      Rgb face = silver;
      if (r > radius * 0.33) {
        const double sheen = std::pow(std::fabs(std::cos(2.0 * (angle - sheenTurn))), 6.0);
        face = mix(silver, hue(angle / (2 * kPi) * 2.0 + r / radius * 0.6 + sheenTurn), 0.55 * sheen);
        const double groove = 0.04 * std::sin(r * 1.7);
        face = {face.r - groove, face.g - groove, face.b - groove};
      } else if (r > radius * 0.28) {
        face = {0.60, 0.63, 0.68};
      } else {
        face = {0.86, 0.88, 0.91};
      }
      canvas.blend(x, y, face, coverage);
    }
}

struct Segment {
  double x0, y0, x1, y1;
};

double distanceToSegment(double px, double py, const Segment& s) {
  const double vx = s.x1 - s.x0, vy = s.y1 - s.y0;
  const double length2 = vx * vx + vy * vy;
  double t = length2 > 0 ? ((px - s.x0) * vx + (py - s.y0) * vy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double dx = px - (s.x0 + t * vx), dy = py - (s.y0 + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

using Stroke = std::vector<std::pair<double, double>>;

// Capitals in a box 1 wide and 1.4 high, y downwards.
std::vector<Stroke> glyph(char letter) {
  switch (letter) {
    case 'S':
      return {{{0.95, 0.15}, {0.75, 0.0}, {0.25, 0.0}, {0.05, 0.18}, {0.05, 0.5}, {0.25, 0.68}, {0.75, 0.72},
               {0.95, 0.9}, {0.95, 1.22}, {0.75, 1.4}, {0.25, 1.4}, {0.05, 1.25}}};
    case 'E':
      return {{{1.0, 0.0}, {0.0, 0.0}, {0.0, 1.4}, {1.0, 1.4}}, {{0.0, 0.7}, {0.8, 0.7}}};
    case 'N':
      return {{{0.0, 1.4}, {0.0, 0.0}, {1.0, 1.4}, {1.0, 0.0}}};
    case 'V':
      return {{{0.0, 0.0}, {0.5, 1.4}, {1.0, 0.0}}};
    case 'O': {
      Stroke ring;
      for (int i = 0; i <= 48; ++i) {
        const double a = 2 * kPi * i / 48;
        ring.emplace_back(0.5 + 0.5 * std::cos(a), 0.7 + 0.7 * std::sin(a));
      }
      return {ring};
    }
    case 'L':
      return {{{0.0, 0.0}, {0.0, 1.4}, {0.9, 1.4}}};
    case 'A':
      return {{{0.0, 1.4}, {0.5, 0.0}, {1.0, 1.4}}, {{0.2, 0.85}, {0.8, 0.85}}};
    default:
      return {};
  }
}

void drawWord(Canvas& canvas, const std::string& word, double left, double top, double size, double weight,
              Rgb colour) {
  std::vector<Segment> segments;
  double x = left;
  for (char letter : word) {
    for (const Stroke& stroke : glyph(letter))
      for (size_t i = 1; i < stroke.size(); ++i)
        segments.push_back({x + stroke[i - 1].first * size, top + stroke[i - 1].second * size,
                            x + stroke[i].first * size, top + stroke[i].second * size});
    x += size * 1.45;
  }
  const int x0 = static_cast<int>(left - weight - 1), x1 = static_cast<int>(x + weight + 1);
  const int y0 = static_cast<int>(top - weight - 1), y1 = static_cast<int>(top + 1.4 * size + weight + 1);
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      double d = 1e9;
      for (const Segment& s : segments) d = std::min(d, distanceToSegment(px + 0.5, py + 0.5, s));
      canvas.blend(px, py, colour, weight / 2.0 + 0.5 - d);
    }
}

// A few bars of a decaying tone under the name.
void drawWaveform(Canvas& canvas, double left, double right, double middle, double height, Rgb colour) {
  for (int px = static_cast<int>(left); px < static_cast<int>(right); ++px) {
    const double t = (px - left) / (right - left);
    const double envelope = std::exp(-2.2 * t) * (0.6 + 0.4 * std::sin(t * 9.0));
    const double amplitude = height * envelope * std::fabs(std::sin(t * 61.0) * std::cos(t * 23.0) + 0.15);
    for (int py = static_cast<int>(middle - amplitude - 1); py <= static_cast<int>(middle + amplitude + 1); ++py) {
      const double inside = std::min(py + 0.5 - (middle - amplitude), (middle + amplitude) - (py + 0.5));
      canvas.blend(px, py, colour, 0.55 * std::clamp(inside + 0.5, 0.0, 1.0));
    }
  }
}

bool drawPicture(const std::filesystem::path& file, Rgb accent, double sheenTurn) {
  Canvas canvas;
  drawBackground(canvas, {0.99, 0.99, 1.0}, {0.91, 0.92, 0.94});
  drawDisc(canvas, 150, 150, 118, sheenTurn);
  drawWord(canvas, "SENVOLA", 310, 30, 34, 5.0, {0.16, 0.18, 0.23});
  drawWaveform(canvas, 310, 700, 94, 11, accent);
  return canvas.writePng(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: senvola-about-art <output folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!drawPicture(folder / "SvSplash.png", {0.35, 0.62, 0.95}, 0.3) ||
      !drawPicture(folder / "SvAbout.png", {0.95, 0.62, 0.30}, 1.1)) {
    std::fprintf(stderr, "senvola-about-art: cannot write the pictures into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
