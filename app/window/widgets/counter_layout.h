#pragma once
// Where the toolbar counter puts its digits: track and index number, then
// minutes and seconds (hours in small digits from 100 minutes on). Positions
// are the glyph's bottom left corner, in the counter's coordinates with y
// growing upwards from its bottom edge.

#include <cstdint>
#include <vector>

enum class SvCounterStrip { big, small };

struct SvCounterGlyph {
  SvCounterStrip strip = SvCounterStrip::big;
  int glyph = 0;  // digits 0..9; kSvCounterColon for the colon of the big strip
  int x = 0;
  int y = 0;
  bool operator==(const SvCounterGlyph&) const = default;
};

inline constexpr int kSvCounterColon = 10;

// The glyphs of one display, in drawing order.
std::vector<SvCounterGlyph> SvCounter_Layout(int64_t frames, int trackNumber, int indexNumber);

// Where a glyph lies in its strip (bottom-left origin, as the layout).
struct SvCounterGlyphRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
SvCounterGlyphRect SvCounter_GlyphRect(SvCounterStrip strip, int glyph);

// Strip and background sizes the counter's pictures have.
inline constexpr int kSvCounterBigWidth = 12;
inline constexpr int kSvCounterBigHeight = 21;
inline constexpr int kSvCounterColonWidth = 3;
inline constexpr int kSvCounterSmallWidth = 9;
inline constexpr int kSvCounterSmallHeight = 15;
inline constexpr int kSvCounterBigStripHeight = 11 * kSvCounterBigHeight;
inline constexpr int kSvCounterSmallStripHeight = 10 * kSvCounterSmallHeight;
inline constexpr int kSvCounterBackWidth = 188;
inline constexpr int kSvCounterBackHeight = 38;
