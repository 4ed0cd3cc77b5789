#pragma once
// Where Tab and Shift-Tab move the keyboard focus in a document window: a
// ring of the wave view and the lists of the tabs part, less the part the
// user collapsed; and where the focus goes after a divider moved.

#include <vector>

// Views by number: the wave view is kSvWaveView, the lists any other
// numbers (their order in the ring is the tabs part's key-view order);
// kSvNoView for none.
inline constexpr int kSvNoView = -1;
inline constexpr int kSvWaveView = 0;

struct SvFocusLayout {
  std::vector<int> keyViews;  // the lists, in key-view order
  bool waveCollapsed = false;
  bool tabsCollapsed = false;
};

// The view after (forward) or before `current`.
int SvFocus_Next(const SvFocusLayout& layout, int current, bool forward);

// Where the focus goes after the user moved a divider, from `current`.
int SvFocus_AfterSplitResize(const SvFocusLayout& layout, int current);
