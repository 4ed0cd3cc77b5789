#pragma once
// Where the four list tabs sit among the window's three tab views, saved
// with the document: each tab view's tabs in order, with each list's
// columns and time format. Also the rules that follow from where they sit:
// the keyboard order of the lists and the list a tab view's focus goes to.

#include <array>
#include <optional>
#include <vector>

#include "platform/foundation/property_list.h"

// The four tabs by the numbers the saved state gives them.
enum SvTabItemID : int { kSvTabMixPiPath = 1, kSvTabRgnPiPath = 2, kSvTabRgns = 3, kSvTabTrks = 4 };

struct SvTabItemState {
  int itemID = 0;
  // The list's column set-up when it reports one.
  std::optional<platform::foundation::PlistArray> columns;
  // The region and track lists' time format; 0 for the chain lists.
  int timeFormat = 0;
  bool operator==(const SvTabItemState&) const = default;
};

using SvTabViewState = std::vector<SvTabItemState>;

inline constexpr int kSvTabsStateVersion = 1;

// The saved state of the tab views present (a missing one is left out).
platform::foundation::PlistDictionary SvTabsState_Save(const std::vector<std::optional<SvTabViewState>>& tabViews);

// The three tab views' items to restore; nothing for another version or
// unless there are exactly three tab views and every one of the four tabs
// appears. Unknown item numbers are skipped, and a tab named a second time
// is skipped too: a tab sits in one tab view only.
std::optional<std::array<SvTabViewState, 3>> SvTabsState_Read(const platform::foundation::PropertyList& state);

// One tab view as the focus rules see it.
struct SvTabViewModel {
  bool collapsed = false;       // by the split of the list area
  int selectedItem = 0;         // the tab it shows; 0 for none
  bool rgnChainHidden = false;  // the region chain tab shows its placeholder
};

// The lists in keyboard order: by tab view, the region list, the track
// list, the region chain list and the mix chain list, each when its tab is
// the one its tab view shows; collapsed tab views and a hidden region chain
// list give none.
std::vector<int> SvTabs_SortedKeyViews(const std::array<SvTabViewModel, 3>& tabViews);

// The list the keyboard focus goes to in a tab view; 0 for none.
int SvTabs_CurrentOutline(const SvTabViewModel& tabView);

// A divider of the list area stays 50 points from both ends of its range.
inline double SvTabsSplit_ConstrainMin(double proposed) { return proposed + 50; }
inline double SvTabsSplit_ConstrainMax(double proposed) { return proposed - 50; }
