// The program offers Cavelle's own editor: made from the built-in plug-in
// table as the program registers the convolution reverb, it opens in the
// plug-in window at its own size with the envelope graph drawn, and a drag
// on its pre-delay knob moves the parameter the host sees; a response file
// dropped on it is loaded and drawn in the envelope graph, and stays drawn
// while an envelope point is dragged and the response is rebuilt.

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

// The editor of a new instance in the plug-in window, a response file made
// by sox dropped on its envelope graph.
class DroppedResponseTest : public ConvolutionEditorWindowTest {
 protected:
  void SetUp() override {
    ConvolutionEditorWindowTest::SetUp();
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    dir_ = std::filesystem::temp_directory_path() / ("cavelle-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const SvPiID id{CConvolutionReverbShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
    pi_ = SvPluginInstance::piWithID(&id, &owner_);
    ASSERT_NE(pi_, nullptr);
    pi_->doOpenEditor();
    host_ = EditorHost(740, 430);
    ASSERT_NE(host_, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return DistinctColours(host_->grab().toImage()) >= 8; }, 3000));
  }
  void TearDown() override {
    if (pi_) pi_->closeEditorWithoutClick();
    pi_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    ConvolutionEditorWindowTest::TearDown();
  }
  // Makes the file with sox's `effects` after a stereo noise of `seconds`
  // and drops it on the graph.
  void Drop(const std::string& name, int seconds, const std::string& effects) {
    const std::filesystem::path file = dir_ / name;
    const std::string make = "sox -n -r 44100 -c 2 -b 16 '" + file.string() + "' synth " + std::to_string(seconds) +
                             " whitenoise " + effects + " 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    const QPoint onGraph(209 + 177, 61 + 92);
    EXPECT_TRUE(SendDrag<QDragEnterEvent>(host_, mime, onGraph));
    EXPECT_TRUE(SendDrag<QDragMoveEvent>(host_, mime, onGraph));
    EXPECT_TRUE(SendDrag<QDropEvent>(host_, mime, onGraph));
  }
  QImage Shot() { return host_->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  std::filesystem::path dir_;
  std::unique_ptr<SvPluginInstance> pi_;
  QWidget* host_ = nullptr;
};

TEST_F(DroppedResponseTest, ADroppedResponseFileIsLoadedAndDrawn) {
  Drop("plate.wav", 1, "fade q 0 1 0.99");
  QWidget* host = host_;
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
}

// Neighbours across `area` that differ plainly in colour: the jagged
// outline of a noise response crosses the lower half of the graph at
// hundreds of places, the plate and the smooth envelope curves at a few.
int Edges(const QImage& shot, const QRect& area) {
  int edges = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left() + 1; x <= area.right(); ++x) {
      const QColor a = shot.pixelColor(x, y), b = shot.pixelColor(x - 1, y);
      edges += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 30;
    }
  return edges;
}

// The envelope's decay handle dragged with the mouse in the program's window:
// the response is rebuilt by the program's own idle work, and its picture
// (the outlines in the graph) and the overview strip of the whole file stay
// drawn through the gesture, the rebuild and after it.
TEST_F(DroppedResponseTest, TheResponsePictureStaysWhileAnEnvelopePointIsDragged) {
  // The lower half of the picture, and the strip at the graph's top right.
  const QRect picture(209 + 10, 61 + 100, 330, 70), strip(209 + 212, 61 + 13, 130, 20);
  QTest::qWait(500);
  const int plainPicture = Edges(Shot(), picture), plainStrip = Edges(Shot(), strip);
  Drop("hall.wav", 2, "remix 1v0.9 1v0.4 fade q 0 2 1.98");
  auto shown = [&] {
    const QImage shot = Shot();
    return Edges(shot, picture) > plainPicture + 300 && Edges(shot, strip) > plainStrip + 40;
  };
  ASSERT_TRUE(QTest::qWaitFor(shown, 10000)) << "the dropped response is drawn: " << Edges(Shot(), picture) << " "
                                             << Edges(Shot(), strip) << " edges over " << plainPicture << " "
                                             << plainStrip;
  std::printf("edges before the drop %d %d, after %d %d\n", plainPicture, plainStrip, Edges(Shot(), picture),
              Edges(Shot(), strip));
  QTest::qWait(300);
  guitest::saveScreenshot(host_, kProgram, "cavelle-window-before-envelope-drag");

  // A new response's decay handle stands at the graph's top right.
  SKestinParameter* decay = Named(*pi_, "decay time");
  ASSERT_NE(decay, nullptr);
  const uint32_t before = KestinGetParameterValue(decay);
  const QPoint from(557, 68), to(507, 88);
  QTest::mousePress(host_, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 8; ++step) {
    const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
    QMouseEvent move(QEvent::MouseMove, at, host_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(host_, &move);
    QTest::qWait(20);
    EXPECT_TRUE(shown()) << "drawn during the drag, step " << step;
  }
  QTest::mouseRelease(host_, Qt::LeftButton, {}, to);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(decay) != before; }, 3000))
      << "the drag reached the decay time";
  // The rebuild runs on the program's idle work and takes a few seconds:
  // the picture stays drawn at every look for six.
  for (int look = 0; look < 60; ++look) {
    QTest::qWait(100);
    ASSERT_TRUE(shown()) << "drawn " << 100 * (look + 1) << " ms after the drag: " << Edges(Shot(), picture) << " "
                         << Edges(Shot(), strip);
  }
  guitest::saveScreenshot(host_, kProgram, "cavelle-window-after-envelope-drag");
}

}  // namespace
