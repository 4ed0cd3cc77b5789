#pragma once
// A table of texts whose columns carry an identifier, a width with its
// limits and an alignment; the user may resize the columns but not select
// rows. Texts wider than their column are cut short with an ellipsis.

#include <functional>
#include <string>
#include <vector>

#include "platform/appkit/window.h"

namespace platform::appkit {

struct TableColumn {
  std::string identifier;
  std::string title;
  double width = 80;
  double minWidth = 20;
  double maxWidth = 500;
  TextAlignment alignment = TextAlignment::left;
};

class ColumnTableView : public View {
 public:
  ColumnTableView(const Rect& frame, std::vector<TableColumn> columns);

  size_t columnCount() const;
  const TableColumn& column(size_t index) const;
  std::string columnTitle(size_t index) const;
  double columnWidth(size_t index) const;
  // Kept within the column's limits.
  void setColumnWidth(size_t index, double width);
  // The last column takes the room the others leave, within its limits.
  void sizeLastColumnToFit();
  // A column narrower than its title or one of its cells grows to show them
  // whole, within its limits; a wider one stays.
  void widenColumnToFitCells(size_t index);
  // Told when the user resized a column.
  void setColumnResizedHandler(std::function<void(size_t index, double width)> handler);

  void setRows(const std::vector<std::vector<std::string>>& rows);
  size_t rowCount() const;
  std::string cell(size_t row, size_t column) const;

 private:
  std::vector<TableColumn> columns_;
  std::function<void(size_t, double)> resized_;
  bool settingWidth_ = false;
};

}  // namespace platform::appkit
