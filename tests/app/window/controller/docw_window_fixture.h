#pragma once
// A document window on real widgets, drawn off screen, over documents the
// tests fill: the engine runs on the null audio device.

#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document/document.h"
#include "app/window/controller/docw_controller.h"
#include "app/window/lists/column_setup.h"
#include "app/window/lists/outline_handler.h"
#include "engine/playlist/playlist_net.h"
#include "platform/appkit/view_impl.h"
#include "platform/coreaudio/device_list.h"
#include "tests/app/playback/doc_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace docwtest {

class DocwWindowGuiTest : public playback_test::DocTest {
 protected:
  void SetUp() override {
    guitest::application();
    setUpOnTheNullDevice();
    SvOutlineSetup_SetResourceFolder(std::filesystem::path(SENVOLA_SOURCE_DIR) / "app/window/lists/resources");
    SvSetDocWindowFactory([](SvDocData& docData) { return std::make_unique<SvDocwController>(docData); });
  }
  void TearDown() override {
    SvPlayer::stopPlaying();
    document.reset();
    SvSetDocWindowFactory(nullptr);
    SvOutlineSetup_SetResourceFolder({});
    DocTest::TearDown();
  }
  SvDocwController& window() { return *dynamic_cast<SvDocwController*>(document->docWindow()); }
  // A new document of regions (frames, offset to the previous) in its window, shown.
  SvDocwController& openWindow(const std::vector<std::pair<int64_t, int64_t>>& regions) {
    document = std::make_unique<SvDocument>();
    fill(document->docData(), regions);
    showWindow();
    return window();
  }
  void showWindow() {
    document->makeWindowControllers();
    ASSERT_NE(dynamic_cast<SvDocwController*>(document->docWindow()), nullptr);
    window().bringToFront();
    QTest::qWait(50);
  }
  static QTreeView* treeOf(SvOutlineHandler& list) {
    QWidget* widget = platform::appkit::widgetOf(*list.outlineView());
    if (auto* tree = qobject_cast<QTreeView*>(widget)) return tree;
    return widget ? widget->findChild<QTreeView*>() : nullptr;
  }
  void screenshot(const std::string& name) {
    QTest::qWait(30);
    EXPECT_TRUE(window().window().saveSnapshot(guitest::outputFolder("app_window_controller_tests") / (name + ".png")));
  }

  std::unique_ptr<SvDocument> document;
};

}  // namespace docwtest
