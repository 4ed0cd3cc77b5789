#include "platform/appkit/check_table_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTableWidget>

#include <algorithm>

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {
constexpr int kIdentifierRole = Qt::UserRole + 1;
constexpr int kKindRole = Qt::UserRole + 2;
}  // namespace

// Lives as a child of the table widget, and goes with it.
struct CheckTableView::State : QObject {
  explicit State(QTableWidget* table) : table(table) { setParent(table); }

  bool isCheckColumn(int column) const {
    QTableWidgetItem* header = table->horizontalHeaderItem(column);
    return header && header->data(kKindRole).toInt() == static_cast<int>(ColumnKind::checkBox);
  }

  // A press on a check box cell toggles it here, before the table would
  // change the selection: a selected row keeps the whole selection.
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
      return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QModelIndex index = table->indexAt(mouse->position().toPoint());
    if (!index.isValid() || !isCheckColumn(index.column())) return false;
    if (type != QEvent::MouseButtonPress) return true;
    QTableWidgetItem* item = table->item(index.row(), index.column());
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return true;
    if (!table->selectionModel()->isRowSelected(index.row(), QModelIndex())) {
      table->clearSelection();
      table->selectRow(index.row());
    }
    const bool checked = item->checkState() != Qt::Checked;
    {
      const QSignalBlocker block(table);
      item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    if (checkBoxHandler) checkBoxHandler(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()), checked);
    return true;
  }

  QTableWidget* table;
  int sortColumn = -1;
  bool sortAscending = true;
  std::function<void(std::size_t, std::size_t, bool)> checkBoxHandler;
  std::function<void(std::size_t, bool)> sortHandler;
  std::function<void()> selectionHandler;
};

namespace {
QTableWidget* tableOf(const CheckTableView& view) {
  return static_cast<QTableWidget*>(const_cast<CheckTableView&>(view).impl().widget.data());
}
}  // namespace

CheckTableView::CheckTableView(const Rect& frame, std::vector<Column> columns) : View(implWith(new QTableWidget(), frame)) {
  QTableWidget* table = tableOf(*this);
  state_ = new State(table);
  table->setColumnCount(static_cast<int>(columns.size()));
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    auto* header = new QTableWidgetItem(QString::fromStdString(columns[c].title));
    header->setData(kIdentifierRole, QString::fromStdString(columns[c].identifier));
    header->setData(kKindRole, static_cast<int>(columns[c].kind));
    table->setHorizontalHeaderItem(c, header);
    table->setColumnWidth(c, static_cast<int>(columns[c].width));
  }
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->verticalHeader()->setVisible(false);
  table->horizontalHeader()->setSectionsClickable(true);
  table->horizontalHeader()->setStretchLastSection(true);
  table->viewport()->installEventFilter(state_);
  State* state = state_;
  QObject::connect(table->horizontalHeader(), &QHeaderView::sectionClicked, state, [state](int column) {
    state->sortAscending = column == state->sortColumn ? !state->sortAscending : true;
    state->sortColumn = column;
    state->table->horizontalHeader()->setSortIndicatorShown(true);
    state->table->horizontalHeader()->setSortIndicator(column, state->sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (state->sortHandler) state->sortHandler(static_cast<std::size_t>(column), state->sortAscending);
  });
  QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, state, [state] {
    if (state->selectionHandler) state->selectionHandler();
  });
}

std::size_t CheckTableView::columnCount() const { return static_cast<std::size_t>(tableOf(*this)->columnCount()); }

int CheckTableView::columnIndex(const std::string& identifier) const {
  QTableWidget* table = tableOf(*this);
  for (int c = 0; c < table->columnCount(); ++c)
    if (table->horizontalHeaderItem(c)->data(kIdentifierRole).toString().toStdString() == identifier) return c;
  return -1;
}

std::string CheckTableView::columnIdentifier(std::size_t column) const {
  QTableWidgetItem* header = tableOf(*this)->horizontalHeaderItem(static_cast<int>(column));
  return header ? header->data(kIdentifierRole).toString().toStdString() : std::string();
}

std::string CheckTableView::columnTitle(std::size_t column) const {
  QTableWidgetItem* header = tableOf(*this)->horizontalHeaderItem(static_cast<int>(column));
  return header ? header->text().toStdString() : std::string();
}

double CheckTableView::columnWidth(std::size_t column) const { return tableOf(*this)->columnWidth(static_cast<int>(column)); }

void CheckTableView::setColumnTitle(const std::string& identifier, const std::string& title) {
  const int column = columnIndex(identifier);
  if (column >= 0) tableOf(*this)->horizontalHeaderItem(column)->setText(QString::fromStdString(title));
}

void CheckTableView::removeColumn(const std::string& identifier) {
  const int column = columnIndex(identifier);
  if (column < 0) return;
  QTableWidget* table = tableOf(*this);
  table->removeColumn(column);
  if (state_->sortColumn == column) state_->sortColumn = -1;
  table->horizontalHeader()->setStretchLastSection(true);
}

void CheckTableView::setRows(const std::vector<std::vector<Cell>>& rows) {
  QTableWidget* table = tableOf(*this);
  const std::vector<std::size_t> selected = selectedRows();
  const QSignalBlocker block(table);
  table->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < table->columnCount(); ++c) {
      const Cell cell = c < static_cast<int>(rows[r].size()) ? rows[r][c] : Cell{};
      auto* item = new QTableWidgetItem();
      Qt::ItemFlags flags = Qt::ItemIsSelectable;
      if (cell.enabled) flags |= Qt::ItemIsEnabled;
      if (state_->isCheckColumn(c)) {
        flags |= Qt::ItemIsUserCheckable;
        item->setCheckState(cell.checked ? Qt::Checked : Qt::Unchecked);
      } else {
        item->setText(QString::fromStdString(cell.text));
      }
      item->setFlags(flags);
      table->setItem(r, c, item);
    }
  }
  setSelectedRows(selected);
}

std::size_t CheckTableView::rowCount() const { return static_cast<std::size_t>(tableOf(*this)->rowCount()); }

CheckTableView::Cell CheckTableView::cell(std::size_t row, std::size_t column) const {
  QTableWidgetItem* item = tableOf(*this)->item(static_cast<int>(row), static_cast<int>(column));
  if (!item) return {};
  return {item->text().toStdString(), item->checkState() == Qt::Checked, (item->flags() & Qt::ItemIsEnabled) != 0};
}

std::vector<std::size_t> CheckTableView::selectedRows() const {
  std::vector<std::size_t> rows;
  for (const QModelIndex& index : tableOf(*this)->selectionModel()->selectedRows())
    rows.push_back(static_cast<std::size_t>(index.row()));
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CheckTableView::setSelectedRows(const std::vector<std::size_t>& rows) {
  QTableWidget* table = tableOf(*this);
  QItemSelection selection;
  for (std::size_t row : rows)
    if (static_cast<int>(row) < table->rowCount())
      selection.select(table->model()->index(static_cast<int>(row), 0),
                       table->model()->index(static_cast<int>(row), table->columnCount() - 1));
  table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void CheckTableView::setSortIndicator(std::size_t column, bool ascending) {
  QTableWidget* table = tableOf(*this);
  state_->sortColumn = static_cast<int>(column);
  state_->sortAscending = ascending;
  table->horizontalHeader()->setSortIndicatorShown(true);
  table->horizontalHeader()->setSortIndicator(static_cast<int>(column), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CheckTableView::setCheckBoxHandler(std::function<void(std::size_t, std::size_t, bool)> handler) {
  state_->checkBoxHandler = std::move(handler);
}
void CheckTableView::setSortHandler(std::function<void(std::size_t, bool)> handler) { state_->sortHandler = std::move(handler); }
void CheckTableView::setSelectionHandler(std::function<void()> handler) { state_->selectionHandler = std::move(handler); }

}  // namespace platform::appkit
