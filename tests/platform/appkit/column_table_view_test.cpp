// The table of sized columns on real widgets: widths kept within their
// limits, the last column filling the room, a user's resize reported,
// alignment per column and rows that cannot be selected.

#include "platform/appkit/column_table_view.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTextDocument>

#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

class ColumnTableViewTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window = std::make_unique<Window>(Size{420, 200}, WindowStyle::titled);
    table = window->contentView().addSubview(std::make_unique<ColumnTableView>(
        Rect{{0, 0}, {420, 200}},
        std::vector<TableColumn>{{"name", "Name", 80, 20, 500, TextAlignment::left},
                                 {"peak", "Peak", 10, 20, 500, TextAlignment::right},
                                 {"path", "Path", 180, 20, 300, TextAlignment::left}}));
    widget = static_cast<QTableWidget*>(widgetOf(*table));
  }
  std::unique_ptr<Window> window;
  ColumnTableView* table = nullptr;
  QTableWidget* widget = nullptr;
};

TEST_F(ColumnTableViewTest, WidthsStayWithinTheirLimitsAndTheLastColumnFills) {
  EXPECT_EQ(table->columnWidth(0), 80);
  EXPECT_EQ(table->columnWidth(1), 20);  // below its minimum
  table->setColumnWidth(0, 900);
  EXPECT_EQ(table->columnWidth(0), 500);
  table->setColumnWidth(0, 100);
  table->sizeLastColumnToFit();
  const double room = 420 - 2 * widget->frameWidth() - 100 - 20;
  EXPECT_EQ(table->columnWidth(2), std::min(room, 300.0));
  table->setColumnWidth(0, 300);
  table->sizeLastColumnToFit();
  EXPECT_EQ(table->columnWidth(2), 420 - 2 * widget->frameWidth() - 300 - 20);
}

TEST_F(ColumnTableViewTest, AUsersResizeIsReportedWithinTheLimits) {
  std::vector<std::pair<size_t, double>> reported;
  table->setColumnResizedHandler([&](size_t index, double width) { reported.emplace_back(index, width); });
  widget->horizontalHeader()->resizeSection(0, 120);
  widget->horizontalHeader()->resizeSection(1, 5);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0], (std::pair<size_t, double>{0, 120}));
  EXPECT_EQ(reported[1], (std::pair<size_t, double>{1, 20}));
  EXPECT_EQ(table->columnWidth(1), 20);
}

TEST_F(ColumnTableViewTest, RowsShowTheirTextsAlignedAndCannotBeSelected) {
  table->setRows({{"Verse", "-6.02 dB", "/tmp/Verse.aiff"}, {"Chorus"}});
  ASSERT_EQ(table->rowCount(), 2u);
  EXPECT_EQ(table->cell(0, 1), "-6.02 dB");
  EXPECT_EQ(table->cell(1, 2), "");
  EXPECT_EQ(table->columnTitle(2), "Path");
  EXPECT_TRUE(widget->item(0, 1)->textAlignment() & Qt::AlignRight);
  EXPECT_EQ(widget->selectionMode(), QAbstractItemView::NoSelection);
}

TEST_F(ColumnTableViewTest, ACellsTipShowsAFileNameThatLooksLikeMarkupAsItStands) {
  table->setRows({{"<b>Take</b> 1.wav", "-3.0", "/music/<img src=x>"}, {"Take 2.wav", "-1.0", "/music"}});
  for (int column : {0, 2}) {
    QTextDocument tip;
    tip.setHtml(widget->item(0, column)->toolTip());  // as the tip window reads it
    EXPECT_EQ(tip.toPlainText(), widget->item(0, column)->text()) << column;
  }
  EXPECT_EQ(widget->item(1, 0)->toolTip(), "Take 2.wav");  // an ordinary name stays as it is
}

}  // namespace
