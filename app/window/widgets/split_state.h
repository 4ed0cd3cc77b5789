#pragma once
// The saved layout of the document window's splits: the window split (wave
// area over list area), the wave split inside the wave area (overview over
// main view) and the three list columns side by side. Saved with the
// document and restored only into a window of the same size; a state that
// does not fit is ignored.

#include <array>

#include "platform/foundation/property_list.h"

// One subview of a split: its position and extent along the split's
// direction, and whether the user collapsed it.
struct SvSplitPane {
  double origin = 0.0;
  double extent = 0.0;
  bool collapsed = false;
  bool operator==(const SvSplitPane&) const = default;
};

struct SvWindowSplitLayout {
  // The window split, top to bottom.
  double windSplitHeight = 0.0;
  double windDivider = 0.0;
  SvSplitPane waves;
  SvSplitPane outlines;

  // The wave split inside the wave area, when there is one.
  bool hasWaveSplit = false;
  double waveSplitHeight = 0.0;
  double waveDivider = 0.0;
  SvSplitPane overview;
  SvSplitPane main;

  // The list columns, when the list area holds a split of exactly three.
  bool hasColumns = false;
  double outlinesWidth = 0.0;
  std::array<SvSplitPane, 3> columns;

  bool operator==(const SvWindowSplitLayout&) const = default;
};

// The state dictionary of the layout.
platform::foundation::PlistDictionary SvSplitState_Save(const SvWindowSplitLayout& layout);

// The layout with the saved state applied where it fits; parts that do not
// fit keep their current sizes. Collapsed subviews are reopened at their
// saved size.
SvWindowSplitLayout SvSplitState_Restore(const SvWindowSplitLayout& layout,
                                         const platform::foundation::PlistDictionary& state);

// The state with the list area's width shared evenly by its three columns,
// for a new document's window: of the width less 14 pixels of dividers,
// the first two columns get a third each, rounded, the last the rest. A
// state with no room for that is answered unchanged.
platform::foundation::PlistDictionary SvSplitState_WithEqualColumns(platform::foundation::PlistDictionary state);

// The dividers of the window's splits are this thick, so that the 14 pixels
// above are exactly the list area's two column dividers.
inline constexpr double kSvSplitDividerThickness = 7.0;

// The wave split after its own height changed: the overview keeps its
// height and the main view takes the rest (unless one of them is collapsed,
// when the plain split layout applies).
void SvWaveSplit_AdjustSubviews(SvWindowSplitLayout& layout);

// Divider limits of the wave split: the overview at least 50 pixels high,
// the main view at least 120 pixels less the divider.
inline constexpr double kSvWaveSplitMinOverview = 50.0;
inline constexpr double kSvWaveSplitMainReserve = 120.0;
double SvWaveSplit_ConstrainMin(double proposed);
double SvWaveSplit_ConstrainMax(double proposed, double splitHeight);
