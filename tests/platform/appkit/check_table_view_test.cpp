// The table of texts and check boxes, driven by real clicks.

#include "platform/appkit/check_table_view.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;
using Cell = CheckTableView::Cell;

class CheckTableViewTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window_ = std::make_unique<Window>(Size{400, 200}, WindowStyle::titled);
    table_ = window_->contentView().addSubview(std::make_unique<CheckTableView>(
        Rect{{0, 0}, {400, 200}},
        std::vector<CheckTableView::Column>{{"use", "Use", CheckTableView::ColumnKind::checkBox, 40},
                                            {"nodes", "Nodes", CheckTableView::ColumnKind::checkBox, 50},
                                            {"name", "Name", CheckTableView::ColumnKind::text, 120}}));
    table_->setRows({{{"", true}, {"", false}, {"Alpha"}},
                     {{"", false}, {"", false, false}, {"Beta"}},
                     {{"", true}, {"", true}, {"Gamma"}}});
    window_->orderFront();
    QTest::qWait(20);
  }
  QTableWidget* widget() { return static_cast<QTableWidget*>(widgetOf(*table_)); }
  void clickCell(int row, int column) {
    const QRect cell = widget()->visualRect(widget()->model()->index(row, column));
    QTest::mouseClick(widget()->viewport(), Qt::LeftButton, {}, cell.center());
  }

  std::unique_ptr<Window> window_;
  CheckTableView* table_ = nullptr;
};

TEST_F(CheckTableViewTest, CheckBoxClicksKeepASelectionThatHoldsTheRowAndSkipDisabledBoxes) {
  std::vector<std::tuple<size_t, size_t, bool>> changes;
  table_->setCheckBoxHandler([&](size_t row, size_t column, bool checked) { changes.emplace_back(row, column, checked); });
  table_->setSelectedRows({0, 2});

  clickCell(2, 0);
  EXPECT_EQ(changes, (std::vector<std::tuple<size_t, size_t, bool>>{{2, 0, false}}));
  EXPECT_EQ(table_->selectedRows(), (std::vector<size_t>{0, 2}));
  EXPECT_FALSE(table_->cell(2, 0).checked);

  // A row outside the selection becomes the selection.
  clickCell(1, 0);
  EXPECT_EQ(table_->selectedRows(), (std::vector<size_t>{1}));
  EXPECT_TRUE(table_->cell(1, 0).checked);
  clickCell(1, 1);  // disabled
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_FALSE(table_->cell(1, 1).checked);

  // Rows given again keep the selection; the program's own changes are not reported.
  table_->setRows({{{"", false}, {"", false}, {"Alpha"}}, {{"", true}, {"", false}, {"Beta"}}});
  EXPECT_EQ(table_->selectedRows(), (std::vector<size_t>{1}));
  EXPECT_EQ(table_->cell(0, 2).text, "Alpha");
  EXPECT_EQ(changes.size(), 2u);
  guitest::saveScreenshot(widgetOf(*window_), "platform_appkit_tests", "check_table_view");
}

TEST_F(CheckTableViewTest, TitleClicksAskForAscendingThenDescendingAndRemovedColumnsLeaveNoGap) {
  std::vector<std::pair<size_t, bool>> sorts;
  table_->setSortHandler([&](size_t column, bool ascending) { sorts.emplace_back(column, ascending); });
  QHeaderView* header = widget()->horizontalHeader();
  auto clickTitle = [&](int column) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
  };
  clickTitle(2);
  clickTitle(2);
  clickTitle(0);
  EXPECT_EQ(sorts, (std::vector<std::pair<size_t, bool>>{{2, true}, {2, false}, {0, true}}));

  table_->setColumnTitle("use", "Host");
  EXPECT_EQ(table_->columnTitle(0), "Host");
  const double nameWidth = table_->columnWidth(2);
  table_->removeColumn("nodes");
  QTest::qWait(20);
  ASSERT_EQ(table_->columnCount(), 2u);
  EXPECT_EQ(table_->columnIndex("nodes"), -1);
  EXPECT_EQ(table_->columnIdentifier(1), "name");
  EXPECT_GT(table_->columnWidth(1), nameWidth);
  EXPECT_GE(table_->columnWidth(0) + table_->columnWidth(1), widget()->viewport()->width() - 1);
}

}  // namespace
