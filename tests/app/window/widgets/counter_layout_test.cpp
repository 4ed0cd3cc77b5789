// The counter's digits: which glyphs go where for a position, a track and
// an index.

#include "app/window/widgets/counter_layout.h"

#include <gtest/gtest.h>

namespace {

using G = SvCounterGlyph;
constexpr auto B = SvCounterStrip::big;
constexpr auto S = SvCounterStrip::small;
constexpr int64_t kSecond = 44100;

struct LayoutCase {
  const char* what;
  int64_t frames;
  int track;
  int index;
  std::vector<G> glyphs;
};

TEST(CounterLayout, PlacesTrackIndexMinutesAndSeconds) {
  const LayoutCase cases[] = {
      {"position 0", 0, 1, 1,
       {{B, 1, 55, 9}, {S, 1, 82, 9}, {B, 0, 135, 9}, {B, 10, 148, 9}, {B, 0, 152, 9}, {B, 0, 165, 9}}},
      {"99:59, no hours", (99 * 60 + 59) * kSecond + 44099, 12, 3,
       {{B, 1, 42, 9}, {B, 2, 55, 9}, {S, 3, 82, 9}, {B, 9, 122, 9}, {B, 9, 135, 9}, {B, 10, 148, 9},
        {B, 5, 152, 9}, {B, 9, 165, 9}}},
      {"100 minutes: hour 1 and 40:00", 100 * 60 * kSecond, 7, 12,
       {{B, 7, 55, 9}, {S, 1, 72, 9}, {S, 2, 82, 9}, {S, 1, 110, 15}, {B, 4, 122, 9}, {B, 0, 135, 9},
        {B, 10, 148, 9}, {B, 0, 152, 9}, {B, 0, 165, 9}}},
      {"-2 s shows 0:02", -2 * kSecond, 0, 0,
       {{B, 0, 55, 9}, {S, 0, 82, 9}, {B, 0, 135, 9}, {B, 10, 148, 9}, {B, 0, 152, 9}, {B, 2, 165, 9}}},
      {"ten hours: two hour digits", 10 * 3600 * kSecond, 99, 99,
       {{B, 9, 42, 9}, {B, 9, 55, 9}, {S, 9, 72, 9}, {S, 9, 82, 9}, {S, 1, 100, 15}, {S, 0, 110, 15},
        {B, 0, 135, 9}, {B, 10, 148, 9}, {B, 0, 152, 9}, {B, 0, 165, 9}}},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(SvCounter_Layout(c.frames, c.track, c.index), c.glyphs) << c.what;
}

TEST(CounterLayout, ExtremesNeverPickAGlyphOutsideTheStrips) {
  for (const int64_t frames : {INT64_MIN, INT64_MAX, int64_t{-1}})
    for (const G& glyph : SvCounter_Layout(frames, 1234, -5)) {
      EXPECT_GE(glyph.glyph, 0);
      EXPECT_LE(glyph.glyph, glyph.strip == B ? kSvCounterColon : 9);
    }
}

TEST(CounterLayout, GlyphRectanglesOfTheStrips) {
  struct {
    SvCounterStrip strip;
    int glyph;
    int y, width, height;
  } const cases[] = {{B, 0, 210, 12, 21}, {B, 9, 21, 12, 21}, {B, kSvCounterColon, 0, 3, 21},
                     {S, 0, 135, 9, 15},  {S, 9, 0, 9, 15}};
  for (const auto& c : cases) {
    const SvCounterGlyphRect rect = SvCounter_GlyphRect(c.strip, c.glyph);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, c.y);
    EXPECT_EQ(rect.width, c.width);
    EXPECT_EQ(rect.height, c.height);
  }
}

}  // namespace
