#include "app/window/widgets/counter_layout.h"

#include <cstdlib>

namespace {

constexpr int64_t kFramesPerSecond = 44100;
constexpr int kDigitsY = 9;

// Only the last two places of a number are drawn; larger ones cannot occur
// on a disc (99 tracks, 99 indexes, minutes below 100) but never pick a
// glyph outside the strip.
int tens(int64_t n) { return static_cast<int>((n / 10) % 10); }
int ones(int64_t n) { return static_cast<int>(n % 10); }

void bigDigits1(std::vector<SvCounterGlyph>& out, int64_t n, int x) {
  if (n >= 10) out.push_back({SvCounterStrip::big, tens(n), x, kDigitsY});
  out.push_back({SvCounterStrip::big, ones(n), x + 13, kDigitsY});
}

void bigDigits2(std::vector<SvCounterGlyph>& out, int64_t n, int x) {
  out.push_back({SvCounterStrip::big, tens(n), x, kDigitsY});
  out.push_back({SvCounterStrip::big, ones(n), x + 13, kDigitsY});
}

void smallDigits(std::vector<SvCounterGlyph>& out, int64_t n, int tensX, int onesX, int y) {
  if (n >= 10) out.push_back({SvCounterStrip::small, tens(n), tensX, y});
  out.push_back({SvCounterStrip::small, ones(n), onesX, y});
}

}  // namespace

std::vector<SvCounterGlyph> SvCounter_Layout(int64_t frames, int trackNumber, int indexNumber) {
  // The magnitude of the most negative position still fits once negated as
  // unsigned; a position before the disc start shows without its sign.
  const uint64_t magnitude = frames < 0 ? 0 - static_cast<uint64_t>(frames) : static_cast<uint64_t>(frames);
  const int64_t seconds = static_cast<int64_t>(magnitude / kFramesPerSecond);
  int64_t minutes = seconds / 60;

  std::vector<SvCounterGlyph> glyphs;
  bigDigits1(glyphs, trackNumber < 0 ? 0 : trackNumber, 42);
  smallDigits(glyphs, indexNumber < 0 ? 0 : indexNumber, 72, 82, 9);
  if (minutes > 99) {
    smallDigits(glyphs, minutes / 60, 100, 110, 15);
    minutes %= 60;
  }
  bigDigits1(glyphs, minutes, 122);
  glyphs.push_back({SvCounterStrip::big, kSvCounterColon, 148, kDigitsY});
  bigDigits2(glyphs, seconds % 60, 152);
  return glyphs;
}

SvCounterGlyphRect SvCounter_GlyphRect(SvCounterStrip strip, int glyph) {
  if (strip == SvCounterStrip::small) return {0, (9 - glyph) * kSvCounterSmallHeight, kSvCounterSmallWidth, kSvCounterSmallHeight};
  if (glyph == kSvCounterColon) return {0, 0, kSvCounterColonWidth, kSvCounterBigHeight};
  return {0, (10 - glyph) * kSvCounterBigHeight, kSvCounterBigWidth, kSvCounterBigHeight};
}
