#pragma once
// A window with one list in it, a recording stand-in for the document
// window around the list, and the ways the GUI tests reach the real widgets.

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/lists/column_setup.h"
#include "app/window/lists/list_host.h"
#include "app/window/lists/outline_handler.h"
#include "app/window/wave/wave_resources.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace liststest {

inline const std::filesystem::path kResources =
    std::filesystem::path(SENVOLA_SOURCE_DIR) / "app/window/lists/resources";
inline constexpr const char* kProgram = "app_window_lists_tests";

struct RecordingListHost : SvListHost {
  SvDocData* doc = nullptr;
  int type = 0;
  std::vector<std::string> told;
  std::vector<SvRegionMarker*> markers;
  int durationUpdates = 0;
  SvDocData* docData() override { return doc; }
  void updateDiscDuration() override { ++durationUpdates; }
  int selectionType() const override { return type; }
  void setSelectionType(int t) override { type = t; }
  void selectionDidChange_nothing_inRgnsList() override { told.push_back("nothing in regions"); }
  void selectionDidChange_regions_inRgnsList(bool) override { told.push_back("regions"); }
  void selectionDidChange_markers_inRgnsList(const std::vector<SvRegionMarker*>& m) override {
    told.push_back("markers in regions");
    markers = m;
  }
  void selectionDidChange_nothing_inTrksList() override { told.push_back("nothing in tracks"); }
  void selectionDidChange_markers_inTrksList(const std::vector<SvRegionMarker*>& m) override {
    told.push_back("markers in tracks");
    markers = m;
  }
};

// A window holding the list of `handler`, shown.
class ListWindow {
 public:
  ListWindow(const std::string& title, platform::appkit::Size size)
      : app_(guitest::application()), window_(size, platform::appkit::WindowStyle::titled) {
    window_.setTitle(title);
    title_ = title;
  }
  template <typename Handler>
  void show(Handler& handler) {
    handler.makeView(window_.contentView(), {{0, 0}, window_.contentSize()});
    window_.orderFront();
    QApplication::processEvents();
  }
  QWidget* top() const {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->windowTitle() == QString::fromStdString(title_) && widget->isVisible()) return widget;
    return nullptr;
  }
  platform::appkit::Window& window() { return window_; }
  QTreeView* tree() const { return top() ? top()->findChild<QTreeView*>() : nullptr; }
  bool screenshot(const std::string& name) const {
    QApplication::processEvents();
    return guitest::saveScreenshot(top(), kProgram, name);
  }

 private:
  platform::appkit::Application& app_;
  platform::appkit::Window window_;
  std::string title_;
};

inline int columnNamed(const SvOutlineHandler& handler, const std::string& id) {
  for (size_t i = 0; i < handler.outlineView()->columnCount(); ++i)
    if (handler.outlineView()->column(i).identifier == id) return static_cast<int>(i);
  return -1;
}

// The model index of a display row and column.
inline QModelIndex indexAt(QTreeView* tree, int row, int column) {
  QModelIndex index;
  int seen = -1;
  std::function<bool(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    for (int r = 0; r < tree->model()->rowCount(parent); ++r) {
      const QModelIndex child = tree->model()->index(r, 0, parent);
      if (++seen == row) {
        index = tree->model()->index(r, column, parent);
        return true;
      }
      if (tree->isExpanded(child) && walk(child)) return true;
    }
    return false;
  };
  walk(QModelIndex());
  return index;
}

inline QPoint centerOf(QTreeView* tree, int row, int column) {
  return tree->visualRect(indexAt(tree, row, column)).center();
}

// The picture the view shows left of the text in the outline column of a row.
inline QImage iconAt(QTreeView* tree, int row) {
  const QVariant decoration = tree->model()->data(indexAt(tree, row, 0), Qt::DecorationRole);
  if (!decoration.isValid()) return {};
  return decoration.value<QImage>().convertToFormat(QImage::Format_ARGB32);
}

// Whether a row's icon is the wave views' marker flags of `kinds` (down,
// not selected), stacked in that order and centred on a 16 by 16 picture.
inline ::testing::AssertionResult showsFlags(const QImage& icon, const std::vector<int>& kinds) {
  if (icon.size() != QSize(16, 16))
    return ::testing::AssertionFailure() << "icon of " << icon.width() << " by " << icon.height();
  QImage expected(16, 16, QImage::Format_ARGB32);
  expected.fill(Qt::transparent);
  for (int kind : kinds) {
    const SvWaveImage* flag = SvMarkerImage_Get(kind, false, false);
    if (!flag) return ::testing::AssertionFailure() << "no flag of kind " << kind;
    for (int y = 0; y < flag->height; ++y)
      for (int x = 0; x < flag->width; ++x)
        if (flag->at(x, y) >> 24) expected.setPixel((16 - flag->width) / 2 + x, (16 - flag->height) / 2 + y, flag->at(x, y));
  }
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (icon.pixel(x, y) != expected.pixel(x, y) && (qAlpha(icon.pixel(x, y)) || qAlpha(expected.pixel(x, y))))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << icon.pixel(x, y)
                                             << ", the flags give " << expected.pixel(x, y);
  return ::testing::AssertionSuccess();
}

// Chooses an item of the pop-up menu that opens next, through its
// submenus by their titles; an empty path or a missing title dismisses it.
// `seen` receives the visible titles of the last menu reached.
inline void chooseInNextPopUp(std::vector<QString> path, QStringList* seen = nullptr) {
  auto attempt = std::make_shared<std::function<void()>>();
  // The attempt knows itself only weakly: the timer waiting to run it holds
  // it, so it is freed once it stops trying.
  const std::weak_ptr<std::function<void()>> self = attempt;
  const auto again = [self](int milliseconds) {
    if (auto strong = self.lock()) QTimer::singleShot(milliseconds, [strong] { (*strong)(); });
  };
  auto level = std::make_shared<size_t>(0);
  auto last = std::make_shared<QMenu*>(nullptr);
  auto tries = std::make_shared<int>(0);
  *attempt = [path, seen, again, level, last, tries]() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || menu == *last) {
      if (++*tries < 300) again(10);  // gives up after a few seconds
      return;
    }
    *last = menu;
    if (seen) {
      seen->clear();
      for (QAction* action : menu->actions())
        if (action->isVisible()) *seen << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    if (*level >= path.size()) {
      QTest::keyClick(menu, Qt::Key_Escape);
      return;
    }
    for (QAction* action : menu->actions())
      if (action->text() == path[*level] && action->isVisible()) {
        menu->setActiveAction(action);
        ++*level;
        if (action->menu() && *level < path.size()) {
          QTest::keyClick(menu, Qt::Key_Right);
          again(10);
        } else {
          QTest::keyClick(menu, Qt::Key_Return);
        }
        return;
      }
    while (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) open->close();
  };
  QTimer::singleShot(0, [attempt] { (*attempt)(); });
}
inline void chooseInNextPopUp(const QString& title) { chooseInNextPopUp(std::vector<QString>{title}); }

// Drags the rows at `rows` (their first column) of `source` and drops them
// at a point of `target`'s rows.
inline bool dragRowsTo(QTreeView* source, const std::vector<int>& rows, QTreeView* target, QPoint at,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QModelIndexList indexes;
  for (int row : rows) indexes << indexAt(source, row, 0);
  std::unique_ptr<QMimeData> mime(source->model()->mimeData(indexes));
  if (!mime) return false;
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, modifiers);
  QApplication::sendEvent(target->viewport(), &enter);
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, modifiers);
  QApplication::sendEvent(target->viewport(), &move);
  if (!move.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, modifiers);
  QApplication::sendEvent(target->viewport(), &drop);
  return drop.isAccepted();
}

// The same onto the upper edge of `targetRow`, or below the rows with -1.
inline bool dragRows(QTreeView* source, const std::vector<int>& rows, QTreeView* target, int targetRow,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QPoint at(10, target->viewport()->height() - 3);
  if (targetRow >= 0) {
    const QRect rect = target->visualRect(indexAt(target, targetRow, 0));
    at = QPoint(rect.center().x(), rect.top() + 1);
  }
  return dragRowsTo(source, rows, target, at, modifiers);
}

}  // namespace liststest
