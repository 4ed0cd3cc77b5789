#include "platform/appkit/column_table_view.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

#include "platform/appkit/plain_text_impl.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {

QTableWidget* tableOf(const View& view) {
  return static_cast<QTableWidget*>(const_cast<View&>(view).impl().widget.data());
}

Qt::Alignment qtAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlignment::right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

double clampedWidth(const TableColumn& column, double width) {
  return std::clamp(width, column.minWidth, std::max(column.minWidth, column.maxWidth));
}

}  // namespace

ColumnTableView::ColumnTableView(const Rect& frame, std::vector<TableColumn> columns)
    : View(implWith(new QTableWidget(), frame)), columns_(std::move(columns)) {
  QTableWidget* table = tableOf(*this);
  table->setColumnCount(static_cast<int>(columns_.size()));
  QStringList titles;
  for (const TableColumn& column : columns_) titles << QString::fromStdString(column.title);
  table->setHorizontalHeaderLabels(titles);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFocusPolicy(Qt::NoFocus);
  table->setTextElideMode(Qt::ElideRight);
  table->setWordWrap(false);
  table->verticalHeader()->setVisible(false);
  QHeaderView* header = table->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setStretchLastSection(false);
  header->setMinimumSectionSize(1);
  for (size_t i = 0; i < columns_.size(); ++i) {
    columns_[i].width = clampedWidth(columns_[i], columns_[i].width);
    header->resizeSection(static_cast<int>(i), static_cast<int>(std::lround(columns_[i].width)));
    if (QTableWidgetItem* item = table->horizontalHeaderItem(static_cast<int>(i)))
      item->setTextAlignment(qtAlignment(columns_[i].alignment));
  }
  QObject::connect(header, &QHeaderView::sectionResized, table, [this](int index, int, int size) {
    if (settingWidth_ || index < 0 || static_cast<size_t>(index) >= columns_.size()) return;
    TableColumn& column = columns_[static_cast<size_t>(index)];
    const double width = clampedWidth(column, size);
    column.width = width;
    if (width != size) setColumnWidth(static_cast<size_t>(index), width);
    if (resized_) resized_(static_cast<size_t>(index), width);
  });
}

size_t ColumnTableView::columnCount() const { return columns_.size(); }
const TableColumn& ColumnTableView::column(size_t index) const { return columns_.at(index); }
std::string ColumnTableView::columnTitle(size_t index) const {
  QTableWidgetItem* item = tableOf(*this)->horizontalHeaderItem(static_cast<int>(index));
  return item ? item->text().toStdString() : std::string();
}

double ColumnTableView::columnWidth(size_t index) const {
  return index < columns_.size() ? static_cast<double>(tableOf(*this)->horizontalHeader()->sectionSize(static_cast<int>(index)))
                                 : 0.0;
}

void ColumnTableView::setColumnWidth(size_t index, double width) {
  if (index >= columns_.size()) return;
  TableColumn& column = columns_[index];
  column.width = clampedWidth(column, width);
  settingWidth_ = true;
  tableOf(*this)->horizontalHeader()->resizeSection(static_cast<int>(index), static_cast<int>(std::lround(column.width)));
  settingWidth_ = false;
}

void ColumnTableView::sizeLastColumnToFit() {
  if (columns_.empty()) return;
  QTableWidget* table = tableOf(*this);
  double others = 0;
  for (size_t i = 0; i + 1 < columns_.size(); ++i) others += columnWidth(i);
  // The room inside the frame, less the table's border.
  const double room = frame().size.width - 2 * table->frameWidth() - others;
  setColumnWidth(columns_.size() - 1, room);
}

void ColumnTableView::widenColumnToFitCells(size_t index) {
  if (index >= columns_.size()) return;
  QTableWidget* table = tableOf(*this);
  const int column = static_cast<int>(index);
  // The view's own measure of the cells, with the item margins it draws.
  const int cells = static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(column);
  const int title = table->horizontalHeader()->sectionSizeHint(column);
  const double wanted = std::max(cells, title);
  if (wanted > columnWidth(index)) setColumnWidth(index, wanted);
}

void ColumnTableView::setColumnResizedHandler(std::function<void(size_t, double)> handler) {
  resized_ = std::move(handler);
}

void ColumnTableView::setRows(const std::vector<std::vector<std::string>>& rows) {
  QTableWidget* table = tableOf(*this);
  table->setRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < columns_.size(); ++c) {
      auto* item = new QTableWidgetItem(c < rows[r].size() ? QString::fromStdString(rows[r][c]) : QString());
      item->setTextAlignment(qtAlignment(columns_[c].alignment));
      item->setToolTip(literalToolTip(item->text()));
      table->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
}

size_t ColumnTableView::rowCount() const { return static_cast<size_t>(tableOf(*this)->rowCount()); }

std::string ColumnTableView::cell(size_t row, size_t column) const {
  QTableWidgetItem* item = tableOf(*this)->item(static_cast<int>(row), static_cast<int>(column));
  return item ? item->text().toStdString() : std::string();
}

}  // namespace platform::appkit
