#include "au-cache/manager_window.h"

#include "au-cache/cache.h"
#include "au-cache/localized.h"
#include "platform/appkit/check_table_view.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"

namespace ak = platform::appkit;

namespace {

constexpr double kWidth = 680;
constexpr double kTableHeight = 300;
constexpr double kDebugGrowth = 308;
constexpr double kDebugHeight = 300;
const ak::Color kTextColor{0, 0, 0, 1};

const char* identifierOf(PLVManagerColumn column) {
  switch (column) {
    case PLVManagerColumn::use: return "use";
    case PLVManagerColumn::nodes: return "nodes";
    case PLVManagerColumn::name: return "name";
    case PLVManagerColumn::manufacturer: return "manufacturer";
    case PLVManagerColumn::type: return "type";
    case PLVManagerColumn::status: return "status";
  }
  return "";
}

}  // namespace

// The results window's text as the cache writes the tool's output into it.
class PLVManagerController::ResultsView : public PLVResultsView {
 public:
  explicit ResultsView(ak::TextView& view) : view_(view) {}
  std::size_t length() const override { return view_.text().size(); }
  void replaceAll(const std::string& text) override { view_.setText(text); }
  void insertText(std::size_t at, const std::string& text) override {
    std::string all = view_.text();
    all.insert(std::min(at, all.size()), text);
    view_.setText(all);
  }
  void redraw() override { view_.displayNow(); }

 private:
  ak::TextView& view_;
};

PLVManagerController::PLVManagerController(PLVCache& cache) : model_(cache) {
  buildResultsWindow();
  buildWindow(cache);
  resultsView_ = std::make_unique<ResultsView>(*resultsTextView_);
  model_.setResultsView(resultsView_.get());
  model_.setUpdateHooks([this] { showResultsWindow(); }, [this] { showResultsWindow(); });
}

PLVManagerController::~PLVManagerController() = default;

void PLVManagerController::buildResultsWindow() {
  resultsWindow_ = std::make_unique<ak::Window>(ak::Size{560, 360}, ak::WindowStyle::titled, ak::WindowLevel::modalPanel);
  resultsWindow_->setTitle(PLVLocalized("Audio Unit Validation Results"));
  resultsTextView_ = resultsWindow_->contentView().addSubview(std::make_unique<ak::TextView>(ak::Rect{{0, 0}, {560, 360}}));
  resultsTextView_->setEditable(false);
  resultsWindow_->center();
}

void PLVManagerController::buildWindow(PLVCache& cache) {
  showsDebugArea_ = PLVManagerModel::hostShowsDebugArea(cache.hostName());
  model_.setShowsNodeColumn(PLVManagerModel::hostShowsNodeColumn(cache.hostID(), cache.hostName()));
  const double height = 36 + kTableHeight + 52 + (showsDebugArea_ ? kDebugGrowth : 0);
  window_ = std::make_unique<ak::Window>(ak::Size{kWidth, height}, ak::WindowStyle::titled);
  window_->setTitle(PLVLocalized("Audio Unit Manager"));
  ak::View& content = window_->contentView();
  instructionLabel_ = content.addSubview(std::make_unique<ak::Label>(
      ak::Rect{{14, 10}, {kWidth - 28, 20}}, PLVReplaceHostName(model_.instructionText(), cache.hostName()),
      ak::Font{13, false}, kTextColor));

  std::vector<ak::CheckTableView::Column> columns;
  const PLVManagerColumn all[] = {PLVManagerColumn::use, PLVManagerColumn::nodes, PLVManagerColumn::name,
                                  PLVManagerColumn::manufacturer, PLVManagerColumn::type, PLVManagerColumn::status};
  const double widths[] = {44, 50, 180, 150, 110, 140};
  for (std::size_t i = 0; i < std::size(all); ++i) {
    const bool check = all[i] == PLVManagerColumn::use || all[i] == PLVManagerColumn::nodes;
    columns.push_back({identifierOf(all[i]), model_.columnTitle(all[i]),
                       check ? ak::CheckTableView::ColumnKind::checkBox : ak::CheckTableView::ColumnKind::text, widths[i]});
  }
  table_ = content.addSubview(std::make_unique<ak::CheckTableView>(ak::Rect{{14, 36}, {kWidth - 28, kTableHeight}}, columns));
  if (!model_.showsNodeColumn()) table_->removeColumn("nodes");

  table_->setSelectionHandler([this] { model_.setSelectedRows(table_->selectedRows()); });
  table_->setCheckBoxHandler([this](std::size_t row, std::size_t column, bool checked) {
    if (row >= model_.rows().size() || column >= model_.columns().size()) return;
    model_.setSelectedRows(table_->selectedRows());
    PLVPlugInInfo& unit = *model_.rows()[row];
    if (model_.columns()[column] == PLVManagerColumn::use)
      model_.setEnabledForUse(unit, checked);
    else if (model_.columns()[column] == PLVManagerColumn::nodes)
      model_.setEnabledForNode(unit, checked);
    refreshRows();
  });
  table_->setSortHandler([this](std::size_t column, bool ascending) {
    if (column >= model_.columns().size()) return;
    model_.sortByColumn(model_.columns()[column], ascending);
    refreshRows();
    table_->setSelectedRows(model_.selectedRows());
  });

  const double buttonsTop = 36 + kTableHeight + 12;
  if (showsDebugArea_) {
    debugView_ = content.addSubview(std::make_unique<ak::TextView>(ak::Rect{{14, buttonsTop}, {kWidth - 28, kDebugHeight}}));
    debugView_->setEditable(false);
    debugView_->setText(cache.description());
  }
  const double buttonsY = height - 40;
  content.addSubview(std::make_unique<ak::Button>(ak::Rect{{14, buttonsY}, {130, 28}}, PLVLocalized("Disable Failed"),
                                                  [this] { disableFailed(); }));
  content.addSubview(std::make_unique<ak::Button>(ak::Rect{{150, buttonsY}, {140, 28}}, PLVLocalized("Rescan Selected"),
                                                  [this] { rescanSelected(); }));
  auto* doneButton = content.addSubview(
      std::make_unique<ak::Button>(ak::Rect{{kWidth - 104, buttonsY}, {90, 28}}, PLVLocalized("Done"), [this] { done(); }));
  doneButton->setKeyEquivalent(ak::KeyEquivalent::returnKey);
  // The close box ends the run as Done does.
  window_->setShouldCloseHandler([this] {
    if (window_->isRunningModal()) window_->stopModal();
    resultsWindow_->close();
    return true;
  });
}

void PLVManagerController::refreshRows() {
  std::vector<std::vector<ak::CheckTableView::Cell>> rows;
  for (const PLVPlugInInfo* unit : model_.rows()) {
    std::vector<ak::CheckTableView::Cell> cells;
    for (PLVManagerColumn column : model_.columns()) {
      ak::CheckTableView::Cell cell;
      if (column == PLVManagerColumn::use || column == PLVManagerColumn::nodes)
        cell.checked = model_.cellText(*unit, column) == "1";
      else
        cell.text = model_.cellText(*unit, column);
      cells.push_back(cell);
    }
    rows.push_back(std::move(cells));
  }
  table_->setRows(rows);
}

void PLVManagerController::showResultsWindow() {
  resultsWindow_->orderFront();
  resultsTextView_->displayNow();
}

bool PLVManagerController::run() {
  model_.beginRun();
  refreshRows();
  window_->center();
  window_->runModal();
  model_.endRun();
  table_->setRows({});
  return model_.changed();
}

void PLVManagerController::done() {
  window_->stopModal();
  resultsWindow_->close();
  window_->close();
}

void PLVManagerController::disableFailed() {
  model_.disableFailed();
  refreshRows();
}

void PLVManagerController::rescanSelected() {
  model_.setSelectedRows(table_->selectedRows());
  model_.rescanSelected();
  refreshRows();
}
