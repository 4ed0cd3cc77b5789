// The outline view on real widgets: the outline column stays first, rows
// keep their expansion over a reload, Return moves editing down a column,
// only the view's own calls change the selection, and a cell's picture is
// drawn left of its text.
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <map>
#include <memory>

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
  std::map<const Node*, std::shared_ptr<const Image>> pictures;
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
    if (column == "id" && pictures.contains(node(item))) cell.image = pictures.at(node(item));
    return cell;
  }
  bool shouldEdit(OutlineItem, const std::string& column) override { return column == "name"; }
  void setCellValue(OutlineItem item, const std::string&, const OutlineEdit& edit) override {
    node(item)->name = std::get<std::string>(edit);
  }
  bool mouseDown(int, int, int, const OutlineModifiers&) override { return true; }
  void selectionDidChange() override { ++selectionChanges; }
};

// A delegate whose every value change reloads the view, as a document's
// window does after each edit; it notes whether an editor was still open.
struct ReloadingTree : Tree {
  OutlineView* view = nullptr;
  std::vector<bool> editingAtSet;
  void setCellValue(OutlineItem item, const std::string& column, const OutlineEdit& edit) override {
    editingAtSet.push_back(view->isEditing());
    Tree::setCellValue(item, column, edit);
    view->reloadData();
  }
};

std::vector<std::string>& qtWarnings() {
  static std::vector<std::string> warnings;
  return warnings;
}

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

// The value reaches a delegate that rebuilds the rows only after its editor
// has closed, once; Return then still opens the cell below.
TEST(OutlineViewReload, AValueIsHandedOverAfterItsEditorClosed) {
  guitest::application();
  ReloadingTree tree;
  Window window(Size{400, 200}, WindowStyle::titled);
  OutlineView* view = window.contentView().addSubview(std::make_unique<OutlineView>(Rect{{0, 0}, {400, 200}}, tree));
  tree.view = view;
  OutlineColumn name{"name", "Name", 120};
  name.editable = true;
  view->setColumns({OutlineColumn{"id", "", 60}, name});
  view->reloadData();
  window.orderFront();
  QApplication::processEvents();
  qtWarnings().clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        qtWarnings().push_back(text.toStdString());
      });
  view->editCell(0, 1);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "typed");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(tree.a.name, "typed");
  EXPECT_EQ(tree.editingAtSet, std::vector<bool>{false});
  EXPECT_TRUE(view->isEditing());  // in the row below
  EXPECT_EQ(view->selectedRows(), (std::set<int>{1}));

  // Escape commits nothing.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(tree.editingAtSet.size(), 1u);
  EXPECT_FALSE(view->isEditing());
  qInstallMessageHandler(previous);
  EXPECT_TRUE(qtWarnings().empty()) << qtWarnings().front();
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

namespace {

// Where in `rect` of the grabbed widget the picture's colour shows.
QRect areaOfColour(const QImage& grab, const QRect& rect, QColor colour) {
  QRect found;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (grab.pixelColor(x, y) == colour) found |= QRect(x, y, 1, 1);
  return found;
}

}  // namespace

TEST_F(OutlineViewTest, ACellPictureIsDrawnAtItsSizeLeftOfTheText) {
  std::vector<unsigned char> red(6 * 5 * 4);
  for (size_t i = 0; i < red.size(); i += 4) red[i] = 230, red[i + 3] = 255;
  tree_.pictures[&tree_.a] = std::make_shared<Image>(Image::fromRGBA(6, 5, red.data(), 6 * 4));
  tree_.pictures[&tree_.b] = std::make_shared<Image>();  // no pixels: nothing drawn
  view_->reloadData();
  QApplication::processEvents();

  const QImage grab = widget_->viewport()->grab().toImage();
  const QColor colour(230, 0, 0);
  const QModelIndex a = widget_->model()->index(0, 0);
  const QRect cellA = widget_->visualRect(a);
  const QRect picture = areaOfColour(grab, cellA, colour);
  EXPECT_EQ(picture.size(), QSize(6, 5));
  EXPECT_LT(picture.left() - cellA.left(), 8);
  // Centred in the row, give or take a point.
  EXPECT_LE(std::abs(picture.center().y() - cellA.center().y()), 1);
  EXPECT_TRUE(areaOfColour(grab, widget_->visualRect(widget_->model()->index(1, 0)), colour).isNull());
  EXPECT_TRUE(areaOfColour(grab, widget_->visualRect(widget_->model()->index(0, 1)), colour).isNull());
  guitest::saveScreenshot(widgetOf(*view_), "platform_appkit_tests", "outline_cell_picture");
}
