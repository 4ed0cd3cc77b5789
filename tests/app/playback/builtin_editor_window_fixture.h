#pragma once
// The program's plug-in window with built-in editors in it: the toolkit
// started on the program's artwork and fonts, the plug-in controller
// installed, and a catalogue that holds only the built-in plug-ins of the
// family a test registers.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"

namespace playback_test {

// A plug-in owned by a track outside any document.
struct TrackOwner : SvPluginOwner {
  std::string piPathOwnerName() const override { return "Track"; }
  SvDocData* piPathDocData() const override { return nullptr; }
};

class BuiltInEditorWindowTest : public PiTest {
 protected:
  // Called from a family's SetUp: the built-in table gets the family's rows
  // and its factories from `registerFamily`.
  void StartWithFamily(const std::string& name, std::vector<TLoaderInfo> rows,
                       const std::function<bool()>& registerFamily) {
    guitest::application();
    PiTest::SetUp();
    home_ = std::filesystem::temp_directory_path() / (name + "-editor-window-" + std::to_string(::getpid()));
    // The value fields' texts need the program's own fonts.
    ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
    SvPluginController_Install();
    CPlugTab::ReplaceRows(std::move(rows));
    ASSERT_TRUE(registerFamily());
    SetCatalogueBuilder(nullptr);
    SetCatalogueSources(kBuiltInPlugIns);
    KestinRescanPlugins();
  }

  void TearDown() override {
    SetCatalogueSources(kBuiltInPlugIns | kThirdPartyUnits);
    PiTest::TearDown();
    CPlugTab::ReplaceRows({});
    GFont::ShutdownFonts();
    GMain::Instance()->Stop();
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }

  // The open plug-in window's child at the editor's size.
  static QWidget* EditorHost(long width, long height) {
    if (SvPluginWindow::panels().size() != 1u) return nullptr;
    QWidget* panel = platform::appkit::widgetOf(*SvPluginWindow::panels().front());
    if (!panel) return nullptr;
    QWidget* host = nullptr;
    for (QWidget* child : panel->findChildren<QWidget*>())
      if (child->width() == width && child->height() == height) host = child;
    return host;
  }

  // The open plug-in's parameter of that name as the host lists it.
  static SKestinParameter* Named(const SvPluginInstance& pi, const std::string& name) {
    for (int32_t i = 0; i < KestinGetParameterCount(pi.kestinPlugin()); ++i)
      if (KestinGetParameterCFName(parameter(pi, i)) == name) return parameter(pi, i);
    return nullptr;
  }

  // Colours on a grid x grid of points of the picture: a blank or unfinished
  // editor shows few.
  static int DistinctColours(const QImage& shot, int grid = 16) {
    std::set<QRgb> colours;
    for (int i = 0; i < grid; ++i)
      for (int j = 0; j < grid; ++j) colours.insert(shot.pixel(shot.width() * i / grid, shot.height() * j / grid));
    return static_cast<int>(colours.size());
  }

  // A press at `from`, eight moves `pixels` straight up and a release.
  static void DragUp(QWidget* host, QPoint from, int pixels) {
    QTest::mousePress(host, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step) {
      const QPointF at = QPointF(from) + QPointF(0, -pixels) * (step / 8.0);
      QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(host, &move);
    }
    QTest::mouseRelease(host, Qt::LeftButton, {}, from + QPoint(0, -pixels));
  }

  std::filesystem::path home_;
  GStartupFonts fonts_;
  TrackOwner owner_;
};

}  // namespace playback_test
