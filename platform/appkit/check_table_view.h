#pragma once
// A table whose columns hold texts or check boxes, with several rows
// selectable at once and column titles that the user clicks to sort. The
// table shows rows that its owner gives it; sorting and check box changes
// are reported to the owner, which changes its rows and gives them again.
// A click on a check box of a selected row keeps the selection, so that
// the owner can apply the change to every selected row.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/appkit/window.h"

namespace platform::appkit {

class CheckTableView : public View {
 public:
  enum class ColumnKind { text, checkBox };
  struct Column {
    std::string identifier;
    std::string title;
    ColumnKind kind = ColumnKind::text;
    double width = 100;
  };
  // A check box cell shows `checked`; a text cell shows `text`.
  struct Cell {
    std::string text;
    bool checked = false;
    bool enabled = true;
  };

  CheckTableView(const Rect& frame, std::vector<Column> columns);

  std::size_t columnCount() const;
  // -1 when no column has the identifier.
  int columnIndex(const std::string& identifier) const;
  std::string columnIdentifier(std::size_t column) const;
  std::string columnTitle(std::size_t column) const;
  double columnWidth(std::size_t column) const;
  void setColumnTitle(const std::string& identifier, const std::string& title);
  // Removes a column; the last column then widens to fill the table.
  void removeColumn(const std::string& identifier);

  // Rows of cells, one per column; the selection is kept by row index.
  void setRows(const std::vector<std::vector<Cell>>& rows);
  std::size_t rowCount() const;
  Cell cell(std::size_t row, std::size_t column) const;

  std::vector<std::size_t> selectedRows() const;
  void setSelectedRows(const std::vector<std::size_t>& rows);
  // The arrow in a column title that tells the order shown.
  void setSortIndicator(std::size_t column, bool ascending);

  // The user ticked or cleared a check box.
  void setCheckBoxHandler(std::function<void(std::size_t row, std::size_t column, bool checked)> handler);
  // The user clicked a column title: ascending at the first click, then
  // alternating.
  void setSortHandler(std::function<void(std::size_t column, bool ascending)> handler);
  void setSelectionHandler(std::function<void()> handler);

  struct State;

 private:
  State* state_;
};

}  // namespace platform::appkit
