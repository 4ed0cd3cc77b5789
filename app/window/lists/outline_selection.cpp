#include "app/window/lists/outline_selection.h"

SvClickOutcome SvOutlineSelection_Click(const SvSelectableRows& rows, const std::set<int>& selected, int row,
                                        bool mouseDown, const platform::appkit::OutlineModifiers& modifiers,
                                        int selectionType) {
  SvClickOutcome outcome;
  if (row >= rows.rowCount()) row = -1;
  while (row >= 1 && !rows.rowIsSelectable(row)) --row;
  outcome.row = row;
  if (row < 0) return outcome;

  const bool isSelected = selected.contains(row);
  if (isSelected && modifiers.command) {
    std::set<int> rest = selected;
    rest.erase(row);
    outcome.selection = rest;
    outcome.proceed = false;
    return outcome;
  }
  if (!isSelected || (modifiers.shift && mouseDown)) {
    if (!selected.empty() && modifiers.shift && !isSelected) {
      const int low = std::min(row, *selected.begin());
      const int high = std::max(row, *selected.rbegin());
      std::set<int> range;
      for (int r = low; r <= high; ++r)
        if (rows.rowIsSelectableForSelectionType(r, selectionType)) range.insert(r);
      outcome.selection = range;
    } else if (modifiers.command) {
      std::set<int> more = selected;
      more.insert(row);
      outcome.selection = more;
    } else {
      outcome.selection = std::set<int>{row};
    }
  }
  return outcome;
}

namespace {

bool fits(const SvSelectableRows& rows, int row, bool shift, int type) {
  return shift ? rows.rowIsSelectableForSelectionType(row, type) : rows.rowIsSelectable(row);
}

}  // namespace

std::optional<int> SvOutlineSelection_ArrowUp(const SvSelectableRows& rows, const std::set<int>& selected, bool shift,
                                              int selectionType) {
  const int count = rows.rowCount();
  if (count == 0) return std::nullopt;
  int row = selected.empty() ? count - 1 : *selected.begin() - 1;
  while (row >= 0 && !fits(rows, row, shift, selectionType)) --row;
  if (row < 0) {
    row = 0;
    if (shift && !rows.rowIsSelectableForSelectionType(0, selectionType)) return std::nullopt;
  }
  return row;
}

std::optional<int> SvOutlineSelection_ArrowDown(const SvSelectableRows& rows, const std::set<int>& selected,
                                                bool shift, int selectionType) {
  const int count = rows.rowCount();
  if (count == 0) return std::nullopt;
  if (selected.empty()) return 0;
  int row = *selected.rbegin() + 1;
  while (row < count && !fits(rows, row, shift, selectionType)) ++row;
  if (row < count) return row;
  for (row = count - 1; row >= 0; --row)
    if (fits(rows, row, shift, selectionType)) return row;
  return 0;
}

std::set<int> SvOutlineSelection_All(const SvSelectableRows& rows, int selectionType) {
  std::set<int> all;
  for (int r = 0; r < rows.rowCount(); ++r)
    if (rows.rowIsSelectableForSelectionType(r, selectionType)) all.insert(r);
  return all;
}
