// The outline view on real widgets: the outline column stays first, rows
// keep their expansion over a reload, Return moves editing down a column,
// and only the view's own calls change the selection.
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include "platform/appkit/outline_view.h"
#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

// Two parents with two children each; "name" cells are editable texts.
struct Tree : OutlineDelegate {
  struct Node {
    std::string name;
    std::vector<Node*> children;
  };
  Node a{"a", {}}, a1{"a1", {}}, a2{"a2", {}}, b{"b", {}}, b1{"b1", {}};
  std::vector<Node*> top{&a, &b};
  int selectionChanges = 0;
  Tree() {
    a.children = {&a1, &a2};
    b.children = {&b1};
  }
  static Node* node(OutlineItem item) { return const_cast<Node*>(static_cast<const Node*>(item)); }
  int childCount(OutlineItem parent) override {
    return static_cast<int>(parent ? node(parent)->children.size() : top.size());
  }
  OutlineItem child(OutlineItem parent, int index) override {
    return parent ? node(parent)->children[static_cast<size_t>(index)] : top[static_cast<size_t>(index)];
  }
  bool isExpandable(OutlineItem item) override { return !node(item)->children.empty(); }
  OutlineCell cell(OutlineItem item, const std::string& column) override {
    OutlineCell cell;
    cell.text = column == "name" ? node(item)->name : "-";
    return cell;
  }
  bool shouldEdit(OutlineItem, const std::string& column) override { return column == "name"; }
  void setCellValue(OutlineItem item, const std::string&, const OutlineEdit& edit) override {
    node(item)->name = std::get<std::string>(edit);
  }
  bool mouseDown(int, int, int, const OutlineModifiers&) override { return true; }
  void selectionDidChange() override { ++selectionChanges; }
};

class OutlineViewTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window_ = std::make_unique<Window>(Size{400, 200}, WindowStyle::titled);
    view_ = window_->contentView().addSubview(std::make_unique<OutlineView>(Rect{{0, 0}, {400, 200}}, tree_));
    OutlineColumn outline{"id", "", 60};
    OutlineColumn name{"name", "Name", 120, 50, 200};
    name.editable = true;
    OutlineColumn other{"other", "Other", 80};
    view_->setColumns({outline, name, other});
    view_->reloadData();
    window_->orderFront();
    QApplication::processEvents();
    widget_ = widgetOf(*view_)->findChild<QTreeView*>();
  }
  Tree tree_;
  std::unique_ptr<Window> window_;
  OutlineView* view_ = nullptr;
  QTreeView* widget_ = nullptr;
};

TEST_F(OutlineViewTest, TheOutlineColumnStaysFirstAndWidthsStayInBounds) {
  widget_->header()->moveSection(0, 2);
  EXPECT_EQ(widget_->header()->visualIndex(0), 0);
  widget_->header()->moveSection(2, 1);  // other columns move freely
  EXPECT_EQ(widget_->header()->visualIndex(2), 1);
  view_->setColumnWidth(1, 500);
  EXPECT_EQ(view_->columnWidth(1), 200);
  view_->removeColumnsAfterFirst();
  ASSERT_EQ(view_->columnCount(), 1u);
  EXPECT_EQ(view_->column(0).identifier, "id");
}

TEST_F(OutlineViewTest, RowsKeepTheirExpansionOverAReload) {
  EXPECT_EQ(view_->numberOfRows(), 2);
  view_->expandItem(&tree_.a);
  EXPECT_EQ(view_->numberOfRows(), 4);
  EXPECT_EQ(view_->itemAtRow(2), &tree_.a2);
  EXPECT_EQ(view_->parentForItem(&tree_.a2), &tree_.a);
  EXPECT_EQ(view_->parentForItem(&tree_.a), nullptr);
  EXPECT_EQ(view_->rowForItem(&tree_.b), 3);
  EXPECT_EQ(view_->itemAtRow(4), nullptr);

  tree_.top = {&tree_.b, &tree_.a};
  view_->reloadData();
  EXPECT_TRUE(view_->isItemExpanded(&tree_.a));
  EXPECT_EQ(view_->rowForItem(&tree_.a2), 3);
}

TEST_F(OutlineViewTest, ReturnMovesEditingDownAndEndsOnTheLastRow) {
  view_->editCell(0, 1);
  auto* editor = widget_->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "first");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(tree_.a.name, "first");
  EXPECT_TRUE(view_->isEditing());  // now in row 1
  EXPECT_EQ(view_->selectedRows(), (std::set<int>{1}));

  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  editor = widget_->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "second");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(tree_.b.name, "second");
  EXPECT_FALSE(view_->isEditing());
}

TEST_F(OutlineViewTest, OnlyTheViewsOwnCallsChangeTheSelection) {
  QTest::mouseClick(widget_->viewport(), Qt::LeftButton, Qt::NoModifier,
                    widget_->visualRect(widget_->model()->index(1, 2)).center());
  EXPECT_TRUE(view_->selectedRows().empty());
  EXPECT_EQ(tree_.selectionChanges, 0);
  view_->selectRows({1});
  view_->selectRows({1});
  EXPECT_EQ(tree_.selectionChanges, 1);
  view_->deselectRow(1);
  EXPECT_TRUE(view_->selectedRows().empty());
  EXPECT_EQ(tree_.selectionChanges, 2);
}

}  // namespace
