// A document window on the screen it opens on: a new one fills the
// screen's visible area, the user can shrink it to a minimum that still
// shows the toolbar, the transport bar, the waves and the lists (and no
// further), and a second document's window opens a step right and down of
// the first. Checked on the test program's own screen and, each in a
// program of its own, on small screens and at scale factors 1.5 and 2.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/document/document.h"
#include "platform/appkit/split_view.h"
#include "platform/appkit/view_impl.h"
#include "tests/app/window/controller/docw_window_fixture.h"

extern char** environ;

namespace {

using docwtest::DocwWindowGuiTest;
using platform::appkit::Rect;
using platform::appkit::Size;

// The smallest content the window's parts need: the transport bar's
// controls up to the disc duration (684 + 110, and a margin), the wave area
// as built (380), a divider (7) and the lists' strip (110).
constexpr Size kLayoutMinimum{800, 380 + 7 + 110};
constexpr const char* kCaseVariable = "SENVOLA_SIZING_CASE";
constexpr const char* kScreenVariable = "SENVOLA_SIZING_SCREEN";

bool sameRect(const Rect& a, const Rect& b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}

void expectInside(const Rect& frame, const Rect& area) {
  EXPECT_GE(frame.left(), area.left());
  EXPECT_GE(frame.top(), area.top());
  EXPECT_LE(frame.right(), area.right());
  EXPECT_LE(frame.bottom(), area.bottom());
}

class DocwSizingGuiTest : public DocwWindowGuiTest {
 protected:
  std::string caseName() const {
    const char* name = std::getenv(kCaseVariable);
    return name ? name : "default_screen";
  }
};

TEST_F(DocwSizingGuiTest, ANewWindowFitsItsScreenShrinksToItsMinimumAndTheNextOpensAStepAside) {
  SvDocwController& w = openWindow({{132300, 0}, {88200, 44100}});
  const Rect area = w.window().screenVisibleFrame();
  // A window manager frames and places the window as it shows it; the
  // window then takes its place again.
  EXPECT_TRUE(QTest::qWaitFor([&] { return sameRect(w.window().frame(), area); }, 5000));
  if (const char* screen = std::getenv(kScreenVariable)) {
    // The screen the parent test asked for, in device-independent pixels.
    EXPECT_EQ(std::to_string(static_cast<int>(area.size.width)) + "x" +
                  std::to_string(static_cast<int>(area.size.height)),
              screen);
  }
  const Rect first = w.window().frame();
  expectInside(first, area);
  EXPECT_EQ(first.origin.x, area.origin.x);
  EXPECT_EQ(first.origin.y, area.origin.y);
  EXPECT_EQ(first.size.width, area.size.width);
  EXPECT_EQ(first.size.height, area.size.height);
  screenshot("sizing_" + caseName() + "_new");

  // Shrunk as far as a drag of the corner goes: to the layout's minimum,
  // or to the screen where that is smaller.
  const Size decorations{first.size.width - w.window().contentSize().width,
                         first.size.height - w.window().contentSize().height};
  const Size expected{std::min(kLayoutMinimum.width, area.size.width - decorations.width),
                      std::min(kLayoutMinimum.height, area.size.height - decorations.height)};
  const double waveBefore = w.windowSplit().paneExtents()[0];
  QWidget* top = platform::appkit::widgetOf(w.window());
  top->resize(120, 90);
  // The new size comes back through the platform's event queue.
  (void)QTest::qWaitFor([&] { return w.window().contentSize().width == expected.width; }, 5000);
  QTest::qWait(30);
  EXPECT_EQ(w.window().contentSize().width, expected.width);
  EXPECT_EQ(w.window().contentSize().height, expected.height);
  expectInside(w.window().frame(), area);
  // The split follows: the lists give way down to their strip of 110, and
  // only then the waves.
  const std::vector<double> panes = w.windowSplit().paneExtents();
  ASSERT_EQ(panes.size(), 2u);
  const double room = expected.height - w.windowSplit().dividerThickness();
  EXPECT_EQ(panes[0], std::min(waveBefore, std::max(room - 110, room / 2)));
  EXPECT_EQ(panes[0] + panes[1], room);
  EXPECT_EQ(w.windowSplit().frame().size.height, w.window().contentSize().height);
  screenshot("sizing_" + caseName() + "_smallest");

  // Grown again by the user, then a second document.
  top->resize(top->width() + 60, top->height() + 40);
  (void)QTest::qWaitFor([&] { return w.window().contentSize().width != expected.width; }, 5000);
  QTest::qWait(30);
  EXPECT_EQ(w.window().contentSize().width, expected.width + 60);
  auto second = std::make_unique<SvDocument>();
  fill(second->docData(), {{88200, 0}});
  second->makeWindowControllers();
  auto* secondWindow = dynamic_cast<SvDocwController*>(second->docWindow());
  ASSERT_NE(secondWindow, nullptr);
  secondWindow->bringToFront();
  EXPECT_TRUE(QTest::qWaitFor([&] {
    const Rect frame = secondWindow->window().frame();
    return frame.right() == area.right() && frame.bottom() == area.bottom();
  }, 5000));
  // A step right of and below the first where the smallest window still
  // fits there, else at the top left corner again; to the bottom right.
  const Rect next = secondWindow->window().frame();
  const Size smallestFrame{expected.width + decorations.width, expected.height + decorations.height};
  const bool stepFits = area.right() - (first.origin.x + 22) >= smallestFrame.width &&
                        area.bottom() - (first.origin.y + 22) >= smallestFrame.height;
  EXPECT_EQ(next.origin.x, stepFits ? first.origin.x + 22 : area.origin.x);
  EXPECT_EQ(next.origin.y, stepFits ? first.origin.y + 22 : area.origin.y);
  if (std::getenv(kScreenVariable) && area.size.width >= 1024) {
    EXPECT_TRUE(stepFits) << "a screen this large has room";
  }
  expectInside(next, area);
  EXPECT_EQ(next.right(), area.right());
  EXPECT_EQ(next.bottom(), area.bottom());
  EXPECT_TRUE(secondWindow->window().saveSnapshot(guitest::outputFolder("app_window_controller_tests") /
                                                  ("sizing_" + caseName() + "_second.png")));
  second.reset();
}

// Each screen is the only one of an off-screen window system started for
// one run of the test above in a program of its own.
TEST(DocwSizingScreens, ANewWindowFitsSmallAndScaledScreens) {
  if (std::getenv(kCaseVariable)) GTEST_SKIP() << "inside a run for one screen";
  struct Case {
    const char* name;
    int width, height;
    const char* scale;
    const char* logical;  // the screen in device-independent pixels
  };
  const Case cases[] = {
      {"1024x700_at_1", 1024, 700, "1", "1024x700"},
      {"1536x1050_at_1_5", 1536, 1050, "1.5", "1024x700"},
      {"1920x1080_at_1_5", 1920, 1080, "1.5", "1280x720"},
      {"2560x1440_at_2", 2560, 1440, "2", "1280x720"},
      {"1600x1200_at_2", 1600, 1200, "2", "800x600"},
  };
  const std::string folder = ::testing::TempDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string config = folder + "/offscreen-" + c.name + ".json";
    std::ofstream(config) << "{\"screens\": [{\"name\": \"Screen\", \"x\": 0, \"y\": 0, \"width\": " << c.width
                          << ", \"height\": " << c.height << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96}]}";
    std::vector<std::string> variables{"QT_QPA_PLATFORM=offscreen:configfile=" + config,
                                       std::string("QT_SCALE_FACTOR=") + c.scale,
                                       std::string(kCaseVariable) + "=" + c.name,
                                       std::string(kScreenVariable) + "=" + c.logical};
    for (char** entry = environ; *entry; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('='));
      if (name != "QT_QPA_PLATFORM" && name != "QT_SCALE_FACTOR" && name != kCaseVariable &&
          name != kScreenVariable && name.rfind("GTEST_", 0) != 0)
        variables.push_back(text);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter =
        "--gtest_filter=DocwSizingGuiTest.ANewWindowFitsItsScreenShrinksToItsMinimumAndTheNextOpensAStepAside";
    char* arguments[] = {program.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run on this screen failed";
  }
}

}  // namespace
