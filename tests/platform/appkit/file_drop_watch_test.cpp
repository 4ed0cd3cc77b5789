// A view's file drags handed to a watcher: entering and moving, leaving,
// dropping, and a watcher that refuses.

#include "platform/appkit/file_drop_watch.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "platform/appkit/interactive_view.h"
#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

class FileDropWatchTest : public guitest::GuiTest {};

TEST_F(FileDropWatchTest, DragsLeavesAndDropsReachTheWatcherWithTheirFiles) {
  Window window({100, 50}, WindowStyle::borderless);
  auto* view = window.contentView().addSubview(std::make_unique<InteractiveView>(Rect{{0, 0}, {100, 50}}));
  std::vector<std::string> seen;
  bool take = true;
  FileDrop dropped;
  auto watch = std::make_unique<FileDropWatch>(
      *view, FileDropCallbacks{[&](const FileDrop& drop) {
                                 seen.push_back("dragged " + std::to_string(drop.files.size()));
                                 return take;
                               },
                               [&] { seen.push_back("exited"); },
                               [&](const FileDrop& drop) {
                                 seen.push_back("dropped");
                                 dropped = drop;
                                 return take;
                               }});
  window.orderFront();
  QTest::qWait(10);
  QWidget* widget = widgetOf(*view);

  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/tmp/a take.wav"), QUrl("https://example.invalid/remote.wav")});
  QDragEnterEvent enter(QPoint(30, 12), Qt::CopyAction, &files, Qt::LeftButton, Qt::AltModifier);
  QApplication::sendEvent(widget, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDragLeaveEvent leave;
  QApplication::sendEvent(widget, &leave);
  QApplication::sendEvent(widget, &enter);
  QDropEvent drop(QPointF(30, 12), Qt::CopyAction, &files, Qt::LeftButton, Qt::AltModifier);
  QApplication::sendEvent(widget, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(seen, (std::vector<std::string>{"dragged 1", "exited", "dragged 1", "dropped"}));
  ASSERT_EQ(dropped.files.size(), 1u);  // local files only
  EXPECT_EQ(dropped.files[0], std::filesystem::path("/tmp/a take.wav"));
  EXPECT_TRUE(dropped.modifiers.option);

  // A watcher that refuses leaves the drag unaccepted.
  take = false;
  QDragEnterEvent refused(QPoint(30, 12), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &refused);
  EXPECT_FALSE(refused.isAccepted());

  // Once the watch is gone the view's own handling is back.
  watch.reset();
  seen.clear();
  QDragEnterEvent after(QPoint(30, 12), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &after);
  EXPECT_TRUE(seen.empty());
  window.close();
}

}  // namespace
