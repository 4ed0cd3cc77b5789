// The page of every widget kind, opened as a built-in plug-in's editor in
// the application's plug-in window and drawn off screen: a drag on the arc
// knob moves the plug-in's parameter, and a file dragged from outside and
// dropped on the page's well reaches the well's listener by name.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <unistd.h>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/app/playback/widget_page_plugin.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"

namespace {

using namespace playback_test;
using namespace widget_page_test;
namespace appkit = platform::appkit;
namespace fs = std::filesystem;

struct Owner : SvPluginOwner {
  std::string piPathOwnerName() const override { return "Track"; }
  SvDocData* piPathDocData() const override { return nullptr; }
};

class WidgetPageWindowTest : public PiTest {
 protected:
  void SetUp() override {
    guitest::application();
    PiTest::SetUp();
    GFont::ShutdownFonts();
    GRegisterBuiltInFonts();
    ASSERT_TRUE(GRegisterStartupFonts(fonts_));
    SvPluginController_Install();
    CPlugTab::ReplaceRows({{nullptr, WWidgetPageShell::kPlugInId, 0}});
    ASSERT_TRUE(CPlugTab::RegisterFactory(WWidgetPageShell::kPlugInId, 0, MakeWidgetPageShell));
    SetCatalogueBuilder(nullptr);
    SetCatalogueSources(kBuiltInPlugIns);
    KestinRescanPlugins();
    folder_ = fs::temp_directory_path() / ("senvola-widget-page-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    GFont::ShutdownFonts();
    SetCatalogueSources(kBuiltInPlugIns | kThirdPartyUnits);
    PiTest::TearDown();
    CPlugTab::ReplaceRows({});
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  GStartupFonts fonts_;
  Owner owner_;
  fs::path folder_;
};

QColor PixelAt(QWidget* widget, int x, int y) { return widget->grab().toImage().pixelColor(x, y); }
QColor Q(const GRGB& c) { return QColor(c.r, c.g, c.b); }

void DragVertically(QWidget* host, QPoint press, int distance) {
  QTest::mousePress(host, Qt::LeftButton, {}, press);
  for (int dy = 8; dy <= distance; dy += 8) {
    const QPointF at(press.x(), press.y() - dy);
    QMouseEvent drag(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &drag);
  }
  QTest::mouseRelease(host, Qt::LeftButton, {}, press - QPoint(0, distance));
}

// The events of a drag from another program over the host view; each
// answers whether the view accepted it.
template <typename Event>
bool SendDrag(QWidget* host, const QMimeData& mime, QPoint at) {
  Event event(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(host, &event);
  return event.isAccepted();
}

TEST_F(WidgetPageWindowTest, ThePageOfEveryWidgetTurnsItsKnobAndTakesADroppedFile) {
  const SvPiID id{WWidgetPageShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  WWidgetPageShell* shell = WWidgetPageShell::opened;
  ASSERT_NE(shell, nullptr);
  ASSERT_NE(shell->Page(), nullptr);
  QWidget* host = appkit::widgetOf(*shell->Page()->GetView());
  ASSERT_EQ(SvPluginWindow::panels().size(), 1u);
  QWidget* panel = appkit::widgetOf(*SvPluginWindow::panels().front());
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, 5, 5) == Q(kPageColour); }, 3000));
  EXPECT_EQ(PixelAt(host, 60, 60), Q(kCool)) << "the image view";
  EXPECT_EQ(PixelAt(host, WWidgetPage::kWellLeft + 5, WWidgetPage::kWellTop + 5), Q(kWell));
  EXPECT_EQ(PixelAt(host, 770, 550), Q(WPathOverGrid::kFill)) << "the path's fill over the grid";
  guitest::saveScreenshot(panel, "app_playback_widget_page_tests", "widget-page");

  // The group's toggles at y 20 - 50 from x 160, 65 apart: a click turns
  // one on and the one that was on off.
  QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(320, 35));
  EXPECT_EQ(shell->Page()->GroupButton(2)->GetValue(0), 1);
  QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(255, 35));
  EXPECT_EQ(shell->Page()->GroupButton(1)->GetValue(0), 1);
  EXPECT_EQ(shell->Page()->GroupButton(2)->GetValue(0), 0);
  EXPECT_EQ(shell->Page()->GroupButton(0)->GetValue(0), 0);

  // The arc knob drags vertically: its whole range takes 192 pixels, and
  // from the minimum all of them lie above the press, so 48 pixels up go a
  // quarter of the way.
  ASSERT_EQ(shell->GetParameterStep(kWarmth), 0);
  const long maxStep = shell->GetParameterMaxStep(kWarmth);
  ASSERT_EQ(maxStep, WWidgetPage::kArcSteps);
  DragVertically(host, QPoint(WWidgetPage::kArcLeft + 21, WWidgetPage::kArcTop + 30), 48);
  const long expected = std::lround(maxStep * 48.0 / 192.0);
  EXPECT_EQ(shell->Page()->ArcKnob()->GetValue(0), expected);
  EXPECT_EQ(shell->GetParameterStep(kWarmth), expected);
  // The ring then reaches 223 - expected degrees: a point of it a little
  // short of its end shows the ring's colour.
  const double angle = (223.0 - static_cast<double>(expected) + 10.0) * std::numbers::pi / 180.0;
  const int ringX = WWidgetPage::kArcLeft + static_cast<int>(std::lround(21 + 17 * std::cos(angle) - 0.5));
  const int ringY = WWidgetPage::kArcTop + static_cast<int>(std::lround(21 - 17 * std::sin(angle) - 0.5));
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, ringX, ringY) == Q(kArcRing); }, 3000));

  // A file dragged in from outside and dropped on the well.
  const fs::path file = folder_ / "take.wav";
  std::ofstream(file) << "RIFF";
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  const QPoint well(WWidgetPage::kWellLeft + 40, WWidgetPage::kWellTop + 40);
  EXPECT_TRUE(SendDrag<QDragEnterEvent>(host, mime, well));
  EXPECT_TRUE(SendDrag<QDragMoveEvent>(host, mime, well + QPoint(10, 5)));
  EXPECT_TRUE(SendDrag<QDropEvent>(host, mime, well + QPoint(10, 5)));
  EXPECT_EQ(shell->Page()->DroppedFiles(), std::vector<std::string>{file.string()});
  guitest::saveScreenshot(panel, "app_playback_widget_page_tests", "widget-page-after-drag-and-drop");

  // A drop outside the well reaches no listener.
  SendDrag<QDragEnterEvent>(host, mime, QPoint(60, 60));
  SendDrag<QDropEvent>(host, mime, QPoint(60, 60));
  EXPECT_EQ(shell->Page()->DroppedFiles().size(), 1u);

  pi->closeEditorWithoutClick();
  EXPECT_EQ(shell->Page(), nullptr);
}

}  // namespace
