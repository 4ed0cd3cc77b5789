#include "app/window/lists/row_icons.h"

#include <array>
#include <cstdint>
#include <vector>

#include "app/document/list_rows.h"
#include "app/window/wave/wave_canvas.h"
#include "app/window/wave/wave_resources.h"

using platform::appkit::Image;

namespace {

constexpr int kIndexIconCount = 6;

uint32_t argb(int r, int g, int b) { return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }

SvWaveImage blankIcon() {
  SvWaveImage icon;
  icon.width = icon.height = kSvRowIconSize;
  icon.pixels.assign(static_cast<size_t>(kSvRowIconSize) * kSvRowIconSize, 0);
  return icon;
}

void fill(SvWaveImage& icon, int x, int y, int width, int height, uint32_t color) {
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column)
      icon.pixels[static_cast<size_t>(row) * icon.width + column] = color;
}

// The wave views' marker flag, its pole one column right of the icon's
// middle; opaque flag pixels cover what is there, so flags can be stacked.
void stampFlag(SvWaveImage& icon, int kind) {
  const SvWaveImage* flag = SvMarkerImage_Get(kind, false, false);
  if (flag == nullptr) return;
  const int left = (kSvRowIconSize - flag->width) / 2;
  const int top = (kSvRowIconSize - flag->height) / 2;
  for (int y = 0; y < flag->height; ++y)
    for (int x = 0; x < flag->width; ++x)
      if (flag->at(x, y) >> 24) icon.pixels[static_cast<size_t>(top + y) * icon.width + left + x] = flag->at(x, y);
}

// The markers look in the list as they do on the wave: a pause is the
// flag that opens the pause, index 1 the track flag, and an index point
// or any other marker the index flag.
SvWaveImage indexIcon(int index) {
  SvWaveImage icon = blankIcon();
  switch (index) {
    case kSvRowIconPause: stampFlag(icon, kSvMarkerLeft); break;
    case kSvRowIconIndexOneWithPause:
      stampFlag(icon, kSvMarkerLeft);
      stampFlag(icon, kSvMarkerTrack);
      break;
    case kSvRowIconIndexOne:
    case kSvRowIconTrackStart: stampFlag(icon, kSvMarkerTrack); break;
    case kSvRowIconIndexPoint:
    case kSvRowIconNegativePause: stampFlag(icon, kSvMarkerIndex); break;
    default: return {};
  }
  return icon;
}

SvWaveImage audioFileIcon() {
  SvWaveImage icon = blankIcon();
  const uint32_t edge = argb(96, 96, 104);
  const uint32_t paper = argb(252, 252, 252);
  const uint32_t wave = argb(40, 96, 200);
  constexpr int left = 2, right = 13, top = 0, bottom = 15, fold = 4;
  // The page with its top right corner folded over.
  fill(icon, left + 1, top + 1, right - left - 1, bottom - top - 1, paper);
  fill(icon, left, top, 1, bottom - top + 1, edge);
  fill(icon, left, bottom, right - left + 1, 1, edge);
  fill(icon, right, top + fold, 1, bottom - top - fold, edge);
  fill(icon, left, top, right - left - fold + 1, 1, edge);
  for (int i = 0; i <= fold; ++i) {
    fill(icon, right - fold + i, top + i, 1, 1, edge);           // the diagonal
    fill(icon, right - fold + i + 1, top, fold - i, 1, 0);       // cut away
    if (i > 0 && i < fold) fill(icon, right - fold, top + i, i, 1, argb(214, 214, 220));  // the folded flap
  }
  fill(icon, right - fold, top + fold, fold, 1, edge);
  // A short waveform across the middle of the page.
  constexpr int kHalfHeights[] = {1, 3, 2, 4, 1, 3, 2, 1};
  const int middle = 9;
  for (int i = 0; i < 8; ++i) fill(icon, left + 2 + i, middle - kHalfHeights[i], 1, 2 * kHalfHeights[i] + 1, wave);
  return icon;
}

std::shared_ptr<const Image> toImage(const SvWaveImage& picture) {
  if (picture.isNull()) return nullptr;
  std::vector<unsigned char> rgba(picture.pixels.size() * 4);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint32_t pixel = picture.pixels[i];
    rgba[i * 4 + 0] = static_cast<unsigned char>(pixel >> 16);
    rgba[i * 4 + 1] = static_cast<unsigned char>(pixel >> 8);
    rgba[i * 4 + 2] = static_cast<unsigned char>(pixel);
    rgba[i * 4 + 3] = static_cast<unsigned char>(pixel >> 24);
  }
  return std::make_shared<const Image>(
      Image::fromRGBA(picture.width, picture.height, rgba.data(), static_cast<size_t>(picture.width) * 4));
}

}  // namespace

std::shared_ptr<const Image> SvOutlineRow_IconAtIndex(int index) {
  static const auto table = [] {
    std::array<std::shared_ptr<const Image>, kIndexIconCount> built;
    for (int i = 0; i < kIndexIconCount; ++i) built[static_cast<size_t>(i)] = toImage(indexIcon(i));
    return built;
  }();
  if (index < 0 || index >= kIndexIconCount) return nullptr;
  return table[static_cast<size_t>(index)];
}

std::shared_ptr<const Image> SvOutlineRow_AudioFileIcon() {
  static const std::shared_ptr<const Image> icon = toImage(audioFileIcon());
  return icon;
}

std::shared_ptr<const Image> SvOutlineRow_IconImage(int icon) {
  if (icon == kSvRowIconAudioFile) return SvOutlineRow_AudioFileIcon();
  return SvOutlineRow_IconAtIndex(icon);
}
