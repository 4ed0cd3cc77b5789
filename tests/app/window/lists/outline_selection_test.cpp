// The selection rules of the lists, over rows of a track list and of a
// region list.
#include <gtest/gtest.h>

#include "app/window/lists/outline_selection.h"

namespace {

using platform::appkit::OutlineModifiers;

// Each row: selectable at all, and the selection type it belongs to (0: none).
struct Rows : SvSelectableRows {
  std::vector<std::pair<bool, int>> rows;
  int rowCount() const override { return static_cast<int>(rows.size()); }
  bool rowIsSelectable(int r) const override { return rows[static_cast<size_t>(r)].first; }
  bool rowIsSelectableForSelectionType(int r, int type) const override {
    return rows[static_cast<size_t>(r)].first && rows[static_cast<size_t>(r)].second == type;
  }
};

// Track 1, its pause and track start rows, an index point, track 2 and its pause.
const Rows kTracks = [] {
  Rows r;
  r.rows = {{true, 2}, {false, 0}, {false, 0}, {true, 2}, {true, 2}, {false, 0}};
  return r;
}();
// Region, two markers, two regions.
const Rows kRegions = [] {
  Rows r;
  r.rows = {{true, 1}, {true, 2}, {true, 2}, {true, 1}, {true, 1}};
  return r;
}();

constexpr OutlineModifiers kNone{};
constexpr OutlineModifiers kShift{true, false, false};
constexpr OutlineModifiers kCommand{false, true, false};

TEST(OutlineSelection, Clicks) {
  struct Case {
    const char* what;
    const Rows* rows;
    std::set<int> selected;
    int clicked;
    OutlineModifiers modifiers;
    int type;
    int row;
    std::optional<std::set<int>> selection;
    bool proceed;
  };
  const std::vector<Case> cases = {
      {"a pause row selects the track above", &kTracks, {}, 2, kNone, 2, 0, std::set<int>{0}, true},
      {"below the rows", &kTracks, {3}, -1, kNone, 2, -1, std::nullopt, true},
      {"past the last row", &kTracks, {3}, 99, kNone, 2, -1, std::nullopt, true},
      {"a selected row stays for dragging", &kRegions, {0, 3}, 3, kNone, 1, 3, std::nullopt, true},
      {"command deselects and stops", &kRegions, {0, 3}, 3, kCommand, 1, 3, std::set<int>{0}, false},
      {"command adds", &kRegions, {0}, 4, kCommand, 1, 4, std::set<int>{0, 4}, true},
      {"shift skips other types", &kRegions, {0}, 4, kShift, 1, 4, std::set<int>{0, 3, 4}, true},
      {"shift upwards", &kRegions, {4}, 1, kShift, 2, 1, std::set<int>{1, 2}, true},
      {"shift on a selected row keeps it alone", &kRegions, {0, 3, 4}, 3, kShift, 1, 3, std::set<int>{3}, true},
      {"a plain click replaces", &kRegions, {0, 3}, 1, kNone, 2, 1, std::set<int>{1}, true},
  };
  for (const Case& c : cases) {
    const SvClickOutcome outcome = SvOutlineSelection_Click(*c.rows, c.selected, c.clicked, true, c.modifiers, c.type);
    EXPECT_EQ(outcome.row, c.row) << c.what;
    EXPECT_EQ(outcome.selection, c.selection) << c.what;
    EXPECT_EQ(outcome.proceed, c.proceed) << c.what;
  }
  // Shift on a selected row during key handling leaves the selection alone.
  EXPECT_EQ(SvOutlineSelection_Click(kRegions, {0, 3}, 3, false, kShift, 1).selection, std::nullopt);
}

TEST(OutlineSelection, ArrowKeys) {
  const Rows empty;
  EXPECT_EQ(SvOutlineSelection_ArrowUp(empty, {}, false, 2), std::nullopt);
  EXPECT_EQ(SvOutlineSelection_ArrowDown(empty, {}, false, 2), std::nullopt);

  // Nothing selected: up takes the last selectable row, down row 0.
  EXPECT_EQ(SvOutlineSelection_ArrowUp(kTracks, {}, false, 2), 4);
  EXPECT_EQ(SvOutlineSelection_ArrowDown(kTracks, {}, false, 2), 0);
  // Over rows that cannot be selected.
  EXPECT_EQ(SvOutlineSelection_ArrowUp(kTracks, {3}, false, 2), 0);
  EXPECT_EQ(SvOutlineSelection_ArrowDown(kTracks, {0}, false, 2), 3);
  // At the ends: the top stays on row 0, the bottom on the last selectable row.
  EXPECT_EQ(SvOutlineSelection_ArrowUp(kTracks, {0}, false, 2), 0);
  EXPECT_EQ(SvOutlineSelection_ArrowDown(kTracks, {4}, false, 2), 4);
  // With Shift only rows of the selection type count; none above: no move.
  EXPECT_EQ(SvOutlineSelection_ArrowDown(kRegions, {0}, true, 1), 3);
  EXPECT_EQ(SvOutlineSelection_ArrowUp(kRegions, {3}, true, 1), 0);
  EXPECT_EQ(SvOutlineSelection_ArrowUp(kRegions, {1}, true, 2), std::nullopt);

  EXPECT_EQ(SvOutlineSelection_All(kRegions, 1), (std::set<int>{0, 3, 4}));
  EXPECT_EQ(SvOutlineSelection_All(kTracks, 2), (std::set<int>{0, 3, 4}));
}

}  // namespace
