// A document window keeps working after each kind of window the user meets
// over it: an alert, a sheet, a dialog and a plug-in window. Each is closed
// by its button, and then a click on the window's Play button, delivered
// through the window as the window system delivers it, starts the player
// on the null device.

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <string>

#include "app/playback/plugin_window.h"
#include "app/shell/dialogs/small_dialogs.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/view_impl.h"
#include "tests/app/window/controller/docw_window_fixture.h"
#include "tests/platform/appkit/window_click.h"

namespace {

using guitest::clickThroughWindow;
using platform::appkit::widgetOf;

class DocwDialogsGuiTest : public docwtest::DocwWindowGuiTest {
 protected:
  QWidget* documentWidget() { return widgetOf(window().window()); }
  QPushButton* transportButton(const QString& title) {
    for (QPushButton* button : documentWidget()->findChildren<QPushButton*>())
      if (button->text() == title) return button;
    ADD_FAILURE() << "no " << title.toStdString() << " button";
    return nullptr;
  }

  // While the window is up: it belongs to the document window, has no menu
  // bar, and a click on Play does not get past it.
  void lookAtWindowOver(QWidget* shown, const std::string& name) {
    EXPECT_EQ(shown->findChild<QMenuBar*>(), nullptr) << name;
    ASSERT_NE(shown->windowHandle(), nullptr) << name;
    EXPECT_EQ(shown->windowHandle()->transientParent(), documentWidget()->windowHandle()) << name;
    guitest::saveScreenshot(shown, "app_window_controller_tests", "over_document_" + name);
  }
  void expectPlayIsBlocked(const std::string& name) {
    clickThroughWindow(transportButton("Play"));
    QTest::qWait(50);
    EXPECT_FALSE(window().player()->isPlaying()) << name << ": Play acted past a modal window";
  }

  // After it closed: the document window is in front again and its Play
  // and Stop buttons act.
  void expectPlayWorks(const std::string& name) {
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << name;
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().window().isKeyWindow(); }, 1000)) << name;
    clickThroughWindow(transportButton("Play"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().player()->isPlaying(); }, 2000)) << name;
    EXPECT_TRUE(window().playButtonIsOn()) << name;
    screenshot("after_" + name);
    clickThroughWindow(transportButton("Stop"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window().player()->isPlaying(); }, 2000)) << name;
  }
};

TEST_F(DocwDialogsGuiTest, PlayWorksAfterAnAlertASheetADialogAndAPluginWindow) {
  openWindow({{132300, 0}, {88200, 44100}});
  expectPlayWorks("nothing");

  platform::appkit::AlertContent alert;
  alert.message = "Couldn't find the audio file \"Take 3.wav\".";
  alert.buttons = {"Continue", "Cancel"};
  guitest::whenModalShown([&](QWidget* modal) {
    lookAtWindowOver(modal, "alert");
    expectPlayIsBlocked("alert");
    clickThroughWindow(modal->findChild<QPushButton*>("alertButton1"));
  });
  EXPECT_EQ(platform::appkit::runAlert(alert), platform::appkit::kAlertFirstButton);
  expectPlayWorks("alert");

  platform::appkit::Window sheet({300, 90}, platform::appkit::WindowStyle::titled,
                                 platform::appkit::WindowLevel::modalPanel);
  auto* done = sheet.contentView().addSubview(std::make_unique<platform::appkit::Button>(
      platform::appkit::Rect{{200, 50}, {90, 28}}, "Done", [&] { sheet.endSheet(1); }));
  guitest::whenModalShown([&](QWidget* modal) {
    lookAtWindowOver(modal, "sheet");
    expectPlayIsBlocked("sheet");
    clickThroughWindow(widgetOf(*done));
  });
  EXPECT_EQ(sheet.runSheet(window().window()), 1);
  expectPlayWorks("sheet");

  guitest::whenModalShown([&](QWidget* modal) {
    lookAtWindowOver(modal, "dialog");
    expectPlayIsBlocked("dialog");
    QPushButton* cancel = nullptr;
    for (QPushButton* button : modal->findChildren<QPushButton*>())
      if (button->text() == "Cancel") cancel = button;
    ASSERT_NE(cancel, nullptr);
    clickThroughWindow(cancel);
  });
  EXPECT_FALSE(SvDlog_AskPauses().has_value());
  expectPlayWorks("dialog");

  {
    std::unique_ptr<SvPluginWindow> plugin = SvPluginWindow::piPanelWithContentRect({320, 180});
    plugin->setTitle("Equalizer : Mix");
    plugin->orderFront();
    QTest::qWait(30);
    lookAtWindowOver(widgetOf(*plugin), "plugin_window");
    plugin->close();  // as its close box does
  }
  window().window().orderFront();
  expectPlayWorks("plugin_window");
}

}  // namespace
