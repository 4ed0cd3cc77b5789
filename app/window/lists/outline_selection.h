#pragma once
// How the lists' selection follows clicks and arrow keys: rows that cannot
// be selected pass a click on to the nearest selectable row above, Shift
// extends over rows selectable for the current selection type, Command adds
// and removes single rows. Only these rules change a list's selection; the
// toolkit's own selection changes are switched off in the view.

#include <optional>
#include <set>

#include "platform/appkit/outline_view.h"

// What the rules ask of the rows of a list.
class SvSelectableRows {
 public:
  virtual ~SvSelectableRows() = default;
  virtual int rowCount() const = 0;
  virtual bool rowIsSelectable(int row) const = 0;
  virtual bool rowIsSelectableForSelectionType(int row, int selectionType) const = 0;
};

struct SvClickOutcome {
  int row = -1;                          // the row the click stands for
  std::optional<std::set<int>> selection;  // the new selection, when it changes
  bool proceed = true;                   // the view goes on handling the click
};

// `row` is the clicked row (-1 below the rows); `mouseDown` is false for the
// arrow keys, which run the same rules.
SvClickOutcome SvOutlineSelection_Click(const SvSelectableRows& rows, const std::set<int>& selected, int row,
                                        bool mouseDown, const platform::appkit::OutlineModifiers& modifiers,
                                        int selectionType);
// The row the arrow key moves to; nothing for an empty list or when no row fits.
std::optional<int> SvOutlineSelection_ArrowUp(const SvSelectableRows& rows, const std::set<int>& selected, bool shift,
                                              int selectionType);
std::optional<int> SvOutlineSelection_ArrowDown(const SvSelectableRows& rows, const std::set<int>& selected,
                                                bool shift, int selectionType);
// Every row selectable for the type.
std::set<int> SvOutlineSelection_All(const SvSelectableRows& rows, int selectionType);
