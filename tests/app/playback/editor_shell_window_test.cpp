// A built-in plug-in built on the editor shell, end to end: the plug-in
// comes from the built-in plug-in table, the application's plug-in window
// opens its editor on its background in a toolkit host view drawn off
// screen, a drag on a bar moves the engine's parameter between a touch
// begin and a touch end, a change made on the audio side shows at the
// host's next pulse, and closing and opening the window shows the same
// widgets again.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"

namespace {

using namespace playback_test;
using namespace editor_test;
namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using Notice = CNoticeRecorder::Notice;

constexpr const char* kProgram = "app_playback_editor_shell_tests";

struct Owner : SvPluginOwner {
  std::string piPathOwnerName() const override { return "Track"; }
  SvDocData* piPathDocData() const override { return nullptr; }
};

QColor Colour(GRGB c) { return QColor(c.r, c.g, c.b); }
QColor PixelAt(QWidget* widget, int x, int y) { return widget->grab().toImage().pixelColor(x, y); }

void Drag(QWidget* widget, int y, int fromX, std::initializer_list<int> throughX) {
  QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(fromX, y));
  int last = fromX;
  for (int x : throughX) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), widget->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    last = x;
  }
  QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(last, y));
}

class EditorShellWindowTest : public PiTest {
 protected:
  void SetUp() override {
    guitest::application();
    PiTest::SetUp();
    ASSERT_TRUE(StartToolkit(home_));
    SvPluginController_Install();
    CPlugTab::ReplaceRows({{nullptr, CEditorTestShell::kPlugInId, 0}});
    ASSERT_TRUE(CPlugTab::RegisterFactory(CEditorTestShell::kPlugInId, 0, MakeEditorTestShell));
    SetCatalogueBuilder(nullptr);
    SetCatalogueSources(kBuiltInPlugIns);
    KestinRescanPlugins();
  }
  void TearDown() override {
    SetCatalogueSources(kBuiltInPlugIns | kThirdPartyUnits);
    PiTest::TearDown();
    CPlugTab::ReplaceRows({});
    GMain::Instance()->Stop();
    fs::remove_all(home_);
  }

  // The host view of the editor that is open, as a widget.
  static QWidget* HostWidget(CEditorTestShell* shell) {
    return shell && shell->GetHostView() ? appkit::widgetOf(*shell->GetHostView()) : nullptr;
  }

  fs::path home_ = fs::temp_directory_path() / ("editor-shell-window-" + std::to_string(::getpid()));
  Owner owner_;
};

TEST_F(EditorShellWindowTest, TheEditorMovesTheEnginesParametersAndFollowsTheAudioSide) {
  const SvPiID id{CEditorTestShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  CEditorTestShell* shell = CEditorTestShell::opened;
  ASSERT_NE(shell, nullptr);
  QWidget* host = HostWidget(shell);
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(SvPluginWindow::panels().size(), 1u);
  QWidget* panel = appkit::widgetOf(*SvPluginWindow::panels().front());
  // The window's editor takes the background's size.
  EXPECT_EQ(host->width(), kBackgroundWidth);
  EXPECT_EQ(host->height(), kBackgroundHeight);
  // The bundle's background, as Qt's own decoder reads its bytes, where no
  // control lies.
  const std::vector<uint8_t> png = BundledPng(kBackgroundName);
  QImage background;
  ASSERT_TRUE(background.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, 5, 5) == background.pixelColor(5, 5); }, 3000));
  for (const QPoint p : {QPoint(400, 300), QPoint(700, 20), QPoint(10, 370)})
    EXPECT_EQ(PixelAt(host, p.x(), p.y()), background.pixelColor(p)) << p.x() << ", " << p.y();

  // A drag along the "Gain" bar to 3/4 of its width: 3/4 of the 240 steps.
  ASSERT_EQ(value(*pi, kGain), 0u);
  const int y = static_cast<int>(kGainTop + kBarHeight / 2);
  const int left = static_cast<int>(kBarLeft);
  shell->recorder.notices.clear();
  Drag(host, y, left + 10, {left + 80, left + 160, left + 240});
  const long expected = 240 * 240 / 320;
  EXPECT_EQ(value(*pi, kGain), static_cast<uint32_t>(expected));
  EXPECT_EQ(shell->GetParameterStep(kGain), expected);
  EXPECT_FALSE(shell->GetController(kGain)->IsTouched());
  // The host heard the touch begin first, value changes (and that the
  // setting was modified), the touch end last.
  const std::vector<Notice>& notices = shell->recorder.notices;
  ASSERT_GE(notices.size(), 3u);
  EXPECT_EQ(notices.front(), (Notice{kGain, CPlugInShell::kNotifyTouchBegan}));
  EXPECT_EQ(notices.back(), (Notice{kGain, CPlugInShell::kNotifyTouchEnded}));
  const Notice valueChanged{kGain, CPlugInShell::kNotifyValueChanged};
  const Notice settingModified{-1, CPlugInShell::kNotifySettingModified};
  long valueChanges = 0;
  for (size_t i = 1; i + 1 < notices.size(); ++i) {
    EXPECT_TRUE(notices[i] == valueChanged || notices[i] == settingModified)
        << "notice " << i << ": " << notices[i].index << ", " << notices[i].code;
    valueChanges += notices[i] == valueChanged ? 1 : 0;
  }
  EXPECT_GE(valueChanges, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, left + 230, y) == Colour(CBar::kFill); }, 3000));
  EXPECT_EQ(PixelAt(host, left + 250, y), Colour(CBar::kTrack));

  // The audio side moves "Mix": the bar follows at the host's next pulse.
  // (The test shell names the bar's parameter only by its tag, which
  // carries its messages; to follow the parameter it is bound to it.)
  GControl* mix = shell->GetControl(kMixBar);
  ASSERT_NE(mix, nullptr);
  mix->SetValueParamId(kMix, 0);
  shell->BindControls();
  std::thread([shell] { shell->SetParameterStep(kMix, 50, kReasonSilent); }).join();
  EXPECT_EQ(value(*pi, kMix), 50u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return mix->GetValue(0) == 50; }, 3000));
  const int mixY = static_cast<int>(kMixTop + kBarHeight / 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(host, left + 150, mixY) == Colour(CBar::kFill); }, 3000));
  EXPECT_EQ(PixelAt(host, left + 170, mixY), Colour(CBar::kTrack));
  guitest::saveScreenshot(panel, kProgram, "editor-shell-window-after-drag");

  // Closed and opened again: the same widgets, with their values, no new build.
  GControl* gain = shell->GetControl(kGainBar);
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
  EXPECT_EQ(shell->IsEditorVisible(), 0);
  EXPECT_TRUE(shell->HasRootView());
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  EXPECT_EQ(shell->builds, 1);
  EXPECT_EQ(shell->openings, 2);
  EXPECT_EQ(shell->GetControl(kGainBar), gain);
  QWidget* reopened = HostWidget(shell);
  ASSERT_NE(reopened, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(reopened, left + 230, y) == Colour(CBar::kFill); }, 3000));
  EXPECT_EQ(PixelAt(reopened, left + 170, mixY), Colour(CBar::kTrack));
  ASSERT_EQ(SvPluginWindow::panels().size(), 1u);
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram,
                          "editor-shell-window-reopened");
  pi->closeEditorWithoutClick();
}

}  // namespace
