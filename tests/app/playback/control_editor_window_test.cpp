// A built-in plug-in's toolkit editor end to end: the plug-in comes from the
// built-in plug-in table, the application's plug-in window opens its editor
// in a toolkit host view drawn off screen, a drag on one of its two
// controls moves that parameter of the plug-in (through the control's
// change messages) and the control is drawn again.

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "tests/app/playback/control_editor_plugin.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"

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
    // The buttons' texts are drawn in the program's built-in font.
    GFont::ShutdownFonts();
    GRegisterBuiltInFonts();
    GStartupFonts fonts;
    ASSERT_TRUE(GRegisterStartupFonts(fonts));
    // Editors open in the application's plug-in windows.
    SvPluginController_Install();
    CPlugTab::ReplaceRows({{nullptr, CControlEditorShell::kPlugInId, 0}});
    ASSERT_TRUE(CPlugTab::RegisterFactory(CControlEditorShell::kPlugInId, 0, MakeControlEditorShell));
    SetCatalogueBuilder(nullptr);
    SetCatalogueSources(kBuiltInPlugIns);
    KestinRescanPlugins();
  }
  void TearDown() override {
    GFont::ShutdownFonts();
    SetCatalogueSources(kBuiltInPlugIns | kThirdPartyUnits);
    PiTest::TearDown();
    CPlugTab::ReplaceRows({});
  }
  Owner owner_;
};

QColor PixelAt(QWidget* widget, int x, int y) { return widget->grab().toImage().pixelColor(x, y); }

QColor TileAt(long column) {
  const GRGB c = button_test::TileColour(column, 0);
  return QColor(c.r, c.g, c.b);
}

// Runs `step` from the menu's own loop once a pop-up menu is shown; gives up
// after about five seconds so that a menu that never opens ends the wait.
struct PopupPoll {
  std::function<void(QMenu* menu)> step;
  int triesLeft = 500;
  void operator()() const {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu && menu->isVisible()) {
      step(menu);
      return;
    }
    if (triesLeft > 0) QTimer::singleShot(10, PopupPoll{step, triesLeft - 1});
  }
};

// Opens the test plug-in's editor in the application's plug-in window.
struct OpenEditor {
  std::unique_ptr<SvPluginInstance> pi;
  CControlEditorShell* shell = nullptr;
  QWidget* host = nullptr;
  QWidget* panel = nullptr;
  explicit OpenEditor(SvPluginOwner* owner) {
    const SvPiID id{CControlEditorShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
    pi = SvPluginInstance::piWithID(&id, owner);
    if (!pi) return;
    pi->doOpenEditor();
    shell = CControlEditorShell::opened;
    if (!shell || !shell->Editor()) return;
    host = appkit::widgetOf(*shell->Editor()->GetView());
    if (!SvPluginWindow::panels().empty()) panel = appkit::widgetOf(*SvPluginWindow::panels().front());
  }
};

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

  // "Mix" (the bar of row two) starts at step 0: its bar is empty.
  const long gainStart = shell->GetParameterStep(kGain);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, 5, 5) == QColor(40, 120, 200); }, 3000));
  EXPECT_EQ(PixelAt(host, 250, 105), QColor(30, 30, 36));
  EXPECT_EQ(shell->GetParameterStep(kMix), 0);

  // Drag on row two from x = 30 to x = 230 in the bar's 280 points: step
  // (230 - 20) / 280 of the parameter's steps, rounded.
  QTest::mousePress(host, Qt::LeftButton, {}, QPoint(30, 105));
  for (int x : {80, 160, 230}) {
    QMouseEvent drag(QEvent::MouseMove, QPointF(x, 105), host->mapToGlobal(QPointF(x, 105)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &drag);
  }
  QTest::mouseRelease(host, Qt::LeftButton, {}, QPoint(230, 105));
  const long maxStep = shell->GetParameterMaxStep(kMix);
  ASSERT_GT(maxStep, 0);
  const long expected = static_cast<long>((230.0 - 20.0) / 280.0 * static_cast<double>(maxStep) + 0.5);
  EXPECT_EQ(shell->GetParameterStep(kMix), expected);
  EXPECT_EQ(shell->Editor()->Bar(1)->GetValue(0), expected);
  EXPECT_EQ(shell->GetParameterStep(kGain), gainStart);

  // The repaint shows the filled bar up to the new value, the rest dark.
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, 200, 105) == QColor(90, 220, 110); }, 3000));
  EXPECT_EQ(PixelAt(host, 250, 105), QColor(30, 30, 36));
  EXPECT_EQ(PixelAt(host, 5, 5), QColor(40, 120, 200));
  guitest::saveScreenshot(panel, "app_playback_control_editor_tests", "control-editor-after-drag");

  // The step keys and the wheel act on the pressed control: '+' one step
  // up, two wheel notches two more, '-' one back.
  QTest::keyClick(host, '+');
  EXPECT_EQ(shell->GetParameterStep(kMix), expected + 1);
  QWheelEvent wheel(QPointF(100, 105), host->mapToGlobal(QPointF(100, 105)), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(host, &wheel);
  EXPECT_EQ(shell->GetParameterStep(kMix), expected + 3);
  QTest::keyClick(host, '-');
  EXPECT_EQ(shell->GetParameterStep(kMix), expected + 2);

  // Alt-click puts the parameter back to its default step, and the bar
  // follows; the other parameter never moved.
  QTest::mouseClick(host, Qt::LeftButton, Qt::AltModifier, QPoint(100, 105));
  const long defaultStep = shell->GetParameterDefaultStep(kMix);
  EXPECT_EQ(shell->GetParameterStep(kMix), defaultStep);
  EXPECT_EQ(shell->GetParameterStep(kGain), gainStart);
  const int defaultEdge = 20 + static_cast<int>(280.0 * defaultStep / maxStep);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, defaultEdge + 10, 105) == QColor(30, 30, 36); }, 3000));
  guitest::saveScreenshot(panel, "app_playback_control_editor_tests", "control-editor-after-reset");

  pi->closeEditorWithoutClick();
  EXPECT_EQ(shell->Editor(), nullptr);
}

// The page of controls: a click on the toggle turns "Bypass" on and its
// face shows the "on" tile with its text; each click on the step button
// moves "Mode" one step, and the fourth wraps back to the first; a drag of
// the slider's thumb moves "Tone"; the readout shows "Level" as text; a
// choice on the pop-up's real menu sets "Shape".
TEST_F(ControlEditorWindowTest, ThePageOfControlsSetsItsParameters) {
  OpenEditor editor(&owner_);
  ASSERT_NE(editor.host, nullptr);
  ASSERT_NE(editor.panel, nullptr);
  CControlEditorShell* shell = editor.shell;
  QWidget* host = editor.host;
  // The toggle is at (20, 150) - (80, 180), the step button at (100, 150) - (160, 180).
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, 22, 152) == TileAt(0); }, 3000));
  EXPECT_EQ(PixelAt(host, 102, 152), TileAt(0));
  EXPECT_EQ(shell->GetParameterStep(kBypass), 0);

  QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(50, 165));
  EXPECT_EQ(shell->GetParameterStep(kBypass), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, 22, 152) == TileAt(2); }, 3000));
  EXPECT_EQ(editor.shell->Editor()->Bypass()->ChooseText(), "On");
  // Text in the built-in font: some pixels of the face are not the tile's.
  const QImage face = host->grab().toImage().copy(20, 150, 60, 30);
  int ink = 0;
  for (int y = 0; y < face.height(); ++y)
    for (int x = 0; x < face.width(); ++x) ink += face.pixelColor(x, y) != TileAt(2) ? 1 : 0;
  EXPECT_GT(ink, 10);

  for (long expected : {1, 2, 3, 0}) {
    QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(130, 165));
    EXPECT_EQ(shell->GetParameterStep(kMode), expected);
  }
  EXPECT_EQ(shell->GetParameterStep(kGain), shell->GetParameterDefaultStep(kGain)) << "the bars did not move";
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, 102, 152) == TileAt(0); }, 3000));

  // The slider at (20, 200) - (160, 230) runs from x 30 to x 150 at y 215
  // over "Tone"'s 100 steps; its thumb sits at step 0. A drag of the thumb
  // by 60 points moves it half way.
  const GRGB thumb = CControlEditor::kThumbs[0];
  EXPECT_EQ(PixelAt(host, 30, 215), QColor(thumb.r, thumb.g, thumb.b));
  QTest::mousePress(host, Qt::LeftButton, {}, QPoint(30, 215));
  for (int x : {50, 70, 90}) {
    QMouseEvent drag(QEvent::MouseMove, QPointF(x, 215), host->mapToGlobal(QPointF(x, 215)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &drag);
  }
  QTest::mouseRelease(host, Qt::LeftButton, {}, QPoint(90, 215));
  EXPECT_EQ(shell->GetParameterStep(kTone), 50);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, 90, 215) == QColor(thumb.r, thumb.g, thumb.b); }, 3000));
  const GRGB slider = CControlEditor::kControlFace;
  EXPECT_EQ(PixelAt(host, 30, 215), QColor(slider.r, slider.g, slider.b));

  // The readout at (180, 150) - (300, 180) shows "-24 dB" in white.
  const QImage readout = host->grab().toImage().copy(180, 150, 120, 30);
  int white = 0;
  for (int y = 0; y < readout.height(); ++y)
    for (int x = 0; x < readout.width(); ++x) white += readout.pixelColor(x, y).lightness() > 200 ? 1 : 0;
  EXPECT_GT(white, 20);
  EXPECT_EQ(shell->Editor()->Level()->GetValueText(0), "-24");

  // The pop-up at (250, 215) - (310, 239) opens a menu of its three shapes;
  // Down keys move to the third and Return chooses it.
  bool shown = false;
  QTimer::singleShot(0, PopupPoll{[&](QMenu* menu) {
    shown = true;
    EXPECT_EQ(menu->actions().size(), 3);
    for (int i = 0; i < 6 && !(menu->activeAction() && menu->activeAction()->text() == "Clip"); ++i)
      QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  }});
  QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(280, 227));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shell->GetParameterStep(kShape), 2);
  EXPECT_EQ(shell->Editor()->Shape()->GetDisplayText(), "Clip");
  // The host's next pulse draws the new choice.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shell->Editor()->IsUpdatePending(); }, 3000));
  guitest::saveScreenshot(editor.panel, "app_playback_control_editor_tests", "control-editor-page");

  editor.pi->closeEditorWithoutClick();
  EXPECT_EQ(shell->Editor(), nullptr);
}

}  // namespace
