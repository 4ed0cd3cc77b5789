#include "app/window/controller/focus_ring.h"

#include <algorithm>

namespace {

// Position of `view` among the lists; -1 when it is none of them.
int indexIn(const std::vector<int>& keyViews, int view) {
  const auto found = std::find(keyViews.begin(), keyViews.end(), view);
  return found == keyViews.end() ? -1 : static_cast<int>(found - keyViews.begin());
}

}  // namespace

int SvFocus_Next(const SvFocusLayout& layout, int current, bool forward) {
  const std::vector<int>& k = layout.keyViews;
  if (layout.tabsCollapsed || k.empty()) return kSvWaveView;
  const int n = static_cast<int>(k.size());
  const int i = indexIn(k, current);
  if (layout.waveCollapsed) {
    // Round the lists only.
    if (i < 0) return forward ? k.front() : k.back();
    return k[static_cast<size_t>((i + (forward ? 1 : n - 1)) % n)];
  }
  if (current == kSvWaveView) return forward ? k.front() : k.back();
  if (i < 0) return kSvWaveView;
  const int next = i + (forward ? 1 : -1);
  return next < 0 || next >= n ? kSvWaveView : k[static_cast<size_t>(next)];
}

int SvFocus_AfterSplitResize(const SvFocusLayout& layout, int current) {
  const bool inLists = indexIn(layout.keyViews, current) >= 0;
  if (layout.waveCollapsed) return current == kSvWaveView || !inLists ? SvFocus_Next(layout, kSvNoView, true) : current;
  if (current == kSvWaveView) return current;
  if (layout.tabsCollapsed) return kSvWaveView;
  return inLists ? current : kSvWaveView;
}
