#include "app/playback/batch/batch_results_window.h"

#include <algorithm>

#include "app/playback/batch/batch_prefs.h"
#include "app/playback/batch/batch_results.h"
#include "app/playback/batch/batch_window_host.h"
#include "platform/appkit/column_table_view.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"

namespace {

using namespace platform::appkit;

constexpr double kMargin = 16;
constexpr double kLineHeight = 18;
constexpr double kButtonWidth = 90;
constexpr double kButtonHeight = 30;
constexpr double kMinWidth = 480;
constexpr double kMaxWidth = 1200;
constexpr double kMinHeight = 220;
constexpr double kDefaultHeight = 320;

std::vector<TableColumn> tableColumns(const SvDlogBatchResults& results) {
  std::vector<TableColumn> columns;
  for (const SvResultsColumn& column : results.columns())
    columns.push_back({column.identifier, column.title, column.width, column.minWidth, column.maxWidth,
                       column.rightAligned ? TextAlignment::right : TextAlignment::left});
  return columns;
}

// The content size: the saved one, else room for the columns as set up.
Size contentSize(const SvDlogBatchResults& results) {
  if (auto saved = SvBatchPrefs_WindowFrame(SvDlogBatchResults::kFrameName))
    return {std::clamp(saved->width, kMinWidth, kMaxWidth), std::max(saved->height, kMinHeight)};
  double columns = 2 * kMargin + 4;
  for (const SvResultsColumn& column : results.columns()) columns += column.width;
  return {std::clamp(columns, kMinWidth, kMaxWidth), kDefaultHeight};
}

}  // namespace

SvBatchResultsWindow::SvBatchResultsWindow(SvDlogBatchResults& results) : m_results(results) {
  const Size size = contentSize(results);
  m_window = std::make_unique<Window>(size, WindowStyle::titled, WindowLevel::modalPanel);
  m_window->setTitle(SvBatch_Str("Batch Results", "StrNavigation"));
  View& content = m_window->contentView();
  const double width = size.width - 2 * kMargin;
  double y = kMargin;
  m_header = content.addSubview(std::make_unique<Label>(Rect{{kMargin, y}, {width, kLineHeight}}, results.headerText(),
                                                        Font{13.0, true}, Color{0, 0, 0, 1}));
  y += kLineHeight + 4;
  m_message = content.addSubview(
      std::make_unique<Label>(Rect{{kMargin, y}, {width, kLineHeight}}, results.messageText(), Font{11.0, false},
                              Color{0.3, 0.3, 0.3, 1}));
  y += kLineHeight + 6;
  const double tableHeight = size.height - y - kButtonHeight - 2 * kMargin;
  m_table = content.addSubview(
      std::make_unique<ColumnTableView>(Rect{{kMargin, y}, {width, tableHeight}}, tableColumns(results)));
  m_table->setColumnResizedHandler([this](size_t index, double columnWidth) {
    m_results.setColumnWidth(index, columnWidth);
  });
  m_ok = content.addSubview(std::make_unique<Button>(
      Rect{{size.width - kMargin - kButtonWidth, size.height - kMargin - kButtonHeight}, {kButtonWidth, kButtonHeight}},
      SvBatch_Str("OK", "StrNavigation"), [this] { m_window->stopModal(1); }));
  m_ok->setKeyEquivalent(KeyEquivalent::returnKey);
  // Closing the window is OK too.
  m_window->setShouldCloseHandler([this] {
    if (m_window->isRunningModal()) m_window->stopModal(1);
    return true;
  });
  reloadData();
  // A result cut short ("Clipping d...") says nothing: its column shows
  // every result whole, however narrow it was left.
  for (size_t column = 0; column < m_table->columnCount(); ++column)
    if (m_table->column(column).identifier == "result") {
      m_table->widenColumnToFitCells(column);
      m_results.setColumnWidth(column, m_table->columnWidth(column));
    }
  m_table->sizeLastColumnToFit();
  m_results.setColumnWidth(m_table->columnCount() - 1, m_table->columnWidth(m_table->columnCount() - 1));
}

SvBatchResultsWindow::~SvBatchResultsWindow() { m_window->setShouldCloseHandler(nullptr); }

void SvBatchResultsWindow::reloadData() {
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < m_results.numberOfRows(); ++row) {
    std::vector<std::string> cells;
    for (size_t column = 0; column < m_table->columnCount(); ++column)
      cells.push_back(m_results.objectValue(m_table->column(column).identifier, row));
    rows.push_back(std::move(cells));
  }
  m_table->setRows(rows);
}

void SvBatchResultsWindow::runModal() {
  if (auto saved = SvBatchPrefs_WindowFrame(SvDlogBatchResults::kFrameName))
    m_window->setFrameOrigin({saved->x, saved->y});
  else
    m_window->center();
  m_window->runModal();
  const Rect frame = m_window->frame();
  const Size inside = m_window->contentSize();
  m_window->setShouldCloseHandler(nullptr);
  m_window->close();
  SvBatchPrefs_SetWindowFrame(SvDlogBatchResults::kFrameName,
                              {frame.origin.x, frame.origin.y, inside.width, inside.height});
}

void SvBatchWindowHost::runResultsWindow(SvDlogBatchResults& results) {
  SvBatchResultsWindow window(results);
  window.runModal();
}
