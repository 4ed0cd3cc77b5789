// A built-in plug-in's toolkit editor end to end: the plug-in comes from the
// built-in plug-in table, the application's plug-in window opens its editor
// in a toolkit host view drawn off screen, a drag on one of its two
// controls moves that parameter of the plug-in (through the control's
// change messages) and the control is drawn again.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "tests/app/playback/control_editor_plugin.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;
using namespace control_editor_test;
namespace appkit = platform::appkit;

struct Owner : SvPluginOwner {
  std::string piPathOwnerName() const override { return "Track"; }
  SvDocData* piPathDocData() const override { return nullptr; }
};

class ControlEditorWindowTest : public PiTest {
 protected:
  void SetUp() override {
    guitest::application();
    PiTest::SetUp();
    // Editors open in the application's plug-in windows.
    SvPluginController_Install();
    CPlugTab::ReplaceRows({{nullptr, CControlEditorShell::kPlugInId, 0}});
    ASSERT_TRUE(CPlugTab::RegisterFactory(CControlEditorShell::kPlugInId, 0, MakeControlEditorShell));
    SetCatalogueBuilder(nullptr);
    SetCatalogueSources(kBuiltInPlugIns);
    KestinRescanPlugins();
  }
  void TearDown() override {
    SetCatalogueSources(kBuiltInPlugIns | kThirdPartyUnits);
    PiTest::TearDown();
    CPlugTab::ReplaceRows({});
  }
  Owner owner_;
};

QColor PixelAt(QWidget* widget, int x, int y) { return widget->grab().toImage().pixelColor(x, y); }

TEST_F(ControlEditorWindowTest, DraggingAControlMovesItsParameterAndRepaintsIt) {
  const SvPiID id{CControlEditorShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  CControlEditorShell* shell = CControlEditorShell::opened;
  ASSERT_NE(shell, nullptr);
  ASSERT_NE(shell->Editor(), nullptr);
  appkit::ToolkitHostView* hostView = shell->Editor()->GetView();
  ASSERT_NE(hostView, nullptr);
  QWidget* host = appkit::widgetOf(*hostView);
  ASSERT_EQ(SvPluginWindow::panels().size(), 1u);
  QWidget* panel = appkit::widgetOf(*SvPluginWindow::panels().front());

  // Parameter 1 (the bar of row two) starts at step 0: its bar is empty.
  const long gainStart = shell->GetParameterStep(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, 5, 5) == QColor(40, 120, 200); }, 3000));
  EXPECT_EQ(PixelAt(host, 250, 105), QColor(30, 30, 36));
  EXPECT_EQ(shell->GetParameterStep(1), 0);

  // Drag on row two from x = 30 to x = 230 in the bar's 280 points: step
  // (230 - 20) / 280 of the parameter's steps, rounded.
  QTest::mousePress(host, Qt::LeftButton, {}, QPoint(30, 105));
  for (int x : {80, 160, 230}) {
    QMouseEvent drag(QEvent::MouseMove, QPointF(x, 105), host->mapToGlobal(QPointF(x, 105)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &drag);
  }
  QTest::mouseRelease(host, Qt::LeftButton, {}, QPoint(230, 105));
  const long maxStep = shell->GetParameterMaxStep(1);
  ASSERT_GT(maxStep, 0);
  const long expected = static_cast<long>((230.0 - 20.0) / 280.0 * static_cast<double>(maxStep) + 0.5);
  EXPECT_EQ(shell->GetParameterStep(1), expected);
  EXPECT_EQ(shell->Editor()->Bar(1)->GetValue(0), expected);
  EXPECT_EQ(shell->GetParameterStep(0), gainStart);

  // The repaint shows the filled bar up to the new value, the rest dark.
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, 200, 105) == QColor(90, 220, 110); }, 3000));
  EXPECT_EQ(PixelAt(host, 250, 105), QColor(30, 30, 36));
  EXPECT_EQ(PixelAt(host, 5, 5), QColor(40, 120, 200));
  guitest::saveScreenshot(panel, "app_playback_control_editor_tests", "control-editor-after-drag");

  // The step keys and the wheel act on the pressed control: '+' one step
  // up, two wheel notches two more, '-' one back.
  QTest::keyClick(host, '+');
  EXPECT_EQ(shell->GetParameterStep(1), expected + 1);
  QWheelEvent wheel(QPointF(100, 105), host->mapToGlobal(QPointF(100, 105)), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(host, &wheel);
  EXPECT_EQ(shell->GetParameterStep(1), expected + 3);
  QTest::keyClick(host, '-');
  EXPECT_EQ(shell->GetParameterStep(1), expected + 2);

  // Alt-click puts the parameter back to its default step, and the bar
  // follows; the other parameter never moved.
  QTest::mouseClick(host, Qt::LeftButton, Qt::AltModifier, QPoint(100, 105));
  const long defaultStep = shell->GetParameterDefaultStep(1);
  EXPECT_EQ(shell->GetParameterStep(1), defaultStep);
  EXPECT_EQ(shell->GetParameterStep(0), gainStart);
  const int defaultEdge = 20 + static_cast<int>(280.0 * defaultStep / maxStep);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, defaultEdge + 10, 105) == QColor(30, 30, 36); }, 3000));
  guitest::saveScreenshot(panel, "app_playback_control_editor_tests", "control-editor-after-reset");

  pi->closeEditorWithoutClick();
  EXPECT_EQ(shell->Editor(), nullptr);
}

}  // namespace
