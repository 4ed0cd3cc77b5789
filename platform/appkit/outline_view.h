#pragma once
// A list of rows under column headers whose rows may have child rows: the
// rows come from a data source, cells are texts, editable texts, pop-ups,
// check boxes, pull-down menus or value scrubbers. The view decides
// nothing by itself: clicks, keys, selection, editing, expansion and drag
// and drop are handed to its delegate, which changes the selection through
// the view. Rows are identified by opaque items the delegate hands out.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/appkit/window.h"

namespace platform::appkit {

class Menu;

using OutlineItem = const void*;

enum class OutlineCellKind {
  text,         // plain text
  time,         // right-aligned text
  popUp,        // a choice among `popUpItems`; its value is the chosen index
  checkBox,     // a check box; its value is a boolean
  pullDown,     // a title that opens the delegate's menu for the cell
  scrubber      // a value changed by dragging and by two step buttons
};

struct OutlineColumn {
  std::string identifier;
  std::string title;
  double width = 80.0;
  double minWidth = 10.0;
  double maxWidth = 1000.0;
  bool resizable = true;
  bool editable = false;
  OutlineCellKind kind = OutlineCellKind::text;
  std::vector<std::string> popUpItems{};
  // The cell of rows that are not main rows, when it differs.
  std::optional<OutlineCellKind> childRowsKind{};
  bool childRowsEditable = true;
};

// What a cell shows.
struct OutlineCell {
  std::string text;
  bool bold = false;
  double fontSize = 0.0;  // 0: the view's size
  bool checked = false;   // check boxes
  int popUpIndex = -1;    // pop-ups
  bool enabled = true;
  // A picture shown at its own size left of the text; null for none.
  std::shared_ptr<const Image> image;
};

// A value the user gave a cell: typed text, a check box state, a pop-up index.
using OutlineEdit = std::variant<std::string, bool, int>;

struct OutlineModifiers {
  bool shift = false;
  bool command = false;  // the Control key
  bool option = false;   // the Alt key
};

// Data on the pasteboard of a drag, by type.
using OutlinePasteboard = std::map<std::string, std::string>;

class OutlineView;

struct OutlineDrop {
  OutlinePasteboard pasteboard;
  OutlineView* source = nullptr;  // null for a drag from elsewhere
  bool copyOnly = false;          // the user held the copy modifier
};

class OutlineDelegate {
 public:
  virtual ~OutlineDelegate() = default;
  // The tree. A null parent stands for the top level.
  virtual int childCount(OutlineItem parent) = 0;
  virtual OutlineItem child(OutlineItem parent, int index) = 0;
  virtual bool isExpandable(OutlineItem item) = 0;
  virtual OutlineCell cell(OutlineItem item, const std::string& column) = 0;
  virtual bool shouldEdit(OutlineItem, const std::string&) { return false; }
  virtual void setCellValue(OutlineItem, const std::string&, const OutlineEdit&) {}

  // Mouse and keys. `mouseDown` answers whether the view goes on with its
  // own handling of the click (expansion, cell editing, dragging).
  virtual bool mouseDown(int row, int column, int clickCount, const OutlineModifiers& modifiers) = 0;
  virtual void mouseUp() {}
  // One character, with the arrow keys as 0xF700..0xF703 and delete as 0x7F;
  // answers whether the key was handled.
  virtual bool keyDown(char32_t, const OutlineModifiers&) { return false; }
  virtual void selectionDidChange() {}
  virtual void itemWillExpand(OutlineItem, bool) {}
  virtual void itemDidExpand(OutlineItem, bool, const OutlineModifiers&) {}
  virtual void focusChanged(bool) {}
  // Editing of a cell ended; `next` is 1 for Return, 2 for Tab, 3 for Shift-Tab, 0 otherwise.
  virtual void editingEnded(int) {}

  // The menu of a pull-down cell, built when it opens; null for none.
  virtual Menu* pullDownMenu(OutlineItem, const std::string&) { return nullptr; }
  // A scrubber cell: its range and value, and the value the user set.
  virtual void scrubBegan(OutlineItem, const std::string&) {}
  virtual void scrubTo(OutlineItem, const std::string&, double) {}
  virtual void scrubEnded(OutlineItem, const std::string&) {}
  virtual void stepValue(OutlineItem, const std::string&, bool) {}
  virtual std::optional<std::pair<double, double>> scrubRange(OutlineItem, const std::string&) { return {}; }
  virtual double scrubValue(OutlineItem, const std::string&) { return 0.0; }

  // Drag and drop. Nothing from `writeItems` refuses the drag.
  virtual std::optional<OutlinePasteboard> writeItems(const std::vector<OutlineItem>&) { return std::nullopt; }
  // A proposed drop into `parent` (null: top level) at `childIndex` (-1: onto
  // the parent itself). Answers the top-level index to drop at, or nothing.
  virtual std::optional<int> validateDrop(const OutlineDrop&, OutlineItem, int) { return std::nullopt; }
  virtual bool acceptDrop(const OutlineDrop&, int) { return false; }
};

class OutlineView : public View {
 public:
  OutlineView(const Rect& frame, OutlineDelegate& delegate);
  ~OutlineView() override;

  // Columns. The first column is the outline column and is never removed.
  void setColumns(const std::vector<OutlineColumn>& columns);
  void addColumn(const OutlineColumn& column);
  void removeColumnsAfterFirst();
  size_t columnCount() const;
  const OutlineColumn& column(size_t index) const;
  double columnWidth(size_t index) const;
  void setColumnWidth(size_t index, double width);

  // Rows, in display order (expanded children under their parents).
  void reloadData();
  int numberOfRows() const;
  OutlineItem itemAtRow(int row) const;
  int rowForItem(OutlineItem item) const;
  // The row's parent item; null for a top-level row.
  OutlineItem parentForItem(OutlineItem item) const;
  void expandItem(OutlineItem item);
  void collapseItem(OutlineItem item);
  bool isItemExpanded(OutlineItem item) const;

  // Selection, changed only through these.
  std::set<int> selectedRows() const;
  void selectRows(const std::set<int>& rows);
  void deselectRow(int row);
  void scrollRowToVisible(int row);
  Point scrollOrigin() const;
  void setScrollOrigin(const Point& origin);

  // Editing.
  void editCell(int row, size_t column);
  void abortEditing();
  bool isEditing() const;

  void setDragTypes(const std::vector<std::string>& types);
  void setAlternatingRowColors(bool alternate);
  void setIndentation(double points);
  void setFocus();
  bool hasFocus() const;

  struct Private;

 private:
  std::unique_ptr<Private> p_;
};

}  // namespace platform::appkit
