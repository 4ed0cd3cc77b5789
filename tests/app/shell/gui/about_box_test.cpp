// The splash window and the About box on real widgets: the version text,
// the splash that goes at the first turn of the run loop after the
// launch, its status line, and the About box that a
// press of a button or a key ends.

#include "app/shell/about_box.h"

#include <QApplication>
#include <QTest>

#include "app/shell/resources.h"
#include "platform/foundation/run_loop.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using platform::foundation::PlistDictionary;
using namespace std::chrono_literals;

class AboutBoxTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    SvResources_SetFolder(std::filesystem::path(SENVOLA_BINARY_DIR) / "bin" / "Resources");
    ASSERT_TRUE(SvResources_LoadStringTables());
  }
  void TearDown() override {
    SvDlogAbout::closeSplashWindow_local();
    SvResources_SetFolder({});
  }
};

TEST_F(AboutBoxTest, VersionTextFollowsTheEntriesPresent) {
  EXPECT_EQ(SvAbout_VersionText({{"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", "417"}}), "2.1 (417)");
  EXPECT_EQ(SvAbout_VersionText({{"CFBundleShortVersionString", "2.1"}}), "2.1");
  EXPECT_EQ(SvAbout_VersionText({{"CFBundleVersion", "417"}}), "Version not available");
  EXPECT_EQ(SvAbout_VersionText({}), "Version not available");
}

TEST_F(AboutBoxTest, TheSplashGoesAtTheRunLoopsFirstTurnAfterTheLaunch) {
  // The splash's clock is the main run loop's; here a hand-driven one.
  platform::foundation::ManualRunLoop loop;
  platform::foundation::RunLoop& appLoop = platform::foundation::mainRunLoop();
  platform::foundation::setMainRunLoop(&loop);

  SvDlogAbout::showStringInSplash("before");  // no splash yet: nothing
  SvDlogAbout::openSplashWindow();
  ASSERT_NE(SvDlogAbout::splashWindow(), nullptr);
  EXPECT_TRUE(SvDlogAbout::splashWindow()->isVisible());
  SvDlogAbout::showStringInSplash("Loading the built-in plug-ins");
  ASSERT_NE(SvDlogAbout::splashWindow()->statusField(), nullptr);
  EXPECT_EQ(SvDlogAbout::splashWindow()->statusField()->text(), "Loading the built-in plug-ins");
  QTest::qWait(20);
  EXPECT_TRUE(SvDlogAbout::splashWindow()->saveSnapshot(guitest::outputFolder("app_shell_gui_tests") / "splash.png"));

  // Closed a moment after it opened (a warm start), it still goes at once:
  // it waits only for the launch that asked to finish opening its window.
  loop.advance(200ms);
  SvDlogAbout::closeSplashWindow();
  EXPECT_NE(SvDlogAbout::splashWindow(), nullptr);
  loop.advance(0ms);
  EXPECT_EQ(SvDlogAbout::splashWindow(), nullptr);
  SvDlogAbout::showStringInSplash("after");  // closed: nothing

  // Closed at once by the program's end, nothing is left scheduled.
  SvDlogAbout::openSplashWindow();
  SvDlogAbout::closeSplashWindow();
  SvDlogAbout::closeSplashWindow_local();
  EXPECT_EQ(SvDlogAbout::splashWindow(), nullptr);
  EXPECT_EQ(loop.scheduledTimerCount(), 0u);
  platform::foundation::setMainRunLoop(&appLoop);
}

TEST_F(AboutBoxTest, AClickOrAKeyEndsTheAboutBoxAndAMouseUpAloneDoesNot) {
  int steps = 0;
  QImage picture;
  guitest::whenModalShown([&](QWidget* about) {
    picture = about->grab().toImage();
    guitest::saveScreenshot(about, "app_shell_gui_tests", "about-box");
    QTest::mouseRelease(about, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::qWait(20);
    steps = about->isVisible() && QApplication::activeModalWidget() == about ? 1 : -1;
    QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(100, 100));
  });
  SvDlogAbout::showAboutWindow();
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(picture.size(), QSize(720, 300));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  guitest::whenModalShown([](QWidget* about) { QTest::keyClick(about, Qt::Key_Space); });
  SvDlogAbout::showAboutWindow();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
