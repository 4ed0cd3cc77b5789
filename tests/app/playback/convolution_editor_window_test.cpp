// The program offers Cavelle's own editor: made from the built-in plug-in
// table as the program registers the convolution reverb, it opens in the
// plug-in window at its own size with the envelope graph drawn, and a drag
// on its pre-delay knob moves the parameter the host sees; a response file
// dropped on it is loaded and drawn in the envelope graph.

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/playback/plugin_window.h"
#include "engine/engine_interface.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "plugins/reverb/convolution/convolution_family.h"
#include "plugins/reverb/convolution/convolution_reverb_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_convolution_editor_tests";

class ConvolutionEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("convolution", {}, [] { return RegisterConvolutionReverbPlugIns(&CPlugTab::RegisterFactory); });
  }
};

TEST_F(ConvolutionEditorWindowTest, OpensItsEditorAndTheKnobMovesTheHostsParameter) {
  const SvPiID id{CConvolutionReverbShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(740, 430);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return DistinctColours(host->grab().toImage()) >= 8; }, 3000));
  // The envelope graph (354 x 184 at 209, 61) shows curves, not a blank plate.
  ASSERT_TRUE(QTest::qWaitFor([&] { return DistinctColours(host->grab().toImage().copy(209, 61, 354, 184)) >= 6; },
                              3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "cavelle-window");

  SKestinParameter* preDelay = Named(*pi, "pre-delay");
  ASSERT_NE(preDelay, nullptr);
  const uint32_t before = KestinGetParameterValue(preDelay);
  // The knob's centre: 30.5, 21 inside its 61 x 43 at (587, 295).
  DragUp(host, QPoint(587 + 30, 295 + 21), 40);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(preDelay) != before; }, 3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "cavelle-after-drag");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

// A drag from the file manager over the plug-in window's editor; answers
// whether the editor took it.
template <typename Event>
bool SendDrag(QWidget* host, const QMimeData& mime, QPoint at) {
  Event event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(host, &event);
  return event.isAccepted();
}

TEST_F(ConvolutionEditorWindowTest, ADroppedResponseFileIsLoadedAndDrawn) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cavelle-window-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "plate.wav";
  const std::string make =
      "sox -n -r 44100 -c 2 -b 16 '" + file.string() + "' synth 1 whitenoise fade q 0 1 0.99 2>/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0);

  const SvPiID id{CConvolutionReverbShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  QWidget* host = EditorHost(740, 430);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return DistinctColours(host->grab().toImage()) >= 8; }, 3000));

  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  const QPoint onGraph(209 + 177, 61 + 92);
  EXPECT_TRUE(SendDrag<QDragEnterEvent>(host, mime, onGraph));
  EXPECT_TRUE(SendDrag<QDragMoveEvent>(host, mime, onGraph));
  EXPECT_TRUE(SendDrag<QDropEvent>(host, mime, onGraph));
  // The program's idle work builds the response and the editor draws its
  // outline: near the top, the start of the graph lies inside it and the
  // end outside; near the centre line the end lies inside again.
  auto distance = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
  };
  auto outlineDrawn = [&] {
    const QImage shot = host->grab().toImage();
    const QColor start = shot.pixelColor(231, 110), end = shot.pixelColor(524, 110);
    return distance(start, end) > 30 && distance(start, shot.pixelColor(524, 146)) < 10;
  };
  EXPECT_TRUE(QTest::qWaitFor(outlineDrawn, 10000));
  QTest::qWait(500);  // the idle work shows the new response's name and length too
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "cavelle-window-dropped");
  pi->closeEditorWithoutClick();
  std::filesystem::remove_all(dir);
}

}  // namespace
